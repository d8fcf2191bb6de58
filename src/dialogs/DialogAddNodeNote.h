#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class Ui_DialogAddNodeNote;

// Where the user types a profile note, or changes one. In add mode (after
// construction) "Add" accepts only a text that is not empty; in edit mode "OK"
// accepts any text, the empty one included. Notes are plain text throughout:
// a note that looks like markup is shown, edited and returned as written.
// The dialog stores nothing: its caller reads noteText after an accept.
class DialogAddNodeNote final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogAddNodeNote)

public:
    explicit DialogAddNodeNote(QWidget *parent = nullptr);
    ~DialogAddNodeNote() override;

    // May hold rich-text tags. The names (a profile's address, a day) fill its
    // %1, %2, ... as typed and are shortened to the label's width, whole in its
    // tool tip; without names, the caller escapes what it puts in.
    void setLabelText(const QString &text, const QStringList &names = {});
    void setEditMode(const QString &text);
    // As typed: untrimmed, line breaks as line feeds.
    QString noteText() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonEditOk_clicked();
    void on_pushButtonAdd_clicked();
    void on_pushButtonCancel_clicked();

private:
    Ui_DialogAddNodeNote *ui;
};

#pragma once

#include <QDialog>
#include <QString>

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

    // May hold rich-text tags; the caller escapes what it puts in.
    void setLabelText(const QString &text);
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

#pragma once

#include <QDialog>
#include <QStringList>

class EngineSelector;
class QAction;
class Ui_DialogNewProject;

// Collects a new profile: the site URL, its keywords (typed, or read from the
// site's keywords meta element) and the catalogue entries to check them on,
// and whether to update it at once. It writes nothing.
//
// OK accepts only when every check passes, in this order, each refusal an
// information box that leaves all input as it is: a site URL of blanks; no
// keyword (lines are trimmed and blank lines dropped first, so a box of blanks
// holds none); a site URL that is a profile already (as getSiteUrl() gives it;
// the box shows it as typed, escaped); no checked entry (hidden ones count); a
// URL the tolerant QUrl cannot read. Cancel and closing reject.
class DialogNewProject final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogNewProject)

public:
    explicit DialogNewProject(QWidget *parent = nullptr);
    ~DialogNewProject() override;

    // The typed URL trimmed, with one trailing "/" taken off.
    QString getSiteUrl() const;
    // One keyword per line: each trimmed, blank ones dropped, repeats dropped
    // (the first stays; case-sensitive).
    QStringList getKeywords() const;
    // The checked catalogue entries in catalogue order.
    QStringList getCheckedEngines() const;
    bool isUpdateImmediately() const;

    EngineSelector *engineSelector() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonGetMetaKeyword_clicked();
    void on_textEditKeywords_customContextMenuRequested(const QPoint &point);
    void on_pushButtonOk_clicked();
    void on_pushButtonCancel_clicked();
    void clearAllKeywords();

private:
    void refuse(const QString &title, const QString &text);

    Ui_DialogNewProject *ui;
    QAction *m_clearKeywords;
};

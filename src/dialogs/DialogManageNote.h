#pragma once

#include <QDialog>
#include <QStringList>

// The profile and keyword notes window; it stores notes itself as they are
// added, edited or removed. Its OK button accepts, closing the window rejects.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogManageNote final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogManageNote)

public:
    explicit DialogManageNote(QWidget *parent = nullptr);
    ~DialogManageNote() override;

    // "Profile" shows the profile notes, any other text the keyword notes.
    void setNoteType(const QString &type) { m_noteType = type; }
    void setProfileList(const QStringList &urls) { m_profileUrls = urls; }

    QString noteType() const { return m_noteType; }
    QStringList profileList() const { return m_profileUrls; }

    int exec() override { return QDialog::Rejected; }

private:
    QString m_noteType;
    QStringList m_profileUrls;
};

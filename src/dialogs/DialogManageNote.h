#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

// The profile and keyword notes window; it stores notes itself as they are
// added, edited or removed. Its OK button accepts, closing the window rejects.
// Until its page is built it shows nothing: running it ends at once, rejected,
// and the note operations store nothing and answer false.
//
// The operations a chart point runs are virtual, so that tests can hand the
// chart a dialog that records them (KeywordNode::setNoteDialogFactory).
class DialogManageNote : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogManageNote)

public:
    explicit DialogManageNote(QWidget *parent = nullptr);
    ~DialogManageNote() override;

    // "Profile" shows the profile notes, any other text the keyword notes.
    virtual void setNoteType(const QString &type) { m_noteType = type; }
    void setProfileList(const QStringList &urls) { m_profileUrls = urls; }
    // Selects the profile; a URL that is not listed leaves none selected.
    virtual void setCurrentProfile(const QString &url) { m_currentProfile = url; }
    // The day the add, edit and remove operations work on.
    virtual void setSelectedDate(const QDate &day) { m_selectedDate = day; }

    QString noteType() const { return m_noteType; }
    QStringList profileList() const { return m_profileUrls; }
    QString currentProfile() const { return m_currentProfile; }
    QDate selectedDate() const { return m_selectedDate; }

    // Each asks the user, stores the change of the selected profile's note of
    // the selected day and answers true only when it stored one.
    virtual bool addProfileNote() { return false; }
    virtual bool editProfileNote() { return false; }
    virtual bool removeProfileNote() { return false; }

    int exec() override { return QDialog::Rejected; }

private:
    QString m_noteType;
    QStringList m_profileUrls;
    QString m_currentProfile;
    QDate m_selectedDate;
};

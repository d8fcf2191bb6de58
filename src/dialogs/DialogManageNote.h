#pragma once

#include <QDate>
#include <QDialog>
#include <QStringList>

class Ui_DialogManageNote;

// The profile notes window: a calendar with the days that carry notes marked,
// a profile selector and the selected profile's note of the selected day, with
// add, edit and remove. Every change is stored at once by the flow that makes
// it; OK and closing the window both reject. Notes are plain text.
//
// Showing a day on which the profile has no note text gathers that day's
// keyword notes into one text and stores it as the day's note, so a removed
// note of such a day comes back at the refresh that follows.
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

    // "Profile" shows the notes' description; the keyword notes are never
    // offered.
    virtual void setNoteType(const QString &type);
    // Fills the selector (the first profile becomes current); an empty list
    // changes nothing.
    void setProfileList(const QStringList &urls);
    // Selects the profile; a URL that is not listed leaves none selected.
    virtual void setCurrentProfile(const QString &url);
    // Selects the day, which the add, edit and remove operations work on.
    virtual void setSelectedDate(const QDate &day);

    // Each asks the user, stores the change of the selected profile's note of
    // the selected day and answers true only when the note table changed.
    virtual bool addProfileNote();
    virtual bool editProfileNote();
    virtual bool removeProfileNote();

    QString selectedDateText() const;
    // The selected profile's days with a note row (empty notes included), then
    // those with keyword notes, each once.
    QStringList noteDates() const;

private slots:
    void slotSwitchProfileSelection(const QString &profileUrl);
    void on_pushButtonOk_clicked();
    void on_toolButtonAddProfileNote_clicked();
    void on_toolButtonEditProfileNote_clicked();
    void on_toolButtonRemoveProfileNote_clicked();
    void slotDateSelectionChanged();

private:
    QString currentProfile() const;
    void showDay(const QString &profileUrl);
    void refresh();

    QStringList m_profileUrls;
    Ui_DialogManageNote *ui;
};

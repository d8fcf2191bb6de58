/*
 * Shows, adds, edits and removes the note of one profile on one day, with a calendar that marks
 * days. The current profile and the selected day together name the note, and a change of either
 * runs showDay, which rereads the marks and the text. Adding, editing and removing write straight
 * to SqlDb and then refresh the view, so no change waits for the dialog to close. The note box
 * only displays: nothing here reads text back from it.
 */
#include "DialogManageNote.h"

#include "DialogAddNodeNote.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "ui_dialogmanagenote.h"

#include <QMessageBox>

namespace {

// The form in which days are passed to SqlDb's note calls; with another one, notes stored under
// this form would no longer be found.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

DialogManageNote::DialogManageNote(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogManageNote)
{
    ui->setupUi(this);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 2);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Only profile notes are kept here.
    ui->groupBoxNoteMode->hide();
    ui->groupBoxKeywords->hide();
    ui->calendarWidget->setSelectedDate(Clock::today());
    keepTextWhole(ui->labelNoteFeatureDescription);
    keepLinesVisible(ui->textEditNoteContent, 5, 20);

    connect(ui->comboBoxProfile, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotSwitchProfileSelection(ui->comboBoxProfile->itemText(index)); });
    connect(ui->calendarWidget, &QCalendarWidget::selectionChanged, this, &DialogManageNote::slotDateSelectionChanged);

    // Puts the editor and the marks in their empty state. This matters when there are no profiles,
    // since adding nothing below sends no signal; otherwise the first URL added becomes current
    // and shows its day.
    showDay(QString());
    m_profileUrls = SqlDb::instance()->getProfileUrls();
    ui->comboBoxProfile->addItems(m_profileUrls);
}

DialogManageNote::~DialogManageNote()
{
    delete ui;
}

void DialogManageNote::setNoteType(const QString &type)
{
    if (type != QLatin1String("Profile"))
        return;
    ui->groupBoxKeywords->hide();
    ui->labelNoteFeatureDescription->show();
}

// An empty list is ignored and the profiles from the constructor stay. clear() passes through
// index -1, which empties the view before the new first profile fills it.
void DialogManageNote::setProfileList(const QStringList &urls)
{
    if (urls.isEmpty())
        return;
    // Filling makes the first profile current, which shows its day and marks.
    ui->comboBoxProfile->clear();
    ui->comboBoxProfile->addItems(urls);
    // Must keep the order of the box, as setCurrentProfile turns a position in this list into an
    // index.
    m_profileUrls = urls;
}

// A URL not in the list gives -1, which deselects the profile and empties the view.
void DialogManageNote::setCurrentProfile(const QString &url)
{
    ui->comboBoxProfile->setCurrentIndex(int(m_profileUrls.indexOf(url)));
}

void DialogManageNote::setSelectedDate(const QDate &day)
{
    ui->calendarWidget->setSelectedDate(day);
}

QString DialogManageNote::selectedDateText() const
{
    return ui->calendarWidget->selectedDate().toString(kDayFormat);
}

QString DialogManageNote::currentProfile() const
{
    return ui->comboBoxProfile->currentText();
}

// Joins two lookups and drops repeats: days 3 and 5 from one and 5 and 9 from the other give 3, 5,
// 9. The result is not sorted; the first lookup's days lead.
QStringList DialogManageNote::noteDates() const
{
    const QString profile = currentProfile();
    if (profile.isEmpty())
        return {};
    SqlDb *db = SqlDb::instance();
    QStringList days = db->getNoteDates(profile) + db->getProfileNoteDates(profile);
    days.removeDuplicates();
    return days;
}

// The marks come from noteDates, which reads the profile box itself, so profileUrl has to be the
// profile current there. Showing a day can also write: without stored text, the day's keyword
// notes are passed to addNote. The marks are read before that write.
void DialogManageNote::showDay(const QString &profileUrl)
{
    ui->textEditNoteContent->clear();
    ui->calendarWidget->setDates(noteDates());
    if (profileUrl.isEmpty())
        return;
    SqlDb *db = SqlDb::instance();
    const QString day = selectedDateText();
    QString text = db->getNote(profileUrl, day);
    if (text.isEmpty()) {
        // The day's keyword notes become the profile's note of the day; a day
        // that has a note row, even an empty one, keeps it.
        text = db->getProfileNotesInRange(profileUrl, day);
        db->addNote(profileUrl, day, text);
    }
    // Plain text: markup in a note is shown as written and never loads what
    // it names.
    ui->textEditNoteContent->setPlainText(text);
}

void DialogManageNote::refresh()
{
    showDay(currentProfile());
}

void DialogManageNote::slotSwitchProfileSelection(const QString &profileUrl)
{
    showDay(profileUrl.isEmpty() ? currentProfile() : profileUrl);
}

void DialogManageNote::slotDateSelectionChanged()
{
    showDay(currentProfile());
}

bool DialogManageNote::addProfileNote()
{
    const QString profile = currentProfile();
    const QString day = selectedDateText();
    // Without a profile a note would belong to nobody.
    if (profile.isEmpty())
        return false;
    SqlDb *db = SqlDb::instance();
    if (db->isNoteExist(profile, day)) {
        QMessageBox::information(
            this, tr("Add Note"),
            tr("You had already added note for this date, please click Edit button to edit the note directly!"),
            QMessageBox::Ok);
        return false;
    }
    DialogAddNodeNote dialog(this);
    dialog.setLabelText(tr("Add note for profile <b>%1</b> on date <b>%2</b>:"), {profile, day});
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    // Success needs both the call's own result and the row found afterwards; if addNote fails, the
    // second query is skipped. The view is refreshed either way.
    const bool stored = db->addNote(profile, day, dialog.noteText()) && db->isNoteExist(profile, day);
    refresh();
    return stored;
}

bool DialogManageNote::editProfileNote()
{
    const QString profile = currentProfile();
    const QString day = selectedDateText();
    SqlDb *db = SqlDb::instance();
    if (profile.isEmpty() || !db->isNoteExist(profile, day)) {
        QMessageBox::information(this, tr("Edit Note"), tr("No note on this date, please add note first."),
                                 QMessageBox::Ok);
        return false;
    }
    // A note row may hold empty text. The input then starts from the day's keyword notes, the same
    // source showDay falls back to.
    QString preset = db->getNote(profile, day);
    if (preset.isEmpty())
        preset = db->getProfileNotesInRange(profile, day);
    DialogAddNodeNote dialog(this);
    dialog.setWindowTitle(tr("Edit Note"));
    dialog.setEditMode(preset);
    dialog.setLabelText(tr("Edit note content for profile <b>%1</b> on date <b>%2</b>:"), {profile, day});
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    const bool stored = db->updateNote(profile, day, dialog.noteText());
    refresh();
    return stored;
}

bool DialogManageNote::removeProfileNote()
{
    const QString profile = currentProfile();
    const QString day = selectedDateText();
    SqlDb *db = SqlDb::instance();
    if (profile.isEmpty() || !db->isNoteExist(profile, day)) {
        QMessageBox::information(this, tr("Remove Note"), tr("No note on this date, please add note first."),
                                 QMessageBox::Ok);
        return false;
    }
    if (QMessageBox::warning(this, tr("Remove Note"), tr("Are you sure you want to remove this note?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return false;
    // The refresh goes through showDay: with the note gone, the day's text is built from its
    // keyword notes again.
    const bool stored = db->removeNote(profile, day);
    refresh();
    return stored;
}

// Ends with reject() although it is the OK button: changes were stored as they were made, so the
// result code carries no outcome.
void DialogManageNote::on_pushButtonOk_clicked()
{
    reject();
}

void DialogManageNote::on_toolButtonAddProfileNote_clicked()
{
    addProfileNote();
}

void DialogManageNote::on_toolButtonEditProfileNote_clicked()
{
    editProfileNote();
}

void DialogManageNote::on_toolButtonRemoveProfileNote_clicked()
{
    removeProfileNote();
}

/*
 * Exports the stored data of one or all profiles to a file in a chosen folder. The fields are the
 * only state: each export or path query collects them into a fresh request for ProfileDataWriter,
 * which decides the file path and writes the content. OK checks the profile list and the folder,
 * puts the usable folder back into its field, and then exports, so the order of these steps
 * matters.
 */
#include "DialogExportProfileData.h"

#include "model/ProfileDataWriter.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_dialogexportprofiledata.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSaveFile>

DialogExportProfileData::DialogExportProfileData(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogExportProfileData)
{
    ui->setupUi(this);
    ui->dateEditStartDate->setEnabled(false);
    const QDate today = Clock::today();
    ui->dateEditStartDate->setDate(today);
    ui->dateEditEndDate->setDate(today);
    // Set by hand because the check box's toggled signal fires on a change, not for its initial
    // state. Both dates start as today, so the range is one day until it is changed.
    ui->groupBoxDateRange->setEnabled(false);

    m_presets.attach(this, ui->dateEditStartDate, ui->dateEditEndDate,
                     {ui->radioButtonDaily, ui->radioButtonWeekly, ui->radioButtonMonthly, ui->radioButtonQuarterly,
                      ui->radioButtonYearly, ui->radioButtonCustomize});
    connect(ui->checkBoxExportAllProfileData, &QCheckBox::toggled, this,
            &DialogExportProfileData::slotSwitchSetDataRange);

    ui->comboBoxProfile->addItems(SqlDb::instance()->getProfileUrls());
    ui->lineEditExportTo->setText(ProgramOptions::instance()->getAutoExportLocation());
}

DialogExportProfileData::~DialogExportProfileData()
{
    delete ui;
}

void DialogExportProfileData::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

namespace {

// The writer's inputs as the fields hold them.
ProfileDataWriter::Request requestOf(const Ui_DialogExportProfileData *ui)
{
    // Takes the values at the moment of the call, so two requests agree as long as the fields and
    // the stored profiles do not change between them. The profile names come from the combo box,
    // while their oldest-first order is read from the database.
    ProfileDataWriter::Request request;
    for (int i = 0; i < ui->comboBoxProfile->count(); ++i)
        request.profiles.append(ui->comboBoxProfile->itemText(i));
    request.selected = ui->comboBoxProfile->currentText();
    request.allProfiles = ui->checkBoxExportAllProfileData->isChecked();
    request.start = ui->dateEditStartDate->date();
    request.end = ui->dateEditEndDate->date();
    request.folder = ui->lineEditExportTo->text();
    request.oldestFirst = SqlDb::instance()->getProfileUrlsOldestFirst();
    return request;
}

} // namespace

// Builds its own request and writes nothing, so it can be asked before or after an export. The
// answer follows the current fields, not the last file written.
QString DialogExportProfileData::exportFilePath() const
{
    return ProfileDataWriter(requestOf(ui)).filePath();
}

bool DialogExportProfileData::exportProfileData()
{
    const ProfileDataWriter writer(requestOf(ui));

    // Written beside the old file and renamed over it at the end, so a failed
    // export never leaves a cut-off file under the name.
    QSaveFile file(writer.filePath());
    // The steps stop at the first failure: the writer does not run on a file that failed to open,
    // and a failed write skips the commit. Without a commit, QSaveFile discards its temporary file
    // and an existing export stays as it was.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         writer.write(SqlDb::instance(), &file,
                                      [this](const QString &start, const QString &end) {
                                          // Runs inside the write, which waits until the message
                                          // is closed. It only informs; the user is not offered a
                                          // way to stop the export here.
                                          showMessageBox(this, QMessageBox::Information, tr("Can Not Find Data"),
                                                         tr("Sorry, can not find data from %1 to %2, Pollwick will "
                                                            "export all the data instead")
                                                             .arg(start, end));
                                      }) &&
                         file.commit();
    // One message covers a failed open, write or commit. The caller needs just the result and
    // shows no error of its own.
    if (!written) {
        showMessageBox(this, QMessageBox::Critical, tr("Create File Error"),
                       tr("Cannot create file, please make sure the export dir is valid."));
        return false;
    }
    return true;
}

void DialogExportProfileData::on_toolButtonChooseExportFolder_clicked()
{
    // The chooser starts at the home folder, whatever the field holds. An empty answer means
    // nothing was chosen, and the field is kept.
    const QString folder = chooseFolder(this, tr("Choose Profile Export Folder"), QDir::homePath());
    if (!folder.isEmpty())
        ui->lineEditExportTo->setText(folder);
}

void DialogExportProfileData::on_pushButtonCancel_clicked()
{
    reject();
}

// Each refused step returns with the dialog still open, so the input can be corrected and OK
// pressed again.
void DialogExportProfileData::on_pushButtonOk_clicked()
{
    if (ui->comboBoxProfile->count() == 0) {
        showMessageBox(this, QMessageBox::Information, tr("No Profile"),
                       tr("There is not any profile right now, please create a new profile first!"));
        return;
    }
    if (ui->lineEditExportTo->text().isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Cannot Find Folder"),
                       tr("Cannot find export folder, please choose a valid folder to export profile first!"));
        ui->toolButtonChooseExportFolder->setFocus();
        return;
    }
    // A missing folder is made; one that cannot be made is named with the
    // reason, and another can be chosen.
    const QString folder = readyExportFolder(this, ui->lineEditExportTo->text());
    if (folder.isEmpty())
        return;
    // The export reads the folder from the field and not from this variable, so the checked folder
    // has to be put back before exporting.
    ui->lineEditExportTo->setText(folder);

    // Override cursors are stacked, so each one set must be restored. Keeping the result in a
    // variable lets the restore run for success and failure alike, before the method can return.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = exportProfileData();
    QApplication::restoreOverrideCursor();
    if (!written)
        return;

    // The text is HTML, so the folder and file name are escaped to keep characters such as "&" or
    // "<" from being read as markup. Both are filled in by one arg call: a folder named "a%2b"
    // then stays as it is, where two chained calls would put the file name into it.
    const QMessageBox::StandardButton answer = showMessageBox(
        this, QMessageBox::Information, tr("Exporting Completed"),
        tr("<p>Profile has exported to folder: <b>%1</b><br>File name is <b>%2</b><br><br>Click <b>Open</b> to open "
           "this folder.</p>")
            .arg(boxFolder(folder).toHtmlEscaped(), boxName(QFileInfo(exportFilePath()).fileName()).toHtmlEscaped()),
        QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Open);
    // The answer decides just whether the folder is opened. The export is already complete, so the
    // dialog is accepted either way.
    if (answer == QMessageBox::Open)
        openLocalPath(folder);
    accept();
}

// The range applies to a selected profile, so exporting all profiles disables it. The dates keep
// their values and are still passed on in the request.
void DialogExportProfileData::slotSwitchSetDataRange(bool allProfiles)
{
    ui->groupBoxDateRange->setEnabled(!allProfiles);
}

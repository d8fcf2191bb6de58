// Profile import and export commands: profile data (".pd") files with their
// rank history, and profile lists (URL and keywords) as CSV or text. A ".pd"
// import reads the profile lists again through reloadProjects; a list import
// adds its new profiles to the lists and the tree.

#include "MainWindow.h"
#include "dialogs/DialogExportProfileData.h"
#include "dialogs/DialogImportProfileFromFile.h"
#include "model/KeywordProject.h"
#include "model/NewRecords.h"
#include "model/ProfileDataStatement.h"
#include "model/ProfileListFile.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/TextFileDecoder.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QSaveFile>

// Tells the user what a .pd file holds, then leaves the choice of profiles and the writing to the
// dialog. No result comes back, so nothing in the window is refreshed afterwards.
void MainWindow::on_action_Export_Profile_triggered()
{
    showMessageBox(this, QMessageBox::Information, tr("Export Profiles as PD File"),
                   tr("Export profile as .pd file (Pollwick format) with all information including URL, keywords, "
                      "and rankings. The file could be easily imported to another Pollwick for demonstration "
                      "purposes."));
    DialogExportProfileData dialog(this);
    execDialog(&dialog);
}

// Writes the profile list, without rankings, straight from the database to a file the user picks.
// Cancelling the file chooser gives an empty path and ends the command.
void MainWindow::on_actionExport_Profile_To_File_triggered()
{
    showMessageBox(this, QMessageBox::Information, tr("Export Profiles as CSV File"),
                   tr("Export profile as .CSV file. Please note that the export function will only export profile URL "
                      "and keywords. For export ranking information, please use the \"Report\" function."));
    const QString path = chooseSaveFile(this, tr("Export Profiles to File"), QDir::currentPath(),
                                        tr("CSV File (*.csv *.CSV);;All Files (*)"));
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    // The order matters: QSaveFile writes to a temporary file and puts it in place of the target
    // only in commit. If write returns false, commit is never reached, so a file already at the
    // path keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || !ProfileListFile::write(SqlDb::instance(), &file) || !file.commit())
        return;
    // Made absolute because the chosen path is only known as text here, and the folder is opened
    // after the message box closes.
    const QString folder = QFileInfo(path).absolutePath();
    if (showMessageBox(this, QMessageBox::Information, tr("Export Finished"),
                       tr("Export finished! Click <b>Open</b> to open export folder."),
                       QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open) == QMessageBox::Open)
        openLocalPath(folder);
}

namespace {

// Gives the end of a sentence, in lower case with its full stop, for the text after the colon in
// the .pd import's failure message. None and Other share the general wording after the switch.
// Having no default label lets a compiler with switch warnings point out a newly added enumerator.
QString storageFailureText(SqlDb::StorageFailure failure)
{
    switch (failure) {
    case SqlDb::StorageFailure::Full:
        return QCoreApplication::translate("MainWindow", "the database or the disk is full.");
    case SqlDb::StorageFailure::DiskError:
        return QCoreApplication::translate("MainWindow", "the database file could not be read or written.");
    case SqlDb::StorageFailure::Busy:
        return QCoreApplication::translate("MainWindow", "another program is using the database file.");
    case SqlDb::StorageFailure::ReadOnly:
        return QCoreApplication::translate("MainWindow", "the database file is read-only.");
    case SqlDb::StorageFailure::None:
    case SqlDb::StorageFailure::Other:
        break;
    }
    return QCoreApplication::translate("MainWindow", "the database refused the change.");
}

// Shared by the two ways a .pd file can prove unreadable: it does not open, or reading breaks off
// before its end.
void showInvalidDataFile(QWidget *parent)
{
    showMessageBox(
        parent, QMessageBox::Critical, QCoreApplication::translate("MainWindow", "Invalid Data File"),
        QCoreApplication::translate("MainWindow", "Import data error, please choose a valid profile data file!"));
}

} // namespace

// Runs the statements of a .pd file against the database and sorts the outcome into four cases:
// nothing read or unreadable, not stored as a whole, stored in full, and stored in part with
// counts. The lists are reloaded only in the last two, where rows may have changed.
void MainWindow::on_action_Import_Profile_triggered()
{
    showMessageBox(this, QMessageBox::Information, tr("Import Profiles From PD File"),
                   tr("Import multiple profiles from .pd file which has been exported from Pollwick."));
    const QString path = chooseOpenFile(this, tr("Choose Profile Data File"), QDir::homePath(),
                                        tr("Profile Data (*.pd *.PD);;All Files (*)"));
    if (path.isEmpty())
        return;
    // Read piece by piece: a file of years of history is never held whole.
    ProfileDataFile file(path);
    if (!file.open()) {
        showInvalidDataFile(this);
        return;
    }
    // Override cursors stack in Qt, so each way out below restores exactly once, and does so
    // before a message box opens; otherwise the box would show the wait cursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    SqlDb::ImportCounts counts;
    const bool stored = SqlDb::instance()->execStatements(file, &counts);
    // Tested before the stored flag, because a file without statements or with a read failure
    // needs its own answer whatever execStatements returned.
    if (counts.read == 0 || file.failed()) {
        // An empty file says nothing; one that could not be read to its end
        // kept nothing.
        QGuiApplication::restoreOverrideCursor();
        if (file.failed())
            showInvalidDataFile(this);
        return;
    }
    // A false result alone does not mean that everything was lost. With stopped at None and failed
    // at 3, the test is false and the command goes on to report three refused rows. With stopped
    // at Full, or with no refused row to explain the false result, the import counts as failed.
    if (!stored && (counts.stopped != SqlDb::StorageFailure::None || counts.failed == 0)) {
        // The file as a whole could not be written, and nothing of it was kept.
        QGuiApplication::restoreOverrideCursor();
        // The path is escaped because the message is HTML, where a "<" or "&" in a file name would
        // be taken as markup. Both values go into one arg call, so a "%2" inside the file name is
        // not replaced by the reason.
        reportWriteFailure(tr("Import Failed"), tr("Pollwick could not store the rows of the file <b>%1</b>: %2")
                                                    .arg(QDir::toNativeSeparators(path).toHtmlEscaped(),
                                                         storageFailureText(counts.stopped)));
        return;
    }
    // Comes before the summary, so the window behind the message box already shows the imported
    // rows.
    reloadProjects(ReloadEnd::LoadingStep);
    QGuiApplication::restoreOverrideCursor();
    // Rows already present do not count against success: importing the same file twice can still
    // end with the plain success message. Only skipped statements or refused rows lead to the
    // detailed counts.
    if (stored && counts.skipped == 0 && counts.failed == 0) {
        showMessageBox(this, QMessageBox::Information, tr("Import Finished"), tr("Import data successfully!"));
        return;
    }
    showMessageBox(this, QMessageBox::Information, tr("Import Finished"),
                   tr("%1 row(s) stored, %2 already present; %3 statement(s) skipped and %4 row(s) refused.")
                       .arg(counts.inserted)
                       .arg(counts.ignored)
                       .arg(counts.skipped)
                       .arg(counts.failed));
}

// Reads a text list, lets the user confirm profiles and engines in a dialog, builds the objects in
// memory, stores them, and only then shows them in the window. Until the store succeeds, neither
// the list nor the tree has been changed.
void MainWindow::on_actionImport_Profile_From_File_triggered()
{
    showMessageBox(this, QMessageBox::Information, tr("Import Profiles From CSV/TXT File"),
                   tr("Import multiple profiles from .csv or .txt file, the format of the file should be like this "
                      "(each per line):<br><b>ProfileName1,Keyword1,Keyword2,......(line break)<br>ProfileName2,"
                      "Keyword1,Keyword2,......(line break)<br>......</b>"),
                   QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
    const QString path = chooseOpenFile(this, tr("Select File"), QDir::currentPath(),
                                        tr("CSV Files (*.csv *.CSV);;Text Files (*.txt *.TXT)"));
    if (path.isEmpty())
        return;
    QByteArray bytes;
    // The size limit is applied while reading, before any decoding. Every result other than Read
    // and TooLarge ends in the same general message.
    switch (TextFileDecoder::readBytes(path, TextFileDecoder::kMaxListFileBytes, &bytes)) {
    case TextFileDecoder::ReadResult::Read:
        break;
    case TextFileDecoder::ReadResult::TooLarge:
        showMessageBox(this, QMessageBox::Critical, tr("Invalid File"),
                       tr("The file <b>%1</b> is too large for a profile list (more than %2 MB).")
                           .arg(QDir::toNativeSeparators(path).toHtmlEscaped())
                           .arg(TextFileDecoder::kMaxListFileBytes / (1024 * 1024)));
        return;
    default:
        showMessageBox(this, QMessageBox::Critical, tr("Invalid File"),
                       tr("This file is invalid, please select a valid file!"));
        return;
    }
    DialogImportProfileFromFile dialog(this);
    dialog.setFileContent(TextFileDecoder::decode(bytes));
    if (execDialog(&dialog) != QDialog::Accepted)
        return;

    const QList<ProfileListFile::Entry> entries = dialog.profiles();
    const QStringList engines = dialog.selectedEngines();
    // Owns what is made; the profiles stored move on to the profile list.
    QObject made;
    // Each profile is made with the local object as its parent. Those not adopted by the end,
    // which on a failed write means all of them, are deleted when the function returns.
    QList<KeywordProject *> profiles;
    for (const ProfileListFile::Entry &entry : entries)
        profiles.append(NewRecords::makeProfile(entry.first, entry.second, engines, &made));

    QList<KeywordProject *> stored;
    // Declared outside the block so the result outlives the progress dialog. The block's end
    // closes that modal dialog before a failure message can open.
    bool written = false;
    {
        QProgressDialog progress(tr("Pollwick is importing new profiles now... please wait..."), QString(), 0,
                                 int(profiles.size()), this);
        // Set through its own bar: the dialog's setValue would process events
        // inside the transaction.
        auto *bar = new QProgressBar(&progress);
        // The range ends at the number of profiles, and the callback passes the number done: with
        // 40 profiles, a value of 10 shows a quarter. setBar then hands the bar over to the
        // dialog.
        bar->setRange(0, int(profiles.size()));
        progress.setBar(bar);
        progress.setWindowTitle(tr("Importing New Profiles"));
        progress.setWindowModality(Qt::WindowModal);
        progress.show();
        // Draws the dialog at once, since no event loop runs to paint it while the profiles are
        // being stored.
        progress.repaint();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        written = NewRecords::storeProfiles(SqlDb::instance(), profiles, engines, &stored, [&](int done) {
            bar->setValue(done);
            progress.repaint();
        });
        QGuiApplication::restoreOverrideCursor();
    }
    if (!written) {
        reportWriteFailure(tr("Import Profiles Failed"),
                           tr("Pollwick could not store the profiles of the file <b>%1</b>.")
                               .arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
        return;
    }
    // Takes the list filled by storeProfiles, not everything built from the file, so the window
    // gains just the profiles reported as stored.
    for (KeywordProject *project : std::as_const(stored))
        adoptNewProfile(project);
    QTreeWidget *tree = ui->treeWidgetKeyword;
    // An empty tree has no last item, and topLevelItem(-1) would return null. With four profiles
    // the item at index 3 is expanded and selected.
    if (tree->topLevelItemCount() > 0) {
        QTreeWidgetItem *last = tree->topLevelItem(tree->topLevelItemCount() - 1);
        last->setExpanded(true);
        tree->setCurrentItem(last);
    }
}

// The report commands of the main window on a generated rank database: the
// five that open "Generate Report" and the two PDF commands of the Basic and
// Graphic menus. Each opens its dialog for the current profile as it should,
// and after the report was written says where it went (Open shows the
// folder); a cancelled dialog or a report that could not be written
// announces nothing.

#include "app/MainWindow.h"
#include "dialogs/DialogExportProfileData.h"
#include "dialogs/DialogGraphicPdf.h"
#include "dialogs/DialogReportExport.h"
#include "model/SqlDb.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/FolderAnswerer.h"
#include "support/LongTexts.h"
#include "support/PdfFile.h"
#include "support/TestScreens.h"
#include "support/UpdateRunHarness.h"
#include "support/UrlCatcher.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

const RankFixtureGenerator::Size kSize{2, 3, 3, 4, 2, 2};

// Presses Generate (OK) in the report dialog; answers boxes with `box`.
int pressGenerate(QDialog *dialog, QMessageBox::StandardButton box)
{
    if (qobject_cast<QMessageBox *>(dialog))
        return box;
    const char *button = "pushButtonExport";
    if (qobject_cast<DialogGraphicPdf *>(dialog))
        button = "pushButtonOK";
    else if (qobject_cast<DialogExportProfileData *>(dialog))
        button = "pushButtonOk";
    dialog->findChild<QPushButton *>(QLatin1String(button))->click();
    return dialog->result();
}

// The permission bits of a folder.
QFile::Permissions modeOf(const QString &folder)
{
    return QFileInfo(folder).permissions() &
           (QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadGroup | QFile::WriteGroup |
            QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}

const QFile::Permissions kPrivate = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;

// Runs a report or export command: an action, or the quick report's slot.
void runCommand(UpdateRunHarness &harness, const QString &command)
{
    if (command.startsWith(QLatin1String("on_")))
        QVERIFY(QMetaObject::invokeMethod(&harness.window(), command.toLatin1().constData()));
    else
        harness.action(command.toLatin1().constData())->trigger();
}

// Writes what the command's dialog offers and answers its boxes as OK would;
// the quick report's question Yes, the export folder's box with `folderBox`.
DialogAnswerer::Answer writeReport(QMessageBox::StandardButton folderBox = QMessageBox::Cancel)
{
    return [folderBox](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (box && box->windowTitle() == QLatin1String("Invalid Export Folder"))
            return int(folderBox);
        if (box)
            return int(box->button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
        return pressGenerate(dialog, QMessageBox::Ok);
    };
}

} // namespace

class TestReportCommands : public QObject
{
    Q_OBJECT

private slots:
    void commandsWriteAndSayWhere_data();
    void commandsWriteAndSayWhere();
    void nothingAnnouncedWithoutAReport();
    void freshAccountWritesEveryKind_data();
    void freshAccountWritesEveryKind();
    void folderThatCannotBeMadeOffersTheChooser_data();
    void folderThatCannotBeMadeOffersTheChooser();
    void failureBoxesNameTheirFolderWhole_data();
    void failureBoxesNameTheirFolderWhole();
    void pdfCommands_data();
    void pdfCommands();
    void boxesNameTheFolderWhole_data();
    void boxesNameTheFolderWhole();

private:
    MainWindow &open(UpdateRunHarness &harness, const QString &exportFolder);
};

MainWindow &TestReportCommands::open(UpdateRunHarness &harness, const QString &exportFolder)
{
    [&] { QVERIFY(harness.generate(kSize)); }();
    ProgramOptions::instance()->setNewsUrl(QString());
    // None given: the default a fresh account has.
    if (!exportFolder.isNull())
        ProgramOptions::instance()->setAutoExportLocation(exportFolder);
    ProgramOptions::instance()->save();
    MainWindow &window = harness.open();
    // The second profile's keyword is current: the report is about its profile.
    QTreeWidget *tree = harness.tree();
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    QCoreApplication::processEvents();
    return window;
}

void TestReportCommands::commandsWriteAndSayWhere_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title"); // %1: the profile's tree text
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("fileStart");
    QTest::addColumn<QString>("boxTitle");
    QTest::addColumn<QString>("boxText");
    const QString was = QStringLiteral("Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click <b>open</b> to "
                                       "view the folder!</p>");
    const QString saved = QStringLiteral("Report <b>%1</b> saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view "
                                         "the folder!</p>");
    const QString finished = QStringLiteral("Report Generate Finished!");
    QTest::newRow("html") << "action_Export_HTML"
                          << "%1 - Generate Report"
                          << "html"
                          << "" << finished << was;
    QTest::newRow("basic html") << "actionBasicHTML"
                                << "%1 - Generate Basic HTML Report"
                                << "html"
                                << "(Basic)" << finished << was;
    QTest::newRow("pdf") << "action_PDF"
                         << "%1 - Generate Report"
                         << "pdf"
                         << "" << finished << was;
    QTest::newRow("csv") << "action_Csv"
                         << "%1 - Generate Report"
                         << "csv"
                         << "" << finished << saved;
    QTest::newRow("basic csv") << "action_BasicCSV"
                               << "%1 - Generate Basic CSV Report"
                               << "csv"
                               << ""
                               << "Basic CSV Report Generate Finished!"
                               << "Basic CSV " + saved;
}

void TestReportCommands::commandsWriteAndSayWhere()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, format);
    QFETCH(QString, fileStart);
    QFETCH(QString, boxTitle);
    QFETCH(QString, boxText);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    // A folder name that a URL built by hand would break and that the box
    // must show as text.
    const QString folder = harness.db().env().filePath(QStringLiteral("reports #1 <i>&"));
    QVERIFY(QDir().mkpath(folder));
    open(harness, folder);
    const QString profileText = harness.tree()->topLevelItem(1)->text(0);

    UrlCatcher catcher;
    QString dialogTitle;
    QString dialogFormat;
    DialogAnswerer answerer([&](QDialog *dialog) {
        if (auto *report = qobject_cast<DialogReportExport *>(dialog)) {
            dialogTitle = report->windowTitle();
            dialogFormat = report->reportFormat();
        }
        return pressGenerate(dialog, QMessageBox::Open);
    });
    harness.action(action.toLatin1().constData())->trigger();

    QCOMPARE(answerer.dialogs(), (QStringList{"DialogReportExport", "QMessageBox"}));
    QCOMPARE(dialogTitle, title.arg(profileText));
    QCOMPARE(dialogFormat, format);
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = files.first();
    QVERIFY2(file.startsWith(fileStart) && file.endsWith(QLatin1Char('.') + format), qPrintable(file));
    // The report is about the current item's profile.
    QVERIFY2(file.contains(QLatin1String("site1")), qPrintable(file));
    QCOMPARE(answerer.titles(), QStringList{boxTitle});
    QCOMPARE(answerer.texts(), QStringList{boxText.arg(file.toHtmlEscaped(), folder.toHtmlEscaped())});
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

void TestReportCommands::nothingAnnouncedWithoutAReport()
{
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString unwritable = DbSeams::pathUnderRegularFile(harness.db().env().path(), QStringLiteral("reports"));
    open(harness, unwritable);
    UrlCatcher catcher;

    // Cancelled: nothing shown.
    DialogAnswerer cancelled;
    harness.action("action_Csv")->trigger();
    QCOMPARE(cancelled.dialogs(), QStringList{"DialogReportExport"});

    // Not written: the folder cannot be made, the user gives up, the dialog
    // stays open until cancelled, and no "finished" box follows.
    DialogAnswerer failed([](QDialog *dialog) { return pressGenerate(dialog, QMessageBox::Cancel); });
    for (const char *command : {"action_Csv", "action_PDF", "action_Export_HTML"}) {
        harness.action(command)->trigger();
        QCOMPARE(failed.titles().last(), QStringLiteral("Invalid Export Folder"));
    }
    QCOMPARE(failed.titles(), QStringList(3, QStringLiteral("Invalid Export Folder")));
    QVERIFY(catcher.opened.isEmpty());
}

void TestReportCommands::freshAccountWritesEveryKind_data()
{
    QTest::addColumn<QString>("command"); // an action, or the quick report's slot
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("finished");

    const QString report = QStringLiteral("Report Generate Finished!");
    QTest::newRow("html") << "action_Export_HTML"
                          << ".html" << report;
    QTest::newRow("basic html") << "actionBasicHTML"
                                << ".html" << report;
    QTest::newRow("pdf") << "action_PDF"
                         << ".pdf" << report;
    QTest::newRow("csv") << "action_Csv"
                         << ".csv" << report;
    QTest::newRow("basic csv") << "action_BasicCSV"
                               << ".csv"
                               << "Basic CSV Report Generate Finished!";
    QTest::newRow("basic pdf") << "action_PDF_Basic"
                               << ".pdf" << report;
    QTest::newRow("graphic pdf") << "action_PDF_Graphic"
                                 << ".pdf" << report;
    QTest::newRow("quick report") << "on_toolButtonQuickKeywordPrint_clicked"
                                  << ".pdf"
                                  << "Report Generated!";
    QTest::newRow("profile data") << "action_Export_Profile"
                                  << ".pd"
                                  << "Exporting Completed";
}

// An account that never exported has no Documents/Pollwick yet: the first
// report or export makes it, private to the user, and writes into it.
void TestReportCommands::freshAccountWritesEveryKind()
{
    QFETCH(QString, command);
    QFETCH(QString, suffix);
    QFETCH(QString, finished);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    open(harness, QString());
    const QString folder = Platform::defaultExportFolder();
    QCOMPARE(ProgramOptions::instance()->getAutoExportLocation(), folder);
    QVERIFY(folder.startsWith(harness.db().env().homeFolder() + QLatin1Char('/')));
    QVERIFY(!QFileInfo::exists(QFileInfo(folder).path()));

    DialogAnswerer answerer(writeReport());
    runCommand(harness, command);

    QVERIFY2(answerer.titles().endsWith(finished), qPrintable(answerer.titles().join(QLatin1Char(','))));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().endsWith(suffix), qPrintable(files.first()));
    QCOMPARE(modeOf(folder), kPrivate);
    QCOMPARE(modeOf(QFileInfo(folder).path()), kPrivate);
    // The HTML report's pictures lie in a folder of their own beside it.
    for (const QString &pictures : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QCOMPARE(modeOf(QDir(folder).filePath(pictures)), kPrivate);
}

void TestReportCommands::folderThatCannotBeMadeOffersTheChooser_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("storesTheChoice"); // the setting the command reads

    QTest::newRow("report") << "action_Csv" << false;
    QTest::newRow("basic pdf") << "action_PDF_Basic" << false;
    QTest::newRow("quick report") << "on_toolButtonQuickKeywordPrint_clicked" << true;
    QTest::newRow("profile data") << "action_Export_Profile" << false;
}

// The box names the folder and why it cannot be made; Cancel writes
// nothing, and a folder chosen there receives the file.
void TestReportCommands::folderThatCannotBeMadeOffersTheChooser()
{
    QFETCH(QString, command);
    QFETCH(bool, storesTheChoice);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString blocked = DbSeams::pathUnderRegularFile(harness.db().env().path(), QStringLiteral("reports"));
    open(harness, blocked);

    {
        FolderAnswerer chooser(QStringLiteral("/never/asked"));
        DialogAnswerer gaveUp(writeReport(QMessageBox::Cancel));
        runCommand(harness, command);
        const int shown = gaveUp.titles().indexOf(QStringLiteral("Invalid Export Folder"));
        QVERIFY2(shown >= 0, qPrintable(gaveUp.titles().join(QLatin1Char(','))));
        QCOMPARE(gaveUp.titles().count(QStringLiteral("Invalid Export Folder")), 1);
        const QString text = gaveUp.texts().at(shown);
        QVERIFY2(text.contains(blocked.toHtmlEscaped()), qPrintable(text));
        QVERIFY2(text.contains(QFileInfo(QFileInfo(blocked).path()).path() + QStringLiteral(" is not a folder")),
                 qPrintable(text));
        QVERIFY(chooser.asked().isEmpty());
        QVERIFY(!gaveUp.titles().contains(QStringLiteral("Invalid File Name!")));
        QVERIFY(!gaveUp.titles().contains(QStringLiteral("Write File Error")));
    }

    const QString chosen = harness.db().env().filePath(QStringLiteral("chosen"));
    FolderAnswerer chooser(chosen);
    DialogAnswerer chose(writeReport(QMessageBox::Open));
    runCommand(harness, command);
    QCOMPARE(chooser.asked().size(), 1);
    QCOMPARE(QDir(chosen).entryList(QDir::Files).size(), 1);
    QCOMPARE(ProgramOptions::instance()->getAutoExportLocation(), storesTheChoice ? chosen : blocked);
}

void TestReportCommands::failureBoxesNameTheirFolderWhole_data()
{
    QTest::addColumn<QString>("folder"); // in the test's home

    QTest::newRow("deep folder") << QStringLiteral("Documents/SEO Reports/Clients/2026/December");
    QTest::newRow("folder with a part longer than a line")
        << QStringLiteral("Documents/SEO_Reports_for_all_clients_of_the_agency_in_the_northern_region_2026_December");
}

// A report that cannot be written, of a profile with a long address: both
// boxes name the folder whole, for the user to choose one to write to, and
// are no wider than for a short folder and address.
void TestReportCommands::failureBoxesNameTheirFolderWhole()
{
    QFETCH(QString, folder);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    QVERIFY(harness.generate(kSize));
    const QString address = LongTexts::veryLongAddress();
    QVERIFY(harness.db().db()->renameProfile(RankFixtureGenerator::profileUrl(1), address));
    ProgramOptions::instance()->setNewsUrl(QString());
    ProgramOptions::instance()->save();
    harness.open();

    const QStringList failures{QStringLiteral("Invalid File Name!"), QStringLiteral("Write File Error")};
    // The quick report of the profile into the folder, kept from being
    // written by a folder of its file's name: each failure box's text and
    // width as shown.
    const auto failedReport = [&](const QString &profile, const QString &into) {
        ProgramOptions::instance()->setAutoExportLocation(into);
        harness.tree()->setCurrentItem(harness.tree()->findItems(profile, Qt::MatchExactly).value(0));
        QMap<QString, std::pair<QString, int>> boxes;
        [&] {
            QVERIFY(QDir().mkpath(into));
            {
                DialogAnswerer written(writeReport());
                runCommand(harness, QStringLiteral("on_toolButtonQuickKeywordPrint_clicked"));
            }
            const QStringList files = QDir(into).entryList(QDir::Files);
            QCOMPARE(files.size(), 1);
            QVERIFY(QDir(into).remove(files.first()) && QDir(into).mkdir(files.first()));
            DialogAnswerer failed([&](QDialog *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                if (box && failures.contains(box->windowTitle())) {
                    // A box fixes its size as it shows.
                    box->show();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    boxes.insert(box->windowTitle(), {box->text(), box->width()});
                    box->hide();
                }
                return writeReport()(dialog);
            });
            runCommand(harness, QStringLiteral("on_toolButtonQuickKeywordPrint_clicked"));
            QVERIFY(QDir(into).removeRecursively());
        }();
        return boxes;
    };
    const auto reference =
        failedReport(RankFixtureGenerator::profileUrl(0), harness.db().env().filePath(QStringLiteral("reports")));
    QCOMPARE(reference.keys(), failures);
    const QString deep = harness.db().env().filePath(folder);
    const auto shown = failedReport(address, deep);
    QCOMPARE(shown.keys(), failures);

    for (const QString &title : failures) {
        // A place to break a line shows as nothing.
        const QString text = QString(shown.value(title).first).remove(QChar(0x200B));
        QVERIFY2(text.contains(deep.toHtmlEscaped() + QLatin1Char('/')),
                 qPrintable(title + QLatin1String(": ") + text));
        QCOMPARE(shown.value(title).second, reference.value(title).second);
    }
}

void TestReportCommands::pdfCommands_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fileStart");
    QTest::newRow("basic") << "action_PDF_Basic"
                           << "Basic"
                           << "(Basic)";
    QTest::newRow("graphic") << "action_PDF_Graphic"
                             << "Graphic"
                             << "(Graphic)";
}

void TestReportCommands::pdfCommands()
{
    QFETCH(QString, action);
    QFETCH(QString, mode);
    QFETCH(QString, fileStart);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = harness.db().env().filePath(QStringLiteral("reports #1 <i>&"));
    QVERIFY(QDir().mkpath(folder));
    open(harness, folder);
    UrlCatcher catcher;

    // Cancelled: nothing announced, nothing written.
    QString title;
    QString shownMode;
    DialogAnswerer cancelled([&](QDialog *dialog) {
        auto *pdf = qobject_cast<DialogGraphicPdf *>(dialog);
        title = pdf->windowTitle();
        shownMode = pdf->reportMode();
        return int(QDialog::Rejected);
    });
    harness.action(action.toLatin1().constData())->trigger();
    QCOMPARE(cancelled.dialogs(), QStringList{"DialogGraphicPdf"});
    // The current item's profile is preselected.
    QCOMPARE(title, QStringLiteral("www.site1.example.com - %1").arg(mode));
    QCOMPARE(shownMode, mode);
    QVERIFY(QDir(folder).isEmpty());

    DialogAnswerer answerer([](QDialog *dialog) { return pressGenerate(dialog, QMessageBox::Open); });
    harness.action(action.toLatin1().constData())->trigger();
    QCOMPARE(answerer.dialogs(), (QStringList{"DialogGraphicPdf", "QMessageBox"}));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString file = files.first();
    QVERIFY2(file.startsWith(fileStart + QLatin1String("www_site1_example_com")) && file.endsWith(".pdf"),
             qPrintable(file));
    QVERIFY(PdfFile::pageCount(QDir(folder).filePath(file)) >= 1);
    QCOMPARE(answerer.titles(), QStringList{"Report Generate Finished!"});
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click "
                                                          "<b>open</b> to view the folder!</p>")
                                               .arg(file.toHtmlEscaped(), folder.toHtmlEscaped())});
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

void TestReportCommands::boxesNameTheFolderWhole_data()
{
    QTest::addColumn<QString>("command"); // an action, or the quick report's slot
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("folderState"); // "writable", "cannot be made", or "files taken" by folders

    QTest::newRow("quick report written") << "on_toolButtonQuickKeywordPrint_clicked"
                                          << "Report Generated!"
                                          << "writable";
    QTest::newRow("report written") << "action_PDF"
                                    << "Report Generate Finished!"
                                    << "writable";
    QTest::newRow("profile data exported") << "action_Export_Profile"
                                           << "Exporting Completed"
                                           << "writable";
    QTest::newRow("folder that cannot be made") << "on_toolButtonQuickKeywordPrint_clicked"
                                                << "Invalid Export Folder"
                                                << "cannot be made";
    QTest::newRow("group reports not written") << "action_PDF_Graphic"
                                               << "Invalid File Name!"
                                               << "files taken";
}

// A folder with a part of 200 characters and no place to break a line: the
// box names it whole, for the user to find it or to choose another, and is
// as wide as with a part of words. A report written is named by its file
// name.
void TestReportCommands::boxesNameTheFolderWhole()
{
    QFETCH(QString, command);
    QFETCH(QString, box);
    QFETCH(QString, folderState);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    open(harness, QString());

    // Writes as OK would, a file per group where the dialog offers it.
    const auto write = [](QDialog *dialog) {
        if (auto *perGroup = dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxSingleFileForGroup")))
            perGroup->setChecked(true);
        return writeReport()(dialog);
    };
    struct Shown
    {
        QString folder; // the folder the command was given
        QString text;
        int width = 0;
        QStringList files; // written into the folder
    };
    const auto shownFor = [&](const QString &parent) {
        Shown shown;
        [&] {
            QVERIFY(QDir().mkpath(parent));
            shown.folder = folderState == QLatin1String("cannot be made")
                               ? DbSeams::pathUnderRegularFile(parent, QStringLiteral("reports"))
                               : parent + QStringLiteral("/reports");
            ProgramOptions::instance()->setAutoExportLocation(shown.folder);
            if (folderState == QLatin1String("files taken")) {
                DialogAnswerer written(write);
                runCommand(harness, command);
                const QStringList files = QDir(shown.folder).entryList(QDir::Files);
                QVERIFY(!files.isEmpty());
                for (const QString &file : files)
                    QVERIFY(QDir(shown.folder).remove(file) && QDir(shown.folder).mkdir(file));
            }
            DialogAnswerer answerer([&](QDialog *dialog) {
                auto *message = qobject_cast<QMessageBox *>(dialog);
                if (message && message->windowTitle() == box) {
                    // A box fixes its size as it shows.
                    message->show();
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    shown.text = message->text();
                    shown.width = message->width();
                    message->hide();
                }
                return write(dialog);
            });
            runCommand(harness, command);
            QVERIFY2(answerer.titles().contains(box), qPrintable(answerer.titles().join(QLatin1Char(','))));
            shown.files = QDir(shown.folder).entryList(QDir::Files);
        }();
        return shown;
    };

    // The same folder with blanks, places to break a line, as a reference.
    QString part;
    while (part.size() < 200)
        part += QStringLiteral("Client_rank_reports_");
    part.truncate(200);
    const Shown reference =
        shownFor(harness.db().env().filePath(QString(part).replace(QLatin1Char('_'), QLatin1Char(' '))));
    const QString parent = harness.db().env().filePath(part);
    const Shown shown = shownFor(parent);

    // A place to break a line shows as nothing.
    const QString text = QString(shown.text).remove(QChar(0x200B));
    QVERIFY2(text.contains(QStringLiteral("<b>%1</b>").arg(shown.folder.toHtmlEscaped())), qPrintable(text));
    // Why it cannot be made names the part too.
    if (folderState == QLatin1String("cannot be made"))
        QVERIFY2(text.contains(parent.toHtmlEscaped() + QStringLiteral("/not-a-folder is not a folder")),
                 qPrintable(text));
    for (const QString &file : shown.files)
        QVERIFY2(text.contains(QStringLiteral("<b>%1</b>").arg(file.toHtmlEscaped())), qPrintable(text));
    QCOMPARE(shown.width, reference.width);
}

// Boxes wrap their text at half their screen's width, at most 500 pixels, and
// shorten names to about that: on a screen as wide as users' own.
POLLWICK_TEST_MAIN_ON_SCREENS(TestReportCommands, {{QStringLiteral("screen"), QRect(0, 0, 1024, 768)}})
#include "tst_reportcommands.moc"

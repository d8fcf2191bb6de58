// The "Generate Report" dialog: its period presets (the shared preset helper
// with month ends and 29 February), the options each format uses, the narrow
// basic CSV form, the folder chooser, and Generate: the boxes that refuse a
// press, which writer each choice runs, and a failed write keeping the dialog
// open. Reports are real files in a temporary folder.

#include "dialogs/DialogReportExport.h"
#include "dialogs/PeriodPresets.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/DialogAnswerer.h"
#include "support/FolderAnswerer.h"
#include "support/FormChild.h"
#include "support/PdfFile.h"
#include "support/RankDbFixture.h"
#include "support/ReportFixture.h"
#include "support/TestClock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The host part of each address shows up again in the expected file names and CSV contents:
// shop.test gives shop_test_(2015-04-12).csv, and "other.test" in a file marks rows of the second
// profile.
const QString kShop = QStringLiteral("http://shop.test/");
const QString kOther = QStringLiteral("http://other.test/");
// The clock is set to this day and the ranks are seeded on it, so the expected file names and the
// dates the dialog opens with depend on it. Moving it means changing the literal dates in the rows
// too.
const QDate kDay(2015, 4, 12);

// Trimming drops the line ending, so a comparison does not depend on it. A file that cannot be
// opened gives a null string, which fails a startsWith() check on a non-empty prefix.
QString firstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

// An unreadable file gives an empty string, which would pass a check that some text is absent.
// dispatch() therefore compares the first line before it searches the contents.
QString contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row, not just around each test function,
    // so a row cannot see reports or settings left by the one before.
    void init();
    void cleanup();

    void presetStartDate_data();
    void presetStartDate();
    void presetButtons();
    void formatState_data();
    void formatState();
    void basicCsvLayout();
    void folderChooser_data();
    void folderChooser();

    void refusals();
    void dispatch_data();
    void dispatch();
    void failedWriteKeepsDialogOpen_data();
    void failedWriteKeepsDialogOpen();
    void renderDialogs();

private:
    // A dialog for the shop profile writing into `folder`.
    void prepare(DialogReportExport &dialog, const QString &folder);
    // The path lies inside the fixture's environment, so m_db must exist before this is called. It
    // only builds the name; init() creates the default folder, and a test wanting another has to
    // create it.
    QString folder(const QString &name = QStringLiteral("reports")) const { return m_db->env().filePath(name); }

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    // Passed to loadProfile() as the owner. The dialogs are locals of the test functions, so a
    // profile held by this member outlives the dialog using it, even when a failed check returns
    // early.
    QObject m_owner;
};

// Builds the state the tests start from: two profiles with ranks on kDay and on no other day, an
// empty report folder and no export location. The fixture comes first because the profile and row
// helpers and folder() all work through it.
void TestReportExport::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(kDay, QTime(18, 0)));
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {"alpha", "beta"}));
    QVERIFY(ReportFixture::addProfile(*m_db, kOther, {"gamma"}));
    const QString time = kDay.toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
    for (const QString &keyword : {QStringLiteral("alpha"), QStringLiteral("beta")})
        QVERIFY(ReportFixture::addRow(*m_db, kShop,
                                      {keyword, "Google_USA_English", time, 3, 5, "http://shop.test/" + keyword}));
    // The second profile needs a rank of its own, so that an export of all profiles has something
    // from other.test to show and a single-profile export has something to leave out.
    QVERIFY(ReportFixture::addRow(*m_db, kOther, {"gamma", "Google_USA_English", time, 7, 0, "http://other.test/"}));
    QVERIFY(QDir().mkpath(folder()));
    // folderChooser() sets this option on the shared instance; clearing it here keeps one row's
    // value from reaching the next test.
    ProgramOptions::instance()->setAutoExportLocation(QString());
}

void TestReportExport::cleanup()
{
    qDeleteAll(m_owner.children());
    // Taken down in the reverse of the order in init(): the clock goes while the fixture still
    // exists.
    m_clock.reset();
    m_db.reset();
}

// Sets the folder and the profile and leaves format and modes to the caller. The folder is handed
// over as it stands, because refusals() passes blanks and dispatch() a padded path to see how the
// dialog treats them.
void TestReportExport::prepare(DialogReportExport &dialog, const QString &folder)
{
    dialog.setSaveDir(folder);
    dialog.setProfile(ReportFixture::loadProfile(kShop, &m_owner));
}

// Week counts both ends, so it starts six days back: 5 March 2015 gives 27 February. Month,
// Quarter and Year step back by calendar and keep the day number, cut to the length of the target
// month: 31 March 2015 gives 28 February, and 31 March 2016 gives 29 February.
void TestReportExport::presetStartDate_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("start");
    QTest::newRow("day") << int(PeriodPresets::Day) << QDate(2015, 3, 5) << QDate(2015, 3, 5);
    QTest::newRow("week over a month end") << int(PeriodPresets::Week) << QDate(2015, 3, 5) << QDate(2015, 2, 27);
    QTest::newRow("week") << int(PeriodPresets::Week) << QDate(2015, 3, 10) << QDate(2015, 3, 4);
    QTest::newRow("month from the 31st") << int(PeriodPresets::Month) << QDate(2015, 3, 31) << QDate(2015, 2, 28);
    QTest::newRow("month in a leap year") << int(PeriodPresets::Month) << QDate(2016, 3, 31) << QDate(2016, 2, 29);
    QTest::newRow("quarter from the 31st") << int(PeriodPresets::Quarter) << QDate(2015, 5, 31) << QDate(2015, 2, 28);
    QTest::newRow("year from 29 February") << int(PeriodPresets::Year) << QDate(2016, 2, 29) << QDate(2015, 2, 28);
    QTest::newRow("year") << int(PeriodPresets::Year) << QDate(2015, 4, 12) << QDate(2014, 4, 12);
    // Custom has no computed start, which is expressed as a null date; two null dates compare
    // equal in QCOMPARE.
    QTest::newRow("custom has none") << int(PeriodPresets::Custom) << QDate(2015, 4, 12) << QDate();
}

void TestReportExport::presetStartDate()
{
    QFETCH(int, preset);
    QFETCH(QDate, end);
    QFETCH(QDate, start);
    // The preset travels through the table as an int, so the enum needs no metatype of its own,
    // and is cast back here.
    QCOMPARE(PeriodPresets::startDate(PeriodPresets::Preset(preset), end), start);
}

// Walks a single dialog through the presets, so each step starts from the dates the previous one
// left. The start field is locked under the presets checked here and is free under Custom.
void TestReportExport::presetButtons()
{
    DialogReportExport dialog;
    auto *start = formChild<QDateEdit>(dialog, "dateEditStartDate");
    auto *end = formChild<QDateEdit>(dialog, "dateEditEndDate");
    QCOMPARE(start->date(), kDay);
    QCOMPARE(end->date(), kDay);
    QVERIFY(!start->isEnabled());

    // Week counted back from the opening date: 12 April minus six days is 6 April.
    formChild<QRadioButton>(dialog, "radioButtonWeekly")->click();
    QCOMPARE(start->date(), QDate(2015, 4, 6));
    QVERIFY(!start->isEnabled());
    // The end date carries the start date along; the end date stays.
    end->setDate(QDate(2015, 3, 5));
    QCOMPARE(start->date(), QDate(2015, 2, 27));
    formChild<QRadioButton>(dialog, "radioButtonDaily")->click();
    QCOMPARE(start->date(), QDate(2015, 3, 5));
    QVERIFY(!start->isEnabled());
    // The preset is chosen first and the end date moved afterwards, so the start has to be
    // recomputed by the date change: 29 February 2016 has no match in 2015 and falls back to the
    // 28th.
    formChild<QRadioButton>(dialog, "radioButtonYearly")->click();
    end->setDate(QDate(2016, 2, 29));
    QCOMPARE(start->date(), QDate(2015, 2, 28));
    QCOMPARE(end->date(), QDate(2016, 2, 29));

    // Custom frees the start date and keeps it when the end date moves, even
    // past it.
    formChild<QRadioButton>(dialog, "radioButtonCustomize")->click();
    QVERIFY(start->isEnabled());
    QCOMPARE(start->date(), QDate(2015, 2, 28));
    // Start is put two months after end on purpose. Both dates must come back unchanged, so the
    // dialog neither swaps nor clamps a reversed custom period.
    start->setDate(QDate(2016, 5, 1));
    end->setDate(QDate(2016, 3, 1));
    QCOMPARE(dialog.startDate(), QDate(2016, 5, 1));
    QCOMPARE(dialog.endDate(), QDate(2016, 3, 1));
    // Leaving Custom throws away the hand-set start and computes it from the end date again: 1
    // March 2016 becomes 1 February 2016.
    formChild<QRadioButton>(dialog, "radioButtonMonthly")->click();
    QCOMPARE(dialog.startDate(), QDate(2016, 2, 1));
    QVERIFY(!start->isEnabled());
}

void TestReportExport::formatState_data()
{
    QTest::addColumn<QString>("format"); // as the command hands it in
    QTest::addColumn<QString>("checked");
    QTest::newRow("html by default") << ""
                                     << "html";
    QTest::newRow("pdf") << "PDF"
                         << "pdf";
    QTest::newRow("csv") << "CSV"
                         << "csv";
    // The setter matches upper-case names exactly, so "pdf" leaves HTML checked, while
    // reportFormat() answers in lower case. The result of the getter can therefore not be fed back
    // into the setter.
    QTest::newRow("lower case changes nothing") << "pdf"
                                                << "html";
}

void TestReportExport::formatState()
{
    QFETCH(QString, format);
    QFETCH(QString, checked);
    DialogReportExport dialog;
    dialog.setReportFormat(format);
    QCOMPARE(dialog.reportFormat(), checked);
    auto *sections = formChild<QGroupBox>(dialog, "groupBoxRankSection");
    auto *other = formChild<QGroupBox>(dialog, "groupBoxOther");
    auto *allProfiles = formChild<QCheckBox>(dialog, "checkBoxExportAllToCsv");
    // The dialog is not shown in this test, so isVisible() would be false for any child.
    // isVisibleTo() tells whether the box would appear if the dialog were shown.
    const auto agrees = [&](const QString &now) {
        return sections->isEnabled() == (now == QLatin1String("html")) &&
               other->isEnabled() == (now == QLatin1String("pdf")) &&
               allProfiles->isVisibleTo(&dialog) == (now == QLatin1String("csv"));
    };
    QVERIFY(agrees(checked));
    // The states follow every later change of format.
    for (const char *name : {"radioButtonCsv", "radioButtonPdf", "radioButtonHtml", "radioButtonCsv"}) {
        // The sequence enters CSV twice, from the row's starting format and again from HTML, and
        // ends on CSV, which the check after the loop relies on.
        formChild<QRadioButton>(dialog, name)->click();
        QVERIFY2(agrees(dialog.reportFormat()), name);
    }
    // Choosing CSV alone does not bring up the extra information box; basicCsvLayout() finds it
    // visible after switching the dialog to the basic form.
    QVERIFY(!formChild<QCheckBox>(dialog, "checkBoxExportExtraInfoToCSV")->isVisibleTo(&dialog));
}

// Checks first what the narrow form leaves visible, without showing it, and then the real
// geometry, for which the dialog must be shown.
void TestReportExport::basicCsvLayout()
{
    DialogReportExport dialog;
    dialog.setReportFormat(QStringLiteral("CSV"));
    dialog.setBasicMode(true);
    dialog.setBasicCsvLayout();
    QStringList shown;
    for (const QRadioButton *button : dialog.findChildren<QRadioButton *>()) {
        if (button->isVisibleTo(&dialog))
            shown.append(button->text());
    }
    // Sorting makes the comparison independent of the order in which findChildren() returns the
    // buttons. Of the formats and periods, just CSV and Day may remain.
    shown.sort();
    QCOMPARE(shown, (QStringList{"CSV", "Day"}));
    QVERIFY(formChild<QCheckBox>(dialog, "checkBoxExportAllToCsv")->isVisibleTo(&dialog));
    QVERIFY(formChild<QCheckBox>(dialog, "checkBoxExportExtraInfoToCSV")->isVisibleTo(&dialog));
    QVERIFY(!formChild<QFrame>(dialog, "frameReportMoreOptions")->isVisibleTo(&dialog));
    dialog.show();
    // At least 450 wide and already at its maximum width, so the user cannot stretch the form
    // sideways.
    QVERIFY(dialog.width() >= 450);
    QCOMPARE(dialog.width(), dialog.maximumWidth());
    // The folder hint is whole at the opening size, inside the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The label is found by a piece of its text, so rewording the hint leaves this pointer null
    // and fails the check below instead of crashing.
    const QLabel *hint = nullptr;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1String("Options->Automatic->Export location")))
            hint = label;
    }
    QVERIFY(hint && hint->isVisible());
    // The label's position is relative to its parent, so it is mapped to dialog coordinates before
    // being compared with the dialog's own rectangle.
    QVERIFY(dialog.rect().contains(QRect(hint->mapTo(&dialog, QPoint(0, 0)), hint->size())));
    // Text is cut off in a different direction in each case: a wrapped label needs enough height
    // for the width it got, an unwrapped one enough width for its single line.
    if (hint->wordWrap())
        QVERIFY2(hint->height() >= hint->heightForWidth(hint->width()), qPrintable(QString::number(hint->height())));
    else
        QVERIFY2(hint->width() >= hint->sizeHint().width(), qPrintable(QString::number(hint->width())));
}

void TestReportExport::folderChooser_data()
{
    // The rows come from a shared helper, which has to define the four columns fetched below by
    // name. The argument is the folder that folderChooser() puts into the field beforehand.
    FolderAnswerer::addChooserRows(QStringLiteral("/given"));
}

void TestReportExport::folderChooser()
{
    QFETCH(QString, exportLocation);
    QFETCH(QString, answer);
    QFETCH(QString, startFolder);
    QFETCH(QString, field);
    ProgramOptions::instance()->setAutoExportLocation(exportLocation);
    DialogReportExport dialog;
    dialog.setSaveDir(QStringLiteral("/given"));
    FolderAnswerer chooser(answer);
    formChild<QAbstractButton>(dialog, "toolButtonChooseSaveDir")->click();
    // Comparing the whole list also proves that one press opens exactly one chooser, with this
    // title and this starting folder.
    QCOMPARE(chooser.asked(), (QList<QStringList>{{"Save Report To Folder", startFolder}}));
    QCOMPARE(dialog.saveDir(), field);
    // The choice is not stored.
    QCOMPARE(ProgramOptions::instance()->getAutoExportLocation(), exportLocation);
}

// Three presses on the same dialog: blank folder, day without ranks, then success. The order
// matters, since the box titles add up and the company name has to be still unsaved at the first
// press.
void TestReportExport::refusals()
{
    Core::SettingsDatabase *settings = ProgramOptions::instance()->getSettingsDatabase();
    const QString key = QStringLiteral("configuration/companyName");
    DialogAnswerer boxes([](QDialog *) { return int(QMessageBox::Ok); });

    // A folder of spaces: nothing written, the options not saved.
    DialogReportExport dialog;
    prepare(dialog, QStringLiteral("   "));
    // Serves as a marker: the name is changed in the options object, and reading the settings
    // database shows whether a press of Generate has saved the options yet.
    ProgramOptions::instance()->setCompanyName(QStringLiteral("Unsaved Ltd"));
    formChild<QPushButton>(dialog, "pushButtonExport")->click();
    QCOMPARE(boxes.titles(), QStringList{"Select Report Export Folder"});
    QCOMPARE(boxes.texts(), QStringList{"Please select a folder to save report first!"});
    QVERIFY(settings->value(key).toString() != QLatin1String("Unsaved Ltd"));
    // Rejected is also the result of a dialog that was never closed, so this says that the press
    // did not accept it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // A day without ranks: the box names it; the options were saved.
    dialog.setSaveDir(folder());
    // One day after the seeded ranks, with the Day preset still in force, so the period holds no
    // data at all.
    formChild<QDateEdit>(dialog, "dateEditEndDate")->setDate(QDate(2015, 4, 13));
    formChild<QPushButton>(dialog, "pushButtonExport")->click();
    QCOMPARE(boxes.titles().last(), QStringLiteral("No Data"));
    QCOMPARE(boxes.texts().last(), QStringLiteral("Sorry, can not find any keywords data on date: Mon Apr 13 2015, "
                                                  "please update the profile first or choose a valid date."));
    QCOMPARE(settings->value(key).toString(), QStringLiteral("Unsaved Ltd"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.reportFilePath().isEmpty());
    QVERIFY(QDir(folder()).isEmpty());

    // The same end date under Week is not checked for ranks.
    formChild<QRadioButton>(dialog, "radioButtonWeekly")->click();
    // Week now covers 7 to 13 April, which includes the seeded 12th. The box count staying at 2
    // shows that no further message appeared.
    formChild<QPushButton>(dialog, "pushButtonExport")->click();
    QCOMPARE(boxes.titles().size(), 2);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(dialog.reportFilePath()).isFile());
    QCOMPARE(QFileInfo(dialog.reportFilePath()).absolutePath(), folder());
}

// Each row pairs a set of choices with the one file it must produce. The first line tells the
// writers apart: the full CSV opens with column names, the basic one with the profile and the
// date.
void TestReportExport::dispatch_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("allProfiles");
    QTest::addColumn<bool>("basicMode");
    QTest::addColumn<bool>("basicHtml");
    QTest::addColumn<bool>("extraInfo");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("otherProfile"); // the other profile's rows are in the file

    const QString html = QStringLiteral("<!DOCTYPE html PUBLIC");
    const QString history = QStringLiteral("Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,");
    const QString csv = QStringLiteral("shop_test_(2015-04-12).csv");
    const QString allCsv = QStringLiteral("All profiles(2015-04-12).csv");
    // The HTML branch looks at neither box nor the basic CSV mode; the window
    // title (holding "Basic" in every row) makes no difference.
    QTest::newRow("html") << "HTML" << true << true << false << false << "shop_test_(2015-04-12).html" << html << false;
    // The basic HTML report opens like the full one, so the "(Basic)" prefix of the file name is
    // what distinguishes it here.
    QTest::newRow("basic html") << "HTML" << false << false << true << false << "(Basic)shop_test_(2015-04-12).html"
                                << html << false;
    // The first line stays empty because a PDF is checked by its page count instead.
    QTest::newRow("pdf") << "PDF" << false << false << false << false << "shop_test_(2015-04-12).pdf"
                         << "" << false;
    // Extra information is ticked without basic mode, and the full CSV must ignore it: "Extra
    // Info" is expected just when both are set.
    QTest::newRow("csv") << "CSV" << false << false << false << true << csv << history << false;
    QTest::newRow("csv of all profiles") << "CSV" << true << false << false << false << allCsv << history << true;
    QTest::newRow("basic csv") << "CSV" << false << true << false << false << csv << "shop.test(2015-04-12)," << false;
    QTest::newRow("basic csv with extra information")
        << "CSV" << false << true << false << true << csv << "shop.test(2015-04-12)," << false;
    QTest::newRow("basic csv of all profiles")
        << "CSV" << true << true << false << false << allCsv << "All profiles(2015-04-12)," << true;
}

void TestReportExport::dispatch()
{
    QFETCH(QString, format);
    QFETCH(bool, allProfiles);
    QFETCH(bool, basicMode);
    QFETCH(bool, basicHtml);
    QFETCH(bool, extraInfo);
    QFETCH(QString, fileName);
    QFETCH(QString, firstLine);
    QFETCH(bool, otherProfile);
    DialogAnswerer boxes;
    DialogReportExport dialog;
    // The folder is padded with two blanks on either side, while the expected report path has
    // none, so the dialog must trim it.
    prepare(dialog, QStringLiteral("  %1  ").arg(folder()));
    dialog.setReportFormat(format);
    dialog.setWindowTitle(QStringLiteral("Basic - Generate Report"));
    dialog.setBasicMode(basicMode);
    dialog.setBasicHtmlMode(basicHtml);
    formChild<QCheckBox>(dialog, "checkBoxExportAllToCsv")->setChecked(allProfiles);
    formChild<QCheckBox>(dialog, "checkBoxExportExtraInfoToCSV")->setChecked(extraInfo);
    formChild<QPushButton>(dialog, "pushButtonExport")->click();
    QCOMPARE(boxes.titles(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.reportFilePath(), QDir(folder()).filePath(fileName));
    // Listing the folder, not just testing for the file, catches a second report or a leftover
    // written next to the expected one.
    QCOMPARE(QDir(folder()).entryList({"*.*"}, QDir::Files), QStringList{fileName});
    // The box is ticked in the HTML row too, but the dialog may report an all-profiles export just
    // for CSV.
    QCOMPARE(dialog.isAllProfiles(), format == QLatin1String("CSV") && allProfiles);

    const QString path = dialog.reportFilePath();
    if (format == QLatin1String("PDF")) {
        QVERIFY(PdfFile::pageCount(path) >= 1);
        return;
    }
    // The leading :: is needed because the fetched column firstLine hides the helper function of
    // the same name.
    QVERIFY2(::firstLine(path).startsWith(firstLine), qPrintable(::firstLine(path)));
    if (format == QLatin1String("CSV")) {
        QCOMPARE(contents(path).contains(QLatin1String("Extra Info")), basicMode && extraInfo);
        QCOMPARE(contents(path).contains(QLatin1String("other.test")), otherProfile);
    }
}

void TestReportExport::failedWriteKeepsDialogOpen_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("basicMode");
    QTest::newRow("html") << "HTML" << false;
    QTest::newRow("pdf") << "PDF" << false;
    QTest::newRow("csv") << "CSV" << false;
    QTest::newRow("basic csv") << "CSV" << true;
}

// A first dialog writes a real report to learn the exact path, then a folder takes its place. The
// second dialog must use the same format, mode and dates to arrive at that path.
void TestReportExport::failedWriteKeepsDialogOpen()
{
    QFETCH(QString, format);
    QFETCH(bool, basicMode);
    // Where the report goes lies a folder of the same name, left from before:
    // the writer fails, and that entry must not pass for a new report.
    QString target;
    {
        DialogAnswerer boxes;
        DialogReportExport first;
        prepare(first, folder());
        first.setReportFormat(format);
        first.setBasicMode(basicMode);
        formChild<QPushButton>(first, "pushButtonExport")->click();
        target = first.reportFilePath();
        // Doubles as a check on the setup: removal fails if the first press produced no file, so
        // the test cannot go on with an empty target.
        QVERIFY(QFile::remove(target));
        QVERIFY(QDir().mkpath(target));
    }
    DialogAnswerer boxes([](QDialog *) { return int(QMessageBox::Ok); });
    DialogReportExport dialog;
    prepare(dialog, folder());
    dialog.setReportFormat(format);
    dialog.setBasicMode(basicMode);
    formChild<QPushButton>(dialog, "pushButtonExport")->click();
    QCOMPARE(boxes.titles(), QStringList{"Invalid File Name!"});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Something does exist at the target path, so an existence test alone would take it for a
    // report; the path must stay empty after the failure.
    QVERIFY(dialog.reportFilePath().isEmpty());

    // Another folder, a second press: written and accepted.
    const QString second = folder(QStringLiteral("second"));
    QVERIFY(QDir().mkpath(second));
    FolderAnswerer chooser(second);
    formChild<QAbstractButton>(dialog, "toolButtonChooseSaveDir")->click();
    formChild<QPushButton>(dialog, "pushButtonExport")->click();
    // The answerer has been counting since the failed press, so a total of one means the second
    // press raised no box.
    QCOMPARE(boxes.titles().size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The file name is the same as in the failed attempt; just the folder changed.
    QCOMPARE(dialog.reportFilePath(), QDir(second).filePath(QFileInfo(target).fileName()));
    QVERIFY(QFileInfo(dialog.reportFilePath()).isFile());
}

// Saves pictures of both forms next to the test program for viewing. They are not compared with
// anything; a test failure means that saving failed or a button text was cut off.
void TestReportExport::renderDialogs()
{
    const QString out = QCoreApplication::applicationDirPath();
    DialogReportExport full;
    // Merely text for the picture: Generate is not pressed here, so nothing is written to this
    // folder.
    full.setSaveDir(QStringLiteral("/home/user/Documents/Pollwick"));
    full.setWindowTitle(QStringLiteral("shop.test - Generate Report"));
    full.show();
    QVERIFY(full.grab().save(QDir(out).filePath(QStringLiteral("tst_reportexport_full.png"))));
    // Every text fits its widget at the form's size.
    for (const QAbstractButton *button : full.findChildren<QAbstractButton *>()) {
        // Hidden buttons are skipped because they may not have been laid out, and those without
        // text have nothing that could be cut off.
        if (button->isVisible() && !button->text().isEmpty())
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
    }

    DialogReportExport basic;
    basic.setReportFormat(QStringLiteral("CSV"));
    basic.setBasicCsvLayout();
    basic.setWindowTitle(QStringLiteral("shop.test - Generate Basic CSV Report"));
    basic.show();
    QVERIFY(basic.grab().save(QDir(out).filePath(QStringLiteral("tst_reportexport_basiccsv.png"))));
}

// Supplies main() with the application object the widgets need. The class is declared in this
// source file, so its moc output has to be included after it.
QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"

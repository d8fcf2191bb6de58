// The PDF report window of the Basic and Graphic menus: the widgets each mode
// shows, its period presets, what it reads from the settings, the keyword
// list (sorted, all checked again on every profile change, select all and
// invert through the context menu), the folder chooser, and OK: the boxes
// that refuse a press, the six settings it writes without saving them, what
// it hands the report, and which export each mode runs. Reports are real
// files in a temporary folder.

#include "dialogs/DialogGraphicPdf.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/FolderAnswerer.h"
#include "support/FormChild.h"
#include "support/MenuAnswerer.h"
#include "support/PdfFile.h"
#include "support/RankDbFixture.h"
#include "support/ReportFixture.h"
#include "support/TestClock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

const QString kShop = QStringLiteral("http://shop.test/");
const QString kOther = QStringLiteral("http://other.test/");
// The day the test clock stands on, a Sunday. It is the end date a new dialog starts with, and the
// only day on which kOther has a row.
const QDate kDay(2015, 4, 12);

// The texts of every row in list order, checked or not. selectedKeywords() gives the checked ones
// alone, so comparing the two tells whether everything is checked.
QStringList listed(const DialogGraphicPdf &dialog)
{
    QStringList keywords;
    const auto *list = formChild<QListWidget>(dialog, "listWidgetKeywords");
    for (int row = 0; row < list->count(); ++row)
        keywords << list->item(row)->text();
    return keywords;
}

} // namespace

// Each test gets a new database, clock and empty report folder from init(), sets the stored
// options it needs, and only then builds the dialog, which reads them as it opens. Widgets are
// reached by object name, so renaming one in the form breaks the tests here. Message boxes, menus
// and the folder chooser are answered by helper objects that must exist before the click or signal
// that opens them, and that record what was asked.
class TestGraphicPdf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modeWidgets_data();
    void modeWidgets();
    void presets();
    void settingsAtOpening_data();
    void settingsAtOpening();
    void keywordList();
    void profileChoice();
    void folderChooser_data();
    void folderChooser();

    void refusals();
    void reportChoice_data();
    void reportChoice();
    void basicReportWritten_data();
    void basicReportWritten();
    void dispatch_data();
    void dispatch();
    void failedWriteKeepsDialogOpen();
    void renderDialogs();

private:
    // Lies inside the fixture's own environment, so it may be called only while m_db is set,
    // between init() and cleanup().
    QString folder() const { return m_db->env().filePath(QStringLiteral("reports")); }

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
};

// Runs before every data row, not just once per test function, so a row may change the result
// depth or the export folder without affecting the next one.
void TestGraphicPdf::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(kDay, QTime(18, 0)));
    // Stored out of order; "Alpha" sorts before "alpha" by character code.
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {"gamma", "alpha", "Alpha", "beta"}));
    QVERIFY(ReportFixture::addProfile(*m_db, kOther, {"delta"}));
    const QString time = kDay.toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
    // The numbers are the rank and the rank of the check before: 3 now and 5 earlier, which the
    // Basic report shows as a change of 5 - 3 = "+2".
    for (const char *keyword : {"gamma", "alpha", "Alpha", "beta"})
        QVERIFY(ReportFixture::addRow(*m_db, kShop, {keyword, "Google_USA_English", time, 3, 5, kShop + keyword}));
    // A week before, for the days-ago comparison.
    QVERIFY(ReportFixture::addRow(*m_db, kShop, {"beta", "Google_USA_English", "2015-04-05 10:00:00", 10, 0, kShop}));
    QVERIFY(ReportFixture::addRow(*m_db, kOther, {"delta", "Google_USA_English", time, 7, 0, kOther}));
    // The folder starts out existing and empty, so a listing of it after a press holds just what
    // that press wrote.
    QVERIFY(QDir().mkpath(folder()));
    ProgramOptions *options = ProgramOptions::instance();
    options->setAutoExportLocation(folder());
    // The depth also stands in for the rank of a keyword not found: with 100, a keyword now at 3
    // and missing a week ago shows "+97".
    options->setResultDepth(100);
}

void TestGraphicPdf::cleanup()
{
    // Released in the reverse order of init(): the clock was set up on top of the database
    // fixture, so it goes first.
    m_clock.reset();
    m_db.reset();
}

void TestGraphicPdf::modeWidgets_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("presets"); // shown, in order
    QTest::addColumn<QString>("checkedPreset");
    QTest::addColumn<bool>("startDate"); // label and edit shown
    QTest::addColumn<QString>("endLabel");
    QTest::addColumn<QStringList>("groups"); // option groups shown
    // The captions of the five preset buttons in form order; mid(1) drops "Day" for the Graphic
    // row.
    const QStringList all{"Day", "Week", "Month", "Quarter", "Year"};
    // The titles name kOther because modeWidgets() sets the mode while that profile is shown, and
    // only then changes to kShop.
    QTest::newRow("basic") << "Basic" << kOther + " - Basic" << QStringList{"Day"} << "Day" << false << "Date:"
                           << QStringList{"groupBoxRankRange", "groupBoxBasicExtraOptions",
                                          "groupBoxCustomizeDifInBasicReport", "groupBoxOtherOptions"};
    QTest::newRow("graphic") << "Graphic" << kOther + " - Graphic" << all.mid(1) << "Week" << true
                             << "End Date:" << QStringList{"groupBoxGraphicExtraOptions", "groupBoxOtherOptions"};
    // Any other text: the profile alone in the title, the form as built.
    QTest::newRow("other") << "basic" << kOther << all << "Day" << true
                           << "End Date:" << QStringList{"groupBoxGraphicExtraOptions", "groupBoxOtherOptions"};
}

void TestGraphicPdf::modeWidgets()
{
    QFETCH(QString, mode);
    QFETCH(QString, title);
    QFETCH(QStringList, presets);
    QFETCH(QString, checkedPreset);
    QFETCH(bool, startDate);
    QFETCH(QString, endLabel);
    QFETCH(QStringList, groups);

    // This dialog is never shown, so isVisible() would be false for every widget. isVisibleTo()
    // tells instead whether a widget would show along with the dialog.
    DialogGraphicPdf dialog;
    // The title takes the profile shown when the mode is set.
    dialog.setCurrentProfile(kOther);
    dialog.setReportMode(mode);
    // Changing the profile after the mode must leave the title alone; with the two calls swapped,
    // the title would name kShop and the comparison below would fail.
    dialog.setCurrentProfile(kShop);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.reportMode(), mode);

    QStringList shown;
    QString checked;
    for (const char *name :
         {"radioButtonDaily", "radioButtonWeekly", "radioButtonMonthly", "radioButtonQuarterly", "radioButtonYearly"}) {
        const auto *button = formChild<QRadioButton>(dialog, name);
        // A hidden preset can never be chosen, not even by keyboard.
        if (button->isVisibleTo(&dialog))
            shown << button->text();
        else if (mode == QLatin1String("Basic"))
            QVERIFY(!button->isEnabled());
        // Read for hidden buttons too, so a mode that hides a preset but leaves it checked is
        // caught: in Graphic, "Day" is hidden and the check has to be on "Week".
        if (button->isChecked())
            checked = button->text();
    }
    QCOMPARE(shown, presets);
    QCOMPARE(checked, checkedPreset);
    QCOMPARE(formChild<QLabel>(dialog, "labelStartDate")->isVisibleTo(&dialog), startDate);
    QCOMPARE(formChild<QDateEdit>(dialog, "dateEditStartDate")->isVisibleTo(&dialog), startDate);
    // The start date is worked out from the end date and the preset, so its edit takes no input in
    // any mode, even where it shows.
    QVERIFY(!formChild<QDateEdit>(dialog, "dateEditStartDate")->isEnabled());
    QCOMPARE(formChild<QLabel>(dialog, "labelEndDate")->text(), endLabel);

    QStringList shownGroups;
    // The date range box is passed over, as it is no option group and the data rows do not list
    // it.
    for (const QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (group->isVisibleTo(&dialog) && group->objectName() != QLatin1String("groupBoxDateRange"))
            shownGroups << group->objectName();
    }
    // findChildren() follows the object tree, not the order written in the data rows, so both
    // lists are sorted and compared as sets.
    std::sort(shownGroups.begin(), shownGroups.end());
    std::sort(groups.begin(), groups.end());
    // The custom page size never shows: the pages are always A4.
    QCOMPARE(shownGroups, groups);
}

// Checks the start date after each way it can change: setting the mode, clicking a preset, and
// moving the end date while a preset stays chosen.
void TestGraphicPdf::presets()
{
    DialogGraphicPdf graphic;
    graphic.setReportMode(QStringLiteral("Graphic"));
    // A week counts both its ends: 12 April less 6 days is 6 April, seven days in all.
    QCOMPARE(graphic.startDate(), kDay.addDays(-6));
    QCOMPARE(graphic.endDate(), kDay);
    auto *end = formChild<QDateEdit>(graphic, "dateEditEndDate");
    // A year back keeps the same day of the month, with no day added as for the week: 12 April
    // 2015 gives 12 April 2014.
    formChild<QRadioButton>(graphic, "radioButtonYearly")->click();
    QCOMPARE(graphic.startDate(), QDate(2014, 4, 12));
    // The end date carries the start date along, month ends included.
    end->setDate(QDate(2016, 2, 29));
    // 29 February does not exist in 2015, so the yearly start falls back to the last day of that
    // month.
    QCOMPARE(graphic.startDate(), QDate(2015, 2, 28));
    end->setDate(QDate(2016, 3, 31));
    formChild<QRadioButton>(graphic, "radioButtonMonthly")->click();
    // One month before 31 March 2016 is cut to 29 February, a leap year's last day.
    QCOMPARE(graphic.startDate(), QDate(2016, 2, 29));
    formChild<QRadioButton>(graphic, "radioButtonQuarterly")->click();
    end->setDate(QDate(2015, 5, 31));
    // Three months before 31 May 2015 is cut to 28 February. The quarterly preset was clicked
    // first, so this also shows the end date alone moving the start.
    QCOMPARE(graphic.startDate(), QDate(2015, 2, 28));
    formChild<QRadioButton>(graphic, "radioButtonWeekly")->click();
    QCOMPARE(graphic.startDate(), QDate(2015, 5, 25));
    QCOMPARE(graphic.endDate(), QDate(2015, 5, 31));

    // In Basic the period is the one day shown.
    DialogGraphicPdf basic;
    basic.setReportMode(QStringLiteral("Basic"));
    formChild<QDateEdit>(basic, "dateEditEndDate")->setDate(QDate(2015, 3, 1));
    QCOMPARE(basic.startDate(), QDate(2015, 3, 1));
    QCOMPARE(basic.endDate(), QDate(2015, 3, 1));
}

void TestGraphicPdf::settingsAtOpening_data()
{
    QTest::addColumn<int>("resultDepth");
    // A depth with no entry in the combo box leaves it without a choice, so its text is empty: 40
    // gives "", 50 gives "50".
    QTest::addColumn<QString>("depthShown");
    QTest::addColumn<bool>("stored"); // every stored option on
    QTest::newRow("depth 50, options off") << 50 << "50" << false;
    QTest::newRow("depth outside the list, options on") << 40 << "" << true;
}

void TestGraphicPdf::settingsAtOpening()
{
    QFETCH(int, resultDepth);
    QFETCH(QString, depthShown);
    QFETCH(bool, stored);
    ProgramOptions *options = ProgramOptions::instance();
    // All options are set before the dialog is built, because it takes them over as it opens.
    options->setResultDepth(resultDepth);
    options->setGraphUseCustomizedPageSize(stored);
    // Both rows use values that differ from each other, so a spin box that kept one fixed default
    // would fail in at least one of them.
    options->setGraphPageWidth(stored ? 1200 : 850);
    options->setGraphPageHeight(stored ? 1500 : 1000);
    options->setGenerateSingleReportForEachGroup(stored);
    options->setAddMoreDataInReportForMonthsAgo(stored);
    options->setMonthsAgoForAddMoreData(stored ? 11 : 1);

    DialogGraphicPdf dialog;
    dialog.setReportMode(QStringLiteral("Basic"));
    QCOMPARE(formChild<QComboBox>(dialog, "comboBoxRankDepth")->currentText(), depthShown);
    QCOMPARE(dialog.exportFolder(), folder());
    // The page size box is hidden in Basic, yet its check and both numbers must be filled in,
    // since they are what the dialog holds of the stored size.
    QCOMPARE(formChild<QGroupBox>(dialog, "groupBoxCustomizeGraphPageSize")->isChecked(), stored);
    QCOMPARE(formChild<QSpinBox>(dialog, "spinBoxGraphPageWidth")->value(), stored ? 1200 : 850);
    QCOMPARE(formChild<QSpinBox>(dialog, "spinBoxGraphPageHeight")->value(), stored ? 1500 : 1000);
    QCOMPARE(formChild<QCheckBox>(dialog, "checkBoxSingleFileForGroup")->isChecked(), stored);
    auto *months = formChild<QCheckBox>(dialog, "checkBoxAddMoreData");
    auto *monthCount = formChild<QSpinBox>(dialog, "spinBoxAddMoreData");
    QCOMPARE(months->isChecked(), stored);
    QCOMPARE(monthCount->value(), stored ? 11 : 1);
    // The month count is editable only with the monthly blocks on.
    QCOMPARE(monthCount->isEnabled(), stored);
    // The click flips the check box from its stored state, so the month count must now be enabled
    // exactly when the option was stored as off.
    months->click();
    QCOMPARE(monthCount->isEnabled(), !stored);
}

void TestGraphicPdf::keywordList()
{
    DialogGraphicPdf dialog;
    dialog.setReportMode(QStringLiteral("Basic"));
    QCOMPARE(formChild<QComboBox>(dialog, "comboBoxProfile")->currentText(), kShop);
    QCOMPARE(listed(dialog), (QStringList{"Alpha", "alpha", "beta", "gamma"}));
    QCOMPARE(dialog.selectedKeywords(), listed(dialog));

    auto *list = formChild<QListWidget>(dialog, "listWidgetKeywords");
    // Row 1 is "alpha" in the sorted list. With it alone unchecked, the first inversion leaves
    // only "alpha" and the second brings back the other three.
    list->item(1)->setCheckState(Qt::Unchecked);
    // Must exist before the signal is emitted, as the menu opens and is answered within that emit.
    MenuAnswerer menus(QStringLiteral("&Invert Selection"));
    // Emitting the list's own signal stands in for a right click; the position plays no part in
    // what is checked here.
    emit list->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(menus.menus(), (QList<QStringList>{{"Select &All", "&Invert Selection"}}));
    QCOMPARE(dialog.selectedKeywords(), QStringList{"alpha"});
    emit list->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(dialog.selectedKeywords(), (QStringList{"Alpha", "beta", "gamma"}));
    // Starts from a mixed list, with "alpha" unchecked by the second inversion, so selecting all
    // has something to change.
    menus.setChoice(QStringLiteral("Select &All"));
    emit list->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(dialog.selectedKeywords(), listed(dialog));
    // Invert on a list with every item checked leaves none.
    menus.setChoice(QStringLiteral("&Invert Selection"));
    emit list->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(dialog.selectedKeywords(), QStringList());
}

void TestGraphicPdf::profileChoice()
{
    DialogGraphicPdf dialog;
    auto *profiles = formChild<QComboBox>(dialog, "comboBoxProfile");
    auto *list = formChild<QListWidget>(dialog, "listWidgetKeywords");
    QCOMPARE(profiles->count(), 2);
    // Unchecking "Alpha" marks the list: were the keywords loaded again, it would come back
    // checked and the next comparison would fail.
    list->item(0)->setCheckState(Qt::Unchecked);
    // The profile already shown: nothing changes.
    dialog.setCurrentProfile(kShop);
    QCOMPARE(dialog.selectedKeywords(), (QStringList{"alpha", "beta", "gamma"}));

    // Picking another profile lists its keywords, checked; coming back checks
    // them all again.
    profiles->setCurrentIndex(profiles->findText(kOther));
    QCOMPARE(dialog.selectedKeywords(), QStringList{"delta"});
    dialog.setCurrentProfile(kShop);
    QCOMPARE(dialog.selectedKeywords(), (QStringList{"Alpha", "alpha", "beta", "gamma"}));

    // Not a profile (URLs compare exactly): none selected, no keywords.
    dialog.setCurrentProfile(QStringLiteral("http://SHOP.test/"));
    // An unknown address clears the choice instead of leaving the former profile shown with a list
    // that no longer belongs to it.
    QCOMPARE(profiles->currentIndex(), -1);
    QCOMPARE(list->count(), 0);
}

void TestGraphicPdf::folderChooser_data()
{
    // The rows and their four columns, which folderChooser() fetches by name, come from the shared
    // helper; the argument is the folder they are built on.
    FolderAnswerer::addChooserRows(QStringLiteral("/exports"));
}

void TestGraphicPdf::folderChooser()
{
    QFETCH(QString, exportLocation);
    QFETCH(QString, answer);
    QFETCH(QString, startFolder);
    QFETCH(QString, field);
    // Replaces the folder init() stored, before the dialog opens and copies it into its field.
    ProgramOptions::instance()->setAutoExportLocation(exportLocation);
    DialogGraphicPdf dialog;
    FolderAnswerer chooser(answer);
    formChild<QPushButton>(dialog, "pushButtonChooseFolder")->click();
    // One chooser, with this caption, opened at the folder the row expects for the stored
    // location.
    QCOMPARE(chooser.asked(), (QList<QStringList>{{"Choose Folder", startFolder}}));
    QCOMPARE(dialog.exportFolder(), field);
    // The choice is not stored.
    QCOMPARE(ProgramOptions::instance()->getAutoExportLocation(), exportLocation);
}

// One Basic dialog is pressed three times. Before each further press the former cause is put
// right, so each box has a single reason: a day without checks, a blank folder, then an unknown
// profile.
void TestGraphicPdf::refusals()
{
    Core::SettingsDatabase *settings = ProgramOptions::instance()->getSettingsDatabase();
    const QString key = QStringLiteral("configuration/monthsAgoForAddMoreData");
    // Read from the settings database itself, past the options object, so a value changed in
    // memory can be told from one that was saved.
    const QVariant savedMonths = settings->value(key);
    // Starts from 1 so that the 4 entered below is a real change.
    ProgramOptions::instance()->setMonthsAgoForAddMoreData(1);
    DialogAnswerer boxes([](QDialog *) { return int(QMessageBox::Ok); });

    DialogGraphicPdf dialog;
    dialog.setReportMode(QStringLiteral("Basic"));
    formChild<QCheckBox>(dialog, "checkBoxAddMoreData")->setChecked(true);
    formChild<QSpinBox>(dialog, "spinBoxAddMoreData")->setValue(4);
    formChild<QCheckBox>(dialog, "checkBoxSingleFileForGroup")->setChecked(true);
    // The day after the stored checks. The profile has rows, but none on this date.
    formChild<QDateEdit>(dialog, "dateEditEndDate")->setDate(QDate(2015, 4, 13));
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(boxes.titles(), QStringList{"No Data"});
    QCOMPARE(boxes.texts(), QStringList{"Sorry, can not find any keywords data on date: Mon Apr 13 2015, please "
                                        "update the profile first or choose a valid date."});
    // Rejected is also the result a QDialog starts with, so this says that the press did not
    // accept the dialog, not that it closed it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.reportFilePath().isEmpty());
    QVERIFY(QDir(folder()).isEmpty());
    // The settings are changed in memory, not saved.
    const ProgramOptions *options = ProgramOptions::instance();
    // The options take the dialog's values although the press was refused, so they are written
    // before the data check ends it.
    QVERIFY(options->getAddMoreDataInReportForMonthsAgo());
    QCOMPARE(options->getMonthsAgoForAddMoreData(), 4);
    QVERIFY(options->getGenerateSingleReportForEachGroup());
    QCOMPARE(settings->value(key), savedMonths);

    // A folder of spaces would put the report at the root of the file system.
    formChild<QDateEdit>(dialog, "dateEditEndDate")->setDate(kDay);
    formChild<QLineEdit>(dialog, "lineEditExportFolder")->setText(QStringLiteral("  "));
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(boxes.titles().last(), QStringLiteral("Select Report Export Folder"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // No profile chosen: no data on any day.
    formChild<QLineEdit>(dialog, "lineEditExportFolder")->setText(folder());
    dialog.setCurrentProfile(QStringLiteral("http://gone.test/"));
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(boxes.titles().last(), QStringLiteral("No Data"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(QDir(folder()).isEmpty());

    // Graphic makes no data check.
    DialogGraphicPdf graphic;
    graphic.setReportMode(QStringLiteral("Graphic"));
    formChild<QDateEdit>(graphic, "dateEditEndDate")->setDate(QDate(2015, 4, 13));
    formChild<QPushButton>(graphic, "pushButtonOK")->click();
    // The two are from the first and third Basic presses; the Graphic press adds none. Its week
    // runs from 7 to 13 April, and it is accepted although its end date has no checks.
    QCOMPARE(boxes.titles().count(QStringLiteral("No Data")), 2);
    QCOMPARE(graphic.result(), int(QDialog::Accepted));
}

void TestGraphicPdf::reportChoice_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("resultDepth");
    QTest::addColumn<bool>("customPageSize"); // stored
    QTest::addColumn<bool>("difChecked");
    // Basic takes the larger of the two ranks, so 50 and 10 give 50 whatever the depth; Graphic
    // takes the depth chosen in the combo box.
    QTest::addColumn<int>("topLimit");
    // The days to look back for the comparison, or -1 for none. It is 7 only in Basic with the box
    // checked; Graphic passes -1 even when the hidden box is checked.
    QTest::addColumn<int>("difValue");
    // True only for Graphic with a size stored as in use; Basic drops it.
    QTest::addColumn<bool>("pageSizePassed");
    // The rank range is 50 to 10 in every row: passed as set, top first.
    QTest::newRow("basic: larger rank is the limit") << "Basic" << 70 << false << false << 50 << -1 << false;
    QTest::newRow("basic with dif days") << "Basic" << 70 << false << true << 50 << 7 << false;
    QTest::newRow("basic ignores a stored page size") << "Basic" << 70 << true << false << 50 << -1 << false;
    QTest::newRow("graphic: the depth is the limit") << "Graphic" << 70 << false << true << 70 << -1 << false;
    QTest::newRow("graphic with a stored page size") << "Graphic" << 30 << true << false << 30 << -1 << true;
    // No depth chosen: 0, which the report reads as resultDepth.
    QTest::newRow("graphic, depth outside the list") << "Graphic" << 40 << false << false << 0 << -1 << false;
}

void TestGraphicPdf::reportChoice()
{
    QFETCH(QString, mode);
    QFETCH(int, resultDepth);
    QFETCH(bool, customPageSize);
    QFETCH(bool, difChecked);
    QFETCH(int, topLimit);
    QFETCH(int, difValue);
    QFETCH(bool, pageSizePassed);
    ProgramOptions *options = ProgramOptions::instance();
    options->setResultDepth(resultDepth);
    options->setGraphUseCustomizedPageSize(customPageSize);
    // Stored in every row, so the rows that pass no page size show that the flag decides, not a
    // missing width or height.
    options->setGraphPageWidth(1200);
    options->setGraphPageHeight(1500);

    DialogGraphicPdf dialog;
    dialog.setReportMode(mode);
    // Set the wrong way round, top larger than bottom, to show that the choice carries both
    // numbers unswapped.
    formChild<QSpinBox>(dialog, "spinBoxTopRank")->setValue(50);
    formChild<QSpinBox>(dialog, "spinBoxBottomRank")->setValue(10);
    formChild<QGroupBox>(dialog, "groupBoxCustomizeDifInBasicReport")->setChecked(difChecked);
    // Row 2 of the sorted list is "beta", the one keyword missing from the expected choice.
    formChild<QListWidget>(dialog, "listWidgetKeywords")->item(2)->setCheckState(Qt::Unchecked);
    // The spaces around the folder must be cut off. The path need not exist, since the choice is
    // read directly without pressing OK.
    formChild<QLineEdit>(dialog, "lineEditExportFolder")->setText(QStringLiteral("  /reports  "));

    const DialogGraphicPdf::ReportChoice choice = dialog.reportChoice();
    QCOMPARE(choice.mode, mode);
    QCOMPARE(choice.profileUrl, kShop);
    QCOMPARE(choice.folder, QStringLiteral("/reports"));
    QCOMPARE(choice.startDate, mode == QLatin1String("Basic") ? kDay : kDay.addDays(-6));
    QCOMPARE(choice.endDate, kDay);
    QCOMPARE(choice.topRank, 50);
    QCOMPARE(choice.bottomRank, 10);
    QCOMPARE(choice.topRankLimit, topLimit);
    QCOMPARE(choice.difValue, difValue);
    QCOMPARE(choice.keywords, (QStringList{"Alpha", "alpha", "gamma"}));
    QCOMPARE(choice.customPageSize, pageSizePassed);
    if (pageSizePassed) {
        QCOMPARE(choice.pageWidth, 1200);
        QCOMPARE(choice.pageHeight, 1500);
    }
}

void TestGraphicPdf::basicReportWritten_data()
{
    QTest::addColumn<bool>("difChecked");
    // The change is the earlier rank less the rank now, 3. Against the check before, 5 - 3 is +2
    // for each keyword. Against 5 April, beta had rank 10, so +7, and the others count as the
    // depth of 100, so +97.
    QTest::addColumn<QString>("others"); // change texts
    QTest::addColumn<QString>("beta");
    QTest::newRow("against the check before") << false << "+2"
                                              << "+2";
    // Only beta has a rank a week before; the others count as not found then.
    QTest::newRow("against a week before") << true << "+97"
                                           << "+7";
}

void TestGraphicPdf::basicReportWritten()
{
    QFETCH(bool, difChecked);
    QFETCH(QString, others);
    QFETCH(QString, beta);
    // Given no answer, as no box may open; the empty title list below proves that none did.
    DialogAnswerer boxes;
    DialogGraphicPdf dialog;
    dialog.setReportMode(QStringLiteral("Basic"));
    formChild<QListWidget>(dialog, "listWidgetKeywords")->item(1)->setCheckState(Qt::Unchecked);
    // Only the box is checked: its day count stays at the 7 it opens with, which leads from 12
    // April to beta's row of 5 April.
    formChild<QGroupBox>(dialog, "groupBoxCustomizeDifInBasicReport")->setChecked(difChecked);
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(boxes.titles(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The mode, then the profile's host with its dot turned into an underscore, then the one day
    // covered.
    const QString file = QStringLiteral("(Basic)shop_test_(2015-04-12).pdf");
    QCOMPARE(dialog.reportFilePath(), QDir(folder()).filePath(file));
    QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList{file});

    // The detail page: the checked keywords only, in stored order, with
    // their changes as asked.
    QCOMPARE(PdfFile::pageCount(dialog.reportFilePath()), 2);
    const QString details = PdfFile::pageText(dialog.reportFilePath(), 2);
    // "alpha" is among the names although it is unchecked, so that its row would be caught if the
    // report held it. The three parts are the keyword, its rank and its change.
    static const QRegularExpression row(QStringLiteral("(Alpha|alpha|beta|gamma)\\s+(\\d+)\\s+(\\S+)"));
    QStringList rows;
    for (auto match = row.globalMatch(details); match.hasNext();) {
        const QRegularExpressionMatch next = match.next();
        rows << QStringList{next.captured(1), next.captured(2), next.captured(3)}.join(QLatin1Char(' '));
    }
    QCOMPARE(rows, (QStringList{"gamma 3 " + others, "Alpha 3 " + others, "beta 3 " + beta}));
}

void TestGraphicPdf::dispatch_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("groups");
    QTest::addColumn<QStringList>("files"); // each with the keywords its pages show
    // With a file for each group, the dialog reports the last one written, Products.
    QTest::addColumn<QString>("reportFile");
    const QString day = QStringLiteral("shop_test_(2015-04-12).pdf");
    // A Graphic file is named after both ends of its week, a Basic file after its single day.
    const QString week = QStringLiteral("shop_test_(2015-04-06 To 2015-04-12).pdf");
    // "alpha" is unchecked: left out of the one file, yet in its group's file.
    QTest::newRow("basic") << "Basic" << false << QStringList{"(Basic)" + day + ": Alpha beta gamma"}
                           << "(Basic)" + day;
    // "Alpha" belongs to no group, so it is in neither file, although it is checked.
    QTest::newRow("basic per group") << "Basic" << true
                                     << QStringList{"(Basic-Brand)" + day + ": alpha beta",
                                                    "(Basic-Products)" + day + ": gamma"}
                                     << "(Basic-Products)" + day;
    QTest::newRow("graphic") << "Graphic" << false << QStringList{"(Graphic)" + week + ": Alpha beta gamma"}
                             << "(Graphic)" + week;
    QTest::newRow("graphic per group") << "Graphic" << true
                                       << QStringList{"(Graphic-Brand)" + week + ": alpha beta",
                                                      "(Graphic-Products)" + week + ": gamma"}
                                       << "(Graphic-Products)" + week;
}

void TestGraphicPdf::dispatch()
{
    QFETCH(QString, mode);
    QFETCH(bool, groups);
    QFETCH(QStringList, files);
    QFETCH(QString, reportFile);
    SqlDb *db = SqlDb::instance();
    // Groups are stored before the dialog opens. "Alpha" is left without one, and it must not be
    // mixed up with "alpha", which goes into Brand.
    QVERIFY(db->addGroup(kShop, QStringLiteral("Brand")));
    QVERIFY(db->addGroup(kShop, QStringLiteral("Products")));
    QVERIFY(db->setKeywordsGroup(kShop, {"alpha", "beta"}, QStringLiteral("Brand")));
    QVERIFY(db->setKeywordGroup(kShop, QStringLiteral("gamma"), QStringLiteral("Products")));

    DialogAnswerer boxes;
    DialogGraphicPdf dialog;
    dialog.setReportMode(mode);
    formChild<QListWidget>(dialog, "listWidgetKeywords")->item(1)->setCheckState(Qt::Unchecked);
    formChild<QCheckBox>(dialog, "checkBoxSingleFileForGroup")->setChecked(groups);
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(boxes.titles(), QStringList());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.reportFilePath(), QDir(folder()).filePath(reportFile));

    QStringList written;
    // Sorted by name, which puts Brand before Products as in the expected list.
    for (const QString &file : QDir(folder()).entryList(QDir::Files, QDir::Name)) {
        const QString path = QDir(folder()).filePath(file);
        QString pages;
        // Starts at the second page, as the first holds no keyword detail. The line break keeps
        // the last word of one page apart from the first word of the next, which the match below
        // relies on.
        for (int page = 2; page <= PdfFile::pageCount(path); ++page)
            pages += PdfFile::pageText(path, page) + QLatin1Char('\n');
        QStringList shown;
        for (const char *keyword : {"Alpha", "alpha", "beta", "gamma"}) {
            if (pages.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(keyword))))
                shown << keyword;
        }
        written << file + QLatin1String(": ") + shown.join(QLatin1Char(' '));
    }
    QCOMPARE(written, files);
}

void TestGraphicPdf::failedWriteKeepsDialogOpen()
{
    DialogAnswerer boxes([](QDialog *) { return int(QMessageBox::Ok); });
    DialogGraphicPdf dialog;
    dialog.setReportMode(QStringLiteral("Basic"));
    // A path below a regular file can never become a folder, whatever rights the user running the
    // test has.
    const QString unwritable = DbSeams::pathUnderRegularFile(m_db->env().path(), QStringLiteral("reports"));
    formChild<QLineEdit>(dialog, "lineEditExportFolder")->setText(unwritable);
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    // The folder cannot be made, and OK there chooses no other.
    QCOMPARE(boxes.titles(), QStringList{"Invalid Export Folder"});
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.reportFilePath().isEmpty());

    // Another folder, a second press: written and accepted.
    FolderAnswerer chooser(folder());
    // Puts the usable folder into the field of the same dialog, which is still open for another
    // try.
    formChild<QPushButton>(dialog, "pushButtonChooseFolder")->click();
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    // Still the one box from the first press: the second opened none.
    QCOMPARE(boxes.titles().size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(QFileInfo(dialog.reportFilePath()).isFile());
}

// Saves a picture of each mode beside the test program, then checks that no button, radio button
// or check box is narrower than its text needs.
void TestGraphicPdf::renderDialogs()
{
    const QString out = QCoreApplication::applicationDirPath();
    // A fixed path keeps the pictures free of the temporary folder's name, which init() had
    // stored.
    ProgramOptions::instance()->setAutoExportLocation(QStringLiteral("/home/user/Documents/Pollwick"));
    ProgramOptions::instance()->setMonthsAgoForAddMoreData(1);
    for (const QString &mode : {QStringLiteral("Basic"), QStringLiteral("Graphic")}) {
        DialogGraphicPdf dialog;
        dialog.setReportMode(mode);
        dialog.show();
        QVERIFY(dialog.grab().save(QDir(out).filePath(QStringLiteral("tst_graphicpdf_%1.png").arg(mode.toLower()))));
        // Every text fits its widget at the form's size.
        for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
            // isVisible() serves here, unlike in modeWidgets(), because the dialog is really
            // shown. Buttons without text have nothing to cut off.
            if (button->isVisible() && !button->text().isEmpty())
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        }
    }
}

// The class is declared in a .cpp file, so the generated .moc file has to be included after it, or
// its Q_OBJECT code would not be linked.
QTEST_MAIN(TestGraphicPdf)
#include "tst_graphicpdf.moc"

/*
 * Checks DialogProfileManager against a small rank database rebuilt for every test row, with the
 * clock pinned to 31 March 2024. init stores three profiles and a set of rank rows placed around
 * one day, and then each test builds its own dialog, which reads that data as it opens. The tests
 * reach widgets by object name, drive them with clicks and selection changes, and read results
 * back from labels, tabs, models and the chart scene. The band tables are filled by emitting the
 * scene's showTopKeywordsData signal directly. Options, clock changes and extra rows have to be in
 * place before the dialog they are meant for is built.
 */
#include "dialogs/DialogProfileManager.h"
#include "dialogs/RangeButtonStyles.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/ChartLines.h"
#include "support/RankDbFixture.h"
#include "views/ChartScene.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace {

const QString kShop = QStringLiteral("http://shop.example/");
const QString kBooks = QStringLiteral("http://books.example/");
const QString kEmpty = QStringLiteral("http://empty.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
const QDate kDay(2024, 3, 30);

// The order matches the numeric period setting: index 0 is seven days, 1 is one month, 3 is six
// months and 4 is one year, as the setting and chartRange() checks below expect.
const char *const kButtons[] = {"toolButtonSevenDays", "toolButtonOneMonth", "toolButtonThreeMonths",
                                "toolButtonSixMonths", "toolButtonOneYear"};

// The sort is by text and not by number, so the expected lists must be written that way: "100"
// comes before "31", and "-1" before "0".
QStringList sortedColumn(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    texts.sort();
    return texts;
}

} // namespace

class TestProfileManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // what another one changed in the database.
    void init();
    void cleanup();

    void opensOnTheFirstProfile();
    void firstPeriod_data();
    void firstPeriod();
    void rootAndPeriodButtons();
    void engineFilterAcrossSelections();
    void bandTables_data();
    void bandTables();
    void secondRefreshReplacesTheTitles();
    void noProfile();
    void rendered();

private:
    // A QVERIFY that fails in here returns from this helper alone; the test is marked as failed,
    // but its next statements still run.
    void addRow(const QString &url, const QString &keyword, const QString &entry, const QString &time, int rank);
    QTreeWidget *tree(DialogProfileManager &dialog) const
    {
        return dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidgetProfiles"));
    }
    QComboBox *engines(DialogProfileManager &dialog) const
    {
        return dialog.findChild<QComboBox *>(QStringLiteral("comboBoxSearchEngine"));
    }
    QString label(DialogProfileManager &dialog, const char *name) const
    {
        return dialog.findChild<QLabel *>(QLatin1String(name))->text();
    }
    QStringList visibleLines(DialogProfileManager &dialog) const;
    QStringList highlighted(DialogProfileManager &dialog) const;

    // Created in init and dropped in cleanup. The dialogs are locals of the tests, so they are
    // destroyed before the database they read from.
    std::unique_ptr<DatedRankDbFixture> m_db;
};

void TestProfileManager::init()
{
    // The last day of a long month exercises date clamping: one month back from 31 March has no 31
    // February to land on and ends on the 29th, as 2024 is a leap year.
    m_db = std::make_unique<DatedRankDbFixture>(QDate(2024, 3, 31));
    QVERIFY(m_db->addProfile(kShop, {kGoogle, kBing}, {"k1", "k2", "k3", "k4", "k5", "k6", "k7", "k8", "k9"}));
    QVERIFY(m_db->addProfile(kBooks, {kYahoo}, {"k1"}));
    QVERIFY(m_db->addProfile(kEmpty, {}, {}));
    // The day's Google ranks of shop, at both ends of the day.
    const int ranks[] = {1, 10, 11, 30, 31, 100, 0, -1, 101};
    // Even indexes fall on the last second of the day and odd ones on its first. So k1 gets rank 1
    // at 23:59:59 and k2 rank 10 at 00:00:00, and the bands 1-10, 11-30 and 31-100 each have a row
    // at both ends of the day.
    for (int i = 0; i < 9; ++i)
        addRow(kShop, QStringLiteral("k%1").arg(i + 1), kGoogle,
               i % 2 ? QStringLiteral("2024-03-30 00:00:00") : QStringLiteral("2024-03-30 23:59:59"), ranks[i]);
    // Just outside the day, another entry, another profile.
    addRow(kShop, "k1", kGoogle, "2024-03-29 23:59:59", 5);
    // All these extra rows have rank 5, so if a filter on time, entry or profile let one through,
    // the count in the 1-10 tab would rise above 2.
    addRow(kShop, "k1", kGoogle, "2024-03-31 00:00:00", 5);
    addRow(kShop, "k1", kBing, "2024-03-30 12:00:00", 5);
    addRow(kBooks, "k1", kGoogle, "2024-03-30 12:00:00", 5);
    addRow(kBooks, "k1", kYahoo, "2024-03-30 12:00:00", 5);
}

void TestProfileManager::cleanup()
{
    m_db.reset();
}

void TestProfileManager::addRow(const QString &url, const QString &keyword, const QString &entry, const QString &time,
                                int rank)
{
    QVERIFY(m_db->addRankRow(url, keyword, entry, time, rank));
}

QStringList TestProfileManager::visibleLines(DialogProfileManager &dialog) const
{
    return visibleLineEntries(dialog.chartScene());
}

// Compares each button's whole style sheet with the highlight style. A result with a single name
// therefore also proves that the other four buttons are not highlighted.
QStringList TestProfileManager::highlighted(DialogProfileManager &dialog) const
{
    QStringList names;
    for (const char *name : kButtons) {
        if (dialog.findChild<QToolButton *>(QLatin1String(name))->styleSheet() == rangeButtonHighlightStyle())
            names.append(QLatin1String(name));
    }
    return names;
}

void TestProfileManager::opensOnTheFirstProfile()
{
    DialogProfileManager dialog;
    QTreeWidgetItem *root = tree(dialog)->topLevelItem(0);
    QCOMPARE(root->text(0), QStringLiteral("All Profiles"));
    QCOMPARE(root->childCount(), 3);
    QCOMPARE(tree(dialog)->currentItem(), root->child(0));
    const QString first = root->child(0)->text(0);
    QCOMPARE(first, kShop);
    QCOMPARE(label(dialog, "labelCreateDate"), QStringLiteral("Create date: 2015-04-12(10:22:33)"));
    QCOMPARE(label(dialog, "labelKeywordsCount"), QStringLiteral("Keywords count: 9"));
    QCOMPARE(engines(dialog)->currentText(), QStringLiteral("ALL"));
    // ALL plus the profile's two entries.
    QCOMPARE(engines(dialog)->count(), 3);
    QCOMPARE(visibleLines(dialog), (QStringList{kBing, kGoogle}));
    QCOMPARE(dialog.findChild<QTabWidget *>()->currentIndex(), 0);
    QCOMPARE(dialog.chartScene()->maxRank(), 100);
}

void TestProfileManager::firstPeriod_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("button");

    // Seven days include today: the 25th to the 31st of March.
    QTest::newRow("seven days") << 0 << QDate(2024, 3, 25) << "toolButtonSevenDays";
    QTest::newRow("one month from 31 March") << 1 << QDate(2024, 2, 29) << "toolButtonOneMonth";
    QTest::newRow("one year") << 4 << QDate(2023, 3, 31) << "toolButtonOneYear";
    // A stored setting outside 0 to 4 falls back to one month, for the dates and for the
    // highlighted button alike.
    QTest::newRow("below the kinds") << -1 << QDate(2024, 2, 29) << "toolButtonOneMonth";
    QTest::newRow("above the kinds") << 7 << QDate(2024, 2, 29) << "toolButtonOneMonth";
}

void TestProfileManager::firstPeriod()
{
    QFETCH(int, setting);
    QFETCH(QDate, from);
    QFETCH(QString, button);

    // Set before the dialog is built, because the first period is expected to be in place without
    // any click.
    ProgramOptions::instance()->setDefaultDateRange(setting);
    DialogProfileManager dialog;
    QCOMPARE(dialog.chartScene()->fromDate(), from);
    QCOMPARE(dialog.chartScene()->toDate(), QDate(2024, 3, 31));
    QCOMPARE(highlighted(dialog), QStringList{button});
}

void TestProfileManager::rootAndPeriodButtons()
{
    // A depth that differs from 100 lets the maxRank() check at the end tell the two limits apart.
    ProgramOptions::instance()->setResultDepth(50);
    // From this leap day one year back is 28 February 2023, one month back is 29 January, and
    // seven days including today begin on the 23rd.
    m_db->clock().setNow(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
    DialogProfileManager dialog;
    tree(dialog)->setCurrentItem(tree(dialog)->topLevelItem(0));
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("labelCreateDate"))->isHidden());
    QCOMPARE(label(dialog, "labelKeywordsCount"), QStringLiteral("Profiles count: 3"));
    // The chart and the list keep the last profile's.
    QCOMPARE(visibleLines(dialog), (QStringList{kBing, kGoogle}));
    QCOMPARE(engines(dialog)->count(), 3);

    // On the root a button only moves the highlight and keeps the period.
    dialog.findChild<QToolButton *>(QStringLiteral("toolButtonOneYear"))->click();
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonOneYear"});
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2024, 1, 29));

    // The next profile is drawn over that period, up to 100.
    tree(dialog)->setCurrentItem(tree(dialog)->topLevelItem(0)->child(1));
    // The click made on the root was remembered: 4 is the one-year button.
    QCOMPARE(dialog.chartRange(), 4);
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2023, 2, 28));
    dialog.findChild<QToolButton *>(QStringLiteral("toolButtonSevenDays"))->click();
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2024, 2, 23));
    // With a profile selected, a period button redraws at once, and it uses the result depth as
    // the limit.
    QCOMPARE(dialog.chartScene()->maxRank(), 50);
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonSevenDays"});
}

void TestProfileManager::engineFilterAcrossSelections()
{
    DialogProfileManager dialog;
    engines(dialog)->setCurrentIndex(engines(dialog)->findText(kGoogle));
    QCOMPARE(visibleLines(dialog), QStringList{kGoogle});

    // A new period shows every line; the list keeps its choice.
    dialog.findChild<QToolButton *>(QStringLiteral("toolButtonThreeMonths"))->click();
    QCOMPARE(visibleLines(dialog), (QStringList{kBing, kGoogle}));
    QCOMPARE(engines(dialog)->currentText(), kGoogle);
    engines(dialog)->setCurrentIndex(engines(dialog)->findText(kBing));
    QCOMPARE(visibleLines(dialog), QStringList{kBing});

    // A profile with entries resets the list to ALL.
    tree(dialog)->setCurrentItem(tree(dialog)->topLevelItem(0)->child(1));
    QCOMPARE(engines(dialog)->currentText(), QStringLiteral("ALL"));
    QCOMPARE(engines(dialog)->count(), 2);
    QCOMPARE(visibleLines(dialog), QStringList{kYahoo});
    // Picks Yahoo, so that the next step can tell a kept choice from a list that went back to ALL.
    engines(dialog)->setCurrentIndex(1);

    // A profile without entries: no lines; the list keeps what it had.
    tree(dialog)->setCurrentItem(tree(dialog)->topLevelItem(0)->child(2));
    QVERIFY(dialog.chartScene()->lines().isEmpty());
    QCOMPARE(engines(dialog)->currentText(), kYahoo);
    QCOMPARE(engines(dialog)->count(), 2);
}

void TestProfileManager::bandTables_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("ranks");
    QTest::addColumn<QString>("title");

    QTest::newRow("1-10") << 1 << QStringList{"1", "10"} << "2 (2024-03-30) Rank: 1-10";
    QTest::newRow("11-30") << 2 << QStringList{"11", "30"} << "2 (2024-03-30) Rank: 11-30";
    // Rank 100 belongs to two tabs, this one and the next. The four titles therefore add up to 2 +
    // 2 + 2 + 4 = 10 for nine stored rows.
    QTest::newRow("31-100, 100 included") << 3 << QStringList{"100", "31"} << "2 (2024-03-30) Rank: 31-100";
    QTest::newRow("not in 100: 100 again, beyond, not found, failed")
        << 4 << QStringList{"-1", "0", "100", "101"} << "4 (2024-03-30) Rank: Not in 100";
}

void TestProfileManager::bandTables()
{
    QFETCH(int, tab);
    QFETCH(QStringList, ranks);
    QFETCH(QString, title);

    DialogProfileManager dialog;
    // The checks follow without an event loop in between, so the tabs have to be filled by the
    // time the signal returns.
    emit dialog.chartScene()->showTopKeywordsData(kShop, kGoogle, kDay);
    auto *tabs = dialog.findChild<QTabWidget *>();
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(tabs->tabText(tab), title);
    auto *view = qobject_cast<QTableView *>(tabs->widget(tab));
    QAbstractItemModel *model = view->model();
    // Stays attached until the test ends, so it also watches the sort below and reports a broken
    // model contract as a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(sortedColumn(model, 5), ranks);
    QCOMPARE(model->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Rank"));
    for (int row = 0; row < model->rowCount(); ++row) {
        QCOMPARE(model->index(row, 1).data().toString(), kShop);
        QCOMPARE(model->index(row, 3).data().toString(), QStringLiteral("Google"));
        QVERIFY(model->index(row, 0).data().toString().startsWith(QStringLiteral("2024-03-30 ")));
    }
    // Newest first, then a header click sorts by rank.
    QCOMPARE(model->index(0, 0).data().toString().right(8), QStringLiteral("23:59:59"));
    // The order must be numeric. As text, "100" would come before "31" in the 31-100 tab.
    view->sortByColumn(5, Qt::AscendingOrder);
    // ranks is in text order, so its first element need not be the smallest number; for the 31-100
    // row it is 100 while the lowest is 31.
    int lowest = ranks.first().toInt();
    for (const QString &rank : ranks)
        lowest = std::min(lowest, rank.toInt());
    QCOMPARE(model->index(0, 5).data().toInt(), lowest);
}

void TestProfileManager::secondRefreshReplacesTheTitles()
{
    DialogProfileManager dialog;
    auto *tabs = dialog.findChild<QTabWidget *>();
    QCOMPARE(tabs->tabText(1), QStringLiteral("Rank: 1-10"));
    emit dialog.chartScene()->showTopKeywordsData(kShop, kGoogle, kDay);
    // A QPointer turns null when its object is destroyed. No event loop runs before the last
    // check, so the old model must be deleted directly and not by deleteLater().
    QPointer<QAbstractItemModel> first = qobject_cast<QTableView *>(tabs->widget(1))->model();
    emit dialog.chartScene()->showTopKeywordsData(kShop, kBing, kDay);
    // Shop has a single Bing row that day, with rank 5, which gives 1 in this tab and 0 in the
    // last one.
    QCOMPARE(tabs->tabText(1), QStringLiteral("1 (2024-03-30) Rank: 1-10"));
    QCOMPARE(tabs->tabText(4), QStringLiteral("0 (2024-03-30) Rank: Not in 100"));
    // The models of the first refresh are gone.
    QVERIFY(first.isNull());
}

void TestProfileManager::noProfile()
{
    // Removed before the dialog opens, so there is no first profile to select and the labels keep
    // their bare captions.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects")));
    DialogProfileManager dialog;
    QCOMPARE(tree(dialog)->topLevelItem(0)->childCount(), 0);
    QCOMPARE(label(dialog, "labelCreateDate"), QStringLiteral("Created date:"));
    QCOMPARE(label(dialog, "labelKeywordsCount"), QStringLiteral("Keywords count:"));
    QCOMPARE(engines(dialog)->count(), 0);
    dialog.findChild<QToolButton *>(QStringLiteral("toolButtonSixMonths"))->click();
    QCOMPARE(dialog.chartRange(), 3);
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonSixMonths"});
    QVERIFY(dialog.chartScene()->lines().isEmpty());
}

void TestProfileManager::rendered()
{
    // A month of checks, so the chart has lines to look at.
    for (int day = 0; day < 30; ++day) {
        // The digits and colons of the time are not date format letters, so they are copied as
        // they stand. Day 29 gives 30 March.
        const QString time = QDate(2024, 3, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd 09:00:00"));
        // Ranks stay within 1 to 40: for k = 3, day 13 gives 39 + 1 = 40 and day 14 wraps to 42 %
        // 40 + 1 = 3.
        for (int k = 1; k <= 3; ++k)
            addRow(kShop, QStringLiteral("k%1").arg(k), kBing, time, (day * k) % 40 + 1);
    }
    DialogProfileManager dialog;
    // A maximized window would not keep the fixed size set next, and the pictures would differ
    // from screen to screen.
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(1100, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The pictures go to the working directory of the test run.
    const QDir out = QDir::current();
    QVERIFY(dialog.grab().save(out.absoluteFilePath(QStringLiteral("DialogProfileManager.png"))));
    emit dialog.chartScene()->showTopKeywordsData(kShop, kGoogle, kDay);
    const QString path = out.absoluteFilePath(QStringLiteral("DialogProfileManager-bands.png"));
    QVERIFY(dialog.grab().save(path));
    qInfo("Rendered to %s", qPrintable(path));
}

QTEST_MAIN(TestProfileManager)
#include "tst_profilemanager.moc"

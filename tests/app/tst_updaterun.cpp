// Rank update runs in the main window with fake checkers: storing every
// result by its identity, the day roll, both cancels, failed saves, lists
// read again during a run, a scheduled update during a run, updates of all
// profiles when only the last category was read, the automatic export that
// follows an update of all profiles, the end-of-run notice, and the start-up
// hooks that reloads do not run again.

#include "app/ErrorBoxes.h"
#include "app/MainWindow.h"
#include "app/PopupMessage.h"
#include "app/RunProfileNames.h"
#include "check/KeywordCheckService.h"
#include "check/ProxyQuestion.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/CsvReader.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/ModalBoxAnswerer.h"
#include "support/OpenFileAnswerer.h"
#include "support/PdfFile.h"
#include "support/ReportCatcher.h"
#include "support/ReportFixture.h"
#include "support/SqliteFile.h"
#include "support/TestTimers.h"
#include "support/UpdateRunHarness.h"
#include "support/Watchdog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTreeWidget>

#include <atomic>
#include <functional>

namespace {

const RankFixtureGenerator::Size kSize{2, 3, 2, 3, 2, 2};
const QDateTime kSameDay(QDate(2024, 6, 30), QTime(20, 0));
const QDateTime kNextDay(QDate(2024, 7, 1), QTime(10, 0));

// Every result of the profiles, as checked by the fake checker.
QStringList everyResult(const RankFixtureGenerator::Size &size, const QList<int> &profiles)
{
    const QStringList entries = RankFixtureGenerator(size).entries();
    QStringList keys;
    for (int p : profiles) {
        for (int k = 0; k < size.keywords; ++k) {
            for (const QString &entry : entries) {
                keys.append(RankFixtureGenerator::profileUrl(p) + QLatin1Char('|') +
                            RankFixtureGenerator::keywordText(p, k) + QLatin1Char('|') + entry);
            }
        }
    }
    keys.sort();
    return keys;
}

QStringList keysOfKeyword(const RankFixtureGenerator::Size &size, int p, int k)
{
    QStringList keys;
    for (const QString &entry : RankFixtureGenerator(size).entries())
        keys.append(RankFixtureGenerator::profileUrl(p) + QLatin1Char('|') + RankFixtureGenerator::keywordText(p, k) +
                    QLatin1Char('|') + entry);
    keys.sort();
    return keys;
}

int count(const RankDbFixture &db, const QString &sql, const QVariantList &values = {})
{
    return db.value(sql, values).toInt();
}

// Rows of `day` whose previous check is not the newest one before that day.
int badlyRolled(const RankDbFixture &db, const QString &day)
{
    return count(db,
                 QStringLiteral("SELECT COUNT(*) FROM engines e WHERE nup_time >= ? AND lup_time IS NOT (SELECT "
                                "nup_time FROM engines p WHERE p.pro_url = e.pro_url AND p.keyword_id = e.keyword_id "
                                "AND p.engine_name = e.engine_name AND p.language = e.language AND p.nup_time < ? "
                                "ORDER BY p.nup_time DESC LIMIT 1)"),
                 {day, day});
}

// A checker's result stored under another keyword than the one it checked.
int misplaced(const RankDbFixture &db)
{
    return count(db, QStringLiteral("SELECT COUNT(*) FROM engines WHERE nup_url LIKE 'http://found.example/%' AND "
                                    "nup_url <> 'http://found.example/' || keyword_id"));
}

QStringList boxTitles(const ModalBoxAnswerer &answerer)
{
    QStringList titles;
    for (const ModalBoxAnswerer::Box &box : answerer.boxes())
        titles.append(box.title);
    return titles;
}

int exportPauses(const TestWaits &waits)
{
    int pauses = 0;
    for (const TestWaits::Record &record : waits.records()) {
        if (record.kind == Waits::Kind::ExportPause && record.milliseconds == 3000)
            ++pauses;
    }
    return pauses;
}

// The program's own waits, lengthened to a minute: the pause under test and,
// when asked, the delay of every check but the first, so checks sleep in their
// delay while the window closes. Other waits return at once. Each start of the
// pause under test is told on its thread.
class MinuteWaits final : public Waits
{
public:
    MinuteWaits(Kind pause, bool sleepingChecks, std::function<void()> pauseStarted)
        : m_pause(pause)
        , m_sleepingChecks(sleepingChecks)
        , m_pauseStarted(std::move(pauseStarted))
    {
        Waits::setInstance(this);
    }
    ~MinuteWaits() override { Waits::setInstance(nullptr); }
    MinuteWaits(const MinuteWaits &) = delete;
    MinuteWaits &operator=(const MinuteWaits &) = delete;

    void wait(Kind kind, int milliseconds, const WaitCancel *cancel) override
    {
        Q_UNUSED(milliseconds)
        constexpr int kMinute = 60000;
        if (kind == Kind::CheckDelay) {
            if (m_sleepingChecks && m_checkDelays++ > 0) {
                ++m_sleeping;
                m_system.wait(kind, kMinute, cancel);
                --m_sleeping;
            }
            return;
        }
        if (kind != m_pause)
            return;
        m_pauseStarted();
        m_system.wait(kind, kMinute, cancel);
    }

    // Checks in their delay now.
    int sleeping() const { return m_sleeping.load(); }

private:
    const Kind m_pause;
    const bool m_sleepingChecks;
    const std::function<void()> m_pauseStarted;
    std::atomic<int> m_checkDelays{0};
    std::atomic<int> m_sleeping{0};
    SystemWaits m_system;
};

} // namespace

class TestUpdateRun : public QObject
{
    Q_OBJECT

private slots:
    void updateAllStoresEveryResult_data();
    void updateAllStoresEveryResult();
    void removingAProfileDuringARunMisplacesNothing();
    void resultsArrivingDuringANewOrderAreStored_data();
    void resultsArrivingDuringANewOrderAreStored();
    void resultsOfARemovedProfileCountAsNotSaved();
    void runProfileNamesFollowRenamesAndRemovals_data();
    void runProfileNamesFollowRenamesAndRemovals();
    void failedSavesAreReportedOnceAndKeepEarlierRows();
    void cancelHalfwayLeavesMemoryAndDatabaseAgreeing();
    void cancelReachesOnlyTheRunShownAtThePress_data();
    void cancelReachesOnlyTheRunShownAtThePress();
    void resultsAreNotHandledInsideOneAnother();
    void windowPaintsWhileEveryCheckIsInItsDelay();
    void cancelFromTheProxyQuestionEndsTheRunWithoutExport();
    void cancelDoesNotWaitOutTheDelays_data();
    void cancelDoesNotWaitOutTheDelays();
    void scheduledUpdateWaitsForTheRunUnderWay();
    void scheduledUpdateStartsAfterARunEndingDuringAReload();
    void updatesOfAllProfilesReadTheHistoryLeftForLater_data();
    void updatesOfAllProfilesReadTheHistoryLeftForLater();
    void automaticExport_data();
    void automaticExport();
    void automaticExportPassesOverARemovedProfile();
    void automaticExportMakesItsFolder_data();
    void automaticExportMakesItsFolder();
    void scheduledUpdateDuringTheExportQuestionIsExportedToo();
    void automaticExportWritesAReportPerProfile_data();
    void automaticExportWritesAReportPerProfile();
    void automaticExportKeepsProfilesSharingAName_data();
    void automaticExportKeepsProfilesSharingAName();
    void rankFileAloneIsWholeAfterARunAndAtQuit();
    void quitEndsTheProgramAtOnce_data();
    void quitEndsTheProgramAtOnce();
    void startUpUpdateGoesOnWithoutTheKeyring();
    void endOfRunNoticeFollowsItsOption_data();
    void endOfRunNoticeFollowsItsOption();
    void reloadsDoNotRunTheStartUpHooksAgain_data();
    void reloadsDoNotRunTheStartUpHooksAgain();

private:
    static void clickCancel(UpdateRunHarness &harness);
    // Opens the window and runs an update of all profiles with the scheduled
    // export in the format into the folder, answering "No" to its question.
    static void updateAllAndExport(UpdateRunHarness &harness, const QString &format, const QString &out);
    // Lets every held check through and waits, without serving events, until
    // all of them have ended: their results and the run's end then wait in
    // the window's event queue.
    static bool queueEveryResult(UpdateRunHarness &harness);
};

bool TestUpdateRun::queueEveryResult(UpdateRunHarness &harness)
{
    harness.checker().openAll();
    return KeywordCheckService::threadPool()->waitForDone(30000);
}

void TestUpdateRun::updateAllAndExport(UpdateRunHarness &harness, const QString &format, const QString &out)
{
    ProgramOptions *options = ProgramOptions::instance();
    options->setScheduleEnabled(true);
    options->setAutoExportProfilesDataBySchedule(true);
    QVERIFY(QDir().mkpath(out));
    options->setAutoExportLocation(out);
    options->setAutoExportFormat(format);
    options->save();
    ModalBoxAnswerer answerer(QMessageBox::No);
    harness.open();
    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));
    QCOMPARE(boxTitles(answerer), QStringList{QStringLiteral("Auto Export")});
}

void TestUpdateRun::clickCancel(UpdateRunHarness &harness)
{
    harness.window().findChild<QPushButton *>(QStringLiteral("pushButtonCancelUpdateProfiles"))->click();
}

void TestUpdateRun::updateAllStoresEveryResult_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("newDay");

    QTest::newRow("same day: the day's rows are rewritten") << kSameDay << false;
    QTest::newRow("next day: new rows, the newest check rolls") << kNextDay << true;
}

void TestUpdateRun::updateAllStoresEveryResult()
{
    QFETCH(QDateTime, now);
    QFETCH(bool, newDay);

    UpdateRunHarness harness(now);
    QVERIFY(harness.generate(kSize));
    const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
    const QString earlierRows =
        QStringLiteral("SELECT pro_url, keyword_id, engine_name, language, nup_time, nup_rank FROM engines WHERE "
                       "nup_time < ? ORDER BY id");
    const QList<QVariantList> before = harness.db().rows(earlierRows, {today});
    const int rows = count(harness.db(), QStringLiteral("SELECT COUNT(*) FROM engines"));
    harness.open();

    harness.action("actionUpdate_All_Projects")->trigger();
    QCOMPARE(harness.status()->text(),
             QStringLiteral("Pollwick is updating <b>all profiles</b> now... please wait..."));
    QVERIFY(!harness.progress()->isHidden());
    QVERIFY(harness.waitForRunsEnded(1));

    const QStringList all = everyResult(kSize, {0, 1});
    QCOMPARE(harness.checkedInMemory(), all);
    QCOMPARE(harness.checkedInDatabase(), all);
    QCOMPARE(harness.disagreements(), QStringList());
    QCOMPARE(count(harness.db(), QStringLiteral("SELECT COUNT(*) FROM engines")),
             rows + (newDay ? int(all.size()) : 0));
    // Rows of earlier days are left as they were.
    QCOMPARE(harness.db().rows(earlierRows, {today}), before);
    if (newDay)
        QCOMPARE(badlyRolled(harness.db(), today), 0);
    QCOMPARE(harness.status()->text(),
             QStringLiteral("Last updated on %1").arg(now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    QVERIFY(harness.progress()->isHidden());
}

void TestUpdateRun::removingAProfileDuringARunMisplacesNothing()
{
    const RankFixtureGenerator::Size size{3, 3, 2, 3, 2, 2};
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(size));
    MainWindow &window = harness.open();

    harness.checker().holdAll();
    harness.action("actionUpdate_All_Projects")->trigger();
    QTRY_VERIFY(harness.checker().started() >= 1);
    // Checks finish while the profile goes and the lists are read again:
    // their results reach the window before, during and after the reload.
    harness.checker().openAll();
    QVERIFY(harness.db().db()->removeProject(window.projectList().constFirst()));
    window.reloadProjects();
    QVERIFY(harness.waitForRunsEnded(1));

    const QString removed = RankFixtureGenerator::profileUrl(0);
    QCOMPARE(window.projectList().size(), 2);
    QCOMPARE(count(harness.db(), QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url = ?"), {removed}), 0);
    const QStringList kept = everyResult(size, {1, 2});
    QCOMPARE(harness.checkedInDatabase(), kept);
    QCOMPARE(harness.checkedInMemory(), kept);
    QCOMPARE(misplaced(harness.db()), 0);
    QCOMPARE(harness.disagreements(), QStringList());
    // Results stored into the reloaded records rolled their day there.
    QCOMPARE(badlyRolled(harness.db(), QStringLiteral("2024-07-01")), 0);
}

void TestUpdateRun::resultsArrivingDuringANewOrderAreStored_data()
{
    QTest::addColumn<bool>("lastCategory"); // isLoadLastCategory, with "Clients" stored

    QTest::newRow("every profile's history loaded") << false;
    // Only profile 0 is in "Clients"; the user then shows all profiles.
    QTest::newRow("last category loaded at start-up") << true;
}

// The order dialog reads the lists again in the custom order while a run's
// results and its end wait in the queue: every result is stored.
void TestUpdateRun::resultsArrivingDuringANewOrderAreStored()
{
    QFETCH(bool, lastCategory);

    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setSortProfileListBy(2);
    options->setIsLoadLastCategory(lastCategory);
    options->setLastCategory(lastCategory ? QStringLiteral("Clients") : QStringLiteral("All Profiles"));
    options->save();
    MainWindow &window = harness.open();
    if (lastCategory)
        window.findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"))->setCurrentIndex(0);
    DialogAnswerer answerer([](QDialog *) { return int(QDialog::Accepted); });

    harness.checker().holdAll();
    harness.action("actionUpdate_All_Projects")->trigger();
    QTRY_VERIFY(harness.checker().started() >= 1);
    QVERIFY(queueEveryResult(harness));
    QTest::ignoreMessage(QtInfoMsg, "Update run ended; 0 results not saved");
    harness.action("actionManage_Profiles_and_Keywords_Order_in_List")->trigger();
    QCOMPARE(harness.runsEnded(), 1);

    const QStringList all = everyResult(kSize, {0, 1});
    QCOMPARE(harness.checkedInDatabase(), all);
    QCOMPARE(harness.checkedInMemory(), all);
    QCOMPARE(harness.disagreements(), QStringList());
    // The run's end writes its line, then redraws the views: the reload left
    // a profile current, so its summary's legend is what stays.
    QVERIFY(window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"))->currentItem());
    QVERIFY(harness.status()->text().startsWith(QLatin1String("Profile created on: ")));
}

// A result whose profile went during the run has no record left: it counts
// among the results not saved, and the user is told how many there were,
// until a run loses none.
void TestUpdateRun::resultsOfARemovedProfileCountAsNotSaved()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    MainWindow &window = harness.open();

    harness.checker().holdAll();
    harness.action("actionUpdate_All_Projects")->trigger();
    QTRY_VERIFY(harness.checker().started() >= 1);
    QVERIFY(harness.db().db()->removeProject(window.projectList().constFirst()));
    window.reloadProjects();
    const int removedResults = kSize.keywords * kSize.entries;
    for (int i = 0; i < removedResults; ++i)
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^Result not saved: no .* of %1 ")
                                   .arg(QRegularExpression::escape(RankFixtureGenerator::profileUrl(0)))));
    QTest::ignoreMessage(QtInfoMsg,
                         qPrintable(QStringLiteral("Update run ended; %1 results not saved").arg(removedResults)));
    harness.checker().openAll();
    QVERIFY(harness.waitForRunsEnded(1));

    QCOMPARE(harness.checkedInDatabase(), everyResult(kSize, {1}));
    QCOMPARE(harness.disagreements(), QStringList());
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Rankings update finished! %1 results could not be saved.").arg(removedResults));

    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(2));
    QCOMPARE(window.statusBar()->currentMessage(), QString());
}

void TestUpdateRun::runProfileNamesFollowRenamesAndRemovals_data()
{
    // "A>B" renames profile A to B, "A>" removes profile A, in order.
    QTest::addColumn<QStringList>("changes");
    // "job URL>name now"; nothing after ">" for a profile gone.
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("unchanged") << QStringList() << QStringList{"a>a"};
    QTest::newRow("renamed") << QStringList{"a>b"} << QStringList{"a>b", "c>c"};
    QTest::newRow("renamed twice") << QStringList{"a>b", "b>c"} << QStringList{"a>c"};
    QTest::newRow("renamed back") << QStringList{"a>b", "b>a"} << QStringList{"a>a"};
    QTest::newRow("its old name taken by another profile") << QStringList{"a>b", "x>a"} << QStringList{"a>b", "x>a"};
    // A profile made during the run under a name freed by a rename has no job.
    QTest::newRow("a new profile under its old name renamed") << QStringList{"a>b", "a>d"} << QStringList{"a>b"};
    QTest::newRow("two swapped through a third name") << QStringList{"a>t", "b>a", "t>b"} << QStringList{"a>b", "b>a"};
    QTest::newRow("removed") << QStringList{"a>"} << QStringList{"a>"};
    QTest::newRow("renamed, then removed") << QStringList{"a>b", "b>"} << QStringList{"a>"};
    QTest::newRow("renamed, removed, its name taken by another profile")
        << QStringList{"a>b", "b>", "x>b"} << QStringList{"a>", "x>b"};
}

void TestUpdateRun::runProfileNamesFollowRenamesAndRemovals()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, expected);

    RunProfileNames names;
    for (const QString &change : std::as_const(changes)) {
        const QString from = change.section(QLatin1Char('>'), 0, 0);
        const QString to = change.section(QLatin1Char('>'), 1);
        if (to.isEmpty())
            names.removed(from);
        else
            names.renamed(from, to);
    }
    for (const QString &pair : std::as_const(expected)) {
        const QString now = names.current(pair.section(QLatin1Char('>'), 0, 0));
        QCOMPARE(now.isNull() ? QString() : now, pair.section(QLatin1Char('>'), 1));
    }
    // A new run starts from the names as they are.
    names.clear();
    QCOMPARE(names.current(QStringLiteral("a")), QStringLiteral("a"));
}

void TestUpdateRun::failedSavesAreReportedOnceAndKeepEarlierRows()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    harness.open();
    ReportCatcher catcher;
    const int rows = count(harness.db(), QStringLiteral("SELECT COUNT(*) FROM engines"));

    harness.checker().holdAll();
    harness.action("actionUpdate_All_Projects")->trigger();
    const QString first = RankFixtureGenerator::keywordText(0, 0);
    harness.checker().letThrough(first);
    const QStringList saved = keysOfKeyword(kSize, 0, 0);
    QTRY_COMPARE(harness.checkedInDatabase(), saved);

    QVERIFY(DbSeams::makeReadOnly(harness.db().db()->database()));
    harness.checker().openAll();
    QVERIFY(harness.waitForRunsEnded(1));
    QVERIFY(harness.db().exec(QStringLiteral("PRAGMA query_only=OFF")));

    QCOMPARE(catcher.reports.size(), 1);
    QCOMPARE(catcher.reports.first().severity, ErrorReporter::Severity::Warning);
    QCOMPARE(catcher.reports.first().title, QStringLiteral("Rankings Not Saved"));
    QCOMPARE(harness.checkedInDatabase(), saved);
    QCOMPARE(count(harness.db(), QStringLiteral("SELECT COUNT(*) FROM engines")), rows + int(saved.size()));
    QVERIFY(harness.status()->text().startsWith(QLatin1String("Last updated on ")));
    // Refused saves count among those the run's end tells of.
    QCOMPARE(harness.window().statusBar()->currentMessage(),
             QStringLiteral("Rankings update finished! %1 results could not be saved.")
                 .arg(everyResult(kSize, {0, 1}).size() - saved.size()));
}

void TestUpdateRun::cancelHalfwayLeavesMemoryAndDatabaseAgreeing()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    MainWindow &window = harness.open();

    harness.checker().holdAll();
    harness.action("actionUpdate_All_Projects")->trigger();
    harness.checker().letThrough(RankFixtureGenerator::keywordText(0, 0));
    const QStringList saved = keysOfKeyword(kSize, 0, 0);
    QTRY_COMPARE(harness.checkedInDatabase(), saved);

    clickCancel(harness);
    QCOMPARE(harness.status()->text(), QStringLiteral("Update task canceled"));
    QVERIFY(harness.progress()->isHidden());
    // The cancel reaches the service a moment later; checks held until then
    // end without a word.
    auto *timer = window.findChild<QTimer *>(QStringLiteral("cancelUpdateTimer"));
    QVERIFY(timer);
    QTRY_VERIFY(!timer->isActive());
    harness.checker().openAll();
    QVERIFY(harness.waitForRunsEnded(1));

    QVERIFY(harness.status()->text().startsWith(QLatin1String("Last updated on ")));
    QCOMPARE(harness.checkedInMemory(), saved);
    QCOMPARE(harness.checkedInDatabase(), saved);
    QCOMPARE(harness.disagreements(), QStringList());
}

void TestUpdateRun::cancelReachesOnlyTheRunShownAtThePress_data()
{
    QTest::addColumn<bool>("cancelFirst");
    QTest::newRow("the other profile updated at once") << false;
    QTest::newRow("the other profile updated once the cancel has come") << true;
}

void TestUpdateRun::cancelReachesOnlyTheRunShownAtThePress()
{
    QFETCH(bool, cancelFirst);
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    MainWindow &window = harness.open();
    QTreeWidget *tree = harness.tree();
    KeywordCheckService *service = harness.service();

    harness.checker().holdAll();
    tree->setCurrentItem(tree->topLevelItem(0));
    harness.action("action_Update_Project")->trigger();
    QTRY_VERIFY(harness.checker().started() >= 1);
    const int first = service->activeRunNumber();
    clickCancel(harness);
    // At once the user clicks another profile and updates it. Drawing that
    // profile serves events, so the cancel may reach the first run before the
    // second starts, or come after it; either way it is the first run's.
    for (int k = 0; k < kSize.keywords; ++k)
        harness.checker().letThrough(RankFixtureGenerator::keywordText(0, k));
    tree->setCurrentItem(tree->topLevelItem(1));
    auto *timer = window.findChild<QTimer *>(QStringLiteral("cancelUpdateTimer"));
    if (cancelFirst)
        QTRY_VERIFY(!timer->isActive());
    const int endedBefore = harness.runsEnded();
    harness.action("action_Update_Project")->trigger();
    const int second = service->activeRunNumber();
    QVERIFY(second > first);
    QTRY_VERIFY(!timer->isActive());
    QCOMPARE(service->activeRunNumber(), second);

    harness.checker().openAll();
    // The first run's end, when the cancel came before the second started,
    // is not the second's.
    QVERIFY(harness.waitForRunsEnded(endedBefore + 1));
    QCOMPARE(service->activeRunNumber(), 0);
    const QStringList checked = harness.checkedInDatabase();
    for (const QString &key : everyResult(kSize, {1}))
        QVERIFY2(checked.contains(key), qPrintable(key));
    QCOMPARE(harness.disagreements(), QStringList());
}

// Each result is handled to its end before the next: showing its progress
// runs no event loop, in which the results that came in meanwhile would be
// handled, each inside the one before, as deep as results come in.
void TestUpdateRun::resultsAreNotHandledInsideOneAnother()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    harness.open();
    KeywordCheckService *service = harness.service();
    int depth = 0;
    int deepest = 0;
    bool othersIn = false;
    connect(service, &KeywordCheckService::engineItemChanged, this, [&] {
        deepest = qMax(deepest, ++depth);
        // The other checks end while the first result is handled, as on a
        // busy window: their results wait in the queue.
        if (!std::exchange(othersIn, true))
            QVERIFY(queueEveryResult(harness));
    });
    // After the window's own slot, so a result's handling ends here.
    connect(service, &KeywordCheckService::progressValueChanged, this, [&] { --depth; });

    harness.checker().holdAll();
    harness.action("actionUpdate_All_Projects")->trigger();
    harness.checker().letThrough(RankFixtureGenerator::keywordText(0, 0));
    QVERIFY(harness.waitForRunsEnded(1));

    QVERIFY(othersIn);
    QCOMPARE(deepest, 1);
    QCOMPARE(depth, 0);
    QCOMPARE(harness.checkedInDatabase(), everyResult(kSize, {0, 1}));
    QCOMPARE(harness.disagreements(), QStringList());
}

// The checks sit in their delays on the threads the run owns; the window
// paints meanwhile, though Qt paints on threads of its own global pool.
void TestUpdateRun::windowPaintsWhileEveryCheckIsInItsDelay()
{
    const int threads = KeywordCheckService::threadPool()->maxThreadCount();
    UpdateRunHarness harness(kNextDay);
    // A check for every thread, and more waiting.
    QVERIFY(harness.generate({1, threads + 2, 1, 1, 0, 0}));
    MainWindow &window = harness.open();
    window.resize(1024, 768);
    window.show();
    harness.waits().hold(Waits::Kind::CheckDelay);
    const Watchdog watchdog("the main window painting while every check sits in its delay", 120);
    harness.action("actionUpdate_All_Projects")->trigger();
    QTRY_COMPARE(harness.waits().waiting(Waits::Kind::CheckDelay), threads);

    const QPixmap picture = window.grab();
    QCOMPARE(picture.size(), window.size() * picture.devicePixelRatio());
    QCOMPARE(harness.waits().waiting(Waits::Kind::CheckDelay), threads);

    clickCancel(harness);
    QVERIFY(harness.waitForRunsEnded(1));
    QCOMPARE(harness.waits().waiting(Waits::Kind::CheckDelay), 0);
}

// The user answers Cancel when no proxy of a check works: the run ends as
// cancelled, and an update of all profiles is then not exported.
void TestUpdateRun::cancelFromTheProxyQuestionEndsTheRunWithoutExport()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsProxyMode(true);
    options->setScheduleEnabled(true);
    options->setAutoExportProfilesDataBySchedule(true);
    options->setAutoExportLocation(harness.db().env().filePath(QStringLiteral("out")));
    options->save();
    ModalBoxAnswerer answerer(QMessageBox::No);
    QString shown;
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler([&](const QString &, const QString &) {
        shown = harness.status()->text();
        return ProxyQuestion::Answer::Cancel;
    });
    const auto restore = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });
    // Every check asks for a proxy of an entry no proxy serves.
    harness.checker().setAction([](KeywordCheckService &service, EngineItem *) {
        QNetworkAccessManager manager;
        service.applyProxy(QStringLiteral("Google_Nowhere_English"), &manager);
    });
    harness.open();
    QString cancelled;
    // After the window's own slot.
    QObject::connect(harness.service(), &KeywordCheckService::readyToCancelUpdate, &harness.window(),
                     [&] { cancelled = harness.status()->text(); });

    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));

    QVERIFY(shown.startsWith(QLatin1String("Pollwick is updating")));
    QCOMPARE(cancelled, QStringLiteral("Update task canceled!"));
    QVERIFY(harness.status()->text().startsWith(QLatin1String("Last updated on ")));
    QCOMPARE(boxTitles(answerer), QStringList());
    QCOMPARE(exportPauses(harness.waits()), 0);
    QVERIFY(harness.progress()->isHidden());
    QCOMPARE(harness.disagreements(), QStringList());
}

void TestUpdateRun::cancelDoesNotWaitOutTheDelays_data()
{
    QTest::addColumn<bool>("replace"); // a new run replaces it, else the cancel button

    QTest::newRow("cancel button") << false;
    QTest::newRow("a new run replaces it") << true;
}

// The checks of a run wait ten minutes and more before they ask: cancelling
// or replacing the run ends their waits at once, so the window neither waits
// out the delays nor freezes.
void TestUpdateRun::cancelDoesNotWaitOutTheDelays()
{
    QFETCH(bool, replace);

    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setApplayDelayIndex(1);
    options->setCheckKeywordDelay(600);
    options->save();
    harness.open();
    QTreeWidget *tree = harness.tree();
    harness.waits().hold(Waits::Kind::CheckDelay);
    const auto letGo = qScopeGuard([&harness] { harness.waits().release(Waits::Kind::CheckDelay); });

    tree->setCurrentItem(tree->topLevelItem(0));
    harness.action("action_Update_Project")->trigger();
    QTRY_VERIFY(harness.waits().waiting(Waits::Kind::CheckDelay) >= 1);
    const int first = harness.service()->activeRunNumber();

    if (replace) {
        // Should the replacement wait out the delays, the window would stay
        // frozen: they are let go after a while, and the test fails.
        QSemaphore replaced;
        bool frozen = false;
        std::unique_ptr<QThread> watchdog(QThread::create([&] {
            if (!replaced.tryAcquire(1, 30000)) {
                frozen = true;
                harness.waits().release(Waits::Kind::CheckDelay);
            }
        }));
        watchdog->start();
        tree->setCurrentItem(tree->topLevelItem(1));
        harness.action("action_Update_Project")->trigger();
        replaced.release();
        watchdog->wait();
        QVERIFY(!frozen);
        QCOMPARE(harness.service()->activeRunNumber(), first + 1);
        harness.waits().release(Waits::Kind::CheckDelay);
    } else {
        clickCancel(harness);
    }
    QVERIFY(harness.waitForRunsEnded(1));

    QVERIFY(harness.waits().cancelled() >= 1);
    // No check of the first run asked once its run was over.
    const QStringList firstProfile = everyResult(kSize, {0});
    for (const QString &key : harness.checkedInDatabase())
        QVERIFY2(!firstProfile.contains(key), qPrintable(key));
    QCOMPARE(harness.disagreements(), QStringList());
}

void TestUpdateRun::scheduledUpdateWaitsForTheRunUnderWay()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    MainWindow &window = harness.open();
    QTreeWidget *tree = harness.tree();

    harness.checker().holdAll();
    tree->setCurrentItem(tree->topLevelItem(0));
    harness.action("action_Update_Project")->trigger();
    QTRY_VERIFY(harness.checker().started() >= 1);
    const int run = harness.service()->activeRunNumber();
    for (int k = 0; k < kSize.keywords; ++k)
        harness.checker().letThrough(RankFixtureGenerator::keywordText(0, k));

    QVERIFY(QMetaObject::invokeMethod(&window, "doScheduleThings", Q_ARG(QDateTime, kNextDay.addDays(1))));
    QCOMPARE(harness.service()->activeRunNumber(), run);

    harness.checker().openAll();
    QVERIFY(harness.waitForRunsEnded(2));
    // The profile's run went to its end, then every profile was updated.
    const int profileJobs = kSize.keywords * kSize.entries;
    QCOMPARE(harness.checker().started(), profileJobs + kSize.profiles * profileJobs);
    QCOMPARE(harness.checkedInDatabase(), everyResult(kSize, {0, 1}));
}

// The run's last results and its end come while the lists are read again:
// the update of all profiles that waited for it starts once they are stored.
void TestUpdateRun::scheduledUpdateStartsAfterARunEndingDuringAReload()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    MainWindow &window = harness.open();
    QTreeWidget *tree = harness.tree();

    harness.checker().holdAll();
    tree->setCurrentItem(tree->topLevelItem(0));
    harness.action("action_Update_Project")->trigger();
    QTRY_VERIFY(harness.checker().started() >= 1);
    QVERIFY(QMetaObject::invokeMethod(&window, "doScheduleThings", Q_ARG(QDateTime, kNextDay.addDays(1))));
    QVERIFY(queueEveryResult(harness));
    window.reloadProjects();
    QCOMPARE(harness.runsEnded(), 1);

    QVERIFY(harness.waitForRunsEnded(2));
    const int profileJobs = kSize.keywords * kSize.entries;
    QCOMPARE(harness.checker().started(), profileJobs + kSize.profiles * profileJobs);
    QCOMPARE(harness.checkedInDatabase(), everyResult(kSize, {0, 1}));
    QCOMPARE(harness.disagreements(), QStringList());
}

void TestUpdateRun::updatesOfAllProfilesReadTheHistoryLeftForLater_data()
{
    QTest::addColumn<QString>("start");  // how the update of all profiles comes
    QTest::addColumn<QString>("engine"); // empty for every entry

    QTest::newRow("scheduled tick") << "schedule" << QString();
    QTest::newRow("start-up update") << "start-up" << QString();
    QTest::newRow("single engine, all profiles") << "actionGoogle" << QStringLiteral("Google");
    QTest::newRow("all profiles command") << "actionUpdate_All_Projects" << QString();
}

// The start-up read only the last category's history ("Clients" holds profile
// 0); an update of all profiles checks and stores the others too.
void TestUpdateRun::updatesOfAllProfilesReadTheHistoryLeftForLater()
{
    QFETCH(QString, start);
    QFETCH(QString, engine);

    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsLoadLastCategory(true);
    options->setLastCategory(QStringLiteral("Clients"));
    options->setAutoUpdateOnStartup(start == QLatin1String("start-up"));
    options->save();
    MainWindow &window = harness.open();
    // Nothing of profile 1 has been read.
    QVERIFY(window.projectList().at(1)->getKeywords().constFirst()->getEngineItems().isEmpty());

    if (start == QLatin1String("schedule"))
        QVERIFY(QMetaObject::invokeMethod(&window, "doScheduleThings", Q_ARG(QDateTime, kNextDay.addDays(1))));
    else if (start != QLatin1String("start-up"))
        harness.action(qPrintable(start))->trigger();
    QTest::ignoreMessage(QtInfoMsg, "Update run ended; 0 results not saved");
    QVERIFY(harness.waitForRunsEnded(1));

    QStringList expected = everyResult(kSize, {0, 1});
    if (!engine.isEmpty()) {
        expected.removeIf([&](const QString &key) {
            return !key.section(QLatin1Char('|'), 2).startsWith(engine + QLatin1Char('_'));
        });
    }
    QCOMPARE(harness.checker().started(), int(expected.size()));
    QCOMPARE(harness.checkedInDatabase(), expected);
    QCOMPARE(harness.checkedInMemory(), expected);
    QCOMPARE(harness.disagreements(), QStringList());
}

void TestUpdateRun::automaticExport_data()
{
    QTest::addColumn<bool>("atStartUp");  // autoUpdateOnStartup with autoExportProfilesData
    QTest::addColumn<bool>("bySchedule"); // scheduleEnabled with autoExportProfilesDataBySchedule
    QTest::addColumn<QString>("folder");  // "" or "temp"
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("command"); // "" waits for the start-up update
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("exported");

    const QString all = QStringLiteral("actionUpdate_All_Projects");
    QTest::newRow("start-up update") << true << false << "temp"
                                     << "CSV"
                                     << "" << false << true;
    QTest::newRow("scheduled export settings") << false << true << "temp"
                                               << "HTML" << all << false << true;
    // An unknown format exports nothing, but pauses and asks all the same.
    QTest::newRow("format compared exactly") << false << true << "temp"
                                             << "csv" << all << false << true;
    QTest::newRow("cancelled update of all profiles") << false << true << "temp"
                                                      << "PDF" << all << true << true;
    QTest::newRow("no export folder") << false << true << ""
                                      << "CSV" << all << false << false;
    QTest::newRow("export not asked for") << false << false << "temp"
                                          << "CSV" << all << false << false;
    QTest::newRow("update of one profile") << false << true << "temp"
                                           << "CSV"
                                           << "action_Update_Project" << false << false;
}

void TestUpdateRun::automaticExport()
{
    QFETCH(bool, atStartUp);
    QFETCH(bool, bySchedule);
    QFETCH(QString, folder);
    QFETCH(QString, format);
    QFETCH(QString, command);
    QFETCH(bool, cancel);
    QFETCH(bool, exported);

    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setAutoUpdateOnStartup(atStartUp);
    options->setAutoExportProfilesData(atStartUp);
    options->setScheduleEnabled(bySchedule);
    options->setAutoExportProfilesDataBySchedule(bySchedule);
    const QString out = harness.db().env().filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    options->setAutoExportLocation(folder.isEmpty() ? QString() : out);
    options->setAutoExportFormat(format);
    options->save();
    ModalBoxAnswerer answerer(QMessageBox::No);
    harness.open();
    harness.tree()->setCurrentItem(harness.tree()->topLevelItem(0));

    if (cancel)
        harness.checker().holdAll();
    if (!command.isEmpty())
        harness.action(qPrintable(command))->trigger();
    if (cancel) {
        QTRY_VERIFY(harness.checker().started() >= 1);
        clickCancel(harness);
        QTRY_VERIFY(!harness.window().findChild<QTimer *>(QStringLiteral("cancelUpdateTimer"))->isActive());
        harness.checker().openAll();
    }
    QVERIFY(harness.waitForRunsEnded(1));

    QCOMPARE(boxTitles(answerer), exported ? QStringList{QStringLiteral("Auto Export")} : QStringList());
    QCOMPARE(exportPauses(harness.waits()), exported ? kSize.profiles : 0);
    // Each known format leaves one report per profile in the folder, and nothing else.
    const QHash<QString, QString> suffixes{{QStringLiteral("CSV"), QStringLiteral(".csv")},
                                           {QStringLiteral("HTML"), QStringLiteral(".html")},
                                           {QStringLiteral("PDF"), QStringLiteral(".pdf")}};
    const QStringList files = QDir(out).entryList(QDir::Files);
    QCOMPARE(files.size(), exported && suffixes.contains(format) ? kSize.profiles : 0);
    for (const QString &file : files)
        QVERIFY2(file.endsWith(suffixes.value(format)), qPrintable(file));
}

void TestUpdateRun::automaticExportPassesOverARemovedProfile()
{
    const RankFixtureGenerator::Size size{3, 2, 2, 2, 0, 2};
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(size));
    ProgramOptions *options = ProgramOptions::instance();
    options->setScheduleEnabled(true);
    options->setAutoExportProfilesDataBySchedule(true);
    options->setAutoExportLocation(harness.db().env().filePath(QStringLiteral("out")));
    QVERIFY(QDir().mkpath(options->getAutoExportLocation()));
    options->save();
    ModalBoxAnswerer answerer(QMessageBox::No);
    MainWindow &window = harness.open();

    // During the first profile's pause the second profile is removed.
    harness.waits().hold(Waits::Kind::ExportPause);
    QObject::connect(&harness.waits(), &TestWaits::heldWaitStarted, &window, [&] {
        QVERIFY(harness.db().db()->removeProject(window.projectList().at(1)));
        window.reloadProjects();
        harness.waits().release(Waits::Kind::ExportPause);
    });
    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));

    QCOMPARE(exportPauses(harness.waits()), 2);
    QCOMPARE(boxTitles(answerer), QStringList{QStringLiteral("Auto Export")});
    QCOMPARE(window.projectList().size(), 2);
}

void TestUpdateRun::automaticExportMakesItsFolder_data()
{
    QTest::addColumn<bool>("blocked"); // a folder under a regular file, or the default one
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<int>("reports");

    // A fresh account has no Documents/Pollwick yet.
    QTest::newRow("default folder of a fresh account") << false << QStringList{"Auto Export"} << kSize.profiles;
    // Said once for the run, not once per profile; Cancel chooses no other.
    QTest::newRow("folder that cannot be made") << true << QStringList{"Invalid Export Folder"} << 0;
}

void TestUpdateRun::automaticExportMakesItsFolder()
{
    QFETCH(bool, blocked);
    QFETCH(QStringList, boxes);
    QFETCH(int, reports);

    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setScheduleEnabled(true);
    options->setAutoExportProfilesDataBySchedule(true);
    options->setAutoExportFormat(QStringLiteral("CSV"));
    const QString folder = blocked ? DbSeams::pathUnderRegularFile(harness.db().env().path(), QStringLiteral("out"))
                                   : Platform::defaultExportFolder();
    options->setAutoExportLocation(folder);
    options->save();
    QVERIFY(!QFileInfo::exists(QFileInfo(folder).path()));
    ModalBoxAnswerer answerer(QMessageBox::Cancel);
    harness.open();
    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));

    QCOMPARE(boxTitles(answerer), boxes);
    QCOMPARE(exportPauses(harness.waits()), reports);
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), reports);
    if (!blocked)
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFileDevice::Permissions());
}

// The scheduler fires while the "Auto Export" question of a scheduled run is
// open: the update it asks for follows that run and is exported in turn.
void TestUpdateRun::scheduledUpdateDuringTheExportQuestionIsExportedToo()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setScheduleEnabled(true);
    options->setAutoExportProfilesDataBySchedule(true);
    const QString out = harness.db().env().filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    options->setAutoExportLocation(out);
    options->save();
    ModalBoxAnswerer answerer(QMessageBox::No);
    MainWindow &window = harness.open();
    bool ticked = false;
    answerer.setWhileOpen([&](const ModalBoxAnswerer::Box &) {
        if (!std::exchange(ticked, true))
            QVERIFY(QMetaObject::invokeMethod(&window, "doScheduleThings", Q_ARG(QDateTime, kNextDay.addDays(1))));
    });

    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(2));

    QVERIFY(ticked);
    QTRY_COMPARE(boxTitles(answerer), QStringList(2, QStringLiteral("Auto Export")));
    QCOMPARE(exportPauses(harness.waits()), 2 * kSize.profiles);
    QCOMPARE(harness.checker().started(), 2 * int(everyResult(kSize, {0, 1}).size()));
}

void TestUpdateRun::automaticExportWritesAReportPerProfile_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("CSV") << "CSV";
    QTest::newRow("HTML") << "HTML";
}

// Each profile's report of its last update day, with the rows of that day
// whose rank lies within the result depth.
void TestUpdateRun::automaticExportWritesAReportPerProfile()
{
    QFETCH(QString, format);
    const RankFixtureGenerator::Size size{3, 3, 2, 2, 0, 2};
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(size));
    const QString out = harness.db().env().filePath(QStringLiteral("out"));
    updateAllAndExport(harness, format, out);
    if (QTest::currentTestFailed())
        return;

    const QString day = kNextDay.toString(QStringLiteral("yyyy-MM-dd"));
    QStringList expectedFiles;
    for (int p = 0; p < size.profiles; ++p) {
        const QString url = RankFixtureGenerator::profileUrl(p);
        const QString base =
            QString(url).replace(QLatin1Char('.'), QLatin1Char('_')) + QLatin1Char('(') + day + QLatin1Char(')');
        const QString file = QDir(out).filePath(base + (format == QLatin1String("CSV") ? ".csv" : ".html"));
        expectedFiles.append(QFileInfo(file).fileName());
        const QStringList rows =
            harness.db().texts(QStringLiteral("SELECT keyword_id FROM engines WHERE pro_url = ? AND nup_time >= ? AND "
                                              "nup_rank BETWEEN 0 AND 100"),
                               {url, day});
        QVERIFY(!rows.isEmpty());
        QFile report(file);
        QVERIFY2(report.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray bytes = report.readAll();
        if (format == QLatin1String("CSV")) {
            QList<QStringList> records;
            QVERIFY(CsvReader::read(bytes, &records));
            QCOMPARE(records.size(), 1 + rows.size());
            for (const QStringList &record : records.mid(1))
                QCOMPARE(record.value(1), url);
        } else {
            const QString pictures = QDir(out).filePath(url + QLatin1Char('(') + day + QLatin1Char(')'));
            QCOMPARE(ReportFixture::missingPictures(file, pictures), QStringList());
            QCOMPARE(QString::fromUtf8(bytes).count(QLatin1String("<tr class=")), rows.size());
        }
    }
    const QStringList written = QDir(out).entryList(QDir::Files, QDir::Name);
    expectedFiles.sort();
    QCOMPARE(written, expectedFiles);
}

void TestUpdateRun::automaticExportKeepsProfilesSharingAName_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("CSV") << "CSV";
    QTest::newRow("HTML") << "HTML";
    QTest::newRow("PDF") << "PDF";
}

// Profiles whose URLs make one name, exported into one folder: every profile
// keeps its report, the older of two keeps the name, the newer one's is
// tagged with its URL's hash, and a name shared with no one stays as it was.
void TestUpdateRun::automaticExportKeepsProfilesSharingAName()
{
    QFETCH(QString, format);
    const RankFixtureGenerator::Size size{5, 2, 2, 2, 0, 2};
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(size));
    // Oldest first, as the profiles were made.
    const QStringList urls{"a.shop", "a-shop", "http://x.example", "x.example", RankFixtureGenerator::profileUrl(4)};
    for (int p = 0; p < 4; ++p)
        QVERIFY(harness.db().db()->renameProfile(RankFixtureGenerator::profileUrl(p), urls.at(p)));
    const QString out = harness.db().env().filePath(QStringLiteral("out"));
    updateAllAndExport(harness, format, out);
    if (QTest::currentTestFailed())
        return;

    const auto tag = &ReportFixture::nameTag;
    const QString day = QLatin1Char('(') + kNextDay.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')');
    const QString suffix = QLatin1Char('.') + format.toLower();
    const QString label = format == QLatin1String("PDF") ? QStringLiteral("(Basic)") : QString();
    const QStringList names{label + "a_shop" + day + suffix, label + "a_shop" + tag(urls.at(1)) + day + suffix,
                            label + "x_example" + day + suffix, label + "x_example" + tag(urls.at(3)) + day + suffix,
                            label + "www_site4_example_com" + day + suffix};
    const QStringList pictures{"a.shop" + day, "a-shop" + day, "x.example" + day, "x.example" + tag(urls.at(3)) + day,
                               urls.at(4) + day};
    QStringList expected = names;
    expected.sort();
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), expected);
    for (int p = 0; p < size.profiles; ++p) {
        const QString file = QDir(out).filePath(names.at(p));
        QFile report(file);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = format == QLatin1String("PDF") ? PdfFile::text(file) : QString::fromUtf8(report.readAll());
        // Each holds its own profile's keywords and no other's.
        for (int other = 0; other < size.profiles; ++other) {
            QCOMPARE(text.contains(RankFixtureGenerator::keywordText(other, 0)), other == p);
        }
        if (format == QLatin1String("HTML"))
            QCOMPARE(ReportFixture::missingPictures(file, QDir(out).filePath(pictures.at(p))), QStringList());
    }
}

// A copy of data.db alone, the backup most users make, holds every row once
// a run has ended and once the program has quit: the write-ahead log is
// folded into the file.
void TestUpdateRun::rankFileAloneIsWholeAfterARunAndAtQuit()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    const QString file = harness.db().path();
    const QString copy = harness.db().env().filePath(QStringLiteral("copy.db"));
    const QString rowsSql = QStringLiteral("SELECT COUNT(*) FROM engines");
    const auto rowsInCopy = [&]() {
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            return -1;
        const QList<QVariantList> rows = SqliteFile::select(copy, rowsSql);
        return rows.isEmpty() ? 0 : rows.first().first().toInt();
    };
    // Until then the new rows are in the log alone.
    QVERIFY(rowsInCopy() < count(harness.db(), rowsSql));

    harness.open();
    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));
    QCOMPARE(rowsInCopy(), count(harness.db(), rowsSql));

    QVERIFY(harness.db().db()->addCategory(QStringLiteral("Written before the quit")));
    harness.close();
    QVERIFY(rowsInCopy() > 0);
    QCOMPARE(SqliteFile::select(copy, QStringLiteral("SELECT category FROM category WHERE category = ?"),
                                {QStringLiteral("Written before the quit")})
                 .size(),
             1);
    QCOMPARE(QFileInfo(file + QStringLiteral("-wal")).size(), 0);
}

void TestUpdateRun::quitEndsTheProgramAtOnce_data()
{
    QTest::addColumn<QString>("pause");   // "cycle", "export" or "" (no run)
    QTest::addColumn<QString>("closeBy"); // "Quit", "close button" or "tray Quit" (window hidden in the tray)

    QTest::newRow("pause between keyword cycles, Quit") << "cycle"
                                                        << "Quit";
    QTest::newRow("pause between exported profiles, close button") << "export"
                                                                   << "close button";
    QTest::newRow("pause between exported profiles, tray Quit") << "export"
                                                                << "tray Quit";
    QTest::newRow("no run, tray Quit") << ""
                                       << "tray Quit";
}

// Closing the window ends the event loop at once, with the program's real
// waits of a minute under way: the run and the automatic export stop where
// they are, nothing is stored or written after the close, and the checks
// sleeping in their delay do not hold up the end.
void TestUpdateRun::quitEndsTheProgramAtOnce()
{
    QFETCH(QString, pause);
    QFETCH(QString, closeBy);

    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    const bool cycle = pause == QLatin1String("cycle");
    const bool exporting = pause == QLatin1String("export");
    // One keyword a cycle: the run pauses before its first report.
    options->setIsUseAdvancedDelay(cycle);
    options->setNumberOfKeywordsInCycle(1);
    options->setMinutesOfPerCycle(1);
    options->setScheduleEnabled(exporting);
    options->setAutoExportProfilesDataBySchedule(exporting);
    const QString out = harness.db().env().filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    options->setAutoExportLocation(out);
    options->setAutoExportFormat(QStringLiteral("CSV"));
    options->save();
    ModalBoxAnswerer answerer(QMessageBox::No);
    MainWindow &window = harness.open();
    window.show();
    if (closeBy == QLatin1String("tray Quit"))
        window.hide();

    const auto closeWindow = [&] {
        if (closeBy == QLatin1String("close button"))
            window.close();
        else
            harness.action("action_Quit")->trigger();
    };
    bool closed = false;
    bool checksSleptAtClose = false;
    QStringList storedAtClose;
    QStringList writtenAtClose;
    // With one pool thread nothing sleeps beside the check just reported.
    const bool sleepingChecks = cycle && KeywordCheckService::threadPool()->maxThreadCount() > 1;
    std::unique_ptr<MinuteWaits> waits;
    waits = std::make_unique<MinuteWaits>(
        pause == QLatin1String("cycle") ? Waits::Kind::CyclePause : Waits::Kind::ExportPause, cycle, [&] {
            // Once the pause runs, from inside it.
            QTimer::singleShot(0, &window, [&] {
                if (std::exchange(closed, true))
                    return;
                // Another pool thread takes the next job into its delay.
                checksSleptAtClose = sleepingChecks && QTest::qWaitFor([&] { return waits->sleeping() > 0; }, 5000);
                storedAtClose = harness.checkedInDatabase();
                writtenAtClose = QDir(out).entryList(QDir::Files);
                closeWindow();
            });
        });
    QTimer::singleShot(0, &window, [&] {
        if (pause.isEmpty()) {
            closed = true;
            closeWindow();
        } else {
            harness.action("actionUpdate_All_Projects")->trigger();
        }
    });
    {
        Watchdog watchdog("the event loop after a close during a pause of a minute", 20);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(closed);
        // The window's end waits for the checks under way.
        harness.close();
        KeywordCheckService::threadPool()->waitForDone();
    }

    QCOMPARE(checksSleptAtClose, sleepingChecks);
    QCOMPARE(harness.checkedInDatabase(), storedAtClose);
    QCOMPARE(QDir(out).entryList(QDir::Files), writtenAtClose);
    QCOMPARE(writtenAtClose.size(), exporting ? 1 : 0);
    QCOMPARE(boxTitles(answerer), QStringList());
}

// With no keyring answering, the program says so in a box that waits for no
// click: the start-up update runs meanwhile, as an unattended start needs.
void TestUpdateRun::startUpUpdateGoesOnWithoutTheKeyring()
{
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setAutoUpdateOnStartup(true);
    options->save();
    // A key the keyring was given once, and a keyring that does not answer.
    options->getSettingsDatabase()->setValue(
        ProgramOptions::storedFlagKey(QStringLiteral("configuration/googleApiKey")), true);
    harness.db().env().secrets().setFailing(true);
    const ErrorReporter::Handler previous = ErrorReporter::setHandler(&ErrorBoxes::show);
    const auto restore = qScopeGuard([&previous] { ErrorReporter::setHandler(previous); });
    ModalBoxAnswerer answerer(QMessageBox::Ok);

    harness.open();
    QVERIFY(harness.waitForRunsEnded(1));
    QCOMPARE(harness.checkedInDatabase(), everyResult(kSize, {0, 1}));

    QList<QMessageBox *> notices;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(ErrorBoxes::noticeName) && widget->isVisible())
            notices.append(qobject_cast<QMessageBox *>(widget));
    }
    QCOMPARE(notices.size(), 1);
    QVERIFY(notices.first());
    QCOMPARE(notices.first()->windowTitle(), QStringLiteral("Credential store unavailable"));
    QVERIFY(!notices.first()->isModal());
    QCOMPARE(boxTitles(answerer), QStringList());
    notices.first()->grab().save(QStringLiteral("keyring-notice.png"));
}

void TestUpdateRun::endOfRunNoticeFollowsItsOption_data()
{
    QTest::addColumn<bool>("on"); // showPopupAfterProfilesAutoUpdated
    QTest::addColumn<int>("seconds");

    QTest::newRow("on, ten seconds") << true << 10;
    QTest::newRow("off") << false << 10;
}

void TestUpdateRun::endOfRunNoticeFollowsItsOption()
{
    QFETCH(bool, on);
    QFETCH(int, seconds);

    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setShowPopupAfterProfilesAutoUpdated(on);
    options->setPopupMessageDisplayTime(seconds);
    options->save();
    MainWindow &window = harness.open();
    auto *notice = window.findChild<PopupMessage *>();
    QVERIFY(notice);

    harness.action("actionUpdate_All_Projects")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));

    QCOMPARE(notice->isVisible(), on);
    // Off, the option changes nothing, not even the time a notice would stay.
    QCOMPARE(notice->displayTime(), on ? seconds * 1000 : 5000);
}

void TestUpdateRun::reloadsDoNotRunTheStartUpHooksAgain_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("versionCheck"); // checkForUpdatesOnStartup

    QTest::newRow("new order") << "actionManage_Profiles_and_Keywords_Order_in_List" << false;
    QTest::newRow("new order, version check at start") << "actionManage_Profiles_and_Keywords_Order_in_List" << true;
    QTest::newRow("profile data import") << "action_Import_Profile" << false;
    QTest::newRow("profile data import, version check at start") << "action_Import_Profile" << true;
}

// With the update at start-up on, the start updates once; a new order or an
// import read the lists again and start neither an update nor a version check.
void TestUpdateRun::reloadsDoNotRunTheStartUpHooksAgain()
{
    QFETCH(QString, command);
    QFETCH(bool, versionCheck);

    TestTimers timers;
    UpdateRunHarness harness(kNextDay);
    QVERIFY(harness.generate(kSize));
    ProgramOptions *options = ProgramOptions::instance();
    options->setSortProfileListBy(2);
    options->setAutoUpdateOnStartup(true);
    options->setCheckForUpdatesOnStartup(versionCheck);
    options->save();
    const QString file = harness.db().env().filePath(QStringLiteral("more.pd"));
    {
        QFile pd(file);
        QVERIFY(pd.open(QIODevice::WriteOnly));
        pd.write("BEGIN TRANSACTION;\r\ninsert or ignore into projects (\"pro_url\", \"create_time\") values "
                 "('new.example', 't');\r\nCOMMIT;\r\n");
    }
    MainWindow &window = harness.open();
    QSignalSpy updates(harness.action("actionUpdate_All_Projects"), &QAction::triggered);
    QCOMPARE(timers.running(QStringLiteral("startUpHooksTimer")), 1);
    timers.advance(50);
    QVERIFY(harness.waitForRunsEnded(1));
    QCOMPARE(updates.count(), 1);
    const QDate never(2007, 1, 1);
    options->setLastUpdate(never);

    OpenFileAnswerer files(file);
    DialogAnswerer answerer([](QDialog *dialog) {
        return qobject_cast<QMessageBox *>(dialog) ? int(QMessageBox::Ok) : int(QDialog::Accepted);
    });
    harness.action(qPrintable(command))->trigger();
    QVERIFY(!answerer.dialogs().isEmpty());
    if (command == QLatin1String("action_Import_Profile"))
        QCOMPARE(window.projectList().size(), kSize.profiles + 1);
    timers.advance(1000);
    QCoreApplication::processEvents();

    QCOMPARE(timers.running(QStringLiteral("startUpHooksTimer")), 0);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(harness.runsEnded(), 1);
    QVERIFY(!harness.service()->isRunning());
    QCOMPARE(options->getLastUpdate(), never);
}

QTEST_MAIN(TestUpdateRun)
#include "tst_updaterun.moc"

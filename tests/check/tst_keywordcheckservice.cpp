// The rank checking service with fake checkers: day roll-over, delays,
// keyword cycles, dispatch by engine name, reports in the order checks finish,
// cancelling and replacing a run, and what a run reads before it starts.

#include "check/KeywordCheckService.h"
#include "check/KeywordCycle.h"
#include "model/EngineItem.h"
#include "model/ProxyAssignmentKey.h"
#include "model/RankSchema.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/CheckRun.h"
#include "support/FakeChecker.h"
#include "support/InstalledChecker.h"
#include "support/RankDbFixture.h"
#include "support/TestClock.h"
#include "support/TestRandom.h"
#include "support/TestWaits.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

namespace {

// A run's threads start one another, and one that loses the race for the next
// job ends at once; on a loaded machine a start can thus be lost, and while
// every check is held no thread takes a job that would make up for it. The
// threads have settled when each one still running is held in a check.
bool poolSettled(const FakeChecker &checker)
{
    // Read once, so both halves of the test below judge the same count. Zero is excluded because a
    // pool with no thread running yet would otherwise match a count of no checks and pass as
    // settled.
    const int started = checker.started();
    // started() counts checks begun since the fake was made, not those under way, so the
    // comparison only means something while no check has returned. Call this with checks held.
    return started > 0 && KeywordCheckService::threadPool()->activeThreadCount() == started;
}

// Passed to the QTRY macros in place of their default of five seconds, since thread starts on a
// loaded machine can take far longer.
constexpr int poolStartMs = 60000;

// Tests derive their job counts from this, so that jobs outnumber threads whatever machine they
// run on; a fixed count could fit into the pool entirely and leave nothing queued.
int poolSize()
{
    return KeywordCheckService::threadPool()->maxThreadCount();
}

// Keeps the recorded order and drops the other kinds, so a test can compare the whole list at
// once: both the length of each wait and how many there were.
QList<int> waitsOf(const TestWaits &waits, Waits::Kind kind)
{
    QList<int> milliseconds;
    for (const TestWaits::Record &record : waits.records()) {
        if (record.kind == kind)
            milliseconds << record.milliseconds;
    }
    return milliseconds;
}

// Returns the pointers carried by the signal, in the order of emission. They are the jobs
// themselves, so fields read through them show the state at the time of reading, not at the time
// of the report.
QList<EngineItem *> reported(const QSignalSpy &spy)
{
    QList<EngineItem *> jobs;
    for (const QList<QVariant> &arguments : spy)
        jobs << qvariant_cast<EngineItem *>(arguments.at(0));
    return jobs;
}

// Both ends are included: range(0, 4) gives the five numbers 0 to 4. A from above to gives an
// empty list.
QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list << i;
    return list;
}

// Drops the one-letter prefix, so "k7" gives 7. Comparing numbers avoids the text order, in which
// "k10" would come before "k9".
int placeOf(const QString &keyword)
{
    return keyword.mid(1).toInt();
}

// Has to match RankSchema::timeFormat, because tests both parse it with that format to set the
// clock and compare it as text with a job's time.
const QString kToday = QStringLiteral("2024-03-10 12:00:00");

} // namespace

// Tests share the process-wide options, the registered checkers and the service's thread pool, so
// init() sets them up afresh before each test function and data row, and cleanup() drains the pool
// afterwards. A service under test is a local of its test and reports through signals, which is
// why the tests wait with QTRY macros that keep the event loop turning.
class TstKeywordCheckService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rollOver_data();
    void rollOver();
    void delay_data();
    void delay();
    void keywordCycle_data();
    void keywordCycle();
    void dispatchByEngineName_data();
    void dispatchByEngineName();
    void reportedJobCarriesItsCheck();
    void reportsInTheOrderChecksFinish();
    void emptyListFinishesAtOnce();
    void cyclePauseHoldsStartsAndReports();
    void cancelEndsTheDelaysOfItsChecks();
    void cancelDuringCyclePause_data();
    void cancelDuringCyclePause();
    void newRunReplacesTheRunningOne();
    void snapshot_data();
    void snapshot();

private:
    // Declared after a service in a test, so held checks and waits are let go
    // before the service waits for its checks.
    auto letEverythingGo()
    {
        // A guard rather than plain calls at the end, because a failing QVERIFY or QCOMPARE
        // returns from the test at once. It may release kinds of wait the test never held. It
        // captures this, and so must not outlive the test object.
        return qScopeGuard([this] {
            m_checker->openAll();
            m_waits->release(Waits::Kind::CheckDelay);
            m_waits->release(Waits::Kind::CyclePause);
        });
    }

    // init() fills these and cleanup() empties them in an order of its own, so the order of
    // declaration does not decide the teardown.
    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestWaits> m_waits;
    std::unique_ptr<FakeChecker> m_checker;
    std::unique_ptr<InstalledChecker> m_installed;
};

void TstKeywordCheckService::initTestCase()
{
    // Lets QSignalSpy store the job pointer of engineItemChanged in a QVariant, from which
    // reported() takes it back. It has to be done before the first spy is made.
    qRegisterMetaType<EngineItem *>();
}

// Runs before each data row too, so a row never sees options or recorded waits left by the one
// before it.
void TstKeywordCheckService::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    ProgramOptions *options = ProgramOptions::instance();
    // Defaults come first and the values the tests rely on after them; the other way round they
    // would be overwritten.
    options->setDefault();
    // With index 0 the tests expect a fixed wait of 2000 ms before a check, whatever the engine
    // name. Tests about longer delays switch to index 1.
    options->setApplayDelayIndex(0);
    options->setCheckKeywordDelay(3);
    // Keeps pauses between keyword cycles out of tests that are not about them; the cycle pause
    // tests turn this on themselves.
    options->setIsUseAdvancedDelay(false);
    options->setNumberOfKeywordsInCycle(50);
    options->setMinutesOfPerCycle(5);
    options->setIsProxyMode(false);
    options->setIsEnableCompetitorMode(false);
    m_waits = std::make_unique<TestWaits>();
    m_checker = std::make_unique<FakeChecker>();
    // Comes after the fake it registers. Tests that need other engines, or none, install their own
    // on top.
    m_installed = std::make_unique<InstalledChecker>(QStringLiteral("Google"), m_checker->checker());
}

// The pool belongs to the service class and outlives the service of a test, so it is drained here.
// The waits and the database go only after that, since a thread still finishing a check may use
// them.
void TstKeywordCheckService::cleanup()
{
    m_installed.reset();
    m_checker.reset();
    KeywordCheckService::threadPool()->waitForDone();
    m_waits.reset();
    m_fixture.reset();
}

// Rows turn on the calendar day, not on elapsed time: one second before midnight rolls, midnight
// itself does not. A time ahead of the clock counts as current. Text that does not read as a time
// in the expected format, empty text included, counts as old and rolls.
void TstKeywordCheckService::rollOver_data()
{
    QTest::addColumn<QString>("newestTime");
    QTest::addColumn<bool>("rolled");
    QTest::newRow("yesterday") << "2024-03-09 23:59:59" << true;
    QTest::newRow("last year") << "2023-03-10 12:00:00" << true;
    QTest::newRow("start of today") << "2024-03-10 00:00:00" << false;
    QTest::newRow("later today") << "2024-03-10 23:00:00" << false;
    QTest::newRow("tomorrow") << "2024-03-11 08:00:00" << false;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("another format") << "2024-03-10(12:00:00)" << true;
}

void TstKeywordCheckService::rollOver()
{
    QFETCH(QString, newestTime);
    QFETCH(bool, rolled);
    // Fixes the present moment for as long as it lives, so the rows do not depend on the day the
    // test is run.
    TestClock clock(QDateTime::fromString(kToday, RankSchema::timeFormat));
    QObject owner;
    // No checker is registered under this name, so nothing overwrites the newest fields, and what
    // changes in the job is the work of the roll-over alone.
    EngineItem *job = makeJob(&owner, QStringLiteral("k"), QStringLiteral("NoSuchEngine"));
    job->nupTime = newestTime;
    // Differs from the newest rank of 9 that makeJob() gives, so a roll shows as 9 and a skipped
    // roll as 2. The URL and time below are chosen the same way.
    job->lupRank = 2;
    job->lupUrl = QStringLiteral("http://site.example/older");
    job->lupTime = QStringLiteral("2024-01-01 00:00:00");

    // Called directly, without a run or a service object; the job passed in is the one worked on
    // and returned.
    QCOMPARE(KeywordCheckService::checkEngineItem(job), job);

    QCOMPARE(job->lupRank, rolled ? 9 : 2);
    QCOMPARE(job->lupUrl,
             rolled ? QStringLiteral("http://site.example/old") : QStringLiteral("http://site.example/older"));
    // The time moves over as text, unparsed: the row in another format ends up with
    // "2024-03-10(12:00:00)" here.
    QCOMPARE(job->lupTime, rolled ? newestTime : QStringLiteral("2024-01-01 00:00:00"));
    // The newest fields wait for the checker.
    QCOMPARE(job->nupRank, 9);
    QCOMPARE(job->nupUrl, QStringLiteral("http://site.example/old"));
    QCOMPARE(job->nupTime, newestTime);
}

// With index 1 the rows follow seconds = max(delay, 3) + draw % 6. Delay 10 with draw 11 gives 10
// + 5 = 15 s; delay 3 with draw 6 wraps to 3 + 0 = 3 s; delay 2 is raised to 3, so draw 5 gives 8
// s. The largest draw, 2147483647, leaves remainder 1, so delay 4 gives 5 s. With index 0 neither
// the setting nor the draw matters, and the wait is 2 s.
void TstKeywordCheckService::delay_data()
{
    QTest::addColumn<int>("applyIndex");
    QTest::addColumn<int>("delaySeconds");
    QTest::addColumn<quint32>("draw");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("all engines, 3 s, lowest draw") << 1 << 3 << 0u << 3000;
    QTest::newRow("all engines, 3 s, highest wait") << 1 << 3 << 5u << 8000;
    QTest::newRow("all engines, the upper bound is never reached") << 1 << 3 << 6u << 3000;
    QTest::newRow("all engines, 10 s, lowest draw") << 1 << 10 << 0u << 10000;
    QTest::newRow("all engines, 10 s, highest wait") << 1 << 10 << 11u << 15000;
    QTest::newRow("all engines, below the minimum of 3 s") << 1 << 2 << 5u << 8000;
    QTest::newRow("all engines, largest draw") << 1 << 4 << 2147483647u << 5000;
    QTest::newRow("Google only") << 0 << 10 << 5u << 2000;
}

void TstKeywordCheckService::delay()
{
    QFETCH(int, applyIndex);
    QFETCH(int, delaySeconds);
    QFETCH(quint32, draw);
    QFETCH(int, milliseconds);
    ProgramOptions::instance()->setApplayDelayIndex(applyIndex);
    ProgramOptions::instance()->setCheckKeywordDelay(delaySeconds);
    // Supplies the one random number the delay is worked out from, which makes the expected wait
    // exact instead of a range.
    TestRandom random({draw});
    QObject owner;
    // The run reads the delay settings when it starts.
    QCOMPARE(runChecks({makeJob(&owner, QStringLiteral("k"), QStringLiteral("NoSuchEngine"))}).finished, 1);
    // Compares the whole list, so a second delay for the same job would fail as well as a wrong
    // length.
    QCOMPARE(waitsOf(*m_waits, Waits::Kind::CheckDelay), QList<int>{milliseconds});
}

// A cycle spans entries per keyword times keywords per cycle: 3 * 50 = 150 places, hence pauses
// before 150, 300 and 450, and none before place 0. An entry count of zero or less is taken as 1,
// so 2 keywords a cycle pause before 2, 4 and 6. A cycle of one keyword is the exception: it
// pauses before each job, place 0 included. A cycle size of 0 turns pauses off.
void TstKeywordCheckService::keywordCycle_data()
{
    QTest::addColumn<int>("enginesPerKeyword");
    QTest::addColumn<int>("keywordsPerCycle");
    QTest::addColumn<QList<int>>("reportOrder");
    QTest::addColumn<QList<int>>("pausesBefore");
    QTest::newRow("three entries a keyword, fifty keywords a cycle")
        << 3 << 50 << range(0, 460) << QList<int>{150, 300, 450};
    QTest::newRow("three entries a keyword, two keywords a cycle") << 3 << 2 << range(0, 13) << QList<int>{6, 12};
    QTest::newRow("one keyword a cycle pauses before every job") << 3 << 1 << range(0, 4) << range(0, 4);
    QTest::newRow("no entry count counts each job as a keyword") << 0 << 2 << range(0, 6) << QList<int>{2, 4, 6};
    QTest::newRow("negative entry count") << -3 << 2 << range(0, 6) << QList<int>{2, 4, 6};
    // The next row reports places out of order. Place 6 arrives before 5 and brings no pause,
    // while 5 does although it is only the third report: what counts is the place in the list, not
    // having passed a boundary.
    QTest::newRow("no cycle size means no pauses") << 1 << 0 << range(0, 20) << QList<int>{};
    QTest::newRow("places count, not how many were reported")
        << 1 << 5 << QList<int>{3, 6, 5, 1, 10, 2, 12, 15} << QList<int>{5, 10, 15};
}

void TstKeywordCheckService::keywordCycle()
{
    QFETCH(int, enginesPerKeyword);
    QFETCH(int, keywordsPerCycle);
    QFETCH(QList<int>, reportOrder);
    QFETCH(QList<int>, pausesBefore);
    KeywordCycle cycle;
    cycle.restart();
    QList<int> pauses;
    for (int index : std::as_const(reportOrder)) {
        // Asking and restarting are separate steps, and the caller owes the cycle a restart() at
        // the start and after each pause taken.
        if (cycle.pauseBefore(index, enginesPerKeyword, keywordsPerCycle)) {
            pauses << index;
            cycle.restart();
        }
    }
    QCOMPARE(pauses, pausesBefore);
}

// Names match exactly, including case, so "google" and "Aol" reach no checker. A null checker
// column means that none of the fakes may start.
void TstKeywordCheckService::dispatchByEngineName_data()
{
    QTest::addColumn<QString>("engineName");
    QTest::addColumn<QString>("checker");
    QTest::newRow("Google") << "Google"
                            << "Google";
    QTest::newRow("Bing") << "Bing"
                          << "Bing";
    QTest::newRow("Yahoo") << "Yahoo"
                           << "Yahoo";
    QTest::newRow("Ask") << "Ask"
                         << "Ask";
    QTest::newRow("AOL") << "AOL"
                         << "AOL";
    QTest::newRow("Google in lower case") << "google" << QString();
    QTest::newRow("AOL in mixed case") << "Aol" << QString();
    QTest::newRow("no name") << "" << QString();
}

void TstKeywordCheckService::dispatchByEngineName()
{
    QFETCH(QString, engineName);
    QFETCH(QString, checker);
    // std::map keeps each fake at a fixed address while more are added. It is declared before the
    // installations, so those are undone before the fakes they refer to are destroyed.
    std::map<QString, FakeChecker> others;
    std::vector<std::unique_ptr<InstalledChecker>> installed;
    for (const char *name : {"Bing", "Yahoo", "Ask", "AOL"}) {
        const QString engine = QString::fromLatin1(name);
        installed.push_back(std::make_unique<InstalledChecker>(engine, others[engine].checker()));
    }
    // Indexing the map would add a new fake for an unknown name, so this may only be asked about
    // Google and the four engines entered above.
    const auto startedBy = [&](const QString &engine) {
        return engine == QLatin1String("Google") ? m_checker->started() : others[engine].started();
    };

    QObject owner;
    EngineItem *job = makeJob(&owner, QStringLiteral("k0"), engineName);
    KeywordCheckService service;
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    service.startCheck({job});
    QTRY_COMPARE(finished.count(), 1);

    // A job whose engine has no checker is still reported, so the run can finish; only its newest
    // fields stay as they were.
    QCOMPARE(reported(changed), QList<EngineItem *>{job});
    for (const char *name : {"Google", "Bing", "Yahoo", "Ask", "AOL"}) {
        const QString engine = QString::fromLatin1(name);
        // Checks all five fakes, so a job sent to a wrong checker, or to two of them, is caught as
        // well as one sent to none.
        QCOMPARE(startedBy(engine), engine == checker ? 1 : 0);
    }
    // The fake gives rank 7 and a URL ending in the keyword, while makeJob() starts from 9 and the
    // old URL. This tells a result that was carried back from one that was not.
    QCOMPARE(job->nupRank, checker.isEmpty() ? 9 : 7);
    QCOMPARE(job->nupUrl,
             checker.isEmpty() ? QStringLiteral("http://site.example/old") : QStringLiteral("http://found.example/k0"));
    // The delay comes first in every case.
    QCOMPARE(waitsOf(*m_waits, Waits::Kind::CheckDelay), QList<int>{2000});
}

void TstKeywordCheckService::reportedJobCarriesItsCheck()
{
    TestClock clock(QDateTime::fromString(kToday, RankSchema::timeFormat));
    QObject owner;
    EngineItem *job = makeJob(&owner, QStringLiteral("k0"));
    // The day before the fixed clock, so the check has to roll the newest result over before it
    // writes its own.
    job->nupTime = QStringLiteral("2024-03-09 08:30:00");
    job->competitorResults = {QStringLiteral("http://rival.example/( # )1")};
    // Non-empty on purpose: the last assertion needs something that could have survived the
    // report.
    job->pageHtml = QStringLiteral("a page a check left behind");

    // While its check runs, the job itself stays as it was.
    bool untouchedDuringCheck = false;
    // The run hands the checker a copy, and the results reach the original only with the report.
    // The locals captured by reference are read again only after the run has finished.
    m_checker->setAction([&](KeywordCheckService &, EngineItem *copy) {
        // The last-result fields are looked at too, since the roll-over must also stay on the copy
        // until the report.
        untouchedDuringCheck = copy != job && job->lupRank == 0 && job->nupRank == 9 &&
                               job->lupTime != QLatin1String("2024-03-09 08:30:00");
    });

    KeywordCheckService service;
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    service.startCheck({job});
    QTRY_COMPARE(finished.count(), 1);

    QVERIFY(untouchedDuringCheck);
    QCOMPARE(reported(changed), QList<EngineItem *>{job});
    // Both steps show up in the original: the old newest result (9, its URL, 08:30 of the day
    // before) has moved to the last fields, and the check's result (7, the found URL, the clock's
    // time) has taken its place.
    QCOMPARE(job->lupRank, 9);
    QCOMPARE(job->lupUrl, QStringLiteral("http://site.example/old"));
    QCOMPARE(job->lupTime, QStringLiteral("2024-03-09 08:30:00"));
    QCOMPARE(job->nupRank, 7);
    QCOMPARE(job->nupUrl, QStringLiteral("http://found.example/k0"));
    QCOMPARE(job->nupTime, kToday);
    // The list from the check replaces the old one rather than adding to it; otherwise the entry
    // ending in 1 would still be there.
    QCOMPARE(job->competitorResults, QStringList{QStringLiteral("http://rival.example/( # )3")});
    // Neither the page the job held before nor one from the check may stay with the reported job.
    QVERIFY(job->pageHtml.isNull());
}

void TstKeywordCheckService::reportsInTheOrderChecksFinish()
{
    QObject owner;
    const QList<EngineItem *> jobs = makeJobs(&owner, 10);
    // With each check held at its start, the test decides which one ends first instead of leaving
    // it to the threads.
    m_checker->holdAll();
    KeywordCheckService service;
    const auto release = letEverythingGo();
    // One list for all three signals, because their order relative to each other is what is
    // tested; separate spies would lose it.
    QStringList events;
    connect(&service, &KeywordCheckService::engineItemChanged, this, [&](EngineItem *job) { events << job->keyword; });
    connect(&service, &KeywordCheckService::progressValueChanged, this, [&] { events << QStringLiteral("progress"); });
    connect(&service, &KeywordCheckService::checkServiceFinished, this, [&] { events << QStringLiteral("finished"); });

    service.startCheck(jobs);
    QTRY_VERIFY_WITH_TIMEOUT(poolSettled(*m_checker), poolStartMs);
    // The last of the running checks finishes first.
    QString last;
    // Threads reach their checks in no fixed order, so the highest place is searched for rather
    // than taken from the end of the list.
    for (const QString &keyword : m_checker->startedKeywords()) {
        if (last.isEmpty() || placeOf(keyword) > placeOf(last))
            last = keyword;
    }
    m_checker->letThrough(last);
    QTRY_COMPARE(events.size(), 2);
    // The last job started is reported although earlier ones are still held, and its progress
    // signal follows its report.
    QCOMPARE(events, (QStringList{last, QStringLiteral("progress")}));

    m_checker->openAll();
    QTRY_VERIFY(events.contains(QStringLiteral("finished")));
    // Ten jobs with a report and a progress signal each, plus one finished signal: 10 + 10 + 1 =
    // 21.
    QCOMPARE(events.size(), 21);
    QCOMPARE(events.last(), QStringLiteral("finished"));
    QStringList keywords;
    for (const QString &event : std::as_const(events)) {
        if (event.startsWith(QLatin1Char('k')))
            keywords << event;
    }
    // Once all checks are open their order is up to the threads, so both lists are sorted, and
    // only missing, doubled or foreign keywords can make them differ.
    keywords.sort();
    QStringList expected;
    for (const EngineItem *job : jobs)
        expected << job->keyword;
    expected.sort();
    QCOMPARE(keywords, expected);
    QVERIFY(!service.isRunning());
}

void TstKeywordCheckService::emptyListFinishesAtOnce()
{
    KeywordCheckService service;
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy progress(&service, &KeywordCheckService::progressValueChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    service.startCheck({});
    // The finished signal has to come without any check ending to bring it about, or a caller
    // waiting for it would wait for ever.
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(progress.count(), 0);
    QVERIFY(!service.isRunning());
}

// Pins what a suspended watcher does on this Qt: while the pause between
// keyword cycles lasts, no further check starts and no finished check is
// reported; both go on afterwards.
void TstKeywordCheckService::cyclePauseHoldsStartsAndReports()
{
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsUseAdvancedDelay(true);
    // One keyword a cycle: a pause comes before every report.
    options->setNumberOfKeywordsInCycle(1);
    options->setMinutesOfPerCycle(5);
    // More jobs than threads, so some are still unstarted when the pause begins. With 8 threads
    // there are 14 jobs, and at most a few beyond the first 8 can have started by then.
    const int total = poolSize() + 6;
    QObject owner;
    const QList<EngineItem *> jobs = makeJobs(&owner, total);
    m_checker->holdAll();
    m_waits->hold(Waits::Kind::CyclePause);

    KeywordCheckService service;
    const auto release = letEverythingGo();
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy progress(&service, &KeywordCheckService::progressValueChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);

    bool paused = false;
    bool pausedAgain = false;
    bool settled = false;
    int startedAtPause = -1;
    int startedLater = -1;
    int reportedDuringPause = -1;
    // The handler works while the pause is still under way and is also what ends it. Everything it
    // counts has to be read before the release.
    connect(m_waits.get(), &TestWaits::heldWaitStarted, this, [&](Waits::Kind kind) {
        if (kind != Waits::Kind::CyclePause)
            return;
        if (paused) {
            // Only a job reported during the pause can start another one.
            pausedAgain = true;
            m_waits->release(Waits::Kind::CyclePause);
            return;
        }
        paused = true;
        // Taken before the held checks are opened, as the baseline for the checks that start
        // during the pause.
        startedAtPause = m_checker->started();
        // The running checks end; none may start after them.
        m_checker->openAll();
        // Turns the event loop while waiting, so a report that was not held back would get its
        // chance to arrive and be counted.
        settled = QTest::qWaitFor([&] { return m_checker->returned() == m_checker->started(); });
        QCoreApplication::processEvents();
        startedLater = m_checker->started();
        reportedDuringPause = int(changed.count());
        // Ends this pause and the holding as well: the later pauses pass without being held, which
        // is why pausedAgain can stay false although each job brings one.
        m_waits->release(Waits::Kind::CyclePause);
    });

    service.startCheck(jobs);
    QTRY_VERIFY_WITH_TIMEOUT(poolSettled(*m_checker), poolStartMs);
    // A single check ends, and its result brings about the first pause while the other threads are
    // still held in theirs.
    m_checker->letThrough(m_checker->startedKeywords().first());
    QTRY_COMPARE(finished.count(), 1);

    QVERIFY(paused);
    QVERIFY(settled);
    QVERIFY(!pausedAgain);
    QCOMPARE(reportedDuringPause, 0);
    // The thread of the check that finished may have begun its next job just
    // before the pause took hold, no more.
    QVERIFY2(
        startedLater <= startedAtPause + 1,
        qPrintable(QStringLiteral("%1 started before the pause, %2 during it").arg(startedAtPause).arg(startedLater)));
    // Without jobs left over, the limit above would prove nothing, as there would have been
    // nothing more to start.
    QVERIFY(startedLater < total);

    QCOMPARE(changed.count(), total);
    QCOMPARE(progress.count(), total);
    const QList<EngineItem *> seen = reported(changed);
    // Together with the count this shows that each job was reported exactly once: the right
    // number, and no job missing from the set.
    QCOMPARE(QSet<EngineItem *>(seen.cbegin(), seen.cend()), QSet<EngineItem *>(jobs.cbegin(), jobs.cend()));
    // One pause of 5 * 60000 = 300000 ms per job, the first job included, as with a cycle of one
    // keyword in the cycle rows.
    QCOMPARE(waitsOf(*m_waits, Waits::Kind::CyclePause), QList<int>(total, 5 * 60000));
}

void TstKeywordCheckService::cancelEndsTheDelaysOfItsChecks()
{
    // Delays of ten minutes and more, held until their cancel comes.
    ProgramOptions::instance()->setApplayDelayIndex(1);
    ProgramOptions::instance()->setCheckKeywordDelay(600);
    // More than twice the pool, so many jobs are still queued when the cancel comes and must never
    // begin a delay.
    const int total = 2 * poolSize() + 3;
    QObject owner;
    const QList<EngineItem *> jobs = makeJobs(&owner, total);
    m_waits->hold(Waits::Kind::CheckDelay);
    KeywordCheckService service;
    const auto release = letEverythingGo();
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy progress(&service, &KeywordCheckService::progressValueChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);

    service.startCheck(jobs);
    // Cancel only once each pool thread sits in a delay; earlier, the number of cancelled waits
    // would depend on timing.
    QTRY_COMPARE(m_waits->waiting(Waits::Kind::CheckDelay), poolSize());
    service.cancelKeywordCheck();
    QTRY_COMPARE(finished.count(), 1);

    // The delays under way ended by the cancel; no check ran, nothing was
    // reported, and the main window's jobs kept their results.
    QCOMPARE(m_waits->cancelled(), poolSize());
    QCOMPARE(m_checker->started(), 0);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(progress.count(), 0);
    for (const EngineItem *job : jobs) {
        QCOMPARE(job->nupRank, 9);
        QCOMPARE(job->nupUrl, QStringLiteral("http://site.example/old"));
    }
    QVERIFY(!service.isRunning());
}

void TstKeywordCheckService::cancelDuringCyclePause_data()
{
    QTest::addColumn<bool>("checksRunning");
    QTest::newRow("checks still running") << true;
    QTest::newRow("every check already done") << false;
}

// The pause happens while a report is being handled, so the cancel comes from inside that
// handling. The two rows differ in whether the run still has checks to wait for or only results
// already delivered.
void TstKeywordCheckService::cancelDuringCyclePause()
{
    QFETCH(bool, checksRunning);
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsUseAdvancedDelay(true);
    options->setNumberOfKeywordsInCycle(1);
    // With checks running there must be jobs beyond the pool. In the other row three are enough,
    // since they all end before the first report whatever the pool size.
    const int total = checksRunning ? poolSize() + 4 : 3;
    QObject owner;
    const QList<EngineItem *> jobs = makeJobs(&owner, total);
    if (checksRunning)
        m_checker->holdAll();
    m_waits->hold(Waits::Kind::CyclePause);

    KeywordCheckService service;
    const auto release = letEverythingGo();
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    int finishedDuringPause = -1;
    connect(m_waits.get(), &TestWaits::heldWaitStarted, this, [&](Waits::Kind kind) {
        if (kind != Waits::Kind::CyclePause)
            return;
        // The other results reach the watcher first and are held there.
        QCoreApplication::processEvents();
        service.cancelKeywordCheck();
        // Opened after the cancel, so these checks end in a run already cancelled. They have to
        // end, because a run with a check under way cannot finish.
        m_checker->openAll();
        (void)QTest::qWaitFor([&] { return finished.count() > 0; });
        // Read inside the handler, so it tells whether the run finished while the pause was still
        // under way rather than at some later moment.
        finishedDuringPause = int(finished.count());
        // The cancel ends the pause; one still under way once the loop turns
        // is let go, so the test goes on to fail.
        QTimer::singleShot(0, this, [this] {
            if (m_waits->waiting(Waits::Kind::CyclePause) > 0)
                m_waits->release(Waits::Kind::CyclePause);
        });
    });

    service.startCheck(jobs);
    if (checksRunning) {
        QTRY_VERIFY_WITH_TIMEOUT(poolSettled(*m_checker), poolStartMs);
        m_checker->letThrough(m_checker->startedKeywords().first());
    } else {
        // Every check ends before the first report is handled.
        QVERIFY(KeywordCheckService::threadPool()->waitForDone(30000));
        QCOMPARE(m_checker->returned(), total);
    }
    // Turns the loop, and the handler with its own waiting runs inside this line.
    QTRY_COMPARE(waitsOf(*m_waits, Waits::Kind::CyclePause).size(), 1);
    QTRY_VERIFY(!service.isRunning());

    // The run ended during the pause, and the pause with it; the job that
    // brought the pause about was never reported, nor was any other.
    QCOMPARE(finishedDuringPause, 1);
    // Counts waits ended by a cancel. The release in the timer is a fallback and must not be what
    // ended the pause.
    QCOMPARE(m_waits->cancelled(), 1);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(changed.count(), 0);
    for (const EngineItem *job : jobs)
        QCOMPARE(job->nupRank, 9);
    // Asked again after the run is over: a result handled after the cancel would have begun a
    // second pause.
    QCOMPARE(waitsOf(*m_waits, Waits::Kind::CyclePause).size(), 1);
}

void TstKeywordCheckService::newRunReplacesTheRunningOne()
{
    QObject owner;
    // More than twice the pool, so the first run has both checks under way and jobs still queued
    // when it is replaced. The different prefixes keep the keywords of the two runs apart.
    const QList<EngineItem *> first = makeJobs(&owner, 2 * poolSize() + 2, QStringLiteral("a"));
    const QList<EngineItem *> second = makeJobs(&owner, 5, QStringLiteral("b"));
    m_checker->holdAll();
    KeywordCheckService service;
    const auto release = letEverythingGo();
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);

    service.startCheck(first);
    QTRY_VERIFY_WITH_TIMEOUT(poolSettled(*m_checker), poolStartMs);
    // The running checks of the first run end while the second one starts;
    // none of their results reaches the window.
    m_checker->openAll();
    // Starting again is enough to replace a run; no cancel is needed before it.
    service.startCheck(second);
    QTRY_COMPARE(finished.count(), 1);
    // Gives late signals of the first run a chance to arrive before the counts are compared a
    // second time.
    QCoreApplication::processEvents();

    QCOMPARE(finished.count(), 1);
    QSet<EngineItem *> expected(second.cbegin(), second.cend());
    const QList<EngineItem *> seen = reported(changed);
    QCOMPARE(seen.size(), second.size());
    QCOMPARE(QSet<EngineItem *>(seen.cbegin(), seen.cend()), expected);
    // Some of these jobs were checked, but on copies whose results were dropped with their run, so
    // the originals still hold the starting rank.
    for (const EngineItem *job : first)
        QCOMPARE(job->nupRank, 9);
    for (const EngineItem *job : second)
        QCOMPARE(job->nupRank, 7);
    // The service stays the current one after its run has ended.
    QCOMPARE(KeywordCheckService::runService(), &service);
}

void TstKeywordCheckService::snapshot_data()
{
    QTest::addColumn<bool>("competitorMode");
    QTest::addColumn<bool>("proxyMode");
    QTest::newRow("both modes off") << false << false;
    QTest::newRow("competitor mode") << true << false;
    QTest::newRow("proxy mode") << false << true;
    QTest::newRow("both modes") << true << true;
}

// The competitors and proxy assignments a run's checks need are read before
// it starts; the assignments give the same answers as the database's own
// per-entry question.
void TstKeywordCheckService::snapshot()
{
    QFETCH(bool, competitorMode);
    QFETCH(bool, proxyMode);
    SqlDb *db = m_fixture->db();
    const QString a = QStringLiteral("http://a.example/");
    const QString b = QStringLiteral("http://b.example/");
    // The two commas in a row enclose an empty entry, which must not turn up as a competitor: two
    // rivals are expected below, not three.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO projects(pro_url, compe) VALUES(?, ?)"),
                            {a, QStringLiteral("http://rival1.example/,,http://rival2.example/")}));
    // No competitor column at all, so the list for this profile stays empty even in competitor
    // mode.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO projects(pro_url) VALUES(?)"), {b}));
    QVERIFY(db->addProxy(QStringLiteral("10.0.0.1"), 8080, QStringLiteral("USA"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db->addProxy(QStringLiteral("10.0.0.2"), 8080, QStringLiteral("United Kingdom"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QString(), QString(), QStringLiteral("Customize")));
    // A URL holding "#" as earlier versions stored it, and one holding "," and
    // "#" as stored now.
    const QString c = QStringLiteral("http://c.example/?q=1,2#x");
    // Keys are separated by commas, which is why a URL holding one itself goes through
    // ProxyAssignmentKey::make(). The empty entry after the Yahoo key has to be skipped.
    QVERIFY(db->setCountryProxyEngines(a + QLatin1String("#Google_USA_English,") + b + QLatin1String("#Yahoo_,,") + a +
                                           QLatin1String("#top#Ask_USA_English,") +
                                           ProxyAssignmentKey::make(c, QStringLiteral("AOL_USA_English")),
                                       QStringLiteral("USA")));
    QVERIFY(db->setCountryProxyEngines(b + QLatin1String("#Bing_United Kingdom_English"),
                                       QStringLiteral("United Kingdom")));
    ProgramOptions::instance()->setIsEnableCompetitorMode(competitorMode);
    ProgramOptions::instance()->setIsProxyMode(proxyMode);

    struct Case
    {
        QString profile;
        QString engine;
        QString area;
        bool assigned;
    };
    // A match has to be exact in all parts: the area's case counts, as does the slash ending the
    // profile. "#top" belongs to the profile, so Ask is assigned to that URL and not to the plain
    // one. The URL cut off at its comma must not match either.
    const QList<Case> cases{
        {a, QStringLiteral("Google"), QStringLiteral("USA_English"), true},
        {a, QStringLiteral("Google"), QStringLiteral("USA_english"), false},
        {b, QStringLiteral("Google"), QStringLiteral("USA_English"), false},
        {b, QStringLiteral("Bing"), QStringLiteral("United Kingdom_English"), true},
        {b, QStringLiteral("Yahoo"), QString(), true},
        {a + QLatin1String("#top"), QStringLiteral("Ask"), QStringLiteral("USA_English"), true},
        {a, QStringLiteral("Ask"), QStringLiteral("USA_English"), false},
        {c, QStringLiteral("AOL"), QStringLiteral("USA_English"), true},
        {QStringLiteral("http://c.example/?q=1"), QStringLiteral("AOL"), QStringLiteral("USA_English"), false},
        {QStringLiteral("http://a.example"), QStringLiteral("Google"), QStringLiteral("USA_English"), false},
    };
    QObject owner;
    QList<EngineItem *> jobs;
    for (const Case &c : cases)
        jobs << makeJob(&owner, QStringLiteral("k"), QStringLiteral("NoSuchEngine"), c.area, c.profile);
    for (int i = 0; i < cases.size(); ++i)
        jobs[i]->engineName = cases[i].engine;

    KeywordCheckService service;
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    // Nothing checks these jobs (nor asks any engine); the snapshot is what is
    // looked at.
    std::vector<std::unique_ptr<InstalledChecker>> none;
    // Registers an empty checker under each known name, the fake for Google included. They stay in
    // place until the end of the test, by which time the run has finished.
    for (const char *engine : {"Google", "Bing", "Yahoo", "Ask", "AOL"})
        none.push_back(std::make_unique<InstalledChecker>(QString::fromLatin1(engine), CheckerRegistry::Checker()));
    service.startCheck(jobs);
    // Asked straight after startCheck(), before the event loop has turned, which shows that the
    // snapshot is complete when the call returns.
    QCOMPARE(KeywordCheckService::runService(), &service);
    QCOMPARE(KeywordCheckService::runCompetitors(a),
             competitorMode
                 ? (QStringList{QStringLiteral("http://rival1.example/"), QStringLiteral("http://rival2.example/")})
                 : QStringList());
    QCOMPARE(KeywordCheckService::runCompetitors(b), QStringList());
    for (const Case &c : cases) {
        // An empty area still leaves the underscore, giving "Yahoo_", the form in which that
        // assignment was stored above.
        const QString engineId = c.engine + QLatin1Char('_') + c.area;
        // Joined plainly, without ProxyAssignmentKey, because the lookup has to answer for this
        // form of key whichever way the assignment was stored.
        const QString key = c.profile + QLatin1Char('#') + engineId;
        QVERIFY2(KeywordCheckService::isProxiedKey(key) == (proxyMode && c.assigned), qPrintable(key));
        // The database answers the same in all four rows; proxy mode only decides whether the run
        // makes use of the assignments.
        QCOMPARE(db->isEngineUsingProxy(c.profile, engineId), c.assigned);
    }
    // Lets the run end before the local jobs and the empty checkers go out of scope.
    QTRY_COMPARE(finished.count(), 1);
}

// Sets up a QCoreApplication: the queued signals and timers need an event loop, but no display is
// needed.
QTEST_GUILESS_MAIN(TstKeywordCheckService)
#include "tst_keywordcheckservice.moc"

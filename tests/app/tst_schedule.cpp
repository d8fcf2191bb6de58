/*
 * Tests how the main window starts, steers and stops the thread that launches scheduled updates,
 * and how the next due time is worked out. Settings are written to the options file first, then a
 * window is built on them, and the outcome is read from its child objects: the running scheduler
 * threads, the label and button texts, and the triggers of the update action. Time comes from a
 * test clock set to a fixed noon, and the tests call the scheduler's check directly instead of
 * waiting for it. The order matters: fixture and clock, then settings, then window, then the spy.
 */
#include "app/MainWindow.h"
#include "app/ScheduleItem.h"
#include "app/ScheduleThread.h"
#include "dialogs/DialogOptions.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/TestClock.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The last day of June, so a step of one day also crosses a month boundary: 30 June becomes 1
// July.
const QDateTime kNoon(QDate(2024, 6, 30), QTime(12, 0));

// Gives text such as 2024-06-30T12:00:00. Milliseconds are dropped, and for times of this form the
// order of the strings is the order of the times, which startUpUpdate() relies on.
QString iso(const QDateTime &time)
{
    return time.toString(Qt::ISODate);
}

// Settings as the options dialog leaves them: the window reads them again
// from the settings file when it is built.
void storeSettings(const std::function<void(ProgramOptions *)> &change)
{
    ProgramOptions *options = ProgramOptions::instance();
    // Loading first keeps the stored values that the test does not touch, since save() follows on
    // the same instance.
    options->load();
    // Set before change() runs, so a test that wants the start-up check can turn it on again.
    options->setCheckForUpdatesOnStartup(false);
    change(options);
    options->save();
}

// Looks through all descendants of the window and leaves out threads that are not running. Tests
// that must also rule out a stopped leftover count findChildren() as well.
QList<ScheduleThread *> runningSchedulers(const MainWindow &window)
{
    QList<ScheduleThread *> running;
    for (ScheduleThread *thread : window.findChildren<ScheduleThread *>()) {
        if (thread->isRunning())
            running.append(thread);
    }
    return running;
}

QString scheduleCaption(const MainWindow &window)
{
    // The lookup goes by object name and the result is used unchecked: if the button is renamed in
    // the window, this dereferences null.
    return window.findChild<QPushButton *>(QStringLiteral("scheduleButton"))->text();
}

QAction *updateAll(const MainWindow &window)
{
    return window.findChild<QAction *>(QStringLiteral("actionUpdate_All_Projects"));
}

} // namespace

// Tests that need a window store their settings before building it and keep it local, so it is
// destroyed before cleanup() takes the clock and the fixture away.
class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init() before each data row too, so no row sees a clock moved or settings
        // saved by the one before.
        m_db = std::make_unique<RankDbFixture>();
        m_clock = std::make_unique<TestClock>(kNoon);
        // The empty file makes the start-up ask for a new profile: declined.
        m_declineNewProfile = std::make_unique<DialogAnswerer>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init(), so the fixture outlasts what was set up on top
        // of it.
        m_declineNewProfile.reset();
        m_clock.reset();
        m_db.reset();
    }

    void nextTime_data();
    void nextTime();
    void firesOnceWhenTheTimeComes();
    void startUpUpdate_data();
    void startUpUpdate();
    void oneSchedulerHoweverOftenStarted();
    void followsTheOptions_data();
    void followsTheOptions();
    void versionCheckFirstThenScheduler();
    void versionCheckEndingDuringARunLeavesTheRunAlone();
    void closingStopsTheScheduler();

private:
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<DialogAnswerer> m_declineNewProfile;
};

void TestSchedule::nextTime_data()
{
    QTest::addColumn<QDateTime>("last");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDateTime>("expected");

    // A time equal to now counts as reached: the result has to lie strictly after now.
    QTest::newRow("reached this second") << kNoon << 1 << kNoon.addDays(1);
    // Steps are counted from the last time, not from now, and keep its time of day: 27 June 10:00,
    // then 29 June, which is past, then 1 July 10:00.
    QTest::newRow("missed three days, every two days")
        << QDateTime(QDate(2024, 6, 27), QTime(10, 0)) << 2 << QDateTime(QDate(2024, 7, 1), QTime(10, 0));
    QTest::newRow("missed by a second, weekly") << kNoon.addSecs(-1) << 7 << kNoon.addSecs(-1).addDays(7);
    // From 1 July 2014 to 2 July 2024 is 3654 days, exactly 522 weeks. The step before it, 25 June
    // 2024, has already passed.
    QTest::newRow("missed for ten years, weekly")
        << QDateTime(QDate(2014, 7, 1), QTime(9, 0)) << 7 << QDateTime(QDate(2024, 7, 2), QTime(9, 0));
    QTest::newRow("no interval counts as one day") << kNoon.addSecs(-3600) << 0 << kNoon.addSecs(-3600).addDays(1);
    // From 27 June noon, steps of one day reach 30 June noon, which is now itself, so the answer
    // is one day further.
    QTest::newRow("negative interval counts as one day") << kNoon.addDays(-3) << -5 << kNoon.addDays(1);
}

void TestSchedule::nextTime()
{
    QFETCH(QDateTime, last);
    QFETCH(int, days);
    QFETCH(QDateTime, expected);

    QCOMPARE(ScheduleThread::nextTime(last, kNoon, days), expected);
}

void TestSchedule::firesOnceWhenTheTimeComes()
{
    const QDateTime due(kNoon.date(), QTime(10, 0));
    // One second short of the due time, so the window starts with the schedule still ahead.
    m_clock->setNow(due.addSecs(-1));
    storeSettings([&](ProgramOptions *o) {
        o->setScheduleEnabled(true);
        o->setLastScheduleTime(iso(due));
        o->setCheckForScheduleEvery(1);
    });
    {
        // The inner scope destroys the window before the options instance is dropped below.
        MainWindow window;
        window.show();
        // The scheduler is not expected to run as soon as show() returns; this keeps the event
        // loop going until it does.
        QTRY_COMPARE(runningSchedulers(window).size(), 1);
        ScheduleThread *scheduler = runningSchedulers(window).constFirst();
        QSignalSpy updates(updateAll(window), &QAction::triggered);

        // Called directly, the check runs on the test's own thread. The count is compared without
        // running the event loop, so a trigger has to arrive within the call.
        scheduler->checkSchedule();
        QCOMPARE(updates.count(), 0);

        m_clock->advanceSecs(1);
        scheduler->checkSchedule();
        // The clock has not moved between the two calls. The first one puts the due time a day
        // ahead, so the second must find nothing due.
        scheduler->checkSchedule();
        QCOMPARE(updates.count(), 1);
        QCOMPARE(scheduler->scheduleItem()->dateTime(), due.addDays(1));
        QCOMPARE(scheduleCaption(window), QStringLiteral("Next schedule time: 2024-07-01 10:00:00  "));
    }

    // The next time is stored at once, for the next start.
    ProgramOptions::destroyInstance();
    // The new instance gets its values from the file, so the comparison proves that the time was
    // saved and not merely held in memory.
    ProgramOptions::instance()->load();
    QCOMPARE(ProgramOptions::instance()->getLastScheduleTime(), iso(due.addDays(1)));
}

void TestSchedule::startUpUpdate_data()
{
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QString>("scheduleTime");
    QTest::addColumn<bool>("autoUpdate");
    QTest::addColumn<int>("updatesAtStart");
    QTest::addColumn<bool>("scheduler");
    // A running total, not an addition: 1 at the start and 1 here means that the tick fired
    // nothing.
    QTest::addColumn<int>("updatesAfterFirstTick");

    const QString threeDaysAgo = iso(QDateTime(kNoon.date().addDays(-3), QTime(10, 0)));
    const QString tomorrow = iso(kNoon.addDays(1));
    QTest::newRow("no schedule, update at start") << false << QString() << true << 1 << false << 1;
    QTest::newRow("no schedule, no update at start") << false << QString() << false << 0 << false << 0;
    // The missed time fires at the first tick; the start adds no second update.
    QTest::newRow("time passed, update at start") << true << threeDaysAgo << true << 0 << true << 1;
    // The start makes the one update, and the tick finds the time still a day off.
    QTest::newRow("time ahead, update at start") << true << tomorrow << true << 1 << true << 1;
    QTest::newRow("time passed, no update at start") << true << threeDaysAgo << false << 0 << true << 1;
    // Nothing would update otherwise.
    QTest::newRow("scheduled without a time, update at start") << true << QString() << true << 1 << false << 1;
    // Text that does not parse as a date starts no scheduler, even with the schedule enabled.
    QTest::newRow("scheduled with a broken time") << true << QStringLiteral("tomorrow") << false << 0 << false << 0;
}

void TestSchedule::startUpUpdate()
{
    QFETCH(bool, scheduled);
    QFETCH(QString, scheduleTime);
    QFETCH(bool, autoUpdate);
    QFETCH(int, updatesAtStart);
    QFETCH(bool, scheduler);
    QFETCH(int, updatesAfterFirstTick);

    storeSettings([&](ProgramOptions *o) {
        // The check's last word comes right before the scheduler starts.
        o->setCheckForUpdatesOnStartup(true);
        o->setScheduleEnabled(scheduled);
        o->setLastScheduleTime(scheduleTime);
        o->setCheckForScheduleEvery(2);
        o->setAutoUpdateOnStartup(autoUpdate);
    });
    MainWindow window;
    window.show();
    // Placed before the event loop is run again. An update triggered inside the constructor or
    // show() would not be counted.
    QSignalSpy updates(updateAll(window), &QAction::triggered);
    QTRY_COMPARE(window.findChild<QLabel *>(QStringLiteral("labelKeyCheckProcess"))->text(),
                 QStringLiteral("Check updates finished!"));
    // Neither comparison waits, so the start-up update and the scheduler's start must be settled
    // by the time the label's final text is seen.
    QCOMPARE(updates.count(), updatesAtStart);
    QCOMPARE(runningSchedulers(window).size(), scheduler ? 1 : 0);

    if (scheduler) {
        runningSchedulers(window).constFirst()->checkSchedule();
        // Compares ISO strings, which works as a comparison of times. Only the missed time gets
        // in: 27 June 10:00 in steps of two days gives 29 June, then 1 July 10:00. An empty time
        // would also sort lower, but its row has no scheduler.
        if (scheduleTime < iso(kNoon))
            QCOMPARE(ProgramOptions::instance()->getLastScheduleTime(),
                     iso(QDateTime(kNoon.date().addDays(1), QTime(10, 0))));
    }
    QCOMPARE(updates.count(), updatesAfterFirstTick);
}

void TestSchedule::oneSchedulerHoweverOftenStarted()
{
    storeSettings([&](ProgramOptions *o) {
        o->setScheduleEnabled(true);
        o->setLastScheduleTime(iso(kNoon.addDays(1)));
    });
    MainWindow window;
    window.show();
    QTRY_COMPARE(runningSchedulers(window).size(), 1);
    ScheduleThread *first = runningSchedulers(window).constFirst();

    // However often it is asked for, one scheduler runs.
    for (int i = 0; i < 3; ++i)
        window.startSchedule();

    // Counting all threads, not just running ones, rules out extra stopped ones; comparing the
    // pointer shows that the first scheduler was kept and not replaced.
    QCOMPARE(window.findChildren<ScheduleThread *>().size(), 1);
    QCOMPARE(runningSchedulers(window), QList<ScheduleThread *>{first});
}

void TestSchedule::followsTheOptions_data()
{
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("scheduler");

    QTest::newRow("turned off") << false << kNoon.addDays(1) << 1 << false;
    QTest::newRow("moved and slowed") << true << kNoon.addDays(3) << 5 << true;
    // An invalid time is stored as an empty string, which must end the scheduler although the
    // schedule stays enabled.
    QTest::newRow("time cleared") << true << QDateTime() << 1 << false;
}

void TestSchedule::followsTheOptions()
{
    QFETCH(bool, scheduled);
    QFETCH(QDateTime, time);
    QFETCH(int, days);
    QFETCH(bool, scheduler);

    storeSettings([&](ProgramOptions *o) {
        o->setScheduleEnabled(true);
        o->setLastScheduleTime(iso(kNoon.addDays(1)));
    });
    MainWindow window;
    window.show();
    QTRY_COMPARE(runningSchedulers(window).size(), 1);

    // Plays the user in the options dialog: it writes the new values straight into the shared
    // options instance and then reports the dialog as accepted.
    DialogAnswerer answerer([&](QDialog *) {
        ProgramOptions *o = ProgramOptions::instance();
        o->setScheduleEnabled(scheduled);
        o->setLastScheduleTime(time.isValid() ? iso(time) : QString());
        o->setCheckForScheduleEvery(days);
        return int(QDialog::Accepted);
    });
    // The checks that follow do not wait, so the dialog, its answer and the change of scheduler
    // must all be over when trigger() returns.
    window.findChild<QAction *>(QStringLiteral("action_Schedule"))->trigger();

    QCOMPARE(answerer.dialogs(), QStringList{QStringLiteral("DialogOptions")});
    QCOMPARE(runningSchedulers(window).size(), scheduler ? 1 : 0);
    QCOMPARE(window.findChildren<ScheduleThread *>().size(), scheduler ? 1 : 0);
    if (scheduler) {
        ScheduleThread *thread = runningSchedulers(window).constFirst();
        QCOMPARE(thread->scheduleItem()->dateTime(), time);
        QCOMPARE(thread->intervalDays(), days);
    }

    // A turned-off schedule fires nothing when its old time comes.
    QSignalSpy updates(updateAll(window), &QAction::triggered);
    // Now 2 July noon: past the old time of 1 July, but before the moved one of 3 July. A
    // scheduler still holding the old time would fire here.
    m_clock->advanceDays(2);
    for (ScheduleThread *thread : window.findChildren<ScheduleThread *>())
        thread->checkSchedule();
    QCOMPARE(updates.count(), 0);
}

void TestSchedule::versionCheckFirstThenScheduler()
{
    storeSettings([&](ProgramOptions *o) {
        o->setCheckForUpdatesOnStartup(true);
        o->setScheduleEnabled(true);
        o->setLastScheduleTime(iso(kNoon.addDays(1)));
    });
    MainWindow window;
    window.show();
    auto *label = window.findChild<QLabel *>(QStringLiteral("labelKeyCheckProcess"));
    QTRY_COMPARE(runningSchedulers(window).size(), 1);
    // Compared without waiting once the scheduler is seen running, so the check must have finished
    // before the scheduler started.
    QCOMPARE(label->text(), QStringLiteral("Check updates finished!"));
}

void TestSchedule::versionCheckEndingDuringARunLeavesTheRunAlone()
{
    storeSettings([&](ProgramOptions *o) { o->setCheckForUpdatesOnStartup(true); });
    MainWindow window;
    window.show();
    auto *label = window.findChild<QLabel *>(QStringLiteral("labelKeyCheckProcess"));
    auto *cancel = window.findChild<QPushButton *>(QStringLiteral("pushButtonCancelUpdateProfiles"));
    auto *progress = window.findChild<QProgressBar *>(QStringLiteral("progressBarKeyCheck"));
    // An update started by hand before the check ends; the check had disabled
    // the run's cancel button.
    progress->show();
    cancel->show();
    cancel->setEnabled(false);
    // Serves as a marker: if the end of the check wrote its own text here, the last comparison
    // would fail.
    label->setText(QStringLiteral("Updating example.com"));

    QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
    QTRY_COMPARE(loaded.count(), 1);
    // The button becoming enabled is the sign that the end of the check was handled. Only after
    // that does an unchanged label prove anything.
    QTRY_VERIFY(cancel->isEnabled());
    QCOMPARE(label->text(), QStringLiteral("Updating example.com"));
}

void TestSchedule::closingStopsTheScheduler()
{
    storeSettings([&](ProgramOptions *o) {
        o->setScheduleEnabled(true);
        o->setLastScheduleTime(iso(kNoon.addDays(1)));
    });
    // Held by pointer so that the window can be destroyed in the middle of the test while the spy
    // lives on.
    auto window = std::make_unique<MainWindow>();
    window->show();
    QTRY_COMPARE(runningSchedulers(*window).size(), 1);
    QSignalSpy stopped(runningSchedulers(*window).constFirst(), &QThread::finished);

    window->close();
    window.reset();
    // No wait here: the thread must have finished by the time the window's destructor returns. The
    // spy keeps its record after the thread object is gone.
    QCOMPARE(stopped.count(), 1);
}

QTEST_MAIN(TestSchedule)
#include "tst_schedule.moc"

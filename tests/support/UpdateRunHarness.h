#pragma once

#include "support/FakeChecker.h"
#include "support/InstalledChecker.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"
#include "support/TestWaits.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <list>
#include <memory>

class EngineItem;
class KeywordCheckService;
class MainWindow;
class QAction;
class QLabel;
class QProgressBar;
class QTreeWidget;

// The main window on a generated rank database, with a fake checker behind
// every engine name (or the engines' own checkers), waits that return at once
// and a clock the test sets. Create one per test function; the window is
// opened by open().
class UpdateRunHarness
{
public:
    enum class Checkers { Fake, Engines };

    // The generated days end on 2024-06-30; `now` is the clock's start.
    explicit UpdateRunHarness(const QDateTime &now = QDateTime(QDate(2024, 7, 1), QTime(10, 0)),
                              Checkers checkers = Checkers::Fake);
    ~UpdateRunHarness();
    UpdateRunHarness(const UpdateRunHarness &) = delete;
    UpdateRunHarness &operator=(const UpdateRunHarness &) = delete;

    // Writes the rows; false (with a warning) when that failed.
    bool generate(const RankFixtureGenerator::Size &size);
    // Opens the window and waits for its history load.
    MainWindow &open();
    // Closes the window and lets it go, as the program does when it quits.
    void close();

    RankDbFixture &db() { return *m_db; }
    MainWindow &window() { return *m_window; }
    FakeChecker &checker() { return m_checker; }
    TestWaits &waits() { return m_waits; }
    TestClock &clock() { return m_clock; }
    KeywordCheckService *service() const;
    QAction *action(const char *objectName) const;
    QTreeWidget *tree() const;
    QLabel *status() const;
    QProgressBar *progress() const;

    // Waits until `count` runs have ended in all since open().
    bool waitForRunsEnded(int count);
    int runsEnded() const { return m_finished ? int(m_finished->count()) : 0; }

    // "url|keyword|Engine_Area" of every effective result in memory whose
    // newest check is the fake checker's.
    QStringList checkedInMemory() const;
    // The same from the rank rows.
    QStringList checkedInDatabase() const;
    // For every effective result in memory: its newest rank row agrees with it
    // (rank, URL and time, both newest and previous). Lists the ones that do not.
    QStringList disagreements() const;
    static QString key(const EngineItem *item);

private:
    TestClock m_clock;
    TestWaits m_waits;
    FakeChecker m_checker;
    std::list<InstalledChecker> m_installed;
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<QSignalSpy> m_finished;
};

#pragma once

#include "support/RankFixtureGenerator.h"

#include <QDate>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <functional>

class FakeEngineServer;
class QEventLoop;
class QSignalSpy;
class SqlDb;
class TestEnvironment;

// What the rank database benchmarks share: the large rank database, the
// sqlite3 shell that runs the minimal equivalent SQL on the same file, query
// plans and the process's memory. Figures are printed as "name: value unit".
namespace BenchTools {

void print(const char *name, double value, const char *unit);
void printText(const char *name, const QString &text);

// A quick run ("--quick" on the command line): small files and few runs, so
// every path runs to its end in seconds. The figures keep their names; their
// values mean little.
bool quick();
// The full run's number, or in a quick run the small one.
int scaled(int full, int small);

// Says on standard error why the benchmark fails, so no failure is silent;
// false, for the step to return.
bool fail(const QString &why);

// Every wait of a benchmark ends: after the full run's limit, or in a quick
// run after a minute, when it says on standard error what it waited for and
// returns false.
// The signal beyond the `seen` first ones the spy caught.
bool waitForSignal(QSignalSpy &spy, qsizetype seen, const char *what, int fullSeconds = 600);
// The loop's quit.
bool execWithin(QEventLoop &loop, const char *what, int fullSeconds = 600);
// The limit itself, in ms.
int waitLimitMs(int fullSeconds = 600);

double elapsedMs(const QElapsedTimer &timer);
// Processor time (user and system) this process has spent, or with true its
// children that have ended; a loaded machine disturbs it far less than the
// time on the clock.
double processorMs(bool children = false);

// 20 profiles x 100 keywords x 5 entries x 200 days, 2 competitors, 10 proxies.
// A quick run's files of the sizes below have 8 profiles x 10 keywords x 5
// entries x 30 days, 2 competitors and 2 proxies.
RankFixtureGenerator::Size largeSize();
// The main window's start-up size: 20 profiles x 250 keywords x 5 entries x
// 180 days, about 4.5 million rank rows.
RankFixtureGenerator::Size startupSize();

// Writes the rank database of that size into the environment's folder and
// returns its path; prints how long it took. Empty on failure.
QString makeRankDatabase(const TestEnvironment &env, const QString &name,
                         const RankFixtureGenerator::Size &size = largeSize());

// The year of the chart and summary benchmarks: one large profile of 1,000
// keywords on 20 entries with 5 proxies (the first profile) ...
RankFixtureGenerator::Size largeProfileYearSize();
// ... beside 30 small profiles of 10 keywords on 5 entries, numbered from 1;
// both checked daily for 365 days. In a quick run 20 keywords on 5 entries
// beside 3 small profiles, for 30 days.
RankFixtureGenerator::Size smallProfilesYearSize();
// The file of both: with "--keep PATH" on the command line kept at PATH and
// used again when it is there, else written there or under the name into the
// environment's folder, the small profiles first, then the large one, whose
// write builds the indexes once over all rows. `more` adds to the written
// file, inside the printed write time. Empty on failure.
QString largeProfileYear(const QStringList &arguments, const TestEnvironment &env, const QString &name,
                         const std::function<bool(SqlDb *db)> &more = {});

// The rank database named by "--file PATH" on the command line (left as it
// is: use a copy for benchmarks that write), else a new one made as above.
QString rankDatabase(const QStringList &arguments, const TestEnvironment &env, const QString &name,
                     const RankFixtureGenerator::Size &size = largeSize());

// For benchmarks that write: two copies of the given rank database, so both
// sides start from the same rows, the program's under the name and open with
// the options at their defaults, and the sqlite3 shell's. No database when a
// copy fails (said on standard error) or the program's does not open.
struct WorkingCopies
{
    SqlDb *db = nullptr;
    QString file;
    QString shellFile;
};
WorkingCopies workingCopies(const QString &given, const TestEnvironment &env, const QString &name);

// A rank database in the layout an older version left, written by the sqlite3
// shell from bench/older_layout_ranks.sql (not by the fixture generator): the
// start-up size, without this version's lookup indexes. Empty on failure.
QString makeOlderRankDatabase(const TestEnvironment &env, const QString &name,
                              const RankFixtureGenerator::Size &size = startupSize());

// The value after a "--name" switch on the command line, else the fallback.
QString optionValue(const QStringList &arguments, const QString &name, const QString &fallback = QString());

// What a benchmark asks the rank database about, taken from the file it runs
// on (any file, not only the generator's), or from switches: "--profile URL"
// and "--last-day yyyy-MM-dd". Read through the open SqlDb instance.
struct RankFileFacts
{
    // Every profile, in the file's order.
    QStringList profiles;
    // The profile the single-profile questions ask about: the switch, else the
    // first profile that has rank rows.
    QString profile;
    // Its catalogue entries, as the program reads them.
    QStringList entries;
    // The day of the profile's newest rank row, or the switch.
    QDate lastDay;
    // The day of the newest rank row of the file.
    QDate newestDay;

    bool isValid() const { return !profile.isEmpty() && !entries.isEmpty() && lastDay.isValid(); }
};
// Prints what it found; an invalid result when the file holds no rank rows
// (after saying so on standard error).
RankFileFacts rankFileFacts(const QStringList &arguments);

// Median and smallest of a set of timings.
double median(QList<double> values);
double best(const QList<double> &values);

// An SQL literal for the shell: every value written into its script is quoted.
QString literal(const QVariant &value);

// How long the sqlite3 shell takes to run the script on the file, output
// discarded. A shell that is missing, fails or does not end ends the
// benchmark there, with status 1 and the reason on standard error: no figure
// stands for a comparison that did not run.
double shellMs(const QString &file, const QString &script);
// Processor time (user and system) the last shellMs run took: a figure that
// a loaded machine changes far less than the wall time.
double lastShellProcessorMs();
// The shell's own start, included in every shellMs figure.
double shellStartMs(const QString &file);
// The best of three shellMs runs.
double shellBestMs(const QString &file, const QString &script);

// The best and the median time of several runs of the call; the preparation,
// where given, runs before each run and is not timed.
struct Timing
{
    double best = 0;
    double median = 0;
};
Timing timeRuns(int runs, const std::function<void()> &run, const std::function<void()> &prepare = {});

// What the main window's history load reads, for the shell: profiles,
// keywords, and for every keyword and entry of its profile (the stored list,
// else the entries of its rows) the newest row through the same index.
QString newestRowsScript();

// SQLite's plan for a statement, one line per step.
QStringList queryPlan(const QString &statement, const QVariantList &values);
// Prints the plan under the name; true when it reads the whole engines table.
bool printPlan(const char *name, const QString &statement, const QVariantList &values);

// Counts the statements SQLite runs on the rank database's connection while it
// lives, or until that connection closes: each run of a statement counts
// once, a kept statement run again counts again.
class StatementCounter
{
public:
    StatementCounter();
    ~StatementCounter();
    StatementCounter(const StatementCounter &) = delete;
    StatementCounter &operator=(const StatementCounter &) = delete;

    bool isCounting() const { return m_handle != nullptr; }
    qint64 count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    void *m_handle = nullptr;
    qint64 m_count = 0;
};

// Processor time in ms of this process (RUSAGE_SELF) or of its waited-for
// children (RUSAGE_CHILDREN), and of the calling thread.
double processorMs(int who);
double threadProcessorMs();

// Runs the call on the object's thread (a server on a thread of its own) and
// waits for it.
template<typename Call> void onThreadOf(QObject *object, Call call)
{
    QMetaObject::invokeMethod(object, call, Qt::BlockingQueuedConnection);
}

// The fake server on a thread of its own, so it shares no thread with the
// program it serves; deleted on that thread when this goes.
class ServerThread
{
public:
    ServerThread();
    ~ServerThread();
    ServerThread(const ServerThread &) = delete;
    ServerThread &operator=(const ServerThread &) = delete;

    FakeEngineServer *server() const { return m_server; }

private:
    QThread m_thread;
    FakeEngineServer *m_server;
};

// Resident memory of this process in MB, and its peak since the last reset.
double residentMb();
double peakMb();
// Starts a new peak (Linux clear_refs); false where the system refuses.
bool resetPeak();

} // namespace BenchTools

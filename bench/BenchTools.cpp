#include "BenchTools.h"

#include "model/RowStatement.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

#include <sqlite3.h>

namespace BenchTools {

void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

void printText(const char *name, const QString &text)
{
    std::printf("%s: %s\n", name, qPrintable(text));
    std::fflush(stdout);
}

bool quick()
{
    return QCoreApplication::arguments().contains(QLatin1String("--quick"));
}

int scaled(int full, int small)
{
    return quick() ? small : full;
}

bool fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    std::fflush(stderr);
    return false;
}

int waitLimitMs(int fullSeconds)
{
    return scaled(fullSeconds, 60) * 1000;
}

namespace {

bool timedOut(const char *what, int limitMs)
{
    return fail(QStringLiteral("no end within %1 s while waiting for %2").arg(limitMs / 1000).arg(QLatin1String(what)));
}

// The sqlite3 shell's end, within half an hour of a full run; a shell that
// has not ended is stopped.
bool shellFinished(QProcess &shell, const char *what)
{
    const int limit = waitLimitMs(1800);
    if (shell.waitForFinished(limit))
        return true;
    shell.kill();
    shell.waitForFinished();
    return timedOut(what, limit);
}

} // namespace

bool waitForSignal(QSignalSpy &spy, qsizetype seen, const char *what, int fullSeconds)
{
    const int limit = waitLimitMs(fullSeconds);
    QElapsedTimer timer;
    timer.start();
    while (spy.count() <= seen) {
        const qint64 left = limit - timer.elapsed();
        if (left <= 0 || !spy.wait(int(left)))
            return spy.count() > seen || timedOut(what, limit);
    }
    return true;
}

bool execWithin(QEventLoop &loop, const char *what, int fullSeconds)
{
    const int limit = waitLimitMs(fullSeconds);
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        late = true;
        loop.quit();
    });
    deadline.start(limit);
    loop.exec();
    return !late || timedOut(what, limit);
}

namespace {

double milliseconds(const timeval &t)
{
    return t.tv_sec * 1e3 + t.tv_usec / 1e3;
}

} // namespace

double processorMs(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

double threadProcessorMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

ServerThread::ServerThread()
    : m_server(new FakeEngineServer)
{
    m_thread.start();
    m_server->moveToThread(&m_thread);
}

ServerThread::~ServerThread()
{
    onThreadOf(m_server, [this] { delete m_server; });
    m_thread.quit();
    m_thread.wait();
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double processorMs(bool children)
{
    rusage usage{};
    getrusage(children ? RUSAGE_CHILDREN : RUSAGE_SELF, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

RankFixtureGenerator::Size largeSize()
{
    if (quick())
        return {8, 10, 5, 30, 2, 2};
    return {20, 100, 5, 200, 2, 10};
}

RankFixtureGenerator::Size startupSize()
{
    RankFixtureGenerator::Size size = largeSize();
    if (!quick()) {
        size.keywords = 250;
        size.days = 180;
    }
    return size;
}

QString makeRankDatabase(const TestEnvironment &env, const QString &name, const RankFixtureGenerator::Size &size)
{
    const QString path = env.filePath(name);
    QElapsedTimer timer;
    timer.start();
    SqlDb *db = SqlDb::createInstance(path);
    const RankFixtureGenerator generator(size);
    QString error;
    const bool ok = db->isOpen() && generator.write(db->database(), &error);
    SqlDb::destroyInstance();
    if (!ok) {
        std::fprintf(stderr, "cannot write the rank database: %s\n", qPrintable(error));
        return QString();
    }
    print("fixture_rank_rows", double(generator.rankRowCount()), "rows");
    print("fixture_write", elapsedMs(timer) / 1000, "s");
    return path;
}

QString rankDatabase(const QStringList &arguments, const TestEnvironment &env, const QString &name,
                     const RankFixtureGenerator::Size &size)
{
    const QString given = optionValue(arguments, QStringLiteral("--file"));
    return given.isEmpty() ? makeRankDatabase(env, name, size) : given;
}

WorkingCopies workingCopies(const QString &given, const TestEnvironment &env, const QString &name)
{
    WorkingCopies copies;
    copies.file = env.filePath(name);
    copies.shellFile = env.filePath(QStringLiteral("shell.db"));
    if (!QFile::copy(given, copies.file) || !QFile::copy(given, copies.shellFile)) {
        std::fprintf(stderr, "cannot copy the rank database\n");
        return copies;
    }
    ProgramOptions::instance()->setDefault();
    SqlDb *db = SqlDb::createInstance(copies.file);
    if (db->isOpen())
        copies.db = db;
    else
        fail(QStringLiteral("cannot open %1").arg(copies.file));
    return copies;
}

RankFixtureGenerator::Size largeProfileYearSize()
{
    // Profiles, keywords, entries, days, competitors, proxies.
    if (quick())
        return {1, 20, 5, 30, 2, 2};
    return {1, 1000, 20, 365, 2, 5};
}

RankFixtureGenerator::Size smallProfilesYearSize()
{
    // The same, then the number of the first profile.
    if (quick())
        return {3, 10, 5, 30, 2, 0, 1};
    return {30, 10, 5, 365, 2, 0, 1};
}

QString largeProfileYear(const QStringList &arguments, const TestEnvironment &env, const QString &name,
                         const std::function<bool(SqlDb *db)> &more)
{
    const QString kept = optionValue(arguments, QStringLiteral("--keep"));
    const QString file = kept.isEmpty() ? env.filePath(name) : kept;
    if (!kept.isEmpty() && QFileInfo::exists(file))
        return file;
    SqlDb *db = SqlDb::createInstance(file);
    if (!db->isOpen()) {
        fail(QStringLiteral("cannot open %1").arg(file));
        return QString();
    }
    QElapsedTimer timer;
    timer.start();
    const RankFixtureGenerator smallProfiles(smallProfilesYearSize());
    const RankFixtureGenerator largeProfile(largeProfileYearSize());
    QString error;
    if (!smallProfiles.write(db->database(), &error) || !largeProfile.write(db->database(), &error)) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
        return QString();
    }
    if (more && !more(db)) {
        fail(QStringLiteral("fixture: the additions could not be written"));
        return QString();
    }
    print("fixture_rank_rows", double(smallProfiles.rankRowCount() + largeProfile.rankRowCount()), "rows");
    print("fixture_write", elapsedMs(timer), "ms");
    SqlDb::destroyInstance();
    return file;
}

QString makeOlderRankDatabase(const TestEnvironment &env, const QString &name, const RankFixtureGenerator::Size &size)
{
    const QString path = env.filePath(name);
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "sqlite3 is not installed\n");
        return QString();
    }
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.start(sqlite3, {QStringLiteral("-batch"), QStringLiteral("-bail"), path,
                          QStringLiteral(".parameter set @profiles %1").arg(size.profiles),
                          QStringLiteral(".parameter set @keywords %1").arg(size.keywords),
                          QStringLiteral(".parameter set @days %1").arg(size.days),
                          QStringLiteral(".read %1/older_layout_ranks.sql").arg(QLatin1String(POLLWICK_BENCH_DIR))});
    if (!shell.waitForStarted()) {
        fail(QStringLiteral("sqlite3 does not start"));
        return QString();
    }
    if (!shellFinished(shell, "the sqlite3 shell's older rank database"))
        return QString();
    if (shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0) {
        std::fprintf(stderr, "cannot write the older rank database: %s\n", shell.readAllStandardError().constData());
        return QString();
    }
    print("older_fixture_write", elapsedMs(timer) / 1000, "s");
    return path;
}

QString optionValue(const QStringList &arguments, const QString &name, const QString &fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at > 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : fallback;
}

namespace {

// The day of a stored "yyyy-MM-dd hh:mm:ss" time; rows made before a first
// check hold '' and are no day.
QDate dayOf(const QVariant &time)
{
    return QDate::fromString(time.toString().left(10), Qt::ISODate);
}

QVariant firstValue(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query(SqlDb::instance()->database());
    if (!query.prepare(statement))
        return QVariant();
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

} // namespace

RankFileFacts rankFileFacts(const QStringList &arguments)
{
    RankFileFacts facts;
    SqlDb *db = SqlDb::instance();
    {
        QSqlQuery query(db->database());
        if (query.exec(QStringLiteral("SELECT pro_url FROM projects ORDER BY id"))) {
            while (query.next())
                facts.profiles.append(query.value(QStringLiteral("pro_url")).toString());
        }
    }
    facts.profile = optionValue(arguments, QStringLiteral("--profile"));
    if (facts.profile.isEmpty()) {
        for (const QString &url : std::as_const(facts.profiles)) {
            if (firstValue(QStringLiteral("SELECT 1 FROM engines WHERE pro_url=? LIMIT 1"), {url}).isValid()) {
                facts.profile = url;
                break;
            }
        }
    }
    if (!facts.profile.isEmpty()) {
        facts.entries = db->getProfileEngines(facts.profile);
        facts.lastDay =
            dayOf(firstValue(QStringLiteral("SELECT MAX(nup_time) FROM engines WHERE pro_url=?"), {facts.profile}));
    }
    const QString lastDay = optionValue(arguments, QStringLiteral("--last-day"));
    if (!lastDay.isEmpty())
        facts.lastDay = QDate::fromString(lastDay, Qt::ISODate);
    facts.newestDay = dayOf(firstValue(QStringLiteral("SELECT MAX(nup_time) FROM engines")));
    if (!facts.isValid()) {
        std::fprintf(stderr, "the rank database holds no rank rows%s%s\n", facts.profile.isEmpty() ? "" : " of ",
                     qPrintable(facts.profile));
        return facts;
    }
    printText("file_profile", facts.profile);
    printText("file_profile_entries", facts.entries.join(QLatin1Char(',')));
    printText("file_profile_last_day", facts.lastDay.toString(Qt::ISODate));
    return facts;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

double best(const QList<double> &values)
{
    return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend());
}

QString literal(const QVariant &value)
{
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isNull()))
        return QStringLiteral("NULL");
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toString();
    default: {
        QString text = value.toString();
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    }
    }
}

namespace {

double g_lastShellProcessorMs = -1;

// How long the shell took, or -1 with the reason in `why`.
double timeShell(const QString &file, const QString &script, QString *why)
{
    static const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        *why = QStringLiteral("sqlite3 is not installed");
        return -1;
    }
    // The script goes through a file, so writing it to a pipe is not timed.
    QTemporaryFile input;
    if (!input.open() || input.write(script.toUtf8()) < 0 || !input.flush()) {
        *why = QStringLiteral("cannot write the sqlite3 script");
        return -1;
    }
    QProcess shell;
    shell.setStandardInputFile(input.fileName());
    shell.setStandardOutputFile(QProcess::nullDevice());
    const double cpuBefore = processorMs(true);
    QElapsedTimer timer;
    timer.start();
    shell.start(sqlite3, {QStringLiteral("-batch"), QStringLiteral("-bail"), file});
    if (!shell.waitForStarted()) {
        *why = QStringLiteral("%1 does not start").arg(sqlite3);
        return -1;
    }
    if (!shellFinished(shell, "the sqlite3 shell")) {
        *why = QStringLiteral("%1 was stopped").arg(sqlite3);
        return -1;
    }
    const double ms = elapsedMs(timer);
    g_lastShellProcessorMs = processorMs(true) - cpuBefore;
    const QByteArray errors = shell.readAllStandardError().trimmed();
    if (shell.exitStatus() != QProcess::NormalExit || shell.exitCode() != 0 || !errors.isEmpty()) {
        *why = QStringLiteral("sqlite3 failed on %1 (%2)")
                   .arg(file, shell.exitStatus() == QProcess::NormalExit
                                  ? QStringLiteral("exit status %1").arg(shell.exitCode())
                                  : QStringLiteral("crashed"));
        if (!errors.isEmpty())
            *why += QLatin1String(": ") + QString::fromLocal8Bit(errors);
        return -1;
    }
    return ms;
}

// A comparison that did not run leaves the benchmark's figures without their
// measure: the benchmark ends here, failed, rather than print figures of -1
// and end well. Its temporary folder stays (scripts/bench removes its own).
double runShell(const QString &file, const QString &script)
{
    QString why;
    const double ms = timeShell(file, script, &why);
    if (why.isEmpty())
        return ms;
    fail(why);
    std::fflush(stdout);
    std::_Exit(1);
}

} // namespace

double shellMs(const QString &file, const QString &script)
{
    return runShell(file, script);
}

double lastShellProcessorMs()
{
    return g_lastShellProcessorMs;
}

QString newestRowsScript()
{
    return QStringLiteral(
        "SELECT * FROM projects ORDER BY id;\n"
        "SELECT * FROM keywords ORDER BY keyword_name, id;\n"
        "WITH RECURSIVE split(url, entry, rest) AS (\n"
        "  SELECT pro_url, '', IFNULL(engines, '') || ',' FROM projects\n"
        "  UNION ALL SELECT url, substr(rest, 1, instr(rest, ',') - 1), substr(rest, instr(rest, ',') + 1)\n"
        "  FROM split WHERE rest <> ''),\n"
        "entries(url, engine, area) AS (\n"
        "  SELECT url, substr(entry, 1, instr(entry, '_') - 1), substr(entry, instr(entry, '_') + 1)\n"
        "  FROM split WHERE entry <> ''\n"
        "  UNION SELECT DISTINCT pro_url, engine_name, language FROM engines\n"
        "  WHERE pro_url IN (SELECT pro_url FROM projects WHERE IFNULL(engines, '') = ''))\n"
        "SELECT e.* FROM keywords k JOIN entries x ON x.url = k.pro_id JOIN engines e ON e.id = (\n"
        "  SELECT id FROM engines WHERE +pro_url = k.pro_id AND keyword_id = k.keyword_name\n"
        "  AND +engine_name = x.engine AND +language = x.area ORDER BY nup_time DESC, id DESC LIMIT 1);\n");
}

double shellStartMs(const QString &file)
{
    double best = runShell(file, QStringLiteral(";\n"));
    for (int i = 1; i < 5; ++i)
        best = std::min(best, runShell(file, QStringLiteral(";\n")));
    return best;
}

QStringList queryPlan(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(SqlDb::instance()->database());
    QStringList steps;
    if (!query.prepare(QLatin1String("EXPLAIN QUERY PLAN ") + statement))
        return steps;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec())
        return steps;
    while (query.next())
        steps.append(query.value(QStringLiteral("detail")).toString());
    return steps;
}

bool printPlan(const char *name, const QString &statement, const QVariantList &values)
{
    const QStringList steps = queryPlan(statement, values);
    bool fullScan = false;
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("SCAN engines")))
            fullScan = true;
    }
    std::printf("plan %s: %s\n", name, qPrintable(steps.join(QLatin1String(" | "))));
    std::fflush(stdout);
    return fullScan;
}

namespace {

double statusMb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

} // namespace

namespace {

int countStatement(unsigned type, void *counter, void *, void *)
{
    if (type == SQLITE_TRACE_STMT)
        ++*static_cast<qint64 *>(counter);
    return 0;
}

} // namespace

StatementCounter::StatementCounter()
{
    // The Qt driver and this program share the system's SQLite library.
    m_handle = RowStatement::handleOf(SqlDb::instance()->database());
    if (m_handle &&
        sqlite3_trace_v2(static_cast<sqlite3 *>(m_handle), SQLITE_TRACE_STMT, countStatement, &m_count) != SQLITE_OK)
        m_handle = nullptr;
}

StatementCounter::~StatementCounter()
{
    // The connection may have closed first, and its handle with it: only the
    // connection open now, when it is the one counted, still has the trace.
    const SqlDb *db = SqlDb::existingInstance();
    if (m_handle && db && RowStatement::handleOf(db->database()) == m_handle)
        sqlite3_trace_v2(static_cast<sqlite3 *>(m_handle), 0, nullptr, nullptr);
}

double residentMb()
{
    return statusMb("VmRSS");
}

double peakMb()
{
    return statusMb("VmHWM");
}

bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

double shellBestMs(const QString &file, const QString &script)
{
    double best = shellMs(file, script);
    for (int i = 1; i < 3; ++i)
        best = std::min(best, shellMs(file, script));
    return best;
}

Timing timeRuns(int runs, const std::function<void()> &run, const std::function<void()> &prepare)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(elapsedMs(timer));
    }
    std::sort(times.begin(), times.end());
    return {times.first(), times.at(times.size() / 2)};
}

} // namespace BenchTools

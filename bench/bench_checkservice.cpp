// What the rank checking service itself costs, without network or waits:
// - a run of 5,000 jobs through a checker that does nothing: wall time of the
//   whole run, and GUI-thread processor time per reported job (the report and
//   its queued delivery to a receiver, as the main window gets it);
// - the start of a run of 10,000 jobs in competitor and proxy mode (50
//   profiles with 5 competitors each, 200 proxies, 2,000 assignment entries):
//   how long startCheck holds the GUI thread, and how long until the first
//   job runs.
// Each figure is the median of several runs.

#include "BenchTools.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/FakeChecker.h"
#include "support/InstalledChecker.h"
#include "support/RankDbFixture.h"
#include "support/TestWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.4f %s\n", name, value, unit);
}

// Runs the event loop until the run has ended and every queued report has
// reached its receiver.
bool runToTheEnd(KeywordCheckService &service, const QList<EngineItem *> &jobs, int *received)
{
    QEventLoop loop;
    bool finished = false;
    const auto check = [&] {
        if (finished && *received == jobs.size())
            loop.quit();
    };
    const QMetaObject::Connection a =
        QObject::connect(&service, &KeywordCheckService::checkServiceFinished, &loop, [&] {
            finished = true;
            check();
        });
    const QMetaObject::Connection b = QObject::connect(
        &service, &KeywordCheckService::engineItemChanged, &loop, [&](EngineItem *) { check(); }, Qt::QueuedConnection);
    service.startCheck(jobs);
    const bool ended = BenchTools::execWithin(loop, "the run's end and its reports");
    QObject::disconnect(a);
    QObject::disconnect(b);
    return ended;
}

bool serviceOverhead()
{
    const InstalledChecker noOp(QStringLiteral("Google"), [](KeywordCheckService &, EngineItem *) {});
    QObject owner;
    const QList<EngineItem *> jobs = makeJobs(&owner, BenchTools::scaled(5000, 500));
    KeywordCheckService service;
    int received = 0;
    // The main window takes each report through a queued connection.
    QObject::connect(
        &service, &KeywordCheckService::engineItemChanged, &owner, [&](EngineItem *) { ++received; },
        Qt::QueuedConnection);

    std::vector<double> wall;
    std::vector<double> guiPerJob;
    for (int run = 0; run < BenchTools::scaled(5, 1); ++run) {
        received = 0;
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = threadCpuMs();
        if (!runToTheEnd(service, jobs, &received))
            return false;
        guiPerJob.push_back((threadCpuMs() - cpuBefore) / jobs.size());
        wall.push_back(timer.nsecsElapsed() / 1e6);
    }
    print("service_5000_jobs_wall", median(wall), "ms");
    print("service_gui_cpu_per_reported_job", median(guiPerJob), "ms");
    return true;
}

bool runStart(RankDbFixture &fixture)
{
    SqlDb *db = fixture.db();
    const QStringList engines{QStringLiteral("Google"), QStringLiteral("Bing"), QStringLiteral("Yahoo"),
                              QStringLiteral("Ask"), QStringLiteral("AOL")};
    const auto profile = [](int i) { return QStringLiteral("http://site%1.example/").arg(i); };

    fixture.exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < 50; ++i) {
        QStringList competitors;
        for (int c = 0; c < 5; ++c)
            competitors << QStringLiteral("http://rival%1-%2.example/").arg(i).arg(c);
        fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, compe) VALUES(?, ?)"),
                     {profile(i), competitors.join(QLatin1Char(','))});
    }
    fixture.exec(QStringLiteral("COMMIT"));
    // 20 areas of 10 proxies; each area's list holds 100 entries, those of the
    // first five areas entries the jobs use.
    for (int area = 0; area < 20; ++area) {
        const QString country = QStringLiteral("Country%1").arg(area);
        for (int p = 0; p < 10; ++p) {
            db->addProxy(QStringLiteral("10.0.%1.%2").arg(area).arg(p + 1), 3128, country, QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QString(), QString(), QStringLiteral("Customize"));
        }
        QStringList entries;
        for (int i = 0; i < 50; ++i) {
            for (int j = 0; j < 2; ++j) {
                const QString where = area < 5 ? QStringLiteral("USA_English") : country + QLatin1String("_English");
                entries << profile(i) + QLatin1Char('#') + engines.at((area * 2 + j) % 5) + QLatin1Char('_') + where;
            }
        }
        db->setCountryProxyEngines(entries.join(QLatin1Char(',')), country);
    }
    QObject owner;
    KeywordCheckService::setProxyList(db->getProxies(&owner));

    QList<EngineItem *> jobs;
    for (int i = 0; i < 50; ++i) {
        for (int k = 0; k < BenchTools::scaled(40, 4); ++k) {
            for (const QString &engine : engines)
                jobs << makeJob(&owner, QStringLiteral("keyword %1").arg(k), engine, QStringLiteral("USA_English"),
                                profile(i));
        }
    }

    ProgramOptions *options = ProgramOptions::instance();
    options->setIsEnableCompetitorMode(true);
    options->setIsProxyMode(true);

    QElapsedTimer timer;
    std::atomic<qint64> firstJob{-1};
    const CheckerRegistry::Checker first = [&](KeywordCheckService &, EngineItem *) {
        qint64 none = -1;
        firstJob.compare_exchange_strong(none, timer.nsecsElapsed());
    };
    std::vector<std::unique_ptr<InstalledChecker>> installed;
    for (const QString &engine : engines)
        installed.push_back(std::make_unique<InstalledChecker>(engine, first));

    KeywordCheckService service;
    std::vector<double> blocking;
    std::vector<double> untilFirst;
    const qint64 limit = BenchTools::waitLimitMs();
    for (int run = 0; run < BenchTools::scaled(5, 1); ++run) {
        firstJob = -1;
        QEventLoop loop;
        const QMetaObject::Connection done =
            QObject::connect(&service, &KeywordCheckService::checkServiceFinished, &loop, &QEventLoop::quit);
        timer.start();
        service.startCheck(jobs);
        blocking.push_back(timer.nsecsElapsed() / 1e6);
        while (firstJob.load() < 0 && timer.elapsed() < limit)
            QCoreApplication::processEvents();
        if (firstJob.load() < 0)
            return BenchTools::fail(QStringLiteral("no job ran within %1 s of the start").arg(limit / 1000));
        untilFirst.push_back(firstJob.load() / 1e6);
        service.cancelKeywordCheck();
        const bool ended = BenchTools::execWithin(loop, "the cancelled run's end");
        QObject::disconnect(done);
        if (!ended)
            return false;
    }
    installed.clear();
    print("run_start_10000_jobs_blocking", median(blocking), "ms");
    print("run_start_10000_jobs_until_first_job", median(untilFirst), "ms");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Only the figures on the output; the database's set-up lines are noise.
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    RankDbFixture fixture(QStringLiteral("bench.db"));
    ProgramOptions::instance()->setDefault();
    TestWaits waits;
    return serviceOverhead() && runStart(fixture) ? 0 : 1;
}

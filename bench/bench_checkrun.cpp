// A rank run of 2,000 jobs (all five engines, delays at zero) against the fake
// engine server, beside curl fetching the very pages the run asked for from
// the same server over as many connections as the run has checks at once.
// The figures that matter are the run's time and processor time divided by
// curl's (the server's own processor time not counted); on a busy machine the
// processor time moves far less than the time does.

#include "BenchTools.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"
#include "settings/ProgramOptions.h"
#include "support/CheckRun.h"
#include "support/FakeChecker.h"
#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"
#include "support/TestWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <cstdio>

#include <sys/resource.h>

namespace {

struct Engine
{
    const char *name;
    const char *area;
    const char *host;
    const char *path;
    const char *fixture;
};

// Each engine's full-size result page, with the site among its results.
const Engine kEngines[] = {
    {"Google", "USA_English", "www.google.com", "/search", "google-organic.html"},
    {"Bing", "USA_English", "www.bing.com", "/search", "bing-organic.html"},
    {"Yahoo", "USA_English", "search.yahoo.com", "/search", "yahoo-title.html"},
    {"Ask", "USA_English", "www.ask.com", "/web", "ask.html"},
    {"AOL", "USA_English", "search.aol.com", "/aol/search", "aol.html"},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A line per request would be timed as well.
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    qRegisterMetaType<EngineItem *>();
    TestEnvironment environment;
    ProgramOptions *options = ProgramOptions::instance();
    options->setDefault();
    options->setResultDepth(100);
    options->setApplayDelayIndex(1);
    TestWaits noDelays;

    // The server answers on a thread of its own, for the run and for curl
    // alike, so neither shares it with the program it serves.
    const BenchTools::ServerThread serverThread;
    FakeEngineServer *server = serverThread.server();
    bool listening = false;
    BenchTools::onThreadOf(server, [&] {
        listening = server->listen();
        // Google, Bing and Yahoo share a path: the host tells them apart.
        for (const Engine &engine : kEngines)
            server->serve(QString::fromLatin1(engine.host), QString::fromLatin1(engine.path),
                          FakeResponse::fixture(QString::fromLatin1(engine.fixture)));
        server->routeCheckTraffic();
    });
    if (!listening) {
        std::fprintf(stderr, "the fake engine server does not listen\n");
        return 1;
    }

    const int connections = KeywordCheckService::threadPool()->maxThreadCount();
    const int jobCount = BenchTools::scaled(2000, 100);
    const int rounds = BenchTools::scaled(3, 1);
    // Each side runs three times, in turn, and keeps its best time: the
    // machine's other work adds to a time, it never takes away.
    double runMs = 0;
    double curlMs = 0;
    double runCpuMs = 0;
    double curlCpuMs = 0;
    int requests = 0;
    for (int round = 0; round < rounds; ++round) {
        QObject owner;
        QList<EngineItem *> jobs;
        for (int i = 0; i < jobCount; ++i) {
            const Engine &engine = kEngines[i % std::size(kEngines)];
            jobs << makeJob(&owner, QStringLiteral("blue widgets %1").arg(i), QString::fromLatin1(engine.name),
                            QString::fromLatin1(engine.area), QStringLiteral("http://www.example.com/"));
        }
        double serverCpu = 0;
        BenchTools::onThreadOf(server, [&] {
            server->clearRequests();
            serverCpu = BenchTools::threadProcessorMs();
        });
        const double cpuBefore = BenchTools::processorMs(RUSAGE_SELF);
        QElapsedTimer timer;
        timer.start();
        const int limit = BenchTools::waitLimitMs(600);
        const CheckRunReport report = runChecks(jobs, limit);
        const double ms = timer.nsecsElapsed() / 1e6;
        BenchTools::onThreadOf(server, [&] { serverCpu = BenchTools::threadProcessorMs() - serverCpu; });
        const double cpu = BenchTools::processorMs(RUSAGE_SELF) - cpuBefore - serverCpu;
        int found = 0;
        for (const EngineItem *job : jobs)
            found += job->nupRank > 0;
        if (report.finished != 1) {
            std::fprintf(stderr, "the run did not finish within %d s\n", limit / 1000);
            return 1;
        }
        if (found != jobCount) {
            std::fprintf(stderr, "the run did not find every rank: %d of %d\n", found, jobCount);
            return 1;
        }
        runMs = round == 0 ? ms : qMin(runMs, ms);
        runCpuMs = round == 0 ? cpu : qMin(runCpuMs, cpu);
        std::fprintf(stderr, "round %d run %.0f (processor %.0f)\n", round, ms, cpu);

        // The same requests, as the server saw them, for curl.
        QList<FakeRequest> asked;
        quint16 port = 0;
        BenchTools::onThreadOf(server, [&] {
            asked = server->requests();
            server->clearRequests();
            port = server->port();
        });
        requests = int(asked.size());
        QTemporaryDir dir;
        QFile config(dir.filePath(QStringLiteral("curl.conf")));
        if (!config.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write the curl configuration\n");
            return 1;
        }
        for (int i = 0; i < asked.size(); ++i) {
            const FakeRequest &request = asked.at(i);
            if (i > 0)
                config.write("next\n");
            config.write("url = \"http://127.0.0.1:" + QByteArray::number(port) + request.target + "\"\n");
            config.write("header = \"X-Pollwick-Host: " + request.host.toLatin1() + "\"\n");
            config.write("output = \"/dev/null\"\n");
        }
        config.close();

        QProcess curl;
        const double childrenBefore = BenchTools::processorMs(RUSAGE_CHILDREN);
        timer.restart();
        curl.start(QStringLiteral("curl"),
                   {QStringLiteral("--silent"), QStringLiteral("--fail"), QStringLiteral("--parallel"),
                    QStringLiteral("--parallel-immediate"), QStringLiteral("--parallel-max"),
                    QString::number(connections), QStringLiteral("--config"), config.fileName()});
        const bool curlDone = curl.waitForFinished(BenchTools::waitLimitMs(600));
        const double curlTime = timer.nsecsElapsed() / 1e6;
        int fetched = 0;
        BenchTools::onThreadOf(server, [&] { fetched = int(server->requests().size()); });
        if (!curlDone || curl.exitCode() != 0 || fetched != asked.size()) {
            std::fprintf(stderr, "curl failed (exit %d, %d of %d pages): %s\n", curl.exitCode(), fetched,
                         int(asked.size()), curl.readAllStandardError().constData());
            return 1;
        }
        const double curlCpu = BenchTools::processorMs(RUSAGE_CHILDREN) - childrenBefore;
        curlMs = round == 0 ? curlTime : qMin(curlMs, curlTime);
        curlCpuMs = round == 0 ? curlCpu : qMin(curlCpuMs, curlCpu);
        std::fprintf(stderr, "round %d curl %.0f (processor %.0f)\n", round, curlTime, curlCpu);
    }

    std::printf("checkrun_jobs: %d jobs\n", jobCount);
    std::printf("checkrun_requests: %d requests\n", requests);
    std::printf("checkrun_connections: %d connections\n", connections);
    std::printf("checkrun_run_time: %.0f ms\n", runMs);
    std::printf("checkrun_curl_time: %.0f ms\n", curlMs);
    std::printf("checkrun_run_processor_time: %.0f ms\n", runCpuMs);
    std::printf("checkrun_curl_processor_time: %.0f ms\n", curlCpuMs);
    std::printf("checkrun_jobs_per_second: %.0f jobs/s\n", jobCount / (runMs / 1000));
    std::printf("checkrun_versus_curl: %.2f times (target at most 1.5)\n", runMs / curlMs);
    std::printf("checkrun_processor_versus_curl: %.2f times (target at most 1.2)\n", runCpuMs / curlCpuMs);
    return 0;
}

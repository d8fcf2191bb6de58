// Storing an update run in the main window on a rank database of 20 profiles x
// 250 keywords x 5 entries x 180 days (4.5 million rank rows): a fake service
// reports all 25,000 results as checked, and each report costs the window's
// store, its save and its progress step with the event processing that keeps
// the window responsive. Once as the day's first run (a new row per result),
// then again later that day (each day's row rewritten). Offscreen.
//
//   bench_update_store [--file PATH]   work on a copy of an existing database

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "app/MainWindow.h"
#include "model/EngineItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/FakeServiceRun.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>

namespace {

struct Figures
{
    double totalMs = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
};

Figures storeRun(FakeServiceRun &run, const QList<EngineItem *> &jobs, TestClock &clock, const QDateTime &start,
                 int rank)
{
    QList<qint64> each;
    each.reserve(jobs.size());
    run.begin(int(jobs.size()));
    QElapsedTimer total;
    total.start();
    QElapsedTimer one;
    for (int i = 0; i < jobs.size(); ++i) {
        const QDateTime at = start.addMSecs(qint64(i) * 100);
        clock.setNow(at);
        one.start();
        run.finish(jobs.at(i), rank, at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        each.append(one.nsecsElapsed());
    }
    Figures figures;
    figures.totalMs = double(total.nsecsElapsed()) / 1e6;
    std::sort(each.begin(), each.end());
    figures.medianMs = double(each.at(each.size() / 2)) / 1e6;
    figures.p99Ms = double(each.at(each.size() * 99 / 100)) / 1e6;
    figures.maxMs = double(each.constLast()) / 1e6;
    return figures;
}

void print(const char *prefix, const char *name, double value, const char *unit)
{
    BenchTools::print(qPrintable(QLatin1String(prefix) + QLatin1String(name)), value, unit);
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::LoadedWithoutUpdateCheck);
    TestEnvironment &env = program.env();

    const RankFixtureGenerator::Size size = BenchTools::startupSize();
    const QString name = QStringLiteral("update.db");
    QString file = BenchTools::rankDatabase(QCoreApplication::arguments(), env, name, size);
    // A given file stays as it is: the run writes into a copy.
    if (file != env.filePath(name) && !file.isEmpty()) {
        if (!QFile::copy(file, env.filePath(name))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(file));
            return 1;
        }
        file = env.filePath(name);
    }
    if (file.isEmpty())
        return 1;
    if (!SqlDb::createInstance(file)->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }

    // The day after the file's newest rows.
    const QDate newest = BenchTools::rankFileFacts(QCoreApplication::arguments()).newestDay;
    if (!newest.isValid())
        return 1;
    const QDateTime firstRun(newest.addDays(1), QTime(8, 0));
    TestClock clock(firstRun);
    MainWindow window;
    if (!BenchTools::startMainWindow(window))
        return 1;
    FakeServiceRun run(window);
    const QList<EngineItem *> jobs = run.jobs();
    if (jobs.isEmpty()) {
        std::fprintf(stderr, "the file gives no engine results to store\n");
        return 1;
    }
    BenchTools::print("update_store_jobs", double(jobs.size()), "jobs");

    const Figures newDay = storeRun(run, jobs, clock, firstRun, 5);
    const Figures sameDay = storeRun(run, jobs, clock, firstRun.addSecs(6 * 3600), 6);
    for (const auto &[prefix, figures] :
         {std::pair{"update_store_new_day_", newDay}, {"update_store_same_day_", sameDay}}) {
        print(prefix, "total", figures.totalMs, "ms");
        print(prefix, "per_job_median", figures.medianMs, "ms");
        print(prefix, "per_job_p99", figures.p99Ms, "ms");
        // The longest the window went without serving its events.
        print(prefix, "per_job_max", figures.maxMs, "ms");
    }
    window.close();
    SqlDb::destroyInstance();
    return 0;
}

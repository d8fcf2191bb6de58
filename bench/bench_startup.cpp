// Start-up on a large rank database (4.5 million rank rows): the real program
// from its process start to the end of its history load, beside the sqlite3
// shell's read of the same newest rows on the same file (runs alternate,
// medians compared); then the main window in this process, from constructing
// it to the end of its history load, and the profile tree's build, with Group
// View off and on. Smaller files with half the keywords and a quarter of the
// days show how the time grows. Prints "name: value unit" lines.
//
//   bench_startup [--file PATH] [--runs N] [--program-only]
// --file: an existing rank database for the main run; --runs: program starts
// (5); --program-only: the program starts alone.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "app/MainWindow.h"
#include "model/SqlDb.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QSettings>

#include <algorithm>
#include <cstdio>

namespace {

void print(const QString &name, double value, const char *unit)
{
    BenchTools::print(qPrintable(name), value, unit);
}

// Notes when the window is disabled for its history load.
class LoadStart : public QObject
{
public:
    QElapsedTimer *clock = nullptr;
    qint64 at = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange && !static_cast<QWidget *>(watched)->isEnabled() && at < 0)
            at = clock->nsecsElapsed();
        return false;
    }
};

struct Figures
{
    double constructMs = 0;
    double historyMs = 0;
    double wallMs = 0;
    double flatTreeMs = 0;
    double groupTreeMs = 0;
    double residentAfterLoadMb = 0;
    double residentAfterReloadMb = 0;
    double residentAfterReloadsMb = 0;
    bool loaded = false;
};

Figures startOnce(bool groupView)
{
    Platform::nativeSettings()->setValue(QStringLiteral("mainwindow/keywordsgroup"), groupView);

    Figures figures;
    QElapsedTimer clock;
    LoadStart loadStart;
    loadStart.clock = &clock;
    clock.start();
    MainWindow window;
    figures.constructMs = clock.nsecsElapsed() / 1e6;
    window.installEventFilter(&loadStart);
    if (!BenchTools::startMainWindow(window))
        return figures;
    figures.loaded = true;
    const qint64 end = clock.nsecsElapsed();
    figures.wallMs = end / 1e6;
    figures.historyMs = (end - loadStart.at) / 1e6;

    // Refills of the tree alone: into the other view and back.
    QAction *groupSwitch = window.findChild<QAction *>(QStringLiteral("actionKeywords_In_Group"));
    QElapsedTimer tree;
    tree.start();
    groupSwitch->trigger();
    const double away = tree.nsecsElapsed() / 1e6;
    tree.restart();
    groupSwitch->trigger();
    const double back = tree.nsecsElapsed() / 1e6;
    figures.groupTreeMs = groupView ? back : away;
    figures.flatTreeMs = groupView ? away : back;

    // Each reload reads every keyword's history anew; the old records go.
    figures.residentAfterLoadMb = BenchTools::residentMb();
    // A reload holds two loads at its end, so the first one raises the mark;
    // later ones must not.
    QMetaObject::invokeMethod(&window, "refreshDataFromDb");
    figures.residentAfterReloadMb = BenchTools::residentMb();
    for (int i = 0; i < 9; ++i)
        QMetaObject::invokeMethod(&window, "refreshDataFromDb");
    figures.residentAfterReloadsMb = BenchTools::residentMb();
    window.close();
    return figures;
}

// The real program as a user starts it (offscreen here, with its splash),
// timed from its process start to its "History loaded" line; the shell reads
// the rows that load reads. Processor times beside the wall times, which a
// loaded machine stretches far more.
bool programStarts(const QString &file, int runs)
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/pollwick");
    ProgramOptions *options = ProgramOptions::instance();
    options->setDataFilePath(file);
    options->save();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pollwick.app.info=true;qt.*=false"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    const QString script = BenchTools::newestRowsScript();
    QList<double> wall;
    QList<double> cpu;
    QList<double> shellWall;
    QList<double> shellCpu;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        const double cpuBefore = BenchTools::processorMs(true);
        QElapsedTimer timer;
        timer.start();
        process.start(program, {QStringLiteral("-forcenewinstance")});
        QByteArray output;
        bool loaded = false;
        const int limit = BenchTools::waitLimitMs(120);
        while (!loaded && timer.elapsed() < limit && process.waitForReadyRead(int(limit - timer.elapsed()))) {
            output += process.readAll();
            loaded = output.contains("pollwick.app: History loaded:");
        }
        const double ms = BenchTools::elapsedMs(timer);
        process.kill();
        process.waitForFinished();
        if (!loaded) {
            std::fprintf(stderr, "the program did not report its history load:\n%s\n", output.constData());
            return false;
        }
        wall.append(ms);
        cpu.append(BenchTools::processorMs(true) - cpuBefore);
        shellWall.append(BenchTools::shellMs(file, script));
        shellCpu.append(BenchTools::lastShellProcessorMs());
    }
    print(QStringLiteral("program_starts"), runs, "runs");
    print(QStringLiteral("program_start_to_history_loaded_median"), BenchTools::median(wall), "ms");
    print(QStringLiteral("program_start_to_history_loaded_best"), BenchTools::best(wall), "ms");
    print(QStringLiteral("program_start_to_history_loaded_worst"), *std::max_element(wall.cbegin(), wall.cend()), "ms");
    print(QStringLiteral("sqlite3_shell_newest_rows_median"), BenchTools::median(shellWall), "ms");
    print(QStringLiteral("sqlite3_shell_newest_rows_best"), BenchTools::best(shellWall), "ms");
    print(QStringLiteral("ratio_program_startup"), BenchTools::median(wall) / BenchTools::median(shellWall), "x");
    print(QStringLiteral("program_start_to_history_loaded_processor_median"), BenchTools::median(cpu), "ms");
    print(QStringLiteral("sqlite3_shell_newest_rows_processor_median"), BenchTools::median(shellCpu), "ms");
    print(QStringLiteral("ratio_program_startup_processor"), BenchTools::median(cpu) / BenchTools::median(shellCpu),
          "x");
    return true;
}

bool run(const QString &label, const QString &path, bool withTree)
{
    if (path.isEmpty())
        return false;
    SqlDb::createInstance(path);
    for (bool groupView : {false, true}) {
        const QString name = label + (groupView ? QStringLiteral("_groupview") : QString());
        const Figures figures = startOnce(groupView);
        if (!figures.loaded) {
            SqlDb::destroyInstance();
            return false;
        }
        print(name + QStringLiteral("_construct"), figures.constructMs, "ms");
        print(name + QStringLiteral("_history_load"), figures.historyMs, "ms");
        // Construction and history load, without the 200 ms the window waits
        // before loading so it is drawn first.
        print(name + QStringLiteral("_startup_work"), figures.constructMs + figures.historyMs, "ms");
        print(name + QStringLiteral("_startup_wall"), figures.wallMs, "ms");
        if (withTree && !groupView) {
            print(label + QStringLiteral("_tree_build"), figures.flatTreeMs, "ms");
            print(label + QStringLiteral("_groupview_tree_build"), figures.groupTreeMs, "ms");
            print(label + QStringLiteral("_resident_after_load"), figures.residentAfterLoadMb, "MB");
            print(label + QStringLiteral("_resident_after_1_reload"), figures.residentAfterReloadMb, "MB");
            print(label + QStringLiteral("_resident_after_10_reloads"), figures.residentAfterReloadsMb, "MB");
        }
    }
    SqlDb::destroyInstance();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::LoadedWithoutUpdateCheck);
    TestEnvironment &env = program.env();

    const RankFixtureGenerator::Size size = BenchTools::startupSize();
    const QStringList arguments = QCoreApplication::arguments();
    const bool given = arguments.contains(QStringLiteral("--file"));
    const QString main = BenchTools::rankDatabase(arguments, env, QStringLiteral("startup.db"), size);
    if (main.isEmpty())
        return 1;
    const int runs =
        qMax(1, BenchTools::optionValue(arguments, QStringLiteral("--runs"), QString::number(BenchTools::scaled(5, 1)))
                    .toInt());
    if (!programStarts(main, runs))
        return 1;
    if (arguments.contains(QStringLiteral("--program-only")))
        return 0;
    // The peak of the start-ups alone, not of writing the file.
    BenchTools::resetPeak();
    if (!run(QStringLiteral("startup"), main, true))
        return 1;
    print(QStringLiteral("startup_peak_memory"), BenchTools::peakMb(), "MB");

    if (given)
        return 0;
    // Half the keywords should take about half as long; a quarter of the days
    // about as long.
    RankFixtureGenerator::Size halfKeywords = size;
    halfKeywords.keywords = size.keywords / 2;
    RankFixtureGenerator::Size quarterDays = size;
    quarterDays.days = size.days / 4;
    const bool ok = run(QStringLiteral("half_keywords"),
                        BenchTools::makeRankDatabase(env, QStringLiteral("half-keywords.db"), halfKeywords), false) &&
                    run(QStringLiteral("quarter_days"),
                        BenchTools::makeRankDatabase(env, QStringLiteral("quarter-days.db"), quarterDays), false);
    return ok ? 0 : 1;
}

// Start-up of the main window on a large rank database: from constructing the
// window to the end of its history load, and the profile tree's build, with
// Group View off and on. Smaller files with half the keywords and a quarter of
// the days show how the time grows. Prints "name: value unit" lines.
//
//   bench_startup [--file PATH]   use an existing rank database for the main run

#include "BenchTools.h"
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
#include <QSettings>
#include <QSignalSpy>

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
    QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
    if (!loaded.wait(600000)) {
        std::fprintf(stderr, "the history load did not finish\n");
        return figures;
    }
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

void run(const QString &label, const QString &path, bool withTree)
{
    SqlDb::createInstance(path);
    for (bool groupView : {false, true}) {
        const QString name = label + (groupView ? QStringLiteral("_groupview") : QString());
        const Figures figures = startOnce(groupView);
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
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "pollwick.*=false;qt.*=false");
    QApplication app(argc, argv);
    TestEnvironment env;
    ProgramOptions::instance()->load();
    ProgramOptions::instance()->setCheckForUpdatesOnStartup(false);
    ProgramOptions::instance()->save();

    const RankFixtureGenerator::Size size = BenchTools::startupSize();
    const QStringList arguments = QCoreApplication::arguments();
    const bool given = arguments.contains(QStringLiteral("--file"));
    const QString main = BenchTools::rankDatabase(arguments, env, QStringLiteral("startup.db"), size);
    if (main.isEmpty())
        return 1;
    // The peak of the start-ups alone, not of writing the file.
    BenchTools::resetPeak();
    run(QStringLiteral("startup"), main, true);
    print(QStringLiteral("startup_peak_memory"), BenchTools::peakMb(), "MB");

    if (given)
        return 0;
    // Half the keywords should take about half as long; a quarter of the days
    // about as long.
    RankFixtureGenerator::Size halfKeywords = size;
    halfKeywords.keywords = 125;
    run(QStringLiteral("half_keywords"),
        BenchTools::makeRankDatabase(env, QStringLiteral("half-keywords.db"), halfKeywords), false);
    RankFixtureGenerator::Size quarterDays = size;
    quarterDays.days = 45;
    run(QStringLiteral("quarter_days"),
        BenchTools::makeRankDatabase(env, QStringLiteral("quarter-days.db"), quarterDays), false);
    return 0;
}

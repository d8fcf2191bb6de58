#include "OffscreenProgram.h"

#include "BenchTools.h"
#include "app/MainWindow.h"
#include "settings/ProgramOptions.h"

#include <QSignalSpy>

namespace BenchTools {

OffscreenProgram::Platform::Platform(const char *loggingRules)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", loggingRules);
}

OffscreenProgram::OffscreenProgram(int &argc, char **argv, StartOptions options, const char *loggingRules)
    : m_platform(loggingRules)
    , m_app(argc, argv)
{
    ProgramOptions *programOptions = ProgramOptions::instance();
    switch (options) {
    case StartOptions::Defaults:
        programOptions->setDefault();
        break;
    case StartOptions::Loaded:
        programOptions->load();
        break;
    case StartOptions::LoadedWithoutUpdateCheck:
        programOptions->load();
        programOptions->setCheckForUpdatesOnStartup(false);
        programOptions->save();
        break;
    }
}

bool startMainWindow(MainWindow &window, int fullSeconds)
{
    QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
    window.show();
    return waitForSignal(loaded, 0, "the main window's history load", fullSeconds);
}

} // namespace BenchTools

#include "OffscreenProgram.h"

#include "settings/ProgramOptions.h"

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

} // namespace BenchTools

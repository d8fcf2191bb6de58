#pragma once

#include "support/TestEnvironment.h"

#include <QApplication>

class MainWindow;

namespace BenchTools {

// How the options of a window benchmark start.
enum class StartOptions {
    // The defaults, nothing read or written.
    Defaults,
    // Read from the environment's options file, nothing written.
    Loaded,
    // Read, the update check at start-up turned off and written back, so no
    // main window (nor program) started later checks.
    LoadedWithoutUpdateCheck,
};

// What a window benchmark runs in, made in this order: the offscreen platform
// unless QT_QPA_PLATFORM names another, the logging rules, the application, a
// TestEnvironment and the options as asked. The rules go through
// QT_LOGGING_RULES, so a program the benchmark starts logs alike.
class OffscreenProgram
{
public:
    // Every category of the program and of Qt silent.
    static constexpr const char *kNoLogging = "pollwick.*=false;qt.*=false";

    // The rules as QT_LOGGING_RULES takes them, separated by ';'.
    OffscreenProgram(int &argc, char **argv, StartOptions options, const char *loggingRules = kNoLogging);
    OffscreenProgram(const OffscreenProgram &) = delete;
    OffscreenProgram &operator=(const OffscreenProgram &) = delete;

    TestEnvironment &env() { return m_env; }

private:
    // Set before the application is made, which reads both.
    struct Platform
    {
        explicit Platform(const char *loggingRules);
    };

    Platform m_platform;
    QApplication m_app;
    TestEnvironment m_env;
};

// Brings the main window up as the program's start does: shown, which starts
// its history load, and that load waited for (within the wait limit). False,
// said on standard error, when the load did not finish.
bool startMainWindow(MainWindow &window, int fullSeconds = 600);

} // namespace BenchTools

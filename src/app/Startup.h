#pragma once

#include <QString>
#include <QStringList>

// What the program entry decides before any window exists.
namespace Startup {

// How long a later start waits for the running instance to take its message.
constexpr int handOverTimeoutMs = 5000;

// "Pollwick " and the version: starts hand over only within one version.
QString applicationId();

struct Arguments
{
    bool noSplash = false;
    bool forceNewInstance = false;
    // "-debug": the debug lines of every area are written (Logging).
    bool debug = false;
    // Every argument that is not a switch, each followed by a line break.
    QString message;
};

// Reads the arguments after the program's name. The switches are compared
// whole and with letter case; "-forceCheckUpdates" is accepted and dropped.
Arguments parseArguments(const QStringList &arguments);

// The text of a style-sheet file or resource: its bytes up to the first NUL,
// read as Latin-1. Empty when the file cannot be read.
QString readStyleSheet(const QString &path);

} // namespace Startup

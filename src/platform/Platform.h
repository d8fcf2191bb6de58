#pragma once

#include <QString>

#include <memory>

class QSettings;

// What the program would take from the operating system, written for Linux.
namespace Platform {

// Organisation and application name "Pollwick"; set before any path is computed.
void setApplicationIdentity();

// The per-user folder of the settings: $APPDATA/Pollwick when APPDATA is set,
// else the generic configuration folder + "/Pollwick". Created with mode 0700.
QString perUserFolder();

// The default rank database: the application's local data folder + "/data.db".
// The folder is created, since SQLite does not create folders.
QString defaultDataFilePath();

// The default folder of exports and automatic reports: Documents + "/Pollwick".
QString defaultExportFolder();

// <prefix>/share/pollwick/languages when installed, else the program's folder
// + "/languages".
QString languagesFolder();

// Creates the folder (with parents) and restricts it to its owner.
bool makePrivateFolder(const QString &path);

// The native settings store (organisation and application "Pollwick"); the
// window layout group "mainwindow" lives there.
std::unique_ptr<QSettings> nativeSettings();

// There is no Windows version on this platform.
bool isWindowsVistaOrLater();

// One per-user temporary folder of mode 0700 for this run, removed at exit.
// Empty when it cannot be created.
QString privateTempFolder();

// Start with the system: an XDG autostart entry whose Exec passes "-db".
QString autostartEntryPath();
// One argument of a desktop entry's Exec line, quoted and escaped so that the
// desktop hands it to the program unchanged.
QString desktopExecArgument(const QString &argument);
bool setStartWithSystem(bool enabled, QString *error = nullptr);
bool startsWithSystem();

} // namespace Platform

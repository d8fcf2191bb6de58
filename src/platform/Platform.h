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

// The default rank database: the generic data folder + "/Pollwick/data.db"
// (~/.local/share/Pollwick/data.db). The folder is created with mode 0700,
// since SQLite does not create folders.
QString defaultDataFilePath();

// Where earlier builds put the default rank database: the application's data
// folder, which names the organisation and the application both
// (~/.local/share/Pollwick/Pollwick/data.db). Nothing is created.
QString olderDefaultDataFilePath();

// Moves a rank database left at the older default path, with its write-ahead
// log, shared-memory and rollback-journal files, to the default path, when
// nothing is there yet; the emptied older folder goes too. Call before any
// connection to either file is open. When both paths hold a database neither
// is touched (a warning says so). False only when a move failed.
bool moveOlderDefaultDataFile();

// The default folder of exports and automatic reports: Documents + "/Pollwick".
QString defaultExportFolder();

// <prefix>/share/pollwick/languages when installed, else the program's folder
// + "/languages".
QString languagesFolder();

// Creates the folder (with parents) and restricts it to its owner.
bool makePrivateFolder(const QString &path);

// Makes a folder the user writes into (exports, reports and their pictures)
// when it is missing: every folder made on the way is private to the user
// (0700); folders that exist already, the user's own choice, keep their mode.
// False, with the reason in `error` (translated), when it is not a folder and
// cannot be made one.
bool makeUserFolder(const QString &path, QString *error = nullptr);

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
// Whether the desktop starts a program from an entry naming this path. GLib
// takes the path from Exec before it expands "%%" and then finds no such file,
// so an entry for a path that holds "%" never starts.
bool desktopCanStart(const QString &program);
// Writes the entry for the program (see setStartWithSystemProgram), or
// removes it; false with the reason when the file could not be changed. For a
// program the desktop cannot start, the entry names a symbolic link to it in
// the per-user folder instead, when that path can be started; `started` gets
// the path the entry names, which the caller checks with desktopCanStart.
bool setStartWithSystem(bool enabled, QString *error = nullptr, QString *started = nullptr);
bool startsWithSystem();
// The program the entry starts: this program's file, unless another path was
// set here (tests use a path with blanks and quotes); empty goes back to it.
void setStartWithSystemProgram(const QString &path);

// Starts the platform's updater program with the install script. Returns
// whether anything was started: this platform has no updater, so nothing is.
bool startUpdater(const QString &program, const QString &scriptPath, const QString &workingFolder);

} // namespace Platform

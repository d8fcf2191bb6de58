/*
 * Works out the paths the program uses on Linux, creates folders with owner-only access and writes
 * the autostart entry. The standard locations are mostly joined with a fixed folder name; the
 * older database path instead depends on the application's names, so setApplicationIdentity() has
 * to run before it is asked for. setStartWithSystem() combines several of the helpers: it picks
 * the program's path, puts a symbolic link in its place when the desktop could not start it,
 * escapes the result and saves the entry.
 */
#include "Platform.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/stat.h>

namespace {
const QString kName = QStringLiteral("Pollwick");

// A function-local static, built on first use; the reference lets the setter and
// setStartWithSystem() share one string.
QString &startWithSystemProgram()
{
    static QString path;
    return path;
}
} // namespace

void Platform::setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(kName);
    QCoreApplication::setApplicationName(kName);
}

bool Platform::makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    QDir dir(path);
    if (!dir.exists() && !dir.mkpath(QStringLiteral("."))) {
        qCWarning(lcPlatform) << "Cannot create folder" << path;
        return false;
    }
    // Failing to restrict the folder is only logged; the result still says that the folder exists.
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qCWarning(lcPlatform) << "Cannot restrict folder" << path;
    return true;
}

bool Platform::makeUserFolder(const QString &path, QString *error)
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.trimmed().isEmpty())
        return fail(QCoreApplication::translate("Platform", "no folder is named"));
    if (QFileInfo(path).isDir())
        return true;

    // The folders to make, outermost first, up to the nearest one that exists.
    QStringList missing;
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    // With only /home/u present, /home/u/a/b leaves `missing` as /home/u/a, /home/u/a/b and
    // `existing` as /home/u. exists() follows links and is false for a dangling one, so the
    // isSymLink() test stops the walk there and the folder check below refuses it.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        missing.prepend(existing);
        const QString parent = QFileInfo(existing).path();
        // The root is its own parent, so the walk has to end there.
        if (parent == existing)
            break;
        existing = parent;
    }
    if (!QFileInfo(existing).isDir())
        return fail(
            QCoreApplication::translate("Platform", "%1 is not a folder").arg(QDir::toNativeSeparators(existing)));
    for (const QString &folder : std::as_const(missing)) {
        // The mode is given at creation, so the folder is never open to others, not even briefly.
        // EEXIST is accepted because another process may have made the folder since the walk;
        // should it be a plain file, the last check catches it.
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            // Read before logging, which may change errno.
            const QString reason = qt_error_string(errno);
            qCWarning(lcPlatform).noquote() << "Cannot create folder" << folder << "-" << reason;
            return fail(reason);
        }
    }
    return QFileInfo(path).isDir() ||
           fail(QCoreApplication::translate("Platform", "%1 is not a folder").arg(QDir::toNativeSeparators(path)));
}

QString Platform::perUserFolder()
{
    const QByteArray appData = qgetenv("APPDATA");
    QString folder;
    if (!appData.isEmpty())
        folder = QString::fromLocal8Bit(appData) + QStringLiteral("/Pollwick");
    else
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pollwick");
    makePrivateFolder(folder);
    return folder;
}

QString Platform::defaultDataFilePath()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pollwick");
    makePrivateFolder(folder);
    return folder + QStringLiteral("/data.db");
}

QString Platform::olderDefaultDataFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/data.db");
}

bool Platform::moveOlderDefaultDataFile()
{
    const QString older = olderDefaultDataFilePath();
    const QString current = defaultDataFilePath();
    // Having nothing to move counts as success.
    if (older == current || !QFile::exists(older))
        return true;
    if (QFile::exists(current)) {
        qCWarning(lcPlatform).noquote() << "Two rank databases:" << older << "and" << current
                                        << "- neither is moved; the options say which one is used";
        return true;
    }

    // The log and the journals first: a move cut short leaves the database
    // where it was, and the next start finishes it. A log without its
    // database at the new place is what such a move left behind.
    for (const char *suffix : {"-wal", "-shm", "-journal", ""}) {
        const QString from = older + QLatin1String(suffix);
        const QString to = current + QLatin1String(suffix);
        // A side file that an interrupted move already took across is missing here, so it is
        // skipped and its copy at the new path stays.
        if (!QFile::exists(from))
            continue;
        // QFile::rename does not overwrite, so a leftover side file has to go first. The empty
        // suffix, the database itself, makes `*suffix` zero, so a database at the new path is
        // never deleted here.
        if (*suffix && QFile::exists(to) && !QFile::remove(to)) {
            qCWarning(lcPlatform).noquote() << "Cannot replace" << to << "- the rank database stays at" << older;
            return false;
        }
        if (!QFile::rename(from, to)) {
            qCWarning(lcPlatform).noquote() << "Cannot move" << from << "to" << to;
            return false;
        }
    }
    qCInfo(lcPlatform).noquote() << "Moved the rank database from" << older << "to" << current;
    // Only an empty folder goes.
    QDir().rmdir(QFileInfo(older).absolutePath());
    return true;
}

QString Platform::defaultExportFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Pollwick");
}

QString Platform::languagesFolder()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    // An installed program lives in <prefix>/bin; its packs in <prefix>/share.
    const QString installed = QDir::cleanPath(appDir + QStringLiteral("/../share/pollwick/languages"));
    // A program in /usr/bin looks in /usr/share/pollwick/languages; without that folder, as in a
    // build tree, the one beside the program is used.
    if (QFileInfo(installed).isDir())
        return installed;
    return appDir + QStringLiteral("/languages");
}

std::unique_ptr<QSettings> Platform::nativeSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, kName, kName);
}

bool Platform::isWindowsVistaOrLater()
{
    return false;
}

QString Platform::privateTempFolder()
{
    // QTemporaryDir creates its folder with mode 0700 under a unique name.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/pollwick-XXXXXX"));
    // The static folder is made on the first call and shared by later ones; a failed creation is
    // not tried again.
    return dir.isValid() ? dir.path() : QString();
}

QString Platform::autostartEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/pollwick.desktop");
}

QString Platform::desktopExecArgument(const QString &argument)
{
    // Inside a quoted argument of Exec, a backslash, " ` and $ take a backslash.
    QString quoted = argument;
    // Backslashes go first, or the ones added for the other characters would be doubled within
    // this pass. Over both passes one backslash becomes two and then four, and $ becomes \$ and
    // then \\$. The newline is replaced after the second doubling, so its \n keeps a single
    // backslash.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('`'), QStringLiteral("\\`"))
        .replace(QLatin1Char('$'), QStringLiteral("\\$"));
    // The value is read as a string before it is split into arguments, which
    // halves every backslash again; "%" would start a field code.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
        .replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The enclosing quotes come last so that they are not escaped themselves.
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool Platform::desktopCanStart(const QString &program)
{
    return !program.contains(QLatin1Char('%'));
}

bool Platform::setStartWithSystem(bool enabled, QString *error, QString *started)
{
    const QString path = autostartEntryPath();
    // Only a link this program made is ever replaced or removed.
    const QString link = perUserFolder() + QStringLiteral("/autostart-pollwick");
    // Done for both cases: disabling clears the link away, and enabling makes a fresh one if the
    // current path needs it. isSymLink() is also true for a link whose target is gone.
    if (QFileInfo(link).isSymLink())
        QFile::remove(link);
    if (!enabled) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            if (error)
                *error = QFile(path).errorString();
            return false;
        }
        return true;
    }

    QDir().mkpath(QFileInfo(path).absolutePath());
    QString program =
        startWithSystemProgram().isEmpty() ? QCoreApplication::applicationFilePath() : startWithSystemProgram();
    // The link helps only if its own path has no "%". Anything still at that path is not a link
    // removed above, so it is left alone. When no link is made, the entry names the original path,
    // which the caller sees through `started`.
    if (!desktopCanStart(program) && desktopCanStart(link) && !QFileInfo::exists(link)) {
        if (QFile::link(program, link))
            program = link;
        else
            qCWarning(lcPlatform) << "Cannot link" << link << "to the program";
    }
    if (started)
        *started = program;
    // The path goes in with a single arg() call; a second one could take a "%" and digit inside
    // the path for a place marker.
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Pollwick\n"
                                         "Exec=%1 -db\n"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(desktopExecArgument(program));
    // QSaveFile writes to a temporary file and replaces the entry only in commit(), so a failed
    // write leaves the previous entry whole. A folder that could not be made above shows up here
    // as a failed open.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool Platform::startsWithSystem()
{
    // Only the file's presence counts; its contents, including the program it names, are not read.
    return QFile::exists(autostartEntryPath());
}

void Platform::setStartWithSystemProgram(const QString &path)
{
    startWithSystemProgram() = path;
}

bool Platform::startUpdater(const QString &program, const QString &scriptPath, const QString &workingFolder)
{
    // Releases for this platform come as signed installers instead.
    qCDebug(lcPlatform).noquote() << "No updater to start:" << program << scriptPath << "in" << workingFolder;
    return false;
}

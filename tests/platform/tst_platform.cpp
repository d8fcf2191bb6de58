/*
 * Checks the platform layer: the replaceable clock, the folders and their modes, the autostart
 * entry, error reports, waits that can be cut short, the move of an older data file and the
 * logging categories. init makes a new TestEnvironment before each test function and each data
 * row, and cleanup drops it, so rows do not see each other's files. The error handler, the
 * autostart program and the log filter rules belong to the whole process, so the tests that change
 * them put them back themselves. Paths are compared with what QStandardPaths gives and, for
 * several of them, with the test's home folder.
 */
#include "platform/Clock.h"
#include "platform/ErrorReporter.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "platform/WaitCancel.h"
#include "platform/Waits.h"
#include "support/DbSeams.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"
#include "support/Watchdog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

namespace {

// The permission bits of a path, or -1 when it does not exist.
int modeOf(const QString &path)
{
    // stat follows symbolic links, so for a link this gives the mode of its target, and a link
    // without a target counts as not existing.
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // The mask drops the file type but keeps the set-user-ID, set-group-ID and sticky bits, so a
    // folder with one of those set does not compare equal to 0700.
    return int(info.st_mode & 07777);
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clockSeam();
    void perUserFolder_data();
    void perUserFolder();
    void defaultFolders();
    void userFolders_data();
    void userFolders();
    void startWithSystem();
    void startWithSystemFails();
    void startWithSystemAvoidsPercent_data();
    void startWithSystemAvoidsPercent();
    void desktopExecArgument_data();
    void desktopExecArgument();
    void privateTempFolder();
    void errorReporter();
    void waitsEndAtTheirCancel_data();
    void waitsEndAtTheirCancel();
    void waitsEndWhenTheApplicationQuits_data();
    void waitsEndWhenTheApplicationQuits();
    void olderDataFileMoves_data();
    void olderDataFileMoves();
    void debugLinesOffUnlessAsked();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestPlatform::init()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestPlatform::cleanup()
{
    m_env.reset();
}

void TestPlatform::clockSeam()
{
    {
        TestClock clock(QDateTime(QDate(2024, 2, 28), QTime(23, 59, 30)));
        QCOMPARE(Clock::now(), QDateTime(QDate(2024, 2, 28), QTime(23, 59, 30)));
        QCOMPARE(Clock::today(), QDate(2024, 2, 28));
        // Sixty seconds from 23:59:30 on February 28 lead to 00:00:30 on the 29th, as 2024 is a
        // leap year. One more day gives March 1 with the time of day unchanged.
        clock.advanceSecs(60);
        QCOMPARE(Clock::today(), QDate(2024, 2, 29));
        clock.advanceDays(1);
        QCOMPARE(Clock::now(), QDateTime(QDate(2024, 3, 1), QTime(0, 0, 30)));
    }
    // The block above has ended and destroyed the TestClock, so the system clock must be the one
    // in use again.
    QVERIFY(dynamic_cast<SystemClock *>(Clock::instance()));
}

void TestPlatform::perUserFolder_data()
{
    QTest::addColumn<bool>("appDataSet");
    QTest::addColumn<bool>("existedOpen"); // the folder is there already, readable by all

    QTest::newRow("APPDATA set") << true << false;
    QTest::newRow("APPDATA not set") << false << false;
    QTest::newRow("folder there, open to all") << true << true;
}

void TestPlatform::perUserFolder()
{
    QFETCH(bool, appDataSet);
    QFETCH(bool, existedOpen);

    QString expected = m_env->appDataFolder() + QStringLiteral("/Pollwick");
    if (!appDataSet) {
        // Without the variable the folder falls back to the generic configuration location. The
        // check that this lies below the test's home comes before the call that makes the folder,
        // so a real account's folder is not touched.
        qunsetenv("APPDATA");
        expected =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Pollwick");
        QVERIFY(expected.startsWith(m_env->homeFolder() + QLatin1Char('/')));
    }
    if (existedOpen) {
        QVERIFY(QDir().mkpath(expected));
        // Mode 0755: others can read and enter the folder before the call.
        QVERIFY(QFile::setPermissions(expected, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                    QFile::ExeOther));
    }

    QCOMPARE(Platform::perUserFolder(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    // The call makes the folder when it is missing and also tightens one that is already there:
    // 0755 in the last row becomes 0700. makeUserFolder differs, as it leaves the mode of an
    // existing folder alone.
    QCOMPARE(modeOf(expected), 0700);
}

void TestPlatform::defaultFolders()
{
    // The slash at the end matters for startsWith: without it a neighbour such as "/home/ab" would
    // pass as lying under "/home/a".
    const QString home = m_env->homeFolder() + QLatin1Char('/');
    const QString programFolder = QCoreApplication::applicationDirPath();

    // ~/.local/share/Pollwick/data.db, as the README says; the application's
    // data folder would name Pollwick twice.
    const QString dataFile = Platform::defaultDataFilePath();
    QCOMPARE(dataFile, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/Pollwick/data.db"));
    // This is the place with the name twice, which moveOlderDefaultDataFile looks at.
    QCOMPARE(Platform::olderDefaultDataFilePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                 QStringLiteral("/Pollwick/Pollwick/data.db"));
    QVERIFY(dataFile.startsWith(home));
    QVERIFY(!dataFile.startsWith(programFolder));
    // SQLite would not create the folder itself.
    QCOMPARE(modeOf(QFileInfo(dataFile).path()), 0700);

    const QString exports = Platform::defaultExportFolder();
    QCOMPARE(exports,
             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Pollwick"));
    QVERIFY(exports.startsWith(home));
    QVERIFY(!exports.startsWith(programFolder));

    // The settings file name is fixed here because a different organisation or application name
    // would make existing settings disappear from the user's view.
    QCOMPARE(Platform::nativeSettings()->fileName(),
             QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/Pollwick/Pollwick.conf"));
}

void TestPlatform::userFolders_data()
{
    QTest::addColumn<QString>("path"); // under the temporary folder
    QTest::addColumn<bool>("made");
    // "@" stands for the root folder, which is known only once the environment exists; the test
    // puts the real path in its place.
    QTest::addColumn<QString>("reason");          // its start, when not made
    QTest::addColumn<QStringList>("madeFolders"); // each of mode 0700

    // A fresh account's Documents/Pollwick: neither exists yet.
    QTest::newRow("missing, with its parent")
        << "Documents/Pollwick" << true << "" << QStringList{"Documents", "Documents/Pollwick"};
    QTest::newRow("missing below a folder that exists")
        << "shared/Pollwick" << true << "" << QStringList{"shared/Pollwick"};
    QTest::newRow("exists: its mode stays") << "shared" << true << "" << QStringList();
    // The reason names the regular file that blocks the way, not the missing folders below it that
    // the caller asked for.
    QTest::newRow("under a regular file")
        << "not-a-folder/sub/reports" << false << "@/not-a-folder is not a folder" << QStringList();
    QTest::newRow("a regular file") << "not-a-folder" << false << "@/not-a-folder is not a folder" << QStringList();
    QTest::newRow("no name") << "" << false << "no folder is named" << QStringList();
}

void TestPlatform::userFolders()
{
    QFETCH(QString, path);
    QFETCH(bool, made);
    QFETCH(QString, reason);
    QFETCH(QStringList, madeFolders);

    const QString root = m_env->filePath(QStringLiteral("user"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/shared")));
    // The mode is set to 0755 outright because the one mkpath gives depends on the umask, and the
    // last check compares it exactly.
    QVERIFY(QFile::setPermissions(root + QStringLiteral("/shared"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                      QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // The call is made for its side effect: it leaves the regular file "not-a-folder" under root,
    // which two of the rows build on.
    DbSeams::pathUnderRegularFile(root, QStringLiteral("x"));
    // An empty path must stay empty. Joined to root it would name a folder that exists, and the
    // "no name" row would test something else.
    const QString full = path.isEmpty() ? QString() : root + QLatin1Char('/') + path;

    QString error;
    QCOMPARE(Platform::makeUserFolder(full, &error), made);
    QCOMPARE(QFileInfo(full).isDir(), made);
    // The text is compared in all rows, so a successful call must leave it empty.
    QCOMPARE(error, QString(reason).replace(QLatin1Char('@'), root));
    // New folders get 0700 at each level, so for "Documents/Pollwick" the parent made on the way
    // is checked as well.
    for (const QString &folder : std::as_const(madeFolders))
        QCOMPARE(modeOf(root + QLatin1Char('/') + folder), 0700);
    // Making "shared/Pollwick" must not tighten the folder it is made in, and asking for "shared"
    // itself must not either.
    QCOMPARE(modeOf(root + QStringLiteral("/shared")), 0755);
}

void TestPlatform::startWithSystem()
{
    const QString entry = Platform::autostartEntryPath();
    QCOMPARE(entry, QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                        QStringLiteral("/autostart/pollwick.desktop"));
    QVERIFY(entry.startsWith(m_env->homeFolder() + QLatin1Char('/')));
    QVERIFY(!Platform::startsWithSystem());

    QString error;
    QVERIFY(Platform::setStartWithSystem(true, &error));
    QVERIFY(Platform::startsWithSystem());
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    // The program path goes through the quoting function, but " -db" follows outside the quotes,
    // so it reaches the program as an argument of its own.
    const QString exec = QStringLiteral("Exec=") +
                         Platform::desktopExecArgument(QCoreApplication::applicationFilePath()) +
                         QStringLiteral(" -db");
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(QLatin1Char('|'))));

    // Writing it again replaces the entry.
    QVERIFY(Platform::setStartWithSystem(true));
    QVERIFY(Platform::setStartWithSystem(false, &error));
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!Platform::startsWithSystem());
    // Turning it off when there is no entry counts as success, so callers need not ask for the
    // state first.
    QVERIFY(Platform::setStartWithSystem(false));
}

void TestPlatform::startWithSystemFails()
{
    // The autostart folder's place is taken by a file.
    const QString folder = QFileInfo(Platform::autostartEntryPath()).path();
    // Only the parent is made, which leaves the name "autostart" free for the regular file. With a
    // file there the folder cannot be created, and so the entry cannot be written.
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QString error;
    QVERIFY(!Platform::setStartWithSystem(true, &error));
    QVERIFY(!error.isEmpty());
    // After a failed attempt the state must still read as off, or a settings page would show
    // something that did not happen.
    QVERIFY(!Platform::startsWithSystem());
}

void TestPlatform::startWithSystemAvoidsPercent_data()
{
    QTest::addColumn<QString>("program");  // below HOME
    QTest::addColumn<QString>("appData");  // below HOME; the per-user folder is its "/Pollwick"
    QTest::addColumn<bool>("throughLink"); // the entry names the link in the per-user folder
    QTest::addColumn<bool>("willStart");

    QTest::newRow("an ordinary path") << "/apps/pollwick"
                                      << "/data" << false << true;
    // Only the program's path holds "%", so a link in the per-user folder has a path without one,
    // and the entry can name that.
    QTest::newRow("a path with %") << "/100% apps/poll%wick"
                                   << "/data" << true << true;
    // Here the link's own path would hold "%" too, so it would gain nothing: the entry names the
    // program itself, no link is made, and desktopCanStart says that it will not start.
    QTest::newRow("a path with %, the per-user folder too") << "/100% apps/pollwick"
                                                            << "/data 50%" << false << false;
}

// GLib finds no program for an entry whose path holds "%" (it looks for the
// path before expanding "%%"): the entry names a link without one.
void TestPlatform::startWithSystemAvoidsPercent()
{
    QFETCH(QString, program);
    QFETCH(QString, appData);
    QFETCH(bool, throughLink);
    QFETCH(bool, willStart);

    const QString home = m_env->homeFolder();
    QVERIFY(QDir().mkpath(home + appData));
    // The per-user folder follows APPDATA, so this has to come before perUserFolder is asked for
    // the link's path.
    qputenv("APPDATA", QFile::encodeName(home + appData));
    // The test makes no file at this path, so desktopCanStart must go by the text of the path and
    // not by whether a program is there.
    Platform::setStartWithSystemProgram(home + program);
    // QVERIFY and QCOMPARE return from the function when they fail. The guard makes sure that the
    // program path set for the whole process is put back even then.
    const auto restore = qScopeGuard([] { Platform::setStartWithSystemProgram(QString()); });
    const QString link = Platform::perUserFolder() + QStringLiteral("/autostart-pollwick");

    QString started;
    QVERIFY(Platform::setStartWithSystem(true, nullptr, &started));
    // The third argument reports the path that the entry really names, and the Exec line and
    // desktopCanStart are checked against that one.
    QCOMPARE(started, throughLink ? link : home + program);
    QCOMPARE(Platform::desktopCanStart(started), willStart);
    QFile file(Platform::autostartEntryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString exec = QStringLiteral("Exec=") + Platform::desktopExecArgument(started) + QStringLiteral(" -db");
    QVERIFY(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).contains(exec));
    // isSymLink looks at the link itself, so it works although the target does not exist. In the
    // rows without a link it proves that none was left behind.
    QCOMPARE(QFileInfo(link).isSymLink(), throughLink);
    if (throughLink)
        QCOMPARE(QFileInfo(link).symLinkTarget(), home + program);

    // Turned off, the link goes with the entry.
    QVERIFY(Platform::setStartWithSystem(false));
    // QFile::exists would not do here: it follows the link and would give false for one whose
    // target is missing, even if the link were still there.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!Platform::startsWithSystem());
}

// Two layers of escaping apply, one inside the other. The quoting rule for Exec puts a backslash
// before a dollar, backtick, double quote or backslash, and the rule for string values in desktop
// files then doubles each backslash. The literals below add the escaping of C++ on top.
void TestPlatform::desktopExecArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "/usr/bin/pollwick"
                           << "\"/usr/bin/pollwick\"";
    QTest::newRow("blank") << "/opt/my apps/pollwick"
                           << "\"/opt/my apps/pollwick\"";
    // The file holds two backslashes before the dollar: one from the quoting, doubled by the
    // string rule.
    QTest::newRow("dollar") << "/opt/a$b/pollwick"
                            << "\"/opt/a\\\\$b/pollwick\"";
    QTest::newRow("backtick") << "/opt/a`b/pollwick"
                              << "\"/opt/a\\\\`b/pollwick\"";
    QTest::newRow("double quote") << "/opt/a\"b/pollwick"
                                  << "\"/opt/a\\\\\"b/pollwick\"";
    // One backslash becomes two by the quoting and four by the string rule; the eight in the
    // source are those four.
    QTest::newRow("backslash") << "/opt/a\\b/pollwick"
                               << "\"/opt/a\\\\\\\\b/pollwick\"";
    // "%" starts a field code in an Exec line, and a doubled one stands for the character itself.
    QTest::newRow("percent") << "/opt/100%/pollwick"
                             << "\"/opt/100%%/pollwick\"";
}

void TestPlatform::desktopExecArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);

    QCOMPARE(Platform::desktopExecArgument(argument), expected);
}

void TestPlatform::privateTempFolder()
{
    const QString folder = Platform::privateTempFolder();
    QVERIFY(!folder.isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(modeOf(folder), 0700);
    // The folder lies directly in the system's temporary folder, which other accounts may share,
    // hence the mode check above.
    QCOMPARE(QFileInfo(folder).path(), QDir::tempPath());
    // A second call gives the same folder, so callers can ask again instead of passing the path
    // around.
    QCOMPARE(Platform::privateTempFolder(), folder);
}

void TestPlatform::errorReporter()
{
    QList<std::tuple<ErrorReporter::Severity, QString, QString>> reports;
    // setHandler returns the handler it replaces, which is kept for the end. The new one refers to
    // the local list, so it must not stay installed after this function returns.
    const ErrorReporter::Handler previous =
        ErrorReporter::setHandler([&](ErrorReporter::Severity severity, const QString &title, const QString &text) {
            reports.append({severity, title, text});
        });

    ErrorReporter::report(ErrorReporter::Severity::Critical, QStringLiteral("Title"), QStringLiteral("Text"));
    QCOMPARE(reports.size(), 1);
    QCOMPARE(std::get<0>(reports.at(0)), ErrorReporter::Severity::Critical);
    QCOMPARE(std::get<1>(reports.at(0)), QStringLiteral("Title"));
    QCOMPARE(std::get<2>(reports.at(0)), QStringLiteral("Text"));

    // Without a handler the report becomes a warning and nothing blocks.
    QVERIFY(ErrorReporter::setHandler(nullptr));
    // The expected message has to be announced before the report is made. Qt Test fails the test
    // if it does not arrive, so this line also checks the wording.
    QTest::ignoreMessage(QtWarningMsg, "Title : Text");
    ErrorReporter::report(ErrorReporter::Severity::Warning, QStringLiteral("Title"), QStringLiteral("Text"));
    // The count is still 1: the handler that was taken out did not see the second report.
    QCOMPARE(reports.size(), 1);

    ErrorReporter::setHandler(previous);
}

void TestPlatform::waitsEndAtTheirCancel_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("cancelled before the wait") << "before";
    QTest::newRow("cancelled on the waiting thread") << "same thread";
    QTest::newRow("cancelled from another thread") << "other thread";
}

// A wait of ten minutes given a cancel ends as soon as the cancel comes.
void TestPlatform::waitsEndAtTheirCancel()
{
    QFETCH(QString, when);
    constexpr int kTenMinutes = 600000;
    SystemWaits waits;
    WaitCancel cancel;

    // A cancel is remembered: a wait that starts after it must return at once instead of missing
    // it.
    if (when == QLatin1String("before")) {
        cancel.cancel();
        waits.wait(Waits::Kind::CyclePause, kTenMinutes, &cancel);
    } else if (when == QLatin1String("same thread")) {
        // The timer can fire only while this thread handles events, so the row passes only if the
        // wait keeps the event loop running.
        QTimer::singleShot(0, &cancel, &WaitCancel::cancel);
        waits.wait(Waits::Kind::CyclePause, kTenMinutes, &cancel);
    } else {
        // The thread is declared after waits and cancel, so it is destroyed before the two objects
        // its function refers to.
        std::unique_ptr<QThread> thread(
            QThread::create([&] { waits.wait(Waits::Kind::CheckDelay, kTenMinutes, &cancel); }));
        thread->start();
        // A running thread may not have reached the wait yet. Both orders end well, because a
        // cancel that comes first is remembered.
        QTRY_VERIFY(thread->isRunning());
        cancel.cancel();
        // QTRY_VERIFY gives up after a few seconds by default, far below ten minutes, so a wait
        // that merely ran out could not pass.
        QTRY_VERIFY(thread->isFinished());
    }
    QVERIFY(cancel.isCancelled());
}

void TestPlatform::waitsEndWhenTheApplicationQuits_data()
{
    QTest::addColumn<bool>("quitFirst");
    QTest::newRow("quit during the wait") << false;
    QTest::newRow("wait begun while quitting") << true;
}

// A wait of ten minutes on the GUI thread, with no cancel, ends when the
// application quits, so the event loop returns and the program can end.
void TestPlatform::waitsEndWhenTheApplicationQuits()
{
    QFETCH(bool, quitFirst);
    constexpr int kTenMinutes = 600000;
    SystemWaits waits;
    bool waited = false;
    // The wait has to begin inside the running event loop, as it would in the program, so a timer
    // starts it once exec is under way.
    QTimer::singleShot(0, [&] {
        if (quitFirst)
            QCoreApplication::quit();
        else
            QTimer::singleShot(50, [] { QCoreApplication::quit(); });
        waits.wait(Waits::Kind::CyclePause, kTenMinutes, nullptr);
        waited = true;
    });
    Watchdog watchdog("the event loop of a quitting application during a wait of ten minutes", 20);
    QCOMPARE(QCoreApplication::exec(), 0);
    // exec returning is not enough: the flag shows that the wait itself came back and the code
    // after it ran.
    QVERIFY(waited);
}

void TestPlatform::olderDataFileMoves_data()
{
    // Which of the two places hold a rank database before the start.
    QTest::addColumn<bool>("older");
    QTest::addColumn<bool>("current");

    QTest::newRow("only the older place") << true << false;
    QTest::newRow("both places") << true << true;
    QTest::newRow("only the default place") << false << true;
    QTest::newRow("neither") << false << false;
}

// A rank database at the older default place moves, with the rows its
// write-ahead log still holds, while no connection is open; two are never
// made one, and nothing is left at two places by a move.
void TestPlatform::olderDataFileMoves()
{
    QFETCH(bool, older);
    QFETCH(bool, current);

    const QString olderPath = Platform::olderDefaultDataFilePath();
    const QString currentPath = Platform::defaultDataFilePath();
    // Rows that only the log holds: the log travels with the file.
    const auto write = [](const QString &path, int rows) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // The database is built in a scratch folder and copied from there, because closing its
        // last connection writes the log back into the file and removes the log.
        QTemporaryDir scratch;
        const QString file = scratch.filePath(QStringLiteral("data.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writer"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
            // Without automatic checkpoints the table and its rows stay in the log, so a database
            // file moved without its "-wal" would lack them.
            QVERIFY(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (n)")));
            for (int i = 0; i < rows; ++i)
                QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES (%1)").arg(i)));
            // Copied while open, as a running program would leave them.
            for (const char *suffix : {"", "-wal", "-shm"})
                QVERIFY(QFile::copy(file + QLatin1String(suffix), path + QLatin1String(suffix)));
            // The query must let go of the connection before it is closed, and the QSqlDatabase
            // object must be out of scope before removeDatabase, or Qt warns that the connection
            // is still in use.
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        // Makes sure the starting point is as intended: a log that holds data lies beside the
        // copied file.
        QVERIFY(QFileInfo(path + QStringLiteral("-wal")).size() > 0);
    };
    const auto rowsIn = [](const QString &path) {
        // -1 stands for a database that cannot be opened or has no such table, which keeps it
        // apart from an empty table with 0 rows.
        int count = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
            db.setDatabaseName(path);
            QSqlQuery query(db);
            if (db.open() && query.exec(QStringLiteral("SELECT COUNT(*) AS n FROM t")) && query.next())
                count = query.value(QStringLiteral("n")).toInt();
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
        return count;
    };
    // Three rows against five: the count tells later which of the two databases lies at a path.
    if (older)
        write(olderPath, 3);
    if (current)
        write(currentPath, 5);

    // The call also succeeds when there is nothing to move or when both places are taken; leaving
    // the files alone is no failure.
    QVERIFY(Platform::moveOlderDefaultDataFile());

    // The older file stays only if both were there, and the default place is filled if either was.
    // These checks come before rowsIn, as SQLite may create a missing file when it opens one.
    QCOMPARE(QFile::exists(olderPath), older && current);
    QCOMPARE(QFile::exists(currentPath), older || current);
    if (older && !current) {
        QVERIFY(!QFile::exists(olderPath + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(olderPath + QStringLiteral("-shm")));
        // The emptied older folder goes too.
        QVERIFY(!QFileInfo::exists(QFileInfo(olderPath).path()));
        // The three rows were only in the log, so finding them at the new place proves that the
        // log moved along with the file.
        QCOMPARE(rowsIn(currentPath), 3);
    } else if (current) {
        // A database already at the default place is left as it was: 5 rows, neither replaced by
        // the older 3 nor joined with them to make 8.
        QCOMPARE(rowsIn(currentPath), 5);
        if (older)
            QCOMPARE(rowsIn(olderPath), 3);
    }
}

void TestPlatform::debugLinesOffUnlessAsked()
{
    // Logging categories are functions that return the category object, so the list holds their
    // addresses and (*category)() calls one. lcCheckDump is left out because it has to stay off
    // even after debug lines are turned on.
    const auto categories = {&lcPlatform, &lcSettings, &lcDb, &lcCatalogue, &lcCheck, &lcApp, &lcReport, &lcUpdate};
    for (const auto category : categories) {
        // The category's name is passed as the message, since a failure inside a loop would not
        // show which one it was.
        QVERIFY2(!(*category)().isDebugEnabled(), (*category)().categoryName());
        QVERIFY2((*category)().isInfoEnabled(), (*category)().categoryName());
    }
    QVERIFY(!lcCheckDump().isDebugEnabled());

    // "-debug" turns them on, but not the page dumps.
    Logging::enableDebugLines();
    for (const auto category : categories)
        QVERIFY2((*category)().isDebugEnabled(), (*category)().categoryName());
    QVERIFY(!lcCheckDump().isDebugEnabled());
    // Filter rules hold for the whole process, so they are cleared for the tests that may follow;
    // the check after it shows that debug lines are off again.
    QLoggingCategory::setFilterRules(QString());
    QVERIFY(!lcCheck().isDebugEnabled());
}

// The guiless main creates a QCoreApplication, which is enough for the timers, exec and quit used
// above and needs no display.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"

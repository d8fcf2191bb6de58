// The real program started as a user starts it, with a home of its own:
// what it writes to the terminal, where it puts its rank database, and a
// start without a keyring that must reach its start-up update unattended.

#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void start_data();
    void start();

private:
    // Writes the settings and the rank database a user of some weeks has.
    bool prepareUser(const QString &home);

    std::unique_ptr<TestEnvironment> m_env;
};

bool TestProgramStart::prepareUser(const QString &home)
{
    const QString dataFile = home + QStringLiteral("/.local/share/Pollwick/data.db");
    if (!QDir().mkpath(QFileInfo(dataFile).path()))
        return false;
    SqlDb *db = SqlDb::createInstance(dataFile);
    const bool written = RankFixtureGenerator({2, 3, 2, 3, 2, 2}).write(db->database());
    SqlDb::destroyInstance();

    const QString folder = home + QStringLiteral("/.config/Pollwick");
    {
        ProgramOptions options(folder);
        options.load();
        options.setDataFilePath(dataFile);
        options.setCheckForUpdatesOnStartup(false);
        options.setAutoUpdateOnStartup(true);
        // No check of the run gets as far as a request before the test ends.
        options.setApplayDelayIndex(1);
        options.setCheckKeywordDelay(3600);
        if (!options.save())
            return false;
    }
    // A search-API key the keyring was given at an earlier start.
    return written && SqliteFile::exec(
                          folder + QStringLiteral("/settings.db"), QStringLiteral("INSERT INTO settings VALUES (?, ?)"),
                          {ProgramOptions::storedFlagKey(QStringLiteral("configuration/googleApiKey")), 1});
}

void TestProgramStart::start_data()
{
    QTest::addColumn<bool>("user");       // settings and ranks of earlier starts
    QTest::addColumn<bool>("debug");      // started with "-debug"
    QTest::addColumn<QString>("reached"); // the line the start gets to

    QTest::newRow("first start in a fresh home") << false << false << "pollwick.app: Main window shown";
    QTest::newRow("no keyring, update on start-up") << true << false << "pollwick.app: Update run 1 started";
    QTest::newRow("asked for debug lines") << false << true << "pollwick.app: Main window shown";
}

// Started with a home of its own, no keyring (the session bus does not
// exist) and the logging rules it would have from a desktop entry.
void TestProgramStart::start()
{
    QFETCH(bool, user);
    QFETCH(bool, debug);
    QFETCH(QString, reached);

    QTemporaryDir home;
    QVERIFY(home.isValid());
    if (user)
        QVERIFY(prepareUser(home.path()));

    QProcessEnvironment environment;
    for (const char *kept : {"PATH", "LANG", "LC_ALL"}) {
        if (qEnvironmentVariableIsSet(kept))
            environment.insert(QLatin1String(kept), qEnvironmentVariable(kept));
    }
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    QVERIFY(
        QDir().mkdir(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                       QStringLiteral("unix:path=/nonexistent/pollwick-no-bus"));
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} %{category}: %{message}"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-nosplash"), QStringLiteral("-forcenewinstance")};
    if (debug)
        arguments << QStringLiteral("-debug");
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pollwick"), arguments);
    QString output;
    const bool got = QTest::qWaitFor(
        [&] {
            output += QString::fromUtf8(program.readAll());
            return output.contains(reached) || program.state() == QProcess::NotRunning;
        },
        60000);
    program.kill();
    program.waitForFinished();
    output += QString::fromUtf8(program.readAll());
    QVERIFY2(got && output.contains(reached), qPrintable(output));

    const QStringList lines = output.split(QLatin1Char('\n'));
    const QStringList debugLines = lines.filter(QRegularExpression(QStringLiteral("^debug pollwick\\.")));
    if (debug) {
        QVERIFY(!debugLines.isEmpty());
        QVERIFY(lines.filter(QStringLiteral("pollwick.check.dump")).isEmpty());
    } else {
        QVERIFY2(debugLines.isEmpty(), qPrintable(debugLines.join(QLatin1Char('\n'))));
    }

    // The rank database where the README says, and nowhere else.
    const QString share = home.path() + QStringLiteral("/.local/share/Pollwick");
    QVERIFY(QFileInfo::exists(share + QStringLiteral("/data.db")));
    QVERIFY(!QFileInfo::exists(share + QStringLiteral("/Pollwick")));
    QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/.config/Pollwick/settings.db")));

    // Without a keyring: said once, in a box that waits for nobody.
    if (user) {
        QCOMPARE(lines.filter(QStringLiteral("Credential store")).size(), 1);
        QVERIFY(lines.filter(QStringLiteral("Credential store")).first().startsWith(QLatin1String("warning ")));
    }
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"

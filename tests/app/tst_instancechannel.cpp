#include "app/InstanceChannel.h"
#include "support/LogCatcher.h"
#include "support/TestEnvironment.h"
#include "support/TestTimers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kKey = QStringLiteral("Pollwick 3.6.2");
// The longest text a running instance reads.
constexpr int kLongestText = 1 << 20;
// Owns what another user made.
constexpr uid_t kOtherUser = 4242;

// Where the socket lives; nowhere when the instance runs alone.
enum Place { InRuntime, InPerUser, InOwnTemp, Nowhere };

// Makes a folder as it may be found: "private" (mode 0700), "open" (0777),
// "link" (a link to a private folder) or "other user" (0700, another owner).
// Giving a folder away takes root; without it an "other user" folder stays
// this user's, and the channel is told that folders belong to another user.
bool makeFolder(const QString &path, const QString &state)
{
    const QByteArray name = QFile::encodeName(path);
    if (state == QLatin1String("link")) {
        const QByteArray target = name + "-target";
        return ::mkdir(target.constData(), S_IRWXU) == 0 && ::symlink(target.constData(), name.constData()) == 0;
    }
    if (::mkdir(name.constData(), S_IRWXU) != 0)
        return false;
    if (state == QLatin1String("open"))
        return ::chmod(name.constData(), 0777) == 0;
    if (state == QLatin1String("other user") && ::geteuid() == 0)
        return ::chown(name.constData(), kOtherUser, kOtherUser) == 0;
    return state == QLatin1String("private") || state == QLatin1String("other user");
}

// An environment variable set for a while.
class Variable
{
public:
    explicit Variable(const char *name)
        : m_name(name)
    {
        if (qEnvironmentVariableIsSet(name))
            m_old = qgetenv(name);
    }
    ~Variable()
    {
        if (m_old)
            qputenv(m_name, *m_old);
        else
            qunsetenv(m_name);
    }
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

    void set(const QString &value) { qputenv(m_name, QFile::encodeName(value)); }
    void unset() { qunsetenv(m_name); }

private:
    const char *m_name;
    std::optional<QByteArray> m_old;
};

sockaddr_un socketAddress(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(qMin(name.size(), qsizetype(sizeof(address.sun_path)) - 1)));
    return address;
}

// A socket file as a crashed program leaves it: bound, then closed, never removed.
bool leaveStaleSocket(const QString &path)
{
    if (QFile::encodeName(path).size() >= int(sizeof(sockaddr_un::sun_path)))
        return false;
    const sockaddr_un address = socketAddress(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound && QFileInfo::exists(path);
}

// A later start hands its text over as another process does: from a thread of
// its own, while this one serves the first instance, which answers it.
bool handOver(InstanceChannel &later, const QString &text)
{
    QFuture<bool> handedOver = QtConcurrent::run([&later, text] { return later.sendMessage(text, 5000); });
    // Its own time-out ends it first.
    const bool finished = QTest::qWaitFor([&handedOver] { return handedOver.isFinished(); }, 10000);
    return handedOver.result() && finished;
}

// The process's descriptor limit lowered for a while, to a few more than are
// open, so a handful of connections use up what is left.
class DescriptorLimit
{
public:
    explicit DescriptorLimit(int spare)
    {
        int highest = 0;
        const QDir open(QStringLiteral("/proc/self/fd"));
        for (const QString &name : open.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            highest = qMax(highest, name.toInt());
        if (::getrlimit(RLIMIT_NOFILE, &m_old) != 0)
            return;
        rlimit lowered = m_old;
        lowered.rlim_cur = rlim_t(highest + 1 + spare);
        m_lowered = lowered.rlim_cur < m_old.rlim_cur && ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~DescriptorLimit()
    {
        if (m_lowered)
            ::setrlimit(RLIMIT_NOFILE, &m_old);
    }
    DescriptorLimit(const DescriptorLimit &) = delete;
    DescriptorLimit &operator=(const DescriptorLimit &) = delete;

    bool isLowered() const { return m_lowered; }

private:
    rlimit m_old = {};
    bool m_lowered = false;
};

// Descriptors closed when the test ends, however it ends.
struct Descriptors
{
    std::vector<int> fds;
    Descriptors() = default;
    Descriptors(const Descriptors &) = delete;
    Descriptors &operator=(const Descriptors &) = delete;
    ~Descriptors() { closeAll(); }
    void closeAll()
    {
        for (const int fd : fds)
            ::close(fd);
        fds.clear();
    }
};

QStringList texts(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &arguments : spy)
        result << arguments.at(0).toString();
    return result;
}

} // namespace

Q_DECLARE_METATYPE(Place)

class TestInstanceChannel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void socketLivesInAFolderOnlyTheUserEnters_data();
    void socketLivesInAFolderOnlyTheUserEnters();
    void folderOpenedToOthersIsNotUsed();
    void connectionThatNeverEndsItsTextIsLetGo_data();
    void connectionThatNeverEndsItsTextIsLetGo();
    void firstKeepsListeningWhenDescriptorsRunOut();
    void endingLeavesASocketThatReplacedItsOwn();

    void laterStartHandsItsTextToTheFirst();
    void textArrivesAsSent_data();
    void textArrivesAsSent();
    void senderThatWritesLateIsStillHeard();
    void sendGivesUpWhenTheFirstDoesNotRead();
    void startsMeetOnlyWithinOneVersionAndFolder_data();
    void startsMeetOnlyWithinOneVersionAndFolder();
    void startAfterTheFirstEndedBecomesFirst_data();
    void startAfterTheFirstEndedBecomesFirst();
    void startThatMetAnEndingFirstTakesItsPlace();
    void olderRunningBuildThatAnswersNothing_data();
    void olderRunningBuildThatAnswersNothing();

private:
    std::unique_ptr<TestEnvironment> m_env;
    // Each test has a runtime folder and a temporary folder of its own.
    std::unique_ptr<Variable> m_runtime;
    std::unique_ptr<Variable> m_temp;
};

void TestInstanceChannel::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_runtime = std::make_unique<Variable>("XDG_RUNTIME_DIR");
    m_temp = std::make_unique<Variable>("TMPDIR");
    QVERIFY(makeFolder(m_env->filePath(QStringLiteral("runtime")), QStringLiteral("private")));
    m_runtime->set(m_env->filePath(QStringLiteral("runtime")));
    QVERIFY(QDir().mkdir(m_env->filePath(QStringLiteral("tmp"))));
    m_temp->set(m_env->filePath(QStringLiteral("tmp")));
}

void TestInstanceChannel::cleanup()
{
    m_temp.reset();
    m_runtime.reset();
    m_env.reset();
}

void TestInstanceChannel::laterStartHandsItsTextToTheFirst()
{
    InstanceChannel first(kKey);
    QVERIFY(!first.isRunning());
    QVERIFY(first.isListening());
    QSignalSpy received(&first, &InstanceChannel::messageAvailable);

    // The first instance has nobody to hand to, and must not reach itself.
    QVERIFY(!first.sendMessage(QStringLiteral("to myself"), 1000));

    InstanceChannel later(kKey);
    QVERIFY(later.isRunning());
    QVERIFY(!later.isListening());
    QVERIFY(handOver(later, QStringLiteral("hello")));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("hello"));
}

void TestInstanceChannel::textArrivesAsSent_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("expected");

    const QString nonAscii = QStringLiteral("Gr\u00fc\u00dfe \u2013 \u6771\u4eac \u2713\n");
    QTest::newRow("arguments") << QStringLiteral("a\nb\n") << QStringLiteral("a\nb\n");
    QTest::newRow("beyond ASCII") << nonAscii << nonAscii;
    QTest::newRow("cut at NUL") << (QStringLiteral("abc") + QChar(0) + QStringLiteral("def")) << QStringLiteral("abc");
    QTest::newRow("empty") << QString() << QString();
    // Far more than one read delivers.
    const QString large(1 << 20, QLatin1Char('x'));
    QTest::newRow("one megabyte") << large << large;
}

void TestInstanceChannel::textArrivesAsSent()
{
    QFETCH(QString, sent);
    QFETCH(QString, expected);

    InstanceChannel first(kKey);
    InstanceChannel later(kKey);
    QSignalSpy received(&first, &InstanceChannel::messageAvailable);

    // Sent from another thread, as from another process: the first reads while the sender writes.
    QFuture<bool> handedOver = QtConcurrent::run([&later, sent] { return later.sendMessage(sent, 5000); });
    QTRY_COMPARE(received.count(), 1);
    QVERIFY(handedOver.result());
    QCOMPARE(received.at(0).at(0).toString(), expected);
}

void TestInstanceChannel::senderThatWritesLateIsStillHeard()
{
    InstanceChannel first(kKey);
    QSignalSpy received(&first, &InstanceChannel::messageAvailable);

    QLocalSocket peer;
    peer.connectToServer(first.serverName());
    QVERIFY(peer.waitForConnected(5000));
    // The first instance takes the connection before a byte is written; it
    // must not wait for the bytes, nor give the connection up.
    QTRY_VERIFY(!first.findChildren<QLocalSocket *>().isEmpty());
    QCOMPARE(received.count(), 0);

    peer.write("late");
    peer.disconnectFromServer();
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("late"));
}

void TestInstanceChannel::sendGivesUpWhenTheFirstDoesNotRead()
{
    InstanceChannel first(kKey);
    InstanceChannel later(kKey);
    // Both live on this thread, so while the later start waits the first cannot
    // read, like a frozen instance; the text is far larger than the socket buffer.
    QVERIFY(!later.sendMessage(QString(kLongestText, QLatin1Char('x')), 300));
}

void TestInstanceChannel::startsMeetOnlyWithinOneVersionAndFolder_data()
{
    QTest::addColumn<QString>("laterKey");
    QTest::addColumn<bool>("otherSettingsFolder");
    QTest::addColumn<bool>("meets");

    QTest::newRow("same version and folder") << kKey << false << true;
    QTest::newRow("other version") << QStringLiteral("Pollwick 3.6.3") << false << false;
    QTest::newRow("other settings folder") << kKey << true << false;
}

void TestInstanceChannel::startsMeetOnlyWithinOneVersionAndFolder()
{
    QFETCH(QString, laterKey);
    QFETCH(bool, otherSettingsFolder);
    QFETCH(bool, meets);

    InstanceChannel first(kKey);
    QTemporaryDir otherAppData;
    if (otherSettingsFolder)
        qputenv("APPDATA", otherAppData.path().toLocal8Bit());
    InstanceChannel later(laterKey);
    qputenv("APPDATA", m_env->appDataFolder().toLocal8Bit());

    QCOMPARE(later.isRunning(), meets);
    // A start that meets nobody runs as a first instance of its own.
    QCOMPARE(later.isListening(), !meets);
}

void TestInstanceChannel::startAfterTheFirstEndedBecomesFirst_data()
{
    QTest::addColumn<bool>("socketLeftBehind");

    QTest::newRow("first closed cleanly") << false;
    QTest::newRow("socket file left by a crash") << true;
}

void TestInstanceChannel::startAfterTheFirstEndedBecomesFirst()
{
    QFETCH(bool, socketLeftBehind);

    QString serverName;
    {
        InstanceChannel first(kKey);
        serverName = first.serverName();
    }
    if (socketLeftBehind)
        QVERIFY(leaveStaleSocket(serverName));

    InstanceChannel next(kKey);
    QVERIFY(!next.isRunning());
    QVERIFY(next.isListening());

    QSignalSpy received(&next, &InstanceChannel::messageAvailable);
    InstanceChannel later(kKey);
    QVERIFY(later.isRunning());
    QVERIFY(handOver(later, QStringLiteral("again")));
    QTRY_COMPARE(received.count(), 1);
}

void TestInstanceChannel::startThatMetAnEndingFirstTakesItsPlace()
{
    auto first = std::make_unique<InstanceChannel>(kKey);
    InstanceChannel later(kKey);
    QVERIFY(later.isRunning());

    // The first, quitting, ends before the later start hands its text over:
    // that start runs as the first instance rather than beside nobody.
    first.reset();
    QVERIFY(!later.sendMessage(QStringLiteral("to nobody"), 5000));
    QVERIFY(!later.isRunning());
    QVERIFY(later.isListening());

    QSignalSpy received(&later, &InstanceChannel::messageAvailable);
    InstanceChannel third(kKey);
    QVERIFY(third.isRunning());
    QVERIFY(handOver(third, QStringLiteral("again")));
    QTRY_COMPARE(received.count(), 1);
}

void TestInstanceChannel::olderRunningBuildThatAnswersNothing_data()
{
    QTest::addColumn<bool>("quits");

    QTest::newRow("it takes the text and runs on") << false;
    QTest::newRow("it drops the text as it quits") << true;
}

void TestInstanceChannel::olderRunningBuildThatAnswersNothing()
{
    QFETCH(bool, quits);

    // An older build of this version holds the lock and listens; it reads a
    // text until the sender closes, keeps what precedes the first NUL, and
    // closes without a word.
    auto first = std::make_unique<InstanceChannel>(kKey);
    const QString name = first->serverName();
    first->stopListening();
    QLocalServer older;
    QVERIFY(older.listen(name));
    QStringList heard;
    connect(&older, &QLocalServer::newConnection, this, [&] {
        QLocalSocket *socket = older.nextPendingConnection();
        connect(socket, &QLocalSocket::disconnected, this, [&, socket] {
            heard << InstanceChannel::decodeMessage(socket->readAll());
            socket->deleteLater();
            if (quits) {
                older.close();
                first.reset();
            }
        });
    });

    // A start that takes the first's place listens on its own thread.
    QFuture<std::pair<bool, bool>> later = QtConcurrent::run([quits] {
        InstanceChannel channel(kKey);
        const bool handedOver = channel.sendMessage(QStringLiteral("hello"), quits ? 5000 : 200);
        return std::make_pair(handedOver, channel.isListening());
    });
    QTRY_VERIFY(later.isFinished());
    QCOMPARE(heard, QStringList{QStringLiteral("hello")});
    // Still running at the end of the hand-over, it took the text; else this start runs in its place.
    QCOMPARE(later.result().first, !quits);
    QCOMPARE(later.result().second, quits);
}

void TestInstanceChannel::socketLivesInAFolderOnlyTheUserEnters_data()
{
    // How the runtime folder is found: "" (not named), "private", "open",
    // "link", "other user", "longest" (the longest path that a socket may
    // have) or "too long" (one byte more).
    QTest::addColumn<QString>("runtime");
    // A home whose per-user folder leaves no room for a socket address.
    QTest::addColumn<bool>("longHome");
    // How the user's own folder in the temporary folder is found: "" (not
    // there yet), "open", "link" or "other user".
    QTest::addColumn<QString>("ownTemp");
    QTest::addColumn<Place>("expected");

    QTest::newRow("runtime folder") << "private" << false << "" << InRuntime;
    QTest::newRow("no runtime folder") << "" << false << "" << InPerUser;
    QTest::newRow("runtime folder open to others") << "open" << false << "" << InPerUser;
    QTest::newRow("runtime folder a link") << "link" << false << "" << InPerUser;
    QTest::newRow("runtime folder of another user") << "other user" << false << "" << InPerUser;
    QTest::newRow("runtime folder with the longest path") << "longest" << false << "" << InRuntime;
    QTest::newRow("runtime folder too long") << "too long" << false << "" << InPerUser;
    QTest::newRow("long home") << "" << true << "" << InOwnTemp;
    QTest::newRow("long home, runtime folder open to others") << "open" << true << "" << InOwnTemp;
    QTest::newRow("long home, own temp folder open to others") << "" << true << "open" << Nowhere;
    QTest::newRow("long home, own temp folder a link") << "" << true << "link" << Nowhere;
    QTest::newRow("long home, own temp folder of another user") << "" << true << "other user" << Nowhere;
}

void TestInstanceChannel::socketLivesInAFolderOnlyTheUserEnters()
{
    QFETCH(QString, runtime);
    QFETCH(bool, longHome);
    QFETCH(QString, ownTemp);
    QFETCH(Place, expected);

    const bool otherUser = runtime == QLatin1String("other user") || ownTemp == QLatin1String("other user");
    // Without root the folder stays this user's and the channel expects
    // another owner instead (see makeFolder), so no folder of this user's
    // is used either.
    const bool toldOtherOwner = otherUser && ::geteuid() != 0;
    const uid_t folderOwner = toldOtherOwner ? kOtherUser : ::geteuid();
    if (toldOtherOwner)
        expected = Nowhere;

    // A directory-service account's home.
    const QString appData =
        longHome ? m_env->filePath(QStringLiteral("home/CORP.EXAMPLE.COM/firstname.lastname")) : m_env->appDataFolder();
    qputenv("APPDATA", QFile::encodeName(appData));
    // The socket's file name, the same in every folder.
    QString fileName;
    {
        InstanceChannel probe(kKey);
        fileName = QFileInfo(probe.serverName()).fileName();
    }
    QVERIFY(!fileName.isEmpty());
    const QString perUser = appData + QStringLiteral("/Pollwick");
    // The longest socket path that the local server takes.
    constexpr int longest = 106;
    QCOMPARE(QFile::encodeName(perUser + QLatin1Char('/') + fileName).size() > longest, longHome);

    // Another user takes the socket's name first wherever the folder lets them.
    std::vector<std::unique_ptr<QLocalServer>> taken;
    const auto prepare = [&](const QString &folder, const QString &state) {
        if (!makeFolder(folder, state))
            return false;
        if (state == QLatin1String("private"))
            return true;
        taken.push_back(std::make_unique<QLocalServer>());
        return taken.back()->listen(folder + QLatin1Char('/') + fileName);
    };
    QString runtimeFolder = m_env->filePath(QStringLiteral("xdg"));
    if (runtime == QLatin1String("longest") || runtime == QLatin1String("too long")) {
        const int length = longest + (runtime == QLatin1String("too long") ? 1 : 0) - 1 - fileName.size();
        runtimeFolder += QString(length - runtimeFolder.size(), QLatin1Char('r'));
    }
    if (runtime.isEmpty()) {
        m_runtime->unset();
    } else {
        const bool plain = runtime == QLatin1String("longest") || runtime == QLatin1String("too long");
        QVERIFY(prepare(runtimeFolder, plain ? QStringLiteral("private") : runtime));
        m_runtime->set(runtimeFolder);
    }
    const QString ownTempFolder = QDir::tempPath() + QStringLiteral("/pollwick-") + QString::number(::geteuid());
    if (!ownTemp.isEmpty())
        QVERIFY(prepare(ownTempFolder, ownTemp));

    LogCatcher log;
    InstanceChannel first(kKey, folderOwner);
    QVERIFY(!first.isRunning());
    InstanceChannel later(kKey, folderOwner);
    QVERIFY(later.isRunning());
    if (expected == Nowhere) {
        QCOMPARE(first.serverName(), QString());
        QVERIFY(!first.isListening());
        QVERIFY2(!log.lines().filter(QStringLiteral("running without hand-over")).isEmpty(),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        // It runs alone too, and waits for no first instance's end.
        QVERIFY(!handOver(later, QStringLiteral("alone")));
    } else {
        const QString folder = expected == InRuntime ? runtimeFolder : expected == InPerUser ? perUser : ownTempFolder;
        QCOMPARE(first.serverName(), folder + QLatin1Char('/') + fileName);
        QVERIFY(first.isListening());
        struct stat info = {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(info.st_mode & 0777, mode_t(0700));

        QSignalSpy received(&first, &InstanceChannel::messageAvailable);
        QVERIFY(handOver(later, QStringLiteral("hello")));
        QTRY_COMPARE(received.count(), 1);
    }
    for (const auto &server : taken) {
        server->waitForNewConnection(0);
        QVERIFY2(!server->hasPendingConnections(), qPrintable(server->fullServerName()));
    }
    // Refused for its owner, not by chance.
    if (otherUser) {
        const QString refused = (runtime == QLatin1String("other user") ? runtimeFolder : ownTempFolder) +
                                QStringLiteral(" for the single-instance socket: it belongs to another user");
        QVERIFY2(!log.lines().filter(refused).isEmpty(), qPrintable(log.lines().join(QLatin1Char('\n'))));
    }
}

void TestInstanceChannel::folderOpenedToOthersIsNotUsed()
{
    InstanceChannel first(kKey);
    QVERIFY(first.isListening());
    QSignalSpy received(&first, &InstanceChannel::messageAvailable);
    InstanceChannel later(kKey);

    // Checked at each use, not only when the first instance began to listen.
    QVERIFY(::chmod(QFile::encodeName(QFileInfo(first.serverName()).path()).constData(), 0777) == 0);
    QVERIFY(!handOver(later, QStringLiteral("through an open folder")));
    QCOMPARE(received.count(), 0);
}

void TestInstanceChannel::connectionThatNeverEndsItsTextIsLetGo_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<int>("timeoutMs"); // how long a connection may take

    QTest::newRow("sends nothing") << QByteArray() << 100;
    QTest::newRow("stops in the middle") << QByteArray("half a te") << 100;
    // Refused when it passes the size, long before the time-out.
    QTest::newRow("longer than 1 MiB") << QByteArray(kLongestText + 1, 'x') << 600000;
}

void TestInstanceChannel::connectionThatNeverEndsItsTextIsLetGo()
{
    QFETCH(QByteArray, sent);
    QFETCH(int, timeoutMs);

    LogCatcher log;
    InstanceChannel first(kKey);
    first.setConnectionTimeout(timeoutMs);
    QSignalSpy received(&first, &InstanceChannel::messageAvailable);

    QLocalSocket peer;
    peer.connectToServer(first.serverName());
    QVERIFY(peer.waitForConnected(5000));
    peer.write(sent);
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 10000);
    QCOMPARE(received.count(), 0);
    // What it sent is not kept in the log either.
    for (const QString &line : log.lines())
        QVERIFY2(line.size() < 1000, qPrintable(line.left(200)));

    InstanceChannel later(kKey);
    if (sent.size() > kLongestText) {
        // A later start does not send what the first would refuse: it runs on its own.
        QVERIFY(!handOver(later, QString::fromLatin1(sent)));
        QCOMPARE(received.count(), 0);
    }
    // Later starts are still heard.
    QVERIFY(handOver(later, QStringLiteral("after")));
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(received.at(0).at(0).toString(), QStringLiteral("after"));
}

void TestInstanceChannel::firstKeepsListeningWhenDescriptorsRunOut()
{
    const QString retryTimer = QStringLiteral("acceptRetryTimer");
    // Far past the first instance's rest after a failed accept.
    constexpr int kPastRetry = 60000;
    TestTimers timers;
    LogCatcher log;
    InstanceChannel first(kKey);
    QVERIFY(first.isListening());
    // The burst's connections stay until the test closes them.
    first.setConnectionTimeout(600000);
    QSignalSpy received(&first, &InstanceChannel::messageAvailable);
    const auto failedAccepts = [&log] {
        return log.lines().filter(QStringLiteral("Cannot take a connection from a later start")).size();
    };
    const auto taken = [&first] { return first.findChildren<QLocalSocket *>().size(); };
    const sockaddr_un address = socketAddress(first.serverName());

    Descriptors burst;
    {
        DescriptorLimit limit(16);
        QVERIFY(limit.isLowered());
        // Each connection takes a descriptor here and one in the first
        // instance. When the last free one would go to a start, this one is
        // given back, so that it is the first instance's accept that fails.
        Descriptors spare;
        spare.fds.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        QVERIFY(spare.fds.back() >= 0);

        // Starts that connect and send nothing, until the first cannot take one.
        while (failedAccepts() == 0 && first.isListening()) {
            int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            if (fd < 0 && errno == EMFILE && !spare.fds.empty()) {
                spare.closeAll();
                fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            }
            QVERIFY2(fd >= 0, std::strerror(errno));
            burst.fds.push_back(fd);
            QCOMPARE(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
            const qsizetype before = taken();
            QTRY_VERIFY(taken() > before || failedAccepts() > 0 || !first.isListening());
        }

        QVERIFY2(first.isListening(), "the first instance stopped listening after a failed accept");
        QVERIFY(QFileInfo::exists(first.serverName()));
        QCOMPARE(failedAccepts(), 1);
        // It rests rather than trying again at once on a socket that stays readable.
        QCOMPARE(timers.running(retryTimer), 1);

        // Tried again while still short of descriptors: it rests again, and
        // says nothing new about the same outage.
        timers.advance(kPastRetry);
        QCOMPARE(timers.running(retryTimer), 0);
        QTRY_COMPARE(timers.running(retryTimer), 1);
        QCOMPARE(failedAccepts(), 1);
    }

    // The burst ends and descriptors are free again: the next try takes the
    // waiting connection, and later starts are heard.
    burst.closeAll();
    timers.advance(kPastRetry);
    QTRY_VERIFY(!log.lines().filter(QStringLiteral("Taking connections from later starts again")).isEmpty());
    InstanceChannel later(kKey);
    QVERIFY(later.isRunning());
    QVERIFY(handOver(later, QStringLiteral("after the burst")));
    QTRY_VERIFY(texts(received).contains(QStringLiteral("after the burst")));
    QCOMPARE(failedAccepts(), 1);
}

void TestInstanceChannel::endingLeavesASocketThatReplacedItsOwn()
{
    auto first = std::make_unique<InstanceChannel>(kKey);
    const QString name = first->serverName();
    // Someone else has put a socket of their own under the name meanwhile.
    QVERIFY(QFile::remove(name));
    QLocalServer newer;
    QVERIFY(newer.listen(name));

    first.reset();
    QLocalSocket peer;
    peer.connectToServer(name);
    QVERIFY(peer.waitForConnected(5000));
    QVERIFY(newer.waitForNewConnection(5000));
}

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"

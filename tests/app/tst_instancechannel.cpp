#include "app/InstanceChannel.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

const QString kKey = QStringLiteral("Pollwick 3.6.2");

// A socket file as a crashed program leaves it: bound, then closed, never removed.
bool leaveStaleSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.size() >= int(sizeof(address.sun_path)))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0;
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

} // namespace

class TestInstanceChannel : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void socketLivesInThePrivateFolder();
    void cleanup() { m_env.reset(); }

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
};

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
    QVERIFY(!later.sendMessage(QString(8 << 20, QLatin1Char('x')), 300));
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

void TestInstanceChannel::socketLivesInThePrivateFolder()
{
    // In the shared temporary folder another user could take the name first
    // and receive our command lines.
    InstanceChannel first(kKey);
    QVERIFY(first.isListening());
    QVERIFY2(first.serverName().startsWith(m_env->perUserFolder() + QLatin1Char('/')), qPrintable(first.serverName()));
    QCOMPARE(QFileInfo(m_env->perUserFolder()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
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
        QVERIFY(leaveStaleSocket(serverName.startsWith(QLatin1Char('/')) ? serverName
                                                                          : QDir::tempPath() + QLatin1Char('/') + serverName));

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

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"

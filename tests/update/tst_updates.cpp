// The update file reader, the install script, the filter against what is
// installed, and the check's end signals against the fake server on
// 127.0.0.1, cancelled at each stage; the update file read only under a valid
// signature and within its size limit.

#include "catalogue/ProgramConstants.h"
#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"
#include "support/TestPublisherKey.h"
#include "support/TestWaits.h"
#include "support/UpdateSigning.h"
#include "update/Update.h"
#include "update/Updates.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kWait = 20000;

// Serves events until the thread has ended. Its finish comes from the thread
// itself, so it may come before a wait for the signal begins (a check that
// has nothing to do ends at once), and such a wait would never see it.
bool ended(const QThread &thread)
{
    return QTest::qWaitFor([&thread] { return thread.isFinished(); }, kWait);
}

const QString kUpdateHost = QStringLiteral("updates.example.org");
const QString kUpdatePath = QStringLiteral("/updates/Pollwick.update");

struct Entry
{
    QString caption;
    QString version;
    int size = 0;
    QString installTo;
    QString url;
    bool packed = false;
    bool obligatory = false;
    QString minVersion;
    QString minVersionUrl;
    QByteArray minVersionSha256;
    qint64 minVersionSize = 0;
};

bool operator==(const Entry &a, const Entry &b)
{
    return a.caption == b.caption && a.version == b.version && a.size == b.size && a.installTo == b.installTo &&
           a.url == b.url && a.packed == b.packed && a.obligatory == b.obligatory && a.minVersion == b.minVersion &&
           a.minVersionUrl == b.minVersionUrl && a.minVersionSha256 == b.minVersionSha256 &&
           a.minVersionSize == b.minVersionSize;
}

char *toString(const Entry &e)
{
    return QTest::toString(QStringLiteral("{%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11}")
                               .arg(e.caption, e.version, QString::number(e.size), e.installTo, e.url,
                                    e.packed ? "packed" : "-", e.obligatory ? "obligatory" : "-", e.minVersion,
                                    e.minVersionUrl)
                               .arg(QString::fromLatin1(e.minVersionSha256.toHex()))
                               .arg(e.minVersionSize));
}

Entry entryOf(const Update *update)
{
    return {update->getCaption(),          update->getVersion(),       update->getSize(),
            update->getInstallTo(),        update->getUrl(),           update->isPacked(),
            update->isObligatory(),        update->getMinVersion(),    update->getMinVersionUrl(),
            update->getMinVersionSha256(), update->getMinVersionSize()};
}

QList<Entry> entriesOf(const Updates &updates)
{
    QList<Entry> entries;
    for (int i = 0; i < updates.getUpdatesCount(); ++i)
        entries.append(entryOf(updates.getUpdate(i)));
    return entries;
}

Entry named(const QString &caption, const QString &installTo = QStringLiteral("/f"))
{
    Entry e;
    e.caption = caption;
    e.installTo = installTo;
    return e;
}

QString item(int n, const QString &body)
{
    return QStringLiteral("#FILE:%1 %2 #END:%1\n").arg(n).arg(body);
}

QString linuxBlock(const QString &items)
{
    return QStringLiteral("#LINUX_DYNAMIC{\n%1}\n").arg(items);
}

QString commonBlock(const QString &items)
{
    return QStringLiteral("#COMMON{\n%1}\n").arg(items);
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray pack(const QByteArray &version)
{
    return "[language]\nfile=Plemo_de.qm\nid=de\nversion=" + version + "\n";
}

// A version above and one below the program's.
const QString kNewer = QStringLiteral("99.0.0");
const QString kOlder = QStringLiteral("0.1.0");

} // namespace

Q_DECLARE_METATYPE(Entry)
Q_DECLARE_METATYPE(QList<Entry>)

class TestUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void reader_data();
    void reader();
    void readerTargetsLeavingTheFolder();
    void readerRefusesUnsafeEntries_data();
    void readerRefusesUnsafeEntries();

    void script_data();
    void script();
    void scriptResolvesTheProgram();

    void filter_data();
    void filter();

    void checkEnds_data();
    void checkEnds();
    void checkProgress();
    void cancelDuringFetch();
    void cancelDuringPause();
    void cancelBeforeRun();
    void updateFileTrust_data();
    void updateFileTrust();

    void downloadRun();
    void downloadRunEnds_data();
    void downloadRunEnds();

private:
    // Runs the download action over the entries of the update file text and
    // waits for the thread to end; the signals, in order.
    QStringList runDownload(Updates &updates, const QString &text);

    // Runs one check against the fake server's update file and waits for the
    // thread to end; the names of the end signals, in order.
    QStringList runCheck(Updates &updates);
    // Serves the update file with the test publisher's signature beside it.
    void serveSigned(const FakeResponse &file);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeEngineServer> m_server;
    std::unique_ptr<TestWaits> m_waits;
    std::unique_ptr<QTemporaryDir> m_appFolder;
    UpdateSigning m_publisher;
};

void TestUpdates::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeDownloaderTraffic();
    m_waits = std::make_unique<TestWaits>();
    m_appFolder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_appFolder->isValid());
    m_publisher.trust();
    // The update folder lives as long as the process: each test starts it empty.
    const QDir updateFolder(Updates::updateFolder());
    for (const QString &name : updateFolder.entryList(QDir::Files))
        QVERIFY(QFile::remove(updateFolder.filePath(name)));
}

void TestUpdates::cleanup()
{
    TestPublisherKey::set(QString());
    m_waits.reset();
    m_server.reset();
    m_appFolder.reset();
    m_env.reset();
}

void TestUpdates::reader_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<Entry>>("expected");
    // An entry without an install target is refused (see below): items that
    // are about other attributes name one.
    const auto it = [](int n, const QString &attributes) { return item(n, attributes + " installTo=\"/f\""); };

    Entry full;
    full.caption = "Pollwick";
    full.version = "3.7.0";
    full.size = 1234;
    full.installTo = "/lang/german.language";
    full.url = "https://updates.example.org/german.language";
    full.packed = true;
    full.obligatory = true;
    full.minVersion = "3.0.0";
    full.minVersionUrl = "https://updates.example.org/setup";
    full.minVersionSha256 = QByteArray::fromHex(QByteArray("ab").repeated(32));
    full.minVersionSize = 5000000000;
    QTest::newRow("every attribute, any order, text between")
        << linuxBlock(item(0, "minVersionUrl=\"https://updates.example.org/setup\" junk obligatory=\"TRUE\" "
                              "caption=\"Pollwick\"\n  version=\"3.7.0\" size=\"1234\" minVersion=\"3.0.0\" "
                              "minVersionSize=\"5000000000\" installTo=\"/lang/german.language\" packed=\"True\" "
                              "minVersionSha256=\"" +
                                  QStringLiteral("aB").repeated(32) +
                                  "\" url=\"https://updates.example.org/german.language\""))
        << QList<Entry>{full};
    QTest::newRow("platform block first whatever the order")
        << commonBlock(it(0, "caption=\"c0\"") + it(1, "caption=\"c1\"")) + linuxBlock(it(0, "caption=\"p0\""))
        << QList<Entry>{named("p0"), named("c0"), named("c1")};
    QTest::newRow("only the common block") << commonBlock(it(0, "caption=\"c0\"")) << QList<Entry>{named("c0")};
    QTest::newRow("other platforms are not read")
        << "#MSWINDOWS_DYNAMIC{" + item(0, "caption=\"w\"") + "}" + "#LINUX_STATIC{" + item(0, "caption=\"s\"") + "}"
        << QList<Entry>{};
    QTest::newRow("block without its brace") << "#COMMON{" + item(0, "caption=\"c0\"") << QList<Entry>{};
    QTest::newRow("reading stops at the first missing number")
        << commonBlock(it(0, "caption=\"a\"") + it(1, "caption=\"b\"") + it(3, "caption=\"d\""))
        << QList<Entry>{named("a"), named("b")};
    QTest::newRow("item 1's marker does not match item 10")
        << commonBlock(it(0, "caption=\"a\"") + it(10, "caption=\"k\"")) << QList<Entry>{named("a")};
    QTest::newRow("items 1 and 10 are told apart")
        << commonBlock(it(0, "caption=\"a\"") + it(10, "caption=\"k\"") + it(1, "caption=\"b\""))
        << QList<Entry>{named("a"), named("b")};
    QTest::newRow("an empty item ends the block")
        << commonBlock("#FILE:0#END:0" + item(1, "caption=\"b\"")) << QList<Entry>{};
    QTest::newRow("no attributes: no target") << commonBlock(item(0, "nothing here")) << QList<Entry>{};
    Entry emptyVersion = named("x");
    QTest::newRow("an empty value reads empty")
        << commonBlock(it(0, "version=\"\" caption=\"x\"")) << QList<Entry>{emptyVersion};
    Entry casing = named(QString());
    casing.minVersion = "4.0";
    casing.minVersionUrl = "https://x/setup";
    QTest::newRow("names are case-sensitive")
        << commonBlock(it(0, "Version=\"9\" URL=\"https://x\" minVersion=\"4.0\" minVersionUrl=\"https://x/setup\""))
        << QList<Entry>{casing};
    Entry flags = named("f");
    flags.size = 0;
    QTest::newRow("yes and 1 are not true; a size that is no number is 0")
        << commonBlock(it(0, "caption=\"f\" packed=\"yes\" obligatory=\"1\" size=\"12k\"")) << QList<Entry>{flags};
    QTest::newRow("an installer hash that is no hash, a size below 0")
        << commonBlock(it(0, "caption=\"h\" minVersionSha256=\"" + QStringLiteral("0").repeated(63) +
                                 "\" minVersionSize=\"-3\""))
        << QList<Entry>{named("h")};
    QTest::newRow("a brace inside a value ends the block")
        << linuxBlock(item(0, "caption=\"a}b\"") + item(1, "caption=\"lost\"")) << QList<Entry>{};
    QTest::newRow("nothing fetched") << QString() << QList<Entry>{};
}

void TestUpdates::reader()
{
    QFETCH(QString, file);
    QFETCH(QList<Entry>, expected);

    Updates updates(m_appFolder->path());
    updates.parseUpdateFile(file);
    QCOMPARE(entriesOf(updates), expected);
    for (int i = 0; i < updates.getUpdatesCount(); ++i) {
        QVERIFY(updates.getUpdate(i)->isChecked());
        QVERIFY(!updates.getUpdate(i)->hasError());
        QVERIFY(updates.getUpdate(i)->isRelativeInstallTo());
    }
}

void TestUpdates::readerTargetsLeavingTheFolder()
{
    Updates updates(m_appFolder->path());
    updates.parseUpdateFile(commonBlock(item(0, "caption=\"up\" installTo=\"/../evil.so\"") +
                                        item(1, "caption=\"sibling\" installTo=\"../x\"") +
                                        item(2, "caption=\"deep\" installTo=\"/lang/../../../etc/passwd\"") +
                                        item(3, "caption=\"inside\" installTo=\"/lang/../lang/a.language\"") +
                                        item(4, "caption=\"program\" installTo=\"THIS\"")));
    // Dropped entries do not end the block: reading goes on.
    QCOMPARE(entriesOf(updates), (QList<Entry>{named("inside", "/lang/../lang/a.language"), named("program", "THIS")}));

    updates.cancel();
    updates.parseUpdateFile(commonBlock(item(0, "caption=\"late\"")));
    QCOMPARE(updates.getUpdatesCount(), 2);
}

void TestUpdates::readerRefusesUnsafeEntries_data()
{
    QTest::addColumn<QString>("installTo");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("minVersionUrl");
    QTest::addColumn<bool>("kept");

    const QString https = QStringLiteral("https://updates.example.org/a.bin");
    QTest::newRow("a file in a folder") << "/lang/de.language" << https << https << true;
    QTest::newRow("the program, no addresses") << "this" << QString() << QString() << true;
    QTest::newRow("empty target") << "" << https << QString() << false;
    QTest::newRow("the folder itself") << "/" << https << QString() << false;
    QTest::newRow("the folder through a dot") << "/lang/.." << https << QString() << false;
    QTest::newRow("no leading slash") << "lang/de.language" << https << QString() << false;
    QTest::newRow("backslashes climbing out") << "/\\..\\..\\..\\etc\\x" << https << QString() << false;
    QTest::newRow("one backslash") << "/lang\\de.language" << https << QString() << false;
    QTest::newRow("drive colon") << "/C:/Windows/x.dll" << https << QString() << false;
    QTest::newRow("line break") << "/a.txt\ndel \"C:\\x\"" << https << QString() << false;
    QTest::newRow("carriage return") << "/a.txt\r" << https << QString() << false;
    QTest::newRow("tab") << "/a\tb.txt" << https << QString() << false;
    QTest::newRow("NUL") << QStringLiteral("/a") + QChar(0) + QStringLiteral("b") << https << QString() << false;
    QTest::newRow("C1 control") << QStringLiteral("/a") + QChar(0x85) + QStringLiteral("b") << https << QString()
                                << false;
    QTest::newRow("double slash") << "//etc/x" << https << QString() << false;
    QTest::newRow("dot dot after normalising") << "/lang/../../x" << https << QString() << false;
    QTest::newRow("plain http file") << "/a.bin"
                                     << "http://updates.example.org/a.bin" << QString() << false;
    QTest::newRow("plain http installer") << "this" << QString() << "http://updates.example.org/setup.sh" << false;
    QTest::newRow("file address") << "/a.bin"
                                  << "file:///etc/passwd" << QString() << false;
    QTest::newRow("https without host") << "/a.bin"
                                        << "https:///a.bin" << QString() << false;
    QTest::newRow("scheme in capitals") << "/a.bin"
                                        << "HTTPS://updates.example.org/a.bin" << QString() << true;
}

void TestUpdates::readerRefusesUnsafeEntries()
{
    QFETCH(QString, installTo);
    QFETCH(QString, url);
    QFETCH(QString, minVersionUrl);
    QFETCH(bool, kept);

    Updates updates(m_appFolder->path());
    updates.parseUpdateFile(commonBlock(item(0, QStringLiteral("caption=\"x\" installTo=\"%1\" url=\"%2\" "
                                                               "minVersionUrl=\"%3\"")
                                                    .arg(installTo, url, minVersionUrl)) +
                                        item(1, "caption=\"next\" installTo=\"/b.txt\"")));
    QStringList captions;
    for (int i = 0; i < updates.getUpdatesCount(); ++i)
        captions << updates.getUpdate(i)->getCaption();
    // A refused entry does not end the block.
    QCOMPARE(captions, kept ? QStringList({"x", "next"}) : QStringList{"next"});
}

void TestUpdates::script_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QList<bool>>("errors");
    QTest::addColumn<QStringList>("sections");

    // %A: application folder, %T: update folder, both with backslashes.
    const auto copied = [](int i, const QString &target, const QString &onward) {
        return QStringList{QStringLiteral(":install_file_%1").arg(i),
                           QStringLiteral("mkdirs \"%A%1\"").arg(QString(target).section('\\', 0, -2)),
                           QStringLiteral("if copy \"%T\\Pollwick.update.%1\" \"%A%2\"").arg(i).arg(target),
                           QStringLiteral("del \"%T\\Pollwick.update.%1\"").arg(i),
                           onward,
                           "else",
                           QStringLiteral("goto install_file_%1").arg(i),
                           "end"};
    };
    QTest::newRow("one entry") << commonBlock(item(0, "installTo=\"/lang/a.language\"")) << QList<bool>{false}
                               << copied(0, "\\lang\\a.language", "goto finish_update");
    QTest::newRow("three entries, one failed, one packed")
        << commonBlock(item(0, "installTo=\"/a.txt\"") + item(1, "installTo=\"/b/c.txt\"") +
                       item(2, "installTo=\"/d.txt\" packed=\"true\""))
        << QList<bool>{false, true, false}
        << copied(0, "\\a.txt", "goto install_file_1") +
               QStringList{":install_file_1", "goto install_file_2", ":install_file_2", "goto install_file_2_0"};
    QTest::newRow("no entries") << QString() << QList<bool>{} << QStringList{};
}

void TestUpdates::script()
{
    QFETCH(QString, file);
    QFETCH(QList<bool>, errors);
    QFETCH(QStringList, sections);

    Updates updates(m_appFolder->path());
    updates.parseUpdateFile(file);
    QCOMPARE(updates.getUpdatesCount(), errors.size());
    for (int i = 0; i < errors.size(); ++i)
        updates.getUpdate(i)->setError(errors.at(i));
    const QString scriptPath = Updates::updateFolder() + "/Pollwick.update";
    // A stale script is replaced, not appended to.
    QVERIFY(writeFile(scriptPath, "stale\n"));
    QVERIFY(updates.writeInstallScript());

    QFile script(scriptPath);
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(script.readAll()).split('\n');
    const auto native = [](QString path) { return path.replace('/', '\\'); };
    QStringList expected{"#MAIN_APP=" + native(QCoreApplication::applicationFilePath()),
                         "#PARAMETERS=forceCheckUpdates", "#RESTART=true"};
    for (QString line : sections)
        expected << line.replace("%A", native(m_appFolder->path())).replace("%T", native(Updates::updateFolder()));
    expected << ":finish_update"
             << "del \"" + native(scriptPath) + "\"" << QString();
    QCOMPARE(lines, expected);
}

void TestUpdates::scriptResolvesTheProgram()
{
    Updates updates(m_appFolder->path());
    updates.parseUpdateFile(commonBlock(item(0, "installTo=\"THIS\"")));
    QVERIFY(updates.writeInstallScript());
    const QString program = "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCOMPARE(updates.getUpdate(0)->getInstallTo(), program);

    QFile script(Updates::updateFolder() + "/Pollwick.update");
    QVERIFY(script.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(script.readAll());
    QVERIFY(!text.contains('/'));
    QVERIFY2(text.contains("if copy") && text.contains(QString(m_appFolder->path() + program).replace('/', '\\')),
             qPrintable(text));
}

void TestUpdates::filter_data()
{
    QTest::addColumn<QString>("body");
    // Files in the application folder: relative path and content.
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("kept");

    const QString v = programVersion();
    QTest::newRow("program at its own version")
        << "installTo=\"this\" version=\"" + v + "\"" << QStringList{} << QStringList{};
    QTest::newRow("program newer, any case")
        << "installTo=\"This\" version=\"" + kNewer + "\"" << QStringList{} << QStringList{"x"};
    QTest::newRow("program older") << "installTo=\"this\" version=\"" + kOlder + "\"" << QStringList{} << QStringList{};
    QTest::newRow("newer pack over an older one") << "installTo=\"/lang/de.language\" version=\"2.0\""
                                                  << QStringList{"lang/de.language", "1.0"} << QStringList{"x"};
    QTest::newRow("pack at the installed version")
        << "installTo=\"/lang/de.language\" version=\"1.0\"" << QStringList{"lang/de.language", "1.0"} << QStringList{};
    QTest::newRow("pack not installed") << "installTo=\"/lang/de.language\" version=\"2.0\"" << QStringList{}
                                        << QStringList{};
    QTest::newRow("obligatory pack not installed")
        << "installTo=\"/lang/de.language\" version=\"2.0\" obligatory=\"true\"" << QStringList{} << QStringList{"x"};
    QTest::newRow("other file installed")
        << "installTo=\"/readme.txt\" version=\"9\"" << QStringList{"readme.txt", "old"} << QStringList{};
    QTest::newRow("other file obligatory")
        << "installTo=\"/readme.txt\" version=\"9\" obligatory=\"true\"" << QStringList{} << QStringList{};
}

void TestUpdates::filter()
{
    QFETCH(QString, body);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, kept);

    for (int i = 0; i + 1 < installed.size(); i += 2)
        QVERIFY(writeFile(m_appFolder->filePath(installed.at(i)), pack(installed.at(i + 1).toLatin1())));
    Updates updates(m_appFolder->path());
    updates.parseUpdateFile(commonBlock(item(0, "caption=\"x\" " + body)));
    QCOMPARE(updates.hasUpdates(), !kept.isEmpty());
    QCOMPARE(updates.getUpdatesCount(), kept.size());

    updates.cancel();
    QVERIFY(!updates.hasUpdates());
}

QStringList TestUpdates::runCheck(Updates &updates)
{
    QStringList ends;
    QObject receiver;
    connect(&updates, &Updates::updatesChecked, &receiver,
            [&ends](bool found) { ends << (found ? "checked true" : "checked false"); });
    connect(&updates, &Updates::updateMessage, &receiver,
            [&ends](const QString &version, const QString &url, const QByteArray &sha256, qint64 size) {
                ends << "message " + version + " " + url;
                // The offer carries the installer's hash and size as the entry names them.
                if (sha256 != QCryptographicHash::hash("installer", QCryptographicHash::Sha256) || size != 9)
                    ends << "offer of another installer";
            });
    connect(&updates, &Updates::updatesCancelled, &receiver, [&ends] { ends << "cancelled"; });
    updates.checkForUpdates("https://" + kUpdateHost + kUpdatePath);
    if (!ended(updates))
        return {"no end"};
    // The queued end signals arrive after the thread's own finish.
    QCoreApplication::processEvents();
    return ends;
}

void TestUpdates::checkEnds_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("failed");

    const auto file = [](const QString &text) { return FakeResponse::page(text.toUtf8(), "text/plain"); };
    const QString v = programVersion();
    QTest::newRow("program at its version")
        << file(commonBlock(item(0, "installTo=\"this\" version=\"" + v + "\""))) << "checked false" << false;
    QTest::newRow("program newer") << file(linuxBlock(item(0, "installTo=\"this\" version=\"" + kNewer + "\"")))
                                   << "checked true" << false;
    const QString offer = "installTo=\"this\" version=\"" + kNewer + "\" minVersion=\"" + kNewer +
                          "\" minVersionUrl=\"https://updates.example.org/setup.sh\" ";
    const QString installer = UpdateSigning::offerOf("installer");
    QTest::newRow("installer offer") << file(linuxBlock(item(0, offer + installer)))
                                     << "message " + kNewer + " https://updates.example.org/setup.sh" << false;
    const QString earlierOffer = "installTo=\"this\" version=\"98.0.0\" minVersion=\"98.0.0\" "
                                 "minVersionUrl=\"https://updates.example.org/setup-98.sh\" ";
    QTest::newRow("installers of two releases: the newest")
        << file(linuxBlock(item(0, earlierOffer + installer) + item(1, offer + installer)))
        << "message " + kNewer + " https://updates.example.org/setup.sh" << false;
    QTest::newRow("installers of two releases: the newest listed first")
        << file(linuxBlock(item(0, offer + installer) + item(1, earlierOffer + installer)))
        << "message " + kNewer + " https://updates.example.org/setup.sh" << false;
    // An installer is offered only with the hash and size that bind it.
    QTest::newRow("installer offer of the earlier form") << file(linuxBlock(item(0, offer))) << "checked true" << false;
    QTest::newRow("installer offer without its size")
        << file(linuxBlock(item(0, offer + installer.section(' ', 0, 0)))) << "checked true" << false;
    QTest::newRow("installer offer with a hash one digit short")
        << file(linuxBlock(item(0, offer + QString(installer).remove(20, 1)))) << "checked true" << false;
    QTest::newRow("installer offer with a hash that is no hex")
        << file(linuxBlock(item(0, offer + QString(installer).replace(20, 1, 'g')))) << "checked true" << false;
    QTest::newRow("minVersion newer without its address")
        << file(linuxBlock(item(0, "installTo=\"this\" version=\"" + kNewer + "\" minVersion=\"" + kNewer + "\"")))
        << "checked true" << false;
    QTest::newRow("minVersion not newer")
        << file(linuxBlock(item(0, "installTo=\"this\" version=\"" + kNewer + "\" minVersion=\"" + kOlder +
                                       "\" minVersionUrl=\"https://updates.example.org/setup.sh\"")))
        << "checked true" << false;
    QTest::newRow("empty file") << file(QString()) << "checked false" << false;
    QTest::newRow("404") << FakeResponse::error(404) << "checked false" << true;
    QTest::newRow("connection reset") << FakeResponse::reset() << "checked false" << true;
}

void TestUpdates::checkEnds()
{
    QFETCH(FakeResponse, response);
    QFETCH(QString, expected);
    QFETCH(bool, failed);

    serveSigned(response);
    Updates updates(m_appFolder->path());
    QCOMPARE(runCheck(updates), QStringList{expected});
    QCOMPARE(updates.checkFailed(), failed);
    // One fetch (the network layer may send a reset request again).
    QVERIFY(!m_server->requests().isEmpty());
    QCOMPARE(m_server->requests().first().scheme, QStringLiteral("https"));

    // The pause between reading and filtering goes through the wait seam.
    bool paused = false;
    for (const TestWaits::Record &record : m_waits->records())
        paused = paused || (record.kind == Waits::Kind::UpdatePause && record.milliseconds == 650);
    QVERIFY(paused);
}

void TestUpdates::checkProgress()
{
    const QByteArray text = commonBlock(item(0, "installTo=\"this\" version=\"" + kNewer + "\"")).toUtf8();
    QList<int> withLength;
    QList<int> withoutLength;
    for (QList<int> *percents : {&withLength, &withoutLength}) {
        FakeResponse response = FakeResponse::drip(FakeResponse::page(text, "text/plain"), 8, 0);
        if (percents == &withoutLength)
            response = FakeResponse::withoutLength(response);
        serveSigned(response);
        Updates updates(m_appFolder->path());
        connect(&updates, &Updates::progressCheckUpdate, this, [percents](int percent) { percents->append(percent); });
        QCOMPARE(runCheck(updates), QStringList{"checked true"});
    }
    QVERIFY(!withLength.isEmpty());
    QCOMPARE(withLength.last(), 100);
    QVERIFY(std::is_sorted(withLength.cbegin(), withLength.cend()));
    QVERIFY(!withoutLength.isEmpty());
    QCOMPARE(withoutLength, QList<int>(withoutLength.size(), 0));
}

void TestUpdates::cancelDuringFetch()
{
    m_server->serve(kUpdateHost, kUpdatePath, FakeResponse::noAnswer());
    Updates updates(m_appFolder->path());
    connect(m_server.get(), &FakeEngineServer::requestReceived, &updates, &Updates::cancel);
    QCOMPARE(runCheck(updates), QStringList{"cancelled"});
    QVERIFY(!updates.checkFailed());

    // A cancelled object stays cancelled: its next check reads nothing.
    m_server->serve(kUpdateHost, kUpdatePath,
                    FakeResponse::page(commonBlock(item(0, "installTo=\"this\" version=\"" + kNewer + "\"")).toUtf8()));
    QCOMPARE(runCheck(updates), QStringList{"cancelled"});
    QCOMPARE(updates.getUpdatesCount(), 0);
}

void TestUpdates::cancelDuringPause()
{
    serveSigned(FakeResponse::page(commonBlock(item(0, "installTo=\"this\" version=\"" + kNewer + "\"")).toUtf8()));
    m_waits->hold(Waits::Kind::UpdatePause);
    Updates updates(m_appFolder->path());
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (m_waits->waiting(Waits::Kind::UpdatePause) > 0) {
            poll.stop();
            updates.cancel();
        }
    });
    poll.start(1);
    QCOMPARE(runCheck(updates), QStringList{"cancelled"});
}

void TestUpdates::cancelBeforeRun()
{
    Updates updates(m_appFolder->path());
    updates.cancel();
    QCOMPARE(runCheck(updates), QStringList{"cancelled"});
    QVERIFY(m_server->requests().isEmpty());
    // There is no updater here: nothing is started.
    QVERIFY(!updates.runUpdater());
}

void TestUpdates::serveSigned(const FakeResponse &file)
{
    m_publisher.serveSigned(*m_server, kUpdateHost, kUpdatePath, file);
}

void TestUpdates::updateFileTrust_data()
{
    QTest::addColumn<FakeResponse>("file");
    QTest::addColumn<FakeResponse>("signature");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("failed");

    const auto page = [](const QByteArray &body) { return FakeResponse::page(body, "text/plain"); };
    const QString installer = QStringLiteral("https://updates.example.org/setup.sh");
    const QByteArray offer =
        linuxBlock(item(0, "installTo=\"this\" version=\"" + kNewer + "\" minVersion=\"" + kNewer +
                               "\" minVersionUrl=\"" + installer + "\" " + UpdateSigning::offerOf("installer")))
            .toUtf8();
    const FakeResponse signature = page(m_publisher.sign(offer));
    const UpdateSigning stranger;
    constexpr int limit = 1024 * 1024;

    QTest::newRow("signed") << page(offer) << signature << "message " + kNewer + " " + installer << false;
    QTest::newRow("no signature file") << page(offer) << FakeResponse::error(404) << "checked false" << true;
    QTest::newRow("signed by another key") << page(offer) << page(stranger.sign(offer)) << "checked false" << true;
    QTest::newRow("signature of another file") << page(offer + "\n") << signature << "checked false" << true;
    QTest::newRow("signature not base64") << page(offer) << page("not a signature") << "checked false" << true;
    QTest::newRow("signature cut off") << page(offer) << FakeResponse::truncate(signature, 20) << "checked false"
                                       << true;

    // Signed, and still no installer: an update file of an older release
    // must not bring that release back.
    const auto signedRow = [&](const char *name, const QString &version, const QString &installTo,
                               const QString &expected) {
        const QByteArray body = linuxBlock(item(0, QStringLiteral("installTo=\"%1\" obligatory=\"true\" version=\"%2\" "
                                                                  "minVersion=\"%3\" minVersionUrl=\"%4\"")
                                                       .arg(installTo, version, kNewer, installer)))
                                    .toUtf8();
        QTest::newRow(name) << page(body) << page(m_publisher.sign(body)) << expected << false;
    };
    signedRow("installer of the running version", programVersion(), "this", "checked false");
    signedRow("installer of an older version", kOlder, "this", "checked false");
    signedRow("installer named by a newer language pack", "2.0", "/lang/de.language", "checked true");

    // Size limits: 1 MiB for the file and for its signature.
    const QByteArray padded = offer + QByteArray(limit - offer.size(), ' ');
    QTest::newRow("file of 1 MiB") << page(padded) << page(m_publisher.sign(padded))
                                   << "message " + kNewer + " " + installer << false;
    const QByteArray over = padded + ' ';
    QTest::newRow("file over 1 MiB") << page(over) << page(m_publisher.sign(over)) << "checked false" << true;
    QTest::newRow("file over 1 MiB, no length")
        << FakeResponse::withoutLength(page(over)) << page(m_publisher.sign(over)) << "checked false" << true;
    QTest::newRow("endless file") << FakeResponse::withoutLength(FakeResponse::generated(qint64(1) << 40)) << signature
                                  << "checked false" << true;
    QTest::newRow("signature over 1 MiB")
        << page(offer) << page(m_publisher.sign(offer) + QByteArray(limit, ' ')) << "checked false" << true;
    QTest::newRow("endless signature") << page(offer)
                                       << FakeResponse::withoutLength(FakeResponse::generated(qint64(1) << 40))
                                       << "checked false" << true;
}

void TestUpdates::updateFileTrust()
{
    QFETCH(FakeResponse, file);
    QFETCH(FakeResponse, signature);
    QFETCH(QString, expected);
    QFETCH(bool, failed);

    m_server->serve(kUpdateHost, kUpdatePath, file);
    m_server->serve(kUpdateHost, kUpdatePath + ".sig", signature);
    Updates updates(m_appFolder->path());
    QCOMPARE(runCheck(updates), QStringList{expected});
    QCOMPARE(updates.checkFailed(), failed);
    if (failed)
        QCOMPARE(updates.getUpdatesCount(), 0);
}

QStringList TestUpdates::runDownload(Updates &updates, const QString &text)
{
    QStringList events;
    connect(&updates, &Updates::downloadUpdateFinished, this,
            [&](int i) { events << QStringLiteral("finished %1").arg(i); });
    connect(&updates, &Updates::downloadUpdateError, this, [&](int i) { events << QStringLiteral("error %1").arg(i); });
    connect(&updates, &Updates::downloadsFinished, this, [&] { events << QStringLiteral("all through"); });
    connect(&updates, &Updates::readyToInstallUpdates, this, [&] { events << QStringLiteral("ready"); });
    connect(&updates, &Updates::failedToInstallUpdates, this, [&] { events << QStringLiteral("nothing to install"); });
    connect(&updates, &Updates::updatesCancelled, this, [&] { events << QStringLiteral("cancelled"); });
    updates.parseUpdateFile(text);
    // The action's wait lasts until its last transfer is through.
    m_waits->hold(Waits::Kind::UpdatePause);
    updates.downloadUpdates();
    if (!ended(updates))
        events << QStringLiteral("still running");
    QCoreApplication::processEvents();
    return events;
}

void TestUpdates::downloadRun()
{
    const UpdateSigning publisher;
    const UpdateSigning stranger;
    const QByteArray a = "first file";
    const QByteArray b = "second file";
    m_server->serve(kUpdateHost, "/a.bin", FakeResponse::page(a, "application/octet-stream"));
    m_server->serve(kUpdateHost, "/a.bin.sig", FakeResponse::page(publisher.sign(a), "text/plain"));
    m_server->serve(kUpdateHost, "/b.bin", FakeResponse::page(b, "application/octet-stream"));
    m_server->serve(kUpdateHost, "/b.bin.sig", FakeResponse::page(stranger.sign(b), "text/plain"));
    m_server->serve(kUpdateHost, "/c.bin", FakeResponse::page(a, "application/octet-stream"));
    // c.bin has no signature file; d.bin is missing.

    const auto entry = [](int n, const QString &name, int size) {
        return item(
            n,
            QStringLiteral("installTo=\"/%1\" size=\"%2\" url=\"https://%3/%1\"").arg(name).arg(size).arg(kUpdateHost));
    };
    Updates updates(m_appFolder->path());
    publisher.trust();
    const QString text = commonBlock(entry(0, "a.bin", 10) + entry(1, "b.bin", 20) + entry(2, "c.bin", 30) +
                                     entry(3, "d.bin", 40) + entry(4, "e.bin", 50));
    updates.parseUpdateFile(text);
    // Not chosen: never fetched.
    updates.getUpdate(4)->setChecked(false);
    QCOMPARE(runDownload(updates, QString()),
             (QStringList{"finished 0", "error 1", "error 2", "error 3", "all through", "ready"}));
    QCOMPARE(updates.getTotalSize(), 100);

    // Only the verified download stays, with no signature file beside it.
    const QString folder = Updates::updateFolder();
    QFile first(folder + "/Pollwick.update.0");
    QVERIFY(first.open(QIODevice::ReadOnly));
    QCOMPARE(first.readAll(), a);
    for (const char *name : {"/Pollwick.update.1", "/Pollwick.update.2", "/Pollwick.update.3", "/Pollwick.update.4",
                                "/Pollwick.update.0.sig", "/Pollwick.update.1.sig"})
        QVERIFY2(!QFile::exists(folder + QLatin1String(name)), name);
    for (const FakeRequest &request : m_server->requests())
        QVERIFY(!request.path.startsWith("/e.bin"));

    // The install script copies the verified entry alone.
    QFile script(folder + "/Pollwick.update");
    QVERIFY(script.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString lines = QString::fromLocal8Bit(script.readAll());
    QCOMPARE(lines.count(QStringLiteral("if copy")), 1);
    QVERIFY(lines.contains(QStringLiteral("Pollwick.update.0\" \"")));
}

void TestUpdates::downloadRunEnds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("expected");

    const QString stalled = QStringLiteral("installTo=\"/a.bin\" url=\"https://%1/stalled.bin\"").arg(kUpdateHost);
    QTest::newRow("nothing chosen") << QString() << false << QStringList();
    QTest::newRow("every download failed")
        << commonBlock(item(0, QStringLiteral("installTo=\"/a.bin\" url=\"https://%1/none.bin\"").arg(kUpdateHost)))
        << false << QStringList{"error 0", "all through", "nothing to install"};
    QTest::newRow("cancelled mid-transfer") << commonBlock(item(0, stalled)) << true << QStringList{"cancelled"};
}

void TestUpdates::downloadRunEnds()
{
    QFETCH(QString, text);
    QFETCH(bool, cancel);
    QFETCH(QStringList, expected);

    m_server->serve(kUpdateHost, "/stalled.bin",
                    FakeResponse::paced(FakeResponse::page(QByteArray(1000, 'x'), "application/octet-stream"), 100));
    Updates updates(m_appFolder->path());
    if (cancel)
        connect(m_server.get(), &FakeEngineServer::requestReceived, &updates, &Updates::cancel);
    QCOMPARE(runDownload(updates, text), expected);
    // A cancelled run leaves no partial file behind.
    QVERIFY(!QFile::exists(Updates::updateFolder() + "/Pollwick.update.0"));
}

QTEST_GUILESS_MAIN(TestUpdates)
#include "tst_updates.moc"

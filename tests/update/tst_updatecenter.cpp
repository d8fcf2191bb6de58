// The update center: the installer and its signature fetched from the fake
// server on 127.0.0.1, verified under a key made for the test, and a signed
// shell script really started; every failure starts nothing and says so.

#include "platform/Platform.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"
#include "support/TestPublisherKey.h"
#include "support/TestWaits.h"
#include "support/UpdateSigning.h"
#include "update/CheckUpdatesWorker.h"
#include "update/DialogUpdateCenter.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

constexpr int kWait = 20000;
// Used both as the update server in the options and as the host of the fake server's routes; the
// two must match for the worker to find its update file.
const QString kHost = QStringLiteral("updates.example.org");
const QString kInstallerUrl = QStringLiteral("https://updates.example.org/release/setup.sh");

// The SHA-256 by which an offer names the installer.
QByteArray sha256Of(const QByteArray &installer)
{
    // The raw 32 bytes, not hexadecimal text; startDownload() is given the digest in this form.
    return QCryptographicHash::hash(installer, QCryptographicHash::Sha256);
}

// What a message box showed, copied while the box still exists, since the checks run after it is
// gone.
struct Box
{
    QString title;
    QString text;
};

} // namespace

Q_DECLARE_METATYPE(FakeResponse)

class TestUpdateCenter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void cancel();
    void writeFailure();
    void form();
    void offerInTheWorker_data();
    void offerInTheWorker();
    void keyInTheSettingsIsIgnored();

private:
    // The installer: a shell script that writes its argument and working
    // folder into the marker file and exits.
    QByteArray installer() const;
    void serveInstaller(const FakeResponse &file, const FakeResponse &signature);
    QString markerPath() const { return m_markerFolder.filePath(QStringLiteral("started.txt")); }

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeEngineServer> m_server;
    std::unique_ptr<TestWaits> m_waits;
    // One signer for the whole run. The data functions sign their rows before init() is called,
    // and init() trusts the same signer, so the signatures in the tables fit the key the program
    // holds.
    UpdateSigning m_publisher;
    // Lives as long as the test object: the data tables hold scripts naming it.
    QTemporaryDir m_markerFolder;
    // Filled by the dialog runner in the order in which the boxes come up, and emptied by init()
    // for each row.
    QList<Box> m_boxes;
};

void TestUpdateCenter::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeDownloaderTraffic();
    m_waits = std::make_unique<TestWaits>();
    // The options are loaded inside the fresh test environment, and the key and host are set after
    // load(), so that loading cannot replace them with stored values.
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    m_publisher.trust();
    options->setUpdateServerHost(kHost);
    // The marker folder outlives the rows, so a marker left by one row would make the next look as
    // if its installer had been started.
    QFile::remove(DialogUpdateCenter::installerPath());
    QFile::remove(markerPath());
    m_boxes.clear();
    // Boxes are recorded and answered with their "Yes" button, else their
    // first; the update center itself runs for real.
    setDialogRunner([this](QDialog *dialog) {
        // Anything that is not a message box, such as the update center, goes through its own
        // exec(). Only message boxes are answered here.
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return dialog->exec();
        m_boxes.append({box->windowTitle(), box->text()});
        // The first button is the fallback for boxes that ask nothing. The comparison is with the
        // exact text, so a caption with a mnemonic, such as "&Yes", would not match and the first
        // button would be taken.
        QAbstractButton *chosen = box->buttons().value(0);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == QLatin1String("Yes"))
                chosen = button;
        }
        // The box is never shown. The click runs its normal button handling, which sets the result
        // handed back to the caller, and no modal loop waits for a user.
        chosen->click();
        return box->result();
    });
}

void TestUpdateCenter::cleanup()
{
    // The key and the dialog runner are set program-wide and not per object. The runner also
    // captures this test object, so it must not stay installed after it.
    TestPublisherKey::set(QString());
    setDialogRunner({});
    // The options go while the environment they were loaded in still exists; the rest follows in
    // the reverse order of init().
    ProgramOptions::destroyInstance();
    m_waits.reset();
    m_server.reset();
    m_env.reset();
}

QByteArray TestUpdateCenter::installer() const
{
    // Writes two lines, the first argument and then the working folder. The path stands in single
    // quotes for the shell, so it must not hold one itself. The first line takes ten bytes with
    // its line break, and mid(10) in the data tables cuts off exactly that to build the older
    // script.
    return "#!/bin/sh\nprintf '%s\\n%s\\n' \"$1\" \"$(pwd)\" > '" + markerPath().toUtf8() + "'\n";
}

// The signature is served under the installer's path with .sig added, the address at which the
// update center asks for it.
void TestUpdateCenter::serveInstaller(const FakeResponse &file, const FakeResponse &signature)
{
    m_server->serve(kHost, QStringLiteral("/release/setup.sh"), file);
    m_server->serve(kHost, QStringLiteral("/release/setup.sh.sig"), signature);
}

void TestUpdateCenter::outcomes_data()
{
    QTest::addColumn<QString>("url");
    // The installer the offer names, by its SHA-256 and size; none when empty.
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<FakeResponse>("file");
    QTest::addColumn<FakeResponse>("signature");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box");

    // Runs before init(), so it may use only what lives as long as the test object: the marker
    // folder and the signer, not the environment or the server.
    const QByteArray script = installer();
    const FakeResponse file = FakeResponse::page(script, "application/octet-stream");
    const FakeResponse signature = FakeResponse::page(m_publisher.sign(script), "text/plain");
    const QString key = m_publisher.publicKey();
    // A second signer with its own key: what it signs is a well-formed signature, but not one by
    // the key the program trusts.
    const UpdateSigning stranger;

    // An empty box column stands for success; the other rows name the title of the one box they
    // expect.
    QTest::newRow("signed installer") << kInstallerUrl << script << file << signature << key << QString();
    QTest::newRow("signed by another key")
        << kInstallerUrl << script << file << FakeResponse::page(stranger.sign(script), "text/plain") << key
        << "Verification Error";
    // The offer names the 20 bytes that are served, so size and hash both agree. Only the
    // signature, made over the full script, can give the file away.
    QTest::newRow("file shorter than the signed one")
        << kInstallerUrl << script.left(20) << FakeResponse::page(script.left(20), "application/octet-stream")
        << signature << key << "Verification Error";
    // Here the offer and signature are right but the transfer breaks off after 20 bytes, which
    // counts as a failed download and not as a failed verification.
    QTest::newRow("answer cut off") << kInstallerUrl << script << FakeResponse::truncate(file, 20) << signature << key
                                    << "Download Error";
    QTest::newRow("no signature file") << kInstallerUrl << script << file << FakeResponse::error(404) << key
                                       << "Verification Error";
    // The signature would run to one tebibyte, so the row ends only if reading it is given up at
    // some limit.
    QTest::newRow("signature without end")
        << kInstallerUrl << script << file << FakeResponse::withoutLength(FakeResponse::generated(qint64(1) << 40))
        << key << "Verification Error";
    QTest::newRow("signature not base64")
        << kInstallerUrl << script << file << FakeResponse::page("not a signature", "text/plain") << key
        << "Verification Error";
    // Any other installer the publisher signed, served in place of the
    // offered one, is refused before its signature is even asked for.
    const QByteArray older = "#!/bin/sh\n# 3.6.0\n" + script.mid(10);
    QTest::newRow("an older signed installer")
        << kInstallerUrl << script << FakeResponse::page(older, "application/octet-stream")
        << FakeResponse::page(m_publisher.sign(older), "text/plain") << key << "Verification Error";
    // The file starts with the offered bytes and has eight more, and its signature fits the longer
    // file. Only the comparison with the offer can refuse it.
    QTest::newRow("a signed installer beyond the offered size")
        << kInstallerUrl << script << FakeResponse::page(script + "\n# more\n", "application/octet-stream")
        << FakeResponse::page(m_publisher.sign(script + "\n# more\n"), "text/plain") << key << "Verification Error";
    // With an empty digest and a size of 0 nothing is requested at all, although file, signature
    // and key would all be right.
    QTest::newRow("an offer without its hash")
        << kInstallerUrl << QByteArray() << file << signature << key << "Download Error";
    QTest::newRow("no key set") << kInstallerUrl << script << file << signature << QString() << "Verification Error";
    QTest::newRow("malformed key") << kInstallerUrl << script << file << signature << key.left(20)
                                   << "Verification Error";
    QTest::newRow("plain http address") << "http://updates.example.org/release/setup.sh" << script << file << signature
                                        << key << "Download Error";
    // The target is on the same host and also https, yet the redirect is not followed: the
    // installer must come from the offered address itself.
    QTest::newRow("redirect") << kInstallerUrl << script
                              << FakeResponse::redirect(302, "https://updates.example.org/release/setup.sh?x")
                              << signature << key << "Download Error";
    QTest::newRow("404") << kInstallerUrl << script << FakeResponse::error(404) << signature << key << "Download Error";
    QTest::newRow("connection reset") << kInstallerUrl << script << FakeResponse::reset() << signature << key
                                      << "Download Error";
}

void TestUpdateCenter::outcomes()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, offered);
    QFETCH(FakeResponse, file);
    QFETCH(FakeResponse, signature);
    QFETCH(QString, key);
    QFETCH(QString, box);

    serveInstaller(file, signature);
    TestPublisherKey::set(key);
    // Stands in for the program's main window: whether it is still visible at the end tells if the
    // program was closed for the installer.
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    DialogUpdateCenter center;
    if (offered.isEmpty())
        center.startDownload(QUrl(url), QByteArray(), 0);
    else
        center.startDownload(QUrl(url), sha256Of(offered), offered.size());
    // The dialog ends as Rejected on success too, so this value does not tell the outcomes apart.
    // The boxes, the marker and the window do.
    QCOMPARE(execDialog(&center), int(QDialog::Rejected));

    const QString folder = ProgramOptions::instance()->getApplicationPath();
    if (box.isEmpty()) {
        QVERIFY(m_boxes.isEmpty());
        // Waits for content and not just for the file, because the shell creates the file before
        // printf writes into it.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(markerPath()).size() > 0, kWait);
        QFile marker(markerPath());
        QVERIFY(marker.open(QIODevice::ReadOnly));
        // The single argument fills both places. With the program in /opt/app, the marker reads
        // "/D=/opt/app" and then "/opt/app": the folder is passed as the argument and is also the
        // working folder.
        QCOMPARE(QString::fromUtf8(marker.readAll()), QStringLiteral("/D=%1\n%1\n").arg(folder));
        QVERIFY(QFile::permissions(DialogUpdateCenter::installerPath()) & QFile::ExeOwner);
        // The program closes through its windows' close handling.
        QVERIFY(!window.isVisible());
        // Other waits may be recorded too, so it is enough that one of them is the update pause of
        // 1000 milliseconds.
        bool paused = false;
        for (const TestWaits::Record &record : m_waits->records())
            paused = paused || (record.kind == Waits::Kind::UpdatePause && record.milliseconds == 1000);
        QVERIFY(paused);
        return;
    }
    // Exactly one box: a failure must neither pass in silence nor be reported twice.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().title, box);
    // Nothing unverified is left to start, and nothing closes.
    QVERIFY(!QFile::exists(DialogUpdateCenter::installerPath()));
    QVERIFY(!QFile::exists(markerPath()));
    QVERIFY(window.isVisible());
    // These two are refused on the offer alone, before anything goes out to the server.
    if (url.startsWith(QLatin1String("http:")) || offered.isEmpty())
        QVERIFY(m_server->requests().isEmpty());
    // A file that is not the offered one is refused before its signature is asked for.
    if (QTest::currentDataTag() == QByteArray("an older signed installer")) {
        for (const FakeRequest &request : m_server->requests())
            QVERIFY(!request.path.endsWith(QLatin1String(".sig")));
    }
}

void TestUpdateCenter::cancel()
{
    const QByteArray script = installer();
    // Head and part of the body, and then nothing.
    serveInstaller(FakeResponse::paced(FakeResponse::page(script, "application/octet-stream"), 10),
                   FakeResponse::page(m_publisher.sign(script), "text/plain"));
    DialogUpdateCenter center;
    auto *cancelButton = center.findChild<QPushButton *>(QStringLiteral("pushButtonCancel"));
    QVERIFY(cancelButton);
    // Queued, so the click runs later from the event loop and not inside the server's own signal.
    // By then the download is under way and its request has reached the server.
    connect(m_server.get(), &FakeEngineServer::requestReceived, cancelButton, &QPushButton::click,
            Qt::QueuedConnection);
    // Digest and size are right, so nothing but the cancel can end this download: the server holds
    // the body after ten bytes.
    center.startDownload(QUrl(kInstallerUrl), sha256Of(script), script.size());
    QCOMPARE(execDialog(&center), int(QDialog::Rejected));
    // The aborted answer ends after the dialog: it writes nothing and tells nothing.
    QTest::qWait(50);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(!QFile::exists(DialogUpdateCenter::installerPath()));
    QVERIFY(!QFile::exists(markerPath()));
}

void TestUpdateCenter::writeFailure()
{
    const QByteArray script = installer();
    serveInstaller(FakeResponse::page(script, "application/octet-stream"),
                   FakeResponse::page(m_publisher.sign(script), "text/plain"));
    // The angle brackets show whether the address is escaped: the box text is rich text, where
    // <desk> would otherwise be taken as a tag and vanish.
    ProgramOptions::instance()->setSupportEmail(QStringLiteral("help<desk>@example.org"));
    // A folder in the installer's place: the file cannot be made.
    QVERIFY(QDir().mkpath(DialogUpdateCenter::installerPath()));
    DialogUpdateCenter center;
    center.startDownload(QUrl(kInstallerUrl), sha256Of(script), script.size());
    execDialog(&center);
    // Removed before the comparisons, because a failing one returns at once. QFile::remove() in
    // init() does not delete folders, so the later tests would find this one in the installer's
    // place.
    QVERIFY(QDir(DialogUpdateCenter::installerPath()).removeRecursively());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().title, QStringLiteral("Write File Error"));
    // The escaped address stands inside markup that must itself stay unescaped.
    QCOMPARE(m_boxes.first().text, QStringLiteral("Can not save the update file to disk!<br><br>Please contact our "
                                                  "support email: <b>help&lt;desk&gt;@example.org</b>!"));
    QVERIFY(!QFile::exists(markerPath()));
}

void TestUpdateCenter::form()
{
    DialogUpdateCenter center;
    QCOMPARE(center.windowTitle(), QStringLiteral("Updating Progress"));
    auto *bar = center.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(bar);
    // Sizes beyond the int range are clamped, never wrapped.
    QVERIFY(QMetaObject::invokeMethod(&center, "handleProgress", Q_ARG(qint64, qint64(3) << 31),
                                      Q_ARG(qint64, qint64(6) << 31)));
    // The call passed 6442450944 of 12884901888 bytes. Both are above 2147483647 and are held
    // there, so the bar shows full at half the download. Cut to 32 bits, the total would have
    // become 0.
    QCOMPARE(bar->maximum(), std::numeric_limits<int>::max());
    QCOMPARE(bar->value(), std::numeric_limits<int>::max());
    // Values within the int range pass unchanged, and the bar comes back down from the clamped
    // ones.
    QVERIFY(QMetaObject::invokeMethod(&center, "handleProgress", Q_ARG(qint64, 250), Q_ARG(qint64, 1000)));
    QCOMPARE(bar->maximum(), 1000);
    QCOMPARE(bar->value(), 250);
    center.show();
    QVERIFY(QTest::qWaitForWindowExposed(&center));
    // A picture for looking at, stored beside the test program. Nothing compares it, and a failed
    // save does not fail the test.
    center.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/updatecenter.png"));
}

void TestUpdateCenter::offerInTheWorker_data()
{
    QTest::addColumn<QByteArray>("served");
    QTest::addColumn<QString>("offer");
    QTest::addColumn<QStringList>("boxes");

    const QByteArray script = installer();
    // An earlier release the publisher signed too.
    const QByteArray older = "#!/bin/sh\n# 3.6.0\n" + script.mid(10);
    // The attributes by which an update file names the installer, the hash first and the size
    // after a space. The row without the size relies on this order when it keeps only the first
    // part.
    const QString offered = UpdateSigning::offerOf(script);
    const QString question = QStringLiteral("There is new version <b>(99.1)</b> available, Download now?");

    QTest::newRow("the offered installer") << script << offered << QStringList{question};
    // The question still comes, since the offer itself is in order. The refusal follows only when
    // the downloaded bytes turn out not to be the offered ones.
    QTest::newRow("an older signed installer in its place")
        << older << offered << QStringList{question, "Verification Error"};
    // Without both hash and size an entry is not offered: no question and no error box.
    QTest::newRow("an entry without the installer's hash")
        << script << QString("minVersionSize=\"%1\"").arg(script.size()) << QStringList();
    QTest::newRow("an entry without the installer's size")
        << script << offered.section(QLatin1Char(' '), 0, 0) << QStringList();
    QTest::newRow("an entry of the earlier form") << script << QString() << QStringList();
}

void TestUpdateCenter::offerInTheWorker()
{
    QFETCH(QByteArray, served);
    QFETCH(QString, offer);
    QFETCH(QStringList, boxes);

    // Whatever is served carries a valid signature of its own, so in the row with the older script
    // only the offer's hash and size can tell the difference.
    serveInstaller(FakeResponse::page(served, "application/octet-stream"),
                   FakeResponse::page(m_publisher.sign(served), "text/plain"));
    // Both values go in with one arg() call, which fills the places in a single pass, so a percent
    // sign inside the address or the offer is not taken for another place.
    const QByteArray updateFile = QStringLiteral("#LINUX_DYNAMIC{\n#FILE:0 installTo=\"this\" version=\"99.1\" "
                                                 "minVersion=\"99.1\" minVersionUrl=\"%1\" %2 #END:0\n}\n")
                                      .arg(kInstallerUrl, offer)
                                      .toUtf8();
    // The update file needs a signature too, made by the same signer whose key init() trusts.
    m_publisher.serveSigned(*m_server, kHost, QStringLiteral("/updates/Pollwick.update"),
                            FakeResponse::page(updateFile, "text/plain"));
    QWidget window;
    auto *label = new QLabel(&window);
    auto *button = new QPushButton(&window);
    window.show();
    CheckUpdatesWorker worker(ProgramOptions::instance(), &window, label, button, false);
    // Watching starts before check(), so that the signal cannot be missed.
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    worker.check();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.size(), 1);
    QStringList shown;
    // The question is compared by its text, since the version in it matters. Error boxes carry
    // other titles and are compared by those, which gives lists such as the question followed by
    // "Verification Error".
    for (const Box &box : std::as_const(m_boxes))
        shown << (box.title == QLatin1String("Pollwick Update Center") ? box.text : box.title);
    QCOMPARE(shown, boxes);
    // One box means the question alone, answered with "Yes" and followed by no error, so the
    // installer must have been started and the window closed.
    if (boxes.size() == 1) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(markerPath()).size() > 0, kWait);
        QVERIFY(!window.isVisible());
        return;
    }
    // Nothing but the offered bytes is started, and nothing closes.
    QTest::qWait(50);
    QVERIFY(!QFile::exists(markerPath()));
    QVERIFY(!QFile::exists(DialogUpdateCenter::installerPath()));
    QVERIFY(window.isVisible());
    // The update file itself was fetched, so the request list is not empty. What must not appear
    // is a request under /release/, for the installer or its signature.
    if (boxes.isEmpty()) {
        for (const FakeRequest &request : m_server->requests())
            QVERIFY2(!request.path.startsWith(QLatin1String("/release/")), qPrintable(request.path));
    }
}

void TestUpdateCenter::keyInTheSettingsIsIgnored()
{
    // The key in the per-user settings file, as older versions read it, and
    // none in the program: the signed installer is not started.
    const QByteArray script = installer();
    serveInstaller(FakeResponse::page(script, "application/octet-stream"),
                   FakeResponse::page(m_publisher.sign(script), "text/plain"));
    // Takes back the key that init() had trusted, leaving the settings as the only place that
    // holds one.
    TestPublisherKey::set(QString());
    ProgramOptions *options = ProgramOptions::instance();
    // The stored key is the right one for this signature, so if it were used, the installer would
    // pass and start. The second load() gives the options the chance to read it.
    QVERIFY(options->getSettingsDatabase()->setValue(QStringLiteral("configuration/updatePublicKey"),
                                                     m_publisher.publicKey()));
    options->load();
    DialogUpdateCenter center;
    center.startDownload(QUrl(kInstallerUrl), sha256Of(script), script.size());
    QCOMPARE(execDialog(&center), int(QDialog::Rejected));
    QCOMPARE(m_boxes.size(), 1);
    // The same outcome as the "no key set" row in outcomes_data().
    QCOMPARE(m_boxes.first().title, QStringLiteral("Verification Error"));
    QVERIFY(!QFile::exists(DialogUpdateCenter::installerPath()));
    QVERIFY(!QFile::exists(markerPath()));
}

// Needs the full QApplication, as these tests create windows, dialogs and message boxes.
QTEST_MAIN(TestUpdateCenter)
#include "tst_updatecenter.moc"

// The version check as the user sees it: the worker's texts, boxes, button
// and end signal, and the check dialog, against signed update files served by
// the fake server on 127.0.0.1, also over https with a throw-away certificate.

#include "catalogue/ProgramConstants.h"
#include "platform/Clock.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"
#include "support/TestPublisherKey.h"
#include "support/TestWaits.h"
#include "support/UpdateSigning.h"
#include "update/CheckUpdatesImpl.h"
#include "update/CheckUpdatesWorker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

constexpr int kWait = 20000;

const QString kHost = QStringLiteral("updates.example.org");
const QString kPath = QStringLiteral("/updates/Pollwick.update");
const QString kCouldNotCheck =
    QStringLiteral("Pollwick could not check for updates. Please make sure your network connection is OK.");
const QString kNewest = QStringLiteral("You are using the newest version of Pollwick.");

QByteArray updateFile(const QString &attributes)
{
    return QStringLiteral("#LINUX_DYNAMIC{\n#FILE:0 %1 #END:0\n}\n").arg(attributes).toUtf8();
}

FakeResponse programAt(const QString &version)
{
    return FakeResponse::page(updateFile("caption=\"Pollwick\" installTo=\"this\" version=\"" + version + "\""),
                              "text/plain");
}

struct Box
{
    QString title;
    QString text;
};

} // namespace

Q_DECLARE_METATYPE(FakeResponse)

class TestCheckUpdates : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpCheck();
    void askedByUser_data();
    void askedByUser();
    void installerOffer();
    void cancelButton();
    void destroyedMidFetch();
    void dialog();
    void signedUpdateFileOverHttps_data();
    void signedUpdateFileOverHttps();
    void keyInTheSettingsIsIgnored();

private:
    // Boxes run through execDialog are recorded and answered with the button
    // of that text (the first button when there is none).
    void answerBoxes(const QString &press);
    // Serves the update file with the test publisher's signature beside it.
    void serveSigned(const FakeResponse &file);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeEngineServer> m_server;
    std::unique_ptr<TestWaits> m_waits;
    QList<Box> m_boxes;
    QWidget m_owner;
    QLabel *m_label = nullptr;
    QPushButton *m_cancel = nullptr;
    UpdateSigning m_publisher;
};

void TestCheckUpdates::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeDownloaderTraffic();
    m_waits = std::make_unique<TestWaits>();
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->setUpdateServerHost(kHost);
    options->setLastUpdate(QDate(2020, 1, 1));
    m_publisher.trust();
    m_boxes.clear();
    m_label = new QLabel(QStringLiteral("idle"), &m_owner);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), &m_owner);
    answerBoxes(QStringLiteral("OK"));
}

void TestCheckUpdates::cleanup()
{
    TestPublisherKey::set(QString());
    setDialogRunner({});
    delete m_label;
    delete m_cancel;
    ProgramOptions::destroyInstance();
    m_waits.reset();
    m_server.reset();
    m_env.reset();
}

void TestCheckUpdates::answerBoxes(const QString &press)
{
    setDialogRunner([this, press](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        m_boxes.append({box->windowTitle(), box->text()});
        QAbstractButton *chosen = box->buttons().value(0);
        for (QAbstractButton *button : box->buttons()) {
            if (button->text().remove('&') == press)
                chosen = button;
        }
        chosen->click();
        return box->result();
    });
}

void TestCheckUpdates::serveSigned(const FakeResponse &file)
{
    m_publisher.serveSigned(*m_server, kHost, kPath, file);
}

void TestCheckUpdates::startUpCheck()
{
    serveSigned(programAt(programVersion()));
    CheckUpdatesWorker worker(ProgramOptions::instance(), &m_owner, m_label, m_cancel, false);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    worker.check();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first(), (QVariantList{false, true}));
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(m_label->text(), QStringLiteral("Checking for updates..."));
    // The whole file arrived: reading it can no longer be cancelled.
    QVERIFY(!m_cancel->isEnabled());
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);

    // The date of the check is in the settings file.
    ProgramOptions::destroyInstance();
    ProgramOptions::instance()->load();
    QCOMPARE(ProgramOptions::instance()->getLastUpdate(), Clock::today());
}

void TestCheckUpdates::askedByUser_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("handOver");

    QTest::newRow("newest") << programAt(programVersion()) << "You are using the newest version of Pollwick." << false;
    QTest::newRow("fetch failed") << FakeResponse::error(404)
                                  << "Pollwick could not check for updates. Please make sure your network connection "
                                     "is OK."
                                  << false;
    QTest::newRow("refused") << FakeResponse::reset()
                             << "Pollwick could not check for updates. Please make sure your network connection is OK."
                             << false;
    QTest::newRow("newer program, no updater here")
        << programAt("99.0.0") << "Updates are available, but this system has no updater to install them." << true;
}

void TestCheckUpdates::askedByUser()
{
    QFETCH(FakeResponse, response);
    QFETCH(QString, text);
    QFETCH(bool, handOver);

    serveSigned(response);
    QWidget window;
    window.show();
    CheckUpdatesWorker worker(ProgramOptions::instance(), &m_owner, m_label, m_cancel, true);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    QSignalSpy handingOver(&worker, &CheckUpdatesWorker::beforeDisplayUpdateCenter);
    worker.check();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first(), (QVariantList{false, true}));
    QCOMPARE(handingOver.size(), handOver ? 1 : 0);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().title, QStringLiteral("Updates"));
    QCOMPARE(m_boxes.first().text, text);
    // Nothing was started, so nothing closes.
    QVERIFY(window.isVisible());
}

void TestCheckUpdates::installerOffer()
{
    serveSigned(FakeResponse::page(updateFile("installTo=\"this\" version=\"99.1\" minVersion=\"99.1\" "
                                              "minVersionUrl=\"https://updates.example.org/setup.sh\" " +
                                              UpdateSigning::offerOf("installer")),
                                   "text/plain"));
    answerBoxes(QStringLiteral("Cancel"));
    CheckUpdatesWorker worker(ProgramOptions::instance(), &m_owner, m_label, m_cancel, false);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    worker.check();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().title, QStringLiteral("Pollwick Update Center"));
    QCOMPARE(m_boxes.first().text, QStringLiteral("There is new version <b>(99.1)</b> available, Download now?"));
    // Only the update file and its signature were asked for.
    QCOMPARE(m_server->requests().size(), 2);
}

void TestCheckUpdates::cancelButton()
{
    m_server->serve(kHost, kPath, FakeResponse::noAnswer());
    CheckUpdatesWorker worker(ProgramOptions::instance(), &m_owner, m_label, m_cancel, true);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    connect(m_server.get(), &FakeEngineServer::requestReceived, m_cancel, &QPushButton::click);
    worker.check();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_label->text(), QStringLiteral("Cancelling... please wait..."));
    QVERIFY(!m_cancel->isEnabled());
    // A cancel is no answer: no box, not even the newest version.
    QVERIFY(m_boxes.isEmpty());
}

void TestCheckUpdates::destroyedMidFetch()
{
    m_server->serve(kHost, kPath, FakeResponse::noAnswer());
    auto *worker = new CheckUpdatesWorker(ProgramOptions::instance(), &m_owner, m_label, m_cancel, true);
    QSignalSpy finished(worker, &CheckUpdatesWorker::finished);
    QSignalSpy asked(m_server.get(), &FakeEngineServer::requestReceived);
    worker->check();
    QVERIFY(asked.wait(kWait));
    // Cancels and waits for the thread without a hang, and tells nothing.
    delete worker;
    QTest::qWait(20);
    QVERIFY(finished.isEmpty());
    QVERIFY(m_boxes.isEmpty());

    // Also at once, before the thread has begun its fetch.
    worker = new CheckUpdatesWorker(ProgramOptions::instance(), &m_owner, m_label, m_cancel, true);
    worker->check();
    delete worker;
}

void TestCheckUpdates::dialog()
{
    serveSigned(programAt(programVersion()));
    CheckUpdatesImpl dialog(ProgramOptions::instance(), nullptr, Qt::Sheet);
    QSignalSpy finished(&dialog, &QDialog::finished);
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblUpdating"));
    auto *bar = dialog.findChild<QProgressBar *>(QStringLiteral("pbrUpdate"));
    QVERIFY(label && bar);
    QCOMPARE(label->text(), QStringLiteral("Connecting..."));
    QCOMPARE(bar->maximum(), 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/checkupdates.png"));

    QVERIFY(finished.size() == 1 || finished.wait(kWait));
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, QStringLiteral("You are using the newest version of Pollwick."));
}

void TestCheckUpdates::signedUpdateFileOverHttps_data()
{
    QTest::addColumn<QByteArray>("file");
    // The signature file's text; empty: none on the server.
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QByteArray offer = updateFile("installTo=\"this\" version=\"99.1\" minVersion=\"99.1\" "
                                        "minVersionUrl=\"https://127.0.0.1/setup.sh\" " +
                                        UpdateSigning::offerOf("installer"));
    const QString updates = QStringLiteral("Updates");
    const UpdateSigning stranger;
    QTest::newRow("signed") << offer << m_publisher.sign(offer) << true << "Pollwick Update Center"
                            << "There is new version <b>(99.1)</b> available, Download now?";
    QTest::newRow("no signature") << offer << QByteArray() << true << updates << kCouldNotCheck;
    QTest::newRow("signed by another key") << offer << stranger.sign(offer) << true << updates << kCouldNotCheck;
    QTest::newRow("signature of another file")
        << offer << m_publisher.sign(offer + ' ') << true << updates << kCouldNotCheck;
    for (const QString &version : {programVersion(), QStringLiteral("0.1")}) {
        const QByteArray old = updateFile("installTo=\"this\" version=\"" + version +
                                          "\" minVersion=\"99.1\" minVersionUrl=\"https://127.0.0.1/setup.sh\" " +
                                          UpdateSigning::offerOf("installer"));
        QTest::addRow("signed, version %s", qPrintable(version))
            << old << m_publisher.sign(old) << true << updates << kNewest;
    }
    QTest::newRow("certificate not trusted") << offer << m_publisher.sign(offer) << false << updates << kCouldNotCheck;
}

void TestCheckUpdates::signedUpdateFileOverHttps()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, signature);
    QFETCH(bool, trusted);
    QFETCH(QString, title);
    QFETCH(QString, text);

    FakeEngineServer server;
    QVERIFY(server.listenTls());
    // Only this test's network path trusts the server's certificate.
    if (trusted)
        server.trustDownloaderTraffic();
    else
        Http::setManagerFactory(nullptr);
    server.serve("127.0.0.1", kPath, FakeResponse::page(file, "text/plain"));
    if (!signature.isEmpty())
        server.serve("127.0.0.1", kPath + ".sig", FakeResponse::page(signature, "text/plain"));
    ProgramOptions::instance()->setUpdateServerHost(QStringLiteral("127.0.0.1:%1").arg(server.port()));
    answerBoxes(QStringLiteral("Cancel"));

    CheckUpdatesWorker worker(ProgramOptions::instance(), &m_owner, m_label, m_cancel, true);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    worker.check();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().title, title);
    QCOMPARE(m_boxes.first().text, text);
    if (trusted) {
        QVERIFY(!server.requests().isEmpty());
        for (const FakeRequest &request : server.requests())
            QCOMPARE(request.scheme, QStringLiteral("https"));
    }
}

void TestCheckUpdates::keyInTheSettingsIsIgnored()
{
    // A key in the per-user settings file, as older versions read it, and
    // none in the program: nothing is trusted, and nothing is fetched.
    TestPublisherKey::set(QString());
    ProgramOptions *options = ProgramOptions::instance();
    QVERIFY(options->getSettingsDatabase()->setValue(QStringLiteral("configuration/updatePublicKey"),
                                                     m_publisher.publicKey()));
    options->load();
    options->setUpdateServerHost(kHost);
    serveSigned(FakeResponse::page(updateFile("installTo=\"this\" version=\"99.1\" minVersion=\"99.1\" "
                                              "minVersionUrl=\"https://updates.example.org/setup.sh\" " +
                                              UpdateSigning::offerOf("installer")),
                                   "text/plain"));
    CheckUpdatesWorker worker(options, &m_owner, m_label, m_cancel, true);
    QSignalSpy finished(&worker, &CheckUpdatesWorker::finished);
    worker.check();
    QVERIFY(finished.wait(kWait));
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes.first().text, kCouldNotCheck);
    QVERIFY(m_server->requests().isEmpty());
}

QTEST_MAIN(TestCheckUpdates)
#include "tst_checkupdates.moc"

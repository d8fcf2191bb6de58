// The version check from the main window, end to end: the start-up check and
// "&Check Updates" against update files on the fake server on 127.0.0.1, the
// installer offer downloading, verifying and starting a signed script, and a
// window closed while the check waits for its answer.

#include "app/MainWindow.h"
#include "app/ScheduleThread.h"
#include "catalogue/ProgramConstants.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/FakeEngineServer.h"
#include "support/RankDbFixture.h"
#include "support/TestPublisherKey.h"
#include "support/TestWaits.h"
#include "support/UpdateSigning.h"
#include "update/DialogUpdateCenter.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// In milliseconds. The waits given this limit end as soon as their condition holds, so the full 20
// seconds are spent only when a test is about to fail.
constexpr int kWait = 20000;
const QString kHost = QStringLiteral("updates.example.org");
const QString kUpdatePath = QStringLiteral("/updates/Pollwick.update");
// Has to stay in step with kHost and with the path under which init() serves the script and its
// signature, or the offered download finds nothing there.
const QString kInstallerUrl = QStringLiteral("https://updates.example.org/release/setup.sh");

// arg() fills %1 once and does not scan the inserted text, so a percent sign inside the items
// stays as it is.
FakeResponse updateFile(const QString &items)
{
    return FakeResponse::page(QStringLiteral("#LINUX_DYNAMIC{\n%1}\n").arg(items).toUtf8(), "text/plain");
}

// An item with a version but no installer address. The rows with 99.0 use it for an update that is
// found and cannot be installed here.
FakeResponse programAt(const QString &version)
{
    return updateFile("#FILE:0 caption=\"Pollwick\" installTo=\"this\" version=\"" + version + "\" #END:0\n");
}

// The offer is computed from the installer's bytes, so it has to be given the same script that
// init() serves. Both take it from installer(), whose text stays the same while m_markerFolder
// lives.
FakeResponse installerOffer(const QByteArray &installer)
{
    return updateFile("#FILE:0 installTo=\"this\" version=\"99.1\" minVersion=\"99.1\" minVersionUrl=\"" +
                      kInstallerUrl + "\" " + UpdateSigning::offerOf(installer) + " #END:0\n");
}

// A thread object may exist as a child of the window without having been started, so finding one
// is not enough and each is asked whether it runs.
bool schedulerRunning(const MainWindow &window)
{
    for (ScheduleThread *thread : window.findChildren<ScheduleThread *>()) {
        if (thread->isRunning())
            return true;
    }
    return false;
}

} // namespace

// Lets the data tables carry a FakeResponse as a column. It has to stand at global scope, outside
// the namespace above.
Q_DECLARE_METATYPE(FakeResponse)

class TestVersionCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpCheck_data();
    void startUpCheck();
    void checkUpdatesCommand_data();
    void checkUpdatesCommand();
    void closedWhileChecking();
    void newsLine();

private:
    // Settings as the options dialog leaves them; the window reads them.
    void storeSettings(bool checkOnStartup);
    QString markerPath() const { return m_markerFolder.filePath(QStringLiteral("started.txt")); }
    // The installer: a shell script that writes its argument into the marker file.
    QByteArray installer() const { return "#!/bin/sh\nprintf '%s' \"$1\" > '" + markerPath().toUtf8() + "'\n"; }
    // Serves the update file with the publisher's signature beside it.
    void serveUpdateFile(const FakeResponse &response);

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<FakeEngineServer> m_server;
    std::unique_ptr<TestWaits> m_waits;
    std::unique_ptr<DialogAnswerer> m_answerer;
    // One object signs the installer and the update file and is also the one storeSettings() calls
    // trust() on, so the signatures and the key belong together in every row.
    UpdateSigning m_publisher;
    // Lives as long as the test object: the data tables offer scripts naming it.
    QTemporaryDir m_markerFolder;
    // The button the next message boxes are answered with.
    QString m_press;
};

// Runs before each data row, but after the row's table was built. The tables therefore cannot use
// m_server and hold responses as values, which the test body serves later.
void TestVersionCheck::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeDownloaderTraffic();
    m_waits = std::make_unique<TestWaits>();
    // The marker folder outlives a row. A marker left by an earlier row would make an installer
    // look started when it was not.
    QFile::remove(DialogUpdateCenter::installerPath());
    QFile::remove(markerPath());
    const QByteArray script = installer();
    m_server->serve(kHost, QStringLiteral("/release/setup.sh"), FakeResponse::page(script, "application/octet-stream"));
    m_server->serve(kHost, QStringLiteral("/release/setup.sh.sig"),
                    FakeResponse::page(m_publisher.sign(script), "text/plain"));
    m_press = QStringLiteral("OK");
    // Message boxes are answered with m_press; the version check's own
    // windows run for real; anything else (the new-profile question of an
    // empty file) is declined.
    m_answerer = std::make_unique<DialogAnswerer>([this](QDialog *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            for (QAbstractButton *button : box->buttons()) {
                // Button texts may carry a mnemonic, so "&Yes" is compared as "Yes". text()
                // returns a copy and the button keeps its own.
                if (button->text().remove(QLatin1Char('&')) == m_press) {
                    button->click();
                    return box->result();
                }
            }
            // No button bears the wanted text. The first one is clicked so that the box still gets
            // an answer, which needs a box with at least one button.
            box->buttons().constFirst()->click();
            return box->result();
        }
        // Compared by class name through the meta-object, so CheckUpdatesImpl need not be declared
        // here. exec() returns when the dialog closes, so these two have to finish by themselves.
        if (dialog->inherits("DialogUpdateCenter") || dialog->inherits("CheckUpdatesImpl"))
            return dialog->exec();
        // The cast gives all returns of the lambda the same type, int, without which its return
        // type could not be deduced.
        return int(QDialog::Rejected);
    });
}

void TestVersionCheck::cleanup()
{
    TestPublisherKey::set(QString());
    m_answerer.reset();
    m_waits.reset();
    m_server.reset();
    m_db.reset();
}

// Call it before the window is built. load() comes first so that stored values do not replace
// those set here, and save() comes last so that it writes them.
void TestVersionCheck::storeSettings(bool checkOnStartup)
{
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(checkOnStartup);
    options->setUpdateServerHost(kHost);
    m_publisher.trust();
    // With the schedule off, finding no running scheduler would prove little in the tests that
    // check for it.
    options->setScheduleEnabled(true);
    options->setLastScheduleTime(QDateTime::currentDateTime().addDays(1).toString(Qt::ISODate));
    options->save();
}

// Error responses go this way too. closedWhileChecking() does not, as there the signature must
// stay unanswered as well.
void TestVersionCheck::serveUpdateFile(const FakeResponse &response)
{
    m_publisher.serveSigned(*m_server, kHost, kUpdatePath, response);
}

void TestVersionCheck::startUpCheck_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("installerStarted");

    // The 99.1 is the version written by installerOffer(); the two change together. An empty list
    // in the column means that no message box may appear at all.
    const QString offer = QStringLiteral("There is new version <b>(99.1)</b> available, Download now?");
    QTest::newRow("newest version") << programAt(programVersion()) << "OK" << QStringList() << false;
    // The start-up check keeps quiet about this and about a failed request, while the menu command
    // reports both (see checkUpdatesCommand_data).
    QTest::newRow("newer program, no updater here") << programAt("99.0") << "OK" << QStringList() << false;
    QTest::newRow("no answer from the server") << FakeResponse::error(503) << "OK" << QStringList() << false;
    QTest::newRow("installer declined") << installerOffer(installer()) << "Cancel" << QStringList{offer} << false;
    QTest::newRow("installer accepted") << installerOffer(installer()) << "Yes" << QStringList{offer} << true;
}

void TestVersionCheck::startUpCheck()
{
    QFETCH(FakeResponse, response);
    QFETCH(QString, press);
    QFETCH(QStringList, boxes);
    QFETCH(bool, installerStarted);

    serveUpdateFile(response);
    m_press = press;
    storeSettings(true);
    MainWindow window;
    window.show();
    auto *label = window.findChild<QLabel *>(QStringLiteral("labelKeyCheckProcess"));
    // The shell creates the marker before printf writes to it, so the wait is for a size above 0
    // and not for the file's existence.
    if (installerStarted) {
        // The installer runs and the program closes through its close handling,
        // which starts no scheduler.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(markerPath()).size() > 0, kWait);
        // The script is a process of its own and may finish before the window has closed, so this
        // is waited for too.
        QTRY_VERIFY(!window.isVisible());
        QFile marker(markerPath());
        QVERIFY(marker.open(QIODevice::ReadOnly));
        // printf '%s' adds no newline, so the content is exactly the argument: for an application
        // path /opt/app it is /D=/opt/app.
        QCOMPARE(marker.readAll(), "/D=" + ProgramOptions::instance()->getApplicationPath().toUtf8());
        // Runs the event loop a little longer, so that a scheduler started by a late event would
        // be seen by the next check.
        QTest::qWait(20);
        QVERIFY(!schedulerRunning(window));
    } else {
        // The check ends with this text in all four rows without an installer start, the 503 and
        // the declined offer included. The scheduler is looked for without a further wait, so it
        // has to be running by then.
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Check updates finished!"), kWait);
        QVERIFY(window.isVisible());
        QVERIFY(schedulerRunning(window));
        QVERIFY(!QFile::exists(markerPath()));
    }
    // The whole list is compared, so an extra or repeated box fails as well as a missing one.
    QCOMPARE(m_answerer->texts(), boxes);
}

void TestVersionCheck::checkUpdatesCommand_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<QString>("text");

    QTest::newRow("newest version") << programAt(programVersion()) << "You are using the newest version of Pollwick.";
    QTest::newRow("no answer from the server")
        << FakeResponse::error(503)
        << "Pollwick could not check for updates. Please make sure your network connection is OK.";
    QTest::newRow("newer program, no updater here")
        << programAt("99.0") << "Updates are available, but this system has no updater to install them.";
}

void TestVersionCheck::checkUpdatesCommand()
{
    QFETCH(FakeResponse, response);
    QFETCH(QString, text);

    serveUpdateFile(response);
    // The start-up check is off, so the box found below comes from the command alone.
    storeSettings(false);
    MainWindow window;
    window.show();
    // trigger() returns after the check's dialog has been run and closed by the answerer, so the
    // texts can be compared at once.
    window.findChild<QAction *>(QStringLiteral("action_Check_Updates"))->trigger();
    QCOMPARE(m_answerer->texts(), QStringList{text});
    QVERIFY(m_answerer->dialogs().contains(QStringLiteral("CheckUpdatesImpl")));
    QVERIFY(window.isVisible());
}

void TestVersionCheck::closedWhileChecking()
{
    // Neither the file nor its signature gets an answer, so the check stays waiting whichever of
    // them it asks for.
    m_server->serve(kHost, kUpdatePath, FakeResponse::noAnswer());
    m_server->serve(kHost, kUpdatePath + ".sig", FakeResponse::noAnswer());
    storeSettings(true);
    auto window = std::make_unique<MainWindow>();
    window->show();
    QSignalSpy asked(m_server.get(), &FakeEngineServer::requestReceived);
    // Closing earlier could come before the check has sent anything, and the test would then not
    // cover a check under way.
    QVERIFY(asked.wait(kWait));
    // The close cancels the check and waits for it: no hang, no scheduler
    // started by the check's end, and nothing told.
    window->close();
    QVERIFY(!schedulerRunning(*window));
    // The window is destroyed before the texts are read, so a box raised during its destruction
    // would count too.
    window.reset();
    QVERIFY(m_answerer->texts().isEmpty());
}

void TestVersionCheck::newsLine()
{
    // Two entries, of which the button is expected to show the second; a reader that stopped at
    // the first would show "Old".
    m_server->serve(QStringLiteral("news.example.org"), QStringLiteral("/product/news.txt"),
                    FakeResponse::page("<title>Old</title><link>https://news.example.org/1</link>\n"
                                       "<title>Pollwick 4 is out</title><link>https://news.example.org/4</link>\n",
                                       "text/plain"));
    storeSettings(false);
    // Set after storeSettings(), whose load() could replace it, and saved again before the window
    // is built.
    ProgramOptions::instance()->setNewsUrl(QStringLiteral("https://news.example.org/product/news.txt"));
    ProgramOptions::instance()->save();
    MainWindow window;
    window.show();
    auto *news = window.findChild<QPushButton *>(QStringLiteral("btnNews"));
    QVERIFY(news);
    QTRY_COMPARE_WITH_TIMEOUT(news->text(), QStringLiteral("Pollwick 4 is out"), kWait);
}

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"

#include "app/LoadingSplash.h"
#include "app/SingleApplication.h"
#include "app/Startup.h"
#include "model/SqlDb.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>

#include <memory>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup() { m_env.reset(); }

    void arguments_data();
    void arguments();
    void styleSheetFile_data();
    void styleSheetFile();
    void splashClosesItselfAndCanBeMadeAgain();
    void splashShowsTheDatabaseUpgrade();
    void raisedWindow_data();
    void raisedWindow();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestStartup::arguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("noSplash");
    QTest::addColumn<bool>("forceNewInstance");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("message");

    QTest::newRow("none") << QStringList() << false << false << false << QString();
    QTest::newRow("two words") << QStringList{QStringLiteral("a"), QStringLiteral("b")} << false << false << false
                               << QStringLiteral("a\nb\n");
    QTest::newRow("autostart") << QStringList{QStringLiteral("-db")} << false << false << false
                               << QStringLiteral("-db\n");
    QTest::newRow("switches between words") << QStringList{QStringLiteral("-nosplash"),
                                                           QStringLiteral("x"),
                                                           QStringLiteral("-forcenewinstance"),
                                                           QStringLiteral("-forceCheckUpdates"),
                                                           QStringLiteral("-debug"),
                                                           QStringLiteral("y")}
                                            << true << true << true << QStringLiteral("x\ny\n");
    QTest::newRow("update check alone") << QStringList{QStringLiteral("-forceCheckUpdates")} << false << false << false
                                        << QString();
    QTest::newRow("letter case counts") << QStringList{QStringLiteral("-NoSplash"), QStringLiteral("-Debug")} << false
                                        << false << false << QStringLiteral("-NoSplash\n-Debug\n");
}

void TestStartup::arguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, noSplash);
    QFETCH(bool, forceNewInstance);
    QFETCH(bool, debug);
    QFETCH(QString, message);

    arguments.prepend(QStringLiteral("/usr/bin/pollwick"));
    const Startup::Arguments parsed = Startup::parseArguments(arguments);
    QCOMPARE(parsed.noSplash, noSplash);
    QCOMPARE(parsed.forceNewInstance, forceNewInstance);
    QCOMPARE(parsed.debug, debug);
    QCOMPARE(parsed.message, message);
}

void TestStartup::styleSheetFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text up to a NUL") << QByteArray("QLabel { color: red; }\0QLabel { color: blue; }", 46) << true
                                      << QStringLiteral("QLabel { color: red; }");
    QTest::newRow("bytes as Latin-1") << QByteArray("/* caf\xe9 */") << true << QStringLiteral("/* caf\u00e9 */");
    QTest::newRow("missing file") << QByteArray() << false << QString();
}

void TestStartup::styleSheetFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, expected);

    const QString path = m_env->filePath(QStringLiteral("style.txt"));
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    QCOMPARE(Startup::readStyleSheet(path), expected);
}

void TestStartup::splashClosesItselfAndCanBeMadeAgain()
{
    QPointer<LoadingSplash> splash = LoadingSplash::instance();
    QCOMPARE(LoadingSplash::instance(), splash.data());

    // Centred across and 50 pixels above the middle of the screen.
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(splash->pos(), QPoint((desktop.width() - 450) / 2, (desktop.height() - 200) / 2 - 50));

    splash->show();
    splash->startCloseTimer();
    QTRY_VERIFY(splash.isNull());

    // The closed splash is forgotten: asking again makes a new, unshown one.
    LoadingSplash *again = LoadingSplash::instance();
    QVERIFY(!again->isVisible());
    again->showMessage(QStringLiteral("Loading data... please wait..."));
    QVERIFY(again->findChild<QLabel *>(QStringLiteral("lblMessage"))->text().contains(QStringLiteral("please wait")));
    again->closeLoading();
}

namespace {

// The texts a label had each time it was painted on screen; a grab() paints
// it too, and is left out.
class PaintedTexts : public QObject
{
public:
    QStringList texts;
    bool grabbing = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !grabbing)
            texts.append(static_cast<QLabel *>(watched)->text());
        return false;
    }
};

} // namespace

// Opening a file of an older version builds indexes over its rows before any
// window is up: the splash says why the start takes long, with how far the
// build is, and is painted while the build runs.
void TestStartup::splashShowsTheDatabaseUpgrade()
{
    m_env.reset();
    RankDbFixture fixture;
    QVERIFY(RankFixtureGenerator({2, 40, 3, 60, 0, 0}).write(fixture.db()->database()));
    for (const char *index : {"engine_profile_index", "engine_time_index"})
        QVERIFY(fixture.exec(QLatin1String("DROP INDEX ") + QLatin1String(index)));
    SqlDb::destroyInstance();

    QPointer<LoadingSplash> splash = LoadingSplash::instance();
    const auto close = qScopeGuard([&] {
        if (splash)
            splash->closeLoading();
    });
    splash->show();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    auto *message = splash->findChild<QLabel *>(QStringLiteral("lblMessage"));
    PaintedTexts painted;
    message->installEventFilter(&painted);

    QImage during;
    bool finished = false;
    QStringList paintedBeforeTheEnd;
    SqlDb::setUpgradeObserver([&](const SqlDb::UpgradeProgress &progress) {
        LoadingSplash::showDatabaseUpgrade(progress);
        if (progress.percent == 100) {
            finished = true;
            paintedBeforeTheEnd = painted.texts;
        } else if (during.isNull() && progress.percent > 0) {
            painted.grabbing = true;
            during = splash->grab().toImage();
            painted.grabbing = false;
        }
    });
    const auto forget = qScopeGuard([] { SqlDb::setUpgradeObserver({}); });
    QVERIFY(fixture.reopen()->isOpen());
    QVERIFY(finished);

    // Painted with the upgrade text and a share below 100 % while the build
    // was still running.
    const QStringList upgrade = paintedBeforeTheEnd.filter(
        QRegularExpression(QStringLiteral("Updating the rank database for this version\\.\\.\\. [0-9]{1,2}%")));
    QVERIFY2(!upgrade.isEmpty(), qPrintable(paintedBeforeTheEnd.join(QLatin1Char('\n'))));
    QVERIFY(message->text().contains(QStringLiteral("100%")));
    QVERIFY(!during.isNull());
    QVERIFY(during.save(QDir::current().absoluteFilePath(QStringLiteral("tst_startup_upgrade.png"))));
}

void TestStartup::raisedWindow_data()
{
    QTest::addColumn<Qt::WindowStates>("before");
    QTest::addColumn<bool>("inTray");
    QTest::addColumn<Qt::WindowStates>("after");
    QTest::addColumn<bool>("visibleAfter");

    QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState) << false << Qt::WindowStates(Qt::WindowNoState)
                            << true;
    QTest::newRow("minimised") << Qt::WindowStates(Qt::WindowMinimized) << false << Qt::WindowStates(Qt::WindowNoState)
                               << true;
    QTest::newRow("minimised from maximised")
        << (Qt::WindowMinimized | Qt::WindowMaximized) << false << Qt::WindowStates(Qt::WindowMaximized) << true;
    // The tray icon brings it back; a later start must not show it.
    QTest::newRow("hidden in the tray") << Qt::WindowStates(Qt::WindowMinimized) << true
                                        << Qt::WindowStates(Qt::WindowNoState) << false;
}

void TestStartup::raisedWindow()
{
    QFETCH(Qt::WindowStates, before);
    QFETCH(bool, inTray);
    QFETCH(Qt::WindowStates, after);
    QFETCH(bool, visibleAfter);

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(before);
    if (inTray)
        window.hide();

    SingleApplication::raiseWindow(&window);
    QCOMPARE(window.windowState() & ~Qt::WindowActive, after);
    QCOMPARE(window.isVisible(), visibleAfter);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

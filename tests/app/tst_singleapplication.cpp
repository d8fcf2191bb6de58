// The program's application object as the program runs it: a later start
// that comes while it quits is not handed to it, and one that comes after a
// close of its window that did not go through is.

#include "app/InstanceChannel.h"
#include "app/SingleApplication.h"
#include "support/LogCatcher.h"
#include "support/TestEnvironment.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent>

#include <functional>

namespace {

const QString kKey = QStringLiteral("Pollwick 3.6.2");

// A later start of the program, as another process makes it; here on a
// thread of its own so it may block while this one quits, or answers it.
bool laterStartHandsOver(const QString &text)
{
    QFuture<bool> handedOver = QtConcurrent::run([text] {
        InstanceChannel later(kKey);
        return later.isRunning() && later.sendMessage(text, 1000);
    });
    // Its own time-out ends it first.
    const bool finished = QTest::qWaitFor([&handedOver] { return handedOver.isFinished(); }, 5000);
    return handedOver.result() && finished;
}

// A window whose close does what the test asks and then does not go through.
class RefusingWindow : public QWidget
{
public:
    bool hides = false;
    std::function<void()> duringClose;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (duringClose)
            duringClose();
        if (hides)
            hide();
        event->ignore();
    }
};

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void laterStartAfterARefusedCloseIsHeard_data();
    void laterStartAfterARefusedCloseIsHeard();
    void laterStartDuringALongCloseIsNotTakenAsHandedOver();
    // Last: it ends the event loop for good.
    void laterStartDuringTheQuitIsNotHeard();
};

void TestSingleApplication::laterStartAfterARefusedCloseIsHeard_data()
{
    QTest::addColumn<bool>("hides");

    QTest::newRow("close refused") << false;
    QTest::newRow("close hides the window instead") << true;
}

void TestSingleApplication::laterStartAfterARefusedCloseIsHeard()
{
    QFETCH(bool, hides);

    auto *app = qobject_cast<SingleApplication *>(QCoreApplication::instance());
    QVERIFY(app && !app->isRunning());
    RefusingWindow window;
    window.hides = hides;
    window.show();
    app->setActivationWindow(&window, false);
    QVERIFY(!window.close());
    QCOMPARE(window.isVisible(), !hides);

    QSignalSpy heard(app, &SingleApplication::messageAvailable);
    QVERIFY(laterStartHandsOver(QStringLiteral("after the close")));
    QTRY_COMPARE(heard.count(), 1);
}

void TestSingleApplication::laterStartDuringALongCloseIsNotTakenAsHandedOver()
{
    auto *app = qobject_cast<SingleApplication *>(QCoreApplication::instance());
    QVERIFY(app && !app->isRunning());
    // Whether the close goes through in the end is no matter to that start.
    RefusingWindow window;
    window.show();
    app->setActivationWindow(&window, false);
    QSignalSpy heard(app, &SingleApplication::messageAvailable);

    // A later start sends its text while this instance is busy and has not
    // taken the connection yet.
    LogCatcher log;
    QFuture<bool> handedOver = QtConcurrent::run([] {
        InstanceChannel later(kKey);
        return later.isRunning() && later.sendMessage(QStringLiteral("during the close"), 300);
    });
    const QDeadlineTimer sent(10000);
    while (!log.lines().contains(QStringLiteral("Start-up message sent; waiting for the running instance's answer")) &&
           !sent.hasExpired())
        QThread::msleep(5);
    QVERIFY(!sent.hasExpired());

    // The close begins and saves for longer than that start waits. It would
    // end without acting on the text: the start must not end as though it had
    // handed it over, but run.
    window.duringClose = [&handedOver] { handedOver.waitForFinished(); };
    QVERIFY(!window.close());
    QVERIFY(!handedOver.result());
    QCOMPARE(heard.count(), 0);
}

void TestSingleApplication::laterStartDuringTheQuitIsNotHeard()
{
    auto *app = qobject_cast<SingleApplication *>(QCoreApplication::instance());
    QVERIFY(app && !app->isRunning());
    QSignalSpy heard(app, &SingleApplication::messageAvailable);
    QVERIFY(laterStartHandsOver(QStringLiteral("before")));
    QTRY_COMPARE(heard.count(), 1);

    // The quit begins; the program's end follows a moment later, as when a
    // pause is still on the stack. Its text would be lost with it.
    bool handedWhileQuitting = true;
    QTimer::singleShot(0, app, [&] {
        QCoreApplication::quit();
        handedWhileQuitting = laterStartHandsOver(QStringLiteral("while quitting"));
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!handedWhileQuitting);
    QCOMPARE(heard.count(), 1);
}

int main(int argc, char *argv[])
{
    // Before the application object takes its lock: the test's own folders.
    TestEnvironment environment;
    SingleApplication app(argc, argv, kKey);
    TestSingleApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"

// The program's application object as the program runs it: a later start
// that comes while it quits is not handed to it.

#include "app/InstanceChannel.h"
#include "app/SingleApplication.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QtConcurrent>

namespace {

const QString kKey = QStringLiteral("Pollwick 3.6.2");

// A later start of the program, as another process makes it; here on a
// thread of its own so it may block while this one quits.
bool laterStartHandsOver(const QString &text)
{
    return QtConcurrent::run([text] {
               InstanceChannel later(kKey);
               return later.isRunning() && later.sendMessage(text, 1000);
           })
        .result();
}

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

private slots:
    void laterStartDuringTheQuitIsNotHeard();
};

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

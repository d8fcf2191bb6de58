// The box that asks the user what to do when no assigned proxy works, and the
// window that goes on painting while the checks wait for its answer.

#include "app/ProxyQuestionBox.h"
#include "check/KeywordCheckService.h"
#include "check/ProxyQuestion.h"
#include "model/EngineItem.h"
#include "support/FakeChecker.h"
#include "support/InstalledChecker.h"
#include "support/TestEnvironment.h"
#include "support/TestWaits.h"
#include "support/Watchdog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

namespace {

// Half-transparent fills, as views paint selections and bands, are drawn in
// stripes on Qt's global thread pool while the painting thread waits.
class TranslucentPanel final : public QWidget
{
public:
    TranslucentPanel() { resize(400, 300); }

protected:
    // The alpha of 128 mixes the fill about half and half with what lies below: over a grey of
    // 240, red comes to about 140 and blue to about 220.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(40, 90, 200, 128)); }
};

} // namespace

// Lets an answer travel in a QVariant, which the "answer" column and its QFETCH need.
Q_DECLARE_METATYPE(ProxyQuestion::Answer)

class TstProxyQuestionBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }

    void answers_data();
    void answers();
    void windowPaintsWhileEveryCheckWaits_data();
    void windowPaintsWhileEveryCheckWaits();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TstProxyQuestionBox::answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<ProxyQuestion::Answer>("answer");
    QTest::newRow("Ignore") << "Ignore" << ProxyQuestion::Answer::Ignore;
    QTest::newRow("Cancel") << "Cancel" << ProxyQuestion::Answer::Cancel;
    // Enter and Escape press no button directly: Enter goes to the default button and Escape to
    // the box's escape button, and both must come out as Cancel.
    QTest::newRow("Enter takes the default") << "Enter" << ProxyQuestion::Answer::Cancel;
    QTest::newRow("closed with Escape") << "Escape" << ProxyQuestion::Answer::Cancel;
}

void TstProxyQuestionBox::answers()
{
    QFETCH(QString, how);
    QFETCH(ProxyQuestion::Answer, answer);
    // setHandler returns the handler it replaces, kept here so that it can be put back after the
    // box has answered.
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler({});
    ProxyQuestionBox::install();

    QString title;
    QString text;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer answerer;
    answerer.setInterval(10);
    // ask() does not return until the box is answered, so the answer has to come from a timer that
    // fires while the box is open. A tick that finds no box leaves the timer running for another
    // try.
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped before the box is answered, so that no later tick answers again. The box's
        // properties are copied out while it is still open and compared after ask() returns.
        answerer.stop();
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << box->standardButton(button);
        defaultButton = box->standardButton(box->defaultButton());
        icon = box->icon();
        if (how == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(how == QLatin1String("Ignore") ? QMessageBox::Ignore : QMessageBox::Cancel)->click();
    });
    answerer.start();

    const ProxyQuestion::Answer given =
        ProxyQuestion::ask(QStringLiteral("Proxy Mode Error"), QStringLiteral("None works.<br>Click <b>Cancel</b>."));
    ProxyQuestion::setHandler(previous);

    QCOMPARE(given, answer);
    QCOMPARE(title, QStringLiteral("Proxy Mode Error"));
    QCOMPARE(text, QStringLiteral("None works.<br>Click <b>Cancel</b>."));
    // The test is of which buttons there are, not of their order in the layout. Sorted by enum
    // value, Ignore comes before Cancel.
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Ignore, QMessageBox::Cancel}));
    QCOMPARE(defaultButton, QMessageBox::Cancel);
    QCOMPARE(icon, QMessageBox::Information);
}

void TstProxyQuestionBox::windowPaintsWhileEveryCheckWaits_data()
{
    QTest::addColumn<bool>("ignore");
    QTest::addColumn<int>("position");
    QTest::newRow("Cancel") << false << int(KeywordCheckService::NoRequest);
    QTest::newRow("Ignore") << true << -1;
}

// Every thread of the checks waits for the answer to the real box, which the
// user can only give through a window that paints; the answer ends the wait.
void TstProxyQuestionBox::windowPaintsWhileEveryCheckWaits()
{
    QFETCH(bool, ignore);
    QFETCH(int, position);
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler({});
    ProxyQuestionBox::install();
    // A failed check returns from the function early, and the guard puts the handler back then
    // too.
    const auto restore = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });
    TestWaits waits;
    FakeChecker checker;
    const InstalledChecker installed(QStringLiteral("Google"), checker.checker());
    // No proxy works for any check.
    KeywordCheckService::setProxyList({});
    // Guards asking and positions, which the check threads write and the timer's lambda and the
    // final comparison read on the main thread.
    QMutex mutex;
    int asking = 0;
    QList<int> positions;
    checker.setAction([&](KeywordCheckService &service, EngineItem *) {
        {
            // Released before applyProxy blocks. Held through the wait, it would stop the other
            // checks from counting themselves and the timer from reading the count, and the box
            // would never be answered.
            QMutexLocker lock(&mutex);
            ++asking;
        }
        QNetworkAccessManager manager;
        const int chosen = service.applyProxy(QStringLiteral("Google_USA_English"), &manager);
        QMutexLocker lock(&mutex);
        positions << chosen;
    });
    QThreadPool *pool = KeywordCheckService::threadPool();
    const int threads = pool->maxThreadCount();

    TranslucentPanel panel;
    QImage painted;
    QTimer answerer;
    answerer.setInterval(10);
    QDeadlineTimer settling(30000);
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        {
            // Every thread holds a check that waits, unless a thread was not
            // started on a loaded machine; then every one running waits.
            QMutexLocker lock(&mutex);
            // With 8 threads and 5 asking, the box stays open until the 30 seconds are over, and
            // is then answered if exactly 5 threads are active. A sixth active thread has not
            // asked yet, so the wait goes on.
            if (asking < threads && (!settling.hasExpired() || asking == 0 || pool->activeThreadCount() != asking))
                return;
        }
        answerer.stop();
        // Painted before the click, while the checks still hold their threads; after the answer
        // they would be free and the picture would prove nothing.
        painted = panel.grab().toImage();
        box->button(ignore ? QMessageBox::Ignore : QMessageBox::Cancel)->click();
    });
    answerer.start();

    QObject owner;
    KeywordCheckService service;
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    {
        // A grab that hangs blocks this thread, and with it the 60-second timeout below, which
        // runs on the same thread.
        const Watchdog watchdog("painting while the checks wait for the proxy question", 120);
        service.startCheck(makeJobs(&owner, threads));
        // Spins the event loop in which the timer fires. Its 60 seconds leave room for the 30 the
        // timer may spend waiting for threads.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    }
    QVERIFY(!painted.isNull());
    const QColor middle = painted.pixelColor(painted.rect().center());
    QVERIFY2(middle.blue() > middle.red(), qPrintable(middle.name()));
    QMutexLocker lock(&mutex);
    // One result for each check that asked, all alike: 4 checks answered with Ignore give four
    // times -1.
    QCOMPARE(positions, QList<int>(asking, position));
}

QTEST_MAIN(TstProxyQuestionBox)
#include "tst_proxyquestionbox.moc"

#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString kRaised = QStringLiteral("pollwick.app: Raised the main window for a message from a later start: ");
const QString kShown = QStringLiteral("pollwick.app: Main window shown");
const QString kFirst = QStringLiteral("pollwick.app: Starting as the first instance");
const QString kHandedOver = QStringLiteral("pollwick.app: Handed the start-up message to the running instance");
const QString kAwaitingAnswer =
    QStringLiteral("pollwick.app: Start-up message sent; waiting for the running instance's answer");
const QString kAwaitingEnd =
    QStringLiteral("pollwick.app: The running instance takes no start-up message now; waiting for it to end");
constexpr int kWaitMs = 30000;

// One start of the real program, or of a helper, offscreen, in the test's
// folders. Its log lines are what it tells the test.
class ProgramRun
{
public:
    explicit ProgramRun(const QStringList &arguments, const QString &program = QStringLiteral("pollwick"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pollwick.*=true;qt.qpa.*=false"));
        environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + program, arguments);
    }

    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    QProcess &process() { return m_process; }

    const QString &output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

    bool waitForOutput(const QString &text) { return waitForAnyOutput({text}); }

    bool waitForAnyOutput(const QStringList &texts)
    {
        return QTest::qWaitFor(
            [this, &texts] {
                return std::any_of(texts.begin(), texts.end(),
                                   [this](const QString &text) { return output().contains(text); });
            },
            kWaitMs);
    }

    void write(const char *line) { m_process.write(QByteArray(line) + '\n'); }

    // True when the start ended by itself with exit code 0.
    bool endsWithSuccess()
    {
        if (!m_process.waitForFinished(kWaitMs))
            return false;
        output();
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        m_runs.clear();
        m_env.reset();
    }

    void laterStartHandsOverAndEnds();
    void forcedNewInstanceRunsBesideTheFirst();
    void splashUnlessAskedNot_data();
    void splashUnlessAskedNot();
    void startAfterTheFirstWasKilledBecomesFirst();
    void startDuringTheQuitTakesTheQuittingOnesPlace_data();
    void startDuringTheQuitTakesTheQuittingOnesPlace();

private:
    ProgramRun &start(const QStringList &arguments = {}, const QString &program = QStringLiteral("pollwick"))
    {
        m_runs.push_back(std::make_unique<ProgramRun>(arguments, program));
        return *m_runs.back();
    }

    std::unique_ptr<TestEnvironment> m_env;
    std::vector<std::unique_ptr<ProgramRun>> m_runs;
};

void TestSingleInstance::laterStartHandsOverAndEnds()
{
    ProgramRun &first = start();
    QVERIFY2(first.waitForOutput(kShown), qPrintable(first.output()));
    QVERIFY(first.output().contains(kFirst));

    ProgramRun &second = start({QStringLiteral("a"), QStringLiteral("-forceCheckUpdates"), QStringLiteral("b")});
    QVERIFY2(second.endsWithSuccess(), qPrintable(second.output()));
    QVERIFY(second.output().contains(kHandedOver));
    QVERIFY(!second.output().contains(kShown));
    QVERIFY2(first.waitForOutput(kRaised + QStringLiteral("\"a\\nb\\n\"")), qPrintable(first.output()));

    // With no arguments the empty message still brings the window forward.
    ProgramRun &third = start();
    QVERIFY2(third.endsWithSuccess(), qPrintable(third.output()));
    QVERIFY2(first.waitForOutput(kRaised + QStringLiteral("\"\"")), qPrintable(first.output()));
    QCOMPARE(first.output().count(kRaised), 2);
}

void TestSingleInstance::forcedNewInstanceRunsBesideTheFirst()
{
    ProgramRun &first = start();
    QVERIFY2(first.waitForOutput(kShown), qPrintable(first.output()));

    ProgramRun &forced = start({QStringLiteral("-forcenewinstance")});
    QVERIFY2(forced.waitForOutput(kShown), qPrintable(forced.output()));
    QVERIFY(!forced.output().contains(kFirst));
    QVERIFY(!first.output().contains(kRaised));

    // The first instance keeps the hand-over; the forced one hears nothing.
    ProgramRun &later = start({QStringLiteral("c")});
    QVERIFY2(later.endsWithSuccess(), qPrintable(later.output()));
    QVERIFY2(first.waitForOutput(kRaised + QStringLiteral("\"c\\n\"")), qPrintable(first.output()));
    QVERIFY(!forced.output().contains(kRaised));
}

void TestSingleInstance::splashUnlessAskedNot_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("splashShown");

    QTest::newRow("plain start") << QStringList() << true;
    QTest::newRow("-nosplash") << QStringList{QStringLiteral("-nosplash")} << false;
    // The switches are matched whole and with letter case; this one is a message.
    QTest::newRow("-NOSPLASH") << QStringList{QStringLiteral("-NOSPLASH")} << true;
}

void TestSingleInstance::splashUnlessAskedNot()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, splashShown);

    ProgramRun &run = start(arguments);
    QVERIFY2(run.waitForOutput(kShown), qPrintable(run.output()));
    QCOMPARE(run.output().contains(QStringLiteral("pollwick.app: Start-up splash shown")), splashShown);
}

void TestSingleInstance::startAfterTheFirstWasKilledBecomesFirst()
{
    ProgramRun &first = start();
    QVERIFY2(first.waitForOutput(kShown), qPrintable(first.output()));
    first.process().kill();
    QVERIFY(first.process().waitForFinished(kWaitMs));

    // Its lock and socket file stay behind; neither may keep the next start from being first.
    ProgramRun &next = start();
    QVERIFY2(next.waitForOutput(kShown), qPrintable(next.output()));
    QVERIFY(next.output().contains(kFirst));

    ProgramRun &later = start({QStringLiteral("d")});
    QVERIFY2(later.endsWithSuccess(), qPrintable(later.output()));
    QVERIFY2(next.waitForOutput(kRaised + QStringLiteral("\"d\\n\"")), qPrintable(next.output()));
}

void TestSingleInstance::startDuringTheQuitTakesTheQuittingOnesPlace_data()
{
    QTest::addColumn<bool>("beforeTheClose");

    // The close saves for a while before the program ends.
    QTest::newRow("connects during the close") << false;
    // Its connection still waits to be taken when the close begins.
    QTest::newRow("connects just before the close") << true;
}

void TestSingleInstance::startDuringTheQuitTakesTheQuittingOnesPlace()
{
    QFETCH(bool, beforeTheClose);

    ProgramRun &first = start({}, QStringLiteral("pollwick_close_helper"));
    QVERIFY2(first.waitForOutput(QStringLiteral("ready\n")), qPrintable(first.output()));
    first.write(beforeTheClose ? "hold" : "quit");
    QVERIFY2(first.waitForOutput(QLatin1String(beforeTheClose ? "holding\n" : "closing\n")),
             qPrintable(first.output()));

    // The first instance is busy and cannot take the connection yet.
    ProgramRun &later = start({QStringLiteral("e")});
    QVERIFY2(later.waitForAnyOutput({kHandedOver, beforeTheClose ? kAwaitingAnswer : kAwaitingEnd}),
             qPrintable(later.output()));
    // The quitting instance would end without acting on it.
    QVERIFY2(!later.output().contains(kHandedOver), qPrintable(later.output()));

    if (beforeTheClose) {
        first.write("quit");
        QVERIFY2(first.waitForOutput(QStringLiteral("closing\n")), qPrintable(first.output()));
    }
    first.write("go");
    QVERIFY2(first.endsWithSuccess(), qPrintable(first.output()));
    QVERIFY(!first.output().contains(kRaised));

    QVERIFY2(later.waitForOutput(kShown), qPrintable(later.output()));
    QVERIFY(later.output().contains(kFirst));
    // It is the running instance now: the next start hands over to it.
    ProgramRun &next = start({QStringLiteral("f")});
    QVERIFY2(next.endsWithSuccess(), qPrintable(next.output()));
    QVERIFY2(later.waitForOutput(kRaised + QStringLiteral("\"f\\n\"")), qPrintable(later.output()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"

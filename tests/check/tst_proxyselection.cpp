// Proxies for checks: which proxy a check goes through, which one a failed
// request marks, and the question put once per run when no assigned proxy
// works; over a real proxy and the fake engine server where it matters.

#include "check/CheckNetworkAccessManager.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "check/ProxyQuestion.h"
#include "check/TimeLimit.h"
#include "model/EngineItem.h"
#include "model/ProxyItem.h"
#include "model/RankSchema.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/ProgramOptions.h"
#include "support/FakeChecker.h"
#include "support/FakeEngineServer.h"
#include "support/InstalledChecker.h"
#include "support/RankDbFixture.h"
#include "support/TestTimeLimits.h"
#include "support/TestWaits.h"
#include "support/TinyProxy.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

const QString kEntry = QStringLiteral("Google_USA_English");
const QString kSite = QStringLiteral("http://site.example/");

int poolSize()
{
    return KeywordCheckService::threadPool()->maxThreadCount();
}

// A run's threads start one another, and a start can be lost on a loaded
// machine while every check waits; they have settled when each thread still
// running is one of the waiting checks.
bool poolSettledOn(int waiting)
{
    return waiting > 0 && KeywordCheckService::threadPool()->activeThreadCount() == waiting;
}

// What a checker does with its proxy: one request through the check's own
// manager, with the proxy chosen for it when its entry is assigned to one, and
// a failed request marks that proxy.
void checkThroughTheNetwork(KeywordCheckService &service, EngineItem *job)
{
    QEventLoop loop;
    CheckNetworkAccessManager manager;
    TimeLimit limit(TimeLimit::Kind::Check);
    const QString engineKey = job->engineName + QLatin1Char('_') + job->language;
    ProxyItem *proxy = nullptr;
    if (ProgramOptions::instance()->getIsProxyMode() &&
        KeywordCheckService::isProxiedKey(job->profileUrl + QLatin1Char('#') + engineKey))
        service.applyProxy(engineKey, &manager, &proxy);

    const QUrl url = EngineUrl::withQuery(QUrl(QStringLiteral("http://www.google.com/search")),
                                          {{QStringLiteral("q"), job->keyword}});
    const std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&limit, &TimeLimit::expired, reply.get(), &QNetworkReply::abort);
    limit.start();
    if (!reply->isFinished())
        loop.exec();

    job->nupTime = Clock::now().toString(RankSchema::timeFormat);
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
        job->nupRank = 1;
        job->nupUrl = kSite;
    } else {
        job->nupRank = -1;
        job->nupUrl = QLatin1String("");
        KeywordCheckService::markProxyFailed(proxy);
    }
}

} // namespace

class TstProxySelection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void selection_data();
    void selection();
    void marksOnlyTheProxyItWentThrough();
    void oneQuestionForEveryWaitingCheck();
    void cancelInTheQuestion();
    void questionOfAnEndedRun_data();
    void questionOfAnEndedRun();
    void cancelWhileTheQuestionIsOpen();
    void destroyingTheServiceReleasesWaitingChecks();
    void failingProxy_data();
    void failingProxy();

private:
    // Every check of the fake checker asks for a proxy for its entry.
    void askForProxies();
    int applying() const
    {
        QMutexLocker lock(&m_mutex);
        return m_applying;
    }
    QList<int> positions() const
    {
        QMutexLocker lock(&m_mutex);
        return m_positions;
    }

    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestWaits> m_waits;
    std::unique_ptr<FakeChecker> m_checker;
    std::unique_ptr<InstalledChecker> m_installed;
    ProxyQuestion::Handler m_previousHandler;
    int m_asked = 0;
    QStringList m_questions;
    std::function<ProxyQuestion::Answer()> m_onAsk;
    mutable QMutex m_mutex;
    int m_applying = 0;
    QList<int> m_positions;
};

void TstProxySelection::initTestCase()
{
    qRegisterMetaType<EngineItem *>();
}

void TstProxySelection::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    ProgramOptions *options = ProgramOptions::instance();
    options->setDefault();
    options->setApplayDelayIndex(0);
    options->setIsUseAdvancedDelay(false);
    options->setIsProxyMode(false);
    options->setIsEnableCompetitorMode(false);
    KeywordCheckService::setProxyList({});
    m_waits = std::make_unique<TestWaits>();
    m_checker = std::make_unique<FakeChecker>();
    m_installed = std::make_unique<InstalledChecker>(QStringLiteral("Google"), m_checker->checker());
    m_asked = 0;
    m_questions.clear();
    m_onAsk = [] { return ProxyQuestion::Answer::Ignore; };
    m_applying = 0;
    m_positions.clear();
    m_previousHandler = ProxyQuestion::setHandler([this](const QString &title, const QString &text) {
        ++m_asked;
        m_questions << title + QLatin1Char('|') + text;
        return m_onAsk();
    });
}

void TstProxySelection::cleanup()
{
    ProxyQuestion::setHandler(m_previousHandler);
    m_installed.reset();
    m_checker.reset();
    KeywordCheckService::threadPool()->waitForDone();
    KeywordCheckService::setProxyList({});
    m_waits.reset();
    m_fixture.reset();
}

void TstProxySelection::askForProxies()
{
    m_checker->setAction([this](KeywordCheckService &service, EngineItem *) {
        {
            QMutexLocker lock(&m_mutex);
            ++m_applying;
        }
        QNetworkAccessManager manager;
        const int position = service.applyProxy(kEntry, &manager);
        QMutexLocker lock(&m_mutex);
        m_positions << position;
    });
}

void TstProxySelection::selection_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<QString>("failed");
    QTest::addColumn<int>("chosen");
    const QString mine = kSite + QLatin1Char('#') + kEntry;
    QTest::newRow("the last of two that qualify") << QStringList{mine, mine} << "00" << 1;
    QTest::newRow("a failed proxy is passed over") << QStringList{mine, mine} << "01" << 0;
    QTest::newRow("the last that qualifies, with others after it")
        << QStringList{mine, mine, kSite + QLatin1String("#Bing_USA_English"), QString()} << "0000" << 1;
    QTest::newRow("assigned for another profile")
        << QStringList{QStringLiteral("http://other.example/#") + kEntry} << "0" << 0;
    QTest::newRow("entry in other letter case")
        << QStringList{kSite + QLatin1String("#google_usa_english")} << "0" << 0;
    QTest::newRow("one of several entries")
        << QStringList{QStringLiteral("http://other.example/#Yahoo_USA_English,") + mine,
                       QStringLiteral("http://other.example/#Yahoo_USA_English")}
        << "00" << 0;
}

void TstProxySelection::selection()
{
    QFETCH(QStringList, assignments);
    QFETCH(QString, failed);
    QFETCH(int, chosen);
    QObject owner;
    QList<ProxyItem *> list;
    for (int i = 0; i < assignments.size(); ++i) {
        auto *proxy = new ProxyItem(&owner);
        proxy->address = QStringLiteral("10.0.0.%1").arg(i + 1);
        proxy->port = 8080 + i;
        proxy->username = QStringLiteral("user%1").arg(i);
        proxy->password = QStringLiteral("secret%1").arg(i);
        proxy->engines = assignments.at(i);
        proxy->failed = failed.at(i) == QLatin1Char('1');
        list << proxy;
    }
    KeywordCheckService::setProxyList(list);

    // On a pool thread, as a check asks: were no proxy found, the question
    // would wait for this thread's events.
    KeywordCheckService service;
    ProxyItem *applied = nullptr;
    QNetworkProxy proxy;
    const QFuture<int> choice = QtConcurrent::run(KeywordCheckService::threadPool(), [&] {
        QNetworkAccessManager manager;
        const int position = service.applyProxy(kEntry, &manager, &applied);
        proxy = manager.proxy();
        return position;
    });
    QTRY_VERIFY(choice.isFinished());
    QCOMPARE(choice.result(), chosen);
    QCOMPARE(applied, list.at(chosen));
    QCOMPARE(proxy.type(), QNetworkProxy::HttpProxy);
    QCOMPARE(proxy.hostName(), list.at(chosen)->address);
    QCOMPARE(int(proxy.port()), list.at(chosen)->port);
    QCOMPARE(proxy.user(), list.at(chosen)->username);
    QCOMPARE(proxy.password(), list.at(chosen)->password);
    QCOMPARE(m_asked, 0);
}

void TstProxySelection::marksOnlyTheProxyItWentThrough()
{
    const auto proxyFor = [](QObject *owner, const QString &address) {
        auto *proxy = new ProxyItem(owner);
        proxy->address = address;
        proxy->port = 3128;
        proxy->engines = kSite + QLatin1Char('#') + kEntry;
        return proxy;
    };
    QObject owner;
    ProxyItem *a = proxyFor(&owner, QStringLiteral("10.0.0.1"));
    ProxyItem *b = proxyFor(&owner, QStringLiteral("10.0.0.2"));
    KeywordCheckService::setProxyList({a, b});
    KeywordCheckService service;
    QNetworkAccessManager manager;
    ProxyItem *applied = nullptr;
    QCOMPARE(service.applyProxy(kEntry, &manager, &applied), 1);
    QCOMPARE(applied, b);

    // The list is read again while the check runs: the proxy now at b's
    // place is another one, and b's failure says nothing about it.
    ProxyItem *a2 = proxyFor(&owner, QStringLiteral("10.0.0.1"));
    ProxyItem *b2 = proxyFor(&owner, QStringLiteral("10.0.0.2"));
    KeywordCheckService::setProxyList({a2, b2});
    KeywordCheckService::markProxyFailed(applied);
    QVERIFY(!a2->failed);
    QVERIFY(!b2->failed);
    QCOMPARE(service.applyProxy(kEntry, &manager, &applied), 1);
    QCOMPARE(applied, b2);

    // A check without a proxy marks none.
    KeywordCheckService::markProxyFailed(nullptr);
    QVERIFY(!a2->failed);
    QVERIFY(!b2->failed);

    KeywordCheckService::markProxyFailed(b2);
    QVERIFY(b2->failed);
    QCOMPARE(service.applyProxy(kEntry, &manager, &applied), 0);
    QCOMPARE(applied, a2);
    QCOMPARE(m_asked, 0);
}

void TstProxySelection::oneQuestionForEveryWaitingCheck()
{
    askForProxies();
    const int total = poolSize() + 3;
    bool allWaiting = false;
    int goneOnWhileAsked = -1;
    m_onAsk = [&] {
        allWaiting = QTest::qWaitFor([&] { return poolSettledOn(applying()); }, 60000);
        goneOnWhileAsked = int(positions().size());
        return ProxyQuestion::Answer::Ignore;
    };
    QObject owner;
    const QList<EngineItem *> jobs = makeJobs(&owner, total);
    KeywordCheckService service;
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    service.startCheck(jobs);
    QTRY_COMPARE(finished.count(), 1);

    QCOMPARE(m_asked, 1);
    QVERIFY(allWaiting);
    QCOMPARE(goneOnWhileAsked, 0);
    QCOMPARE(positions(), QList<int>(total, -1));
    QCOMPARE(changed.count(), total);
    QCOMPARE(m_questions.first(),
             QStringLiteral("Proxy Mode Error|Sorry, all of your assigned proxy items do not work now.<br>Please reset "
                            "and make sure your proxy items work fine.<br>Click <b>Cancel</b> button to cancel current "
                            "profile update, or click <b>Ingore</b> button to continue the current updating "
                            "process(will not use the proxy)."));

    // The next run asks again.
    m_onAsk = [] { return ProxyQuestion::Answer::Ignore; };
    service.startCheck(jobs);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(m_asked, 2);
}

void TstProxySelection::cancelInTheQuestion()
{
    askForProxies();
    const int total = 2 * poolSize() + 2;
    int waiting = 0;
    m_onAsk = [&] {
        (void)QTest::qWaitFor([&] { return poolSettledOn(applying()); }, 60000);
        waiting = applying();
        return ProxyQuestion::Answer::Cancel;
    };
    QObject owner;
    const QList<EngineItem *> jobs = makeJobs(&owner, total);
    KeywordCheckService service;
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    QSignalSpy cancelled(&service, &KeywordCheckService::readyToCancelUpdate);
    service.startCheck(jobs);
    QTRY_COMPARE(finished.count(), 1);

    QCOMPARE(cancelled.count(), 1);
    QCOMPARE(m_asked, 1);
    // The waiting checks were told to send nothing; no other job started and
    // none was reported.
    QVERIFY(waiting > 0);
    QCOMPARE(positions(), QList<int>(waiting, KeywordCheckService::NoRequest));
    QCOMPARE(m_checker->started(), waiting);
    QCOMPARE(changed.count(), 0);
    for (const EngineItem *job : jobs)
        QCOMPARE(job->nupRank, 9);
}

void TstProxySelection::questionOfAnEndedRun_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::newRow("run cancelled") << false;
    QTest::newRow("run replaced by a new one") << true;
}

// The question was raised, but the run ended before the window took it up:
// the waiting check is released without a request and no box is shown.
void TstProxySelection::questionOfAnEndedRun()
{
    QFETCH(bool, replaced);
    askForProxies();
    // A failed proxy for the entry: the check writes a line about it while it
    // holds the proxy lock, and raises the question before it lets the lock go.
    QObject owner;
    auto *failed = new ProxyItem(&owner);
    failed->address = QStringLiteral("10.0.0.1");
    failed->engines = kSite + QLatin1Char('#') + kEntry;
    failed->failed = true;
    KeywordCheckService::setProxyList({failed});
    // That line is the one sign, seen from here, that the check holds the
    // lock; its category is turned on whatever the logging rules say.
    static QSemaphore looking;
    static QLoggingCategory::CategoryFilter previousFilter = nullptr;
    looking.acquire(looking.available());
    const QtMessageHandler previousHandler =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.contains(QLatin1String("PROXY ITEM IS")))
                looking.release();
        });
    previousFilter = QLoggingCategory::installFilter([](QLoggingCategory *category) {
        if (previousFilter)
            previousFilter(category);
        if (qstrcmp(category->categoryName(), "pollwick.check") == 0)
            category->setEnabled(QtDebugMsg, true);
    });
    const auto restore = qScopeGuard([previousHandler] {
        QLoggingCategory::installFilter(previousFilter);
        qInstallMessageHandler(previousHandler);
    });

    KeywordCheckService service;
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    service.startCheck({makeJob(&owner, QStringLiteral("k0"))});
    // Held here without serving events; the cancel below takes the lock after
    // the question was raised, so it waits in the queue.
    QVERIFY(looking.tryAcquire(1, 30000));
    if (replaced)
        service.startCheck({makeJob(&owner, QStringLiteral("other"), QStringLiteral("NoSuchEngine"))});
    else
        service.cancelKeywordCheck();
    QTRY_COMPARE(finished.count(), 1);
    QTRY_COMPARE(positions(), QList<int>{KeywordCheckService::NoRequest});
    QCoreApplication::processEvents();
    QCOMPARE(m_asked, 0);
}

void TstProxySelection::cancelWhileTheQuestionIsOpen()
{
    askForProxies();
    KeywordCheckService service;
    bool released = false;
    m_onAsk = [&] {
        // The user takes long; meanwhile the run is cancelled from the window.
        service.cancelKeywordCheck();
        released = QTest::qWaitFor([&] { return positions().size() == applying(); });
        return ProxyQuestion::Answer::Cancel;
    };
    QObject owner;
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    QSignalSpy cancelled(&service, &KeywordCheckService::readyToCancelUpdate);
    service.startCheck(makeJobs(&owner, poolSize() + 2));
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(m_asked, 1);
    QVERIFY(released);
    // No waiting check goes on without its proxy.
    QVERIFY(!positions().isEmpty());
    QCOMPARE(positions(), QList<int>(positions().size(), KeywordCheckService::NoRequest));
    // The answer came after the run had ended and changes nothing.
    QCOMPARE(cancelled.count(), 0);
}

void TstProxySelection::destroyingTheServiceReleasesWaitingChecks()
{
    QSemaphore entered;
    m_checker->setAction([&](KeywordCheckService &service, EngineItem *) {
        entered.release();
        QNetworkAccessManager manager;
        const int position = service.applyProxy(kEntry, &manager);
        QMutexLocker lock(&m_mutex);
        m_positions << position;
    });
    QObject owner;
    auto *service = new KeywordCheckService;
    service->startCheck({makeJob(&owner, QStringLiteral("k0"))});
    QVERIFY(entered.tryAcquire(1, 30000));
    // It closes the question before it waits for the check.
    delete service;
    QCOMPARE(positions(), QList<int>{KeywordCheckService::NoRequest});
    QCoreApplication::processEvents();
    QCOMPARE(m_asked, 0);
}

void TstProxySelection::failingProxy_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("refuses connections") << "refuses";
    QTest::newRow("never answers") << "hangs";
    QTest::newRow("wants credentials (407)") << "407";
}

// A check through a proxy that does not work fails (-1) and marks it; the
// next checks of the entry find none left, the user is asked once per run and
// they go on directly. The mark lasts until the list is read again.
void TstProxySelection::failingProxy()
{
    QFETCH(QString, kind);
    TestTimeLimits limits;
    FakeEngineServer engine;
    QVERIFY(engine.listen());
    engine.routeCheckTraffic();
    engine.serve(QStringLiteral("www.google.com"), QStringLiteral("/search"),
                 FakeResponse::page("<html><body>results</body></html>"));

    quint16 port = 0;
    std::unique_ptr<FakeEngineServer> silent;
    std::unique_ptr<TinyProxy> tinyproxy;
    if (kind == QLatin1String("refuses")) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        port = closed.serverPort();
        closed.close();
    } else if (kind == QLatin1String("hangs")) {
        silent = std::make_unique<FakeEngineServer>();
        QVERIFY(silent->listen());
        silent->serve(QStringLiteral("*"), QStringLiteral("/search"), FakeResponse::noAnswer());
        // Only the check's time limit ends the wait.
        connect(silent.get(), &FakeEngineServer::requestReceived, this, [&limits] { limits.expireAll(); });
        port = silent->port();
    } else {
        tinyproxy = std::make_unique<TinyProxy>(engine.port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
        QVERIFY2(tinyproxy->start(), qPrintable(tinyproxy->errorString()));
        port = tinyproxy->port();
    }

    SqlDb *db = m_fixture->db();
    QVERIFY(db->addProxy(QStringLiteral("127.0.0.1"), port, QStringLiteral("USA"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(kSite + QLatin1Char('#') + kEntry, QStringLiteral("USA")));
    QObject owner;
    const QList<ProxyItem *> proxies = db->getProxies(&owner);
    KeywordCheckService::setProxyList(proxies);
    ProgramOptions::instance()->setIsProxyMode(true);
    const InstalledChecker network(QStringLiteral("Google"), checkThroughTheNetwork);

    KeywordCheckService service;
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);

    EngineItem *first = makeJob(&owner, QStringLiteral("k0"));
    service.startCheck({first});
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(first->nupRank, -1);
    QVERIFY(proxies.first()->failed);
    QCOMPARE(m_asked, 0);
    QVERIFY(engine.requests().isEmpty());

    const QList<EngineItem *> next = makeJobs(&owner, 3);
    service.startCheck(next);
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(m_asked, 1);
    for (const EngineItem *job : next)
        QCOMPARE(job->nupRank, 1);
    QCOMPARE(engine.requests().size(), 3);

    service.startCheck({first});
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(m_asked, 2);
    QCOMPARE(first->nupRank, 1);

    QObject again;
    const QList<ProxyItem *> reread = db->getProxies(&again);
    KeywordCheckService::setProxyList(reread);
    service.startCheck({first});
    QTRY_COMPARE(finished.count(), 4);
    QCOMPARE(first->nupRank, -1);
    QVERIFY(reread.first()->failed);
    QCOMPARE(m_asked, 2);
    QCOMPARE(engine.requests().size(), 4);
}

QTEST_GUILESS_MAIN(TstProxySelection)
#include "tst_proxyselection.moc"

// What every engine's check does alike, run through the rank checking service
// against the simulated engines on the fake engine server: the outcomes (found,
// not found, failed, no request), redirects, the time limit, answers without
// results, competitors, site keys, charsets and proxies.

#include "check/CheckNetworkAccessManager.h"
#include "check/CheckerFrame.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "check/ProxyQuestion.h"
#include "model/EngineItem.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/CheckRun.h"
#include "support/FakeChecker.h"
#include "support/FakeEngineServer.h"
#include "support/Fixtures.h"
#include "support/InstalledChecker.h"
#include "support/RankDbFixture.h"
#include "support/SimulatedEngines.h"
#include "support/TestClock.h"
#include "support/TestTimeLimits.h"
#include "support/TestWaits.h"
#include "support/TinyProxy.h"

#include <QMutex>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTextCodec>
#include <QThreadPool>

Q_DECLARE_METATYPE(FakeResponse)

namespace {

const QString kSite = QStringLiteral("http://www.site.example/");
const QString kSiteResult = QStringLiteral("http://www.site.example/widgets");
const QString kRivalA = QStringLiteral("http://rival-a.example/");
const QString kRivalB = QStringLiteral("http://rival-b.example/");
const QString kBefore = QStringLiteral("2024-03-10 08:00:00");
const QString kNow = QStringLiteral("2024-03-10 12:00:00");
const QString kKeyword = QStringLiteral("blue widgets");

using Placed = QList<QPair<int, QString>>;

// How a test disturbs one request of a check.
struct Fault
{
    int request = 0; // from 1; 0: none
    QString kind;    // "respond" (with `response`), "stall" (no answer until the limit runs out)
    QList<FakeResponse> responses;
};

Fault respond(int request, const QList<FakeResponse> &responses)
{
    return {request, QStringLiteral("respond"), responses};
}

Fault stall(int request)
{
    return {request, QStringLiteral("stall"), {FakeResponse::noAnswer()}};
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class TstCheckerFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void outcomes_data();
    void outcomes();
    void redirectsFromSecurePages_data();
    void redirectsFromSecurePages();
    void competitors_data();
    void competitors();
    void siteKeys_data();
    void siteKeys();
    void charsets_data();
    void charsets();
    void timeOfTheCheck_data();
    void timeOfTheCheck();
    void throughAProxy_data();
    void throughAProxy();
    void checksOnOneThread_data();
    void checksOnOneThread();
    void noDirectRequestAfterCancel_data();
    void noDirectRequestAfterCancel();
    void cancelAbortsWhatGoesThroughAProxy();

private:
    // Ask's pages: "page" 1, 2, ... of ten results; the simplest request list.
    QUrlQuery askPage(int page) const
    {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("page"), QString::number(page));
        query.addQueryItem(QStringLiteral("q"), kKeyword);
        return query;
    }
    void inject(const Fault &fault);
    EngineItem *job(const QString &engine = QStringLiteral("Ask"), const QString &area = QStringLiteral("USA_English"),
                    const QString &profileUrl = kSite);
    // A proxy at that port serving the Ask entry of the site, and proxy mode.
    QList<ProxyItem *> useProxyAt(quint16 port, QObject *owner);

    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<TestWaits> m_waits;
    std::unique_ptr<TestTimeLimits> m_limits;
    std::unique_ptr<FakeEngineServer> m_server;
    std::unique_ptr<SimulatedEngines> m_engines;
    std::unique_ptr<QObject> m_owner;
};

void TstCheckerFrame::initTestCase()
{
    qRegisterMetaType<EngineItem *>();
}

void TstCheckerFrame::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime::fromString(kNow, QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    ProgramOptions *options = ProgramOptions::instance();
    options->setDefault();
    options->setResultDepth(30);
    options->setApplayDelayIndex(1);
    options->setIsProxyMode(false);
    options->setIsEnableCompetitorMode(false);
    options->setIsUseGoogleApi(false);
    options->setIsUseBingApi(false);
    options->setIsUseYahooApi(false);
    m_waits = std::make_unique<TestWaits>();
    m_limits = std::make_unique<TestTimeLimits>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeCheckTraffic();
    m_engines = std::make_unique<SimulatedEngines>(*m_server);
    m_owner = std::make_unique<QObject>();
    KeywordCheckService::setProxyList({});
}

void TstCheckerFrame::cleanup()
{
    KeywordCheckService::threadPool()->waitForDone();
    KeywordCheckService::setProxyList({});
    m_owner.reset();
    m_engines.reset();
    m_server.reset();
    m_limits.reset();
    m_waits.reset();
    m_clock.reset();
    m_fixture.reset();
}

EngineItem *TstCheckerFrame::job(const QString &engine, const QString &area, const QString &profileUrl)
{
    EngineItem *item = makeJob(m_owner.get(), kKeyword, engine, area, profileUrl);
    // Checked earlier today: what a check does not write keeps this.
    item->nupTime = kBefore;
    return item;
}

void TstCheckerFrame::inject(const Fault &fault)
{
    if (fault.request <= 0)
        return;
    m_server->serve(QStringLiteral("www.ask.com"), QStringLiteral("/web"), askPage(fault.request), fault.responses);
    if (fault.kind == QLatin1String("stall")) {
        // The check waits until its time runs out.
        const QString page = QString::number(fault.request);
        connect(m_server.get(), &FakeEngineServer::requestReceived, this, [this, page] {
            if (m_server->requests().constLast().query.queryItemValue(QStringLiteral("page")) == page)
                m_limits->expireAll();
        });
    }
}

void TstCheckerFrame::outcomes_data()
{
    QTest::addColumn<QStringList>("results");
    QTest::addColumn<int>("depth");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("pages");

    const auto site = [](int position, int total = 100) {
        return SimulatedEngines::ranked(total, {{position, kSiteResult}});
    };
    const QStringList none = SimulatedEngines::ranked(100, {});
    const auto firstPage = [&](int total = 100) {
        return FakeResponse::page(SimulatedEngines::page(SimulatedEngines::Form::Ask, site(4, total).mid(0, 10)));
    };
    const QByteArray here = "http://www.ask.com/web?page=1&q=blue%20widgets";
    const QByteArray elsewhere = "http://uk.ask.com/web?page=1&q=blue%20widgets";

    QTest::newRow("found on the first page: one request") << site(4) << 30 << Fault() << 4 << 1;
    QTest::newRow("found on the third page, counted over all three") << site(24) << 30 << Fault() << 24 << 3;
    QTest::newRow("beyond the depth: not found") << site(35) << 30 << Fault() << 0 << 3;
    QTest::newRow("absent: not found after every page") << none << 100 << Fault() << 0 << 10;
    QTest::newRow("no request below a depth of ten") << site(4) << 5 << Fault() << 9 << 0;

    QTest::newRow("503 on the second page, none after it")
        << site(24) << 30 << respond(2, {FakeResponse::error(503)}) << -1 << 2;
    QTest::newRow("429 on the first page") << site(4) << 30 << respond(1, {FakeResponse::error(429)}) << -1 << 1;
    QTest::newRow("connection reset") << site(24) << 30 << respond(2, {FakeResponse::reset()}) << -1 << 2;
    QTest::newRow("closed without an answer") << site(4) << 30 << respond(1, {FakeResponse::close()}) << -1 << 1;
    QTest::newRow("no answer until the time runs out") << site(24) << 30 << stall(2) << -1 << 2;
    QTest::newRow("a slow drip past the time limit")
        << site(24) << 30 << Fault{2, QStringLiteral("stall"), {FakeResponse::drip(firstPage(), 4096, 3600 * 1000)}}
        << -1 << 2;
    QTest::newRow("a page cut off before the site")
        << site(8) << 30 << respond(1, {FakeResponse::truncate(firstPage(), 300)}) << -1 << 1;

    QTest::newRow("one redirect to the page")
        << site(4) << 30 << respond(1, {FakeResponse::redirect(301, elsewhere)}) << 4 << 1;
    QTest::newRow("a relative redirect, resolved against the page asked for")
        << site(4) << 30 << respond(1, {FakeResponse::redirect(302, "/web?page=1&q=blue%20widgets"), firstPage()}) << 4
        << 1;
    QTest::newRow("a redirect to a redirect")
        << site(4) << 30 << respond(1, {FakeResponse::redirect(301, here), FakeResponse::redirect(302, elsewhere)})
        << -1 << 1;
    QTest::newRow("a redirect loop") << site(4) << 30 << respond(1, {FakeResponse::redirect(302, here)}) << -1 << 1;
    QTest::newRow("a redirect to a local file")
        << site(4) << 30 << respond(1, {FakeResponse::redirect(301, "file:///etc/passwd")}) << -1 << 1;

    QTest::newRow("an answer without results first")
        << site(4) << 30 << respond(1, {FakeResponse::withoutResults()}) << -1 << 1;
    QTest::newRow("an answer without results after a full page")
        << site(24) << 30 << respond(2, {FakeResponse::withoutResults()}) << -1 << 2;
    QTest::newRow("the engine runs out after a short page") << none.mid(0, 15) << 50 << Fault() << 0 << 3;
    QTest::newRow("the site on the short last page") << site(13, 15) << 50 << Fault() << 13 << 2;
}

// The outcome of a check, as the service reports it: found (a position, its
// URL, the time), not found (0), failed (-1), or, without a request, the job as
// it was. No page is asked for after a failure, and the page buffer is empty
// afterwards in every case.
void TstCheckerFrame::outcomes()
{
    QFETCH(QStringList, results);
    QFETCH(int, depth);
    QFETCH(Fault, fault);
    QFETCH(int, rank);
    QFETCH(int, pages);
    ProgramOptions::instance()->setResultDepth(depth);
    m_engines->setResults(kKeyword, results);
    inject(fault);

    EngineItem *item = job();
    const CheckRunReport report = runChecks({item});
    QCOMPARE(report.finished, 1);
    QCOMPARE(report.reported, QList<EngineItem *>{item});
    QCOMPARE(item->nupRank, rank);
    // Pages, not requests: a connection that closes unanswered is tried again
    // by the network layer, and a redirect is a request of the same page.
    QSet<QString> asked;
    for (const FakeRequest &request : m_server->requests()) {
        QVERIFY2(request.host.endsWith(QLatin1String("ask.com")), qPrintable(request.host));
        asked.insert(request.query.queryItemValue(QStringLiteral("page")));
    }
    QCOMPARE(asked.size(), pages);
    if (pages > 0)
        QVERIFY(asked.contains(QString::number(pages)));
    if (rank > 0 && pages > 0)
        QCOMPARE(item->nupUrl, kSiteResult);
    else if (pages > 0)
        QCOMPARE(item->nupUrl, QString());
    else
        QCOMPARE(item->nupUrl, QStringLiteral("http://site.example/old"));
    QCOMPARE(item->nupTime, pages > 0 ? kNow : kBefore);
    QVERIFY(item->pageHtml.isNull());
}

void TstCheckerFrame::redirectsFromSecurePages_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("followed");
    QTest::newRow("to another secure host")
        << QByteArray("https://www.google.co.uk/search?q=blue%20widgets&num=10") << 4 << "https://www.google.co.uk";
    QTest::newRow("without a scheme: stays secure")
        << QByteArray("//www.google.co.uk/search?q=blue%20widgets&num=10") << 4 << "https://www.google.co.uk";
    QTest::newRow("down to plain http") << QByteArray("http://www.google.co.uk/search?q=blue%20widgets&num=10") << -1
                                        << QString();
}

// Google's pages are asked for over https; a redirect never leads a check down
// to plain http.
void TstCheckerFrame::redirectsFromSecurePages()
{
    QFETCH(QByteArray, location);
    QFETCH(int, rank);
    QFETCH(QString, followed);
    m_engines->setResults(kKeyword, SimulatedEngines::ranked(100, {{4, kSiteResult}}));
    m_server->serve(QStringLiteral("www.google.com"), QStringLiteral("/search"), FakeResponse::redirect(302, location));

    EngineItem *item = job(QStringLiteral("Google"));
    QCOMPARE(runChecks({item}).finished, 1);
    QCOMPARE(item->nupRank, rank);
    const QList<FakeRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), followed.isEmpty() ? 1 : 2);
    QCOMPARE(requests.first().scheme, QStringLiteral("https"));
    if (!followed.isEmpty())
        QCOMPARE(requests.at(1).scheme + QLatin1String("://") + requests.at(1).host, followed);
}

void TstCheckerFrame::competitors_data()
{
    QTest::addColumn<bool>("competitorMode");
    QTest::addColumn<Placed>("placed");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("rank");
    QTest::addColumn<QStringList>("competitorResults");
    QTest::addColumn<int>("requests");

    const auto results = [](int a, int b) {
        return QStringList{kRivalA + QLatin1String("( # )") + QString::number(a),
                           kRivalB + QLatin1String("( # )") + QString::number(b)};
    };
    const QString a = QStringLiteral("http://rival-a.example/blue");
    const QString b = QStringLiteral("https://www.rival-b.example/widgets");
    const QStringList old{kRivalA + QLatin1String("( # )1")};

    QTest::newRow("one competitor found, the other not")
        << true << Placed{{2, kSiteResult}, {7, b}} << Fault() << 2 << results(0, 7) << 3;
    QTest::newRow("all on the first page: one request")
        << true << Placed{{3, kSiteResult}, {5, a}, {9, b}} << Fault() << 3 << results(5, 9) << 1;
    QTest::newRow("a competitor on the third page keeps the check going")
        << true << Placed{{1, kSiteResult}, {2, a}, {25, b}} << Fault() << 1 << results(2, 25) << 3;
    QTest::newRow("competitors before the site")
        << true << Placed{{25, kSiteResult}, {3, a}, {8, b}} << Fault() << 25 << results(3, 8) << 3;
    QTest::newRow("failed after the site was found: its rank stays")
        << true << Placed{{1, kSiteResult}, {4, a}, {25, b}} << respond(3, {FakeResponse::error(503)}) << 1
        << results(4, -1) << 3;
    QTest::newRow("time ran out after the site was found: its rank stays")
        << true << Placed{{1, kSiteResult}, {4, a}, {25, b}} << stall(2) << 1 << results(4, -1) << 2;
    QTest::newRow("failed before anything was found")
        << true << Placed{{1, kSiteResult}} << respond(1, {FakeResponse::error(503)}) << -1 << results(-1, -1) << 1;
    QTest::newRow("failed after a competitor was found")
        << true << Placed{{25, kSiteResult}, {4, a}} << respond(2, {FakeResponse::withoutResults()}) << -1
        << results(4, -1) << 2;
    QTest::newRow("without competitor mode a failure keeps no old results")
        << false << Placed{{1, kSiteResult}} << respond(1, {FakeResponse::error(503)}) << -1 << QStringList() << 1;
    QTest::newRow("without competitor mode a found rank leaves them")
        << false << Placed{{1, kSiteResult}, {2, a}} << Fault() << 1 << old << 1;
}

// In competitor mode a check goes on until it has found the site and every
// competitor, or its pages end. A failure never takes a position this check
// found, and never leaves an earlier check's competitor positions in the job.
void TstCheckerFrame::competitors()
{
    QFETCH(bool, competitorMode);
    QFETCH(Placed, placed);
    QFETCH(Fault, fault);
    QFETCH(int, rank);
    QFETCH(QStringList, competitorResults);
    QFETCH(int, requests);
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO projects(pro_url, compe) VALUES(?, ?)"),
                            {kSite, QString(kRivalA + QLatin1Char(',') + kRivalB)}));
    ProgramOptions::instance()->setIsEnableCompetitorMode(competitorMode);
    m_engines->setResults(kKeyword, SimulatedEngines::ranked(100, placed));
    inject(fault);

    EngineItem *item = job();
    item->competitorResults = {kRivalA + QLatin1String("( # )1")};
    QCOMPARE(runChecks({item}).finished, 1);
    QCOMPARE(item->nupRank, rank);
    QCOMPARE(item->nupUrl, rank > 0 ? kSiteResult : QString());
    QCOMPARE(item->nupTime, kNow);
    QCOMPARE(item->competitorResults, competitorResults);
    QCOMPARE(m_server->requests().size(), requests);
}

void TstCheckerFrame::siteKeys_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("api");
    QTest::addColumn<QString>("profileUrl");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("rank");

    for (const bool api : {false, true}) {
        const QString mode = api ? QStringLiteral("Google interface: ") : QStringLiteral("Google pages: ");
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(mode + QLatin1String(name)));
        };
        row("scheme, www and capitals") << "Google" << api << "HTTP://WWW.Site.Example"
                                        << "http://site.example/widgets" << 5;
        row("a trailing blank") << "Google" << api << "http://www.site.example/ "
                                << "http://www.site.example/widgets" << 5;
    }
    QTest::newRow("a site with a path") << "Ask" << false << "https://www.site.example/shop"
                                        << "http://site.example/shop/blue" << 5;
    QTest::newRow("another path of the site") << "Ask" << false << "https://www.site.example/shop"
                                              << "http://site.example/blog" << 0;
    QTest::newRow("a longer host that begins like the site") << "Ask" << false << "site.example"
                                                             << "http://site.example.mirror.test/" << 0;
    QTest::newRow("www inside a host name") << "Ask" << false << "http://mywwwsite.example/"
                                            << "http://mywwwsite.example/widgets" << 5;
    QTest::newRow("another site whose query names this one") << "Ask" << false << "site.example"
                                                             << "http://search.example/?u=site.example" << 0;
}

// A site is found whatever the scheme, "www." and letter case of its URL or
// the result's, and a trailing blank in the stored URL does not hide it.
void TstCheckerFrame::siteKeys()
{
    QFETCH(QString, engine);
    QFETCH(bool, api);
    QFETCH(QString, profileUrl);
    QFETCH(QString, result);
    QFETCH(int, rank);
    ProgramOptions::instance()->setIsUseGoogleApi(api);
    ProgramOptions::instance()->setGoogleApiKey(api ? QStringLiteral("k-123") : QString());
    m_engines->setResults(kKeyword, SimulatedEngines::ranked(100, {{5, result}}));

    EngineItem *item = job(engine, QStringLiteral("USA_English"), profileUrl);
    QCOMPARE(runChecks({item}).finished, 1);
    QCOMPARE(item->nupRank, rank);
    QCOMPARE(item->nupUrl, rank ? result : QString());
}

void TstCheckerFrame::charsets_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("profileUrl");
    QTest::addColumn<FakeResponse>("answer");
    QTest::addColumn<int>("rank");

    const auto encoded = [](SimulatedEngines::Form form, const QString &site, const char *charset, bool inMeta) {
        const QStringList urls = SimulatedEngines::ranked(10, {{3, site}});
        QString text = QString::fromUtf8(SimulatedEngines::page(form, urls));
        if (inMeta)
            text.replace(QLatin1String("charset=utf-8"), QLatin1String("charset=") + QLatin1String(charset));
        else
            text.remove(QLatin1String("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"));
        const QByteArray bytes = QTextCodec::codecForName(charset)->fromUnicode(text);
        return FakeResponse::page(bytes, inMeta ? QByteArray("text/html")
                                                : QByteArray("text/html; charset=") + QByteArray(charset));
    };
    const QString japanese = QString::fromUtf8("http://ウィジェット.example/");
    const QString russian = QString::fromUtf8("http://виджеты.example/");
    QTest::newRow("Shift_JIS named by the page")
        << "Yahoo"
        << "Japan_Japanese" << japanese
        << encoded(SimulatedEngines::Form::YahooHd, japanese + QLatin1String("a"), "Shift_JIS", true) << 3;
    QTest::newRow("windows-1251 named by the page")
        << "Bing"
        << "Russia_Russian" << russian
        << encoded(SimulatedEngines::Form::BingOrganic, russian + QLatin1String("a"), "windows-1251", true) << 3;
    QTest::newRow("windows-1251 named only by the answer's header")
        << "Bing"
        << "Russia_Russian" << russian
        << encoded(SimulatedEngines::Form::BingOrganic, russian + QLatin1String("a"), "windows-1251", false) << 3;
    // Read as UTF-16, a page may hold unpaired surrogates; they must not upset
    // the scan.
    QString broken = QString::fromUtf8(
        SimulatedEngines::page(SimulatedEngines::Form::BingOrganic,
                               SimulatedEngines::ranked(10, {{3, QStringLiteral("http://www.example.com/a")}})));
    broken.insert(broken.indexOf(QLatin1String("<body")), QChar(0xDC00));
    broken.remove(QLatin1String("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"));
    QTest::newRow("UTF-16 with an unpaired surrogate")
        << "Bing"
        << "USA_English"
        << "http://www.example.com/"
        << FakeResponse::page(QTextCodec::codecForName("UTF-16LE")->fromUnicode(broken),
                              QByteArray("text/html; charset=UTF-16LE"))
        << 3;
    QTest::newRow("a whole Shift_JIS result page")
        << "Yahoo"
        << "Japan_Japanese"
        << "http://www.example.com/" << FakeResponse::fixture(QStringLiteral("yahoo-hd-shift_jis.html")) << 4;
    QTest::newRow("a whole windows-1251 result page")
        << "Bing"
        << "Russia_Russian"
        << "http://www.example.com/" << FakeResponse::fixture(QStringLiteral("bing-windows-1251.html")) << 4;
}

// Pages are read by the charset they name, in the page or else in the
// answer's header; read in another one, a site with letters beyond ASCII
// would not be found.
void TstCheckerFrame::charsets()
{
    QFETCH(QString, engine);
    QFETCH(QString, area);
    QFETCH(QString, profileUrl);
    QFETCH(FakeResponse, answer);
    QFETCH(int, rank);
    m_server->serve(QStringLiteral("*"), QStringLiteral("/search"), answer);

    EngineItem *item = job(engine, area, profileUrl);
    QCOMPARE(runChecks({item}).finished, 1);
    QCOMPARE(item->nupRank, rank);
    QCOMPARE(m_server->requests().size(), 1);
}

void TstCheckerFrame::timeOfTheCheck_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("written");
    QTest::newRow("afternoon, last second of the year")
        << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "2026-12-31 23:59:59";
    QTest::newRow("single digits") << QDateTime(QDate(2027, 1, 2), QTime(3, 4, 5)) << "2027-01-02 03:04:05";
    QTest::newRow("year of three digits") << QDateTime(QDate(999, 5, 6), QTime(7, 8, 9)) << "0999-05-06 07:08:09";
    QTest::newRow("year of five digits")
        << QDateTime(QDate(10000, 1, 1), QTime(0, 0, 0))
        << QDateTime(QDate(10000, 1, 1), QTime(0, 0, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// A finished check writes the time it ended in the program's time form.
void TstCheckerFrame::timeOfTheCheck()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, written);
    m_clock->setNow(now);
    m_engines->setResults(kKeyword, SimulatedEngines::ranked(100, {{5, kSiteResult}}));
    EngineItem *item = job();
    QCOMPARE(runChecks({item}).finished, 1);
    QCOMPARE(item->nupRank, 5);
    QCOMPARE(item->nupTime, written);
}

void TstCheckerFrame::throughAProxy_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("works");
    QTest::newRow("right credentials") << "checker"
                                       << "s3cret" << true;
    QTest::newRow("wrong password (401)") << "checker"
                                          << "wrong" << false;
    QTest::newRow("no credentials (407)") << QString() << QString() << false;
}

// A check of an entry assigned to a proxy goes through it. When the proxy
// refuses, the check fails and marks it; the next run's checks find no working
// proxy, the user is asked once, and they go on directly.
void TstCheckerFrame::throughAProxy()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, works);
    if (!TinyProxy::isInstalled())
        QSKIP(TinyProxy::notInstalled);
    TinyProxy tinyproxy(m_server->port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
    QVERIFY2(tinyproxy.start(), qPrintable(tinyproxy.errorString()));
    SqlDb *db = m_fixture->db();
    QVERIFY(db->addProxy(QStringLiteral("127.0.0.1"), tinyproxy.port(), QStringLiteral("USA"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), user, password, QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(kSite + QLatin1String("#Ask_USA_English"), QStringLiteral("USA")));
    QObject owner;
    const QList<ProxyItem *> proxies = db->getProxies(&owner);
    QCOMPARE(proxies.size(), 1);
    KeywordCheckService::setProxyList(proxies);
    ProgramOptions::instance()->setIsProxyMode(true);
    int asked = 0;
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler([&asked](const QString &, const QString &) {
        ++asked;
        return ProxyQuestion::Answer::Ignore;
    });
    const auto restore = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });
    m_engines->setResults(kKeyword, SimulatedEngines::ranked(100, {{4, kSiteResult}}));

    EngineItem *first = job();
    QCOMPARE(runChecks({first}).finished, 1);
    QCOMPARE(first->nupRank, works ? 4 : -1);
    QCOMPARE(proxies.first()->failed, !works);
    QCOMPARE(asked, 0);
    if (works) {
        QCOMPARE(m_server->requests().size(), 1);
        // tinyproxy passed it on as a proxy does: the whole address in the
        // request line, and without the credentials.
        QVERIFY(m_server->requests().first().absoluteForm);
        QVERIFY(m_server->requests().first().header("Proxy-Authorization").isEmpty());
        return;
    }
    QVERIFY(m_server->requests().isEmpty());

    const QList<EngineItem *> next{job(), job(), job()};
    QCOMPARE(runChecks(next).finished, 1);
    QCOMPARE(asked, 1);
    for (const EngineItem *item : next)
        QCOMPARE(item->nupRank, 4);
    for (const FakeRequest &request : m_server->requests())
        QVERIFY(!request.absoluteForm);
}

void TstCheckerFrame::checksOnOneThread_data()
{
    // How each of two checks goes out: "direct", through the proxy with its
    // password ("proxy") or without one ("bare"), or "stalled": directly, to
    // an answer that has not come when its time runs out.
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("firstRank");
    QTest::addColumn<int>("secondRank");
    QTest::newRow("through the proxy, then directly") << "proxy"
                                                      << "direct" << 4 << 4;
    QTest::newRow("directly, then through the proxy") << "direct"
                                                      << "proxy" << 4 << 4;
    QTest::newRow("through the proxy, then through it without its password") << "proxy"
                                                                             << "bare" << 4 << -1;
    QTest::newRow("out of time with an answer under way, then directly") << "stalled"
                                                                         << "direct" << -1 << 4;
}

// Checks that follow each other on one pool thread share its network manager,
// and nothing else: a check gets no cookie the one before was given, goes
// through no proxy and with no credentials but its own, and finds none of the
// replies of the one before left to answer it.
void TstCheckerFrame::checksOnOneThread()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, firstRank);
    QFETCH(int, secondRank);
    const bool proxied = first == QLatin1String("proxy") || second != QLatin1String("direct");
    if (proxied && !TinyProxy::isInstalled())
        QSKIP(TinyProxy::notInstalled);
    TinyProxy tinyproxy(m_server->port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
    if (proxied)
        QVERIFY2(tinyproxy.start(), qPrintable(tinyproxy.errorString()));
    SqlDb *db = m_fixture->db();
    QVERIFY(db->addProxy(QStringLiteral("127.0.0.1"), tinyproxy.port(), QStringLiteral("USA"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QStringLiteral("checker"), QStringLiteral("s3cret"),
                         QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(kSite + QLatin1String("#Ask_USA_English"), QStringLiteral("USA")));
    QObject owner;
    QList<ProxyItem *> proxies = db->getProxies(&owner);
    QCOMPARE(proxies.size(), 1);
    // The same proxy, named without credentials.
    auto *bare = new ProxyItem(&owner);
    bare->address = proxies.first()->address;
    bare->port = proxies.first()->port;
    bare->engines = proxies.first()->engines;
    proxies.append(bare);
    const ProxyQuestion::Handler previous =
        ProxyQuestion::setHandler([](const QString &, const QString &) { return ProxyQuestion::Answer::Ignore; });
    const auto restoreQuestion = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });

    // Every answer gives the asker a cookie; the first one of a stalled check
    // does not come in time.
    FakeResponse answer = FakeResponse::page(SimulatedEngines::page(
        SimulatedEngines::Form::Ask, SimulatedEngines::ranked(100, {{4, kSiteResult}}).mid(0, 10)));
    answer.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("session=given; path=/")));
    QList<FakeResponse> answers{answer};
    if (first == QLatin1String("stalled"))
        answers.prepend(FakeResponse::noAnswer());
    m_server->serve(QStringLiteral("www.ask.com"), QStringLiteral("/web"), askPage(1), answers);
    // The time of the stalled check runs out once its request is in.
    QMetaObject::Connection stall;
    if (first == QLatin1String("stalled"))
        stall = connect(m_server.get(), &FakeEngineServer::requestReceived, this, [this] { m_limits->expireAll(); });

    QThreadPool *pool = KeywordCheckService::threadPool();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    const auto restoreThreads = qScopeGuard([pool, threads] { pool->setMaxThreadCount(threads); });
    // Asked on the pool's one thread, where the checks ran (a future's
    // result() may run its task on the asking thread instead).
    const auto repliesLeft = [pool] {
        QSemaphore done;
        qsizetype left = -1;
        pool->start([&] {
            left = CheckNetworkAccessManager::forCurrentThread()->findChildren<QNetworkReply *>().size();
            done.release();
        });
        done.acquire();
        return left;
    };
    const auto check = [&](const QString &route) {
        const bool viaProxy = route == QLatin1String("proxy") || route == QLatin1String("bare");
        ProgramOptions::instance()->setIsProxyMode(viaProxy);
        KeywordCheckService::setProxyList(viaProxy ? QList<ProxyItem *>{proxies.at(route == QLatin1String("bare"))}
                                                   : QList<ProxyItem *>{});
        m_server->clearRequests();
        EngineItem *item = job();
        const bool finished = runChecks({item}).finished == 1;
        return finished ? item->nupRank : -2;
    };

    QCOMPARE(check(first), firstRank);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().absoluteForm, first == QLatin1String("proxy"));
    QCOMPARE(repliesLeft(), 0);
    disconnect(stall);

    QCOMPARE(check(second), secondRank);
    const QList<FakeRequest> requests = m_server->requests();
    if (second == QLatin1String("bare")) {
        // Refused by the proxy for want of credentials: the first check's
        // were not sent for it.
        QVERIFY(requests.isEmpty());
        QVERIFY(proxies.at(1)->failed);
    } else {
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().absoluteForm, second == QLatin1String("proxy"));
        QCOMPARE(requests.first().header("Cookie"), QByteArray());
    }
    QCOMPARE(repliesLeft(), 0);
}

QList<ProxyItem *> TstCheckerFrame::useProxyAt(quint16 port, QObject *owner)
{
    SqlDb *db = m_fixture->db();
    db->addProxy(QStringLiteral("127.0.0.1"), port, QStringLiteral("USA"), QStringLiteral("HTTP"), QStringLiteral("OK"),
                 QString(), QString(), QStringLiteral("Customize"));
    db->setCountryProxyEngines(kSite + QLatin1String("#Ask_USA_English"), QStringLiteral("USA"));
    const QList<ProxyItem *> proxies = db->getProxies(owner);
    KeywordCheckService::setProxyList(proxies);
    ProgramOptions::instance()->setIsProxyMode(true);
    return proxies;
}

void TstCheckerFrame::noDirectRequestAfterCancel_data()
{
    // What the user does when no assigned proxy works: answers the question
    // (closing the box is Cancel), or cancels the run from the window while it
    // is open and then answers Ignore, too late.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("direct");
    QTest::newRow("Cancel") << "cancel" << false;
    QTest::newRow("run cancelled from the window") << "window" << false;
    QTest::newRow("Ignore") << "ignore" << true;
}

// In proxy mode a check goes out without its proxy only when the user said
// Ignore. After a Cancel the checks that found no working proxy have ended,
// failed, when the frame's start returns: an engine's checker need not reach
// its first request for nothing to go out, neither to the engine nor to the
// proxy, and none of them is reported.
void TstCheckerFrame::noDirectRequestAfterCancel()
{
    QFETCH(QString, answer);
    QFETCH(bool, direct);

    // A proxy that refuses every connection.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QObject owner;
    const QList<ProxyItem *> proxies = useProxyAt(port, &owner);
    m_engines->setResults(kKeyword, SimulatedEngines::ranked(100, {{4, kSiteResult}}));

    // A checker on the frame that looks, after the start, whether the check
    // goes on, and then asks for one page.
    QMutex mutex;
    int wentOn = 0;
    int endedAtStart = 0;
    const InstalledChecker checker(QStringLiteral("Ask"), [&](KeywordCheckService &service, EngineItem *item) {
        CheckerFrame check(service, item);
        check.start();
        {
            QMutexLocker lock(&mutex);
            ++(check.ended() ? endedAtStart : wentOn);
        }
        CheckerFrame::Request request;
        request.url =
            EngineUrl::withQuery(QUrl(QStringLiteral("http://www.ask.com/web")),
                                 {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("q"), kKeyword}});
        check.request(request, true);
    });

    KeywordCheckService service;
    int asked = 0;
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler([&](const QString &, const QString &) {
        ++asked;
        if (answer == QLatin1String("window")) {
            service.cancelKeywordCheck();
            return ProxyQuestion::Answer::Ignore;
        }
        return answer == QLatin1String("ignore") ? ProxyQuestion::Answer::Ignore : ProxyQuestion::Answer::Cancel;
    });
    const auto restore = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    QSignalSpy reported(&service, &KeywordCheckService::engineItemChanged);

    // The first check finds the proxy refusing and marks it.
    EngineItem *first = job();
    service.startCheck({first});
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(first->nupRank, -1);
    QVERIFY(proxies.first()->failed);
    QCOMPARE(asked, 0);
    QVERIFY(m_server->requests().isEmpty());

    // Jobs beyond the pool's threads: some wait for the answer, others start
    // after it.
    QList<EngineItem *> next;
    for (int i = 0; i < KeywordCheckService::threadPool()->maxThreadCount() + 2; ++i)
        next.append(job());
    reported.clear();
    {
        QMutexLocker lock(&mutex);
        wentOn = endedAtStart = 0;
    }
    service.startCheck(next);
    QTRY_COMPARE(finished.count(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(asked, 1);
    QMutexLocker lock(&mutex);
    if (direct) {
        QCOMPARE(wentOn, next.size());
        QCOMPARE(endedAtStart, 0);
        QCOMPARE(m_server->requests().size(), next.size());
        for (const FakeRequest &request : m_server->requests())
            QVERIFY(!request.absoluteForm);
        QCOMPARE(reported.count(), next.size());
        for (const EngineItem *item : std::as_const(next))
            QCOMPARE(item->nupRank, 4);
    } else {
        QVERIFY(endedAtStart > 0);
        QCOMPARE(wentOn, 0);
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(reported.count(), 0);
        for (const EngineItem *item : std::as_const(next))
            QCOMPARE(item->nupTime, kBefore);
    }
}

// A check waiting for an answer through its proxy when the run is cancelled
// from the window stops waiting, sends nothing more, and does not count the
// proxy as failed.
void TstCheckerFrame::cancelAbortsWhatGoesThroughAProxy()
{
    // A proxy that takes the request and never answers; only this check's
    // cancel can end the wait, as the time limits here never run out.
    FakeEngineServer proxy;
    QVERIFY(proxy.listen());
    proxy.serve(QStringLiteral("*"), QStringLiteral("/web"), FakeResponse::noAnswer());
    QObject owner;
    const QList<ProxyItem *> proxies = useProxyAt(proxy.port(), &owner);

    KeywordCheckService service;
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    QSignalSpy reported(&service, &KeywordCheckService::engineItemChanged);
    connect(&proxy, &FakeEngineServer::requestReceived, &service, &KeywordCheckService::cancelKeywordCheck);
    service.startCheck({job()});
    QTRY_COMPARE(finished.count(), 1);

    QCOMPARE(proxy.requests().size(), 1);
    QVERIFY(proxy.requests().first().absoluteForm);
    QVERIFY(m_server->requests().isEmpty());
    QCOMPARE(reported.count(), 0);
    QVERIFY(!proxies.first()->failed);
    QCOMPARE(m_limits->runningCount(), 0);
}

QTEST_GUILESS_MAIN(TstCheckerFrame)
#include "tst_checkerframe.moc"

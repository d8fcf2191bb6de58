// A whole rank run under faults: all five engines, three entries each, twenty
// keywords each, with competitors, against the simulated engines, while the
// fake engine server and the proxies fail in every way a run meets. Every job
// must end with its true rank or -1, be reported once, and no rank found
// before a failure may be lost.

#include "check/KeywordCheckService.h"
#include "check/ProxyQuestion.h"
#include "model/EngineItem.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/CheckRun.h"
#include "support/FakeChecker.h"
#include "support/FakeEngineServer.h"
#include "support/RankDbFixture.h"
#include "support/SimulatedEngines.h"
#include "support/TestTimeLimits.h"
#include "support/TestWaits.h"
#include "support/TinyProxy.h"

#include <QHash>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>

namespace {

// Project rows, proxy assignments and jobs are keyed by this exact string, while the simulated
// results show pages below it, such as page-7, so a check has to match the site and not the whole
// address.
const QString kSite = QStringLiteral("http://www.site.example/");
const QStringList kRivals{QStringLiteral("http://rival-a.example/"), QStringLiteral("http://rival-b.example/")};
// Thirty results make three pages of ten, the page count most entries carry. The Yahoo entries
// have ten pages instead, so expected ranks are bounded by Entry::pages and not by this depth.
constexpr int kDepth = 30;
constexpr int kKeywords = 20;

// One engine and area as the fake server sees it. The fields are filled by position in the page
// lambda of the test, so a new field or a changed order must be matched there.
struct Entry
{
    QString engine;
    QString area;
    QString host;
    // The path and the query items that name a keyword and a page.
    QString path;
    QString keywordItem;
    QString pageItem;
    // Pages are counted at ten results each; reachable() and lastPage() both depend on that size.
    int pages;
    bool secure = false;
    // Where the same page stands on another host of the engine.
    QString otherHost;
    // Through which proxy: none, one that works, one that refuses.
    QString proxy;
};

// The value of the page item for page k (from 0).
QString pageValue(const Entry &entry, int k)
{
    // The page items count differently. For the third page, k = 2, "start" gives 20, "page" gives
    // 3 and the rest ("first" and "b") give 21.
    if (entry.pageItem == QLatin1String("start"))
        return QString::number(10 * k);
    if (entry.pageItem == QLatin1String("page"))
        return QString::number(k + 1);
    return QString::number(10 * k + 1);
}

// One keyword of one entry, with what the simulated engine will show and which fault waits for it.
// The expected outcome is worked out from these fields after the run and compared with what the
// check wrote into item.
struct Job
{
    Entry entry;
    QString keyword;
    int site = 0; // position among the engine's results; 0: absent
    QList<int> rivals;
    QString fault; // empty: none
    // Counted from 0 like k in pageValue(); -1 stays when no fault was drawn.
    int faultPage = -1;
    EngineItem *item = nullptr;
};

// The rank a check can find: the position within its pages, else 0.
int reachable(const Job &job, int position)
{
    // With three pages, place 30 is reachable and 31 counts as absent; with ten pages 31 is still
    // found.
    return position > 0 && position <= 10 * job.entry.pages ? position : 0;
}

// The last page a check reads: where it has found the site and every
// competitor, else its last page.
int lastPage(const Job &job)
{
    int last = 0;
    for (int position : QList<int>{job.site} + job.rivals) {
        // One absent or unreachable place is enough to make the check read to its end, since it
        // goes on looking for it. With three pages, places 4, 12 and 8 end the reading on page
        // index 1, while 4, 12 and 33 end it on index 2.
        if (!reachable(job, position))
            return job.entry.pages - 1;
        last = qMax(last, (position - 1) / 10);
    }
    return last;
}

} // namespace

// init() builds a fresh database, server and set of engines, the test lays faults over the
// engines' normal answers, and cleanup() takes everything down again. m_stalls links the two sides
// of a hanging request: injectFault() fills it and the request handler in the test reads it to
// expire the right check.
class TstCheckRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wholeRunUnderFaults();

private:
    void injectFault(const Job &job);

    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestWaits> m_waits;
    std::unique_ptr<TestTimeLimits> m_limits;
    std::unique_ptr<FakeEngineServer> m_server;
    // Built on a reference to *m_server, so it is created after the server and must be released
    // before it.
    std::unique_ptr<SimulatedEngines> m_engines;
    // Requests that get no answer until their check's time runs out, by the
    // keyword and page they ask for.
    QHash<QString, QString> m_stalls;
};

void TstCheckRun::initTestCase()
{
    // Lets the pointer type travel through queued signals and variants, which need it registered
    // by name.
    qRegisterMetaType<EngineItem *>();
}

void TstCheckRun::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    ProgramOptions *options = ProgramOptions::instance();
    // The options are one shared instance, so they go back to their defaults before the values
    // this run depends on are set.
    options->setDefault();
    options->setResultDepth(kDepth);
    options->setIsEnableCompetitorMode(true);
    options->setIsProxyMode(true);
    m_waits = std::make_unique<TestWaits>();
    m_limits = std::make_unique<TestTimeLimits>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeCheckTraffic();
    m_engines = std::make_unique<SimulatedEngines>(*m_server);
}

void TstCheckRun::cleanup()
{
    // Checks run on pool threads and may still be talking to the server, so they must end before
    // anything they use is released.
    KeywordCheckService::threadPool()->waitForDone();
    // The service was handed raw pointers obtained for an owner local to the test function, so the
    // list must not stay behind for a later run.
    KeywordCheckService::setProxyList({});
    m_stalls.clear();
    m_engines.reset();
    m_server.reset();
    m_limits.reset();
    m_waits.reset();
    m_fixture.reset();
}

// Puts the job's fault in front of one page of one keyword; other pages keep their normal answers.
// A fault name added to the lists in the test needs a branch here too, or a default response is
// served while the test still expects a failure.
void TstCheckRun::injectFault(const Job &job)
{
    const Entry &e = job.entry;
    // These two items single out the request to be spoiled. Further items a check may send are not
    // named here.
    QUrlQuery query;
    query.addQueryItem(e.keywordItem, job.keyword);
    query.addQueryItem(e.pageItem, pageValue(e, job.faultPage));
    const QByteArray page = SimulatedEngines::page(SimulatedEngines::Form::GoogleOrganic, {});
    FakeResponse response;
    if (job.fault == QLatin1String("time-out")) {
        response = FakeResponse::noAnswer();
    } else if (job.fault == QLatin1String("slow drip")) {
        response = FakeResponse::drip(FakeResponse::page(page + QByteArray(20000, ' ')), 2048, 3600 * 1000);
    } else if (job.fault == QLatin1String("reset")) {
        response = FakeResponse::reset();
    } else if (job.fault == QLatin1String("429")) {
        response = FakeResponse::error(429);
    } else if (job.fault == QLatin1String("503")) {
        response = FakeResponse::error(503);
    } else if (job.fault == QLatin1String("redirect chain")) {
        // The target is the /hop route, set up in the test for any host, which redirects to
        // itself, so following it leads nowhere.
        response = FakeResponse::redirect(301, "/hop");
    } else if (job.fault == QLatin1String("redirect loop")) {
        // A relative address with the same path and the same two items, so the follow-up request
        // meets this very route again.
        QUrl self;
        self.setPath(e.path);
        self.setQuery(query);
        response = FakeResponse::redirect(302, self.toEncoded());
    } else if (job.fault == QLatin1String("redirect to a file")) {
        response = FakeResponse::redirect(302, "file:///etc/hosts");
    } else if (job.fault == QLatin1String("redirect down to http")) {
        response = FakeResponse::redirect(302, "http://www.google.com/search?q=x");
    } else if (job.fault == QLatin1String("captcha")) {
        // The job is expected to end with -1 and not 0: a page without results must not be taken
        // as proof that the site is absent.
        response = FakeResponse::withoutResults();
    } else if (job.fault == QLatin1String("truncated")) {
        response = FakeResponse::truncate(FakeResponse::withoutResults(), 5000);
    } else if (job.fault == QLatin1String("one redirect")) {
        QUrl other;
        other.setScheme(e.secure ? QStringLiteral("https") : QStringLiteral("http"));
        other.setHost(e.otherHost);
        other.setPath(e.path);
        QUrlQuery full = query;
        // The extra item goes into a copy, because query itself is still needed below to match the
        // first request, which must be recognised by keyword and page alone.
        if (e.engine == QLatin1String("Google"))
            full.addQueryItem(QStringLiteral("num"), QStringLiteral("10"));
        other.setQuery(full);
        response = FakeResponse::redirect(301, other.toEncoded());
    }
    m_server->serve(e.host, e.path, query, {response});
    // Both faults leave the check waiting, so the request is noted under a key such as "e3 k2
    // widgets|11", with the label of the check as the value. The label must have the form
    // TestTimeLimits::expire() is given for that check: engine, underscore, area, space, keyword.
    if (job.fault == QLatin1String("time-out") || job.fault == QLatin1String("slow drip"))
        m_stalls.insert(job.keyword + QLatin1Char('|') + pageValue(e, job.faultPage),
                        e.engine + QLatin1Char('_') + e.area + QLatin1Char(' ') + job.keyword);
}

// Works in four steps: start the proxies and assign them to three entries, draw places and faults
// for the jobs, run them together, then derive each expected result from the job and compare.
void TstCheckRun::wholeRunUnderFaults()
{
    if (!TinyProxy::isInstalled())
        QSKIP(TinyProxy::notInstalled);
    TinyProxy tinyproxy(m_server->port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
    QVERIFY2(tinyproxy.start(), qPrintable(tinyproxy.errorString()));
    // A second one, asked with a wrong password.
    TinyProxy strict(m_server->port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
    QVERIFY2(strict.start(), qPrintable(strict.errorString()));
    // Listening lets the system pick a free port, and closing leaves that port with nobody behind
    // it, so connections are refused. The number is read before close(), since a closed server
    // reports port 0.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 refusing = closed.serverPort();
    closed.close();

    const auto page = [](const char *engine, const char *area, const char *host, const char *path,
                         const char *keywordItem, const char *pageItem, int pages, const char *otherHost,
                         bool secure = false, const char *proxy = "") {
        return Entry{QLatin1String(engine),
                     QLatin1String(area),
                     QLatin1String(host),
                     QLatin1String(path),
                     QLatin1String(keywordItem),
                     QLatin1String(pageItem),
                     pages,
                     secure,
                     QLatin1String(otherHost),
                     QLatin1String(proxy)};
    };
    // The position in this list becomes the e number in the keywords. An empty other host leaves
    // out the "one redirect" fault, and an entry with a proxy gets no fault at all, so its
    // failures can be put down to the proxy.
    const QList<Entry> entries{
        page("Google", "USA_English", "www.google.com", "/search", "q", "start", 3, "www.google.co.uk", true),
        page("Google", "United Kingdom_English", "www.google.co.uk", "/search", "q", "start", 3, "www.google.com",
             true),
        page("Google", "Japan_Japanese", "www.google.co.jp", "/search", "q", "start", 3, "www.google.com", true),
        page("Bing", "USA_English", "www.bing.com", "/search", "q", "first", 3, "cn.bing.com"),
        page("Bing", "Canada_French", "www.bing.com", "/search", "q", "first", 3, "cn.bing.com", false, "works"),
        page("Bing", "United Kingdom_English", "www.bing.com", "/search", "q", "first", 3, "cn.bing.com"),
        page("Yahoo", "USA_English", "search.yahoo.com", "/search", "p", "b", 10, ""),
        page("Yahoo", "Japan_Japanese", "search.yahoo.co.jp", "/search", "p", "b", 10, ""),
        page("Yahoo", "United Kingdom_English", "uk.search.yahoo.com", "/search", "p", "b", 10, ""),
        page("Ask", "USA_English", "www.ask.com", "/web", "q", "page", 3, "uk.ask.com"),
        page("Ask", "Germany_German", "de.ask.com", "/web", "q", "page", 3, "uk.ask.com", false, "refuses"),
        page("Ask", "United Kingdom_English", "uk.ask.com", "/web", "q", "page", 3, "www.ask.com"),
        page("AOL", "USA_English", "search.aol.com", "/aol/search", "q", "page", 3, ""),
        page("AOL", "Japan_Japanese", "search.aol.jp", "/aol/search", "q", "page", 3, ""),
        page("AOL", "India_English", "search.aol.in", "/aol/search", "q", "page", 3, "", false, "wrong password"),
    };
    const QStringList everywhere{QStringLiteral("time-out"),      QStringLiteral("slow drip"),
                                 QStringLiteral("reset"),         QStringLiteral("429"),
                                 QStringLiteral("503"),           QStringLiteral("redirect chain"),
                                 QStringLiteral("redirect loop"), QStringLiteral("redirect to a file"),
                                 QStringLiteral("captcha"),       QStringLiteral("truncated")};
    m_server->serve(QStringLiteral("*"), QStringLiteral("/hop"), FakeResponse::redirect(302, "/hop"));

    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO projects(pro_url, compe) VALUES(?, ?)"),
                            {kSite, kRivals.join(QLatin1Char(','))}));
    SqlDb *db = m_fixture->db();
    QVERIFY(db->addProxy(QStringLiteral("127.0.0.1"), tinyproxy.port(), QStringLiteral("Canada"),
                         QStringLiteral("HTTP"), QStringLiteral("OK"), QStringLiteral("checker"),
                         QStringLiteral("s3cret"), QStringLiteral("Customize")));
    // The key is the site, "#", the engine, "_" and the area; the country name then links that
    // entry to the proxy added under the same country. The order of the three additions matters,
    // as the end of the test reads the proxies by index.
    QVERIFY(db->setCountryProxyEngines(kSite + QLatin1String("#Bing_Canada_French"), QStringLiteral("Canada")));
    QVERIFY(db->addProxy(QStringLiteral("127.0.0.1"), refusing, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(kSite + QLatin1String("#Ask_Germany_German"), QStringLiteral("Germany")));
    // tinyproxy refuses it with 401.
    QVERIFY(db->addProxy(QStringLiteral("127.0.0.1"), strict.port(), QStringLiteral("India"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QStringLiteral("checker"), QStringLiteral("wrong"),
                         QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(kSite + QLatin1String("#AOL_India_English"), QStringLiteral("India")));
    // Proxies and job items are created with this owner, so it stands outside the loops and lives
    // until the results have been compared.
    QObject owner;
    const QList<ProxyItem *> proxies = db->getProxies(&owner);
    QCOMPARE(proxies.size(), 3);
    KeywordCheckService::setProxyList(proxies);
    int asked = 0;
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler([&asked](const QString &, const QString &) {
        ++asked;
        return ProxyQuestion::Answer::Ignore;
    });
    // QVERIFY and QCOMPARE return from the function on failure. The guard puts the old handler
    // back on those ways out too, before the counter the new handler refers to is gone.
    const auto restore = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });

    // A fixed seed repeats the same places and faults on each run. Adding an entry or another draw
    // shifts what is drawn after it.
    QRandomGenerator random(20240310);
    const auto position = [&random](int absentInTen) {
        // Places run from 1 to 35, so 31 to 35 lie beyond a three-page check but within a ten-page
        // one. The argument is the chance of absence in tenths: 1 for the site, 3 for a
        // competitor.
        return int(random.bounded(10)) < absentInTen ? 0 : int(random.bounded(1, 36));
    };
    QList<Job> jobs;
    int faultIndex = 0;
    for (int e = 0; e < entries.size(); ++e) {
        for (int k = 0; k < kKeywords; ++k) {
            Job job;
            job.entry = entries.at(e);
            // Must be unique over the whole run, because results, faults and stalls are looked up
            // by keyword without the engine's name.
            job.keyword = QStringLiteral("e%1 k%2 widgets").arg(e).arg(k);
            job.site = position(1);
            job.rivals = {position(3), position(3)};
            QStringList placed;
            QList<QPair<int, QString>> results;
            if (job.site)
                results.append({job.site, QStringLiteral("http://www.site.example/page-%1").arg(k)});
            // A clash moves the competitor one place on, from 35 back to 1: with the site at 12, a
            // competitor drawn at 12 becomes 13. The job itself is changed, so the expected
            // results use the moved place.
            for (int r = 0; r < kRivals.size(); ++r) {
                // Two competitors never share a place with the site or each other.
                while (job.rivals[r] && std::any_of(results.cbegin(), results.cend(),
                                                    [&](const auto &p) { return p.first == job.rivals[r]; }))
                    job.rivals[r] = job.rivals[r] % 35 + 1;
                if (job.rivals[r])
                    results.append({job.rivals[r], kRivals.at(r) + QLatin1String("shop")});
            }
            m_engines->setResults(job.keyword, SimulatedEngines::ranked(100, results));
            if (job.entry.proxy.isEmpty() && random.bounded(10) < 5) {
                QStringList kinds = everywhere;
                if (job.entry.secure)
                    kinds << QStringLiteral("redirect down to http");
                if (!job.entry.otherHost.isEmpty())
                    kinds << QStringLiteral("one redirect");
                // The index runs on across entries, while the number of kinds is 12 for Google, 11
                // for entries with just another host and 10 for the rest. Index 24 thus gives
                // "time-out" for Google but "503" for Yahoo.
                job.fault = kinds.at(faultIndex++ % kinds.size());
                // Places up to 35 lie on the first four pages, so a fault on a later page would be
                // met just by checks that miss something.
                job.faultPage = int(random.bounded(qMin(job.entry.pages, 4)));
                injectFault(job);
            }
            job.item = makeJob(&owner, job.keyword, job.entry.engine, job.entry.area, kSite);
            // A leftover from an earlier run. The comparison at the end holds only if the check
            // replaces this list and does not add to it.
            job.item->competitorResults = {kRivals.first() + QLatin1String("( # )99")};
            jobs.append(job);
        }
    }
    // Expires a hanging check once its request has reached the server, so the run need not sit out
    // real time limits and the pages before the fault have been read by then.
    connect(m_server.get(), &FakeEngineServer::requestReceived, this, [this] {
        const FakeRequest request = m_server->requests().constLast();
        // The request does not say which entry it belongs to, so each pairing of item names is
        // tried. A wrong pairing yields an empty part and a key that is not in m_stalls.
        for (const char *keywordItem : {"q", "p"}) {
            const QString keyword = request.query.queryItemValue(QLatin1String(keywordItem), QUrl::FullyDecoded);
            for (const char *pageItem : {"start", "first", "b", "page"}) {
                const QString stalled =
                    m_stalls.value(keyword + QLatin1Char('|') + request.query.queryItemValue(QLatin1String(pageItem)));
                if (!stalled.isEmpty())
                    m_limits->expire(stalled);
            }
        }
    });

    QList<EngineItem *> items;
    for (const Job &job : std::as_const(jobs))
        items << job.item;
    const CheckRunReport report = runChecks(items, 300000);

    QCOMPARE(report.finished, 1);
    QCOMPARE(report.reportedAfterFinish, 0);
    QCOMPARE(report.reported.size(), items.size());
    // The count alone would also fit one job reported twice and another left out; with the
    // distinct count equal too, each job was reported exactly once.
    QCOMPARE(QSet<EngineItem *>(report.reported.cbegin(), report.reported.cend()).size(), items.size());

    int failedByFaults = 0;
    int failedByProxy = 0;
    for (const Job &job : std::as_const(jobs)) {
        const QString what = job.entry.engine + QLatin1Char('_') + job.entry.area + QLatin1Char(' ') + job.keyword +
                             QLatin1String(": ") + (job.fault.isEmpty() ? QStringLiteral("no fault") : job.fault) +
                             QLatin1String(" on page ") + QString::number(job.faultPage + 1);
        const int site = reachable(job, job.site);
        // A fault fails the check when it is met before the site is found.
        const bool met =
            !job.fault.isEmpty() && job.fault != QLatin1String("one redirect") && job.faultPage <= lastPage(job);
        // An absent site can be ruled out only after the last page, so any fault met on the way
        // turns 0 into -1. With three pages, the site at 14 and a competitor absent, a fault on
        // page index 1 gives -1, while one on index 2 leaves 14.
        const int siteFoundOn = site ? (site - 1) / 10 : job.entry.pages - 1;
        int rank = met && job.faultPage <= siteFoundOn ? -1 : site;
        // A check through a proxy that refuses fails until the proxy is marked
        // and the user lets the run go on without it.
        const bool refusing = !job.entry.proxy.isEmpty() && job.entry.proxy != QLatin1String("works");
        // How many checks meet the proxy before it is marked depends on timing, so the failure is
        // read from the result. A check that did not fail must still show its true rank.
        const bool proxyFailed = refusing && job.item->nupRank == -1 && rank != -1;
        if (proxyFailed) {
            ++failedByProxy;
            rank = -1;
        }
        QVERIFY2(job.item->nupRank == rank,
                 qPrintable(what + QLatin1String(": rank ") + QString::number(job.item->nupRank) +
                            QLatin1String(", expected ") + QString::number(rank)));
        // Kept apart from the proxy failures, so the lower bound below shows that the injected
        // faults really reached the checks.
        if (rank == -1 && !proxyFailed)
            ++failedByFaults;
        QCOMPARE(job.item->nupUrl.isEmpty(), rank <= 0);
        QVERIFY(job.item->pageHtml.isNull());

        QStringList competitors;
        for (int r = 0; r < kRivals.size(); ++r) {
            int rival = reachable(job, job.rivals.at(r));
            // A competitor found before the fault keeps its rank even if the site's own rank is
            // lost. With the fault on page index 1, place 7 stays 7, while place 11 or an absent
            // competitor becomes -1; without a fault an absent one is 0.
            if (proxyFailed || (met && (!rival || (rival - 1) / 10 >= job.faultPage)))
                rival = -1;
            competitors << kRivals.at(r) + QLatin1String("( # )") + QString::number(rival);
        }
        QVERIFY2(job.item->competitorResults == competitors,
                 qPrintable(what + QLatin1String(": ") + job.item->competitorResults.join(QLatin1Char(' '))));
    }
    // The faults did fail checks, each refusing proxy failed at least the first
    // check through it and the user was asked once, the working one stays.
    QVERIFY(failedByFaults > 20);
    // Two proxies refuse, one by a closed port and one by a wrong password, and each must cost at
    // least one check.
    QVERIFY(failedByProxy >= 2);
    QVERIFY(proxies.at(1)->failed);
    QVERIFY(proxies.at(2)->failed);
    QVERIFY(!proxies.at(0)->failed);
    // Two proxies failed, yet a single question is expected: the answer Ignore holds for the rest
    // of the run.
    QCOMPARE(asked, 1);
    // A time limit still running here would belong to a check that has already been reported.
    QVERIFY(m_limits->runningCount() == 0);
}

// Runs with a core application and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TstCheckRun)
#include "tst_checkrun.moc"

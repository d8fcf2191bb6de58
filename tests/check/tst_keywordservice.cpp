// The one-off search: the page addresses of each engine family, ten pages
// fetched in turn and joined in page order, redirects, time limits per
// request, and a second search while one runs.

#include "check/KeywordService.h"
#include "check/PageText.h"
#include "check/Regex.h"
#include "check/TimeLimit.h"
#include "settings/ProgramOptions.h"
#include "support/FakeEngineServer.h"
#include "support/Fixtures.h"
#include "support/TestEnvironment.h"
#include "support/TestTimeLimits.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextCodec>

namespace {

// Compared byte for byte with the header the server received, both for a first request and for one
// that follows a redirect, so it has to match what the service sends to the letter.
const QByteArray kUserAgent = "Mozilla/5.0 (compatible; MSIE 7.0; Windows NT 5.2; SV1;GB; SpamBlockerUtility 2.5.81)";

// A result page in the form Bing sends, with these result links.
QByteArray bingPage(const QStringList &links)
{
    // Links go in as they are, with no HTML escaping, so a link holding a double quote would end
    // its attribute early. An empty list gives a whole page with no results in it.
    QByteArray page = "<html><head><title>results</title></head><body><ol id=\"b_results\">";
    for (const QString &link : links)
        page += "<li class=\"b_algo\"><h2><a href=\"" + link.toUtf8() + "\">a result</a></h2></li>";
    return page + "</ol></body></html>";
}

// The same in the form Ask sends.
QByteArray askPage(const QStringList &links)
{
    QByteArray page = "<html><body>";
    // Each anchor gets an id of its own, r0_t, r1_t and so on, in the order of the links.
    int n = 0;
    for (const QString &link : links)
        page += "<div><a id=\"r" + QByteArray::number(n++) + "_t\" href=\"" + link.toUtf8() + "\">a result</a></div>";
    return page + "</body></html>";
}

// Picks one Bing page out of the ten by its first result number: page 0 has 1, page 1 has 11, page
// 9 has 91. The tests count on the server matching by this item alone, since the real query also
// holds go, form, mkt, filt and q.
QUrlQuery first(int value)
{
    return QUrlQuery(QStringLiteral("first=%1").arg(value));
}

// Full addresses in the order the server lists its requests, so one list shows what was asked, how
// often and in which order.
QStringList targetsOf(const FakeEngineServer &server)
{
    QStringList targets;
    for (const FakeRequest &request : server.requests())
        targets << request.url().toString();
    return targets;
}

} // namespace

// QTest stores each data cell in a QVariant, so the enum has to be known to the meta-type system
// before timeLimits_data() can declare a column of it. The macro must stand outside any namespace.
Q_DECLARE_METATYPE(TimeLimit::Kind)

class TstKeywordService : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, then init() and cleanup() around every test function and
    // around each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void buildSearchUrl_data();
    void buildSearchUrl();
    void pagesJoinedInPageOrder();
    void googleRedirectGoesToTheHongKongHost();
    void redirects_data();
    void redirects();
    void timeLimits_data();
    void timeLimits();
    void secondSearchWhileOneRunsIsRefused();
    void searchesShareNothing();
    void engineOfNoFamily();
    void pageInALegacyCodePage();

private:
    // Stays for the whole run, while the server below is made anew for each test and each row.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeEngineServer> m_server;
};

void TstKeywordService::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // The options are one shared instance. No test in this class changes them, so setting the
    // defaults once is enough.
    ProgramOptions::instance()->setDefault();
}

void TstKeywordService::init()
{
    // A fresh server starts with no routes and an empty request list. The tests rely on both: they
    // compare total request counts and act when the count reaches 1.
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeCheckTraffic();
}

void TstKeywordService::cleanup()
{
    // Two tests connect lambdas to the server that hold references to their own local variables.
    // Destroying the server drops those connections, so no later request can call into variables
    // that are gone.
    m_server.reset();
}

void TstKeywordService::buildSearchUrl_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("keyword");
    // The page is a text, not a number, which is why a row can hand in a word. It counts from 0,
    // so the ten pages are "0" to "9".
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("url");
    QTest::newRow("Google, first page")
        << "google.co.uk"
        << "blue widgets"
        << "0"
        << "http://www.google.co.uk/search?hl=en&start=0&num=10&as_dpr=all&sa=N&q=blue%20widgets";
    // Google counts results from 0: page 9 times 10 results gives start=90.
    QTest::newRow("Google, last page") << "google.co.uk"
                                       << "x"
                                       << "9"
                                       << "http://www.google.co.uk/search?hl=en&start=90&num=10&as_dpr=all&sa=N&q=x";
    QTest::newRow("Google in capitals") << "GOOGLE.com"
                                        << "x"
                                        << "0"
                                        << "http://www.google.com/search?hl=en&start=0&num=10&as_dpr=all&sa=N&q=x";
    // A text that can't be read as a number counts as page 0, hence start=0 and not an empty
    // address.
    QTest::newRow("page that is no number") << "google.de"
                                            << "x"
                                            << "two"
                                            << "http://www.google.de/search?hl=en&start=0&num=10&as_dpr=all&sa=N&q=x";
    // A bare plus in a query may be read as a blank, so it has to go out as %2B. The blank becomes
    // %20, the é its two UTF-8 bytes C3 A9, and the percent sign itself %25.
    QTest::newRow("keyword with signs and letters beyond ASCII")
        << "google.com" << QString::fromUtf8("c++ café 50%") << "0"
        << "http://www.google.com/search?hl=en&start=0&num=10&as_dpr=all&sa=N&q=c%2B%2B%20caf%C3%A9%2050%25";
    QTest::newRow("Bing, first page") << "bing.com"
                                      << "x"
                                      << "0"
                                      << "http://www.bing.com/search?go=&form=W0FD&mkt=en-US&filt=all&first=1&q=x";
    // Bing counts from 1, so page 9 gives 9 * 10 + 1 = 91. The country ending of the engine is
    // dropped.
    QTest::newRow("Bing always asks its own host")
        << "bing.co.uk"
        << "x"
        << "9"
        << "http://www.bing.com/search?go=&form=W0FD&mkt=en-US&filt=all&first=91&q=x";
    // Yahoo keeps the country ending but gets "search." in front of it; b counts from 1 in the way
    // of Bing's first.
    QTest::newRow("Yahoo, first page") << "yahoo.co.jp"
                                       << "x"
                                       << "0"
                                       << "http://search.yahoo.co.jp/search?ei=UTF-8&b=1&p=x";
    QTest::newRow("Yahoo, last page") << "yahoo.com"
                                      << "x"
                                      << "9"
                                      << "http://search.yahoo.com/search?ei=UTF-8&b=91&p=x";
    QTest::newRow("Ask, first page") << "ask.com"
                                     << "x"
                                     << "0"
                                     << "http://ask.com/web?page=0&q=x";
    // The page goes in as handed over: "9" stays 9, where Google would make 90 of it and Bing 91.
    QTest::newRow("Ask keeps the page text") << "uk.ask.com"
                                             << "x"
                                             << "9"
                                             << "http://uk.ask.com/web?page=9&q=x";
    QTest::newRow("AOL") << "aol.co.uk"
                         << "x"
                         << "9"
                         << "http://search.aol.co.uk/aol/search?query=x&count_override=10&page=9";
    // The name holds both "aol" and "bing". The order in which the families are tried decides, not
    // the place of the word in the name, so Bing wins although "aol" stands first.
    QTest::newRow("first family word wins")
        << "aolbing.example"
        << "x"
        << "0"
        << "http://www.bing.com/search?go=&form=W0FD&mkt=en-US&filt=all&first=1&q=x";
    // "flask" ends in "ask", and a family word is looked for anywhere in the name. The host is
    // then used unchanged.
    QTest::newRow("family word inside a longer word") << "flask.example"
                                                      << "x"
                                                      << "0"
                                                      << "http://flask.example/web?page=0&q=x";
    // An engine of no family gives an empty QUrl, which prints as an empty string.
    // engineOfNoFamily() shows what a whole search makes of it.
    QTest::newRow("no family") << "example.com"
                               << "x"
                               << "0" << QString();
    QTest::newRow("empty engine") << ""
                                  << "x"
                                  << "0" << QString();
}

void TstKeywordService::buildSearchUrl()
{
    QFETCH(QString, engine);
    QFETCH(QString, keyword);
    QFETCH(QString, page);
    QFETCH(QString, url);
    const QUrl built = KeywordService::buildSearchUrl(engine, keyword, page);
    // The fully encoded form is needed here: the default one turns some escapes such as %20 back
    // into characters and would hide a wrong encoding.
    QCOMPARE(built.toString(QUrl::FullyEncoded), url);
}

void TstKeywordService::pagesJoinedInPageOrder()
{
    m_server->serve(
        QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(1),
        {FakeResponse::page(bingPage({QStringLiteral("http://a1.example/"), QStringLiteral("http://a2.example/")}))});
    // The pages that fail here, by a reset connection, a 503 or a 404, must add nothing to the
    // list and must not stop the pages after them.
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(11), {FakeResponse::reset()});
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(21), {FakeResponse::error(503)});
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(31),
                    {FakeResponse::page(bingPage({QStringLiteral("http://b1.example/")}))});
    m_server->serve(
        QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(71),
        {FakeResponse::page(bingPage({QStringLiteral("http://c1.example/"), QStringLiteral("http://a1.example/")}))});
    // Without a query this route takes what the ones above leave over: the pages with first at 41,
    // 51, 61, 81 and 91.
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), FakeResponse::error(404));

    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    QVERIFY(service.checkKeyword(QStringLiteral("blue widgets"), QStringLiteral("bing.com")));
    // checkKeyword() comes back when the search is over, so the signal has already been counted
    // and no waiting is needed.
    QCOMPARE(finished.count(), 1);
    // In page order, repeats kept.
    QCOMPARE(finished.first().first().toStringList(),
             (QStringList{QStringLiteral("http://a1.example/"), QStringLiteral("http://a2.example/"),
                          QStringLiteral("http://b1.example/"), QStringLiteral("http://c1.example/"),
                          QStringLiteral("http://a1.example/")}));

    // One page after the other (the network layer may send a request again
    // once when its connection was reset).
    QStringList pages;
    // A request sent again has the same page number as the one before it and is folded into it. A
    // page asked for out of turn would still show up as an extra entry.
    for (const FakeRequest &request : m_server->requests()) {
        const QString page = request.query.queryItemValue(QStringLiteral("first"));
        if (pages.isEmpty() || pages.last() != page)
            pages << page;
        QCOMPARE(request.header("User-Agent"), kUserAgent);
    }
    QCOMPARE(pages, (QStringList{"1", "11", "21", "31", "41", "51", "61", "71", "81", "91"}));
    QVERIFY(!service.isBusy());
}

void TstKeywordService::googleRedirectGoesToTheHongKongHost()
{
    m_server->serve(QStringLiteral("www.google.co.uk"), QStringLiteral("/search"),
                    FakeResponse::redirect(302, "https://consent.example/?continue=somewhere"));
    m_server->serve(QStringLiteral("www.google.com.hk"), QStringLiteral("/search"),
                    FakeResponse::fixture(QStringLiteral("google-organic.html")));

    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    QVERIFY(service.checkKeyword(QStringLiteral("blue widgets"), QStringLiteral("google.co.uk")));

    const QString page = PageText::decode(Fixtures::bytes(QStringLiteral("google-organic.html")));
    Regex regex;
    // The pages are joined as text and read in one go, so the parser gets the page ten times over.
    // The host handed to it is the engine that was asked for, not the one redirected to.
    const QStringList expected = regex.getResultUrlsByHost(QStringLiteral("google.co.uk"), page.repeated(10));
    // With an empty expectation the comparison below would also pass for a search that found
    // nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toStringList(), expected);

    const QList<FakeRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 20);
    for (int page = 0; page < 10; ++page) {
        // Requests come in pairs, the one asked and the one followed: page 3 has numbers 6 and 7,
        // both with start=30.
        const FakeRequest &asked = requests.at(2 * page);
        const FakeRequest &followed = requests.at(2 * page + 1);
        QCOMPARE(asked.host, QStringLiteral("www.google.co.uk"));
        QCOMPARE(followed.host, QStringLiteral("www.google.com.hk"));
        QCOMPARE(followed.scheme, QStringLiteral("http"));
        QCOMPARE(followed.query.toString(QUrl::FullyEncoded),
                 QStringLiteral("hl=en&start=%1&num=10&as_dpr=all&sa=N&q=blue%20widgets").arg(page * 10));
        QCOMPARE(followed.header("User-Agent"), kUserAgent);
    }
}

void TstKeywordService::redirects_data()
{
    QTest::addColumn<QByteArray>("location");
    // Left empty in a row where the redirect must not lead to any further request.
    QTest::addColumn<QString>("followedTo");
    QTest::addColumn<QStringList>("results");
    const QStringList found{QStringLiteral("http://r1.example/")};
    QTest::newRow("relative target") << QByteArray("/found?x=1") << "http://ask.com/found?x=1" << found;
    QTest::newRow("absolute target") << QByteArray("http://www.ask.com/found") << "http://www.ask.com/found" << found;
    // The server would redirect /again on to /found, but that page is empty in this row. It is the
    // count of 11 requests in redirects() that shows the second step was not taken.
    QTest::newRow("a second redirect is not followed")
        << QByteArray("/again") << "http://ask.com/again" << QStringList();
    QTest::newRow("no web address") << QByteArray("file:///etc/passwd") << QString() << QStringList();
}

void TstKeywordService::redirects()
{
    QFETCH(QByteArray, location);
    QFETCH(QString, followedTo);
    QFETCH(QStringList, results);
    m_server->serve(QStringLiteral("ask.com"), QStringLiteral("/web"), QUrlQuery(QStringLiteral("page=0")),
                    {FakeResponse::redirect(302, location)});
    // Page 0 is the one page that redirects; the other nine fail, so every result of the search
    // comes from the redirect's target.
    m_server->serve(QStringLiteral("ask.com"), QStringLiteral("/web"), FakeResponse::error(404));
    m_server->serve(QStringLiteral("*"), QStringLiteral("/found"), FakeResponse::page(askPage(results)));
    m_server->serve(QStringLiteral("ask.com"), QStringLiteral("/again"), FakeResponse::redirect(301, "/found"));

    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    QVERIFY(service.checkKeyword(QStringLiteral("x"), QStringLiteral("ask.com")));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toStringList(), results);

    const QStringList targets = targetsOf(*m_server);
    QCOMPARE(targets.first(), QStringLiteral("http://ask.com/web?page=0&q=x"));
    if (followedTo.isEmpty()) {
        // Ten pages with nothing followed make 10 requests; a followed redirect adds one.
        QCOMPARE(targets.size(), 10);
    } else {
        QCOMPARE(targets.size(), 11);
        // The redirect is followed before the next page is asked for, so its request stands
        // second.
        QCOMPARE(targets.at(1), followedTo);
    }
}

void TstKeywordService::timeLimits_data()
{
    QTest::addColumn<TimeLimit::Kind>("runningOut");
    QTest::addColumn<QStringList>("results");
    // Counts the search's own limit too: 1 + 10 requests = 11 when all pages are asked for, 1 + 1
    // = 2 when the search ends while its first request is waiting.
    QTest::addColumn<int>("limitsStarted");
    // The request that hangs is given up; the next pages still come in whole,
    // each with a limit of its own.
    QTest::newRow("the request's own limit")
        << TimeLimit::Kind::Request << QStringList{QStringLiteral("http://a1.example/")} << 11;
    // The whole search has a bound too; what is left is not waited for.
    QTest::newRow("the search's limit") << TimeLimit::Kind::Check << QStringList() << 2;
}

void TstKeywordService::timeLimits()
{
    QFETCH(TimeLimit::Kind, runningOut);
    QFETCH(QStringList, results);
    QFETCH(int, limitsStarted);
    // Made before the service, so that the very first limit is counted. Limits run out here when
    // the test says so, not by the clock.
    TestTimeLimits limits;
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(1), {FakeResponse::noAnswer()});
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(11),
                    {FakeResponse::page(bingPage({QStringLiteral("http://a1.example/")}))});
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), FakeResponse::error(404));
    // At the first request both kinds of limit are running and the row says which one runs out.
    // Without the check for size 1, the limits of later pages would be ended as well.
    connect(m_server.get(), &FakeEngineServer::requestReceived, this, [&] {
        if (m_server->requests().size() == 1)
            limits.expireAll(runningOut);
    });

    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    QVERIFY(service.checkKeyword(QStringLiteral("x"), QStringLiteral("bing.com")));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toStringList(), results);
    // One limit for the search and one per request waited for, all gone
    // with it.
    QCOMPARE(limits.startedCount(), limitsStarted);
    QCOMPARE(limits.runningCount(), 0);
}

void TstKeywordService::secondSearchWhileOneRunsIsRefused()
{
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"),
                    FakeResponse::page(bingPage({QStringLiteral("http://a1.example/")})));
    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    int refused = 0;
    // A click in the window while the first search waits for a page.
    connect(m_server.get(), &FakeEngineServer::requestReceived, this, [&] {
        // Runs inside the first checkKeyword(), while that one waits for its page. Trying at the
        // first request alone keeps the count exact: 1 means the single attempt was turned down, 0
        // that it was let in.
        if (m_server->requests().size() == 1 &&
            !service.checkKeyword(QStringLiteral("later"), QStringLiteral("ask.com")))
            ++refused;
    });
    QVERIFY(service.isBusy() == false);
    QVERIFY(service.checkKeyword(QStringLiteral("first"), QStringLiteral("bing.com")));
    QCOMPARE(refused, 1);
    QCOMPARE(finished.count(), 1);
    // Ten pages with the same single link give ten entries, so the refused call has neither cut
    // short nor emptied the running search.
    QCOMPARE(finished.first().first().toStringList(), QStringList(10, QStringLiteral("http://a1.example/")));
    for (const FakeRequest &request : m_server->requests())
        QCOMPARE(request.host, QStringLiteral("www.bing.com"));
}

void TstKeywordService::searchesShareNothing()
{
    TestTimeLimits limits;
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"),
                    FakeResponse::page(bingPage({QStringLiteral("http://a1.example/")})));
    m_server->serve(QStringLiteral("ask.com"), QStringLiteral("/web"), FakeResponse::error(404));
    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    QVERIFY(service.checkKeyword(QStringLiteral("x"), QStringLiteral("bing.com")));
    QCOMPARE(limits.runningCount(), 0);
    QVERIFY(service.checkKeyword(QStringLiteral("x"), QStringLiteral("ask.com")));
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(0).first().toStringList().size(), 10);
    // Every Ask page fails, so any address in this second list would have been left behind by the
    // Bing search.
    QCOMPARE(finished.at(1).first().toStringList(), QStringList());
}

void TstKeywordService::engineOfNoFamily()
{
    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    // The call still succeeds and still reports, with an empty list and without asking the server
    // for anything, so a caller waiting for the signal is not left hanging.
    QVERIFY(service.checkKeyword(QStringLiteral("x"), QStringLiteral("example.com")));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toStringList(), QStringList());
    QVERIFY(m_server->requests().isEmpty());
}

// The page names its code page only in its meta element.
void TstKeywordService::pageInALegacyCodePage()
{
    // Cyrillic in host and path: read in the wrong encoding, the link would come out as other
    // characters and the comparison would fail.
    const QString link = QString::fromUtf8("http://пример.рф/страница");
    const QString page = QLatin1String("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                       "charset=windows-1251\"></head><body><ol><li class=\"b_algo\"><a href=\"") +
                         link + QString::fromUtf8("\">пример</a></li></ol></body></html>");
    QTextCodec *codec = QTextCodec::codecForName("windows-1251");
    // codecForName() gives a null pointer when Qt has no such codec, and the codec is used right
    // below.
    QVERIFY(codec);
    // The content type is given without a charset, which leaves the meta element as the one place
    // to learn the encoding from. The other pages fail, so the link is expected once.
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), first(1),
                    {FakeResponse::page(codec->fromUnicode(page), "text/html")});
    m_server->serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), FakeResponse::error(404));

    KeywordService service;
    QSignalSpy finished(&service, &KeywordService::keywordCheckFinished);
    QVERIFY(service.checkKeyword(QStringLiteral("x"), QStringLiteral("bing.com")));
    QCOMPARE(finished.first().first().toStringList(), QStringList{link});
}

// Sets up a QCoreApplication, whose event loop the network needs, but no GUI. The include below
// brings in the generated meta-object code, required because a class with Q_OBJECT is defined in
// this source file.
QTEST_GUILESS_MAIN(TstKeywordService)
#include "tst_keywordservice.moc"

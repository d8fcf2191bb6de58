// The network harness the check tests run on: the fake engine server, the
// check manager's routing to it, a real proxy in front of it, and the seams for
// time limits, waits and random numbers.

#include "check/CheckNetworkAccessManager.h"
#include "check/EngineUrl.h"
#include "check/Regex.h"
#include "check/TimeLimit.h"
#include "platform/RandomSource.h"
#include "support/FakeEngineServer.h"
#include "support/Fixtures.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"
#include "support/TestTimeLimits.h"
#include "support/TestWaits.h"
#include "support/TinyProxy.h"

#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>
#include <QtConcurrent>

// Lets QVariant carry a FakeResponse, which the "response" column in faults_data() and the QFETCH
// in faults() need. It stands outside the anonymous namespace because the macro specialises a Qt
// template at global scope.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

// The caller owns the reply. The tests declare the manager first and the reply after it, so the
// reply is destroyed while its manager still exists.
std::unique_ptr<QNetworkReply> get(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Pollwick-test");
    return std::unique_ptr<QNetworkReply>(manager.get(request));
}

bool finishes(QNetworkReply *reply)
{
    // Runs the event loop while waiting, since the reply makes progress only through events on
    // this thread. A failed or aborted reply counts as finished too, so true says nothing about
    // success; callers check the status and error themselves. 30000 ms is only the upper bound.
    return QTest::qWaitFor([reply] { return reply->isFinished(); }, 30000);
}

int statusOf(const QNetworkReply *reply)
{
    // Without an HTTP answer the attribute is an invalid QVariant and toInt() gives 0. The
    // "connection reset" and "closed without a word" rows in faults_data() count on that 0.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Sends raw bytes and returns everything the server answers.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    // A bare socket sends the request line and headers exactly as written, which
    // QNetworkAccessManager would not allow.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000))
        return {};
    socket.write(request);
    QByteArray answer;
    // The end of the answer is recognised by the server closing the connection, not by a
    // Content-Length. A server that kept the connection open would run this into the 10 second
    // limit.
    const bool closed = QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        10000);
    // The last readAll() takes whatever is still buffered once the socket has disconnected. On a
    // timeout the partial answer is dropped, so callers see an empty array rather than half a
    // page.
    return closed ? answer + socket.readAll() : QByteArray();
}

} // namespace

// Qt Test finds the slots by name and runs them in the order declared; a slot ending in _data
// supplies the rows for the slot with the same name before it. Tests that need a server build
// their own, so routes and recorded requests do not carry over from one row to the next.
class TestCheckHarness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void servesByHostPathAndQuery_data();
    void servesByHostPathAndQuery();
    void readsTheHostOfRawRequests_data();
    void readsTheHostOfRawRequests();
    void standsInForAProxy();
    void faults_data();
    void faults();
    void redirectChainIsLeftToTheCaller();
    void redirectTargets_data();
    void redirectTargets();
    void queryValuesReachTheEngineEncoded_data();
    void queryValuesReachTheEngineEncoded();
    void keywordInAPathStaysOneSegment();
    void noAnswerEndsWhenTheTimeLimitRunsOut();
    void drippedAnswers();
    void throughARealProxy_data();
    void throughARealProxy();
    void heldWaitsLastUntilReleased();
    void drawsAlikeWithinOneSecond();

private:
    // Set up once before the first test and kept until the test object is destroyed, so it spans
    // all rows.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestCheckHarness::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestCheckHarness::servesByHostPathAndQuery_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("host and path") << "https://www.google.com/search?q=blue+widgets" << 200 << QByteArray("first page");
    // The start=10 item selects the route registered with that query. The next row has start=20,
    // which that route does not match, so it falls back to the plain /search route and gets "first
    // page".
    QTest::newRow("query item picks the route")
        << "https://www.google.com/search?q=blue&start=10" << 200 << QByteArray("second page");
    QTest::newRow("other value of that item")
        << "https://www.google.com/search?q=blue&start=20" << 200 << QByteArray("first page");
    QTest::newRow("host without regard to case") << "http://WWW.Bing.COM/search?q=x" << 200 << QByteArray("bing");
    QTest::newRow("any host") << "http://a.example/status" << 200 << QByteArray("up");
    // The host has a route but not for this path, which gives 404. The empty body means that the
    // body is not compared.
    QTest::newRow("unknown path") << "http://www.bing.com/images?q=x" << 404 << QByteArray();
}

void TestCheckHarness::servesByHostPathAndQuery()
{
    QFETCH(QString, url);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    FakeEngineServer server;
    QVERIFY(server.listen());
    // Sends the check manager's requests to this server while they keep their engine addresses. It
    // is called before the manager makes its request; otherwise the request would go to the real
    // host.
    server.routeCheckTraffic();
    // Same host and path as the route below, narrowed by a query item. Further items such as
    // q=blue do not prevent a match.
    server.serve(QStringLiteral("www.google.com"), QStringLiteral("/search"), QUrlQuery(QStringLiteral("start=10")),
                 {FakeResponse::page("second page")});
    server.serve(QStringLiteral("www.google.com"), QStringLiteral("/search"), FakeResponse::page("first page"));
    server.serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"), FakeResponse::page("bing"));
    server.serve(QStringLiteral("*"), QStringLiteral("/status"), FakeResponse::page("up"));

    CheckNetworkAccessManager manager;
    const QUrl asked(url);
    const auto reply = get(manager, asked);
    QVERIFY(finishes(reply.get()));
    QCOMPARE(statusOf(reply.get()), status);
    if (!body.isEmpty())
        QCOMPARE(reply->readAll(), body);

    // Exactly one request shows that nothing was repeated along the way.
    QCOMPARE(server.requests().size(), 1);
    const FakeRequest request = server.requests().first();
    QCOMPARE(request.host, asked.host().toLower());
    // For the https rows the server must report https, so the scheme that was asked for has to
    // survive the routing just as the host does.
    QCOMPARE(request.scheme, asked.scheme());
    QCOMPARE(request.path, asked.path());
    QCOMPARE(request.query.queryItemValue(QStringLiteral("q")), QUrlQuery(asked).queryItemValue(QStringLiteral("q")));
    QCOMPARE(request.header("user-agent"), QByteArray("Pollwick-test"));
    // Routing sends a plain path as the target, unlike a request to a proxy, which names the whole
    // URL. standsInForAProxy() checks the opposite case.
    QVERIFY(!request.absoluteForm);
}

void TestCheckHarness::readsTheHostOfRawRequests_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("absoluteForm");
    QTest::newRow("Host header") << QByteArray("GET /search?q=x HTTP/1.1\r\nHost: www.bing.com\r\n\r\n") << false;
    QTest::newRow("Host header with port")
        << QByteArray("GET /search?q=x HTTP/1.1\r\nHost: www.bing.com:80\r\n\r\n") << false;
    QTest::newRow("absolute-form target")
        << QByteArray("GET http://www.bing.com/search?q=x HTTP/1.1\r\nHost: www.bing.com\r\n\r\n") << true;
    QTest::newRow("routed host before the target's")
        << QByteArray("GET http://127.0.0.1:9/search?q=x HTTP/1.1\r\nHost: 127.0.0.1:9\r\n"
                      "X-Pollwick-Host: www.bing.com\r\n\r\n")
        << true;
}

void TestCheckHarness::readsTheHostOfRawRequests()
{
    QFETCH(QByteArray, request);
    QFETCH(bool, absoluteForm);
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.serve(QStringLiteral("www.bing.com"), QStringLiteral("/search"),
                 FakeResponse::fixture(QStringLiteral("bing-organic.html")));
    // None of these requests asks for the connection to be closed, but exchange() returns data
    // only after a close, so the server has to close after answering.
    const QByteArray answer = exchange(server.port(), request);
    QVERIFY2(answer.startsWith("HTTP/1.1 200 OK\r\n"), answer.left(200).constData());
    // Comparing the tail with the raw fixture shows that the body goes out unchanged, without
    // chunk framing.
    QVERIFY(answer.endsWith(Fixtures::bytes(QStringLiteral("bing-organic.html"))));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().host, QStringLiteral("www.bing.com"));
    QCOMPARE(server.requests().first().absoluteForm, absoluteForm);
}

void TestCheckHarness::standsInForAProxy()
{
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.serve(QStringLiteral("www.ask.com"), QStringLiteral("/web"),
                 FakeResponse::fixture(QStringLiteral("ask.html")));
    QNetworkAccessManager manager;
    // A plain manager with no routing: the server itself is set as the HTTP proxy. For an http URL
    // Qt then sends the absolute URL as the target; an https URL would start with CONNECT instead.
    manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
    const auto reply = get(manager, QUrl(QStringLiteral("http://www.ask.com/web?q=blue+widgets&page=2")));
    QVERIFY(finishes(reply.get()));
    QCOMPARE(statusOf(reply.get()), 200);
    QCOMPARE(reply->readAll(), Fixtures::bytes(QStringLiteral("ask.html")));
    const FakeRequest request = server.requests().first();
    QVERIFY(request.absoluteForm);
    QCOMPARE(request.url(), QUrl(QStringLiteral("http://www.ask.com/web?q=blue+widgets&page=2")));
}

void TestCheckHarness::faults_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("failed");
    // Qt reports HTTP statuses of 400 and above as reply errors, so these rows expect both a
    // readable status and a failure.
    QTest::newRow("not found") << FakeResponse::error(404) << 404 << true;
    QTest::newRow("forbidden") << FakeResponse::error(403) << 403 << true;
    QTest::newRow("rate limited") << FakeResponse::error(429) << 429 << true;
    QTest::newRow("unavailable") << FakeResponse::error(503) << 503 << true;
    QTest::newRow("connection reset") << FakeResponse::reset() << 0 << true;
    QTest::newRow("closed without a word") << FakeResponse::close() << 0 << true;
    // The one row that is not a network failure: the transfer succeeds with 200, and only reading
    // the page shows that it holds no results.
    QTest::newRow("page without results") << FakeResponse::withoutResults() << 200 << false;
}

void TestCheckHarness::faults()
{
    QFETCH(FakeResponse, response);
    QFETCH(int, status);
    QFETCH(bool, failed);
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    server.serve(QStringLiteral("*"), QStringLiteral("/search"), response);
    CheckNetworkAccessManager manager;
    const auto reply = get(manager, QUrl(QStringLiteral("http://www.bing.com/search?q=x")));
    QVERIFY(finishes(reply.get()));
    QCOMPARE(statusOf(reply.get()), status);
    QCOMPARE(reply->error() != QNetworkReply::NoError, failed);
    if (!failed) {
        const QString page = QString::fromUtf8(reply->readAll());
        // Makes sure a full-sized page was parsed. An empty or cut-off body would also yield no
        // result URLs and pass the checks below for the wrong reason.
        QVERIFY(page.size() > 100000);
        Regex regex;
        // The patterns are chosen by host, so the page is tried against each of these engines, not
        // just the one that was asked.
        for (const char *host : {"www.google.com", "www.bing.com", "search.yahoo.com", "www.ask.com", "search.aol.com"})
            QVERIFY(regex.getResultUrlsByHost(QString::fromLatin1(host), page).isEmpty());
    }
}

// The manager follows nothing; the caller resolves each target against the
// address it asked for, which the routing hides from QNetworkReply::url().
void TestCheckHarness::redirectChainIsLeftToTheCaller()
{
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    server.serve(QStringLiteral("www.google.com"), QStringLiteral("/a"),
                 FakeResponse::redirect(301, "https://www.google.com/b?x=1"));
    server.serve(QStringLiteral("www.google.com"), QStringLiteral("/b"), FakeResponse::redirect(302, "/c"));
    server.serve(QStringLiteral("www.google.com"), QStringLiteral("/c"), FakeResponse::page("arrived"));

    CheckNetworkAccessManager manager;
    QUrl asked(QStringLiteral("https://www.google.com/a"));
    QList<int> statuses;
    QByteArray body;
    // Three requests are enough: /a gives 301, /b gives 302, /c gives 200 and breaks out. The
    // bound of four stops an endless chain, whose extra status would then fail the comparison
    // below.
    for (int hop = 0; hop < 4; ++hop) {
        const auto reply = get(manager, asked);
        QVERIFY(finishes(reply.get()));
        statuses << statusOf(reply.get());
        // Empty when the answer is not a redirect, which marks the end of the chain.
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty()) {
            body = reply->readAll();
            break;
        }
        asked = EngineUrl::redirectTarget(asked, target);
        // redirectTarget() returns an invalid URL for a target it refuses, and following that
        // would make no sense.
        QVERIFY(asked.isValid());
    }
    QCOMPARE(statuses, (QList<int>{301, 302, 200}));
    QCOMPARE(body, QByteArray("arrived"));
    QStringList seen;
    for (const FakeRequest &request : server.requests())
        seen << request.url().toString();
    QCOMPARE(seen,
             (QStringList{"https://www.google.com/a", "https://www.google.com/b?x=1", "https://www.google.com/c"}));
}

void TestCheckHarness::redirectTargets_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("followed");
    QTest::newRow("absolute") << "http://a.example/x"
                              << "http://b.example/y"
                              << "http://b.example/y";
    QTest::newRow("relative to the host") << "https://www.google.com/search?q=x"
                                          << "/sorry/index?c=1"
                                          << "https://www.google.com/sorry/index?c=1";
    // Only the part after the last slash is replaced: "/dir/page" with "other?p=2" becomes
    // "/dir/other?p=2".
    QTest::newRow("relative to the folder") << "http://a.example/dir/page"
                                            << "other?p=2"
                                            << "http://a.example/dir/other?p=2";
    // A target without a scheme takes over that of the address asked for, here https.
    QTest::newRow("same scheme, other host") << "https://a.example/"
                                             << "//b.example/z"
                                             << "https://b.example/z";
    QTest::newRow("up to https") << "http://a.example/"
                                 << "https://a.example/"
                                 << "https://a.example/";
    // An empty third column means refused. Moving up from http to https is allowed, moving down is
    // not.
    QTest::newRow("down to http") << "https://a.example/"
                                  << "http://a.example/" << QString();
    QTest::newRow("file") << "http://a.example/"
                          << "file:///etc/passwd" << QString();
    QTest::newRow("data") << "http://a.example/"
                          << "data:text/html,hello" << QString();
    // The scheme is acceptable, but the single slash makes "/x" a path and leaves the host empty,
    // so it is refused.
    QTest::newRow("no host") << "http://a.example/"
                             << "http:/x" << QString();
    // Plain URL resolution would turn an empty location into the asked address itself, and the
    // caller would request it again. An empty result ends the chain instead.
    QTest::newRow("nothing") << "http://a.example/"
                             << "" << QString();
}

void TestCheckHarness::redirectTargets()
{
    QFETCH(QString, asked);
    QFETCH(QString, location);
    QFETCH(QString, followed);
    QCOMPARE(EngineUrl::redirectTarget(QUrl(asked), QUrl(location)), followed.isEmpty() ? QUrl() : QUrl(followed));
}

void TestCheckHarness::queryValuesReachTheEngineEncoded_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QByteArray>("sent");
    // A bare plus sign is commonly read as a blank in query strings, so "c++" would arrive as "c"
    // and two blanks.
    QTest::newRow("plus signs") << "c++" << QByteArray("q=c%2B%2B");
    QTest::newRow("percent sign") << "50%off" << QByteArray("q=50%25off");
    // "%AB" in a keyword looks like a finished escape. It must still be taken as three typed
    // characters, so the percent sign becomes %25.
    QTest::newRow("percent sign before hex digits") << "100%AB" << QByteArray("q=100%25AB");
    QTest::newRow("ampersand and equals sign") << "a&b=c" << QByteArray("q=a%26b%3Dc");
    QTest::newRow("number sign") << "#1" << QByteArray("q=%231");
    QTest::newRow("blank") << "blue widgets" << QByteArray("q=blue%20widgets");
    // The escapes are the UTF-8 bytes of the letter: é is C3 A9.
    QTest::newRow("letters beyond ASCII") << QString::fromUtf8("café") << QByteArray("q=caf%C3%A9");
}

// Through the routed manager to the server, as an engine would see them.
void TestCheckHarness::queryValuesReachTheEngineEncoded()
{
    QFETCH(QString, keyword);
    QFETCH(QByteArray, sent);
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    server.serve(QStringLiteral("www.google.com"), QStringLiteral("/search"), FakeResponse::page("ok"));
    CheckNetworkAccessManager manager;
    const QUrl url =
        EngineUrl::withQuery(QUrl(QStringLiteral("https://www.google.com/search")),
                             {{QStringLiteral("hl"), QStringLiteral("en")}, {QStringLiteral("q"), keyword}});
    const auto reply = get(manager, url);
    QVERIFY(finishes(reply.get()));
    QCOMPARE(statusOf(reply.get()), 200);
    const FakeRequest request = server.requests().first();
    // Compares the raw target, before any decoding, and so also fixes the order of the items:
    // "c++" must arrive as "/search?hl=en&q=c%2B%2B".
    QCOMPARE(request.target, "/search?hl=en&" + sent);
    // FullyDecoded is needed because the default form of queryItemValue() may leave escapes such
    // as %25 in place.
    QCOMPARE(request.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), keyword);
}

void TestCheckHarness::keywordInAPathStaysOneSegment()
{
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    CheckNetworkAccessManager manager;
    // Each special character would break the path differently: "/" adds a segment, "?" starts the
    // query, "#" starts a fragment that is not sent, and "%" starts an escape. No route is served
    // because only the recorded request matters here.
    const QUrl url = EngineUrl::withQuery(QUrl(QStringLiteral("https://boss.example/ysearch/web/v1/") +
                                               EngineUrl::pathSegment(QStringLiteral("a/b?c#d%"))),
                                          {{QStringLiteral("format"), QStringLiteral("xml")}});
    const auto reply = get(manager, url);
    QVERIFY(finishes(reply.get()));
    const FakeRequest request = server.requests().first();
    QCOMPARE(request.target, QByteArray("/ysearch/web/v1/a%2Fb%3Fc%23d%25?format=xml"));
    QCOMPARE(request.query.queryItems().size(), 1);
}

void TestCheckHarness::noAnswerEndsWhenTheTimeLimitRunsOut()
{
    // Puts the expiry of time limits in the test's hands, so nothing here waits for a real limit
    // to pass.
    TestTimeLimits limits;
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    server.serve(QStringLiteral("*"), QStringLiteral("/search"), FakeResponse::noAnswer());

    CheckNetworkAccessManager manager;
    const auto reply = get(manager, QUrl(QStringLiteral("http://www.bing.com/search?q=x")));
    TimeLimit limit(TimeLimit::Kind::Check);
    // The reply is the receiver, so the connection goes away with it. The limit is declared after
    // the reply and is destroyed first.
    connect(&limit, &TimeLimit::expired, reply.get(), &QNetworkReply::abort);
    limit.start();
    QCOMPARE(limits.runningCount(), 1);
    // Waits until the server has the request, so the abort hits one that was sent and left
    // unanswered, not one still connecting.
    QTRY_COMPARE(server.requests().size(), 1);
    QVERIFY(!reply->isFinished());

    limits.expireAll();
    QVERIFY(finishes(reply.get()));
    QVERIFY(limit.hasExpired());
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
}

void TestCheckHarness::drippedAnswers()
{
    TestTimeLimits limits;
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    const QByteArray page = Fixtures::bytes(QStringLiteral("aol.html"));
    // Pieces of 8192 bytes with no pause between them; the reply must still put the page together
    // without loss.
    server.serve(QStringLiteral("*"), QStringLiteral("/whole"),
                 FakeResponse::drip(FakeResponse::fixture(QStringLiteral("aol.html")), 8192, 0));
    // One piece of 20000 bytes, then a pause of an hour. The fixture has to be longer than one
    // piece, or the answer would be complete before the limit expires.
    server.serve(QStringLiteral("*"), QStringLiteral("/stalled"),
                 FakeResponse::drip(FakeResponse::fixture(QStringLiteral("aol.html")), 20000, 3600 * 1000));
    CheckNetworkAccessManager manager;

    const auto whole = get(manager, QUrl(QStringLiteral("http://search.aol.com/whole")));
    QVERIFY(finishes(whole.get()));
    QCOMPARE(whole->readAll(), page);
    // The division rounds down and the shorter last piece tips the count over it: 20000 bytes
    // would go as 8192, 8192 and 3616, three pieces against a quotient of two.
    QVERIFY(server.drippedChunks() > page.size() / 8192);

    // The first bytes arrive, the rest would take hours: only the time limit
    // ends the wait.
    const auto stalled = get(manager, QUrl(QStringLiteral("http://search.aol.com/stalled")));
    TimeLimit limit(TimeLimit::Kind::Check);
    connect(&limit, &TimeLimit::expired, stalled.get(), &QNetworkReply::abort);
    limit.start();
    // The limit may expire only after part of the body is here; expiring sooner would just repeat
    // the case where no answer comes at all.
    QTRY_VERIFY(stalled->bytesAvailable() > 0);
    // The status is known as soon as the headers are in, so a 200 does not mean the page is
    // complete. Only the error after the abort tells them apart.
    QCOMPARE(statusOf(stalled.get()), 200);
    QVERIFY(!stalled->isFinished());
    limits.expireAll();
    QVERIFY(finishes(stalled.get()));
    QCOMPARE(stalled->error(), QNetworkReply::OperationCanceledError);
}

void TestCheckHarness::throughARealProxy_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("routed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::newRow("right credentials") << "checker"
                                       << "s3cret" << true << 200 << QNetworkReply::NoError;
    QTest::newRow("unrouted request reaches the upstream") << "checker"
                                                           << "s3cret" << false << 200 << QNetworkReply::NoError;
    // The proxy answers a wrong password with 401 but missing credentials with 407, and Qt maps
    // the two to different errors.
    QTest::newRow("wrong password") << "checker"
                                    << "wrong" << true << 401 << QNetworkReply::AuthenticationRequiredError;
    QTest::newRow("no credentials") << QString() << QString() << true << 407
                                    << QNetworkReply::ProxyAuthenticationRequiredError;
}

void TestCheckHarness::throughARealProxy()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, routed);
    QFETCH(int, status);
    QFETCH(QNetworkReply::NetworkError, error);

    FakeEngineServer server;
    QVERIFY(server.listen());
    if (routed)
        server.routeCheckTraffic();
    server.serve(QStringLiteral("www.google.com"), QStringLiteral("/search"),
                 FakeResponse::fixture(QStringLiteral("google-organic.html")));
    // The fake server is the proxy's upstream, and the login matches the rows that expect 200.
    TinyProxy proxy(server.port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
    QVERIFY2(proxy.start(), qPrintable(proxy.errorString()));

    // Unrouted, the manager asks for the engine's own address; the proxy's
    // upstream still brings it here.
    CheckNetworkAccessManager manager;
    manager.setProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port(), user, password));
    const auto reply = get(manager, QUrl(QStringLiteral("http://www.google.com/search?q=blue+widgets")));
    QVERIFY(finishes(reply.get()));
    QCOMPARE(statusOf(reply.get()), status);
    QCOMPARE(reply->error(), error);
    // The proxy itself turned the request away, so the server must not have seen it, and there is
    // no page to compare.
    if (status != 200) {
        QVERIFY(server.requests().isEmpty());
        return;
    }
    QCOMPARE(reply->readAll(), Fixtures::bytes(QStringLiteral("google-organic.html")));
    QCOMPARE(server.requests().size(), 1);
    const FakeRequest request = server.requests().first();
    QCOMPARE(request.host, QStringLiteral("www.google.com"));
    QCOMPARE(request.path, QStringLiteral("/search"));
    // The login is meant for the proxy alone and must not be passed on to the engine.
    QVERIFY(request.header("Proxy-Authorization").isEmpty());
}

void TestCheckHarness::heldWaitsLastUntilReleased()
{
    TestWaits waits;
    // Must come before the wait starts, because a kind that is not held returns at once.
    waits.hold(Waits::Kind::CheckDelay);
    QFuture<void> held = QtConcurrent::run([] { Waits::waitFor(Waits::Kind::CheckDelay, 5000); });
    // Once the count is 1, the other thread is inside its wait. That also settles the order of the
    // records checked at the end, with 5000 first.
    QTRY_COMPARE(waits.waiting(Waits::Kind::CheckDelay), 1);

    // Kinds that are not held return at once, on this thread as well.
    Waits::waitFor(Waits::Kind::EnginePause, 9000);
    QVERIFY(!held.isFinished());

    waits.release(Waits::Kind::CheckDelay);
    // Blocks this thread without serving events, so it has to follow the release; before it, the
    // test would hang.
    held.waitForFinished();
    QCOMPARE(waits.waiting(Waits::Kind::CheckDelay), 0);

    // A held wait on this thread keeps serving its events: the timer that
    // releases it fires inside it.
    waits.hold(Waits::Kind::CyclePause);
    // Queued before the wait begins, since nothing after waitFor() runs until the release. If the
    // wait did not process events, the timer would never fire.
    QTimer::singleShot(0, this, [&waits] { waits.release(Waits::Kind::CyclePause); });
    Waits::waitFor(Waits::Kind::CyclePause, 300000);

    QList<int> recorded;
    for (const TestWaits::Record &record : waits.records())
        recorded << record.milliseconds;
    // Held and unheld waits are both recorded, with the length asked for rather than the time
    // spent.
    QCOMPARE(recorded, (QList<int>{5000, 9000, 300000}));
}

void TestCheckHarness::drawsAlikeWithinOneSecond()
{
    // With the clock set by the test, 100 ms and 900 ms fall within the same second and must give
    // the same number, even though next() is called twice. One millisecond short of that boundary
    // is still the old second; 10:00:01.000 is the new one.
    TestClock clock(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 100)));
    const quint32 first = RandomSource::next();
    clock.setNow(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0, 900)));
    QCOMPARE(RandomSource::next(), first);
    clock.setNow(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 1, 0)));
    QVERIFY(RandomSource::next() != first);
    // Stays below 2147483648, so the value fits a signed 32-bit int without turning negative.
    QVERIFY(first < (1u << 31));
}

// Creates a QCoreApplication, which the sockets, timers and waits above need for their events,
// without any GUI. The moc output is included below because the Q_OBJECT class is declared in this
// source file rather than in a header.
QTEST_GUILESS_MAIN(TestCheckHarness)
#include "tst_checkharness.moc"

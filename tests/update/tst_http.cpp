// The HTTP downloader against the fake server on 127.0.0.1: page fetches with
// redirects, cookies and headers, waits from other threads, and file downloads
// with their names, codes, retries, resumes, time-outs and speed. Its timers
// run on the test's clock (TestTimers), so nothing here waits for real time.

#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"
#include "support/TestTimers.h"
#include "update/Http.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <limits>

namespace {

constexpr int kWait = 20000;

const QString kAgent = QStringLiteral("Pollwick-3.6.2");

QByteArray bodyOf(int size)
{
    QByteArray body(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        body[i] = char('0' + i % 10);
    return body;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QPair<QByteArray, QByteArray> field(const QByteArray &name, const QByteArray &value)
{
    return {name, value};
}

struct Route
{
    QString host;
    QString path;
    FakeResponse response;
};

FakeResponse redirect(int status, const QByteArray &location, const QByteArray &setCookie = QByteArray())
{
    FakeResponse response = FakeResponse::redirect(status, location);
    if (!setCookie.isEmpty())
        response.headers.append({"Set-Cookie", setCookie});
    return response;
}

} // namespace

Q_DECLARE_METATYPE(FakeResponse)
Q_DECLARE_METATYPE(QList<Route>)

class TestHttp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Page fetches
    void pageTexts_data();
    void pageTexts();
    void pageLimit_data();
    void pageLimit();
    void redirects_data();
    void redirects();
    void postIsFollowedWithGetAndItsCookies();
    void requestHeadersInOrder();
    void userAgents_data();
    void userAgents();
    void headGivesTheResponseHeader();
    void pageFetchWaitedOn_data();
    void pageFetchWaitedOn();
    void copiesTakeSettingsButNotIdentity();

    // File downloads
    void fileNames_data();
    void fileNames();
    void bodyEnds_data();
    void bodyEnds();
    void sizesBeyondTwoGigabytes();
    void refusedCalls_data();
    void refusedCalls();
    void retriesThenFails_data();
    void retriesThenFails();
    void resumeContinuesFromTheKeptPart();
    void resumeCutShort();
    void rangeIgnored_data();
    void rangeIgnored();
    void pauseAndCancel_data();
    void pauseAndCancel();
    void timeOutIsIdleTime_data();
    void timeOutIsIdleTime();
    void speedAndTimeRemaining();

private:
    QString folder() const { return m_env->filePath(QStringLiteral("downloads")); }
    QUrl local(const QString &path) const { return m_server->url(path); }
    void serve(const QString &path, const FakeResponse &response)
    {
        m_server->serve(QStringLiteral("*"), path, response);
    }
    // Lets the restart pause run out when it is due, and says whether it was.
    bool restartDue(int afterMs);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestTimers> m_timers;
    std::unique_ptr<FakeEngineServer> m_server;
};

void TestHttp::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_timers = std::make_unique<TestTimers>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeDownloaderTraffic();
    Http::setGlobalUserAgent(kAgent);
}

void TestHttp::cleanup()
{
    Http::setGlobalUserAgent(QString());
    m_server.reset();
    m_timers.reset();
    m_env.reset();
}

bool TestHttp::restartDue(int afterMs)
{
    if (m_timers->running(QStringLiteral("Http restart")) != 1)
        return false;
    m_timers->advance(afterMs - 1);
    if (m_timers->running(QStringLiteral("Http restart")) != 1)
        return false;
    m_timers->advance(1);
    return m_timers->running(QStringLiteral("Http restart")) == 0;
}

// Page fetches

void TestHttp::pageTexts_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("error");

    const QByteArray cafe("caf\xc3\xa9");
    QTest::newRow("cut at the first NUL")
        << FakeResponse::page(QByteArray("before\0after", 12)) << false << "before" << true << 200 << 0;
    QTest::newRow("Latin-1 unless asked")
        << FakeResponse::page(cafe) << false << QString::fromLatin1(cafe) << true << 200 << 0;
    QTest::newRow("UTF-8 when asked") << FakeResponse::page(cafe) << true << QString::fromUtf8(cafe) << true << 200
                                      << 0;
    QTest::newRow("no length: to the close")
        << FakeResponse::withoutLength(FakeResponse::page("all of it")) << false << "all of it" << true << 200 << 0;
    QTest::newRow("another status: nothing") << FakeResponse::error(404) << false << QString() << false << 404 << 7;
    QTest::newRow("a short page: nothing")
        << FakeResponse::truncate(FakeResponse::page(bodyOf(1000)), 400) << false << QString() << false << 200 << 4;
    QTest::newRow("connection reset: nothing") << FakeResponse::reset() << false << QString() << false << 0 << 4;
}

void TestHttp::pageTexts()
{
    QFETCH(FakeResponse, response);
    QFETCH(bool, utf8);
    serve(QStringLiteral("/page"), response);

    Http http;
    Http::FetchOutcome outcome;
    const QString text = http.downloadWebpage(local(QStringLiteral("/page")), utf8, &outcome);
    QTEST(text, "text");
    QTEST(outcome.ok, "ok");
    QTEST(outcome.status, "status");
    QTEST(outcome.error, "error");
    QCOMPARE(outcome.stopReason, int(Http::NotStopped));
    QVERIFY(!http.isDownloading());
}

void TestHttp::pageLimit_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<bool>("ok");

    const QByteArray limit(bodyOf(1000));
    const QByteArray over(bodyOf(1001));
    QTest::newRow("at the limit, bytes as they came") << FakeResponse::page(QByteArray("\0", 1) + limit.mid(1)) << true;
    QTest::newRow("at the limit without length") << FakeResponse::withoutLength(FakeResponse::page(limit)) << true;
    QTest::newRow("over it") << FakeResponse::page(over) << false;
    QTest::newRow("over it without length") << FakeResponse::withoutLength(FakeResponse::page(over)) << false;
    // Refused as it comes, without waiting for the rest.
    QTest::newRow("announced over it, nothing sent")
        << FakeResponse::paced(FakeResponse::page(bodyOf(5000)), 0) << false;
    QTest::newRow("over it so far, no length, the rest held back")
        << FakeResponse::paced(FakeResponse::withoutLength(FakeResponse::page(bodyOf(5000))), 1001) << false;
    QTest::newRow("endless") << FakeResponse::withoutLength(FakeResponse::generated(qint64(1) << 40)) << false;
}

void TestHttp::pageLimit()
{
    QFETCH(FakeResponse, response);
    QFETCH(bool, ok);
    serve(QStringLiteral("/page"), response);

    Http http;
    http.setMaxPageBytes(1000);
    // Ends a fetch that would wait for ever, so a fault fails instead of hanging.
    QTimer::singleShot(kWait, &http, [&http] { http.cancel(); });
    Http::FetchOutcome outcome;
    const QByteArray bytes = http.downloadPageBytes(local(QStringLiteral("/page")), &outcome);
    QCOMPARE(outcome.ok, ok);
    QCOMPARE(outcome.stopReason, int(ok ? Http::NotStopped : Http::TooLarge));
    QCOMPARE(bytes, ok ? response.body : QByteArray());
    QVERIFY(!http.isDownloading());
}

void TestHttp::redirects_data()
{
    QTest::addColumn<QString>("start"); // a path on the local server, or a URL routed to it
    QTest::addColumn<QList<Route>>("routes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("lastRequest");
    QTest::addColumn<int>("stopReason");

    const FakeResponse done = FakeResponse::page("done");
    const QString any = QStringLiteral("*");
    const QString updates = QStringLiteral("updates.example.org");
    const int none = Http::NotStopped;

    QTest::newRow("relative: same folder, scheme, host and port")
        << "/dir/a" << QList<Route>{{any, "/dir/a", redirect(302, "b")}, {any, "/dir/b", done}} << "done" << 2
        << "http://127.0.0.1/dir/b" << none;
    QTest::newRow("absolute path: same port")
        << "/a" << QList<Route>{{any, "/a", redirect(301, "/b")}, {any, "/b", done}} << "done" << 2
        << "http://127.0.0.1/b" << none;
    QTest::newRow("relative from https stays https")
        << "https://updates.example.org/a" << QList<Route>{{updates, "/a", redirect(303, "/b")}, {updates, "/b", done}}
        << "done" << 2 << "https://updates.example.org/b" << none;
    QTest::newRow("to another host") << "http://updates.example.org/a"
                                     << QList<Route>{{updates, "/a", redirect(307, "http://mirror.example.org/c")},
                                                     {"mirror.example.org", "/c", done}}
                                     << "done" << 2 << "http://mirror.example.org/c" << none;
    QTest::newRow("up from http to https")
        << "http://updates.example.org/a"
        << QList<Route>{{updates, "/a", redirect(302, "https://updates.example.org/b")}, {updates, "/b", done}}
        << "done" << 2 << "https://updates.example.org/b" << none;
    QTest::newRow("never down from https to http")
        << "https://updates.example.org/a"
        << QList<Route>{{updates, "/a", redirect(302, "http://updates.example.org/b")}, {updates, "/b", done}} << ""
        << 1 << "https://updates.example.org/a" << none;
    QTest::newRow("no other scheme") << "/a" << QList<Route>{{any, "/a", redirect(302, "file:///etc/hostname")}} << ""
                                     << 1 << "http://127.0.0.1/a" << none;
    QTest::newRow("308 is no redirect to follow")
        << "/a" << QList<Route>{{any, "/a", redirect(308, "/b")}, {any, "/b", done}} << "" << 1 << "http://127.0.0.1/a"
        << none;

    QList<Route> five;
    QList<Route> six;
    for (int i = 0; i < 6; ++i) {
        const QString from = QStringLiteral("/r%1").arg(i);
        const QByteArray to = "/r" + QByteArray::number(i + 1);
        if (i < 5)
            five.append({any, from, redirect(302, to)});
        six.append({any, from, redirect(302, to)});
    }
    five.append({any, QStringLiteral("/r5"), done});
    six.append({any, QStringLiteral("/r6"), done});
    QTest::newRow("five redirects are followed") << "/r0" << five << "done" << 6 << "http://127.0.0.1/r5" << none;
    QTest::newRow("the sixth ends the fetch")
        << "/r0" << six << "" << 6 << "http://127.0.0.1/r5" << int(Http::RedirectLimit);
}

void TestHttp::redirects()
{
    QFETCH(QString, start);
    QFETCH(QList<Route>, routes);
    QFETCH(int, stopReason);
    for (const Route &route : routes)
        m_server->serve(route.host, route.path, route.response);

    Http http;
    Http::FetchOutcome outcome;
    const QString text =
        http.downloadWebpage(start.startsWith(QLatin1Char('/')) ? local(start) : QUrl(start), false, &outcome);
    QTEST(text, "text");
    QTEST(int(m_server->requests().size()), "requests");
    QTEST(m_server->requests().last().url().toString(), "lastRequest");
    QCOMPARE(outcome.stopReason, stopReason);
    QCOMPARE(outcome.ok, !text.isEmpty());
}

void TestHttp::postIsFollowedWithGetAndItsCookies()
{
    const QString host = QStringLiteral("www.example.org");
    m_server->serve(host, QStringLiteral("/login"), redirect(302, "/home", "sid=42; path=/"));
    m_server->serve(host, QStringLiteral("/home"), FakeResponse::page("welcome"));

    Http http;
    QCOMPARE(http.sendPOST(QUrl(QStringLiteral("http://www.example.org/login")), QStringLiteral("user=a&pass=b")),
             QStringLiteral("welcome"));

    const QList<FakeRequest> requests = m_server->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).method, QByteArray("POST"));
    QCOMPARE(requests.at(0).body, QByteArray("user=a&pass=b"));
    QCOMPARE(requests.at(0).header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(requests.at(0).header("Content-Length"), QByteArray("13"));
    QCOMPARE(requests.at(0).header("Cookie"), QByteArray());
    QCOMPARE(requests.at(1).method, QByteArray("GET"));
    QCOMPARE(requests.at(1).body, QByteArray());
    QCOMPARE(requests.at(1).header("Content-Type"), QByteArray());
    QCOMPARE(requests.at(1).header("Cookie"), QByteArray("sid=42;"));
    QCOMPARE(requests.at(1).header("Cookie2"), QByteArray("$Version=1"));
    QCOMPARE(http.getCookies(QStringLiteral("|")), QStringLiteral("sid=42; path=/"));
}

void TestHttp::requestHeadersInOrder()
{
    FakeResponse withCookie = FakeResponse::page("set");
    withCookie.headers.append(field("Set-Cookie", "a=1; path=/"));
    withCookie.headers.append(field("Set-Cookie", "b=2; path=/"));
    // Not the sender's: dropped.
    withCookie.headers.append(field("Set-Cookie", "evil=1; path=/; domain=.example.com"));
    serve(QStringLiteral("/set"), withCookie);
    serve(QStringLiteral("/check"), FakeResponse::page("checked"));

    Http http;
    http.addHeaderParameter(QStringLiteral("X-Custom"), QStringLiteral("b|c"));
    http.addHeaderParameters(QStringLiteral("X-One=1;X-Two=a=b"), QStringLiteral(";"));
    QCOMPARE(http.downloadWebpage(local(QStringLiteral("/set"))), QStringLiteral("set"));
    QCOMPARE(http.downloadWebpage(local(QStringLiteral("/check"))), QStringLiteral("checked"));

    const FakeRequest request = m_server->requests().last();
    const QList<QByteArray> expected{"Host",   "User-Agent", "Connection", "Accept-Ranges", "Accept-Encoding",
                                     "Cookie", "Cookie2",    "X-Custom",   "X-One",         "X-Two"};
    QList<QByteArray> names;
    for (const auto &[name, value] : request.headers)
        names.append(name);
    QCOMPARE(names.mid(0, expected.size()), expected);
    QCOMPARE(request.header("Host"), "127.0.0.1:" + QByteArray::number(m_server->port()));
    QCOMPARE(request.header("User-Agent"), kAgent.toLatin1());
    QCOMPARE(request.header("Connection"), QByteArray("Keep-Alive"));
    QCOMPARE(request.header("Accept-Ranges"), QByteArray("bytes"));
    QCOMPARE(request.header("Accept-Encoding"), QByteArray("identity"));
    QCOMPARE(request.header("Cookie"), QByteArray("a=1;b=2;"));
    QCOMPARE(request.header("X-Custom"), QByteArray("b"));
    QCOMPARE(request.header("X-One"), QByteArray("1"));
    QCOMPARE(request.header("X-Two"), QByteArray("a=b"));
    QCOMPARE(request.header("Range"), QByteArray());
}

void TestHttp::userAgents_data()
{
    QTest::addColumn<QString>("global");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("custom");
    QTest::addColumn<QByteArray>("sent");

    QTest::newRow("the program's") << kAgent << ""
                                   << "" << kAgent.toLatin1();
    QTest::newRow("its own first") << kAgent << "Own/1"
                                   << "" << QByteArray("Own/1");
    QTest::newRow("a custom header last") << kAgent << "Own/1"
                                          << "Custom/2" << QByteArray("Custom/2");
    // The network layer puts in its own when none is set.
    QTest::newRow("none set") << ""
                              << ""
                              << "" << QByteArray("Mozilla/5.0");
}

void TestHttp::userAgents()
{
    QFETCH(QString, global);
    QFETCH(QString, own);
    QFETCH(QString, custom);
    serve(QStringLiteral("/page"), FakeResponse::page("x"));

    Http::setGlobalUserAgent(global);
    Http http;
    http.setUserAgent(own);
    if (!custom.isEmpty())
        http.addHeaderParameter(QStringLiteral("User-Agent"), custom);
    QCOMPARE(http.downloadWebpage(local(QStringLiteral("/page"))), QStringLiteral("x"));
    int agents = 0;
    const FakeRequest request = m_server->requests().first();
    for (const auto &[name, value] : request.headers)
        agents += name.compare("User-Agent", Qt::CaseInsensitive) == 0;
    QCOMPARE(agents, 1);
    QTEST(request.header("User-Agent"), "sent");
}

void TestHttp::headGivesTheResponseHeader()
{
    FakeResponse response = FakeResponse::page("body not sent");
    response.headers.append(field("X-Second", "2"));
    response.headers.append(field("X-First", "1"));
    serve(QStringLiteral("/file"), response);
    serve(QStringLiteral("/moved"), redirect(302, "/file"));

    Http http;
    Http::FetchOutcome outcome;
    const HttpResponseHeader header = http.head(local(QStringLiteral("/moved")), &outcome);
    QVERIFY(outcome.ok);
    QVERIFY(header.isValid());
    QCOMPARE(header.statusCode(), 200);
    QCOMPARE(header.reasonPhrase(), QStringLiteral("OK"));
    QCOMPARE(header.value("x-first"), QByteArray("1"));
    QCOMPARE(header.value("Content-Length"), QByteArray("13"));
    QList<QByteArray> names;
    for (const auto &[name, value] : header.fields())
        names.append(name);
    QVERIFY(names.indexOf("X-Second") >= 0 && names.indexOf("X-Second") < names.indexOf("X-First"));
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->requests().last().method, QByteArray("HEAD"));

    const HttpResponseHeader missing = http.head(local(QStringLiteral("/none")), &outcome);
    QVERIFY(!outcome.ok);
    QCOMPARE(missing.statusCode(), 404);
}

void TestHttp::pageFetchWaitedOn_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("fromAnotherThread");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("stopReason");
    QTest::addColumn<int>("requests");

    const QString cafe = QString::fromUtf8("caf\xc3\xa9");
    QTest::newRow("answered") << "answer" << true << cafe << int(Http::NotStopped) << 1;
    QTest::newRow("cancelled") << "cancel" << true << "" << int(Http::Cancelled) << 1;
    QTest::newRow("paused") << "pause" << true << "" << int(Http::Paused) << 1;
    QTest::newRow("shut down while waited on") << "shut down" << true << "" << int(Http::Cancelled) << 1;
    QTest::newRow("shut down before") << "shut down first" << true << "" << int(Http::Cancelled) << 0;
    QTest::newRow("downloader destroyed") << "destroy" << true << "" << int(Http::Cancelled) << 1;
    QTest::newRow("cancelled on its own thread") << "cancel" << false << "" << int(Http::Cancelled) << 1;
}

void TestHttp::pageFetchWaitedOn()
{
    QFETCH(QString, how);
    QFETCH(bool, fromAnotherThread);
    serve(QStringLiteral("/page"),
          how == QLatin1String("answer") ? FakeResponse::page("caf\xc3\xa9") : FakeResponse::noAnswer());

    auto http = std::make_unique<Http>();
    QSignalSpy started(http.get(), &Http::downloadStarted);
    QSignalSpy progress(http.get(), &Http::downloadEvent);
    const auto stop = [&] {
        if (how == QLatin1String("cancel"))
            http->cancel();
        else if (how == QLatin1String("pause"))
            http->pause();
        else if (how == QLatin1String("shut down"))
            http->shutDown();
        else if (how == QLatin1String("destroy"))
            http.reset();
    };
    if (how == QLatin1String("shut down first"))
        http->shutDown();

    QString text = QStringLiteral("unset");
    Http::FetchOutcome outcome;
    const QUrl url = local(QStringLiteral("/page"));
    if (!fromAnotherThread) {
        connect(m_server.get(), &FakeEngineServer::requestReceived, this, stop);
        text = http->downloadWebpage(url, true, &outcome);
    } else {
        Http *downloader = http.get();
        std::unique_ptr<QThread> thread(
            QThread::create([&, downloader] { text = downloader->downloadWebpage(url, true, &outcome); }));
        thread->start();
        if (how == QLatin1String("answer") || how == QLatin1String("shut down first")) {
            QTRY_VERIFY_WITH_TIMEOUT(thread->isFinished(), kWait);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, kWait);
            stop();
            // Blocks this thread, which the downloader lives on: the waiting
            // thread must end without any event of this thread.
            QVERIFY(thread->wait(QDeadlineTimer(kWait)));
        }
    }
    QTEST(text, "text");
    QTEST(outcome.stopReason, "stopReason");
    QCOMPARE(outcome.ok, !text.isEmpty());
    QTEST(int(m_server->requests().size()), "requests");
    if (how != QLatin1String("answer") && how != QLatin1String("destroy")) {
        QCOMPARE(started.size(), 0);
        QCOMPARE(progress.size(), 0);
        QVERIFY(!http->isDownloading());
    }
}

void TestHttp::copiesTakeSettingsButNotIdentity()
{
    const QString host = QStringLiteral("www.example.org");
    FakeResponse withCookie = FakeResponse::page("set");
    withCookie.headers.append(field("Set-Cookie", "c=1; path=/"));
    m_server->serve(host, QStringLiteral("/set"), withCookie);
    m_server->serve(host, QStringLiteral("/moved"), redirect(302, "/check"));
    m_server->serve(host, QStringLiteral("/check"), FakeResponse::page("checked"));

    Http source;
    source.setUserAgent(QStringLiteral("Source/1"));
    source.setMaxRedirects(0);
    source.addHeaderParameter(QStringLiteral("X-Copied"), QStringLiteral("yes"));
    QCOMPARE(source.downloadWebpage(QUrl(QStringLiteral("http://www.example.org/set"))), QStringLiteral("set"));
    QCOMPARE(source.downloadWebpage(QUrl(QStringLiteral("http://www.example.org/moved"))), QString());

    // A copy keeps the default redirect limit and user agent.
    Http copy(source);
    QCOMPARE(copy.objectName(), QStringLiteral("Http"));
    QCOMPARE(copy.getCookies(QStringLiteral(",")), QStringLiteral("c=1; path=/"));
    QCOMPARE(copy.downloadWebpage(QUrl(QStringLiteral("http://www.example.org/moved"))), QStringLiteral("checked"));
    FakeRequest request = m_server->requests().last();
    QCOMPARE(request.header("X-Copied"), QByteArray("yes"));
    QCOMPARE(request.header("Cookie"), QByteArray("c=1;"));
    QCOMPARE(request.header("User-Agent"), kAgent.toLatin1());

    // An assigned one keeps its own, and adds the cookies to its own.
    Http assigned;
    assigned.setUserAgent(QStringLiteral("Assigned/2"));
    assigned.addCookie(QStringLiteral("own=1"));
    assigned = source;
    QCOMPARE(assigned.getCookies(QStringLiteral(",")), QStringLiteral("own=1,c=1; path=/"));
    QCOMPARE(assigned.downloadWebpage(QUrl(QStringLiteral("http://www.example.org/moved"))), QStringLiteral("checked"));
    request = m_server->requests().last();
    QCOMPARE(request.header("User-Agent"), QByteArray("Assigned/2"));
    QCOMPARE(request.header("X-Copied"), QByteArray("yes"));
}

// File downloads

void TestHttp::fileNames_data()
{
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("unique");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<bool>("skipExisting");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("transferred");

    QTest::newRow("no name") << "dl"
                             << "" << false << QStringList() << false << "download.file" << true;
    QTest::newRow("characters no name may hold") << "dl"
                                                 << "a*b?.txt" << false << QStringList() << false << "a b .txt" << true;
    QTest::newRow("only the last component")
        << "dl"
        << "../../elsewhere/x.bin" << false << QStringList() << false << "x.bin" << true;
    QTest::newRow("unique beside a double suffix")
        << "dl"
        << "x.tar.gz" << true << QStringList{"x.tar.gz"} << false << "x(1).tar.gz" << true;
    QTest::newRow("unique without a dot") << "dl"
                                          << "data" << true << QStringList{"data"} << false << "data(1)." << true;
    QTest::newRow("present file replaced") << "dl"
                                           << "x.bin" << false << QStringList{"x.bin"} << false << "x.bin" << true;
    QTest::newRow("present file skipped") << "dl"
                                          << "x.bin" << false << QStringList{"x.bin"} << true << "x.bin" << false;
    QTest::newRow("new folders, one with a colon") << "a:b/c"
                                                   << "f.txt" << false << QStringList() << false << "f.txt" << true;
}

void TestHttp::fileNames()
{
    QFETCH(QString, subfolder);
    QFETCH(QString, fileName);
    QFETCH(bool, unique);
    QFETCH(QStringList, present);
    QFETCH(bool, skipExisting);
    QFETCH(QString, written);
    QFETCH(bool, transferred);
    const QByteArray body = bodyOf(1000);
    serve(QStringLiteral("/file"), FakeResponse::page(body));
    const QString target = folder() + QLatin1Char('/') + subfolder;
    QVERIFY(QDir().mkpath(folder()));
    for (const QString &name : present) {
        QVERIFY(QDir().mkpath(target));
        QVERIFY(writeFile(target + QLatin1Char('/') + name, "old"));
    }

    Http http;
    http.setSkipExisting(skipExisting);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.download(local(QStringLiteral("/file")), target, fileName, unique), int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    const QString path = target + QLatin1Char('/') + written;
    QCOMPARE(finished.first().first().value<QFileInfo>().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(readFile(path), transferred ? body : QByteArray("old"));
    QCOMPARE(int(m_server->requests().size()), transferred ? 1 : 0);
    if (unique) {
        for (const QString &name : present)
            QCOMPARE(readFile(target + QLatin1Char('/') + name), QByteArray("old"));
    }
    QCOMPARE(http.getFileInfo().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    QVERIFY(!http.isDownloading());
}

void TestHttp::bodyEnds_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<bool>("finishes");
    QTest::addColumn<int>("total"); // of every progress report

    const QByteArray body = bodyOf(1000);
    QTest::newRow("whole") << FakeResponse::page(body) << true << 1000;
    QTest::newRow("no length: whatever came") << FakeResponse::withoutLength(FakeResponse::page(body)) << true << 0;
    QTest::newRow("short of its length") << FakeResponse::truncate(FakeResponse::page(body), 400) << false << 1000;
}

void TestHttp::bodyEnds()
{
    QFETCH(FakeResponse, response);
    QFETCH(bool, finishes);
    QFETCH(int, total);
    serve(QStringLiteral("/file"), response);

    Http http;
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy failed(&http, &Http::downloadError);
    QCOMPARE(http.download(local(QStringLiteral("/file")), folder(), QStringLiteral("f.bin"), false),
             int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, kWait);

    const QString path = folder() + QStringLiteral("/f.bin");
    QCOMPARE(started.size(), 1);
    QVERIFY(!progress.isEmpty());
    int previous = 0;
    for (const QList<QVariant> &report : std::as_const(progress)) {
        QCOMPARE(report.at(1).toInt(), total);
        if (total != 0) {
            QVERIFY(report.at(0).toInt() > previous);
            previous = report.at(0).toInt();
        } else {
            QCOMPARE(report.at(0).toInt(), 0);
        }
    }
    if (finishes) {
        QCOMPARE(readFile(path), bodyOf(1000));
        QCOMPARE(progress.last().at(0).toInt(), total);
    } else {
        // Not retried: the body came, it was only short.
        QCOMPARE(failed.first().first().toInt(), int(Http::ShortBody));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(m_timers->running(QStringLiteral("Http restart")), 0);
        QVERIFY(!http.isDownloading());
    }
}

void TestHttp::sizesBeyondTwoGigabytes()
{
    // A length that no 32-bit size holds, and a body far short of it.
    const qint64 announced = qint64(std::numeric_limits<int>::max()) + 100;
    FakeResponse response = FakeResponse::withoutLength(FakeResponse::page(bodyOf(10)));
    response.headers.append({"Content-Length", QByteArray::number(announced)});
    serve(QStringLiteral("/large"), response);

    Http http;
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy failed(&http, &Http::downloadError);
    QCOMPARE(http.download(local(QStringLiteral("/large")), folder(), QStringLiteral("large.bin"), false),
             int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kWait);
    QCOMPARE(failed.first().first().toInt(), int(Http::ShortBody));
    QCOMPARE(http.getContentLength(), announced);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toInt(), 10);
    QCOMPARE(progress.last().at(1).toInt(), std::numeric_limits<int>::max());
    QVERIFY(!QFile::exists(folder() + QStringLiteral("/large.bin")));
}

void TestHttp::refusedCalls_data()
{
    QTest::addColumn<bool>("resume");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("code");

    QTest::newRow("download: not http") << false << "ftp://example.org/f"
                                        << "" << int(Http::InvalidUrl);
    QTest::newRow("download: no valid URL") << false << "http://exa mple.org/f"
                                            << "" << int(Http::InvalidUrl);
    QTest::newRow("download: folder under a file") << false << "/file"
                                                   << "file as folder" << int(Http::FolderNotMade);
    QTest::newRow("download: a folder in the way") << false << "/file"
                                                   << "folder as file" << int(Http::FileNotOpened);
    QTest::newRow("download: busy") << false << "/file"
                                    << "busy" << int(Http::Busy);
    QTest::newRow("resume: not http") << true << "ftp://example.org/f"
                                      << "partial" << int(Http::InvalidUrl);
    QTest::newRow("resume: no file") << true << "/file"
                                     << "" << int(Http::ResumeFileMissing);
    QTest::newRow("resume: a folder") << true << "/file"
                                      << "folder as file" << int(Http::ResumeFileNotOpened);
    QTest::newRow("resume: busy") << true << "/file"
                                  << "busy" << int(Http::Busy);
}

void TestHttp::refusedCalls()
{
    QFETCH(bool, resume);
    QFETCH(QString, url);
    QFETCH(QString, setUp);
    const QByteArray body = bodyOf(1000);
    serve(QStringLiteral("/file"), FakeResponse::paced(FakeResponse::page(body), 100));
    serve(QStringLiteral("/running"), FakeResponse::paced(FakeResponse::page(body), 100));

    QString downloadFolder = folder();
    const QString fileName = QStringLiteral("f.bin");
    QVERIFY(QDir().mkpath(folder()));
    if (setUp == QLatin1String("file as folder")) {
        QVERIFY(writeFile(folder() + QStringLiteral("/plain"), "x"));
        downloadFolder = folder() + QStringLiteral("/plain/sub");
    } else if (setUp == QLatin1String("folder as file")) {
        QVERIFY(QDir().mkpath(folder() + QLatin1Char('/') + fileName));
    } else if (setUp == QLatin1String("partial")) {
        QVERIFY(writeFile(folder() + QLatin1Char('/') + fileName, "part"));
    }

    Http http;
    QSignalSpy finished(&http, &Http::downloadFinished);
    const QString running = folder() + QStringLiteral("/running.bin");
    if (setUp == QLatin1String("busy")) {
        QVERIFY(writeFile(folder() + QLatin1Char('/') + fileName, "part"));
        QCOMPARE(http.download(local(QStringLiteral("/running")), folder(), QStringLiteral("running.bin"), false),
                 int(Http::Started));
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 1, kWait);
    }

    const QUrl asked = url.startsWith(QLatin1Char('/')) ? local(url) : QUrl(url);
    const int code = resume ? http.resume(asked, folder() + QLatin1Char('/') + fileName, false)
                            : http.download(asked, downloadFolder, fileName, false);
    QTEST(code, "code");

    if (setUp == QLatin1String("busy")) {
        // The running transfer goes on untouched.
        QVERIFY(http.isDownloading());
        QCOMPARE(m_server->sendPaced(-1), 1);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
        QCOMPARE(readFile(running), body);
        QCOMPARE(m_server->requests().size(), 1);
    } else {
        QVERIFY(!http.isDownloading());
        QCOMPARE(m_server->requests().size(), 0);
    }
}

void TestHttp::retriesThenFails_data()
{
    QTest::addColumn<QString>("url"); // a path on the local server, or a URL routed to it
    QTest::addColumn<QList<Route>>("routes");
    QTest::addColumn<bool>("stalls");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("stopReason");

    const QString any = QStringLiteral("*");
    QTest::newRow("not found") << "/file" << QList<Route>{{any, "/file", FakeResponse::error(404)}} << false
                               << int(Http::Aborted) << int(Http::NotStopped);
    QTest::newRow("a sixth redirect") << "/file" << QList<Route>{{any, "/file", redirect(302, "/file")}} << false
                                      << int(Http::Aborted) << int(Http::RedirectLimit);
    QTest::newRow("a redirect down to http")
        << "https://updates.example.org/file"
        << QList<Route>{{any, "/file", redirect(302, "http://updates.example.org/file")}} << false << int(Http::Aborted)
        << int(Http::NotStopped);
    QTest::newRow("stalled") << "/file" << QList<Route>{{any, "/file", FakeResponse::paced(FakeResponse::page("x"), 0)}}
                             << true << int(Http::Aborted) << int(Http::TimedOut);
    QTest::newRow("connection refused") << "http://127.0.0.1:1/file" << QList<Route>() << false
                                        << int(Http::ConnectionRefused) << int(Http::NotStopped);
}

void TestHttp::retriesThenFails()
{
    QFETCH(QString, url);
    QFETCH(QList<Route>, routes);
    QFETCH(bool, stalls);
    QFETCH(int, code);
    QFETCH(int, stopReason);
    for (const Route &route : routes)
        m_server->serve(route.host, route.path, route.response);
    const QUrl asked = url.startsWith(QLatin1Char('/')) ? local(url) : QUrl(url);
    const QString path = folder() + QStringLiteral("/f.bin");

    Http http;
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy failed(&http, &Http::downloadError);
    QCOMPARE(http.download(asked, folder(), QStringLiteral("f.bin"), false), int(Http::Started));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (stalls) {
            QTRY_COMPARE_WITH_TIMEOUT(int(started.size()), attempt, kWait);
            m_timers->advance(10000);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!http.isDownloading() || m_timers->running(QStringLiteral("Http restart")) == 1,
                                 kWait);
        QCOMPARE(http.getStopReason(), stopReason);
        QVERIFY(!QFile::exists(path));
        if (attempt < 3) {
            QCOMPARE(failed.size(), 0);
            // 500 ms later, not before.
            QVERIFY(restartDue(500));
        }
    }
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().toInt(), code);
    QCOMPARE(http.getError(), code);
    QVERIFY(!http.isDownloading());

    // The next download gets its own attempts.
    QCOMPARE(http.download(asked, folder(), QStringLiteral("f.bin"), false), int(Http::Started));
    if (stalls) {
        QTRY_COMPARE_WITH_TIMEOUT(int(started.size()), 4, kWait);
        m_timers->advance(10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_timers->running(QStringLiteral("Http restart")), 1, kWait);
    QCOMPARE(failed.size(), 1);
}

void TestHttp::resumeContinuesFromTheKeptPart()
{
    const QByteArray body = bodyOf(1000);
    serve(QStringLiteral("/file"), FakeResponse::paced(FakeResponse::ranged(FakeResponse::page(body)), 100));
    const QString path = folder() + QStringLiteral("/f.bin");
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(writeFile(path, body.left(400)));

    Http http;
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy resumed(&http, &Http::downloadResumed);
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.resume(local(QStringLiteral("/file")), path, false), int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(progress.isEmpty() ? 0 : progress.last().at(0).toInt(), 500, kWait);
    QCOMPARE(resumed.size(), 1);
    QCOMPARE(started.size(), 0);
    QCOMPARE(m_server->sendPaced(-1), 1);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    // Counted from the kept part, against the whole file.
    for (const QList<QVariant> &report : std::as_const(progress)) {
        QVERIFY(report.at(0).toInt() > 400);
        QCOMPARE(report.at(1).toInt(), 1000);
    }
    QCOMPARE(progress.last().at(0).toInt(), 1000);
    QCOMPARE(readFile(path), body);
    QCOMPARE(m_server->requests().first().header("Range"), QByteArray("bytes=400-"));
    QCOMPARE(http.getContentLength(), 600);
}

void TestHttp::resumeCutShort()
{
    // 400 bytes kept; the server announces the other 600 and sends 300.
    const QByteArray body = bodyOf(1000);
    serve(QStringLiteral("/file"), FakeResponse::truncate(FakeResponse::ranged(FakeResponse::page(body)), 300));
    const QString path = folder() + QStringLiteral("/f.bin");
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(writeFile(path, body.left(400)));

    Http http;
    QSignalSpy resumed(&http, &Http::downloadResumed);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy failed(&http, &Http::downloadError);
    QCOMPARE(http.resume(local(QStringLiteral("/file")), path, false), int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, kWait);
    QCOMPARE(resumed.size(), 1);
    // 700 of 1000 bytes is no finished file, though more than the 600 announced.
    QCOMPARE(finished.size(), 0);
    QCOMPARE(failed.first().first().toInt(), int(Http::ShortBody));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(m_timers->running(QStringLiteral("Http restart")), 0);
    QCOMPARE(m_server->requests().size(), 1);
}

void TestHttp::rangeIgnored_data()
{
    QTest::addColumn<bool>("restartIfRefused");
    QTest::addColumn<int>("maxAttempts");
    QTest::addColumn<bool>("restarts");

    QTest::newRow("restart asked") << true << 1 << true;
    QTest::newRow("not asked, no attempt left") << false << 1 << false;
    QTest::newRow("not asked, attempts left") << false << 3 << true;
}

void TestHttp::rangeIgnored()
{
    QFETCH(bool, restartIfRefused);
    QFETCH(int, maxAttempts);
    QFETCH(bool, restarts);
    const QByteArray body = bodyOf(1000);
    serve(QStringLiteral("/file"), FakeResponse::page(body)); // always the whole body, 200
    const QString path = folder() + QStringLiteral("/f.bin");
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(writeFile(path, body.left(400)));

    Http http;
    http.setMaxAttempts(maxAttempts);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy failed(&http, &Http::downloadError);
    QCOMPARE(http.resume(local(QStringLiteral("/file")), path, restartIfRefused), int(Http::Started));
    QTRY_VERIFY_WITH_TIMEOUT(!http.isDownloading() || m_timers->running(QStringLiteral("Http restart")) == 1, kWait);
    QVERIFY(!QFile::exists(path));
    if (!restarts) {
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed.first().first().toInt(), int(Http::Aborted));
        return;
    }
    QVERIFY(restartDue(500));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    QCOMPARE(readFile(path), body);
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->requests().last().header("Range"), QByteArray());
}

void TestHttp::pauseAndCancel_data()
{
    QTest::addColumn<bool>("pause");
    QTest::addColumn<bool>("betweenAttempts");

    QTest::newRow("paused, then resumed") << true << false;
    QTest::newRow("cancelled") << false << false;
    QTest::newRow("cancelled between attempts") << false << true;
}

void TestHttp::pauseAndCancel()
{
    QFETCH(bool, pause);
    QFETCH(bool, betweenAttempts);
    const QByteArray body = bodyOf(1000);
    serve(QStringLiteral("/file"),
          betweenAttempts ? FakeResponse::error(503) : FakeResponse::paced(FakeResponse::page(body), 300));
    const QString path = folder() + QStringLiteral("/f.bin");

    Http http;
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy paused(&http, &Http::downloadPaused);
    QSignalSpy cancelled(&http, &Http::downloadCanceled);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QSignalSpy failed(&http, &Http::downloadError);
    QCOMPARE(http.download(local(QStringLiteral("/file")), folder(), QStringLiteral("f.bin"), false),
             int(Http::Started));
    if (betweenAttempts)
        QTRY_COMPARE_WITH_TIMEOUT(m_timers->running(QStringLiteral("Http restart")), 1, kWait);
    else
        QTRY_COMPARE_WITH_TIMEOUT(progress.isEmpty() ? 0 : progress.last().at(0).toInt(), 300, kWait);

    if (pause)
        http.pause();
    else
        http.cancel();
    QCOMPARE(paused.size(), pause ? 1 : 0);
    QCOMPARE(cancelled.size(), pause ? 0 : 1);
    QVERIFY(!http.isDownloading());
    QCOMPARE(http.getStopReason(), int(pause ? Http::Paused : Http::Cancelled));
    if (!pause) {
        QVERIFY(!QFile::exists(path));
        // No restart comes later.
        const qsizetype requests = m_server->requests().size();
        m_timers->advance(60000);
        QCOMPARE(m_server->requests().size(), requests);
        QCOMPARE(failed.size() + finished.size(), 0);
        return;
    }
    QCOMPARE(paused.first().first().value<QFileInfo>().absoluteFilePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(readFile(path), body.left(300));

    m_server->clearRequests();
    serve(QStringLiteral("/file"), FakeResponse::ranged(FakeResponse::page(body)));
    QCOMPARE(http.resume(local(QStringLiteral("/file")), path, false), int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    QCOMPARE(readFile(path), body);
    QCOMPARE(m_server->requests().first().header("Range"), QByteArray("bytes=300-"));
}

void TestHttp::timeOutIsIdleTime_data()
{
    QTest::addColumn<bool>("stalls");

    QTest::newRow("a slow body that keeps coming") << false;
    QTest::newRow("a body that stops") << true;
}

void TestHttp::timeOutIsIdleTime()
{
    QFETCH(bool, stalls);
    const QByteArray body = bodyOf(1000);
    serve(QStringLiteral("/file"), FakeResponse::paced(FakeResponse::page(body), 100));

    Http http;
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy finished(&http, &Http::downloadFinished);
    QCOMPARE(http.download(local(QStringLiteral("/file")), folder(), QStringLiteral("f.bin"), false),
             int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(progress.size(), 1, kWait);
    // 100 bytes every 6 s: 30 s in all, never 10 s without data.
    for (int step = 1; step <= 5; ++step) {
        m_timers->advance(6000);
        QCOMPARE(m_server->sendPaced(100), 1);
        QTRY_COMPARE_WITH_TIMEOUT(progress.last().at(0).toInt(), 100 + 100 * step, kWait);
    }
    QCOMPARE(http.getStopReason(), int(Http::NotStopped));
    if (!stalls) {
        QCOMPARE(m_server->sendPaced(-1), 1);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
        QCOMPARE(readFile(folder() + QStringLiteral("/f.bin")), body);
        QCOMPARE(m_server->requests().size(), 1);
        return;
    }
    m_timers->advance(9999);
    QVERIFY(m_timers->running(QStringLiteral("Http restart")) == 0 && http.getStopReason() == Http::NotStopped);
    m_timers->advance(1);
    QCOMPARE(http.getStopReason(), int(Http::TimedOut));
    QCOMPARE(m_timers->running(QStringLiteral("Http restart")), 1);
    QVERIFY(!QFile::exists(folder() + QStringLiteral("/f.bin")));
}

void TestHttp::speedAndTimeRemaining()
{
    serve(QStringLiteral("/file"), FakeResponse::paced(FakeResponse::page(bodyOf(10000)), 0));

    Http http(true);
    QSignalSpy started(&http, &Http::downloadStarted);
    QSignalSpy progress(&http, &Http::downloadEvent);
    QSignalSpy finished(&http, &Http::downloadFinished);
    const auto sent = [&](int bytes, int done) {
        m_server->sendPaced(bytes);
        return QTest::qWaitFor([&] { return !progress.isEmpty() && progress.last().at(0).toInt() == done; }, kWait);
    };

    QCOMPARE(http.download(local(QStringLiteral("/file")), folder(), QStringLiteral("a.bin"), false),
             int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, kWait);
    QVERIFY(sent(1000, 1000));
    m_timers->advance(1000);
    QCOMPARE(http.getSpeed(), 1000);
    QCOMPARE(http.getTimeRemaining(), 9);
    QVERIFY(sent(3000, 4000));
    m_timers->advance(1000);
    QCOMPARE(http.getSpeed(), 2000);
    QCOMPARE(http.getTimeRemaining(), 3);
    QVERIFY(sent(-1, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kWait);
    QCOMPARE(m_timers->running(QStringLiteral("Http speed")), 0);

    // The average goes on over the next transfer: (1000 + 3000 + 4000) / 3.
    m_timers->advance(5000);
    QCOMPARE(http.download(local(QStringLiteral("/file")), folder(), QStringLiteral("b.bin"), false),
             int(Http::Started));
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 2, kWait);
    QVERIFY(sent(4000, 4000));
    m_timers->advance(1000);
    QCOMPARE(http.getSpeed(), 2666);
    QCOMPARE(http.getTimeRemaining(), 2);
    QVERIFY(sent(-1, 10000));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, kWait);
}

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"

// The news line: the pair taken from the news file, and the fetch with its
// redirects, failures, address check and size limit against the fake server
// on 127.0.0.1.

#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"
#include "update/NewsGetter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {

// Milliseconds, and an upper bound only: the waits that use it return as soon as their condition
// holds, so a passing run does not spend this time.
constexpr int kWait = 20000;
const QString kHost = QStringLiteral("news.example.org");
const QString kNewsUrl = QStringLiteral("https://news.example.org/product/news.txt");
// 65536 bytes. It has to agree with the limit NewsGetter applies, or the rows in sizeLimit_data()
// that sit exactly on it and one byte above it no longer mark the edge.
constexpr int kLimit = 64 * 1024;

// A manager that counts the requests it is asked to make.
int g_requestsMade = 0;

class CountingManager final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    // The virtual through which get(), post() and the other calls of QNetworkAccessManager pass,
    // so counting here catches a request of any scheme. A file: address would never show up at the
    // fake server, but it would be counted here.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        ++g_requestsMade;
        return QNetworkAccessManager::createRequest(op, request, outgoingData);
    }
};

// A plain function, so that its address can be handed to Http::setManagerFactory(). The manager
// belongs to the parent it is given, and the test gets no pointer to it, which is why the count is
// kept in a global.
QNetworkAccessManager *countingManager(QObject *parent)
{
    return new CountingManager(parent);
}

// A news file of exactly `size` bytes whose pair stands at its end.
QByteArray newsOfSize(int size)
{
    // The pair takes 61 bytes, so a size of 65536 gives 65475 spaces and then the pair. The size
    // must be at least 61. With the pair at the very end, it is found only if the whole body was
    // read.
    const QByteArray pair = "<title>Late</title><link>https://news.example.org/late</link>";
    return QByteArray(size - pair.size(), ' ') + pair;
}

} // namespace

Q_DECLARE_METATYPE(FakeResponse)
Q_DECLARE_METATYPE(QList<FakeResponse>)

class TestNews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pairs_data();
    void pairs();
    void fetch_data();
    void fetch();
    void legacyCharset();
    void addressMustBeWeb_data();
    void addressMustBeWeb();
    void sizeLimit_data();
    void sizeLimit();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeEngineServer> m_server;
};

// Qt Test runs this before each data row, so each row starts with a new server that has no routes
// and no recorded requests. If the check on listen() fails, the row's test body is not run.
void TestNews::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeDownloaderTraffic();
}

void TestNews::cleanup()
{
    // Taken down in the reverse order of init(), so the environment outlasts the server that was
    // started inside it.
    m_server.reset();
    m_env.reset();
}

void TestNews::pairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("link");

    QTest::newRow("three pairs: the last wins")
        << "<title>One</title>\n<link>https://a/1</link>\n<title>Two</title>\n<link>https://a/2</link>\n"
           "<title>Three</title>\n<link>https://a/3</link>\n"
        << "Three"
        << "https://a/3";
    // Tags match in any mix of case, even when the opening and closing tags differ, and white
    // space may stand between title and link.
    QTest::newRow("mixed case") << "<TITLE>Big</TITLE>\n  \t<Link>https://a/b</LINK>"
                                << "Big"
                                << "https://a/b";
    QTest::newRow("text between keeps a pair out")
        << "<title>A</title><link>https://a/a</link><title>B</title> word <link>https://a/b</link>"
        << "A"
        << "https://a/a";
    QTest::newRow("other element between") << "<title>B</title><br><link>https://a/b</link>" << QString() << QString();
    // A title holding > or a double quote makes no pair at all, while < is accepted and kept as it
    // stands.
    QTest::newRow("title holding >") << "<title>a>b</title><link>https://a/b</link>" << QString() << QString();
    QTest::newRow("title holding a quote") << "<title>a\"b</title><link>https://a/b</link>" << QString() << QString();
    QTest::newRow("title holding <") << "<title>a<b</title><link>https://a/b</link>"
                                     << "a<b"
                                     << "https://a/b";
    QTest::newRow("empty title") << "<title></title><link>https://a/b</link>" << QString() << QString();
    QTest::newRow("no pair") << "nothing to see" << QString() << QString();
}

void TestNews::pairs()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(QString, link);
    // lastPair() is called without a getter object or any fetch, so these rows test the text
    // matching alone. No match is a pair of two empty strings.
    QCOMPARE(NewsGetter::lastPair(text), qMakePair(title, link));
}

void TestNews::fetch_data()
{
    QTest::addColumn<QList<FakeResponse>>("chain"); // /product/news.txt, then /r1, /r2 ...
    QTest::addColumn<bool>("told");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("link");

    const FakeResponse news =
        FakeResponse::page("<title>Release</title>\n<link>https://pollwick.example.org/r</link>", "text/plain");
    QTest::newRow("200") << QList<FakeResponse>{news} << true << "Release"
                         << "https://pollwick.example.org/r";
    // A page that arrives without a pair is still reported, with both strings empty. Only a failed
    // fetch stays silent, which is what the told column separates.
    QTest::newRow("no pair") << QList<FakeResponse>{FakeResponse::page("hello", "text/plain")} << true << QString()
                             << QString();
    QTest::newRow("404") << QList<FakeResponse>{FakeResponse::error(404)} << false << QString() << QString();
    QTest::newRow("refused") << QList<FakeResponse>{FakeResponse::reset()} << false << QString() << QString();
    QTest::newRow("two redirects, one relative")
        << QList<FakeResponse>{FakeResponse::redirect(302, "https://news.example.org/r1"),
                               FakeResponse::redirect(301, "/r2"), news}
        << true << "Release"
        << "https://pollwick.example.org/r";
    // The third answer leads back to the first address, so the requests run news.txt, /r1, /r2,
    // news.txt, /r1, /r2: the first one and five redirects, six in all.
    QTest::newRow("loop") << QList<FakeResponse>{FakeResponse::redirect(302, "/r1"), FakeResponse::redirect(302, "/r2"),
                                                 FakeResponse::redirect(302, "/product/news.txt")}
                          << false << QString() << QString();
    QTest::newRow("file redirect") << QList<FakeResponse>{FakeResponse::redirect(302, "file:///etc/passwd")} << false
                                   << QString() << QString();
    // The news does stand at /r1, so the row depends on the step from https to http being refused
    // and not on an absent page.
    QTest::newRow("down to http") << QList<FakeResponse>{FakeResponse::redirect(302, "http://news.example.org/r1"),
                                                         news}
                                  << false << QString() << QString();
    // The title survives and only the link is emptied, so the signal still comes.
    QTest::newRow("javascript link") << QList<FakeResponse>{FakeResponse::page(
                                            "<title>Click</title><link>javascript:alert(1)</link>", "text/plain")}
                                     << true << "Click" << QString();
}

void TestNews::fetch()
{
    QFETCH(QList<FakeResponse>, chain);
    QFETCH(bool, told);
    QFETCH(QString, title);
    QFETCH(QString, link);

    // The position in the chain gives the path: entry 0 is the news file, entry 1 is /r1, entry 2
    // is /r2. The redirects in the rows must name their targets by this numbering.
    for (int i = 0; i < chain.size(); ++i)
        m_server->serve(kHost, i == 0 ? QStringLiteral("/product/news.txt") : QStringLiteral("/r%1").arg(i),
                        chain.at(i));
    NewsGetter getter;
    QSignalSpy news(&getter, &NewsGetter::newsGotFinished);
    getter.fetchNews(QUrl(kNewsUrl));
    if (told) {
        QVERIFY(news.wait(kWait));
        QCOMPARE(news.first(), (QVariantList{title, link}));
    } else {
        // Every request it makes is answered; after the last, nothing more.
        QTRY_VERIFY_WITH_TIMEOUT(!m_server->requests().isEmpty(), kWait);
        // Silence cannot be waited for, so the event loop runs a fixed time in which the remaining
        // redirects are followed and a wrong signal could still arrive.
        QTest::qWait(300);
        QVERIFY(news.isEmpty());
    }
    // A loop is cut off after five redirects.
    QVERIFY(m_server->requests().size() <= 6);
    // Covers redirect targets as well as the first address, so a downgrade shows here even if no
    // news came of it.
    for (const FakeRequest &request : m_server->requests())
        QCOMPARE(request.scheme, QStringLiteral("https"));
    // Leaves room for a second signal: the news must be told exactly once, not at least once.
    QTest::qWait(20);
    QCOMPARE(news.size(), told ? 1 : 0);
}

void TestNews::legacyCharset()
{
    const QString title = QStringLiteral("Новости");
    // The server's content type names no charset, so the meta element in the body is the only
    // hint. The title's bytes are not valid UTF-8, and decoding them as such could not give the
    // expected text.
    QByteArray body = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                      "</head><title>";
    body += "\xCD\xEE\xE2\xEE\xF1\xF2\xE8"; // the title in windows-1251
    body += "</title>\n<link>https://pollwick.example.org/n</link></html>";
    m_server->serve(kHost, QStringLiteral("/product/news.txt"), FakeResponse::page(body, "text/plain"));
    NewsGetter getter;
    QSignalSpy news(&getter, &NewsGetter::newsGotFinished);
    getter.fetchNews(QUrl(kNewsUrl));
    QVERIFY(news.wait(kWait));
    QCOMPARE(news.first().first().toString(), title);
}

void TestNews::addressMustBeWeb_data()
{
    QTest::addColumn<QString>("address"); // "local": the fake server's
    QTest::addColumn<int>("requests");

    // Plain http is accepted as the address itself, though fetch_data() shows that a redirect from
    // https down to it is refused.
    QTest::newRow("http") << "local" << 1;
    QTest::newRow("file") << "file:///etc/passwd" << 0;
    QTest::newRow("javascript") << "javascript:alert(1)" << 0;
    QTest::newRow("ftp") << "ftp://news.example.org/product/news.txt" << 0;
    QTest::newRow("no scheme") << "news.example.org/product/news.txt" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestNews::addressMustBeWeb()
{
    QFETCH(QString, address);
    QFETCH(int, requests);

    // The counter outlives the row, so it starts again from zero here.
    g_requestsMade = 0;
    const Http::ManagerFactory previous = Http::managerFactory();
    // Set before the getter exists, so that whichever moment it makes its manager, it gets the
    // counting one.
    Http::setManagerFactory(&countingManager);
    NewsGetter getter;
    getter.fetchNews(address == QLatin1String("local") ? m_server->url(QStringLiteral("/product/news.txt"))
                                                       : QUrl(address));
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the counting factory in place for later tests. The count is read without running the event
    // loop, so it covers the requests made within fetchNews() itself.
    Http::setManagerFactory(previous);
    QCOMPARE(g_requestsMade, requests);
}

void TestNews::sizeLimit_data()
{
    QTest::addColumn<FakeResponse>("response");
    QTest::addColumn<bool>("told");

    QTest::newRow("64 KiB") << FakeResponse::page(newsOfSize(kLimit), "text/plain") << true;
    // With no length announced, the size can only be judged by counting the bytes as they arrive.
    QTest::newRow("64 KiB without length")
        << FakeResponse::withoutLength(FakeResponse::page(newsOfSize(kLimit), "text/plain")) << true;
    QTest::newRow("one byte over") << FakeResponse::page(newsOfSize(kLimit + 1), "text/plain") << false;
    QTest::newRow("one byte over without length")
        << FakeResponse::withoutLength(FakeResponse::page(newsOfSize(kLimit + 1), "text/plain")) << false;
    // Ended as soon as the limit is passed, without waiting for the rest.
    QTest::newRow("announced over, nothing sent")
        << FakeResponse::paced(FakeResponse::page(newsOfSize(kLimit + 1), "text/plain"), 0) << false;
    // The body has 131072 bytes, of which 65537 are sent. The fetch must end on that one byte too
    // many, as the rest does not come.
    QTest::newRow("over so far without length, the rest held back")
        << FakeResponse::paced(FakeResponse::withoutLength(FakeResponse::page(newsOfSize(2 * kLimit), "text/plain")),
                               kLimit + 1)
        << false;
    // One tebibyte. The shift is done in qint64, since 40 places do not fit an int.
    QTest::newRow("endless") << FakeResponse::withoutLength(FakeResponse::generated(qint64(1) << 40)) << false;
}

void TestNews::sizeLimit()
{
    QFETCH(FakeResponse, response);
    QFETCH(bool, told);

    m_server->serve(kHost, QStringLiteral("/product/news.txt"), response);
    NewsGetter getter;
    QSignalSpy news(&getter, &NewsGetter::newsGotFinished);
    getter.fetchNews(QUrl(kNewsUrl));
    // The transfer ends, whatever the server would still send.
    QTRY_VERIFY_WITH_TIMEOUT(!m_server->requests().isEmpty() && getter.findChildren<QNetworkReply *>().isEmpty(),
                             kWait);
    // The reply is gone from the getter's children by now, so a signal has to have been sent
    // already and no further wait is needed.
    QCOMPARE(news.size(), told ? 1 : 0);
    if (told)
        QCOMPARE(news.first(), (QVariantList{QStringLiteral("Late"), QStringLiteral("https://news.example.org/late")}));
}

// Runs the tests under a QCoreApplication, which is enough for the network and needs no display.
QTEST_GUILESS_MAIN(TestNews)
#include "tst_news.moc"

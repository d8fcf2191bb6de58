// Reading a site's keywords meta element: the pages a site may serve, the
// answers and faults of its server, and the dialog that offers the words.
// The site is the fake engine server, reached through the routed network.

#include "check/MetaKeywordsReader.h"
#include "dialogs/GetMetaKeywordsDialog.h"
#include "support/DialogAnswerer.h"
#include "support/FakeEngineServer.h"
#include "support/TestEnvironment.h"
#include "support/TestTimeLimits.h"

#include <QDir>
#include <QListWidget>
#include <QTest>

#include <memory>

namespace {

const QString kSite = QStringLiteral("site.example");

// Wraps a piece of head markup in a small page. The piece is a byte array and not a string, so a
// row can hold bytes that are not UTF-8, as the windows-1251 row does.
QByteArray pageWith(const QByteArray &head)
{
    return "<html><head><title>Shop</title>" + head + "</head><body>Welcome</body></html>";
}

// Returns the words in list order. One unchecked item replaces the whole result with a text that
// no row expects, so the comparison fails and shows the cause. The dialog must hold a list widget
// even when it found no words.
QStringList listedWords(const GetMetaKeywordsDialog &dialog)
{
    QStringList words;
    const auto *list = dialog.findChild<QListWidget *>();
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() != Qt::Checked)
            return {QStringLiteral("an item not checked")};
        words.append(list->item(i)->text());
    }
    return words;
}

} // namespace

// Qt Test calls init and cleanup around every data row, so no row sees the routes or requests of
// another. A row of pages or answers serves its responses first, then builds the dialog through
// read, and last compares the boxes, the words and, in answers, the requests that reached the
// server.
class TestMetaKeywords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void requestUrl_data();
    void requestUrl();
    void pages_data();
    void pages();
    void answers_data();
    void answers();
    void uncheckedWordsAreLeftOut();

private:
    // Runs the dialog's read of `address`; the boxes it showed land in `titles`.
    std::unique_ptr<GetMetaKeywordsDialog> read(const QString &address, QStringList *titles);

    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<FakeEngineServer> m_server;
    // Lets a test end a running time limit at once instead of waiting for it, and count the limits
    // still running.
    std::unique_ptr<TestTimeLimits> m_limits;
};

void TestMetaKeywords::init()
{
    m_env = std::make_unique<TestEnvironment>();
    m_limits = std::make_unique<TestTimeLimits>();
    m_server = std::make_unique<FakeEngineServer>();
    // When listening fails, QVERIFY leaves init here and Qt Test skips the test function, so no
    // row runs without a server.
    QVERIFY(m_server->listen());
    m_server->routeCheckTraffic();
}

// Drops the objects in the reverse order of init, so the server goes while the environment it was
// made in still exists.
void TestMetaKeywords::cleanup()
{
    m_server.reset();
    m_limits.reset();
    m_env.reset();
}

// The dialog does its whole read inside its constructor, so the answerer has to exist before the
// dialog: a box opened during the read needs someone to answer it. For the same reason the titles
// are complete as soon as the constructor returns.
std::unique_ptr<GetMetaKeywordsDialog> TestMetaKeywords::read(const QString &address, QStringList *titles)
{
    DialogAnswerer answerer;
    auto dialog = std::make_unique<GetMetaKeywordsDialog>(nullptr, address);
    *titles = answerer.titles();
    return dialog;
}

void TestMetaKeywords::requestUrl_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("url");

    QTest::newRow("no scheme") << "  www.site.example/shop "
                               << "http://www.site.example/shop";
    QTest::newRow("http") << "http://site.example"
                          << "http://site.example";
    QTest::newRow("https kept") << "https://site.example/"
                                << "https://site.example/";
    QTest::newRow("capitals kept") << "HTTP://site.example"
                                   << "http://site.example";
    QTest::newRow("https in capitals") << "HTTPS://site.example"
                                       << "https://site.example";
    QTest::newRow("another scheme") << "ftp://site.example"
                                    << "http://ftp//site.example";
    QTest::newRow("empty") << ""
                           << "http://";
}

void TestMetaKeywords::requestUrl()
{
    QFETCH(QString, address);
    QFETCH(QString, url);
    QCOMPARE(MetaKeywordsReader::requestUrl(address).toString(), url);
}

void TestMetaKeywords::pages_data()
{
    QTest::addColumn<QByteArray>("body");
    // The title of the one box expected; an empty text means that no box may appear.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("words");

    const QString empty = QStringLiteral("Empty meta keywords");
    // The content falls into " red shoes", " blue ", "", "  " and " green". Each part is trimmed
    // and the empty ones are dropped, which leaves three words; the blank inside "red shoes" does
    // not split once there is a comma.
    QTest::newRow("split at commas only")
        << pageWith(R"(<meta name="keywords" content=" red shoes, blue ,,  , green">)") << ""
        << QStringList{"red shoes", "blue", "green"};
    // Without any comma the blanks separate the words, and tabs and line breaks count as blanks.
    QTest::newRow("split at blanks without a comma")
        << pageWith("<meta name=\"keywords\" content=\"red \t blue\ngreen\">") << ""
        << QStringList{"red", "blue", "green"};
    QTest::newRow("one word") << pageWith(R"(<meta name="keywords" content="shoes" />)") << "" << QStringList{"shoes"};
    QTest::newRow("the last of two elements")
        << pageWith(R"(<meta name="keywords" content="old"><meta name="keywords" content="new, newer">)") << ""
        << QStringList{"new", "newer"};
    // Element and attribute names match in any case, while the words keep the case the page gave
    // them.
    QTest::newRow("capitals") << pageWith(R"(<META NAME="KEYWORDS" CONTENT="Red,Blue">)") << ""
                              << QStringList{"Red", "Blue"};
    // The reader expects the name before the content and double quotes around both, so this row
    // and the next count as pages without the element.
    QTest::newRow("content before name") << pageWith(R"(<meta content="red" name="keywords">)") << empty
                                         << QStringList();
    QTest::newRow("single quotes") << pageWith("<meta name='keywords' content='red'>") << empty << QStringList();
    // The element is there, so no box appears, although it gives no words. The box is for a page
    // in which no element was found.
    QTest::newRow("content of blanks") << pageWith(R"(<meta name="keywords" content="   ">)") << "" << QStringList();
    QTest::newRow("a word twice") << pageWith(R"(<meta name="keywords" content="a, a">)") << ""
                                  << QStringList{"a", "a"};
    // Plain words: markup stays text, references stay undecoded.
    QTest::newRow("markup and references")
        << pageWith(R"(<meta name="keywords" content="<b>bold</b>, fish &amp; chips, #1">)") << ""
        << QStringList{"<b>bold</b>", "fish &amp; chips", "#1"};
    QTest::newRow("empty page") << QByteArray() << empty << QStringList();
    QTest::newRow("binary without charset")
        << QByteArray("\x00\xff\xfe\x01<meta name=\"keywords\" content=\"caf\xe9\">\x00\x80", 47) << ""
        << QStringList{QStringLiteral("caf\u00e9")};
    // "купить, обувь" in the code page the page names.
    QTest::newRow("windows-1251")
        << pageWith("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                    "<meta name=\"keywords\" content=\"\xea\xf3\xef\xe8\xf2\xfc, \xee\xe1\xf3\xe2\xfc\">")
        << ""
        << QStringList{QStringLiteral("\u043a\u0443\u043f\u0438\u0442\u044c"),
                       QStringLiteral("\u043e\u0431\u0443\u0432\u044c")};
    // The element stands at the front and the padding of 20 * 1024 * 1024 bytes comes after it. A
    // body far beyond the limit is therefore no fault: the part that was read is used and no box
    // appears.
    QByteArray huge = pageWith(R"(<meta name="keywords" content="big, page">)");
    huge += QByteArray(20 * 1024 * 1024, 'x');
    QTest::newRow("20 MB") << huge << "" << QStringList{"big", "page"};
    // Only the first megabyte is read.
    QTest::newRow("element after the first MB")
        << QByteArray(MetaKeywordsReader::maxBodyBytes, ' ') + pageWith(R"(<meta name="keywords" content="late">)")
        << empty << QStringList();
}

void TestMetaKeywords::pages()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, box);
    QFETCH(QStringList, words);

    // The content type names no charset, so the page's own meta element is the only place where a
    // row can name one.
    m_server->serve(kSite, QStringLiteral("/"), FakeResponse::page(body, "text/html"));
    QStringList titles;
    const auto dialog = read(QStringLiteral("site.example/"), &titles);
    QCOMPARE(titles, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(listedWords(*dialog), words);
    // The list shows what the user sees and keywords() is what a caller gets; with every item
    // still checked the two must agree.
    QCOMPARE(dialog->keywords(), words);
}

void TestMetaKeywords::answers_data()
{
    QTest::addColumn<QString>("address");
    // Routes of every host: "path status [location]", or "path page", "path
    // silent", "path cut" (a page that stops half-way).
    QTest::addColumn<QStringList>("routes");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("words");
    // The addresses asked for, as the site saw them.
    QTest::addColumn<QStringList>("asked");

    const QString error = QStringLiteral("Get keywords error");
    const QStringList found{"found"};
    QTest::newRow("404") << "site.example" << QStringList{"/ 404"} << error << QStringList()
                         << QStringList{"http://site.example/"};
    QTest::newRow("server error") << "site.example" << QStringList{"/ 500"} << error << QStringList()
                                  << QStringList{"http://site.example/"};
    // An answer without content ends with no box at all, unlike the empty page in pages_data,
    // which gets the box about empty keywords.
    QTest::newRow("no content") << "site.example" << QStringList{"/ 204"} << "" << QStringList()
                                << QStringList{"http://site.example/"};
    QTest::newRow("relative redirect followed")
        << "site.example/old" << QStringList{"/old 302 /new", "/new page"} << "" << found
        << QStringList{"http://site.example/old", "http://site.example/new"};
    QTest::newRow("https address") << "https://site.example" << QStringList{"/ page"} << "" << found
                                   << QStringList{"https://site.example/"};
    // Going from http up to https on another host is followed. The opposite step, from https down
    // to http, is refused in a row below, where the plain address is never asked for.
    QTest::newRow("redirect to another site")
        << "site.example" << QStringList{"/ 301 https://other.example/x", "/x page"} << "" << found
        << QStringList{"http://site.example/", "https://other.example/x"};
    // Five redirects are followed after the first request, which makes six requests. The sixth
    // answer is a redirect again, and there the read gives up with an error.
    QTest::newRow("redirect loop") << "site.example/a" << QStringList{"/a 302 /b", "/b 302 /a"} << error
                                   << QStringList() << QStringList{"http://site.example/a", "http://site.example/b",
                                                                   "http://site.example/a", "http://site.example/b",
                                                                   "http://site.example/a", "http://site.example/b"};
    QTest::newRow("redirect to a local file") << "site.example" << QStringList{"/ 302 file:///etc/passwd"} << error
                                              << QStringList() << QStringList{"http://site.example/"};
    QTest::newRow("redirect from https down to http")
        << "https://site.example" << QStringList{"/ 302 http://site.example/plain"} << error << QStringList()
        << QStringList{"https://site.example/"};
    QTest::newRow("silent server") << "site.example" << QStringList{"/ silent"} << error << QStringList()
                                   << QStringList{"http://site.example/"};
    // The words are used although the body stops early, because the element had already arrived.
    QTest::newRow("page cut off") << "site.example" << QStringList{"/ cut"} << "" << found
                                  << QStringList{"http://site.example/"};
    // The request goes to a host called "ftp", as requestUrl makes of such an address. No route is
    // set up for it, so the read ends in an error.
    QTest::newRow("another scheme") << "ftp://site.example" << QStringList() << error << QStringList()
                                    << QStringList{"http://ftp/site.example"};
    QTest::newRow("empty address") << "" << QStringList() << error << QStringList() << QStringList();
}

void TestMetaKeywords::answers()
{
    QFETCH(QString, address);
    QFETCH(QStringList, routes);
    QFETCH(QString, box);
    QFETCH(QStringList, words);
    QFETCH(QStringList, asked);

    const QByteArray page = pageWith(R"(<meta name="keywords" content="found">)");
    for (const QString &route : std::as_const(routes)) {
        // For example, "/old 302 /new" gives the path, the status and the location. A third part
        // makes the answer a redirect; a bare number becomes an answer with that status and no
        // location.
        const QStringList parts = route.split(QLatin1Char(' '));
        FakeResponse response;
        if (parts.at(1) == QLatin1String("page"))
            response = FakeResponse::page(page);
        else if (parts.at(1) == QLatin1String("silent"))
            response = FakeResponse::noAnswer();
        else if (parts.at(1) == QLatin1String("cut"))
            response = FakeResponse::truncate(FakeResponse::page(page + QByteArray(4000, ' ')), int(page.size()));
        else if (parts.size() > 2)
            response = FakeResponse::redirect(parts.at(1).toInt(), parts.at(2).toUtf8());
        else
            response = FakeResponse::error(parts.at(1).toInt());
        // The star serves the path on every host, so a redirect to other.example finds its page
        // too. Which host was really asked is checked through the recorded requests.
        m_server->serve(QStringLiteral("*"), parts.at(0), response);
    }
    // The read's time runs out once the silent server has the request.
    connect(m_server.get(), &FakeEngineServer::requestReceived, this, [this, routes] {
        // This must be connected before read, which returns only when the read is over. value(0)
        // gives an empty text for the rows without routes, where at(0) would fail.
        if (routes.value(0).endsWith(QLatin1String("silent")))
            m_limits->expireAll(TimeLimit::Kind::SitePage);
    });

    QStringList titles;
    const auto dialog = read(address, &titles);
    QCOMPARE(titles, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(listedWords(*dialog), words);
    QStringList seen;
    for (const FakeRequest &request : m_server->requests())
        seen.append(request.url().toString());
    // Compares order and number as well, so a repeated request or a redirect followed against the
    // rules shows up here.
    QCOMPARE(seen, asked);
    // No read outlives the dialog's construction.
    QCOMPARE(m_limits->runningCount(), 0);
}

void TestMetaKeywords::uncheckedWordsAreLeftOut()
{
    m_server->serve(kSite, QStringLiteral("/"),
                    FakeResponse::page(pageWith(R"(<meta name="keywords" content="red, green, blue, teal">)")));
    QStringList titles;
    const auto dialog = read(QStringLiteral("http://site.example"), &titles);
    auto *list = dialog->findChild<QListWidget *>();
    // Item 1 is "green", the second word. keywords() leaves it out and keeps the others in their
    // order.
    list->item(1)->setCheckState(Qt::Unchecked);
    QCOMPARE(dialog->keywords(), QStringList({"red", "blue", "teal"}));

    dialog->setWindowTitle(QStringLiteral("Auto Detect Keywords For: site.example"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(dialog->grab().save(QDir::current().absoluteFilePath(QStringLiteral("tst_metakeywords.png"))));

    // With nothing checked the result is an empty list, not a fall back to all the words.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    QCOMPARE(dialog->keywords(), QStringList());
}

// Makes a QApplication, which the dialogs need as widgets. The moc file is included below because
// the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestMetaKeywords)
#include "tst_metakeywords.moc"

/*
 * Checks resultPageUrl(), which turns an engine, a keyword, a country, a language and a rank into
 * a QUrl, against literal addresses and query items. The table functions ending in _data supply
 * rows, and the function of the same name fetches one row at a time and compares. One test
 * environment and the shared ProgramOptions last for the whole run, so a test that changes an
 * option has to put the defaults back itself. Engines and countries that lead nowhere must give an
 * empty URL.
 */
#include "catalogue/CatalogueLookups.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QUrlQuery>

#include <memory>

// The result page a click on a rank opens: its address per engine, the page
// that holds the rank, and keywords that must reach the engine unchanged.
class TestResultPageUrl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void addresses_data();
    void addresses();
    void pageHoldsTheRank_data();
    void pageHoldsTheRank();
    void keywordArrivesWhole_data();
    void keywordArrivesWhole();
    void nothingToOpen_data();
    void nothingToOpen();
    void hostsComeFromTheSettings();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

// Runs once, ahead of all the tests. The expected hosts below rest on these defaults, and nothing
// resets the options between tests.
void TestResultPageUrl::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    ProgramOptions::instance()->setDefault();
}

void TestResultPageUrl::cleanupTestCase()
{
    m_env.reset();
}

void TestResultPageUrl::addresses_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("address");

    // Query items in the order the engines have always been sent them.
    QTest::newRow("Google") << QStringLiteral("Google") << QStringLiteral("United Kingdom") << QStringLiteral("English")
                            << QStringLiteral(
                                   "http://www.google.co.uk/search?hl=en&sa=N&as_qdr=all&start=10&q=seo%20tools");
    // The language name becomes a code (Portuguese (Brazil) gives hl=pt-BR), while the country
    // picks the end of the host (.com.br).
    QTest::newRow("Google language code")
        << QStringLiteral("Google") << QStringLiteral("Brazil") << QStringLiteral("Portuguese (Brazil)")
        << QStringLiteral("http://www.google.com.br/search?hl=pt-BR&sa=N&as_qdr=all&start=10&q=seo%20tools");
    // Yahoo's host depends on country and language together: Canada with French has this one,
    // Canada with German has none, as nothingToOpen_data() shows.
    QTest::newRow("Yahoo") << QStringLiteral("Yahoo") << QStringLiteral("Canada") << QStringLiteral("French")
                           << QStringLiteral("http://qc.search.yahoo.com/search?ei=UTF-8&b=11&p=seo%20tools");
    QTest::newRow("Yahoo Japan, same form")
        << QStringLiteral("Yahoo") << QStringLiteral("Japan") << QStringLiteral("English")
        << QStringLiteral("http://search.yahoo.co.jp/search?ei=UTF-8&b=11&p=seo%20tools");
    // One host for every Bing country; only the market differs.
    QTest::newRow("Bing Canada English")
        << QStringLiteral("Bing") << QStringLiteral("Canada") << QStringLiteral("English")
        << QStringLiteral("http://www.bing.com/search?go=&form=W0FD&mkt=en-CA&filt=all&first=11&q=seo%20tools");
    QTest::newRow("Bing Canada French")
        << QStringLiteral("Bing") << QStringLiteral("Canada") << QStringLiteral("French")
        << QStringLiteral("http://www.bing.com/search?go=&form=W0FD&mkt=fr-CA&filt=all&first=11&q=seo%20tools");
    // Austria has no market here, so the whole market falls back to en-US; the German asked for is
    // not kept as de-something.
    QTest::newRow("Bing unknown country")
        << QStringLiteral("Bing") << QStringLiteral("Austria") << QStringLiteral("German")
        << QStringLiteral("http://www.bing.com/search?go=&form=W0FD&mkt=en-US&filt=all&first=11&q=seo%20tools");
    QTest::newRow("Ask") << QStringLiteral("Ask") << QStringLiteral("Germany") << QStringLiteral("English")
                         << QStringLiteral("http://de.ask.com/web?page=2&q=seo%20tools");
    // An unknown country falls back to the www host for Ask, whereas Yahoo gives no address at all
    // in that case.
    QTest::newRow("Ask unknown country") << QStringLiteral("Ask") << QStringLiteral("India")
                                         << QStringLiteral("English")
                                         << QStringLiteral("http://www.ask.com/web?page=2&q=seo%20tools");
    QTest::newRow("AOL") << QStringLiteral("AOL") << QStringLiteral("France") << QStringLiteral("English")
                         << QStringLiteral("http://recherche.aol.fr/aol/search?nt=SG2&page=2&q=seo%20tools");
}

void TestResultPageUrl::addresses()
{
    QFETCH(QString, engine);
    QFETCH(QString, country);
    QFETCH(QString, language);
    QFETCH(QString, address);

    // Rank 17 lies on the second page, results 11 to 20. The rows therefore expect start=10 where
    // counting begins at 0, b=11 or first=11 where it begins at 1, and page=2 where pages are
    // counted.
    const QUrl url = resultPageUrl(engine, QStringLiteral("seo tools"), country, language, 17);
    // Compared as one encoded string, so the order of the query items counts too, and the blank
    // has to show as %20; the default form of toString() would decode it.
    QCOMPARE(url.toString(QUrl::FullyEncoded), address);
}

void TestResultPageUrl::pageHoldsTheRank_data()
{
    // One rank is expected in three forms. Rank 95 is on page 10, which shows results 91 to 100:
    // Google's zero-based start is 90, the one-based first result is 91, and the page number is
    // 10.
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("googleStart");
    QTest::addColumn<QString>("firstResult");
    QTest::addColumn<QString>("page");

    QTest::newRow("1") << 1 << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("1");
    QTest::newRow("10, last of page one") << 10 << QStringLiteral("0") << QStringLiteral("1") << QStringLiteral("1");
    QTest::newRow("11") << 11 << QStringLiteral("10") << QStringLiteral("11") << QStringLiteral("2");
    QTest::newRow("20") << 20 << QStringLiteral("10") << QStringLiteral("11") << QStringLiteral("2");
    QTest::newRow("95") << 95 << QStringLiteral("90") << QStringLiteral("91") << QStringLiteral("10");
    QTest::newRow("100") << 100 << QStringLiteral("90") << QStringLiteral("91") << QStringLiteral("10");
    // Imported data can hold deeper ranks: they open their own page too.
    QTest::newRow("101") << 101 << QStringLiteral("100") << QStringLiteral("101") << QStringLiteral("11");
    QTest::newRow("105") << 105 << QStringLiteral("100") << QStringLiteral("101") << QStringLiteral("11");
    QTest::newRow("250") << 250 << QStringLiteral("240") << QStringLiteral("241") << QStringLiteral("25");
    // Rank 0 pins the rounding: page 0 begins ten results before page 1, hence -10 and -9.
    // Computing (rank - 1) / 10 + 1 instead would give page 1, because C++ integer division rounds
    // -1 / 10 to 0.
    QTest::newRow("0, never clicked") << 0 << QStringLiteral("-10") << QStringLiteral("-9") << QStringLiteral("0");
}

void TestResultPageUrl::pageHoldsTheRank()
{
    QFETCH(int, rank);
    QFETCH(QString, googleStart);
    QFETCH(QString, firstResult);
    QFETCH(QString, page);

    const QString keyword = QStringLiteral("k");
    // The pair must be one that Yahoo has a host for; with an empty URL the item read below would
    // be an empty string.
    const QString country = QStringLiteral("Germany");
    const QString language = QStringLiteral("English");
    // Builds the URL for the row's rank and reads back one query item as text. A missing item
    // comes back as an empty string, which matches none of the expected values, so a misnamed key
    // fails as well.
    const auto item = [&](const char *engine, const char *key) {
        return QUrlQuery(resultPageUrl(QLatin1String(engine), keyword, country, language, rank))
            .queryItemValue(QLatin1String(key));
    };
    QCOMPARE(item("Google", "start"), googleStart);
    QCOMPARE(item("Yahoo", "b"), firstResult);
    QCOMPARE(item("Bing", "first"), firstResult);
    QCOMPARE(item("Ask", "page"), page);
    QCOMPARE(item("AOL", "page"), page);
}

void TestResultPageUrl::keywordArrivesWhole_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("encoded");

    // A bare plus in a query is commonly read as a blank by servers, so "c++" would arrive as "c"
    // and two blanks.
    QTest::newRow("plus signs") << QStringLiteral("c++") << QStringLiteral("c%2B%2B");
    // A bare percent sign would be taken for the start of an escape, so it has to become %25.
    QTest::newRow("percent") << QStringLiteral("50%off") << QStringLiteral("50%25off");
    // Left bare, the ampersand would end the item after "a" and start a new one named "b".
    QTest::newRow("ampersand and equals") << QStringLiteral("a&b=c") << QStringLiteral("a%26b%3Dc");
    // A bare hash would end the query and begin the fragment, which is not sent to the server.
    QTest::newRow("hash") << QStringLiteral("#1") << QStringLiteral("%231");
    // Nothing is trimmed or collapsed: the blank in front, the two in the middle and the one at
    // the end each stay as their own %20.
    QTest::newRow("blanks, not plus") << QStringLiteral(" two  words ") << QStringLiteral("%20two%20%20words%20");
    // Letters are escaped as their UTF-8 bytes, so one letter gives several escapes: ö becomes
    // %C3%B6 and 東 becomes %E6%9D%B1.
    QTest::newRow("letters outside ASCII")
        << QStringLiteral("Größe 東京") << QStringLiteral("Gr%C3%B6%C3%9Fe%20%E6%9D%B1%E4%BA%AC");
    QTest::newRow("empty keyword keeps its item") << QString() << QString();
}

void TestResultPageUrl::keywordArrivesWhole()
{
    QFETCH(QString, keyword);
    QFETCH(QString, encoded);

    // The escaping must hold for all five engines; a failed check returns from the function, so
    // the engines after it are not tried for that row.
    for (const char *engine : {"Google", "Yahoo", "Bing", "Ask", "AOL"}) {
        const QUrl url =
            resultPageUrl(QLatin1String(engine), keyword, QStringLiteral("USA"), QStringLiteral("English"), 1);
        const QString key = qstrcmp(engine, "Yahoo") == 0 ? QStringLiteral("p") : QStringLiteral("q");
        // The keyword is the last item.
        const QString query = url.query(QUrl::FullyEncoded);
        // The ampersand in front makes sure the whole item is matched, for example "&q=c%2B%2B",
        // and endsWith() that nothing follows it. For the empty keyword the query must still end
        // in "&q=" or "&p=". On failure the query is printed.
        QVERIFY2(query.endsWith(QLatin1Char('&') + key + QLatin1Char('=') + encoded), qPrintable(query));
        // The way back: full decoding also resolves escapes such as %25, which the default
        // decoding may leave in place, so the value can equal the original keyword.
        QCOMPARE(QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded), keyword);
    }
}

void TestResultPageUrl::nothingToOpen_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("language");

    // Engine names are matched exactly, with no folding of case and no trimming of blanks.
    QTest::newRow("lower case") << QStringLiteral("google") << QStringLiteral("USA") << QStringLiteral("English");
    QTest::newRow("leading blank") << QStringLiteral(" Google") << QStringLiteral("USA") << QStringLiteral("English");
    QTest::newRow("trailing blank") << QStringLiteral("Google ") << QStringLiteral("USA") << QStringLiteral("English");
    QTest::newRow("empty") << QString() << QStringLiteral("USA") << QStringLiteral("English");
    QTest::newRow("Caffeine") << QStringLiteral("Caffeine") << QStringLiteral("USA") << QStringLiteral("English");
    // A Yahoo country without a site: no address rather than "http:///search".
    QTest::newRow("Yahoo without a host")
        << QStringLiteral("Yahoo") << QStringLiteral("Canada") << QStringLiteral("German");
    QTest::newRow("Yahoo unknown country")
        << QStringLiteral("Yahoo") << QStringLiteral("Austria") << QStringLiteral("German");
}

void TestResultPageUrl::nothingToOpen()
{
    QFETCH(QString, engine);
    QFETCH(QString, country);
    QFETCH(QString, language);

    // Keyword and rank are usable ones, so an empty URL can come only from the engine, country and
    // language of the row.
    QVERIFY(resultPageUrl(engine, QStringLiteral("seo"), country, language, 5).isEmpty());
}

void TestResultPageUrl::hostsComeFromTheSettings()
{
    ProgramOptions *options = ProgramOptions::instance();
    // Google's setting is a host without its country ending, which is added per country; Bing's is
    // the complete host.
    options->setGoogleResultPageHost(QStringLiteral("www.example-google"));
    options->setBingWebHost(QStringLiteral("web.example-bing.net"));
    const QUrl google = resultPageUrl(QStringLiteral("Google"), QStringLiteral("k"), QStringLiteral("Japan"),
                                      QStringLiteral("Japanese"), 1);
    const QUrl bing = resultPageUrl(QStringLiteral("Bing"), QStringLiteral("k"), QStringLiteral("Japan"),
                                    QStringLiteral("English"), 1);
    // The defaults return before the first comparison, since a failing QCOMPARE leaves the
    // function at once and would leave the changed hosts in the shared options.
    options->setDefault();

    // Japan adds ".co.jp" to the Google setting, while the Bing setting below comes through
    // unchanged.
    QCOMPARE(google.host(), QStringLiteral("www.example-google.co.jp"));
    QCOMPARE(bing.host(), QStringLiteral("web.example-bing.net"));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output is included at the end, after the
// class is complete.
QTEST_MAIN(TestResultPageUrl)
#include "tst_resultpageurl.moc"

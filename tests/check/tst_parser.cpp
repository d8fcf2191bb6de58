// The result-page parser: which pattern a page is read with, how results are
// numbered, which of them belong to a site, and the site key they are compared
// by. Fixture pages stand for real ones; small texts show single rules.

#include "check/Regex.h"
#include "check/SiteKey.h"
#include "settings/ProgramOptions.h"
#include "support/Fixtures.h"
#include "support/TestEnvironment.h"

#include <QRandomGenerator>
#include <QTest>
#include <QtConcurrent>

using Result = QPair<int, QString>;

namespace {

// One result of every page and answer form, each with its own path.
const QString kAllForms = QString::fromUtf8(
    R"(<h3 class="r"><a href="/url?q=http://www.example.com/google&amp;sa=U">G</a></h3>)"
    R"({"url":"http://www.example.com/google-api"})"
    R"(<li class="b_algo"><h2><a href="http://www.example.com/bing">B</a></h2></li>)"
    R"(<web:Url>http://www.example.com/bing-api</web:Url>)"
    R"(<result><url>http://www.example.com/yahoo-api</url></result>)"
    R"(<h3 class="title"><a href="http://r.example/RU=http%3a%2f%2fwww.example.com%2fyahoo/RK=0/RS=x">Y</a></h3>)"
    R"(<div class="hd"><h3><a href="http://www.example.com/yahoo-hd">Y</a></h3></div>)"
    R"(<a class="yschttl spt" href="http://r.example/RU=http%3a%2f%2fwww.example.com%2fyschttl/RK=0/RS=x">Y</a>)"
    R"(<a id="r1_t" href="http://www.example.com/ask">A</a>)"
    R"(<h3 class="hac"><a rel="f:url" href="http://www.example.com/aol">A</a></h3>)"
    R"(<p class="deleted" property="f:url">http://www.example.com/aol-deleted</p>)");

// Flags are switched on here and none is switched off, so the order of the list makes no
// difference. An unknown name ends the run, so that a mistyped row can't pass by testing the
// default mode.
void setFlags(Regex &regex, const QStringList &flags)
{
    for (const QString &flag : flags) {
        if (flag == QLatin1String("googleApi"))
            regex.setGoogleApiMode(true);
        else if (flag == QLatin1String("bingApi"))
            regex.setBingApiMode(true);
        else if (flag == QLatin1String("yahooApi"))
            regex.setYahooApiMode(true);
        else if (flag == QLatin1String("yahooHd"))
            regex.setYahooHdMode(true);
        else if (flag == QLatin1String("yahooYschttl"))
            regex.setYahooYschttlMode(true);
        else if (flag == QLatin1String("aolAlternative"))
            regex.setAolAlternative(true);
        else
            qFatal("unknown flag %s", qPrintable(flag));
    }
}

// Uses a new parser for every call, so nothing from an earlier text can play a part. That makes it
// the reference the tests of kept and growing pages compare with.
ResultUrlList parse(const QString &engine, const QStringList &flags, const QString &text, const QString &site)
{
    Regex regex;
    setFlags(regex, flags);
    return regex.getResultUrls(engine, text, site);
}

// Google result heading with its redirect link.
QString google(const QString &target)
{
    // The target has to come in with ?, = and & already percent-encoded, as in "maps%3Fq%3Dw": the
    // link around it uses &amp; to start its next parameter.
    return QString::fromUtf8(R"(<h3 class="r"><a href="/url?q=%1&amp;sa=U">t</a></h3>)").arg(target);
}

// Yahoo result heading, its target encoded the way Yahoo writes it.
QString yahoo(const QString &target)
{
    // arg() replaces the lowest-numbered marker, so the target goes to %1 while %3a and %2f, which
    // look like markers too, stay as they are. A second arg() call would break them. The scheme is
    // part of the pattern, so targets are passed without it, and toLower() makes the whole target
    // lower case.
    return QString::fromUtf8(R"(<h3 class="title"><a href="http://r.example/RU=http%3a%2f%2f%1/RK=0/RS=x-">t</a></h3>)")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(target)).toLower());
}

QString aol(const QString &href)
{
    // The href goes in untouched, with no encoding. The rows use that to try schemes, capitals,
    // &amp; and characters beyond ASCII exactly as written.
    return QString::fromUtf8(R"(<h3 class="hac"><a rel="f:url" href="%1">t</a></h3>)").arg(href);
}

QString h4(const QString &href)
{
    // A heading of a places block. It is no result of its own and takes no position; it is listed
    // where a places link points to it.
    return QString::fromUtf8(R"(<h4 class="r"><a href="%1">p</a></h4>)").arg(href);
}

// One fixture with what is needed to read it: the engine name for getResultUrls() and the flag
// names setFlags() knows.
struct Check
{
    const char *fixture;
    const char *engine;
    QStringList flags;
};

const QList<Check> &fixtureChecks()
{
    // Built at the first call and shared from then on. C++ makes the set-up of a local static
    // thread-safe, and callers on other threads just read it.
    static const QList<Check> checks = {
        {"google-organic.html", "Google", {}},
        {"google-places.html", "Google", {}},
        {"google-video.html", "Google", {}},
        {"google-api.json", "Google", {"googleApi"}},
        {"bing-organic.html", "Bing", {}},
        {"bing-api.xml", "Bing", {"bingApi"}},
        {"yahoo-api.xml", "Yahoo", {"yahooApi"}},
        {"yahoo-title.html", "Yahoo", {}},
        {"yahoo-hd.html", "Yahoo", {"yahooHd"}},
        {"yahoo-yschttl.html", "Yahoo", {"yahooYschttl"}},
        {"ask.html", "Ask", {}},
        {"aol.html", "AOL", {}},
        {"aol-deleted.html", "AOL", {"aolAlternative"}},
    };
    return checks;
}

// The site and the five competitors a check asks about.
const QStringList kSites = {QStringLiteral("http://www.example.com"), QStringLiteral("example.org"),
                            QStringLiteral("www.example.net"),        QStringLiteral("widgets.example"),
                            QStringLiteral("reviews.test"),           QStringLiteral("news.example")};

// Gets every message that is not a page dump, so warnings and test output still come through while
// collectDumps() is installed.
QtMessageHandler g_previousHandler = nullptr;
// Filled without a lock, which holds as long as the parsing done while collectDumps() is installed
// stays on one thread.
QStringList g_dumpLines;

void collectDumps(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The category can be null and has to be tested before it is made into a string. The names are
    // compared by content, since equal names need not share one address.
    if (context.category && QLatin1String(context.category) == QLatin1String("pollwick.check.dump"))
        g_dumpLines << message;
    else
        g_previousHandler(type, context, message);
}

} // namespace

class TestParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void siteKey_data();
    void siteKey();
    void patternByEngine_data();
    void patternByEngine();
    void patternByHost_data();
    void patternByHost();
    void resultRules_data();
    void resultRules();
    void fixturePages_data();
    void fixturePages();
    void positionsContinueOverPages();
    void growingTextGivesTheAnswersOfAFreshScan_data();
    void growingTextGivesTheAnswersOfAFreshScan();
    void unrelatedTextsInTurn();
    void keptPagesWithUnpairedSurrogates_data();
    void keptPagesWithUnpairedSurrogates();
    void pagesKeptAfterAnotherParser();
    void parsesOnManyThreadsAtOnce();
    // Slots run in the order they are declared. This one leaves its API keys in the shared
    // options, which is why tests that depend on those options belong above it.
    void pageDumpsOnlyWhenAskedAndWithoutKeys();

private:
    // Made once in initTestCase() and kept for the whole run; there is no set-up per test, as each
    // test makes its own parsers.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestParser::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestParser::siteKey_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::newRow("scheme, www and capitals") << "HTTP://WWW.Example.com"
                                              << "example.com";
    // The path belongs to the key, in lower case and with its closing slash.
    QTest::newRow("secure scheme with a path") << "https://www.example.com/Shop/"
                                               << "example.com/shop/";
    QTest::newRow("www without scheme") << "www.example.com"
                                        << "example.com";
    // A "www" counts at the very start of the host alone; inside a label, or in a path as in the
    // next row, it is part of the name.
    QTest::newRow("www inside a label") << "mywwwsite.com"
                                        << "mywwwsite.com";
    QTest::newRow("www inside a path") << "http://example.com/www.x/"
                                       << "example.com/www.x/";
    QTest::newRow("one www only") << "www.www.example.com"
                                  << "www.example.com";
    QTest::newRow("www without its dot") << "http://wwwexample.com"
                                         << "wwwexample.com";
    QTest::newRow("other scheme kept") << "ftp://www.example.com"
                                       << "ftp://www.example.com";
    QTest::newRow("blanks around") << "  Example.COM/Path \t"
                                   << "example.com/path";
    // Nothing is left after the prefixes, and the key is then an empty string, not the text that
    // came in.
    QTest::newRow("prefix only") << "https://www."
                                 << "";
}

void TestParser::siteKey()
{
    QFETCH(QString, url);
    QFETCH(QString, key);
    QCOMPARE(SiteKey::of(url), key);
}

void TestParser::patternByEngine_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("flags");
    // An empty text stands for a page on which nothing is found. Otherwise the path tells which
    // form was read, as every form in kAllForms has its own.
    QTest::addColumn<QString>("found");
    QTest::newRow("Google") << "Google" << QStringList() << "http://www.example.com/google";
    QTest::newRow("Google API replaces the organic list")
        << "Google" << QStringList{"googleApi"} << "http://www.example.com/google-api";
    QTest::newRow("Bing") << "Bing" << QStringList() << "http://www.example.com/bing";
    QTest::newRow("Bing API replaces the organic list")
        << "Bing" << QStringList{"bingApi"} << "http://www.example.com/bing-api";
    QTest::newRow("Yahoo") << "Yahoo" << QStringList() << "www.example.com/yahoo";
    QTest::newRow("Yahoo hd") << "Yahoo" << QStringList{"yahooHd"} << "http://www.example.com/yahoo-hd";
    QTest::newRow("Yahoo yschttl") << "Yahoo" << QStringList{"yahooYschttl"} << "www.example.com/yschttl";
    // The flags have a rank of their own, whatever the order they were set in: API before hd, hd
    // before yschttl. This row and the next set several to show it.
    QTest::newRow("Yahoo hd before yschttl")
        << "Yahoo" << QStringList{"yahooYschttl", "yahooHd"} << "http://www.example.com/yahoo-hd";
    QTest::newRow("Yahoo API before both")
        << "Yahoo" << QStringList{"yahooHd", "yahooYschttl", "yahooApi"} << "http://www.example.com/yahoo-api";
    QTest::newRow("Ask") << "Ask" << QStringList() << "http://www.example.com/ask";
    QTest::newRow("AOL") << "AOL" << QStringList() << "http://www.example.com/aol";
    QTest::newRow("AOL alternative") << "AOL" << QStringList{"aolAlternative"} << "http://www.example.com/aol-deleted";
    // Here the engine is a fixed name that has to match exactly, unlike the host in
    // patternByHost(), whose engine words are found in any case.
    QTest::newRow("engine names are case-sensitive") << "google" << QStringList() << QString();
    QTest::newRow("unknown engine") << "Altavista" << QStringList() << QString();
    // A flag of another engine changes nothing.
    QTest::newRow("Ask ignores the Google API flag")
        << "Ask" << QStringList{"googleApi"} << "http://www.example.com/ask";
}

void TestParser::patternByEngine()
{
    QFETCH(QString, engine);
    QFETCH(QStringList, flags);
    QFETCH(QString, found);
    // Position 1 and a single entry show that just one pattern was used. A second form read along
    // with it would add an entry or push the number up.
    const ResultUrlList expected = found.isEmpty() ? ResultUrlList() : ResultUrlList{{1, found}};
    QCOMPARE(parse(engine, flags, kAllForms, QStringLiteral("example.com")), expected);
}

void TestParser::patternByHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QStringList>("links");
    const QStringList google{"http://www.example.com/google"};
    // Links asked for by host come back as they stand on the page, with %2f still in them;
    // getResultUrls() gives the same link decoded, with a slash.
    const QStringList yahoo{"www.example.com%2fyahoo"};
    const QStringList aolDeleted{"http://www.example.com/aol-deleted"};
    QTest::newRow("google") << "google.co.uk" << google;
    QTest::newRow("words in capitals") << "WWW.GOOGLE.COM" << google;
    // "google" is tried before "bing", so it wins although it stands later in the host.
    QTest::newRow("first engine word wins") << "bing.google.example" << google;
    QTest::newRow("bing") << "www.bing.com" << QStringList{"http://www.example.com/bing"};
    QTest::newRow("yahoo") << "search.yahoo.com" << yahoo;
    // The host alone chooses the hd form here, without the yahooHd flag that getResultUrls() would
    // need.
    QTest::newRow("yahoo japan") << "search.yahoo.co.jp" << QStringList{"http://www.example.com/yahoo-hd"};
    QTest::newRow("yahoo with .in stays") << "in.search.yahoo.com" << yahoo;
    QTest::newRow("ask") << "uk.ask.com" << QStringList{"http://www.example.com/ask"};
    QTest::newRow("aol") << "search.aol.com" << QStringList{"http://www.example.com/aol"};
    // The same for AOL: the endings .jp and .in lead to the form that getResultUrls() reads with
    // the aolAlternative flag.
    QTest::newRow("aol japan") << "search.aol.jp" << aolDeleted;
    QTest::newRow("aol india") << "search.aol.in" << aolDeleted;
    QTest::newRow("no engine") << "www.altavista.com" << QStringList();
    QTest::newRow("empty host") << "" << QStringList();
}

void TestParser::patternByHost()
{
    QFETCH(QString, host);
    QFETCH(QStringList, links);
    Regex regex;
    // Mode flags play no part here.
    regex.setYahooApiMode(true);
    regex.setAolAlternative(true);
    QCOMPARE(regex.getResultUrlsByHost(host, kAllForms), links);
}

void TestParser::resultRules_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("site");
    // Pairs of position and address. Positions count from 1 and include results of other sites, so
    // an entry also shows which links were counted before it.
    QTest::addColumn<ResultUrlList>("expected");

    const QString site = QStringLiteral("http://www.example.com/x");
    const QString ad = QStringLiteral("0.r.msn.com/?ld=abc&u=www.ads.example");

    // The first link is 1, the ad is passed over, and the site's own link is 2. If ads were
    // counted it would be 3.
    QTest::newRow("yahoo ad takes no position")
        << "Yahoo" << yahoo("a.example/") + yahoo(ad) + yahoo("www.example.com/x") << "example.com"
        << ResultUrlList{{2, "www.example.com/x"}};
    // This address fits two rules for links without a position, ad and shopping link. Taking one
    // off for each would put the site at 1 instead of 2.
    QTest::newRow("ad that is also a shopping link takes no position, once")
        << "Yahoo" << yahoo("a.example/") + yahoo(ad + "/products?q=w") + yahoo("www.example.com/x") << "example.com"
        << ResultUrlList{{2, "www.example.com/x"}};
    // A maps link of another host is passed over: a.example is 1, the site is 2.
    QTest::newRow("vertical link without the site takes no position")
        << "Google" << google("http://a.example/") + google("http://maps.google.com/maps%3Fq%3Dw") + google(site)
        << "example.com" << ResultUrlList{{2, site}};
    // The same kind of link, now on the site itself. It uses up position 1 without being listed,
    // and the next result is 2.
    QTest::newRow("vertical link of the site counts but is not listed")
        << "Google" << google("http://www.example.com/images%3Fhl%3Den") + google(site) << "example.com"
        << ResultUrlList{{2, site}};
    QTest::newRow("image search link") << "Google"
                                       << google("http://images.google.com/imgres/images%3Fa%3D1%26q%3Dw") +
                                              google(site)
                                       << "example.com" << ResultUrlList{{1, site}};
    // Counting runs a.example 1, places link 2, site 3. Both headings of the site get the 2 of the
    // link, the one before it in the text as well as the one after it; b.example is left out.
    QTest::newRow("places link lists the site's headings of the whole page at its own position")
        << "Google"
        << h4("http://www.example.com/early") + google("http://a.example/") +
               google("http://www.google.com/search%3Fq%3Dw%26tbs%3Dplcs") + google(site) + h4("http://b.example/") +
               h4("http://EXAMPLE.COM/late")
        << "example.com"
        << ResultUrlList{{2, "http://www.example.com/early"}, {2, "http://EXAMPLE.COM/late"}, {3, site}};
    // Each places link goes through the headings of the whole page anew, so the one heading
    // appears at 1 and again at 2.
    QTest::newRow("two places links list the headings twice")
        << "Google"
        << google("http://www.google.com/search%3Fq%3Dw%26tbs%3Dplcs") + h4("http://www.example.com/p") +
               google("http://www.google.com/search%3Fq%3Dw%26tbs%3Dplcs:1")
        << "example.com" << ResultUrlList{{1, "http://www.example.com/p"}, {2, "http://www.example.com/p"}};
    // The video link takes position 1 and passes it on to the site's block; the block of v.example
    // is dropped, and the organic result follows at 2.
    QTest::newRow("video link lists the site's video blocks")
        << "Google"
        << google("http://www.google.com/search%3Fq%3Dw%26tbs%3Dvid") +
               R"(<div class=vresult><a href="http://v.example/">)" +
               R"(<div class=vresult><a href="http://www.example.com/v">)" + google(site)
        << "example.com" << ResultUrlList{{1, "http://www.example.com/v"}, {2, site}};
    QTest::newRow("image search link in capitals")
        << "Google" << google("http://images.google.com/imgres/IMAGES%3Fa%3D1%26q%3Dw") + google(site) << "example.com"
        << ResultUrlList{{1, site}};
    QTest::newRow("news link takes no position")
        << "Google" << google("http://www.google.com/search%3Fq%3Dw%26tbs%3Dnws") + google(site) << "example.com"
        << ResultUrlList{{1, site}};
    // The site's name in the query of a search link does not make the link a result of the site,
    // yet the link still takes position 1.
    QTest::newRow("other search link counts but lists nothing")
        << "Google" << google("http://www.google.com/search%3Fq%3Dwww.example.com") + google(site) << "example.com"
        << ResultUrlList{{2, site}};
    QTest::newRow("site written with scheme and capitals")
        << "AOL" << aol("http://example.com/a") << "HTTP://WWW.EXAMPLE.COM"
        << ResultUrlList{{1, "http://example.com/a"}};
    QTest::newRow("result written with www and capitals") << "AOL" << aol("https://WWW.Example.com/b") << "example.com"
                                                          << ResultUrlList{{1, "https://WWW.Example.com/b"}};
    // Ignoring case has to work beyond ASCII as well: É in the result matches é in the site.
    QTest::newRow("result in capitals of another script")
        << "AOL" << aol(QString::fromUtf8("http://www.ÉXEMPLE.example/a")) << QString::fromUtf8("éxemple.example")
        << ResultUrlList{{1, QString::fromUtf8("http://www.ÉXEMPLE.example/a")}};
    // Letters are compared one by one: a sharp s is no "ss".
    QTest::newRow("sharp s against ss") << "AOL"
                                        << aol("http://STRASSE.example/") +
                                               aol(QString::fromUtf8("http://www.STRAßE.example/x"))
                                        << QString::fromUtf8("straße.example")
                                        << ResultUrlList{{2, QString::fromUtf8("http://www.STRAßE.example/x")}};
    // Such a character takes two UTF-16 units. Anything that counts or cuts by units must keep the
    // two together to give back the same address.
    QTest::newRow("result with a character beyond the basic plane")
        << "AOL" << aol(QString::fromUtf8("http://www.example.com/\U0001F600")) << "EXAMPLE.com"
        << ResultUrlList{{1, QString::fromUtf8("http://www.example.com/\U0001F600")}};
    QTest::newRow("site with a character beyond the basic plane")
        << "AOL" << aol(QString::fromUtf8("http://\U0001F600.EXAMPLE/a")) << QString::fromUtf8("\U0001F600.example")
        << ResultUrlList{{1, QString::fromUtf8("http://\U0001F600.EXAMPLE/a")}};
    // The text after the site's name decides. Here a dot follows, so the host goes on and is a
    // different one.
    QTest::newRow("longer host that continues the site's with a dot")
        << "AOL" << aol("http://example.com.mirror.example/") << "example.com" << ResultUrlList();
    QTest::newRow("site in the path of another host")
        << "AOL" << aol("http://other.example/?u=example.com") << "example.com" << ResultUrlList();
    // The match starts at the beginning of the host: the key "shop.example.com" does not begin
    // with "example.com", so a subdomain is not the site.
    QTest::newRow("subdomain of the site")
        << "AOL" << aol("http://shop.example.com/") << "example.com" << ResultUrlList();
    // With a path in the site, a result has to begin with host and path together. The /about page
    // fails that but still uses position 1, so /shop/item is 2.
    QTest::newRow("site with a path") << "AOL"
                                      << aol("http://www.example.com/about") + aol("http://www.example.com/shop/item")
                                      << "example.com/shop" << ResultUrlList{{2, "http://www.example.com/shop/item"}};
    QTest::newRow("site with a path found on another host")
        << "AOL" << aol("http://shop.example/example.com/shop") << "example.com/shop" << ResultUrlList();
    QTest::newRow("www inside the site's name") << "AOL" << aol("http://mywwwsite.example/a") << "www.mywwwsite.example"
                                                << ResultUrlList{{1, "http://mywwwsite.example/a"}};
    // An & in the site can match only once "amp;" is gone from the link, and the address returned
    // has lost it as well. The next row shows the link left alone when the site has no &.
    QTest::newRow("amp; removed when the site has &")
        << "AOL" << aol("http://widgets.example/list?id=1&amp;c=blue") << "widgets.example/list?id=1&c=blue"
        << ResultUrlList{{1, "http://widgets.example/list?id=1&c=blue"}};
    QTest::newRow("amp; kept otherwise") << "AOL" << aol("http://widgets.example/list?id=1&amp;c=blue")
                                         << "widgets.example"
                                         << ResultUrlList{{1, "http://widgets.example/list?id=1&amp;c=blue"}};
    // %C3%A9 has to be read as two bytes of one UTF-8 letter, é; decoded byte by byte it would
    // give two wrong ones.
    QTest::newRow("targets are percent-decoded as UTF-8")
        << "Google" << google("http://www.example.com/caf%C3%A9%3Fa%3D1") << "example.com"
        << ResultUrlList{{1, QString::fromUtf8("http://www.example.com/café?a=1")}};
    // Decoding as UTF-8 drops a leading byte-order mark, percent sign or not.
    QTest::newRow("target behind a byte-order mark")
        << "AOL" << aol(QChar(QChar::ByteOrderMark) + QStringLiteral("http://www.example.com/")) << "example.com"
        << ResultUrlList{{1, "http://www.example.com/"}};
    // Positions are still counted with an empty site: a.example 1, places link 2, which lists the
    // heading found. The organic results are not listed, although an empty text would fit the
    // start of any address.
    QTest::newRow("empty site lists every heading and no organic result")
        << "Google"
        << google("http://a.example/") + google("http://www.google.com/search%3Fq%3Dw%26tbs%3Dplcs") +
               h4("http://p.example/") + google("http://maps.google.com/") + google("http://b.example/")
        << "" << ResultUrlList{{2, "http://p.example/"}};
    QTest::newRow("empty page") << "Google" << QString() << "example.com" << ResultUrlList();
}

void TestParser::resultRules()
{
    QFETCH(QString, engine);
    QFETCH(QString, text);
    QFETCH(QString, site);
    QFETCH(ResultUrlList, expected);
    // No flags are set, so every row is read with its engine's default pattern.
    QCOMPARE(parse(engine, {}, text, site), expected);
}

void TestParser::fixturePages_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("flags");
    QTest::addColumn<QString>("site");
    QTest::addColumn<ResultUrlList>("expected");

    const QString products = QStringLiteral("http://www.example.com/products/widgets.html");
    const QString about = QStringLiteral("http://www.example.com/about/");
    const QString site = QStringLiteral("http://www.example.com/");
    // Spares each row the column order. QTest turns a const char * into a QString when it is
    // streamed, which is the type the first two columns are declared with.
    const auto row = [&](const char *name, const char *fixture, const char *engine, const QStringList &flags,
                         const QString &s, const ResultUrlList &expected) {
        QTest::newRow(name) << fixture << engine << flags << s << expected;
    };
    row("google", "google-organic.html", "Google", {}, site, {{4, products}, {9, about}});
    // The places link sits at 6 and hands that number to both stores. It takes a position itself,
    // so the about page is at 10 here and at 9 on the plain organic page.
    row("google places", "google-places.html", "Google", {}, site,
        {{4, products},
         {6, "http://www.example.com/stores/london"},
         {6, "http://www.example.com/stores/leeds"},
         {10, about}});
    // The video link comes after the about page, so the organic positions stay and the video gets
    // 10.
    row("google video", "google-video.html", "Google", {}, site,
        {{4, products}, {9, about}, {10, "http://www.example.com/videos/blue"}});
    row("google api", "google-api.json", "Google", {"googleApi"}, site, {{4, products}});
    row("bing", "bing-organic.html", "Bing", {}, site, {{4, products}, {9, about}});
    row("bing api", "bing-api.xml", "Bing", {"bingApi"}, site, {{4, products}, {9, about}});
    row("yahoo api", "yahoo-api.xml", "Yahoo", {"yahooApi"}, site, {{4, products}, {9, about}});
    // The secure third result's heading reaches on to the fourth's target:
    // the plain-scheme pattern reads no secure targets.
    row("yahoo", "yahoo-title.html", "Yahoo", {}, site,
        {{3, "www.example.com/products/widgets.html"}, {8, "www.example.com/about/"}});
    row("yahoo japan", "yahoo-hd.html", "Yahoo", {"yahooHd"}, site, {{4, products}, {9, about}});
    row("yahoo yschttl", "yahoo-yschttl.html", "Yahoo", {"yahooYschttl"}, site,
        {{4, "www.example.com/products/widgets.html"}, {9, "www.example.com/about/"}});
    row("ask", "ask.html", "Ask", {}, site, {{4, products}, {9, about}});
    row("aol", "aol.html", "AOL", {}, site, {{4, products}, {9, about}});
    row("aol japan", "aol-deleted.html", "AOL", {"aolAlternative"}, site,
        {{4, "www.example.com/products/widgets.html"}, {9, about}});
    row("competitor host continued by another", "bing-organic.html", "Bing", {}, "widgets.example",
        {{2, "http://widgets.example/catalogue?id=17"}, {12, "http://www.widgets.example/blue"}});
    // The scheme is ignored in the comparison but kept in the answer, so the address still begins
    // with https.
    row("competitor behind a secure scheme", "google-organic.html", "Google", {}, "www.example.net",
        {{3, "https://www.example.net/shop/blue_widgets.html"}});
    // The site holds an &, so "amp;" is taken out of the links before comparing, and the address
    // comes back with a bare &.
    row("competitor with &amp; in the link", "aol.html", "AOL", {}, "widgets.example/catalogue?id=17&ref=blue",
        {{2, "http://widgets.example/catalogue?id=17&ref=blue"}});
    row("competitor not on the page", "ask.html", "Ask", {}, "absent.example", {});
}

void TestParser::fixturePages()
{
    QFETCH(QString, fixture);
    QFETCH(QString, engine);
    QFETCH(QStringList, flags);
    QFETCH(QString, site);
    QFETCH(ResultUrlList, expected);
    QCOMPARE(parse(engine, flags, Fixtures::text(fixture), site), expected);
}

void TestParser::positionsContinueOverPages()
{
    const QString page = Fixtures::text(QStringLiteral("google-organic.html"));
    const QString products = QStringLiteral("http://www.example.com/products/widgets.html");
    const QString about = QStringLiteral("http://www.example.com/about/");
    // The page uses up 12 positions, so on the second copy 4 becomes 12 + 4 = 16 and 9 becomes 12
    // + 9 = 21. The count is not started again where a new page begins.
    QCOMPARE(parse(QStringLiteral("Google"), {}, page + page, QStringLiteral("example.com")),
             (ResultUrlList{{4, products}, {9, about}, {16, products}, {21, about}}));
}

void TestParser::growingTextGivesTheAnswersOfAFreshScan_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QStringList>("flags");
    // Each fixture runs twice: once with the caller holding the text and passing it in whole, once
    // with the parser collecting it through appendPage().
    QTest::addColumn<bool>("keptByTheParser");
    for (const Check &check : fixtureChecks()) {
        QTest::addRow("%s, text handed in", check.fixture) << check.fixture << check.engine << check.flags << false;
        QTest::addRow("%s, pages kept by the parser", check.fixture)
            << check.fixture << check.engine << check.flags << true;
    }
}

// A check hands in its pages again after every request, one page longer each
// time; here the pages grow by cuts anywhere, inside results too, and
// the parser is asked about the site and its competitors after each cut.
void TestParser::growingTextGivesTheAnswersOfAFreshScan()
{
    QFETCH(QString, fixture);
    QFETCH(QString, engine);
    QFETCH(QStringList, flags);
    QFETCH(bool, keptByTheParser);
    const QString page = Fixtures::text(fixture);
    // The middle part stops halfway through the page, quite possibly inside a result, and a new
    // page follows at once. That broken seam has to read the same in a growing text as in a whole
    // one.
    const QString pages = page + page.left(page.size() / 2) + page;
    // Seeded from the fixture's name rather than the clock, so a failing row can be run again with
    // the same cuts.
    QRandomGenerator random(qHash(fixture));

    // Random cuts, and cuts inside every result of the site, where a result's
    // start is there and its end is not yet.
    QList<qsizetype> cuts;
    // Starts at 0, so the first text is empty. Each step is at least 1, as bounded() includes its
    // lower end, which keeps the loop moving.
    for (qsizetype at = 0; at < pages.size(); at += random.bounded(1, int(page.size() / 3)))
        cuts << at;
    for (qsizetype at = pages.indexOf(QLatin1String("example.com")); at >= 0;
         at = pages.indexOf(QLatin1String("example.com"), at + 1))
        cuts << at + 3;
    // Without this the last piece of the text might not be tested, since the random cuts stop
    // short of the end.
    cuts << pages.size();
    // Order matters for the kept pages, which can only grow: a shorter length after a longer one
    // would make sliced() below start beyond its text. Equal cuts do no harm, they append an empty
    // piece.
    std::sort(cuts.begin(), cuts.end());

    // One parser goes through all cuts and sites, so whatever it remembers from an earlier call is
    // put to the test in the next.
    Regex growing;
    setFlags(growing, flags);
    for (qsizetype length : std::as_const(cuts)) {
        const QString text = pages.left(length);
        // Hands over just what is new since the last cut, which brings pages() up to the same
        // content as text.
        if (keptByTheParser)
            growing.appendPage(QStringView(text).sliced(growing.pages().size()).toString());
        // Asking for six sites at the same length shows that the answer for one does not leak into
        // the next.
        for (const QString &site : kSites) {
            const ResultUrlList fresh = parse(engine, flags, text, site);
            QCOMPARE(growing.getResultUrls(engine, keptByTheParser ? growing.pages() : text, site), fresh);
        }
    }
}

// Texts that do not continue the one before, between and around the pages the
// parser keeps.
void TestParser::unrelatedTextsInTurn()
{
    const QString google = Fixtures::text(QStringLiteral("google-places.html"));
    const QString shorter = Fixtures::text(QStringLiteral("google-organic.html")).left(60000);
    // Same length and same beginning as the text before, with another last character, so neither
    // length nor beginning tells the two apart.
    const QString changedEnd = google.left(google.size() - 1) + QLatin1Char('x');
    // As many results, the site's first one elsewhere.
    QString otherResults = google;
    otherResults.replace(QLatin1String("www.example.com/products"), QLatin1String("www.example.com/elsewhere"));
    const QString site = QStringLiteral("example.com");
    Regex regex;
    // True when the long-lived parser and a new one agree. The long-lived one is captured by
    // reference, so each call goes on from the state the last one left.
    const auto same = [&](const QString &text) {
        return regex.getResultUrls(QStringLiteral("Google"), text, site) ==
               parse(QStringLiteral("Google"), {}, text, site);
    };
    // Goes from long to short and back, then to texts that differ inside or at the end. None of
    // them continues the one before it.
    for (const QString &text : {google, shorter, google, otherResults, changedEnd})
        QVERIFY(same(text));
    regex.appendPage(shorter);
    QVERIFY(same(regex.pages()));
    // A text from outside while the parser keeps pages of its own; the append and the check that
    // follow show that those pages are still in order.
    QVERIFY(same(google));
    regex.appendPage(google);
    QVERIFY(same(regex.pages()));
    // The copy becomes a shorter, earlier state of the kept pages once another page is added, and
    // must still be answered from its own content, not from that of the longer text.
    const QString copy = regex.pages();
    regex.appendPage(shorter);
    QVERIFY(same(copy));
    QVERIFY(same(regex.pages()));
}

void TestParser::keptPagesWithUnpairedSurrogates_data()
{
    QTest::addColumn<QStringList>("pages");
    const QString page = Fixtures::text(QStringLiteral("google-organic.html"));
    // First of the high surrogates, and below it the first of the low ones. Neither is a character
    // alone; high followed by low makes one valid character.
    const QString high(QChar(0xD800));
    const QString low(QChar(0xDC00));
    // The site's first result with a surrogate in its link, which the repair
    // of a broken text turns into a replacement character.
    const QString link = QStringLiteral("www.example.com/products/widgets.html");
    // replace() changes the string it is called on, so it works on a copy and leaves page whole
    // for the other rows. The surrogates land in the middle of "widgets".
    const auto broken = [&](const QString &surrogates) {
        return QString(page).replace(link, QStringLiteral("www.example.com/products/wid") + surrogates +
                                               QStringLiteral("gets.html"));
    };
    QTest::newRow("lone high surrogate in the second page") << QStringList{page, broken(high), page};
    QTest::newRow("lone low surrogate in the first page") << QStringList{broken(low), page};
    // A proper pair needs no repair and has to come through unchanged.
    QTest::newRow("pair in a link") << QStringList{page, broken(high + low), page};
    // Each page taken alone ends or begins with a broken character, but the joined text is valid.
    // A check that looked at pages one by one would repair something that isn't broken.
    QTest::newRow("pair split over two pages") << QStringList{page + high, low + page};
}

// Pages handed to the parser to keep are checked for unpaired surrogates once,
// as they come; the answers stay those of a scan of the whole text.
void TestParser::keptPagesWithUnpairedSurrogates()
{
    QFETCH(QStringList, pages);
    const QString engine = QStringLiteral("Google");
    Regex regex;
    QString text;
    for (const QString &page : std::as_const(pages)) {
        regex.appendPage(page);
        text += page;
        // The kept text is what was handed in, surrogates and all; a repair must not show in
        // pages().
        QCOMPARE(regex.pages(), text);
        for (const QString &site : kSites)
            QCOMPARE(regex.getResultUrls(engine, regex.pages(), site), parse(engine, {}, text, site));
    }
}

// A finished parser leaves its page buffer to the next one on the thread,
// which keeps its own pages alone in it, and never changes a copy taken of
// them.
void TestParser::pagesKeptAfterAnotherParser()
{
    const QString page = Fixtures::text(QStringLiteral("google-organic.html"));
    {
        // The inner block makes sure this parser is gone before the second one is made, which is
        // when its buffer can be passed on.
        Regex first;
        // Two other fixtures, each doubled, so the buffer holds more text than the second parser
        // puts in at first. Anything left of it would show in pages().
        for (const QString &other : {QStringLiteral("yahoo-title.html"), QStringLiteral("bing-organic.html")})
            first.appendPage(Fixtures::text(other).repeated(2));
        QCOMPARE(first.getResultUrls(QStringLiteral("Bing"), first.pages(), kSites.first()).isEmpty(), false);
    }
    Regex second;
    second.appendPage(page.left(1000));
    second.appendPage(page.mid(1000));
    QCOMPARE(second.pages(), page);
    // QString copies share their data until one is changed, so the append that follows must not
    // write into the text this copy still points to.
    const QString copy = second.pages();
    second.appendPage(page);
    QCOMPARE(copy, page);
    QCOMPARE(second.pages(), page + page);
    for (const QString &site : kSites) {
        QCOMPARE(second.getResultUrls(QStringLiteral("Google"), second.pages(), site),
                 parse(QStringLiteral("Google"), {}, page + page, site));
    }
}

// The compiled patterns are shared by every check of a run.
void TestParser::parsesOnManyThreadsAtOnce()
{
    // Eight rounds over the 13 fixtures make 104 jobs. Counting with the remainder keeps different
    // fixtures next to each other, so different patterns are in use at the same time.
    QList<int> jobs;
    for (int i = 0; i < 8 * fixtureChecks().size(); ++i)
        jobs << i % fixtureChecks().size();
    // Runs on the pool's threads, so it returns its findings and leaves QCOMPARE to the test's own
    // thread. Each parse() makes its own parser, which leaves the compiled patterns as the thing
    // shared.
    const auto answer = [](int index) {
        const Check &check = fixtureChecks().at(index);
        const QString text = Fixtures::text(QString::fromLatin1(check.fixture));
        ResultUrlList all;
        for (const QString &site : kSites)
            all += parse(QString::fromLatin1(check.engine), check.flags, text, site);
        return all;
    };
    // Worked out one after the other, before any other thread runs, as the measure for the
    // parallel answers.
    QList<ResultUrlList> expected;
    for (int i = 0; i < fixtureChecks().size(); ++i)
        expected << answer(i);
    QThreadPool pool;
    // A pool of its own with a fixed size, so the test runs up to eight jobs at once even on a
    // machine with fewer cores.
    pool.setMaxThreadCount(8);
    // blockingMapped() waits for all jobs and returns the results in the order of the input. That
    // is why answer i can be compared with the expectation for jobs.at(i).
    const QList<ResultUrlList> answers = QtConcurrent::blockingMapped(&pool, jobs, answer);
    for (int i = 0; i < answers.size(); ++i)
        QCOMPARE(answers.at(i), expected.at(jobs.at(i)));
}

void TestParser::pageDumpsOnlyWhenAskedAndWithoutKeys()
{
    ProgramOptions *options = ProgramOptions::instance();
    // The dump has to hide both kinds of key: the single Google key and each key of the
    // comma-separated list.
    options->setGoogleApiKey(QStringLiteral("AIzaSecretKey0123456789"));
    options->setDefaultApiKeyList(QStringLiteral("poolkey-one,poolkey-two"));
    // Holds the Google key and the second key of the list, so masking just the first entry would
    // not be enough. The rest of the address is there to show that it survives.
    const QString answer = QString::fromUtf8(
        R"({"url":"http://www.example.com/","next":"/ajax?key=AIzaSecretKey0123456789&id=poolkey-two"})");

    g_dumpLines.clear();
    g_previousHandler = qInstallMessageHandler(collectDumps);
    Regex regex;
    regex.setGoogleApiMode(true);
    regex.getResultUrls(QStringLiteral("Google"), answer, QStringLiteral("example.com"));
    // Without the filter rule the dump category writes nothing, though the page was parsed and has
    // a result.
    QVERIFY(g_dumpLines.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.check.dump.debug=true"));
    // Same parser and same text as before, now with dumps on. The answer must be the normal one:
    // masking applies to what is logged, not to what is parsed.
    QCOMPARE(regex.getResultUrls(QStringLiteral("Google"), answer, QStringLiteral("example.com")),
             (ResultUrlList{{1, "http://www.example.com/"}}));
    // The rules and the handler are global to the process. They are put back ahead of the checks
    // on the dump, because a failing check leaves the function at once.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(g_previousHandler);

    // A dump may come in several messages, so they are joined before searching.
    const QString dumped = g_dumpLines.join(QLatin1Char('\n'));
    QVERIFY(dumped.contains(QLatin1String("/ajax?key=<key>&id=<key>")));
    // Looks for the beginning of each key and not the whole, so a key masked only in part would be
    // noticed too.
    QVERIFY(!dumped.contains(QLatin1String("AIzaSecretKey")));
    QVERIFY(!dumped.contains(QLatin1String("poolkey")));
}

// Runs without a GUI on a QCoreApplication. The include after it is needed because TestParser, a
// class with Q_OBJECT, is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestParser)
#include "tst_parser.moc"

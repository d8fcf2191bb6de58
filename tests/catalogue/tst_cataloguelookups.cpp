/*
 * Compares the catalogue's lookup functions with tables of expected answers, many of them for keys
 * that must miss. Qt Test calls a slot ending in _data first to fill a table, then runs the slot
 * of the same name without that ending once per row. The rows go from single lookups by engine,
 * country or language to display names, which join several of those answers. Two slots have no
 * table: one walks the live catalogue, the other installs a translator for a moment. One
 * environment is built before the first test and shared until the last has finished.
 */
#include "catalogue/CatalogueLookups.h"
#include "catalogue/EngineCatalogue.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QTranslator>

#include <memory>

// The lookup tables: their defaults for texts that are no key, the rows whose
// values differ from the pattern of their neighbours, the two-key cases, and
// the display names built from them.
class TestCatalogueLookups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // The pairing of a data slot with its test goes by name alone, so rename both together. A test
    // that has lost its data slot would find no columns to fetch.
    void engineNames_data();
    void engineNames();
    void countryFlags_data();
    void countryFlags();
    void languageCodes_data();
    void languageCodes();
    void googleCountries_data();
    void googleCountries();
    void googleSuffixEndsInCountryCode();
    void bingRegionsAndMarkets_data();
    void bingRegionsAndMarkets();
    void yahooHostsAndLanguages_data();
    void yahooHostsAndLanguages();
    void aolAndAskHosts_data();
    void aolAndAskHosts();
    void displayNames_data();
    void displayNames();
    void displayNameSuffixFollowsLanguagePack();

private:
    // Null until initTestCase() and again after cleanupTestCase(). The test object owns it, and no
    // test here reads it: it just has to exist while they run.
    std::unique_ptr<TestEnvironment> m_env;
};

namespace {

// Stands in for a language pack: translates only the given source text.
class OneTextTranslator final : public QTranslator
{
public:
    // The translation is taken by value and moved into place, so the caller's string need not
    // outlive the call. The two other arguments are kept as bare pointers.
    OneTextTranslator(const char *context, const char *source, QString translation)
        : m_context(context)
        , m_source(source)
        , m_translation(std::move(translation))
    {}
    // A QTranslator with no file loaded reports itself empty, and installTranslator() then returns
    // false. Without this override the QVERIFY around the install would fail.
    bool isEmpty() const override { return false; }
    // A null result tells Qt that this translator has no answer, so the search goes on and ends at
    // the source text. That keeps other texts unchanged while the translator is installed. The
    // disambiguation and the plural count are ignored.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Compares contents, not addresses, because the same literal can have different addresses
        // in the library and in this test.
        return qstrcmp(context, m_context) == 0 && qstrcmp(source, m_source) == 0 ? m_translation : QString();
    }

private:
    // Borrowed, not copied: both texts must outlive the translator. String literals do.
    const char *m_context;
    const char *m_source;
    QString m_translation;
};

// Expected for the USA itself and for names the flag table does not know. Paths are compared as
// text, so the missing slash after the colon is part of the expected value.
const QString kUsFlag = QStringLiteral(":country/United-States.png");

} // namespace

// Qt Test runs this once, before the first data slot, so the catalogue calls made by the tests
// take place inside the environment.
void TestCatalogueLookups::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
}

// Runs after the last test but still inside the test run, so the environment goes away while the
// application object from QTEST_MAIN exists.
void TestCatalogueLookups::cleanupTestCase()
{
    m_env.reset();
}

// The number 0 is both Google's value and the default, so it cannot tell a hit from a miss. The
// icon path can: "Google" gives 0 with a path, "google" gives 0 with a null path.
void TestCatalogueLookups::engineNames_data()
{
    // QFETCH finds a column by this name and needs the same type, and the values of a row are
    // matched to the columns in this order. Change the three together.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("iconPath");

    QTest::newRow("Google") << QStringLiteral("Google") << 0 << QStringLiteral(":/engines/google.png");
    QTest::newRow("Yahoo") << QStringLiteral("Yahoo") << 1 << QStringLiteral(":/engines/yahoo.png");
    QTest::newRow("Bing") << QStringLiteral("Bing") << 2 << QStringLiteral(":/engines/bing.png");
    QTest::newRow("Ask") << QStringLiteral("Ask") << 3 << QStringLiteral(":/engines/ask.png");
    QTest::newRow("AOL") << QStringLiteral("AOL") << 4 << QStringLiteral(":/engines/aol.png");
    // A real hit, shown by the icon path, unlike the rows below that reach 0 by default. The
    // display name test expects no name for this engine, so the two lookups treat it differently.
    QTest::newRow("Caffeine counts as Google")
        << QStringLiteral("Caffeine") << 0 << QStringLiteral(":/engines/google.png");
    // From here on the keys miss: the match is exact in case, blanks and length. Loosening it, for
    // instance by trimming, would break "Google " and its neighbours.
    QTest::newRow("lower case") << QStringLiteral("google") << 0 << QString();
    QTest::newRow("upper case") << QStringLiteral("GOOGLE") << 0 << QString();
    QTest::newRow("mixed case AOL") << QStringLiteral("Aol") << 0 << QString();
    QTest::newRow("trailing blank") << QStringLiteral("Google ") << 0 << QString();
    QTest::newRow("whole entry") << QStringLiteral("Google_USA_English") << 0 << QString();
    QTest::newRow("empty") << QStringLiteral("") << 0 << QString();
    QTest::newRow("null") << QString() << 0 << QString();
}

void TestCatalogueLookups::engineNames()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, iconPath);

    // The cast lets the table hold a plain int, so the enumeration needs no metatype or printing
    // support in Qt Test. It also fixes the numeric values: reordering the enumeration fails here.
    QCOMPARE(int(searchEngineFromName(name)), number);
    const QString path = engineIconPath(name);
    QCOMPARE(path, iconPath);
    // QString's == treats null and empty as equal, so the comparison above would accept an empty
    // path for an unknown engine. This one insists on null.
    QCOMPARE(path.isNull(), iconPath.isNull());
    QCOMPARE(engineIcon(name).isNull(), iconPath.isNull());
    // The path starts with a colon and so names a Qt resource. Its existence shows that the image
    // is registered under that very name, which comparing strings cannot show.
    if (!iconPath.isNull())
        QVERIFY(QFile::exists(path));
}

// Path and icon have different defaults, hence the separate hasIcon column. For "usa" the path
// falls back to the flag of the USA, while the icon stays null.
void TestCatalogueLookups::countryFlags_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hasIcon");

    QTest::newRow("USA") << QStringLiteral("USA") << kUsFlag << true;
    QTest::newRow("blanks become hyphens")
        << QStringLiteral("United Kingdom") << QStringLiteral(":country/United-Kingdom.png") << true;
    QTest::newRow("Timor Leste") << QStringLiteral("Timor Leste") << QStringLiteral(":country/Timor-Leste.png") << true;
    // File names follow no single rule for blanks. Replacing blanks with hyphens in code would
    // give "Sri-Lanka.png" here and fail, and keeping them would fail for the United Kingdom
    // above.
    QTest::newRow("Sri Lanka keeps its blank")
        << QStringLiteral("Sri Lanka") << QStringLiteral(":country/Sri Lanka.png") << true;
    QTest::newRow("Saint Vincent keeps its blanks")
        << QStringLiteral("Saint Vincent and the Grenadines")
        << QStringLiteral(":country/Saint Vincent and the Grenadines.png") << true;
    // Here the key itself is written without blanks. The Google test below expects the spelling
    // with blanks to miss.
    QTest::newRow("name without blanks") << QStringLiteral("CentralAfricanRepublic")
                                         << QStringLiteral(":country/CentralAfricanRepublic.png") << true;
    // Reports show these two countries' own flags, the same as the views.
    QTest::newRow("Iceland") << QStringLiteral("Iceland") << QStringLiteral(":country/Iceland.png") << true;
    QTest::newRow("United Arab Emirates")
        << QStringLiteral("United Arab Emirates") << QStringLiteral(":country/United Arab Emirates.png") << true;
    // A walk over the catalogue's entries would never reach this country, so it needs a row of its
    // own in each country table.
    QTest::newRow("China, in no entry") << QStringLiteral("China") << QStringLiteral(":country/China.png") << true;
    QTest::newRow("drawn: Isle of Man") << QStringLiteral("Isle of Man") << QStringLiteral(":country/Isle-of-Man.png")
                                        << true;
    QTest::newRow("drawn: Jersey") << QStringLiteral("Jersey") << QStringLiteral(":country/Jersey.png") << true;
    QTest::newRow("lower case") << QStringLiteral("usa") << kUsFlag << false;
    QTest::newRow("trailing blank") << QStringLiteral("USA ") << kUsFlag << false;
    QTest::newRow("another name") << QStringLiteral("United States") << kUsFlag << false;
    // The file name with its hyphen is a value, not a key, so it misses although the image exists.
    QTest::newRow("file name as key") << QStringLiteral("United-Kingdom") << kUsFlag << false;
    QTest::newRow("area") << QStringLiteral("USA_English") << kUsFlag << false;
    QTest::newRow("whole entry") << QStringLiteral("Google_USA_English") << kUsFlag << false;
    QTest::newRow("empty") << QStringLiteral("") << kUsFlag << false;
    QTest::newRow("null") << QString() << kUsFlag << false;
}

void TestCatalogueLookups::countryFlags()
{
    QFETCH(QString, country);
    QFETCH(QString, path);
    QFETCH(bool, hasIcon);

    QCOMPARE(countryFlagPath(country), path);
    // The comparison above has already shown that the returned path equals this one, so the check
    // covers what callers get, the fallback image included.
    QVERIFY(QFile::exists(path));
    QCOMPARE(!countryFlagIcon(country).isNull(), hasIcon);
}

// One key goes to two lookups that fall back separately, the code to "en" and the restriction to
// "lang_en". A language can therefore hit in the first and miss in the second: Thai gives "th"
// with "lang_en".
void TestCatalogueLookups::languageCodes_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("restriction");

    QTest::newRow("English") << QStringLiteral("English") << QStringLiteral("en") << QStringLiteral("lang_en");
    QTest::newRow("Japanese") << QStringLiteral("Japanese") << QStringLiteral("ja") << QStringLiteral("lang_ja");
    QTest::newRow("no restriction row") << QStringLiteral("Thai") << QStringLiteral("th") << QStringLiteral("lang_en");
    QTest::newRow("Bahamas shares Bosnian's code")
        << QStringLiteral("Bahamas") << QStringLiteral("bs") << QStringLiteral("lang_en");
    QTest::newRow("Hebrew") << QStringLiteral("Hebrew") << QStringLiteral("iw") << QStringLiteral("lang_iw");
    // The restriction cannot be built by putting "lang_" before the code: "pt-BR" goes with
    // "lang_pt", while "zh-TW" further down keeps its region in "lang_zh-TW".
    QTest::newRow("Portuguese (Brazil)") << QStringLiteral("Portuguese (Brazil)") << QStringLiteral("pt-BR")
                                         << QStringLiteral("lang_pt");
    QTest::newRow("Portuguese (Portugal)")
        << QStringLiteral("Portuguese (Portugal)") << QStringLiteral("pt-PT") << QStringLiteral("lang_pt");
    QTest::newRow("Norwegian (Nynorsk)") << QStringLiteral("Norwegian (Nynorsk)") << QStringLiteral("nn")
                                         << QStringLiteral("lang_en");
    QTest::newRow("Montenegrin") << QStringLiteral("Montenegrin") << QStringLiteral("sr-ME")
                                 << QStringLiteral("lang_en");
    QTest::newRow("three letters") << QStringLiteral("Mauritian Creole") << QStringLiteral("mfe")
                                   << QStringLiteral("lang_en");
    // Differs from the code of the Chinese rows below in case alone. The comparison is
    // case-sensitive, so normalising the codes would fail here.
    QTest::newRow("Taiwan in lower case")
        << QStringLiteral("Taiwan") << QStringLiteral("zh-tw") << QStringLiteral("lang_en");
    QTest::newRow("Chinese(Traditional)")
        << QStringLiteral("Chinese(Traditional)") << QStringLiteral("zh-TW") << QStringLiteral("lang_zh-TW");
    // The catalogue's spelling, with a blank, is Chinese too.
    QTest::newRow("Chinese (Traditional)")
        << QStringLiteral("Chinese (Traditional)") << QStringLiteral("zh-TW") << QStringLiteral("lang_zh-TW");
    QTest::newRow("joke language") << QStringLiteral("Bork, bork, bork!") << QStringLiteral("xx-bork")
                                   << QStringLiteral("lang_en");
    // These keys miss in both lookups. The result looks the same as for English, so a caller
    // cannot tell an unknown language from that one.
    QTest::newRow("lower case") << QStringLiteral("japanese") << QStringLiteral("en") << QStringLiteral("lang_en");
    QTest::newRow("upper case") << QStringLiteral("JAPANESE") << QStringLiteral("en") << QStringLiteral("lang_en");
    QTest::newRow("leading blank") << QStringLiteral(" Japanese") << QStringLiteral("en") << QStringLiteral("lang_en");
    QTest::newRow("trailing blank") << QStringLiteral("Japanese ") << QStringLiteral("en") << QStringLiteral("lang_en");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("en") << QStringLiteral("lang_en");
    QTest::newRow("null") << QString() << QStringLiteral("en") << QStringLiteral("lang_en");
}

void TestCatalogueLookups::languageCodes()
{
    QFETCH(QString, language);
    QFETCH(QString, code);
    QFETCH(QString, restriction);

    QCOMPARE(languageCode(language), code);
    QCOMPARE(googleLanguageRestrict(language), restriction);
}

// The suffix is what follows "google." in the host, as in "co.uk" for google.co.uk. An unknown
// country gets "com" and "us", which is also the USA's own answer, so the first row would pass
// even without an entry for the USA.
void TestCatalogueLookups::googleCountries_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("code");

    QTest::newRow("USA is the generic domain")
        << QStringLiteral("USA") << QStringLiteral("com") << QStringLiteral("us");
    // The code follows the domain here, not ISO 3166, where the United Kingdom is GB. The test
    // that compares suffix endings with codes relies on this.
    QTest::newRow("United Kingdom uses uk")
        << QStringLiteral("United Kingdom") << QStringLiteral("co.uk") << QStringLiteral("uk");
    QTest::newRow("Japan") << QStringLiteral("Japan") << QStringLiteral("co.jp") << QStringLiteral("jp");
    QTest::newRow("Germany") << QStringLiteral("Germany") << QStringLiteral("de") << QStringLiteral("de");
    QTest::newRow("Bosnian") << QStringLiteral("Bosnian") << QStringLiteral("ba") << QStringLiteral("ba");
    QTest::newRow("China, in no entry") << QStringLiteral("China") << QStringLiteral("cn") << QStringLiteral("cn");
    // Countries that were sent "gl=us" get their own code.
    QTest::newRow("Sweden") << QStringLiteral("Sweden") << QStringLiteral("se") << QStringLiteral("se");
    QTest::newRow("Slovenia") << QStringLiteral("Slovenia") << QStringLiteral("si") << QStringLiteral("si");
    QTest::newRow("Croatia") << QStringLiteral("Croatia") << QStringLiteral("hr") << QStringLiteral("hr");
    QTest::newRow("Montenegro") << QStringLiteral("Montenegro") << QStringLiteral("me") << QStringLiteral("me");
    QTest::newRow("United Arab Emirates")
        << QStringLiteral("United Arab Emirates") << QStringLiteral("ae") << QStringLiteral("ae");
    QTest::newRow("Iceland") << QStringLiteral("Iceland") << QStringLiteral("is") << QStringLiteral("is");
    QTest::newRow("Tunisia") << QStringLiteral("Tunisia") << QStringLiteral("tn") << QStringLiteral("tn");
    QTest::newRow("Sri Lanka") << QStringLiteral("Sri Lanka") << QStringLiteral("lk") << QStringLiteral("lk");
    QTest::newRow("Estonia") << QStringLiteral("Estonia") << QStringLiteral("ee") << QStringLiteral("ee");
    // With a suffix of two labels the code equals the last one: "co.ke" goes with "ke".
    QTest::newRow("Kenya") << QStringLiteral("Kenya") << QStringLiteral("co.ke") << QStringLiteral("ke");
    QTest::newRow("with blanks where the key has none")
        << QStringLiteral("Central African Republic") << QStringLiteral("com") << QStringLiteral("us");
    QTest::newRow("lower case") << QStringLiteral("korea") << QStringLiteral("com") << QStringLiteral("us");
    QTest::newRow("trailing blank") << QStringLiteral("Timor Leste ") << QStringLiteral("com") << QStringLiteral("us");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("com") << QStringLiteral("us");
    QTest::newRow("null") << QString() << QStringLiteral("com") << QStringLiteral("us");
}

void TestCatalogueLookups::googleCountries()
{
    QFETCH(QString, country);
    QFETCH(QString, suffix);
    QFETCH(QString, code);

    QCOMPARE(googleDomainForCountry(country), suffix);
    QCOMPARE(googleCountryCode(country), code);
}

// Has no data slot and so runs once, over the live catalogue. The engine of an entry is not looked
// at, so a country added for another engine needs a Google row too: without one it gets "com" and
// "us", and "com" does not end in "us".
void TestCatalogueLookups::googleSuffixEndsInCountryCode()
{
    // Catches a suffix typed for the wrong country: outside the USA each
    // country's own domain ends in its code, and no two countries share one.
    QSet<QString> countries;
    // Field 1 is the country: "Google_United Kingdom_English" gives "United Kingdom". The set
    // folds together entries that differ in engine or language, which would otherwise trip the
    // duplicate check below.
    for (const QString &entry : searchEngineList())
        countries.insert(entry.section(QLatin1Char('_'), 1, 1));
    // China has lookup rows but no entry, so it is added by hand. The USA is taken out because its
    // suffix "com" does not end in its code "us".
    countries.insert(QStringLiteral("China"));
    countries.remove(QStringLiteral("USA"));

    QSet<QString> suffixes;
    // Iterating over a const view keeps the implicitly shared set from being asked to detach. The
    // order of a QSet is unspecified, so the country reported first can change between runs.
    for (const QString &country : std::as_const(countries)) {
        const QString suffix = googleDomainForCountry(country);
        // "co.uk" becomes "co" and "uk", and "de" stays a single label. split() returns at least
        // one part, even for an empty suffix, so last() below always has an element.
        const QStringList labels = suffix.split(QLatin1Char('.'));
        QVERIFY2(labels.size() <= 2, qPrintable(country));
        QVERIFY2(labels.last() == googleCountryCode(country), qPrintable(country + QLatin1String(": ") + suffix));
        // The message names the shared suffix, not the two countries. A failed QVERIFY2 leaves the
        // function, so further clashes show up after the first is mended.
        QVERIFY2(!suffixes.contains(suffix), qPrintable(suffix));
        suffixes.insert(suffix);
    }
}

// The region is the host label, as in uk.bing.com, and depends on the country alone. The market
// also takes the language, which changes the result for Canada in these rows. The defaults are
// "www" and "en-US".
void TestCatalogueLookups::bingRegionsAndMarkets_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("region");
    QTest::addColumn<QString>("market");

    QTest::newRow("USA") << QStringLiteral("USA") << QStringLiteral("English") << QStringLiteral("www")
                         << QStringLiteral("en-US");
    QTest::newRow("United Kingdom uses UK") << QStringLiteral("United Kingdom") << QStringLiteral("English")
                                            << QStringLiteral("uk") << QStringLiteral("en-UK");
    QTest::newRow("Canada English") << QStringLiteral("Canada") << QStringLiteral("English") << QStringLiteral("ca")
                                    << QStringLiteral("en-CA");
    QTest::newRow("Canada French") << QStringLiteral("Canada") << QStringLiteral("French") << QStringLiteral("ca")
                                   << QStringLiteral("fr-CA");
    // A half hit: the region is known, but the market has no row for this pair and falls back to
    // "en-US", not to one of Canada's own markets.
    QTest::newRow("Canada German") << QStringLiteral("Canada") << QStringLiteral("German") << QStringLiteral("ca")
                                   << QStringLiteral("en-US");
    QTest::newRow("Canada no language") << QStringLiteral("Canada") << QString() << QStringLiteral("ca")
                                        << QStringLiteral("en-US");
    QTest::newRow("language ignored elsewhere")
        << QStringLiteral("Germany") << QStringLiteral("French") << QStringLiteral("de") << QStringLiteral("de-DE");
    QTest::newRow("France with English") << QStringLiteral("France") << QStringLiteral("English")
                                         << QStringLiteral("fr") << QStringLiteral("fr-FR");
    // A market cannot be derived from the region by doubling it, as "de" and "de-DE" might
    // suggest: Norway pairs "no" with "nb-NO".
    QTest::newRow("Norway") << QStringLiteral("Norway") << QStringLiteral("English") << QStringLiteral("no")
                            << QStringLiteral("nb-NO");
    QTest::newRow("Israel") << QStringLiteral("Israel") << QStringLiteral("English") << QStringLiteral("il")
                            << QStringLiteral("he-IL");
    QTest::newRow("Indonesia in English")
        << QStringLiteral("Indonesia") << QStringLiteral("English") << QStringLiteral("id") << QStringLiteral("en-ID");
    // In this market "uk" is the language Ukrainian and "UA" the country. In the United Kingdom's
    // row the same two letters are the region.
    QTest::newRow("Ukraine") << QStringLiteral("Ukraine") << QStringLiteral("English") << QStringLiteral("ua")
                             << QStringLiteral("uk-UA");
    QTest::newRow("China, in no entry") << QStringLiteral("China") << QStringLiteral("English") << QStringLiteral("cn")
                                        << QStringLiteral("zh-CN");
    QTest::newRow("other engine's country")
        << QStringLiteral("Austria") << QStringLiteral("German") << QStringLiteral("www") << QStringLiteral("en-US");
    QTest::newRow("lower case") << QStringLiteral("united kingdom") << QStringLiteral("English")
                                << QStringLiteral("www") << QStringLiteral("en-US");
    QTest::newRow("trailing blank") << QStringLiteral("United Kingdom ") << QStringLiteral("English")
                                    << QStringLiteral("www") << QStringLiteral("en-US");
    QTest::newRow("short form") << QStringLiteral("UK") << QStringLiteral("English") << QStringLiteral("www")
                                << QStringLiteral("en-US");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("") << QStringLiteral("www")
                           << QStringLiteral("en-US");
    QTest::newRow("null") << QString() << QString() << QStringLiteral("www") << QStringLiteral("en-US");
}

void TestCatalogueLookups::bingRegionsAndMarkets()
{
    QFETCH(QString, country);
    QFETCH(QString, language);
    QFETCH(QString, region);
    QFETCH(QString, market);

    QCOMPARE(regionCodeForCountry(country), region);
    QCOMPARE(bingMarketCode(country, language), market);
}

// Unlike the other host lookups, this one has no generic fallback: an unknown country gives no
// host at all. The value still falls back to "en", so each row states the two results separately.
void TestCatalogueLookups::yahooHostsAndLanguages_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("value");

    const QString generic = QStringLiteral("search.yahoo.com");
    QTest::newRow("USA English") << QStringLiteral("USA") << QStringLiteral("English") << generic
                                 << QStringLiteral("en");
    QTest::newRow("USA Spanish") << QStringLiteral("USA") << QStringLiteral("Spanish") << generic
                                 << QStringLiteral("es");
    QTest::newRow("USA German") << QStringLiteral("USA") << QStringLiteral("German") << generic << QStringLiteral("en");
    QTest::newRow("Canada English") << QStringLiteral("Canada") << QStringLiteral("English")
                                    << QStringLiteral("ca.search.yahoo.com") << QStringLiteral("en");
    QTest::newRow("Canada French") << QStringLiteral("Canada") << QStringLiteral("French")
                                   << QStringLiteral("qc.search.yahoo.com") << QStringLiteral("fr");
    // Canada's host is chosen by language, "ca" for English and "qc" for French, so a known
    // country with a third language has no host either.
    QTest::newRow("Canada German") << QStringLiteral("Canada") << QStringLiteral("German") << QString()
                                   << QStringLiteral("en");
    QTest::newRow("Canada no language") << QStringLiteral("Canada") << QString() << QString() << QStringLiteral("en");
    // The language is ignored for Japan, and the value is "jp", not the language code "ja" that
    // languageCode() gives for Japanese.
    QTest::newRow("Japan's own domain") << QStringLiteral("Japan") << QStringLiteral("French")
                                        << QStringLiteral("search.yahoo.co.jp") << QStringLiteral("jp");
    // The host is found under "Brazil" and the value under "Brasil", so this row and the next each
    // combine one hit with one default.
    QTest::newRow("Brazil is keyed Brasil") << QStringLiteral("Brazil") << QStringLiteral("English")
                                            << QStringLiteral("br.search.yahoo.com") << QStringLiteral("en");
    QTest::newRow("Brasil") << QStringLiteral("Brasil") << QStringLiteral("English") << QString()
                            << QStringLiteral("pt");
    QTest::newRow("Greece has no language row") << QStringLiteral("Greece") << QStringLiteral("English")
                                                << QStringLiteral("gr.search.yahoo.com") << QStringLiteral("en");
    QTest::newRow("Ireland shares the UK site") << QStringLiteral("Ireland") << QStringLiteral("English")
                                                << QStringLiteral("uk.search.yahoo.com") << QStringLiteral("en");
    QTest::newRow("Malaysia's long label") << QStringLiteral("Malaysia") << QStringLiteral("English")
                                           << QStringLiteral("malaysia.search.yahoo.com") << QStringLiteral("ms");
    // The two-key cases lean opposite ways. In the Philippines English gives "en" and the other
    // language tested gives "tl"; in Indonesia Indonesian gives "id" and the other gives "en".
    QTest::newRow("Philippines English") << QStringLiteral("Philippines") << QStringLiteral("English")
                                         << QStringLiteral("ph.search.yahoo.com") << QStringLiteral("en");
    QTest::newRow("Philippines other") << QStringLiteral("Philippines") << QStringLiteral("Filipino")
                                       << QStringLiteral("ph.search.yahoo.com") << QStringLiteral("tl");
    QTest::newRow("Indonesia Indonesian") << QStringLiteral("Indonesia") << QStringLiteral("Indonesian")
                                          << QStringLiteral("id.search.yahoo.com") << QStringLiteral("id");
    QTest::newRow("Indonesia Javanese") << QStringLiteral("Indonesia") << QStringLiteral("Javanese")
                                        << QStringLiteral("id.search.yahoo.com") << QStringLiteral("en");
    QTest::newRow("value from the country") << QStringLiteral("France") << QStringLiteral("English")
                                            << QStringLiteral("fr.search.yahoo.com") << QStringLiteral("fr");
    QTest::newRow("Hong Kong") << QStringLiteral("Hong Kong") << QStringLiteral("English")
                               << QStringLiteral("hk.search.yahoo.com") << QStringLiteral("tzh");
    QTest::newRow("China, in no entry") << QStringLiteral("China") << QStringLiteral("English")
                                        << QStringLiteral("cn.search.yahoo.com") << QStringLiteral("en");
    QTest::newRow("lower case") << QStringLiteral("usa") << QStringLiteral("English") << QString()
                                << QStringLiteral("en");
    QTest::newRow("leading blank") << QStringLiteral(" USA") << QStringLiteral("Spanish") << QString()
                                   << QStringLiteral("en");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("") << QString() << QStringLiteral("en");
    QTest::newRow("null") << QString() << QString() << QString() << QStringLiteral("en");
}

void TestCatalogueLookups::yahooHostsAndLanguages()
{
    QFETCH(QString, country);
    QFETCH(QString, language);
    QFETCH(QString, host);
    QFETCH(QString, value);

    // For rows without a host this accepts null and empty alike, since QString's == does not tell
    // them apart.
    QCOMPARE(yahooHostForCountry(country, language), host);
    QCOMPARE(yahooLanguageCode(country, language), value);
}

// The two lookups share a key but miss separately, each falling back to its generic host. India
// and Brazil show one miss each, in opposite lookups. The USA's hosts equal the fallbacks.
void TestCatalogueLookups::aolAndAskHosts_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("aol");
    QTest::addColumn<QString>("ask");

    QTest::newRow("USA") << QStringLiteral("USA") << QStringLiteral("search.aol.com") << QStringLiteral("www.ask.com");
    QTest::newRow("Japan") << QStringLiteral("Japan") << QStringLiteral("search.aol.jp")
                           << QStringLiteral("jp.ask.com");
    QTest::newRow("United Kingdom") << QStringLiteral("United Kingdom") << QStringLiteral("search.aol.co.uk")
                                    << QStringLiteral("uk.ask.com");
    QTest::newRow("Germany, local label")
        << QStringLiteral("Germany") << QStringLiteral("suche.aol.de") << QStringLiteral("de.ask.com");
    QTest::newRow("India: AOL only") << QStringLiteral("India") << QStringLiteral("search.aol.in")
                                     << QStringLiteral("www.ask.com");
    QTest::newRow("Brazil: Ask only") << QStringLiteral("Brazil") << QStringLiteral("search.aol.com")
                                      << QStringLiteral("br.ask.com");
    QTest::newRow("lower case") << QStringLiteral("japan") << QStringLiteral("search.aol.com")
                                << QStringLiteral("www.ask.com");
    QTest::newRow("leading blank") << QStringLiteral(" Japan") << QStringLiteral("search.aol.com")
                                   << QStringLiteral("www.ask.com");
    QTest::newRow("empty") << QStringLiteral("") << QStringLiteral("search.aol.com") << QStringLiteral("www.ask.com");
    QTest::newRow("null") << QString() << QStringLiteral("search.aol.com") << QStringLiteral("www.ask.com");
}

void TestCatalogueLookups::aolAndAskHosts()
{
    QFETCH(QString, country);
    QFETCH(QString, aol);
    QFETCH(QString, ask);

    QCOMPARE(aolHostForCountry(country), aol);
    QCOMPARE(askHostForCountry(country), ask);
}

// An entry is engine, country and language joined by underscores. "Google_United Kingdom_English"
// gives the suffix "co.uk" and the code "en", hence "google.co.uk (en)". The code comes from the
// language text and not from Yahoo's own value: Yahoo in Canada with German shows "de", although
// yahooLanguageCode() gives "en" for that pair.
void TestCatalogueLookups::displayNames_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");

    QTest::newRow("Google") << QStringLiteral("Google_United Kingdom_English") << QStringLiteral("google.co.uk (en)");
    QTest::newRow("Google, language with parentheses")
        << QStringLiteral("Google_Brazil_Portuguese (Brazil)") << QStringLiteral("google.com.br (pt-BR)");
    QTest::newRow("Google, Chinese (Traditional)")
        << QStringLiteral("Google_Taiwan_Chinese (Traditional)") << QStringLiteral("google.com.tw (zh-TW)");
    // The label "search" is dropped from the middle of "qc.search.yahoo.com" as well as from the
    // front of Yahoo Japan's host.
    QTest::newRow("Yahoo loses its search label")
        << QStringLiteral("Yahoo_Canada_French") << QStringLiteral("qc.yahoo.com (fr)");
    QTest::newRow("Yahoo Japan") << QStringLiteral("Yahoo_Japan_English") << QStringLiteral("yahoo.co.jp (en)");
    QTest::newRow("Bing region") << QStringLiteral("Bing_United Kingdom_English") << QStringLiteral("uk.bing.com (en)");
    QTest::newRow("Bing USA loses www") << QStringLiteral("Bing_USA_English") << QStringLiteral("bing.com (en)");
    QTest::newRow("Ask USA loses www") << QStringLiteral("Ask_USA_English") << QStringLiteral("ask.com (en)");
    QTest::newRow("Ask region") << QStringLiteral("Ask_Japan_English") << QStringLiteral("jp.ask.com (en)");
    QTest::newRow("AOL loses its search label") << QStringLiteral("AOL_Japan_English") << QStringLiteral("aol.jp (en)");
    // The label "suche" stays, so what is removed is the exact label "search" and not whatever
    // comes first.
    QTest::newRow("AOL keeps a local label")
        << QStringLiteral("AOL_Germany_English") << QStringLiteral("suche.aol.de (en)");
    // Missing parts act as unknown keys: no country gives "com" and no language gives "en".
    QTest::newRow("engine name alone") << QStringLiteral("Google") << QStringLiteral("google.com (en)");
    QTest::newRow("no language") << QStringLiteral("Google_Japan") << QStringLiteral("google.co.jp (en)");
    // Everything after the second underscore counts as the language. "Japanese_x" is no key, so
    // the code is "en"; cutting at the third underscore would give "ja".
    QTest::newRow("underscores in the language")
        << QStringLiteral("Google_Japan_Japanese_x") << QStringLiteral("google.co.jp (en)");
    // With no host for this pair, just the suffix is left, including its leading blank.
    QTest::newRow("Yahoo without a host") << QStringLiteral("Yahoo_Canada_German") << QStringLiteral(" (de)");
    QTest::newRow("AOL country without a row")
        << QStringLiteral("AOL_Brazil_English") << QStringLiteral("aol.com (en)");
    QTest::newRow("Bing country without a row")
        << QStringLiteral("Bing_Austria_German") << QStringLiteral("bing.com (de)");
    // No name is expected here, although searchEngineFromName() maps this engine to Google. That
    // number is also 0 for unknown engines, so choosing the name by it alone would give
    // "google_USA_English" a Google name as well.
    QTest::newRow("Caffeine has no name") << QStringLiteral("Caffeine_USA_English") << QString();
    QTest::newRow("engine in lower case") << QStringLiteral("google_USA_English") << QString();
    QTest::newRow("engine in upper case") << QStringLiteral("GOOGLE_USA_English") << QString();
    QTest::newRow("empty engine") << QStringLiteral("_USA_English") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestCatalogueLookups::displayNames()
{
    QFETCH(QString, entry);
    QFETCH(QString, name);

    QCOMPARE(engineDisplayName(entry), name);
}

void TestCatalogueLookups::displayNameSuffixFollowsLanguagePack()
{
    // Context and source text must match the lookup's own translation call to the letter,
    // including the leading blank. If either changes there, the pack no longer applies and the
    // names keep their round brackets.
    OneTextTranslator pack("QObject", " (%1)", QStringLiteral(" [%1]"));
    QVERIFY(QCoreApplication::installTranslator(&pack));

    // The host is an address and never comes from the pack, Bing's included.
    const QString google = engineDisplayName(QStringLiteral("Google_Japan_Japanese"));
    const QString bing = engineDisplayName(QStringLiteral("Bing_Canada_French"));
    // Both names are finished strings by now, so removing the pack does not alter them. A failed
    // QCOMPARE leaves the function, so removing it first takes it out whatever the outcome.
    QCoreApplication::removeTranslator(&pack);

    // The code is filled in after the translation: " [%1]" with "ja" becomes " [ja]". Two engines
    // are checked so that the suffix is known to follow the pack for both.
    QCOMPARE(google, QStringLiteral("google.co.jp [ja]"));
    QCOMPARE(bing, QStringLiteral("ca.bing.com [fr]"));
}

// Supplies main() and creates the application object before the tests run, which
// installTranslator() depends on. The moc output is included below because the Q_OBJECT class is
// defined in a source file, and it must come after that class.
QTEST_MAIN(TestCatalogueLookups)
#include "tst_cataloguelookups.moc"

/*
 * Qt Test suite that checks the list from searchEngineList() in two ways: its shape, meaning
 * grammar, order and counts, and what the lookup functions return for its entries. An entry is one
 * string, engine_country_language, and the tests split it at the underscores to get the lookup
 * arguments. Qt Test calls the private slots in order of declaration, with initTestCase first and
 * cleanupTestCase last. A failed check leaves only the current test function or data row, so the
 * rest still run.
 */
#include "catalogue/CatalogueLookups.h"
#include "catalogue/EngineCatalogue.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

#include <memory>

// The catalogue itself, and every one of its entries run through every lookup
// its engine uses: a typing slip in any table shows up here as a default.
class TestEngineCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void entriesHaveTheirGrammar();
    void entriesStandInEngineRuns();
    void countriesAndLanguagesCount();
    // The _data suffix ties this slot to everyEntryResolves: it supplies the rows and is not run
    // as a test of its own.
    void everyEntryResolves_data();
    void everyEntryResolves();
    void everyPictureIsCompiledIn();

private:
    // Held from initTestCase to cleanupTestCase, so it is destroyed while the application object
    // made by QTEST_MAIN still exists.
    std::unique_ptr<TestEnvironment> m_env;
};

namespace {

// The order matters: everyEntryResolves compares a name's index here with the integer value of
// searchEngineFromName().
const QStringList kEngines = {QStringLiteral("Google"), QStringLiteral("Yahoo"), QStringLiteral("Bing"),
                              QStringLiteral("Ask"), QStringLiteral("AOL")};

// Collects the different values of one entry field: 0 is the engine, 1 the country, 2 the
// language. value() yields an empty string for an absent field, where at() would assert.
QSet<QString> distinctFields(int index)
{
    QSet<QString> result;
    for (const QString &entry : searchEngineList())
        result.insert(entry.split(QLatin1Char('_')).value(index));
    return result;
}

} // namespace

void TestEngineCatalogue::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    ProgramOptions::instance()->setDefault();
}

void TestEngineCatalogue::cleanupTestCase()
{
    m_env.reset();
}

void TestEngineCatalogue::entriesHaveTheirGrammar()
{
    // Three non-empty parts of letters, blanks and parentheses, no blank at an
    // edge or doubled: stored forms join ids with ",", ":" and "#".
    static const QRegularExpression part(QStringLiteral("^[A-Za-z()]+( [A-Za-z()]+)*$"));
    QSet<QString> seen;
    for (const QString &entry : searchEngineList()) {
        const QStringList parts = entry.split(QLatin1Char('_'));
        // split() keeps empty parts, so "Google__English" still counts three here and is caught by
        // the pattern below, which needs at least one character.
        QVERIFY2(parts.size() == 3, qPrintable(entry));
        for (const QString &field : parts)
            QVERIFY2(part.match(field).hasMatch(), qPrintable(entry));
        QVERIFY2(kEngines.contains(parts.first()), qPrintable(entry));
        QVERIFY2(!seen.contains(entry), qPrintable(entry));
        seen.insert(entry);
    }
}

// Pins the list's length, the order of its engine runs and the indexes where they start. Adding or
// removing an entry means changing the total, that engine's run length and the start of each later
// run.
void TestEngineCatalogue::entriesStandInEngineRuns()
{
    const QStringList &list = searchEngineList();
    // Must come first: a mismatch returns here, which keeps the at(position) calls below inside
    // the list, as the run lengths also add up to 438.
    QCOMPARE(list.size(), 438);

    // Each engine one run, in picker order, starting where the pickers expect.
    const QList<QPair<QString, int>> runs = {{QStringLiteral("Google"), 327},
                                             {QStringLiteral("Yahoo"), 35},
                                             {QStringLiteral("Bing"), 46},
                                             {QStringLiteral("Ask"), 12},
                                             {QStringLiteral("AOL"), 18}};
    // Carries on across the runs and is not reset for each engine.
    int position = 0;
    for (const auto &run : runs) {
        for (int i = 0; i < run.second; ++i, ++position)
            QVERIFY2(list.at(position).startsWith(run.first + QLatin1Char('_')), qPrintable(list.at(position)));
    }

    QCOMPARE(list.at(0), QStringLiteral("Google_USA_English"));
    // Each start is the sum of the run lengths before it: 327, then 327 + 35 = 362, 362 + 46 = 408
    // and 408 + 12 = 420. The last index is 420 + 18 - 1 = 437.
    QCOMPARE(list.at(327), QStringLiteral("Yahoo_USA_English"));
    QCOMPARE(list.at(362), QStringLiteral("Bing_USA_English"));
    QCOMPARE(list.at(408), QStringLiteral("Ask_USA_English"));
    QCOMPARE(list.at(420), QStringLiteral("AOL_United Kingdom_English"));
    QCOMPARE(list.at(437), QStringLiteral("AOL_Taiwan_English"));
    // Icelandic must come directly before English. If both were absent, the test would compare 0
    // with -1 and still fail.
    QVERIFY(list.indexOf(QStringLiteral("Google_Iceland_Icelandic")) + 1 ==
            list.indexOf(QStringLiteral("Google_Iceland_English")));

    // Within a run a country's entries stand together.
    for (const QString &engine : kEngines) {
        QStringList countries;
        for (const QString &entry : list) {
            const QStringList parts = entry.split(QLatin1Char('_'));
            // A country is recorded only when it differs from the one before, so neighbouring
            // entries for Canada in two languages add it once. If Canada came back after another
            // country, the check below would find it already recorded.
            if (parts.first() == engine && (countries.isEmpty() || countries.last() != parts.at(1))) {
                QVERIFY2(!countries.contains(parts.at(1)), qPrintable(engine + QLatin1Char(' ') + parts.at(1)));
                countries.append(parts.at(1));
            }
        }
    }
}

void TestEngineCatalogue::countriesAndLanguagesCount()
{
    const QSet<QString> countries = distinctFields(1);
    const QSet<QString> languages = distinctFields(2);
    QCOMPARE(countries.size(), 156);
    QCOMPARE(languages.size(), 84);
    QStringList sorted = countries.values();
    sorted.sort();
    QCOMPARE(sorted.first(), QStringLiteral("Afghanistan"));
    QCOMPARE(sorted.last(), QStringLiteral("Zimbabwe"));

    // Every area of the other engines also stands under Google.
    QSet<QString> googleAreas;
    for (const QString &entry : searchEngineList()) {
        if (entry.startsWith(QLatin1String("Google_")))
            googleAreas.insert(entry.section(QLatin1Char('_'), 1));
    }
    // Equal to the length of the Google run, so no country and language pair occurs twice there.
    // section() from field 1 keeps both, as in "Iceland_English".
    QCOMPARE(googleAreas.size(), 327);
    for (const QString &entry : searchEngineList())
        QVERIFY2(googleAreas.contains(entry.section(QLatin1Char('_'), 1)), qPrintable(entry));

    const QStringList &list = searchEngineList();
    QVERIFY(list.contains(QStringLiteral("Yahoo_Canada_French")));
    QVERIFY(list.contains(QStringLiteral("Bing_Canada_French")));
    QVERIFY(!list.contains(QStringLiteral("AOL_USA_English")));
    // The exact list also shows that no other engine has an entry for Austria.
    QCOMPARE(list.filter(QStringLiteral("_Austria_")), QStringList{QStringLiteral("Google_Austria_German")});
}

void TestEngineCatalogue::everyEntryResolves_data()
{
    QTest::addColumn<QString>("entry");
    // One row per entry, named after it, so a failure names the entry and the remaining rows still
    // run.
    for (const QString &entry : searchEngineList())
        QTest::newRow(qPrintable(entry)) << entry;
}

void TestEngineCatalogue::everyEntryResolves()
{
    QFETCH(QString, entry);
    const QStringList parts = entry.split(QLatin1Char('_'));
    const QString &engine = parts.at(0);
    const QString &country = parts.at(1);
    const QString &language = parts.at(2);
    const bool usa = country == QLatin1String("USA");

    // Ties the enumerator values to the order of kEngines.
    QCOMPARE(int(searchEngineFromName(engine)), int(kEngines.indexOf(engine)));
    QVERIFY(QFile::exists(engineIconPath(engine)));
    QVERIFY(!engineIcon(engine).isNull());

    // A QIcon of a missing resource is not null: check the file.
    const QString flag = countryFlagPath(country);
    QVERIFY2(QFile::exists(flag), qPrintable(flag));
    // Only USA may map to this flag; for another country it would mean the lookup had fallen back.
    QVERIFY(usa || flag != QLatin1String(":country/United-States.png"));
    QVERIFY(!countryFlagIcon(country).isNull());

    // "en" is both English's code and the default.
    const QString code = languageCode(language);
    QVERIFY2(language == QLatin1String("English") || code != QLatin1String("en"), qPrintable(language));

    // Values that are right for USA are rejected for other countries, since there they would point
    // to a missing table row. Yahoo's host is only checked for not being empty.
    if (engine == QLatin1String("Google")) {
        QVERIFY(usa || googleDomainForCountry(country) != QLatin1String("com"));
        QVERIFY(usa || googleCountryCode(country) != QLatin1String("us"));
    } else if (engine == QLatin1String("Yahoo")) {
        QVERIFY(!yahooHostForCountry(country, language).isEmpty());
    } else if (engine == QLatin1String("Bing")) {
        QVERIFY(usa || regionCodeForCountry(country) != QLatin1String("www"));
        QVERIFY(usa || bingMarketCode(country, language) != QLatin1String("en-US"));
    } else if (engine == QLatin1String("Ask")) {
        QVERIFY(usa || askHostForCountry(country) != QLatin1String("www.ask.com"));
    } else {
        // No exception for USA is needed, as the list has no AOL_USA_English entry.
        QVERIFY(aolHostForCountry(country) != QLatin1String("search.aol.com"));
    }

    const QString name = engineDisplayName(entry);
    // The name must end with the language code in parentheses, " (en)" for an English entry.
    QVERIFY2(name.endsWith(QLatin1String(" (") + code + QLatin1Char(')')), qPrintable(name));
    QVERIFY2(!name.startsWith(QLatin1Char(' ')), qPrintable(name));

    // The blank in the phrase tests the encoding: QUrlQuery turns %20 back into a blank but leaves
    // a plus sign as it is, so "rank+tracker" would fail the comparison below.
    const QUrl page = resultPageUrl(engine, QStringLiteral("rank tracker"), country, language, 15);
    QVERIFY(page.isValid());
    QCOMPARE(page.scheme(), QStringLiteral("http"));
    QVERIFY(!page.host().isEmpty());
    QCOMPARE(
        QUrlQuery(page).queryItemValue(engine == QLatin1String("Yahoo") ? QStringLiteral("p") : QStringLiteral("q")),
        QStringLiteral("rank tracker"));
}

void TestEngineCatalogue::everyPictureIsCompiledIn()
{
    // Reports copy these files, so they must be real 16-pixel-wide images.
    QStringList flags;
    for (const QString &country : distinctFields(1))
        flags.append(countryFlagPath(country));
    flags.append(countryFlagPath(QStringLiteral("China")));
    // Given as a path because the grammar allows no hyphen in an entry's country.
    flags.append(QStringLiteral(":country/Guinea-Bissau.png"));
    for (const QString &path : std::as_const(flags)) {
        const QImage image(path);
        // QImage is null when the file is missing or cannot be decoded, so this asks more than
        // QFile::exists().
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.width(), 16);
    }

    for (const QString &engine : kEngines) {
        const QImage logo(engineIconPath(engine));
        QVERIFY2(!logo.isNull(), qPrintable(engine));
        QCOMPARE(logo.size(), QSize(16, 16));
    }
    QVERIFY(QFile::exists(QStringLiteral(":/engines/google.png")));
    QVERIFY(!QImage(QStringLiteral(":pollwick.png")).isNull());
}

// The class is declared in a .cpp file, so the moc output has to be included here for its
// meta-object code to be compiled.
QTEST_MAIN(TestEngineCatalogue)
#include "tst_enginecatalogue.moc"

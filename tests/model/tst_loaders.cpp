/*
 * Checks the loaders of SqlDb, which read profiles, keywords and rank rows from the database into
 * KeywordProject, Keyword and EngineItem objects. The tests fill a database through the fixture,
 * by SqlDb's own calls, by raw SQL or by a generator, then load it back and compare order, field
 * values, positions and ownership. Each run of a test begins with a new fixture, a clock held at a
 * fixed time and default options, so options are set inside the test before the load that depends
 * on them. Loaded objects become children of the QObject handed to the loader, and go when it
 * does. Where several loaders cover the same rows, one serves as the reference for another, or a
 * plain SQL query does.
 */
#include "model/EffectiveEntries.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"

#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString kUrl = QStringLiteral("a.com");
const QString kEmpty(QLatin1String(""));

// Joins engine name and language with "_", the form in which the entry lists of profiles and
// groups are written, so a loaded list can be compared with a configured one directly, order
// included.
QStringList entriesOf(const QList<EngineItem *> &items)
{
    QStringList entries;
    for (const EngineItem *item : items)
        entries.append(item->engineName + QLatin1Char('_') + item->language);
    return entries;
}

// Keeps the order of the list, since most callers use it to check sorting rather than mere
// presence.
QStringList namesOf(const QList<Keyword *> &keywords)
{
    QStringList names;
    for (const Keyword *keyword : keywords)
        names.append(keyword->getName());
    return names;
}

// Every field a rank row gives a record, a null text told from an empty one.
QString describe(const EngineItem *item)
{
    // The positions of the item (profileIndex, keywordIndex, engineIndex) are left out on purpose
    // of the text: two loads can place the same row differently, and the tests that care compare
    // positions separately.
    QStringList fields;
    for (const QString *text : {&item->keyword, &item->engineName, &item->language, &item->lupUrl, &item->lupTime,
                                &item->nupUrl, &item->nupTime, &item->profileUrl, &item->note})
        fields.append(text->isNull() ? QStringLiteral("<null>") : QLatin1Char('\'') + *text + QLatin1Char('\''));
    // Competitor results are joined with "|" while rows store them separated by commas, so a
    // stored "c1,,c2" that was split properly shows as "c1|c2", and one left unsplit would stand
    // out.
    fields << QString::number(item->lupRank) << QString::number(item->nupRank)
           << item->competitorResults.join(QLatin1Char('|'));
    return fields.join(QLatin1Char(' '));
}

// Pairs the keyword with the time of the newest check, which is enough to tell rows apart in tests
// where one keyword has several rows, and shows grouping and time order in one list.
QStringList timesOf(const QList<EngineItem *> &items)
{
    QStringList times;
    for (const EngineItem *item : items)
        times.append(item->keyword + QLatin1Char(' ') + item->nupTime);
    return times;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot named like a test with "_data"
// added supplies its rows, and the test body then runs once for each row.
class TstLoaders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and, for tests with data, before each row, so rows and
    // options written for one case do not reach the next.
    void init();
    void cleanup();

    void order_data();
    void order();
    void twinRowsOfAnOlderFile();
    void newestRowPerEntry();
    void groupEngineMode_data();
    void groupEngineMode();
    void positionsLeadBackToTheResult_data();
    void positionsLeadBackToTheResult();
    void profileReadEqualsKeywordReads_data();
    void profileReadEqualsKeywordReads();
    void eachLoadBelongsToItsOwner();
    void periodBounds();
    void newestRowsOfAProfile();
    void rowsGroupedUnderKeywords_data();
    void rowsGroupedUnderKeywords();
    void periodRowsAsStored();
    void keywordsWithTheirRows();
    void effectiveEngineItems_data();
    void effectiveEngineItems();

private:
    // Asks the fixture at each call instead of keeping the pointer, so that after
    // m_fixture->reopen() the tests work on the newly opened database.
    SqlDb *db() const { return m_fixture->db(); }
    // With engines left null the profile gets no entry list from this helper, a state that several
    // tests need: loaders that work by entries then have nothing to load.
    void addProfile(const QString &url, const QString &engines = QString());
    // The creation time and sort id are QVariants so that a test can pass an empty QVariant and
    // have NULL stored, as for a keyword without a place in the customised order.
    void addKeyword(const QString &url, const QString &name, const QVariant &created, const QVariant &sortId);

    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestClock> m_clock;
};

void TstLoaders::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    // This time shows up in expected values: a result made in memory for an entry without a row
    // carries 2024-04-15 09:30:00, and so does the creation time of keywords added through
    // addKeywords(). Changing it means changing those expectations too.
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 4, 15), QTime(9, 30)));
    // As the program starts: keywords by text, profiles in creation order.
    ProgramOptions::instance()->setDefault();
}

void TstLoaders::cleanup()
{
    // Released in the reverse of the order in init(), so the clock set up on top of the fixture is
    // gone before the fixture is.
    m_clock.reset();
    m_fixture.reset();
}

void TstLoaders::addProfile(const QString &url, const QString &engines)
{
    // The project object is only a carrier for the URL and lives on the stack; the tests read
    // profiles back from the database instead of holding on to this one.
    KeywordProject project;
    project.setUrl(url);
    // A failing QVERIFY in a helper returns from the helper alone. The test is recorded as failed
    // but its body goes on, so later failures in the same test may be mere consequences of this
    // one.
    QVERIFY(db()->addProject(&project));
    // Tests for null, not for emptiness: a caller passing an empty but non-null list would have it
    // written, while one passing nothing leaves the profile as addProject() made it.
    if (!engines.isNull())
        QVERIFY(db()->setProfileEngines(url, engines));
}

void TstLoaders::addKeyword(const QString &url, const QString &name, const QVariant &created, const QVariant &sortId)
{
    // Goes around SqlDb::addKeywords() with a plain INSERT, because the ordering tests must choose
    // the creation time and sort id themselves, and the clock would give keywords added the usual
    // way one and the same time.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, sort_id) "
                                           "VALUES(?, ?, ?, ?)"),
                            {url, created, name, sortId}));
}

void TstLoaders::order_data()
{
    // The two numbers are the option values for the profile list and the keyword list. In these
    // rows 0, 1 and 2 stand for profiles by creation, by URL and customised, while 0 for keywords
    // means creation time and 99 is used for order by text.
    QTest::addColumn<int>("sortProfiles");
    QTest::addColumn<int>("sortKeywords");
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QStringList>("allKeywords");
    QTest::addColumn<QStringList>("oneProfile"); // of b.com by the rule of the keyword loaders
    QTest::addColumn<QStringList>("withRanks");  // of b.com by loadKeywords, which ignores sortKeywordsBy

    // Profiles created b, a, C; sort ids b 2, C 1, a none. Keywords created
    // Zulu, alpha, zeta (b.com) and mid (a.com); sort ids zeta 0, alpha 1.
    QTest::newRow("created, by text") << 0 << 99 << QStringList{"b.com", "a.com", "C.com"}
                                      << QStringList{"Zulu", "alpha", "mid", "zeta"}
                                      << QStringList{"Zulu", "alpha", "zeta"} << QStringList{"Zulu", "alpha", "zeta"};
    // Comparison is by character code, so upper case comes before lower case: "C.com" precedes
    // "a.com", and "Zulu" precedes "alpha". Sorting without regard to case would give a different
    // list in both columns.
    QTest::newRow("by URL, by text") << 1 << 99 << QStringList{"C.com", "a.com", "b.com"}
                                     << QStringList{"Zulu", "alpha", "mid", "zeta"}
                                     << QStringList{"Zulu", "alpha", "zeta"} << QStringList{"Zulu", "alpha", "zeta"};
    // Rows without a sort id come first, then the ids ascending. For keywords that gives Zulu and
    // mid, both without an id and so by text, then zeta with 0 and alpha with 1. The customised
    // profile order thus also decides the keyword order when keywords are not sorted by creation
    // time.
    QTest::newRow("customised") << 2 << 99 << QStringList{"a.com", "C.com", "b.com"}
                                << QStringList{"Zulu", "mid", "zeta", "alpha"} << QStringList{"Zulu", "zeta", "alpha"}
                                << QStringList{"Zulu", "zeta", "alpha"};
    QTest::newRow("created, by creation time")
        << 0 << 0 << QStringList{"b.com", "a.com", "C.com"} << QStringList{"Zulu", "alpha", "zeta", "mid"}
        << QStringList{"Zulu", "alpha", "zeta"} << QStringList{"Zulu", "alpha", "zeta"};
    // The one row where the last two columns differ. The keyword loaders follow the creation time,
    // Zulu, alpha, zeta, while loadKeywords() still goes by the sort ids, which puts zeta (0)
    // before alpha (1).
    QTest::newRow("customised, by creation time")
        << 2 << 0 << QStringList{"a.com", "C.com", "b.com"} << QStringList{"Zulu", "alpha", "zeta", "mid"}
        << QStringList{"Zulu", "alpha", "zeta"} << QStringList{"Zulu", "zeta", "alpha"};
}

void TstLoaders::order()
{
    QFETCH(int, sortProfiles);
    QFETCH(int, sortKeywords);
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, allKeywords);
    QFETCH(QStringList, oneProfile);
    QFETCH(QStringList, withRanks);

    // The single entry gives each keyword of b.com exactly one result in loadKeywords() although
    // no rank row exists, which the size check at the end relies on.
    addProfile(QStringLiteral("b.com"), QStringLiteral("Google_USA_English"));
    addProfile(QStringLiteral("a.com"));
    addProfile(QStringLiteral("C.com"));
    QVERIFY(db()->setProfileSortId(QStringLiteral("b.com"), 2));
    QVERIFY(db()->setProfileSortId(QStringLiteral("C.com"), 1));
    const QString b = QStringLiteral("b.com");
    // Written as zeta, Zulu, alpha, a sequence that equals none of the expected orders, so a
    // loader that returned rows as stored would fail in each data row.
    addKeyword(b, QStringLiteral("zeta"), QStringLiteral("2024-01-03 10:00:00"), 0);
    addKeyword(b, QStringLiteral("Zulu"), QStringLiteral("2024-01-01 10:00:00"), QVariant());
    addKeyword(b, QStringLiteral("alpha"), QStringLiteral("2024-01-02 10:00:00"), 1);
    addKeyword(QStringLiteral("a.com"), QStringLiteral("mid"), QStringLiteral("2024-01-04 10:00:00"), QVariant());
    ProgramOptions::instance()->setSortProfileListBy(sortProfiles);
    // Both options are set after the rows are written and before the first load, since the loaders
    // are expected to read them when they sort.
    ProgramOptions::instance()->setSortKeywordsBy(sortKeywords);

    QObject owner;
    QStringList urls;
    for (const KeywordProject *project : db()->getAllProjects(&owner))
        urls.append(project->getUrl());
    QCOMPARE(urls, profiles);
    QCOMPARE(namesOf(db()->loadAllKeywords(&owner)), allKeywords);
    QCOMPARE(namesOf(db()->loadProfileKeywords(b, &owner)), oneProfile);
    // No rank rows exist, so the period given here plays no part in the outcome: keywords without
    // rows in the period are returned as well, and in the same order as by loadProfileKeywords().
    QCOMPARE(
        namesOf(db()->loadKeywordsWithRecords(b, QStringLiteral("2024-01-01"), QStringLiteral("2024-02-01"), &owner)),
        oneProfile);
    QCOMPARE(namesOf(db()->loadKeywordsWithRecordsInRange(b, QStringLiteral("2024-01-01"), QStringLiteral("2024-02-01"),
                                                          &owner)),
             oneProfile);
    // The 4 is a profile position chosen by the caller. The loader does not work it out from the
    // database but copies it into the results, which is why it can differ from the real place of
    // b.com in the list.
    const QList<Keyword *> loaded = db()->loadKeywords(b, 4, &owner);
    QCOMPARE(namesOf(loaded), withRanks);
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        QCOMPARE(loaded.at(i)->getEngineItems().size(), 1);
        // keywordIndex counts from 0 in the order of the returned list, so it has to be assigned
        // after sorting; numbering by row id would break in all these cases.
        QCOMPARE(loaded.at(i)->getEngineItems().first()->keywordIndex, int(i));
        QCOMPARE(loaded.at(i)->getEngineItems().first()->profileIndex, 4);
    }
}

// Older versions could not always create the unique indexes: the first row
// of a profile or keyword makes the record.
void TstLoaders::twinRowsOfAnOlderFile()
{
    // Built by raw statements in a file of its own, because the database of the fixture cannot be
    // assumed to accept twin rows. The tables here have no unique index and lack later columns
    // such as sort_id and engines.
    const QString old = m_fixture->env().filePath(QStringLiteral("twins.db"));
    QVERIFY(RankDbFixture::writeFile(
        old,
        {QStringLiteral("CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT "
                        "NULL, create_time VARCHAR(20), keyword_count INTEGER)"),
         QStringLiteral("CREATE TABLE keywords(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_id VARCHAR(100) NOT NULL, "
                        "create_time VARCHAR(20), keyword_name VARCHAR(50) NOT NULL)"),
         QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count) VALUES('a.com', 'first', 1), "
                        "('A.com', 'other', 2), ('a.com', 'second', 3)"),
         QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('a.com', '1', 'k'), "
                        "('a.com', '2', 'K'), ('b.com', '3', 'k'), ('a.com', '4', 'k')")}));
    // From here on db() works on the old file. Opening it must succeed in spite of the twins, and
    // the loads below depend on columns that the CREATE statements do not contain.
    QVERIFY(m_fixture->reopen(old)->isOpen());

    QObject owner;
    const QList<KeywordProject *> projects = db()->getAllProjects(&owner);
    // Three rows give two profiles: the third repeats the URL of the first and is passed over,
    // while "A.com" differs in case and stands as a profile of its own. The creation time "first"
    // and count 1 show which twin was kept.
    QCOMPARE(projects.size(), 2);
    QCOMPARE(projects.at(0)->getUrl(), kUrl);
    QCOMPARE(projects.at(0)->getCreateTime(), QStringLiteral("first"));
    QCOMPARE(projects.at(0)->getKeywordCount(), 1);
    QCOMPARE(projects.at(1)->getUrl(), QStringLiteral("A.com"));

    // Order by creation time makes the expected list follow the stored times 1, 2, 3. The row with
    // time 4 repeats profile and keyword of the first and drops out; "K" and the "k" of the other
    // profile stay, as twins must match in both parts and in case.
    ProgramOptions::instance()->setSortKeywordsBy(0);
    QStringList keywords;
    for (const Keyword *keyword : db()->loadAllKeywords(&owner))
        keywords.append(keyword->getProfileUrl() + QLatin1Char('/') + keyword->getName() + QLatin1Char('/') +
                        keyword->getCreateTime());
    QCOMPARE(keywords, (QStringList{"a.com/k/1", "a.com/K/2", "b.com/k/3"}));
    // The same two keywords come in opposite orders: loadKeywords() ignores the creation time
    // option and sorts by text, so "K" precedes "k", whereas the period loader in the next check
    // obeys it and puts time 1 before time 2.
    QCOMPARE(namesOf(db()->loadKeywords(kUrl, 0, &owner)), (QStringList{"K", "k"}));
    QCOMPARE(namesOf(db()->loadKeywordsWithRecords(kUrl, QStringLiteral("2024-01-01"), QStringLiteral("2024-01-02"),
                                                   &owner)),
             (QStringList{"k", "K"}));
}

void TstLoaders::newestRowPerEntry()
{
    // The last entry is spelt with a small "g" on purpose, so that it can be told from rows
    // written under "Google" further down.
    addProfile(kUrl, QStringLiteral("Google_USA_English,Bing_USA_English,Yahoo_USA_English,google_USA_Spanish"));
    const QString keyword = QStringLiteral("red shoes");
    const QString google = QStringLiteral("Google_USA_English");
    // The rows for this entry are written out of time order, with the newest, 04-12, second.
    // Picking the first or the last row written, or the highest rank number, would therefore give
    // the wrong result.
    QVERIFY(m_fixture->addRankRow(kUrl, keyword, google, QStringLiteral("2024-04-10 08:00:00"), 9));
    QVERIFY(m_fixture->addRankRow(kUrl, keyword, google, QStringLiteral("2024-04-12 08:00:00"), 4,
                                  QStringLiteral("b.com( # )3,,c.com( # )0")));
    QVERIFY(m_fixture->addRankRow(kUrl, keyword, google, QStringLiteral("2024-04-11 08:00:00"), 6));
    QVERIFY(m_fixture->addRankRow(kUrl, keyword, google, kEmpty, kEmpty));
    // Fills the previous-check columns and the note of the row that has to win, so that the test
    // can tell whether the whole row is taken over or just its newest-check part.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE engines SET lup_rank=11, lup_url='http://a.com/old', "
                                           "lup_time='2024-04-11 08:00:00', note='n' WHERE nup_time='2024-04-12 "
                                           "08:00:00'")));
    // Bing has only the row made before its first check.
    QVERIFY(m_fixture->addRankRow(kUrl, keyword, QStringLiteral("Bing_USA_English"), kEmpty, kEmpty));
    // Rows of an entry the profile does not list, and of the listed one in
    // another letter case, load nothing.
    QVERIFY(m_fixture->addRankRow(kUrl, keyword, QStringLiteral("Ask_USA_English"),
                                  QStringLiteral("2024-04-14 08:00:00"), 1));
    // This row matches the listed "google_USA_Spanish" except for case. If it were accepted, the
    // fourth result would show rank 2 instead of a result made in memory.
    QVERIFY(m_fixture->addRankRow(kUrl, keyword, QStringLiteral("Google_USA_Spanish"),
                                  QStringLiteral("2024-04-14 08:00:00"), 2));
    // Another profile's rows of the same keyword text.
    QVERIFY(m_fixture->addRankRow(QStringLiteral("b.com"), keyword, google, QStringLiteral("2024-04-14 08:00:00"), 3));

    QObject owner;
    // 3 and 7 are arbitrary positions. Neither matches the database, where there is one profile,
    // so the checks in the loop show that they are passed through unchanged.
    const QList<EngineItem *> items = db()->getKeywordEngineItems(kUrl, 3, keyword, 7, &owner);
    QCOMPARE(entriesOf(items),
             (QStringList{"Google_USA_English", "Bing_USA_English", "Yahoo_USA_English", "google_USA_Spanish"}));
    for (int i = 0; i < items.size(); ++i) {
        const EngineItem *item = items.at(i);
        QCOMPARE(item->parent(), &owner);
        QCOMPARE(item->profileIndex, 3);
        QCOMPARE(item->keywordIndex, 7);
        // The position in the entry list, which holds for entries without any row as well. It is
        // what later leads from a finished check back to its result.
        QCOMPARE(item->engineIndex, i);
        QCOMPARE(item->keyword, keyword);
        QCOMPARE(item->profileUrl, kUrl);
    }

    const EngineItem *newest = items.at(0);
    QCOMPARE(newest->nupRank, 4);
    QCOMPARE(newest->nupTime, QStringLiteral("2024-04-12 08:00:00"));
    // Not given in this test: addRankRow() forms the URL from profile and keyword, the blank in
    // the keyword kept as it is.
    QCOMPARE(newest->nupUrl, QStringLiteral("http://a.com/red shoes"));
    QCOMPARE(newest->lupRank, 11);
    QCOMPARE(newest->lupUrl, QStringLiteral("http://a.com/old"));
    QCOMPARE(newest->lupTime, QStringLiteral("2024-04-11 08:00:00"));
    QCOMPARE(newest->note, QStringLiteral("n"));
    // The stored text has an empty part between its two commas. It yields no result, so two are
    // left of three parts.
    QCOMPARE(newest->competitorResults, (QStringList{"b.com( # )3", "c.com( # )0"}));

    // A stored row takes precedence over a result made in memory, even if no check has filled it.
    // Its time therefore is not the time of the clock, unlike that of the two entries checked
    // next.
    const EngineItem *unchecked = items.at(1);
    QCOMPARE(unchecked->nupTime, kEmpty);
    QCOMPARE(unchecked->nupRank, 0);
    QCOMPARE(unchecked->lupRank, 0);

    // Entries without a row get a result that exists only in memory, stamped now.
    for (const EngineItem *fresh : {items.at(2), items.at(3)}) {
        QCOMPARE(fresh->nupTime, QStringLiteral("2024-04-15 09:30:00"));
        QCOMPARE(fresh->lupTime, kEmpty);
        QCOMPARE(fresh->nupRank, 0);
        QCOMPARE(fresh->lupRank, 0);
        QCOMPARE(fresh->nupUrl, kEmpty);
        QCOMPARE(fresh->lupUrl, kEmpty);
        QCOMPARE(fresh->note, kEmpty);
        QVERIFY(fresh->competitorResults.isEmpty());
    }
    // An entry text is divided at its first "_": "google_USA_Spanish" gives the engine "google"
    // and the language "USA_Spanish", which keeps its own underscore. The case is taken from the
    // entry list.
    QCOMPARE(items.at(3)->engineName, QStringLiteral("google"));
    QCOMPARE(items.at(3)->language, QStringLiteral("USA_Spanish"));
    // Four rows of Google_USA_English and one each of Bing, Ask and Google_USA_Spanish make seven.
    // The count would be nine if the load had stored the two results it made in memory.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=?"), {kUrl}).toInt(), 7);

    // No entry list and no rows: no results.
    addProfile(QStringLiteral("bare.com"));
    QVERIFY(db()->getKeywordEngineItems(QStringLiteral("bare.com"), 0, keyword, 0, &owner).isEmpty());
}

void TstLoaders::groupEngineMode_data()
{
    QTest::addColumn<bool>("groupMode");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");
    // The fallback for all rows except the group with entries: whether the mode is off, the
    // group's list is empty or missing, or the keyword has no group, the profile's own entries
    // apply.
    const QStringList profile{"Google_USA_English", "Bing_USA_English"};
    QTest::newRow("mode off: the group is not read") << false << QStringLiteral("g") << profile;
    // The group lists Yahoo, which the profile does not, and omits Bing. The result therefore has
    // to be the group's list in place of the profile's, neither a union nor an intersection of the
    // two.
    QTest::newRow("group with entries") << true << QStringLiteral("g")
                                        << QStringList{"Yahoo_USA_English", "Google_USA_English"};
    QTest::newRow("group with an empty list") << true << QStringLiteral("empty") << profile;
    QTest::newRow("group without a list") << true << QStringLiteral("unlisted") << profile;
    QTest::newRow("no group") << true << QString() << profile;
}

void TstLoaders::groupEngineMode()
{
    QFETCH(bool, groupMode);
    QFETCH(QString, group);
    QFETCH(QStringList, expected);

    // No rank rows are written in this test, so the results are the ones made in memory, one for
    // each effective entry. That makes the loaded entries a direct picture of the list that was
    // chosen.
    addProfile(kUrl, QStringLiteral("Google_USA_English,Bing_USA_English"));
    QVERIFY(db()->addKeywords({QStringLiteral("k")}, kUrl));
    // The lists are stored for "g" and "empty" alone. The data row "unlisted" assigns the keyword
    // to a group for which nothing was stored.
    QVERIFY(db()->setGroupEngines(kUrl, QStringLiteral("g"), {"Yahoo_USA_English", "Google_USA_English"}));
    QVERIFY(db()->setGroupEngines(kUrl, QStringLiteral("empty"), {}));
    QVERIFY(db()->setKeywordGroup(kUrl, QStringLiteral("k"), group));
    ProgramOptions::instance()->setIsEnableGroupEngineMode(groupMode);

    QObject owner;
    const QList<Keyword *> keywords = db()->loadKeywords(kUrl, 0, &owner);
    QCOMPARE(keywords.size(), 1);
    QCOMPARE(entriesOf(keywords.first()->getEngineItems()), expected);
    // Compares pointers, not contents: the keyword's own choice of effective results must be the
    // very objects the loader gave it, in the same order. If loader and Keyword read the entry
    // list differently, positions would no longer fit.
    QCOMPARE(keywords.first()->getEffectiveEngineItems(), keywords.first()->getEngineItems());
    // An EffectiveEntries object can be handed in to serve several reads. The result has to be the
    // same as in the load above, which was made without one.
    EffectiveEntries entries(db());
    QCOMPARE(entriesOf(db()->getKeywordEngineItems(kUrl, 0, QStringLiteral("k"), 0, &owner, &entries)), expected);
}

void TstLoaders::positionsLeadBackToTheResult_data()
{
    // Both modes run the same checks, since group entries change how many results a keyword has
    // and so shift what engineIndex refers to.
    QTest::addColumn<bool>("groupMode");
    QTest::newRow("profile entries") << false;
    QTest::newRow("group engine mode") << true;
}

// The start-up load as the main window runs it. A finished check finds its
// result again through the three positions, and each result holds the newest
// row of its entry.
void TstLoaders::positionsLeadBackToTheResult()
{
    QFETCH(bool, groupMode);
    // The first three figures return in the counts below: 4 profiles, 10 keywords in each and 4
    // entries per profile.
    const RankFixtureGenerator generator({4, 10, 4, 5, 1, 1});
    QString error;
    QVERIFY2(generator.write(db()->database(), &error), qPrintable(error));
    // An entry listed twice, and a profile ordered by its sort ids.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE projects SET engines = engines || ',Google_USA_English' WHERE "
                                           "pro_url=?"),
                            {RankFixtureGenerator::profileUrl(2)}));
    ProgramOptions::instance()->setIsEnableGroupEngineMode(groupMode);
    ProgramOptions::instance()->setSortProfileListBy(2);

    QObject owner;
    const QList<KeywordProject *> projects = db()->getAllProjects(&owner);
    QCOMPARE(projects.size(), 4);
    // The profiles come sorted while the keywords come as one list across profiles, so they are
    // matched by URL. The lookup result is used without a test for null, which requires that each
    // keyword belongs to a loaded profile.
    QHash<QString, KeywordProject *> byUrl;
    for (KeywordProject *project : projects)
        byUrl.insert(project->getUrl(), project);
    for (Keyword *keyword : db()->loadAllKeywords(&owner))
        byUrl.value(keyword->getProfileUrl())->addKeyword(keyword);
    // One object for the whole load, created after the options and entry lists have been set. It
    // is used again in the checks below, so no entry list may change in between.
    EffectiveEntries entries(db());
    QList<EngineItem *> loaded;
    // p is the position in the sorted list, not an id. Results carry it as profileIndex, so they
    // are valid just as long as the list of profiles keeps this order; the same goes for k and the
    // keywords of a profile.
    for (int p = 0; p < projects.size(); ++p) {
        const QList<Keyword *> keywords = projects.at(p)->getKeywords();
        QCOMPARE(keywords.size(), 10);
        for (int k = 0; k < keywords.size(); ++k) {
            const QList<EngineItem *> items = db()->getKeywordEngineItems(
                projects.at(p)->getUrl(), p, keywords.at(k)->getName(), k, &owner, &entries);
            // Must come before the checks below, as the effective results of a keyword are chosen
            // from the results set here.
            keywords.at(k)->setEngineItems(items);
            loaded += items;
        }
    }
    // Keywords in group "Brand" (0, 3, 6, 9) check its three entries when
    // the mode is on, the others the profile's four.
    QCOMPARE(loaded.size(), groupMode ? 4 * (4 * 3 + 6 * 4) : 4 * 10 * 4);

    // Takes the way back that a finished check takes: profile position, keyword position, then
    // position among the effective results. Comparing pointers makes sure it ends at the same
    // object and not at an equal one, both with the shared entries and without.
    for (const EngineItem *item : loaded) {
        const Keyword *keyword = projects.at(item->profileIndex)->getKeywords().at(item->keywordIndex);
        QCOMPARE(keyword->getEffectiveEngineItems(&entries).at(item->engineIndex), item);
        QCOMPARE(keyword->getEffectiveEngineItems().at(item->engineIndex), item);
        // Finds the expected row by a separate statement for this one entry. Of rows with the same
        // time the higher id is taken, so the reference has a definite answer; without any row it
        // yields null, and the clock's time is expected.
        const QVariant newest = m_fixture->value(
            QStringLiteral("SELECT nup_time FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                           "language=? ORDER BY nup_time DESC, id DESC LIMIT 1"),
            {item->profileUrl, item->keyword, item->engineName, item->language});
        QCOMPARE(item->nupTime, newest.isNull() ? QStringLiteral("2024-04-15 09:30:00") : newest.toString());
    }

    // One profile rebuilt alone gives the same results in the same places.
    const QList<Keyword *> rebuilt = db()->loadKeywords(projects.at(2)->getUrl(), 2, &owner);
    QCOMPARE(namesOf(rebuilt), namesOf(projects.at(2)->getKeywords()));
    for (int k = 0; k < rebuilt.size(); ++k) {
        const QList<EngineItem *> items = rebuilt.at(k)->getEngineItems();
        QCOMPARE(rebuilt.at(k)->getEffectiveEngineItems(), items);
        // The rebuilt results are new objects, so they are compared by keyword and check time,
        // entry by entry, instead of by pointer.
        QCOMPARE(timesOf(items), timesOf(projects.at(2)->getKeywords().at(k)->getEngineItems()));
        for (const EngineItem *item : items)
            QCOMPARE(item->keywordIndex, k);
    }
}

void TstLoaders::profileReadEqualsKeywordReads_data()
{
    // Group entries are tested as well, because then the keywords of one profile can need
    // different entries while the rows are read for the profile as a whole.
    QTest::addColumn<bool>("groupMode");
    QTest::newRow("profile entries") << false;
    QTest::newRow("group engine mode") << true;
}

// The start-up load reads a profile's newest rows per entry; every keyword
// gets what its own statement gives, row for row, whatever the file holds.
void TstLoaders::profileReadEqualsKeywordReads()
{
    QFETCH(bool, groupMode);
    const RankFixtureGenerator generator({3, 12, 3, 20, 1, 0});
    QString error;
    QVERIFY2(generator.write(db()->database(), &error), qPrintable(error));
    // The unusual rows all go to the first profile. The other two keep what the generator wrote
    // and show that ordinary data passes the same comparison.
    const QString url = RankFixtureGenerator::profileUrl(0);
    const QString google = QStringLiteral("Google_USA_English");
    const auto keyword = [](int k) { return RankFixtureGenerator::keywordText(0, k); };
    // One time shared by the rows added below, so that several of them tie and the rule for equal
    // times decides which one is loaded.
    const QString newest = generator.lastDay().toString(Qt::ISODate) + QStringLiteral(" 23:00:00");
    // An entry listed twice, one whose rows have no engine name, and one
    // without rows.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE projects SET engines = engines || ',' || ? WHERE pro_url=?"),
                            {QStringLiteral("Google_USA_English,_Solo,Bing_Nowhere"), url}));
    // Twin rows of one time, which only a file without its unique index holds:
    // the later one counts, whatever the ranks.
    QVERIFY(m_fixture->exec(QStringLiteral("DROP INDEX newIndex2")));
    // This index has to be dropped first, as the two rows agree in profile, keyword, entry and
    // time. Their ranks fall from 8 to 7, so choosing by the higher rank number would pick the
    // earlier row and be noticed.
    QVERIFY(m_fixture->addRankRow(url, keyword(1), google, newest, 8));
    QVERIFY(m_fixture->addRankRow(url, keyword(1), google, newest, 7));
    // A row whose engine name holds "_" makes the same entry text; of two
    // such rows of one time, the higher engine name counts.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, "
                                           "pro_url) VALUES(?, 'Google_USA', 'English', 3, ?, ?)"),
                            {keyword(2), newest, url}));
    // 'Google_USA' with 'English' and 'Google' with 'USA_English' both read as Google_USA_English.
    // This row is written second and has the higher id, so deciding by id and deciding by engine
    // name lead to different rows.
    QVERIFY(m_fixture->addRankRow(url, keyword(2), google, newest, 6));
    // Rows without an engine name, NULL and empty.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, "
                                           "pro_url) VALUES(?, NULL, 'Solo', 4, ?, ?), (?, '', 'Solo', 5, ?, ?)"),
                            {keyword(3), newest, url, keyword(4), newest, url}));
    // A keyword checked on an entry only long ago, one only made, never
    // checked, and one without any row.
    QVERIFY(m_fixture->exec(
        QStringLiteral("DELETE FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name='Bing' "
                       "AND nup_time>?"),
        {url, keyword(5), QString(generator.firstDay().toString(Qt::ISODate) + QStringLiteral(" 23:59"))}));
    // Leaves keywords 6 and 7 without rows. Keyword 6 then gets back one row without a check time,
    // while 7 stays bare, which covers both kinds of unchecked keyword.
    QVERIFY(m_fixture->exec(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND keyword_id IN (?, ?)"),
                            {url, keyword(6), keyword(7)}));
    QVERIFY(m_fixture->addRankRow(url, keyword(6), google, QString(QLatin1String(""))));
    // Newer rows of an entry the profile does not list.
    QVERIFY(m_fixture->addRankRow(url, keyword(8), QStringLiteral("Ask_USA_English"), newest, 2));
    ProgramOptions::instance()->setIsEnableGroupEngineMode(groupMode);

    for (int p = 0; p < 3; ++p) {
        const QString profile = RankFixtureGenerator::profileUrl(p);
        QObject owner;
        QStringList names;
        for (const Keyword *keyword : db()->loadProfileKeywords(profile, &owner))
            names.append(keyword->getName());
        // A keyword given twice, and one the profile does not have.
        names << names.first() << QStringLiteral("not a keyword");
        EffectiveEntries entries(db());
        // A separate owner for the profile read alone. The keywords and the reference results
        // belong to the other one, so the children counted at the end are those of this single
        // load.
        QObject load;
        // Returns one list of results per given name, in the order of the names. A repeated name
        // gets a list of its own, and a name without rows still takes its place, so that k keeps
        // pointing at the right keyword.
        const QList<QList<EngineItem *>> results = db()->getProfileEngineItems(profile, p, names, &load, &entries);
        QCOMPARE(results.size(), names.size());
        qsizetype items = 0;
        for (int k = 0; k < names.size(); ++k) {
            // The reference: one read per keyword, without the shared entries. For the name the
            // profile does not have, it defines what the profile read must give too.
            const QList<EngineItem *> expected = db()->getKeywordEngineItems(profile, p, names.at(k), k, &owner);
            QCOMPARE(results.at(k).size(), expected.size());
            for (int i = 0; i < expected.size(); ++i) {
                const EngineItem *item = results.at(k).at(i);
                // Compares texts that tell null from empty, which QCOMPARE on two QStrings would
                // not do, as Qt treats a null and an empty string as equal.
                QCOMPARE(describe(item), describe(expected.at(i)));
                QCOMPARE(item->parent(), &load);
                QCOMPARE(item->profileIndex, p);
                // The repeated name is the interesting case here: its second list must carry its
                // own position and not that of its first appearance, so the two lists cannot share
                // records.
                QCOMPARE(item->keywordIndex, k);
                QCOMPARE(item->engineIndex, i);
            }
            items += expected.size();
        }
        // Rows read and passed over leave no record behind.
        QCOMPARE(load.children().size(), items);
    }
}

// Loads freed one after another leave nothing behind: not with the database,
// not with the owner beyond what the load returned.
void TstLoaders::eachLoadBelongsToItsOwner()
{
    const RankFixtureGenerator generator({2, 3, 2, 3, 1, 1});
    QString error;
    QVERIFY2(generator.write(db()->database(), &error), qPrintable(error));
    // A rank row whose keyword is gone: the grouped loaders build it and drop it.
    QVERIFY(m_fixture->addRankRow(RankFixtureGenerator::profileUrl(0), QStringLiteral("removed"),
                                  QStringLiteral("Google_USA_English"),
                                  generator.firstDay().toString(Qt::ISODate) + QStringLiteral(" 10:00:00")));
    // The range starts at the first generated day and, as the loaders expect, ends with the day
    // after the last one.
    const QString from = generator.firstDay().toString(Qt::ISODate);
    const QString to = generator.lastDay().addDays(1).toString(Qt::ISODate);

    // A QPointer turns null when its object is destroyed, which makes it possible to ask after the
    // fact whether a record was freed. Plain pointers would be dangling by then.
    QList<QPointer<QObject>> previous;
    auto *current = new QObject;
    // Two owners overlap as in a reload: the new load is complete before the old owner is deleted.
    // At the end of a round "previous" holds the records of "current"; in the first round it is
    // still empty.
    for (int load = 0; load < 10; ++load) {
        auto *next = new QObject;
        QList<QObject *> records;
        for (KeywordProject *project : db()->getAllProjects(next))
            records.append(project);
        const QList<Keyword *> keywords = db()->loadAllKeywords(next);
        for (Keyword *keyword : keywords) {
            records.append(keyword);
            for (EngineItem *item :
                 db()->getKeywordEngineItems(keyword->getProfileUrl(), 0, keyword->getName(), 0, next))
                records.append(item);
        }
        // Among the rows of this period is the one of the missing keyword. It is not returned, so
        // it would show as one child too many in the count below if the loader left it with the
        // owner.
        for (EngineItem *item : db()->getAllRecordsInRange(from, to, next))
            records.append(item);
        for (EngineItem *item : db()->getProfileRecordsInRange(RankFixtureGenerator::profileUrl(0), from, to, next))
            records.append(item);
        for (Keyword *keyword : db()->loadKeywordsWithRecords(RankFixtureGenerator::profileUrl(1), from, to, next)) {
            records.append(keyword);
            // Results reached through a keyword are counted too, because they are direct children
            // of the owner and not of the keyword that lists them.
            for (EngineItem *item : keyword->getEngineItems())
                records.append(item);
        }
        // Equal numbers mean that the owner holds what the loaders returned and nothing else; a
        // helper object or a dropped row left behind would make the left side larger.
        QCOMPARE(next->children().size(), records.size());
        QVERIFY(db()->children().isEmpty());

        // Must come before the check of "previous", which asks whether deleting this owner took
        // its records along. Only then may the list be filled with the records of the owner that
        // has just become current.
        delete current;
        current = next;
        for (const QPointer<QObject> &record : std::as_const(previous))
            QVERIFY(record.isNull());
        previous.clear();
        for (QObject *record : std::as_const(records))
            previous.append(record);
    }
    // The records of the last round have not been checked yet, as the loop tests a load one round
    // after making it.
    delete current;
    for (const QPointer<QObject> &record : std::as_const(previous))
        QVERIFY(record.isNull());
}

// The first day and the day after the last, as the callers pass them.
void TstLoaders::periodBounds()
{
    addProfile(kUrl, QStringLiteral("Google_USA_English"));
    QVERIFY(db()->addKeywords({QStringLiteral("k")}, kUrl));
    const QString google = QStringLiteral("Google_USA_English");
    // The first and the fourth time lie just outside the period, one second before it begins and
    // at the midnight when it ends. The order is mixed so that sorting by time and the order of
    // writing give different lists.
    for (const char *time : {"2024-03-31 23:59:59", "2024-04-12 23:59:59", "2024-04-01 00:00:00", "2024-04-13 00:00:00",
                             "2024-04-06 10:00:00"})
        QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k"), google, QLatin1String(time), 5,
                                      QStringLiteral("b.com( # )2")));
    const QString from = QStringLiteral("2024-04-01");
    // Times compare as text, where a shorter text sorts before a longer one it begins. So
    // "2024-04-12 23:59:59" is below "2024-04-13", but "2024-04-13 00:00:00" is above it, and the
    // upper bound takes in the last day entirely without the next midnight.
    const QString to = QStringLiteral("2024-04-13");
    // In the order the rows were written where the statement orders by
    // keyword only.
    const QStringList inside{"k 2024-04-12 23:59:59", "k 2024-04-01 00:00:00", "k 2024-04-06 10:00:00"};

    QObject owner;
    // The reader for one keyword sorts by time and fills in the competitor results. The readers
    // below differ in one or both points, and these checks pin the differences down.
    const QList<EngineItem *> keywordRows = db()->getKeywordRecordsInRange(kUrl, QStringLiteral("k"), from, to, &owner);
    QCOMPARE(timesOf(keywordRows),
             (QStringList{"k 2024-04-01 00:00:00", "k 2024-04-06 10:00:00", "k 2024-04-12 23:59:59"}));
    QCOMPARE(keywordRows.first()->competitorResults, QStringList{"b.com( # )2"});

    QList<EngineItem *> entryRows = db()->getEngineRecordsInRange(kUrl, from, to, google, &owner);
    QCOMPARE(timesOf(entryRows), inside);
    // The reader for one entry leaves the competitor results empty although the rows hold them, so
    // callers that need competitors have to use another reader.
    QVERIFY(entryRows.first()->competitorResults.isEmpty());
    // The entry is matched with regard to case, as in the load of newest rows: a small "g" finds
    // nothing.
    QVERIFY(db()->getEngineRecordsInRange(kUrl, from, to, QStringLiteral("google_USA_English"), &owner).isEmpty());

    QCOMPARE(timesOf(db()->getProfileRecordsInRange(kUrl, from, to, &owner)), inside);
    QCOMPARE(timesOf(db()->getAllRecordsInRange(from, to, &owner)),
             (QStringList{"k 2024-04-01 00:00:00", "k 2024-04-06 10:00:00", "k 2024-04-12 23:59:59"}));
    // Bounds given in the wrong order are not swapped; no time is both above the later and below
    // the earlier one, so the result is empty.
    QVERIFY(db()->getKeywordRecordsInRange(kUrl, QStringLiteral("k"), to, from, &owner).isEmpty());
}

void TstLoaders::newestRowsOfAProfile()
{
    // Two entries and the three keywords added next set the number of rows that
    // getProfileRecords() looks at: 2 times 3, the six newest.
    addProfile(kUrl, QStringLiteral("Google_USA_English,Bing_USA_English"));
    QVERIFY(db()->addKeywords({QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}, kUrl));
    QObject owner;
    // With keywords and entries but no rows the list is empty. Unlike the reader for a single
    // keyword, this one makes no results in memory for unchecked entries.
    QVERIFY(db()->getProfileRecords(kUrl, &owner).isEmpty());

    // k3 is not checked on the last day, so the six newest rows reach back to
    // an earlier check of k1; a row of an unlisted entry counts but loads nothing.
    for (const char *day : {"2024-04-10", "2024-04-11"}) {
        for (const char *keyword : {"k1", "k2", "k3"}) {
            for (const char *entry : {"Google_USA_English", "Bing_USA_English"})
                QVERIFY(m_fixture->addRankRow(kUrl, QLatin1String(keyword), QLatin1String(entry),
                                              QLatin1String(day) + QStringLiteral(" 08:00:00"), 1));
        }
    }
    // Moves the second check of k1 and k2 to 04-12, which leaves k3 with 04-11 as its newest. The
    // ids stay as written, and they matter for rows with equal times.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE engines SET nup_time='2024-04-12 08:00:00' WHERE nup_time LIKE "
                                           "'2024-04-11%' AND keyword_id<>'k3'")));
    QVERIFY(
        m_fixture->exec(QStringLiteral("UPDATE engines SET nup_time='2024-04-10 09:00:00' WHERE keyword_id='k1' AND "
                                       "nup_time LIKE '2024-04-10%' AND engine_name='Google'")));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k2"), QStringLiteral("Ask_USA_English"),
                                  QStringLiteral("2024-04-11 09:00:00"), 1));
    // Newest first, the six rows are the four of 04-12, the Ask row of 04-11 09:00 and one of the
    // two k3 rows of 08:00. Ask is not listed and loads nothing, so five remain. Among equal times
    // the later written row leads, hence k2 before k1.
    QCOMPARE(timesOf(db()->getProfileRecords(kUrl, &owner)),
             (QStringList{"k2 2024-04-12 08:00:00", "k2 2024-04-12 08:00:00", "k1 2024-04-12 08:00:00",
                          "k1 2024-04-12 08:00:00", "k3 2024-04-11 08:00:00"}));

    // No keywords, or no entries: nothing.
    addProfile(QStringLiteral("b.com"), QStringLiteral("Google_USA_English"));
    QVERIFY(m_fixture->addRankRow(QStringLiteral("b.com"), QStringLiteral("gone"), QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-04-11 09:00:00"), 1));
    // The profile has an entry and a matching row, but the keyword of that row is not in its list,
    // so there is no keyword a result could belong to.
    QVERIFY(db()->getProfileRecords(QStringLiteral("b.com"), &owner).isEmpty());
    addProfile(QStringLiteral("c.com"));
    QVERIFY(db()->addKeywords({QStringLiteral("k")}, QStringLiteral("c.com")));
    QVERIFY(db()->getProfileRecords(QStringLiteral("c.com"), &owner).isEmpty());
}

void TstLoaders::rowsGroupedUnderKeywords_data()
{
    // Both rows expect identical lists: the order of the profile list must have no influence on
    // how rank rows are grouped.
    QTest::addColumn<int>("sortProfiles");
    QTest::newRow("profiles in creation order") << 0;
    QTest::newRow("profiles by URL") << 1;
}

void TstLoaders::rowsGroupedUnderKeywords()
{
    QFETCH(int, sortProfiles);
    ProgramOptions::instance()->setSortProfileListBy(sortProfiles);
    addProfile(QStringLiteral("b.com"), QStringLiteral("Google_USA_English"));
    addProfile(kUrl, QStringLiteral("Google_USA_English"));
    // "shoes" exists in both profiles and was created first in b.com, which decides their order
    // below. In b.com "boots" is added second but sorts first by text.
    QVERIFY(db()->addKeywords({QStringLiteral("shoes"), QStringLiteral("boots")}, QStringLiteral("b.com")));
    QVERIFY(db()->addKeywords({QStringLiteral("shoes")}, kUrl));
    // Rows interleaved across keywords and profiles, and one of a keyword that
    // is gone.
    const QString google = QStringLiteral("Google_USA_English");
    // Counts the rows as they are written, so the rank serves as a label in the expected lists.
    // The later day comes first and receives 1 to 5, the earlier day 6 to 10.
    int rank = 0;
    for (const char *time : {"2024-04-02 08:00:00", "2024-04-01 08:00:00"}) {
        for (const QString &url : {kUrl, QStringLiteral("b.com")}) {
            QVERIFY(m_fixture->addRankRow(url, QStringLiteral("shoes"), google, QLatin1String(time), ++rank));
            QVERIFY(m_fixture->addRankRow(url, QStringLiteral("gone"), google, QLatin1String(time), ++rank));
        }
        QVERIFY(m_fixture->addRankRow(QStringLiteral("b.com"), QStringLiteral("boots"), google, QLatin1String(time),
                                      ++rank));
    }
    const QString from = QStringLiteral("2024-04-01");
    const QString to = QStringLiteral("2024-04-03");

    // In keyword order (by text, then creation); each keyword's rows oldest
    // first for all profiles, in the order written for one profile.
    QObject owner;
    QStringList all;
    for (const EngineItem *item : db()->getAllRecordsInRange(from, to, &owner))
        all.append(item->profileUrl + QLatin1Char(' ') + item->keyword + QLatin1Char(' ') +
                   QString::number(item->nupRank));
    // The keywords get an owner of their own that is freed when the lambda ends, so they do not
    // count among the children checked below.
    const QStringList keywordOrder = [&] {
        QObject keywords;
        QStringList keys;
        for (const Keyword *keyword : db()->loadAllKeywords(&keywords))
            keys.append(keyword->getProfileUrl() + QLatin1Char(' ') + keyword->getName());
        return keys;
    }();
    QCOMPARE(keywordOrder, (QStringList{"b.com boots", "b.com shoes", "a.com shoes"}));
    // For "boots", 10 is the row of 04-01 and 5 the row of 04-02, so oldest first reverses the
    // order of writing. The ranks 2, 4, 7 and 9 belong to the missing keyword and do not appear.
    QCOMPARE(all, (QStringList{"b.com boots 10", "b.com boots 5", "b.com shoes 8", "b.com shoes 3", "a.com shoes 6",
                               "a.com shoes 1"}));
    // The four rows without a keyword were read as well, but must not stay behind as children of
    // the owner.
    QCOMPARE(owner.children().size(), all.size());

    QStringList one;
    for (const EngineItem *item : db()->getProfileRecordsInRange(QStringLiteral("b.com"), from, to, &owner))
        one.append(item->keyword + QLatin1Char(' ') + QString::number(item->nupRank));
    // The reader for one profile does not sort a keyword's rows by time: 5 precedes 10 and 3
    // precedes 8, as they were written.
    QCOMPARE(one, (QStringList{"boots 5", "boots 10", "shoes 3", "shoes 8"}));
}

// The period readers give each row's values as the SQL driver reads them,
// grouped under the keywords as the plain walk over every keyword would: the
// reference here reads the same statements through QSqlQuery.
void TstLoaders::periodRowsAsStored()
{
    const RankFixtureGenerator generator({3, 6, 2, 4, 2, 0});
    QVERIFY(generator.write(db()->database()));
    const QString url = RankFixtureGenerator::profileUrl(1);
    const QString keyword = RankFixtureGenerator::keywordText(1, 2);
    // Rows as older files and other writers leave them: texts in the rank
    // columns, fractions, NULLs, empty texts, text beyond Latin-1, a note.
    const QString rows = QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, "
                                        "lup_time, nup_rank, nup_url, nup_time, pro_url, note, compe) "
                                        "VALUES(?, 'Google', 'USA_English', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString day = generator.lastDay().toString(Qt::ISODate);
    // The explicit QString makes the lambda return a finished string. With Qt's string builder
    // enabled, the concatenation alone would have the type of an expression that still refers to
    // its parts.
    const auto at = [&](const char *time) { return QString(day + QLatin1Char(' ') + QLatin1String(time)); };
    // The values follow the placeholders of the statement above: keyword, previous rank, URL and
    // time, newest rank, URL and time, profile, note, competitors. Each row has its own time so
    // that it can be addressed and ordered.
    const QList<QVariantList> odd{
        {keyword, QStringLiteral("7"), QVariant(), QVariant(), 2.5, QStringLiteral("http://x/\u00fc\u6771"),
         at("01:00:00"), url, QStringLiteral("Z\u00fcrich \u6771\u4eac"), QStringLiteral("c1,,c2")},
        {keyword, 3.7, kEmpty, kEmpty, QStringLiteral("abc"), kEmpty, at("02:00:00"), url, kEmpty, kEmpty},
        {keyword, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), at("03:00:00"), url, QVariant(),
         QVariant()},
        {QStringLiteral("no such keyword"), 1, kEmpty, kEmpty, 1, kEmpty, at("04:00:00"), url, QVariant(), QVariant()},
        // Notes of one length one after another, and one again.
        {keyword, 1, kEmpty, kEmpty, 1, kEmpty, at("05:00:00"), url, QStringLiteral("moved up"), kEmpty},
        {keyword, 1, kEmpty, kEmpty, 1, kEmpty, at("05:00:01"), url, QStringLiteral("new page"), kEmpty},
        {keyword, 1, kEmpty, kEmpty, 1, kEmpty, at("05:00:02"), url, QStringLiteral("moved up"), kEmpty},
    };
    for (const QVariantList &row : odd)
        QVERIFY(m_fixture->exec(rows, row));
    // Bytes that are no UTF-8, as a writer in another encoding leaves them.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE engines SET note = CAST(X'4DFC6E6368656EC080EDA080C3' AS TEXT), lup_url = "
                                           "CAST(X'E6' AS TEXT) WHERE nup_time = ?"),
                            {at("03:00:00")}));

    // The first day is left out: it holds the rows made before a first check.
    const QString from = generator.firstDay().addDays(1).toString(Qt::ISODate);
    // The day after the last generated one, so that the unusual rows, which lie on the last day,
    // fall inside the period.
    const QString to = generator.lastDay().addDays(1).toString(Qt::ISODate);
    // Runs the statement, describes its rows as text and arranges them under the keywords. If the
    // statement cannot be prepared or run, it returns an empty list, which the comparison with the
    // loaded rows then reports.
    const auto reference = [&](const QString &statement, const QVariantList &values, bool withCompetitors,
                               const QString &oneProfile) {
        QSqlQuery query(db()->database());
        query.setForwardOnly(true);
        QStringList described;
        if (!query.prepare(statement))
            return described;
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            return described;
        QList<QPair<QString, QString>> rowKeys;
        while (query.next()) {
            // Lives for one row on the stack. Using an EngineItem lets both sides go through
            // describe(), so they differ just in how the values were read.
            EngineItem item(QString(), nullptr);
            const auto text = [&](const char *column) { return query.value(QLatin1String(column)).toString(); };
            item.keyword = text("keyword_id");
            item.engineName = text("engine_name");
            item.language = text("language");
            item.lupRank = query.value(QStringLiteral("lup_rank")).toInt();
            item.lupUrl = text("lup_url");
            item.lupTime = text("lup_time");
            item.nupRank = query.value(QStringLiteral("nup_rank")).toInt();
            item.nupUrl = text("nup_url");
            item.nupTime = text("nup_time");
            item.profileUrl = text("pro_url");
            item.note = text("note");
            // The flag mirrors a difference between the readers: the one for all profiles leaves
            // the competitor results empty, the one for a single profile splits the stored text at
            // commas and skips empty parts.
            if (withCompetitors)
                item.competitorResults = text("compe").split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Profile and keyword together identify the group, as the same keyword text can occur
            // in several profiles.
            rowKeys.append({item.profileUrl, item.keyword});
            described.append(describe(&item));
        }
        QObject keywords;
        const QList<Keyword *> list =
            oneProfile.isEmpty() ? db()->loadAllKeywords(&keywords) : db()->loadProfileKeywords(oneProfile, &keywords);
        QStringList grouped;
        // For each keyword the rows are walked in the order of the statement, so keyword order
        // decides first and row order second. A row whose keyword is not in the list matches
        // nowhere and is left out, as the loaders do it.
        for (const Keyword *k : list) {
            for (qsizetype i = 0; i < rowKeys.size(); ++i) {
                if (rowKeys.at(i) == qMakePair(k->getProfileUrl(), k->getName()))
                    grouped.append(described.at(i));
            }
        }
        return grouped;
    };
    const auto read = [](const QList<EngineItem *> &items) {
        QStringList described;
        for (const EngineItem *item : items)
            described.append(describe(item));
        return described;
    };

    QObject owner;
    const QStringList all = read(db()->getAllRecordsInRange(from, to, &owner));
    // 3 profiles, 6 keywords and 2 entries over the 3 days after the first give 108 rows. Six of
    // the seven unusual rows join them, the one without a keyword being dropped, which makes 114.
    QCOMPARE(all.size(), 3 * 6 * 2 * 3 + 6);
    QCOMPARE(all, reference(QStringLiteral("SELECT * FROM engines WHERE nup_time>=? AND nup_time<=? ORDER BY "
                                           "nup_time, id"),
                            {from, to}, false, QString()));
    // Here rows are ordered by keyword and id rather than by time, and competitor results are
    // read, so both the statement and the flag differ from the comparison above.
    const QStringList one = read(db()->getProfileRecordsInRange(url, from, to, &owner));
    QCOMPARE(one, reference(QStringLiteral("SELECT * FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=? "
                                           "ORDER BY keyword_id ASC, id"),
                            {url, from, to}, true, url));
    // Makes sure that the unusual row really is among those compared; two lists that both lacked
    // it would be equal as well.
    QVERIFY(one.filter(QStringLiteral("Z\u00fcrich \u6771\u4eac")).size() == 1);
    QVERIFY(one.filter(QStringLiteral("c1|c2")).size() == 1);
}

void TstLoaders::keywordsWithTheirRows()
{
    addProfile(kUrl, QStringLiteral("Google_USA_English"));
    QVERIFY(db()->addKeywords({QStringLiteral("quiet"), QStringLiteral("busy")}, kUrl));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("busy"), QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-04-03 08:00:00"), 2, QStringLiteral("b.com( # )1")));
    // Bing is not in the profile's entry list, yet its row is expected in the result: these
    // loaders take the rows of the period whatever the entry. It is written second but checked
    // earlier, which tests the order by time.
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("busy"), QStringLiteral("Bing_USA_English"),
                                  QStringLiteral("2024-04-02 08:00:00"), 3));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("quiet"), QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-03-02 08:00:00"), 3));

    QObject owner;
    // Two loaders with the same contract go through the same checks, so a change to one that the
    // other does not follow shows up here.
    for (const bool inRange : {false, true}) {
        const QList<Keyword *> keywords =
            inRange ? db()->loadKeywordsWithRecordsInRange(kUrl, QStringLiteral("2024-04-01"),
                                                           QStringLiteral("2024-04-05"), &owner)
                    : db()->loadKeywordsWithRecords(kUrl, QStringLiteral("2024-04-01"), QStringLiteral("2024-04-05"),
                                                    &owner);
        QCOMPARE(namesOf(keywords), (QStringList{"busy", "quiet"}));
        QCOMPARE(keywords.at(0)->getProfileUrl(), kUrl);
        QCOMPARE(keywords.at(0)->getCreateTime(), QStringLiteral("2024-04-15 09:30:00"));
        // Every entry's rows, oldest first, with their competitor results.
        QCOMPARE(entriesOf(keywords.at(0)->getEngineItems()), (QStringList{"Bing_USA_English", "Google_USA_English"}));
        QCOMPARE(keywords.at(0)->getEngineItems().at(1)->competitorResults, QStringList{"b.com( # )1"});
        // "quiet" has a row, but from March and so before the period. The keyword is returned all
        // the same, with an empty list.
        QVERIFY(keywords.at(1)->getEngineItems().isEmpty());
    }
}

void TstLoaders::effectiveEngineItems_data()
{
    QTest::addColumn<bool>("groupMode");
    QTest::addColumn<QString>("group");
    // Results are given as positions because the objects do not exist yet when the data rows are
    // made; the test turns them into pointers.
    QTest::addColumn<QList<int>>("expected"); // positions in the keyword's results
    QTest::addColumn<QList<int>>("rankRows"); // the same, every result of an entry

    // Results: 0 Google_USA_English, 1 Bing with no area, 2 Bing_USA_English,
    // 3 Ask_USA_English, 4 Google_USA_English again (an older check), 5 Yahoo.
    // The profile lists Bing_USA_English, Google_USA_English, Bing_USA_English.
    QTest::newRow("entry list order, each entry once") << false << QString() << QList<int>{2, 0} << QList<int>{2, 0, 4};
    QTest::newRow("mode off: group not read")
        << false << QStringLiteral("g") << QList<int>{2, 0} << QList<int>{2, 0, 4};
    // The group lists Yahoo, then Google. Yahoo is result 5 and the first Google result 0; the
    // rank rows add the second Google result, 4, directly after the first, so they are grouped by
    // entry and not sorted by position.
    QTest::newRow("group entries replace the profile's")
        << true << QStringLiteral("g") << QList<int>{5, 0} << QList<int>{5, 0, 4};
    QTest::newRow("group with an empty list")
        << true << QStringLiteral("empty") << QList<int>{2, 0} << QList<int>{2, 0, 4};
    QTest::newRow("no group") << true << QString() << QList<int>{2, 0} << QList<int>{2, 0, 4};
}

void TstLoaders::effectiveEngineItems()
{
    QFETCH(bool, groupMode);
    QFETCH(QString, group);
    QFETCH(QList<int>, expected);
    QFETCH(QList<int>, rankRows);

    // Listing Bing twice shows that a repeated entry adds no second result; the expected list
    // names position 2 once.
    addProfile(kUrl, QStringLiteral("Bing_USA_English,Google_USA_English,Bing_USA_English"));
    QVERIFY(db()->addKeywords({QStringLiteral("k")}, kUrl));
    QVERIFY(db()->setGroupEngines(kUrl, QStringLiteral("g"), {"Yahoo_USA_English", "Google_USA_English"}));
    QVERIFY(db()->setGroupEngines(kUrl, QStringLiteral("empty"), {}));
    QVERIFY(db()->setKeywordGroup(kUrl, QStringLiteral("k"), group));
    ProgramOptions::instance()->setIsEnableGroupEngineMode(groupMode);

    QObject owner;
    // Built by hand instead of loaded, since a loader would not give a keyword two results of one
    // entry or results of unlisted entries, and those are the cases to be sorted out here.
    auto *keyword = new Keyword(&owner);
    keyword->setProfileUrl(kUrl);
    keyword->setName(QStringLiteral("k"));
    QList<EngineItem *> results;
    for (const auto &entry :
         {std::pair{"Google", "USA_English"}, std::pair{"Bing", ""}, std::pair{"Bing", "USA_English"},
          std::pair{"Ask", "USA_English"}, std::pair{"Google", "USA_English"}, std::pair{"Yahoo", "USA_English"}}) {
        auto *item = new EngineItem(&owner);
        item->engineName = QLatin1String(entry.first);
        item->language = QLatin1String(entry.second);
        results.append(item);
    }
    // The list is set in one step after it is complete; the keyword and its results all belong to
    // the same owner, so setting it is not what keeps them alive.
    keyword->setEngineItems(results);

    const auto at = [&results](const QList<int> &positions) {
        QList<EngineItem *> items;
        for (int position : positions)
            items.append(results.at(position));
        return items;
    };
    // For an entry with several results the first in the list counts, so Google yields 0 and not
    // 4. The comparison is by pointer, which tells these two otherwise equal results apart.
    QCOMPARE(keyword->getEffectiveEngineItems(), at(expected));
    QCOMPARE(keyword->getEffectiveRankRows(), at(rankRows));

    // Nothing stored and no rank rows: no effective results at all.
    auto *bare = new Keyword(&owner);
    // No profile with this URL was added, so there is no entry list to choose by. The six results
    // given to the keyword are then not used as a substitute.
    bare->setProfileUrl(QStringLiteral("bare.com"));
    bare->setName(QStringLiteral("k"));
    bare->setEngineItems(results);
    QVERIFY(bare->getEffectiveEngineItems().isEmpty());
}

// Starts the tests with a QCoreApplication, so they need no display. The include after it brings
// in the meta-object code, necessary because a class with Q_OBJECT is declared in a source file
// here.
QTEST_GUILESS_MAIN(TstLoaders)
#include "tst_loaders.moc"

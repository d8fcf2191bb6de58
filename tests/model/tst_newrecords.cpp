// New profiles and keywords with their first results: the records they start
// with, and their rows written as one change, all or none.

#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/NewRecords.h"
#include "model/SqlDb.h"
#include "support/DbSeams.h"
#include "support/RankDbFixture.h"
#include "support/TestClock.h"

#include <QTest>

#include <memory>

namespace {

const QString kUrl = QStringLiteral("www.shop.example");
// The first entry holds two "_", so a split at the last one would give "Google_United Kingdom" and
// be noticed. Rank rows and the stored entry list are expected in this order.
const QStringList kEntries{QStringLiteral("Google_United Kingdom_English"), QStringLiteral("Bing_USA_English")};

} // namespace

class TestNewRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aNewProfileStartsUnchecked();
    void everyRowOfANewProfileIsStored();
    void keywordsOfAProfileThatExists();
    void aFailureStoresNothing_data();
    void aFailureStoresNothing();
    void profilesOfAListInOneChange();

private:
    // Set up first and dropped last, so the fixture lives entirely within the clock's lifetime.
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<RankDbFixture> m_db;
    // Handed to makeProfile as its last argument. It is a member and not renewed by init(), so a
    // QObject parented to it lives on until the test object itself is destroyed.
    QObject m_owner;
};

void TestNewRecords::init()
{
    // Hour and second have one digit, so the expected texts also prove the zero padding: 9:30:05
    // must come out as "09:30:05".
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 7, 1), QTime(9, 30, 5)));
    m_db = std::make_unique<RankDbFixture>();
}

void TestNewRecords::cleanup()
{
    m_db.reset();
    m_clock.reset();
}

void TestNewRecords::aNewProfileStartsUnchecked()
{
    KeywordProject *project = NewRecords::makeProfile(kUrl, {"red", "blue"}, kEntries, &m_owner);
    QCOMPARE(project->getUrl(), kUrl);
    QCOMPARE(project->getCreateTime(), QStringLiteral("2024-07-01(09:30:05)"));
    // The count is 0 although two names are listed on the next line: it is a value of its own, not
    // the length of the keyword list.
    QCOMPARE(project->getKeywordCount(), 0);
    QCOMPARE(project->getKeywordNames(), QStringList({"red", "blue"}));
    // The second keyword is taken, so an item that carried the first keyword's name would fail the
    // loop below.
    const Keyword *keyword = project->getKeywords().at(1);
    QCOMPARE(keyword->getProfileUrl(), kUrl);
    QCOMPARE(keyword->getCreateTime(), QStringLiteral("2024-07-01 09:30:05"));
    const QList<EngineItem *> items = keyword->getEngineItems();
    QCOMPARE(items.size(), 2);
    // Split at the first "_" only.
    QCOMPARE(items.at(0)->engineName, QStringLiteral("Google"));
    QCOMPARE(items.at(0)->language, QStringLiteral("United Kingdom_English"));
    QCOMPARE(items.at(1)->engineName, QStringLiteral("Bing"));
    for (const EngineItem *item : items) {
        QCOMPARE(item->keyword, QStringLiteral("blue"));
        QCOMPARE(item->profileUrl, kUrl);
        QCOMPARE(item->nupRank, 0);
        QCOMPARE(item->lupRank, 0);
        // A new item already has a time here, the moment it was made, while lupTime stays empty. A
        // filled nupTime therefore does not prove that a rank was checked.
        QCOMPARE(item->nupTime, QStringLiteral("2024-07-01 09:30:05"));
        QVERIFY(item->lupTime.isEmpty() && item->nupUrl.isEmpty() && item->lupUrl.isEmpty());
        QVERIFY(item->competitorResults.isEmpty());
    }
}

// Reads the tables back with plain SQL after one store() call. The rank rows are joined into one
// text each, and in SQLite joining with NULL gives NULL, so a NULL in one column would spoil the
// whole text. The four bars before the time enclose three empty fields: nup_url, lup_url and
// lup_time. Three keywords with two entries each give six rows, keyword by keyword in the order of
// the list.
void TestNewRecords::everyRowOfANewProfileIsStored()
{
    KeywordProject *project = NewRecords::makeProfile(kUrl, {"red", "blue", "green"}, kEntries, &m_owner);
    QVERIFY(NewRecords::store(m_db->db(), project, project->getKeywords(), NewRecords::Profile::New, kEntries));

    const QVariantList url{kUrl};
    QCOMPARE(
        m_db->rows(QStringLiteral("SELECT create_time, keyword_count, engines FROM projects WHERE pro_url = ?"), url),
        QList<QVariantList>({{"2024-07-01(09:30:05)", 0, "Google_United Kingdom_English,Bing_USA_English"}}));
    QCOMPARE(m_db->texts(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id = ? ORDER BY id"), url),
             QStringList({"red", "blue", "green"}));
    // One row per keyword and entry, not checked yet: '' (not NULL) for URLs.
    QCOMPARE(m_db->texts(QStringLiteral("SELECT keyword_id || '|' || engine_name || '|' || language || '|' || "
                                        "nup_rank || '|' || lup_rank || '|' || nup_url || '|' || lup_url || '|' || "
                                        "lup_time || '|' || nup_time FROM engines WHERE pro_url = ? ORDER BY id"),
                         url),
             QStringList({"red|Google|United Kingdom_English|0|0||||2024-07-01 09:30:05",
                          "red|Bing|USA_English|0|0||||2024-07-01 09:30:05",
                          "blue|Google|United Kingdom_English|0|0||||2024-07-01 09:30:05",
                          "blue|Bing|USA_English|0|0||||2024-07-01 09:30:05",
                          "green|Google|United Kingdom_English|0|0||||2024-07-01 09:30:05",
                          "green|Bing|USA_English|0|0||||2024-07-01 09:30:05"}));
}

void TestNewRecords::keywordsOfAProfileThatExists()
{
    KeywordProject *project = NewRecords::makeProfile(kUrl, {"red"}, kEntries, &m_owner);
    QVERIFY(NewRecords::store(m_db->db(), project, project->getKeywords(), NewRecords::Profile::New, kEntries));

    // A keyword given twice, and one that is stored already, add nothing.
    m_clock->advanceSecs(60);
    // These records are made a minute after the stored ones, so the second "red" has another
    // creation time than its row and must still count as the same keyword.
    const QList<Keyword *> more{NewRecords::makeKeyword(kUrl, QStringLiteral("blue"), kEntries, project),
                                NewRecords::makeKeyword(kUrl, QStringLiteral("red"), kEntries, project),
                                NewRecords::makeKeyword(kUrl, QStringLiteral("blue"), kEntries, project)};
    // No entry list is passed for a profile that exists; each keyword already carries its engine
    // items from makeKeyword.
    QVERIFY(NewRecords::store(m_db->db(), project, more, NewRecords::Profile::Existing));
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM projects")).toInt(), 1);
    QCOMPARE(m_db->texts(QStringLiteral("SELECT keyword_name FROM keywords ORDER BY id")),
             QStringList({"red", "blue"}));
    // Two rows for "red" and two for "blue". Had the repeats been written too, there would be 2 +
    // 3 * 2 = 8.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM engines")).toInt(), 4);
}

// Each trigger stops the writing at another stage. RAISE(ABORT) undoes just the statement it hits
// and leaves an open transaction open, so rows written earlier disappear only if store() rolls
// back itself.
void TestNewRecords::aFailureStoresNothing_data()
{
    QTest::addColumn<QString>("refusal"); // SQL that makes a later statement fail; "" for a read-only file
    QTest::addColumn<bool>("newProfile");

    QTest::newRow("read-only file") << "" << true;
    // "green" is the last of three keywords, so the four rank rows of "red" and "blue" come before
    // the refused one.
    QTest::newRow("a rank row half-way")
        << "CREATE TRIGGER refuse BEFORE INSERT ON engines WHEN NEW.keyword_id = 'green' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << true;
    QTest::newRow("the last keyword row")
        << "CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN NEW.keyword_name = 'green' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << true;
    // The entry list reaches the profile's row through an UPDATE. A row trigger like this fires
    // only if that row is there, so the insert has already happened when the failure comes.
    QTest::newRow("the entry list")
        << "CREATE TRIGGER refuse BEFORE UPDATE ON projects BEGIN SELECT RAISE(ABORT, 'refused'); END" << true;
    // The profile's own row was there before the call and has to survive; just the added keywords
    // and rank rows must go.
    QTest::newRow("keywords of a profile that exists")
        << "CREATE TRIGGER refuse BEFORE INSERT ON keywords WHEN NEW.keyword_name = 'green' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END"
        << false;
}

void TestNewRecords::aFailureStoresNothing()
{
    QFETCH(QString, refusal);
    QFETCH(bool, newProfile);

    KeywordProject *project = NewRecords::makeProfile(kUrl, {"red", "blue", "green"}, kEntries, &m_owner);
    // Written by hand, and before the refusal is set up, because a read-only database would reject
    // this insert as well.
    if (!newProfile)
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES(?, '')"), {kUrl}));
    if (refusal.isEmpty())
        QVERIFY(DbSeams::makeReadOnly(m_db->db()->database()));
    else
        QVERIFY(m_db->exec(refusal));
    // Taken after all preparation and right before store(), so a difference can only come from the
    // call under test.
    const QStringList before = m_db->snapshot();

    QVERIFY(!NewRecords::store(m_db->db(), project, project->getKeywords(),
                               newProfile ? NewRecords::Profile::New : NewRecords::Profile::Existing, kEntries));
    QCOMPARE(m_db->snapshot(), before);
    // The connection is left outside any transaction: the next write commits.
    if (!refusal.isEmpty()) {
        QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER refuse")));
        // The same record objects go in a second time, so a failed store() must leave them fit for
        // another try.
        QVERIFY(NewRecords::store(m_db->db(), project, project->getKeywords(),
                                  newProfile ? NewRecords::Profile::New : NewRecords::Profile::Existing, kEntries));
        // Three keywords with two entries each, whether the profile was new or existing.
        QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM engines")).toInt(), 6);
    }
}

// The profile list import: new profiles only, each once, and a failure in the
// last one keeps none of them.
void TestNewRecords::profilesOfAListInOneChange()
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('old.example', '')")));
    // Four cases in one list: a new profile, one that is stored already, the first address again
    // with another keyword, and a new one without keywords.
    const QList<KeywordProject *> projects{
        NewRecords::makeProfile(QStringLiteral("a.example"), {"red", "blue"}, kEntries, &m_owner),
        NewRecords::makeProfile(QStringLiteral("old.example"), {"red"}, kEntries, &m_owner),
        NewRecords::makeProfile(QStringLiteral("a.example"), {"green"}, kEntries, &m_owner),
        NewRecords::makeProfile(QStringLiteral("b.example"), {}, kEntries, &m_owner)};

    // The refused address comes last in the list, so "a.example" is handled before the failure and
    // has to be taken back.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON projects WHEN NEW.pro_url = "
                                      "'b.example' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    const QStringList before = m_db->snapshot();
    // Filled beforehand to show that a failed call empties the list, so a caller never takes a
    // profile for stored when it was rolled back.
    QList<KeywordProject *> stored{projects.first()};
    QVERIFY(!NewRecords::storeProfiles(m_db->db(), projects, kEntries, &stored));
    QVERIFY(stored.isEmpty());
    QCOMPARE(m_db->snapshot(), before);

    QVERIFY(m_db->exec(QStringLiteral("DROP TRIGGER refuse")));
    QList<int> progress;
    QVERIFY(NewRecords::storeProfiles(m_db->db(), projects, kEntries, &stored,
                                      [&progress](int done) { progress.append(done); }));
    // Pointers are compared: of the two "a.example" records the first one wins, and the caller
    // gets back the very objects it passed in.
    QCOMPARE(stored, (QList<KeywordProject *>{projects.at(0), projects.at(3)}));
    // Progress counts list positions, not stored profiles: four calls, although two entries were
    // passed over. It can therefore be set against the length of the list.
    QCOMPARE(progress, (QList<int>{1, 2, 3, 4}));
    // The row inserted by hand has NULL engines, and without ifnull its whole text would be NULL.
    // It stays without entries, so the import does not touch a stored profile, while "b.example"
    // gets the list even without keywords.
    QCOMPARE(m_db->texts(QStringLiteral("SELECT pro_url || ':' || ifnull(engines, '') FROM projects ORDER BY pro_url")),
             (QStringList{"a.example:" + kEntries.join(','), "b.example:" + kEntries.join(','), "old.example:"}));
    // "green" is missing: the keywords of a repeated profile are dropped with it, not merged into
    // the first one.
    QCOMPARE(m_db->texts(QStringLiteral("SELECT keyword_name FROM keywords ORDER BY id")),
             (QStringList{"red", "blue"}));
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM engines")).toInt(), 4);
}

QTEST_MAIN(TestNewRecords)
#include "tst_newrecords.moc"

/*
 * Tests how SqlDb stores, orders, removes and copies keywords, together with the rank rows kept
 * for each keyword and engine. Each test works on a fresh database and a clock set to a known
 * moment, so time stamps can be compared as exact text. Changes go through the SqlDb methods, and
 * the results are read back either through its getters or by SQL on the tables. The direct SQL
 * matters where a getter would hide a difference, such as NULL against an empty text, or the order
 * of insertion.
 */
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankDbFixture.h"
#include "support/TestClock.h"

#include <QTest>
#include <QTimer>

class TstKeywordStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addingKeywords();
    void keywordFields();
    void keywordOrder_data();
    void keywordOrder();
    void removeKeywordTakesItsRankRowsOnly();
    void removeKeywordsRunsNoEvents();
    void duplicateProfile();
    void duplicateSkips_data();
    void duplicateSkips();
    void addKeywordsToProfiles();

private:
    // The fixture owns the database object, so the pointer is good only between init() and
    // cleanup() and must not be kept across tests.
    SqlDb *db() const { return m_fixture->db(); }
    void addProfile(const QString &url, const QString &engines = QString());
    QList<QVariantList> rankRows(const QString &url) const;

    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestClock> m_clock;
};

void TstKeywordStore::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    // Expected stamps in the tests repeat this moment, in two forms: "2024-02-29 08:05:03" for
    // keywords and "2024-02-29(08:05:03)" for profiles.
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 2, 29), QTime(8, 5, 3)));
}

void TstKeywordStore::cleanup()
{
    // Reverse order of init(), and done here so that the next init() doesn't create its clock and
    // fixture while the old ones are alive.
    m_clock.reset();
    m_fixture.reset();
}

// A check that fails in this helper leaves only the helper. The calling test is marked as failed
// but carries on.
void TstKeywordStore::addProfile(const QString &url, const QString &engines)
{
    KeywordProject project;
    project.setUrl(url);
    QVERIFY(db()->addProject(&project));
    // Null, the default argument, means that no engine list is written at all, while an empty but
    // non-null text would be stored as a list.
    if (!engines.isNull())
        QVERIFY(db()->setProfileEngines(url, engines));
}

QList<QVariantList> TstKeywordStore::rankRows(const QString &url) const
{
    // The two rank columns are read by type, because the tests need to tell an empty text from
    // NULL or a number. Sorting by id gives the order in which the rows were written.
    return m_fixture->rows(QStringLiteral("SELECT keyword_id, engine_name, language, typeof(lup_rank), lup_url, "
                                          "lup_time, typeof(nup_rank), nup_url, nup_time, note, compe FROM engines "
                                          "WHERE pro_url=? ORDER BY id"),
                           {url});
}

void TstKeywordStore::addingKeywords()
{
    const QString url = QStringLiteral("a.com");
    QObject owner;
    // The parent object frees the keyword at the end of the test, even when a check returns early.
    auto *keyword = new Keyword(&owner);
    keyword->setProfileUrl(url);
    keyword->setName(QStringLiteral("Shoes"));
    keyword->setCreateTime(QStringLiteral("2024-01-01 00:00:00"));
    QVERIFY(db()->addKeyword(keyword));
    // Adding the same keyword again reports success but stores nothing new; the name list further
    // down holds "Shoes" once.
    QVERIFY(db()->addKeyword(keyword));
    QVERIFY(db()->isKeywordExist(QStringLiteral("Shoes"), url));
    QVERIFY(!db()->isKeywordExist(QStringLiteral("shoes"), url));
    QVERIFY(!db()->isKeywordExist(QStringLiteral("Shoes"), QStringLiteral("b.com")));

    // A text twice in the list is stored once; letter case makes another keyword.
    QVERIFY(db()->addKeywords(
        {QStringLiteral("shoes"), QStringLiteral("boots"), QStringLiteral("shoes"), QStringLiteral("Shoes")}, url));
    QCOMPARE(db()->getProfileKeywordNames(url), (QStringList{"Shoes", "shoes", "boots"}));
    // The first stamp is the one set on the object. The other two come from the clock, since
    // addKeywords() receives only names, and the repeated "Shoes" leaves its old stamp alone.
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT create_time FROM keywords ORDER BY id")),
             (QStringList{"2024-01-01 00:00:00", "2024-02-29 08:05:03", "2024-02-29 08:05:03"}));

    // Neither a.com nor b.com has a profile row in this test, so storing keywords does not depend
    // on one.
    QVERIFY(db()->addKeywords({QStringLiteral("boots")}, QStringLiteral("b.com")));
    QCOMPARE(db()->getProfilesOfKeyword(QStringLiteral("boots")), (QStringList{"a.com", "b.com"}));
    // The count runs over all profiles: "Shoes", "shoes" and "boots" for a.com, plus "boots" for
    // b.com.
    QCOMPARE(db()->getKeywordCount(), 4);

    keyword->setCreateTime(QStringLiteral("2023-12-31 23:59:59"));
    // The update finds its row by what the object carries, a profile URL and a name, as no id was
    // ever set on it.
    QVERIFY(db()->updateKeyword(keyword));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT create_time FROM keywords WHERE keyword_name='Shoes'")).toString(),
             QStringLiteral("2023-12-31 23:59:59"));
}

void TstKeywordStore::keywordFields()
{
    const QString url = QStringLiteral("a.com");
    QVERIFY(db()->addKeywords({QStringLiteral("k")}, url));
    QVERIFY(db()->getKeywordGroup(url, QStringLiteral("k")).isEmpty());
    // Asking for a keyword that isn't stored gives an empty text, the same as for a keyword
    // without a value.
    QVERIFY(db()->getKeywordExtra(url, QStringLiteral("missing")).isEmpty());

    // A null text is stored as NULL, an empty one as ''.
    QVERIFY(db()->setKeywordExtra(url, QStringLiteral("k"), QString(QLatin1String(""))));
    // The getter returns an empty text in both cases, so only typeof() can show which of the two
    // was stored.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT typeof(extra) FROM keywords")).toString(), QStringLiteral("text"));
    QVERIFY(db()->setKeywordExtra(url, QStringLiteral("k"), QString()));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT typeof(extra) FROM keywords")).toString(), QStringLiteral("null"));
    QVERIFY(db()->getKeywordExtra(url, QStringLiteral("k")).isEmpty());

    QVERIFY(db()->setKeywordExtra(url, QStringLiteral("k"), QStringLiteral("line one\nline two")));
    QCOMPARE(db()->getKeywordExtra(url, QStringLiteral("k")), QStringLiteral("line one\nline two"));
    QVERIFY(db()->setKeywordGroup(url, QStringLiteral("k"), QStringLiteral("g")));
    QCOMPARE(db()->getKeywordGroup(url, QStringLiteral("k")), QStringLiteral("g"));
    QVERIFY(db()->setKeywordSortId(url, QStringLiteral("k"), 4));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT sort_id FROM keywords")).toInt(), 4);
}

void TstKeywordStore::keywordOrder_data()
{
    QTest::addColumn<int>("sortBy");
    QTest::addColumn<QStringList>("sorted");
    QTest::addColumn<QStringList>("ungrouped");
    QTest::addColumn<QStringList>("grouped");
    // Created b, a, C, d, e; in group g: d and b; a has '' as group, C NULL.
    // Sort ids: e 0, a 1, d 2; b and C never reordered.
    QTest::newRow("by text") << 0 << QStringList{"C", "a", "b", "d", "e"} << QStringList{"C", "a", "e"}
                             << QStringList{"b", "d"};
    // Keywords without a sort id come first, in the order of creation, because SQLite sorts NULL
    // before numbers: b and C, then e (0), a (1) and d (2). In the text order above, "C" leads
    // since capitals sort before small letters.
    QTest::newRow("customised") << 2 << QStringList{"b", "C", "e", "a", "d"} << QStringList{"C", "e", "a"}
                                << QStringList{"b", "d"};
}

void TstKeywordStore::keywordOrder()
{
    QFETCH(int, sortBy);
    QFETCH(QStringList, sorted);
    QFETCH(QStringList, ungrouped);
    QFETCH(QStringList, grouped);

    const QString url = QStringLiteral("a.com");
    QVERIFY(db()->addKeywords({"b", "a", "C", "d", "e"}, url));
    // A keyword of another profile, which must not turn up in any of the lists below.
    QVERIFY(db()->addKeywords({"other"}, QStringLiteral("b.com")));
    QVERIFY(db()->setKeywordGroup(url, QStringLiteral("d"), QStringLiteral("g")));
    QVERIFY(db()->setKeywordGroup(url, QStringLiteral("b"), QStringLiteral("g")));
    QVERIFY(db()->setKeywordGroup(url, QStringLiteral("a"), QString(QLatin1String(""))));
    QVERIFY(db()->setKeywordSortId(url, QStringLiteral("e"), 0));
    QVERIFY(db()->setKeywordSortId(url, QStringLiteral("a"), 1));
    QVERIFY(db()->setKeywordSortId(url, QStringLiteral("d"), 2));
    // The sort option lives outside the database, so it has to be set for each data row before the
    // sorted lists are read.
    ProgramOptions::instance()->setSortProfileListBy(sortBy);

    // This getter ignores the sort option and keeps the order of creation in both data rows.
    QCOMPARE(db()->getKeywordNames(url), (QStringList{"b", "a", "C", "d", "e"}));
    QCOMPARE(db()->getSortedKeywordNames(url), sorted);
    QCOMPARE(db()->getUngroupedKeywords(url), ungrouped);
    QCOMPARE(db()->getGroupKeywords(url, QStringLiteral("g")), grouped);
}

void TstKeywordStore::removeKeywordTakesItsRankRowsOnly()
{
    // Two engines here and one for b.com give six rank rows for the two keywords: four for a.com
    // and two for b.com.
    addProfile(QStringLiteral("a.com"), QStringLiteral("Google_USA_English,Bing_USA_English"));
    addProfile(QStringLiteral("b.com"), QStringLiteral("Google_USA_English"));
    QVERIFY(db()->addKeywordsToProfiles({QStringLiteral("k"), QStringLiteral("other")},
                                        {QStringLiteral("a.com"), QStringLiteral("b.com")}));

    QObject owner;
    // Carries only the profile URL and the name, so these two are what the removal has to go by.
    auto *keyword = new Keyword(&owner);
    keyword->setProfileUrl(QStringLiteral("a.com"));
    keyword->setName(QStringLiteral("k"));
    QVERIFY(db()->removeKeyword(keyword));

    QCOMPARE(db()->getKeywordNames(QStringLiteral("a.com")), QStringList{"other"});
    QCOMPARE(db()->getKeywordNames(QStringLiteral("b.com")), (QStringList{"k", "other"}));
    // Two of the six rows are gone, one for each engine of a.com. The same keyword keeps its row
    // under b.com.
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT pro_url || '/' || keyword_id FROM engines ORDER BY id")),
             (QStringList{"a.com/other", "a.com/other", "b.com/k", "b.com/other"}));
    // SQLite counts unused pages of the database file here; zero means that the removal left none
    // behind.
    QCOMPARE(m_fixture->value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);

    // An empty list deletes nothing and succeeds.
    const QStringList before = m_fixture->snapshot();
    QVERIFY(db()->removeKeywords({}));
    QCOMPARE(m_fixture->snapshot(), before);
}

// The removal runs no events: what is queued meanwhile (a run's end, a
// scheduled update, a reload that frees the records) waits until it is done.
void TstKeywordStore::removeKeywordsRunsNoEvents()
{
    addProfile(QStringLiteral("a.com"), QStringLiteral("Google_USA_English"));
    addProfile(QStringLiteral("b.com"), QStringLiteral("Google_USA_English"));
    QVERIFY(db()->addKeywordsToProfiles({QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")},
                                        {QStringLiteral("a.com"), QStringLiteral("b.com")}));

    QObject owner;
    QList<Keyword *> keywords;
    // Takes the first and the last of three keywords, so the test also shows that the one between
    // them stays.
    for (const char *name : {"k1", "k3"}) {
        auto *keyword = new Keyword(&owner);
        keyword->setProfileUrl(QStringLiteral("a.com"));
        keyword->setName(QLatin1String(name));
        keywords.append(keyword);
    }
    bool queuedRan = false;
    // A timer of zero length fires on the next pass of the event loop. If the removal processed
    // events at any point, the flag would be set before it returned.
    QTimer::singleShot(0, &owner, [&queuedRan] { queuedRan = true; });

    QVERIFY(db()->removeKeywords(keywords));
    QVERIFY(!queuedRan);
    QCOMPARE(db()->getKeywordNames(QStringLiteral("a.com")), QStringList{"k2"});
    QCOMPARE(db()->getKeywordNames(QStringLiteral("b.com")), (QStringList{"k1", "k2", "k3"}));
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT pro_url || '/' || keyword_id FROM engines ORDER BY id")),
             (QStringList{"a.com/k2", "b.com/k1", "b.com/k2", "b.com/k3"}));
    // Now the event loop runs and the timer fires. This proves that it was really pending, so the
    // check straight after the removal meant something.
    QTRY_VERIFY(queuedRan);
}

void TstKeywordStore::duplicateProfile()
{
    const QString source = QStringLiteral("source.com");
    addProfile(source, QStringLiteral("Google_USA_English,Bing_USA_English"));
    // The groups are copied from the source profile itself, as they are not among the arguments of
    // duplicateProfile(). They appear in the copy joined as "g1#g2".
    QVERIFY(db()->addGroup(source, QStringLiteral("g1")));
    QVERIFY(db()->addGroup(source, QStringLiteral("g2")));
    QVERIFY(db()->addKeywords({QStringLiteral("grouped"), QStringLiteral("loose")}, source));
    QVERIFY(db()->setKeywordGroup(source, QStringLiteral("grouped"), QStringLiteral("g2")));
    // The extra text and the colours are set on the source only to show that the copy leaves them
    // out.
    QVERIFY(db()->setKeywordExtra(source, QStringLiteral("grouped"), QStringLiteral("not copied")));
    QVERIFY(db()->setProfileColors(source, QStringLiteral("Google_USA_English:#ff0000")));

    // The input holds stray spaces, a line break and repeats. Trimming comes before the
    // comparison, so " grouped " and "grouped" are one keyword, which leaves three keywords and
    // two engines.
    QVERIFY(db()->duplicateProfile(
        {QStringLiteral("  copy.com \n")},
        {QStringLiteral(" grouped "), QStringLiteral("loose"), QStringLiteral("new one"), QStringLiteral("grouped")},
        {QStringLiteral("Google_USA_English"), QStringLiteral("Ask"), QStringLiteral("Google_USA_English")}, source));

    const QString copy = QStringLiteral("copy.com");
    QCOMPARE(m_fixture->rows(QStringLiteral("SELECT create_time, engines, groupname, keyword_count, color, category, "
                                            "extra, sort_id, compe FROM projects WHERE pro_url=?"),
                             {copy}),
             (QList<QVariantList>{{QStringLiteral("2024-02-29(08:05:03)"), QStringLiteral("Google_USA_English,Ask"),
                                   QStringLiteral("g1#g2"), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                                   QVariant()}}));
    // The group comes from the source keyword of the same name. Keywords without one there,
    // whether loose or new, get an empty text and not NULL.
    QCOMPARE(
        m_fixture->rows(QStringLiteral("SELECT keyword_name, groupname, create_time, extra FROM keywords WHERE "
                                       "pro_id=? ORDER BY id"),
                        {copy}),
        (QList<QVariantList>{
            {QStringLiteral("grouped"), QStringLiteral("g2"), QStringLiteral("2024-02-29 08:05:03"), QVariant()},
            {QStringLiteral("loose"), QString(QLatin1String("")), QStringLiteral("2024-02-29 08:05:03"), QVariant()},
            {QStringLiteral("new one"), QString(QLatin1String("")), QStringLiteral("2024-02-29 08:05:03"),
             QVariant()}}));

    // One empty rank row per keyword and entry: '' in the result columns, and
    // an entry without "_" is an engine without area.
    const QString empty(QLatin1String(""));
    const QString text = QStringLiteral("text");
    const QList<QVariantList> rows = rankRows(copy);
    // Three keywords times two engines; the repeated entries add no rows.
    QCOMPARE(rows.size(), 6);
    // The entry is split at its first "_": "Google" is the engine and the rest, "USA_English",
    // goes into the language column.
    QCOMPARE(rows.at(0),
             (QVariantList{QStringLiteral("grouped"), QStringLiteral("Google"), QStringLiteral("USA_English"), text,
                           empty, empty, text, empty, empty, QVariant(), QVariant()}));
    // The second row still belongs to the first keyword, so the rows are written keyword by
    // keyword with the engines inside.
    QCOMPARE(rows.at(1), (QVariantList{QStringLiteral("grouped"), QStringLiteral("Ask"), empty, text, empty, empty,
                                       text, empty, empty, QVariant(), QVariant()}));
    // Index 5 is the second engine of the third keyword, the last row written.
    QCOMPARE(rows.at(5).at(0), QVariant(QStringLiteral("new one")));
}

void TstKeywordStore::duplicateSkips_data()
{
    QTest::addColumn<QStringList>("newUrls");
    QTest::addColumn<QStringList>("created");
    // A URL that is already stored does not stop the whole call; the remaining URLs are still
    // created.
    QTest::newRow("existing profile skipped with its keywords")
        << QStringList{"taken.com", "fresh.com"} << QStringList{"fresh.com"};
    QTest::newRow("blank line skipped") << QStringList{"   ", "", "fresh.com"} << QStringList{"fresh.com"};
    QTest::newRow("same URL twice created once") << QStringList{"fresh.com", " fresh.com"} << QStringList{"fresh.com"};
}

void TstKeywordStore::duplicateSkips()
{
    QFETCH(QStringList, newUrls);
    QFETCH(QStringList, created);
    // Neither of these two profiles gets engines or rank rows, which the total at the end of the
    // test depends on.
    addProfile(QStringLiteral("source.com"));
    addProfile(QStringLiteral("taken.com"));
    QVERIFY(db()->addKeywords({QStringLiteral("old")}, QStringLiteral("taken.com")));

    QVERIFY(db()->duplicateProfile(newUrls, {QStringLiteral("k")}, {QStringLiteral("Google_USA_English")},
                                   QStringLiteral("source.com")));
    // New profiles come after the existing ones, in the order in which they were given.
    QCOMPARE(db()->getProfileUrls(), (QStringList{"source.com", "taken.com"} + created));
    // The skipped profile must not receive the new keyword "k" either.
    QCOMPARE(db()->getKeywordNames(QStringLiteral("taken.com")), QStringList{"old"});
    for (const QString &url : created) {
        QCOMPARE(db()->getKeywordNames(url), QStringList{"k"});
        QCOMPARE(rankRows(url).size(), 1);
    }
    // With one keyword and one engine, each created profile has exactly one rank row. A larger
    // total would mean rows written for a skipped or repeated URL.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM engines")).toInt(), int(created.size()));
}

void TstKeywordStore::addKeywordsToProfiles()
{
    // The three profiles differ in where their engines can come from: a stored list here, an
    // existing rank row for ranked.com, and nothing for bare.com.
    addProfile(QStringLiteral("listed.com"), QStringLiteral("Google_USA_English,Yahoo_USA_English"));
    addProfile(QStringLiteral("ranked.com"));
    QVERIFY(
        m_fixture->exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_time, pro_url) "
                                       "VALUES('old', 'Bing', 'UK_English', '2024-01-01 10:00:00', 'ranked.com')")));
    addProfile(QStringLiteral("bare.com"));
    // addKeywords() writes the keyword without rank rows, so rows found later for listed.com can
    // only come from the call under test.
    QVERIFY(db()->addKeywords({QStringLiteral("held")}, QStringLiteral("listed.com")));

    QVERIFY(db()->addKeywordsToProfiles(
        {QStringLiteral(" held "), QStringLiteral("new"), QStringLiteral("  ")},
        {QStringLiteral("listed.com"), QStringLiteral("ranked.com"), QStringLiteral("bare.com")}));

    QCOMPARE(db()->getKeywordNames(QStringLiteral("listed.com")), (QStringList{"held", "new"}));
    // "old" is missing because it was inserted only as a rank row, and such a row alone does not
    // make a keyword.
    QCOMPARE(db()->getKeywordNames(QStringLiteral("ranked.com")), (QStringList{"held", "new"}));
    QCOMPARE(db()->getKeywordNames(QStringLiteral("bare.com")), (QStringList{"held", "new"}));
    // Null and not merely empty: keywords added this way have no group stored, whereas
    // duplicateProfile() stores an empty text.
    QVERIFY(db()->getKeywordGroup(QStringLiteral("ranked.com"), QStringLiteral("new")).isNull());
    // "held" was already a keyword of this profile, so it is skipped and gets no rank rows. Only
    // "new" gets one for each listed engine.
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT keyword_id || ':' || engine_name FROM engines WHERE pro_url=? "
                                             "ORDER BY id"),
                              {QStringLiteral("listed.com")}),
             (QStringList{"new:Google", "new:Yahoo"}));
    // With no stored list, the engine is taken from the existing row, so both added keywords get a
    // Bing row.
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT keyword_id || ':' || engine_name FROM engines WHERE pro_url=? "
                                             "ORDER BY id"),
                              {QStringLiteral("ranked.com")}),
             (QStringList{"old:Bing", "held:Bing", "new:Bing"}));
    // With neither a list nor rank rows, the keywords are still stored but there is no engine to
    // write rows for.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url='bare.com'")).toInt(), 0);
}

// No widgets are used, so a QCoreApplication is enough. It still provides the event loop that the
// timer test needs.
QTEST_GUILESS_MAIN(TstKeywordStore)
#include "tst_keywordstore.moc"

/*
 * Checks how SqlDb stores and edits profiles, together with the engine lists, colours, categories,
 * groups, notes, proxy assignments and competitors that hang on them. Qt Test wraps each test, and
 * each row of a data-driven one, in init() and cleanup(), so rows written by one case do not reach
 * the next. A test fills the database through addProfile(), addRankRow() and SqlDb's own setters,
 * makes the call in question, then reads back through SqlDb getters. Where a getter would hide the
 * stored form, the fixture reads or writes the table with plain SQL instead.
 */
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankDbFixture.h"
#include "support/TestClock.h"

#include <QPointer>
#include <QTest>

// Qt Test runs the private slots as tests and pairs a slot with its _data function by name, so
// both must be renamed together. Helpers stay in the plain private section, because as private
// slots they could be taken for tests.
class TstProfileStore : public QObject
{
    Q_OBJECT

private slots:
    // Builds a new fixture before each test function and before each data row, so tests can use
    // the same URLs without clashing.
    void init() { m_fixture = std::make_unique<RankDbFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void profileRows();
    void profileOrder_data();
    void profileOrder();
    void profileEngines_data();
    void profileEngines();
    void averageEngineCount_data();
    void averageEngineCount();
    void engineColor_data();
    void engineColor();
    void categoriesOfProfiles();
    void renameMovesEverythingOfTheProfile();
    void renameRefused_data();
    void renameRefused();
    void removeProfileTakesItsRowsOnly();
    void removeAllProfiles();
    void groupText_data();
    void groupText();
    void addAndRemoveGroups();
    void groupEngines();
    void competitors();

private:
    // Goes through m_fixture, so it may be called only between init() and cleanup(); outside that
    // span the pointer is null.
    SqlDb *db() const { return m_fixture->db(); }
    // The default creation time is a null string and the default count is 0, which is enough for
    // tests that need only the URL.
    void addProfile(const QString &url, const QString &createTime = QString(), int count = 0);
    // A rank row with a result, as a check stores it.
    void addRankRow(const QString &url, const QString &keyword, const QString &engine, const QString &area,
                    const QString &time);

    // Null except while a test runs: init() fills it and cleanup() empties it, which also happens
    // after a failed check.
    std::unique_ptr<RankDbFixture> m_fixture;
};

// Expects addProject() to report success, which it does for a URL that is already stored too. A
// failed QVERIFY returns from this helper only; the calling test goes on with the failure
// recorded.
void TstProfileStore::addProfile(const QString &url, const QString &createTime, int count)
{
    KeywordProject project;
    project.setUrl(url);
    project.setCreateTime(createTime);
    project.setKeywordCount(count);
    QVERIFY(db()->addProject(&project));
}

// Writes straight to the engines table, bypassing SqlDb, so that a test can choose the time and
// area of each row. The keyword_id column receives the keyword's text, not a number, and no
// matching row in projects or keywords is created.
void TstProfileStore::addRankRow(const QString &url, const QString &keyword, const QString &engine, const QString &area,
                                 const QString &time)
{
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, "
                                           "nup_rank, nup_time, pro_url) VALUES(?, ?, ?, 0, 3, ?, ?)"),
                            {keyword, engine, area, time, url}));
}

void TstProfileStore::profileRows()
{
    addProfile(QStringLiteral("Example.com"), QStringLiteral("2024-01-01(10:00:00)"), 3);
    QVERIFY(db()->isProjectExist(QStringLiteral("Example.com")));
    // URLs are matched with regard to letter case, so the two spellings count as different
    // profiles.
    QVERIFY(!db()->isProjectExist(QStringLiteral("example.com")));

    // An existing URL keeps its row: creation time and count stay.
    addProfile(QStringLiteral("Example.com"), QStringLiteral("2030-01-01(00:00:00)"), 9);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM projects")).toInt(), 1);
    QCOMPARE(db()->getProfileCreateTime(QStringLiteral("Example.com")), QStringLiteral("2024-01-01(10:00:00)"));

    QVERIFY(db()->updateKeywordCount(4, QStringLiteral("Example.com")));
    // A URL without a profile is still a success for this call; it creates no row, as the lookup
    // of missing.com further down shows.
    QVERIFY(db()->updateKeywordCount(4, QStringLiteral("missing.com")));
    QObject owner;
    // The returned object is parented to owner and is destroyed with it, so the pointer must not
    // be kept beyond this test.
    const KeywordProject *project = db()->getProject(QStringLiteral("Example.com"), &owner);
    QCOMPARE(project->parent(), &owner);
    QCOMPARE(project->getUrl(), QStringLiteral("Example.com"));
    QCOMPARE(project->getCreateTime(), QStringLiteral("2024-01-01(10:00:00)"));
    // updateKeywordCount() adds to the stored count instead of replacing it: 3 from the first
    // insert plus 4 gives 7. The 9 of the second addProfile() never got in.
    QCOMPARE(project->getKeywordCount(), 7);

    // An unknown URL yields an object with a null URL and a count of 0, not a null pointer.
    // Callers therefore have to look at the URL to tell whether the profile was found.
    const KeywordProject *missing = db()->getProject(QStringLiteral("missing.com"), &owner);
    QVERIFY(missing->getUrl().isNull());
    QCOMPARE(missing->getKeywordCount(), 0);

    KeywordProject changed;
    changed.setUrl(QStringLiteral("Example.com"));
    changed.setCreateTime(QStringLiteral("2024-02-02(02:02:02)"));
    changed.setKeywordCount(1);
    // The row is found by the URL in the object. Unlike addProject(), this call does overwrite the
    // creation time of an existing profile.
    QVERIFY(db()->updateProject(&changed));
    QCOMPARE(db()->getProfileCreateTime(QStringLiteral("Example.com")), QStringLiteral("2024-02-02(02:02:02)"));

    QVERIFY(db()->setProfileExtra(QStringLiteral("Example.com"), QStringLiteral("extra")));
    QCOMPARE(db()->getProfileExtra(QStringLiteral("Example.com")), QStringLiteral("extra"));
    QVERIFY(db()->getProfileExtra(QStringLiteral("missing.com")).isEmpty());

    // Must come before setAllProfilesEngines(): the profile was added without an engine list, so
    // the answer is still false here and turns true after that call.
    QVERIFY(db()->hasProfileEngines() == false);
    QVERIFY(db()->setAllProfilesEngines(QStringLiteral("Google_USA_English")));
    QVERIFY(db()->hasProfileEngines());
}

void TstProfileStore::profileOrder_data()
{
    QTest::addColumn<int>("sortBy");
    QTest::addColumn<QStringList>("urls");
    // Created as b.com, Zeta.com, alpha.com, c.com; sort ids given to c.com
    // (0) and b.com (1) only.
    QTest::newRow("creation") << 0 << QStringList{"b.com", "Zeta.com", "alpha.com", "c.com"};
    QTest::newRow("alphabetical, capitals first") << 1 << QStringList{"Zeta.com", "alpha.com", "b.com", "c.com"};
    // Zeta.com and alpha.com have no sort id, so they lead in the order they were added; c.com
    // with 0 and b.com with 1 follow by id.
    QTest::newRow("customised, never reordered first") << 2 << QStringList{"Zeta.com", "alpha.com", "c.com", "b.com"};
    QTest::newRow("unknown setting is creation") << 7 << QStringList{"b.com", "Zeta.com", "alpha.com", "c.com"};
}

// addProfile() gives these four profiles the same null creation time, so the creation order
// expected here is the order of insertion.
void TstProfileStore::profileOrder()
{
    QFETCH(int, sortBy);
    QFETCH(QStringList, urls);

    for (const char *url : {"b.com", "Zeta.com", "alpha.com", "c.com"})
        addProfile(QLatin1String(url));
    QVERIFY(db()->setProfileSortId(QStringLiteral("c.com"), 0));
    QVERIFY(db()->setProfileSortId(QStringLiteral("b.com"), 1));
    // getProfileUrls() takes no argument for the order; it follows this program-wide option, which
    // has to be set before the call.
    ProgramOptions::instance()->setSortProfileListBy(sortBy);
    QCOMPARE(db()->getProfileUrls(), urls);
}

void TstProfileStore::profileEngines_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("entries");
    // An invalid QVariant marks the row that stores no list, which keeps it apart from rows that
    // store a text with no usable entry.
    const QVariant none;
    QTest::newRow("stored list") << QVariant(QStringLiteral("Google_USA_English,Bing_Canada_English"))
                                 << QStringList{"Google_USA_English", "Bing_Canada_English"};
    QTest::newRow("stray separators") << QVariant(QStringLiteral(",Google_USA_English,,"))
                                      << QStringList{"Google_USA_English"};
    QTest::newRow("an entry listed twice counts once")
        << QVariant(QStringLiteral("Ask_UK_English,Google_USA_English,Ask_UK_English"))
        << QStringList{"Ask_UK_English", "Google_USA_English"};
    // The fallback to rank rows depends on whether a text is stored, not on whether it yields
    // entries. A comma is a stored text, so the result is empty although the profile has rank
    // rows.
    QTest::newRow("a lone comma is a list: no fallback") << QVariant(QStringLiteral(",")) << QStringList{};
    QTest::newRow("none stored: entries of the rank rows")
        << none << QStringList{"Google_USA_English", "Bing_Canada_English", "Yahoo_"};
}

// The rank rows are added in every case, so the rows with a stored list also show that the list
// takes precedence over them. An entry is the engine name and the area joined by an underscore:
// Google and USA_English give Google_USA_English.
void TstProfileStore::profileEngines()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, entries);

    const QString url = QStringLiteral("a.com");
    addProfile(url);
    if (stored.isValid())
        QVERIFY(db()->setProfileEngines(url, stored.toString()));
    addRankRow(url, QStringLiteral("k1"), QStringLiteral("Google"), QStringLiteral("USA_English"),
               QStringLiteral("2024-01-01 10:00:00"));
    // The same engine and area under a second keyword, and again below at a later time, must not
    // add a second entry; three Google rows give one.
    addRankRow(url, QStringLiteral("k2"), QStringLiteral("Google"), QStringLiteral("USA_English"),
               QStringLiteral("2024-01-01 10:00:00"));
    addRankRow(url, QStringLiteral("k1"), QStringLiteral("Bing"), QStringLiteral("Canada_English"),
               QStringLiteral("2024-01-01 10:00:00"));
    addRankRow(url, QStringLiteral("k1"), QStringLiteral("Google"), QStringLiteral("USA_English"),
               QStringLiteral("2024-01-02 10:00:00"));
    addRankRow(url, QStringLiteral("k1"), QStringLiteral("Yahoo"), QString(QLatin1String("")),
               QStringLiteral("2024-01-02 10:00:00"));
    // Another profile's rows never count.
    addRankRow(QStringLiteral("b.com"), QStringLiteral("k1"), QStringLiteral("Ask"), QStringLiteral("UK_English"),
               QStringLiteral("2024-01-01 09:00:00"));

    QCOMPARE(db()->getProfileEngines(url), entries);
    QVERIFY(db()->getProfileEngines(QStringLiteral("nothing.com")).isEmpty());
}

void TstProfileStore::averageEngineCount_data()
{
    QTest::addColumn<QStringList>("lists"); // one stored list per profile; "-" for none
    QTest::addColumn<int>("average");
    QTest::newRow("no profile") << QStringList{} << 1;
    QTest::newRow("two profiles without lists") << QStringList{"-", "-"} << 1;
    // The expected averages fit this sum: entries of all profiles plus one, divided by the number
    // of profiles, cut to a whole number and never below 1. Here that is (4 + 1) / 1 = 5.
    QTest::newRow("one profile with four entries") << QStringList{"a,b,c,d"} << 5;
    // Seven entries in three profiles: (7 + 1) / 3 is 2 after the fraction is dropped.
    QTest::newRow("truncating division") << QStringList{"a,b", "a,b", "a,b,c"} << 2;
    // The repeated a is dropped before counting, which leaves two entries: (2 + 1) / 1 = 3.
    // Counting it twice would give 4.
    QTest::newRow("repeated entry counts once") << QStringList{"a,a,b"} << 3;
}

void TstProfileStore::averageEngineCount()
{
    QFETCH(QStringList, lists);
    QFETCH(int, average);
    for (int i = 0; i < lists.size(); ++i) {
        const QString url = QStringLiteral("p%1.com").arg(i);
        addProfile(url);
        // Profiles marked with a dash never get a list, and this test adds no rank rows, so they
        // contribute no entries but still count as profiles.
        if (lists.at(i) != QLatin1String("-"))
            QVERIFY(db()->setProfileEngines(url, lists.at(i)));
    }
    QCOMPARE(db()->getAverageEngineCount(), average);
}

void TstProfileStore::engineColor_data()
{
    QTest::addColumn<QString>("colors");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("color");
    const QString pairs = QStringLiteral("Google_USA_English:#ff0000,Bing_USA_English:#00ff00");
    QTest::newRow("listed entry") << pairs << QStringLiteral("Google_USA_English") << QStringLiteral("#ff0000");
    QTest::newRow("entry not listed") << pairs << QStringLiteral("Ask_USA_English") << QString();
    // Google_USA is the beginning of a listed entry, so a search by prefix or substring would
    // wrongly return #ff0000; the whole entry before the colon has to match.
    QTest::newRow("no prefix match") << pairs << QStringLiteral("Google_USA") << QString();
    // The empty piece between the two commas is skipped, and of the two pairs for the same entry
    // the last one decides, giving #222222.
    QTest::newRow("later pair wins") << QStringLiteral("Ask_UK_English:#111111,,Ask_UK_English:#222222")
                                     << QStringLiteral("Ask_UK_English") << QStringLiteral("#222222");
}

void TstProfileStore::engineColor()
{
    QFETCH(QString, colors);
    QFETCH(QString, entry);
    QFETCH(QString, color);
    addProfile(QStringLiteral("a.com"));
    QVERIFY(db()->setProfileColors(QStringLiteral("a.com"), colors));
    // The colour text comes back exactly as it was stored, doubled comma and repeated pair
    // included; the pairs are sorted out only when a single colour is looked up.
    QCOMPARE(db()->getProfileColors(QStringLiteral("a.com")), colors);
    QCOMPARE(db()->getEngineColor(QStringLiteral("a.com"), entry), color);
}

void TstProfileStore::categoriesOfProfiles()
{
    for (const char *url : {"a.com", "b.com", "c.com", "d.com"})
        addProfile(QLatin1String(url));
    // Spaces and tabs around the name are removed on storing, which puts a.com in the same
    // category as b.com and c.com.
    QVERIFY(db()->setProfileCategory(QStringLiteral("a.com"), QStringLiteral("  Shops \t")));
    QVERIFY(db()->setProfileCategory(QStringLiteral("b.com"), QStringLiteral("Shops")));
    QVERIFY(db()->setProfileCategory(QStringLiteral("c.com"), QStringLiteral("Shops")));
    QCOMPARE(db()->getProfileCategory(QStringLiteral("a.com")), QStringLiteral("Shops"));
    QCOMPARE(db()->getProfilesInCategory(QStringLiteral("Shops")), (QStringList{"a.com", "b.com", "c.com"}));
    QCOMPARE(db()->countProfilesInCategory(QStringLiteral("Shops")), 3);
    // The name given to a lookup is not trimmed, only the one being stored, so a leading space
    // finds nothing.
    QVERIFY(db()->getProfilesInCategory(QStringLiteral(" Shops")).isEmpty());

    // Never set is NULL and found under no name; cleared is '' and found under ''.
    QVERIFY(db()->getProfilesInCategory(QString(QLatin1String(""))).isEmpty());
    QVERIFY(db()->clearCategoryOfProfiles(QStringLiteral("Shops")));
    QCOMPARE(db()->countProfilesInCategory(QStringLiteral("Shops")), 0);
    QCOMPARE(db()->getProfilesInCategory(QString(QLatin1String(""))), (QStringList{"a.com", "b.com", "c.com"}));
    // d.com never had the category, so clearing Shops must leave its column NULL.
    QVERIFY(m_fixture->value(QStringLiteral("SELECT category FROM projects WHERE pro_url='d.com'")).isNull());
}

// A profile's URL serves as its key in several tables and also appears inside the proxy assignment
// texts. The test puts something of old.com in each of these places, with other.com beside it as
// the profile that must not change.
void TstProfileStore::renameMovesEverythingOfTheProfile()
{
    const QString oldUrl = QStringLiteral("old.com");
    const QString newUrl = QStringLiteral("new.com");
    addProfile(oldUrl);
    addProfile(QStringLiteral("other.com"));
    // The list has to be there before the keyword is added: the single engines row counted after
    // the rename is one keyword times one engine.
    QVERIFY(db()->setProfileEngines(oldUrl, QStringLiteral("Google_USA_English")));
    QVERIFY(db()->addKeywordsToProfiles({QStringLiteral("k")}, {oldUrl, QStringLiteral("other.com")}));
    QVERIFY(db()->addGroup(oldUrl, QStringLiteral("g")));
    QVERIFY(db()->setGroupEngines(oldUrl, QStringLiteral("g"), {QStringLiteral("Google_USA_English")}));
    QVERIFY(db()->addNote(oldUrl, QStringLiteral("2024-01-01"), QStringLiteral("note")));
    QVERIFY(db()->addProxy(QStringLiteral("h1"), 1, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                           QStringLiteral("Not Check"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db()->addProxy(QStringLiteral("h2"), 2, QStringLiteral("France"), QStringLiteral("HTTP"),
                           QStringLiteral("Not Check"), QString(), QString(), QStringLiteral("Customize")));
    // Assignments are pairs of profile and engine joined by a hash sign and separated by commas.
    // The URL old.com.au begins with old.com, so a plain text replacement would damage it; the
    // part before the hash sign must match as a whole.
    QVERIFY(db()->setCountryProxyEngines(QStringLiteral("old.com#Google_USA_English,other.com#Google_USA_English,"
                                                        "old.com.au#Bing_USA_English"),
                                         QStringLiteral("Germany")));
    QVERIFY(db()->setCountryProxyEngines(QStringLiteral("other.com#Bing_USA_English"), QStringLiteral("France")));

    QVERIFY(db()->renameProfile(oldUrl, newUrl));

    QVERIFY(!db()->isProjectExist(oldUrl));
    QCOMPARE(db()->getProfileEngines(newUrl), QStringList{"Google_USA_English"});
    // Keywords, engine rows, notes and groups are each asked for under the new URL, so forgetting
    // one table in the rename shows up as its own failure.
    QCOMPARE(db()->getKeywordNames(newUrl), QStringList{"k"});
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=?"), {newUrl}).toInt(), 1);
    QCOMPARE(db()->getNote(newUrl, QStringLiteral("2024-01-01")), QStringLiteral("note"));
    QCOMPARE(db()->getGroupEngines(newUrl, QStringLiteral("g")), QStringList{"Google_USA_English"});
    QCOMPARE(db()->getProfileGroups(newUrl), QStringLiteral("g"));
    // Its assignments follow it; other profiles' stay, whatever their URL
    // starts with.
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("Germany")),
             QStringLiteral("new.com#Google_USA_English,other.com#Google_USA_English,old.com.au#Bing_USA_English"));
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("France")), QStringLiteral("other.com#Bing_USA_English"));
    QCOMPARE(db()->getKeywordNames(QStringLiteral("other.com")), QStringList{"k"});
    QVERIFY(db()->getKeywordNames(oldUrl).isEmpty());
}

void TstProfileStore::renameRefused_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("new URL is another profile") << QStringLiteral("a.com") << QStringLiteral("b.com");
    QTest::newRow("old URL is no profile") << QStringLiteral("x.com") << QStringLiteral("y.com");
    // Renaming a profile to the URL it already has is refused like any other URL that is taken,
    // instead of passing as a success without effect.
    QTest::newRow("same URL") << QStringLiteral("a.com") << QStringLiteral("a.com");
}

void TstProfileStore::renameRefused()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    addProfile(QStringLiteral("a.com"));
    addProfile(QStringLiteral("b.com"));
    QVERIFY(db()->addKeywords({QStringLiteral("k")}, QStringLiteral("a.com")));
    QVERIFY(db()->addNote(QStringLiteral("a.com"), QStringLiteral("2024-01-01"), QStringLiteral("n")));
    // Rows left under x.com by an earlier fault must not be carried anywhere.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO keywords(pro_id, keyword_name) VALUES('x.com', 'orphan')")));
    // Taken after the setup and right before the call, so any difference found afterwards comes
    // from the refused rename itself.
    const QStringList before = m_fixture->snapshot();

    QVERIFY(!db()->renameProfile(from, to));
    QCOMPARE(m_fixture->snapshot(), before);
}

void TstProfileStore::removeProfileTakesItsRowsOnly()
{
    addProfile(QStringLiteral("a.com"));
    addProfile(QStringLiteral("b.com"));
    // Gives both profiles an engine before keywords are added, so that addKeywordsToProfiles()
    // also creates the engines rows checked below.
    QVERIFY(db()->setAllProfilesEngines(QStringLiteral("Google_USA_English")));
    QVERIFY(db()->addKeywordsToProfiles({QStringLiteral("shared"), QStringLiteral("own")}, {QStringLiteral("a.com")}));
    QVERIFY(db()->addKeywordsToProfiles({QStringLiteral("shared")}, {QStringLiteral("b.com")}));
    for (const char *url : {"a.com", "b.com"}) {
        QVERIFY(db()->addNote(QLatin1String(url), QStringLiteral("2024-01-01"), QStringLiteral("n")));
        QVERIFY(db()->addGroup(QLatin1String(url), QStringLiteral("g")));
        QVERIFY(db()->setGroupEngines(QLatin1String(url), QStringLiteral("g"), {QStringLiteral("Google_USA_English")}));
    }
    QVERIFY(db()->addProxy(QStringLiteral("h"), 1, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                           QStringLiteral("Not Check"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db()->setCountryProxyEngines(QStringLiteral("a.com#Google_USA_English,b.com#Google_USA_English"),
                                         QStringLiteral("Germany")));

    // Only the URL is set, which is enough for removeProject() to find what it has to delete.
    KeywordProject project;
    project.setUrl(QStringLiteral("a.com"));
    QVERIFY(db()->removeProject(&project));

    for (const char *table : {"projects", "note", "groups"}) {
        // Reading the whole column instead of a count proves both halves at once: the a.com row is
        // gone and the b.com row is left.
        QCOMPARE(m_fixture->texts(QLatin1String("SELECT pro_url FROM ") + QLatin1String(table)), QStringList{"b.com"});
    }
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT pro_id || '/' || keyword_name FROM keywords")),
             QStringList{"b.com/shared"});
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT pro_url || '/' || keyword_id FROM engines")),
             QStringList{"b.com/shared"});
    // The assignment text is edited, not dropped: the pair of a.com goes along with its comma, and
    // the pair of b.com remains.
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("Germany")), QStringLiteral("b.com#Google_USA_English"));
    // Compacted after the commit: no free pages left behind.
    QCOMPARE(m_fixture->value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);

    // A new profile under the removed URL starts clean.
    addProfile(QStringLiteral("a.com"));
    QVERIFY(db()->getNoteDates(QStringLiteral("a.com")).isEmpty());
    QVERIFY(db()->getGroupEngines(QStringLiteral("a.com"), QStringLiteral("g")).isEmpty());
}

void TstProfileStore::removeAllProfiles()
{
    addProfile(QStringLiteral("a.com"));
    QVERIFY(db()->setProfileEngines(QStringLiteral("a.com"), QStringLiteral("Google_USA_English")));
    QVERIFY(db()->addKeywordsToProfiles({QStringLiteral("k")}, {QStringLiteral("a.com")}));
    QVERIFY(db()->addNote(QStringLiteral("a.com"), QStringLiteral("2024-01-01"), QStringLiteral("n")));
    // No addGroup() comes first: a group's engine list sits in its own table and does not need the
    // name in the profile's group text.
    QVERIFY(db()->setGroupEngines(QStringLiteral("a.com"), QStringLiteral("g"), {QStringLiteral("x")}));
    QVERIFY(db()->addCategory(QStringLiteral("kept")));
    QVERIFY(db()->addProxy(QStringLiteral("h"), 1, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                           QStringLiteral("Not Check"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db()->setCountryProxyEngines(QStringLiteral("a.com#Google_USA_English"), QStringLiteral("Germany")));

    QVERIFY(db()->removeAllProjects());
    for (const char *table : {"projects", "keywords", "engines", "note", "groups"})
        QCOMPARE(m_fixture->value(QLatin1String("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(), 0);
    // Categories and proxies do not belong to a profile, so they outlive the removal. The proxy
    // row stays, but its assignments are emptied, since they name profiles that no longer exist.
    QCOMPARE(db()->getCategories(), QStringList{"kept"});
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM proxy")).toInt(), 1);
    QVERIFY(db()->getAllProxyEngines().isEmpty());
}

void TstProfileStore::groupText_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("plain") << QStringLiteral("a#b") << QStringLiteral("a#b") << QStringList{"a", "b"};
    QTest::newRow("doubled separator") << QStringLiteral("a##b") << QStringLiteral("a#b") << QStringList{"a", "b"};
    // On reading, a run of hash signs shrinks to one, but a single one at either end remains:
    // #a###b# becomes #a#b#. Splitting that into names ignores the empty pieces, so two groups are
    // counted.
    QTest::newRow("separators at both ends")
        << QStringLiteral("#a###b#") << QStringLiteral("#a#b#") << QStringList{"a", "b"};
    QTest::newRow("none") << QString() << QString() << QStringList{};
}

void TstProfileStore::groupText()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QFETCH(QStringList, names);
    addProfile(QStringLiteral("a.com"));
    // Written with SQL because addGroup() would not produce such texts. The statement has no WHERE
    // clause and relies on a.com being the only profile.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE projects SET groupname=?"), {stored}));
    QCOMPARE(db()->getProfileGroups(QStringLiteral("a.com")), read);
    QCOMPARE(db()->getGroupCount(QStringLiteral("a.com")), names.size());
    for (const QString &name : names)
        QVERIFY(db()->isGroupExist(QStringLiteral("a.com"), name));
    QVERIFY(!db()->isGroupExist(QStringLiteral("a.com"), QString(QLatin1String(""))));
}

void TstProfileStore::addAndRemoveGroups()
{
    const QString url = QStringLiteral("a.com");
    addProfile(url);
    QVERIFY(db()->addGroup(url, QStringLiteral("Shoes")));
    QVERIFY(db()->addGroup(url, QStringLiteral("shoes")));
    // Adding a name that is already there succeeds without storing it again, while shoes and Shoes
    // are two groups because letter case matters.
    QVERIFY(db()->addGroup(url, QStringLiteral("Shoes")));
    QCOMPARE(db()->getProfileGroups(url), QStringLiteral("Shoes#shoes"));

    // A name that cannot come back as itself is refused and changes nothing.
    QVERIFY(!db()->addGroup(url, QStringLiteral("x#y")));
    QVERIFY(!db()->addGroup(url, QString(QLatin1String(""))));
    QCOMPARE(db()->getProfileGroups(url), QStringLiteral("Shoes#shoes"));

    QVERIFY(db()->addKeywords({QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}, url));
    QVERIFY(db()->setKeywordGroup(url, QStringLiteral("k1"), QStringLiteral("Shoes")));
    QVERIFY(db()->setKeywordGroup(url, QStringLiteral("k2"), QStringLiteral("shoes")));
    QVERIFY(db()->setGroupEngines(url, QStringLiteral("Shoes"), {QStringLiteral("Google_USA_English")}));

    // Removing a group empties the group of its keywords and deletes its engine list, but keeps
    // the keywords themselves. The group shoes and its keyword k2 must not be touched, which again
    // rests on letter case.
    QVERIFY(db()->removeGroup(url, QStringLiteral("Shoes")));
    QCOMPARE(db()->getProfileGroups(url), QStringLiteral("shoes"));
    QCOMPARE(db()->getKeywordGroup(url, QStringLiteral("k1")), QString(QLatin1String("")));
    QCOMPARE(db()->getKeywordGroup(url, QStringLiteral("k2")), QStringLiteral("shoes"));
    QVERIFY(!db()->isGroupEnginesExist(url, QStringLiteral("Shoes")));
    QCOMPARE(db()->getKeywordNames(url).size(), 3);

    // A name that is not there still rewrites the stored text in plain form,
    // and a name stored twice loses one occurrence.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE projects SET groupname='#a##b#a#'")));
    QVERIFY(db()->removeGroup(url, QStringLiteral("missing")));
    // Read with SQL because getProfileGroups() tidies the text itself and could not show that the
    // stored value changed from #a##b#a# to a#b#a.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT groupname FROM projects")).toString(), QStringLiteral("a#b#a"));
    QVERIFY(db()->removeGroup(url, QStringLiteral("a")));
    // Of the two occurrences in a#b#a the first one is removed, which leaves b#a.
    QCOMPARE(db()->getProfileGroups(url), QStringLiteral("b#a"));
}

// Works on the groups table alone; no profile is added, so these calls do not depend on a row in
// projects.
void TstProfileStore::groupEngines()
{
    const QString url = QStringLiteral("a.com");
    QVERIFY(db()->getGroupEngines(url, QStringLiteral("g")).isEmpty());
    QVERIFY(db()->setGroupEngines(url, QStringLiteral("g"), {QStringLiteral("A_x"), QStringLiteral("B_y")}));
    // A second call replaces the list and reuses the row, so B_y disappears. The repeated C_z is
    // kept at its first place, which gives C_z, A_x.
    QVERIFY(db()->setGroupEngines(url, QStringLiteral("g"),
                                  {QStringLiteral("C_z"), QStringLiteral("A_x"), QStringLiteral("C_z")}));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM groups")).toInt(), 1);
    QCOMPARE(db()->getGroupEngines(url, QStringLiteral("g")), (QStringList{"C_z", "A_x"}));
    QVERIFY(db()->getGroupEngines(url, QStringLiteral("G")).isEmpty());

    // An empty list keeps the row. getGroupEngines() returns nothing both for this and for a group
    // that was never set, so only isGroupEnginesExist() tells the two apart.
    QVERIFY(db()->setGroupEngines(url, QStringLiteral("g"), {}));
    QVERIFY(db()->isGroupEnginesExist(url, QStringLiteral("g")));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT engines FROM groups")).toString(), QString(QLatin1String("")));
    QVERIFY(db()->getGroupEngines(url, QStringLiteral("g")).isEmpty());
}

void TstProfileStore::competitors()
{
    const QString url = QStringLiteral("a.com");
    addProfile(url);
    QVERIFY(db()->getCompetitors(url).isEmpty());
    QVERIFY(db()->addCompetitor(QStringLiteral("Rival.com"), url));
    QVERIFY(db()->addCompetitor(QStringLiteral("other.com"), url));
    // Differs from Rival.com only in letter case: the call succeeds, nothing is added and the
    // first spelling stays.
    QVERIFY(db()->addCompetitor(QStringLiteral("rival.COM"), url));
    QCOMPARE(db()->getCompetitors(url), (QStringList{"Rival.com", "other.com"}));

    // Competitors are kept in one text separated by commas, so this name would come back as two;
    // it is refused and the list keeps its two entries.
    QVERIFY(!db()->addCompetitor(QStringLiteral("a.com,b.com"), url));
    QCOMPARE(db()->getCompetitors(url).size(), 2);

    // Found whatever the letter case, removed only when written the same.
    QVERIFY(db()->removeCompetitor(QStringLiteral("rival.com"), url));
    QCOMPARE(db()->getCompetitors(url), (QStringList{"Rival.com", "other.com"}));
    QVERIFY(db()->removeCompetitor(QStringLiteral("Rival.com"), url));
    QCOMPARE(db()->getCompetitors(url), QStringList{"other.com"});

    // Stray commas in the stored text yield no empty competitors: ,a,,b, is read as a and b.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE projects SET compe=',a,,b,'")));
    QCOMPARE(db()->getCompetitors(url), (QStringList{"a", "b"}));
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc file has to be
// included at the end because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TstProfileStore)
#include "tst_profilestore.moc"

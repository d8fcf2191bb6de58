/*
 * Checks how the database layer keeps proxies: the proxy rows themselves, the lists that say which
 * site and engine go through which country's proxies, and the passwords. Tests write through
 * SqlDb, or with raw SQL where a row must look as an older program left it, then compare what
 * SqlDb returns with the raw columns and with the in-memory credential store. RankDbFixture holds
 * both the database and that store; reopening it plays a new program start on the same data.
 * Assignment lists live in the engines column of the proxy rows, so a test must add a proxy to a
 * country before it can give that country a list.
 */
#include "model/KeywordProject.h"
#include "model/ProxyAssignmentKey.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "support/RankDbFixture.h"
#include "support/ReportCatcher.h"
#include "support/StoredProxyPasswords.h"

#include <QPointer>
#include <QTest>

// Qt Test calls the private slots in the order they are declared. A slot ending in _data fills a
// table, and the slot of the same name without that ending then runs once for each row of it.
class TstProxyStore : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and also before each data row, so no row sees proxies or passwords
    // left by the one before.
    void init() { m_fixture = std::make_unique<RankDbFixture>(); }
    // Destroys the fixture before the next init() makes another. Qt Test calls this after a failed
    // check too, so a failure does not leave the old database in place for the next test.
    void cleanup() { m_fixture.reset(); }

    void emptyTable();
    void addingProxies();
    void areaAssignments();
    void engineUsingProxy_data();
    void engineUsingProxy();
    void everyEngineAssigned_data();
    void everyEngineAssigned();
    void anyUrlRoundTrips_data();
    void anyUrlRoundTrips();
    void assignmentTextOfEarlierVersions_data();
    void assignmentTextOfEarlierVersions();
    void backslashesOfEarlierVersions_data();
    void backslashesOfEarlierVersions();
    void passwordsLiveInTheCredentialStore();
    void passwordKeptForTheRunWhenTheStoreFails();
    void aStartReadsTheStoreOnce_data();
    void aStartReadsTheStoreOnce();
    void olderClearPassword_data();
    void olderClearPassword();
    void eachLoadBelongsToItsOwner();

private:
    // Asks the fixture on each call instead of keeping a pointer, so that code following reopen()
    // works with the database the fixture holds by then.
    SqlDb *db() const { return m_fixture->db(); }
    // Returned by reference: setFailing() and store() calls made by a test must reach the store
    // the fixture's environment holds, not a copy.
    MemorySecretStore &secrets() { return m_fixture->env().secrets(); }
    // The password comes before the username here because more tests need it alone.
    // SqlDb::addProxy() takes the two the other way round.
    bool addProxy(const QString &address, int port, const QString &country, const QString &password = QString(),
                  const QString &username = QString());

    std::unique_ptr<RankDbFixture> m_fixture;
};

bool TstProxyStore::addProxy(const QString &address, int port, const QString &country, const QString &password,
                             const QString &username)
{
    // Username first, then password. Both are QString, so swapping them would still compile. New
    // proxies start with the status "Not Check", which lets a test tell an untouched status from
    // one it has set.
    return db()->addProxy(address, port, country, QStringLiteral("HTTP"), QStringLiteral("Not Check"), username,
                          password, QStringLiteral("Customize"));
}

// Asks each list query about a table without rows: the answer has to be empty or false.
void TstProxyStore::emptyTable()
{
    // Becomes the parent of the records that getProxies() creates, so they are freed when the test
    // returns, also when a check fails early.
    QObject owner;
    QVERIFY(db()->getProxies(&owner).isEmpty());
    QVERIFY(db()->getAllProxyEngines().isEmpty());
    QVERIFY(db()->getProxyEngineLists().isEmpty());
    QVERIFY(!db()->isEngineUsingProxy(QStringLiteral("a.com"), QStringLiteral("Google_USA_English")));
    QVERIFY(db()->getCountryProxyEngines(QStringLiteral("Germany")).isEmpty());
}

void TstProxyStore::addingProxies()
{
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 8080, QStringLiteral("Germany"), QString(), QStringLiteral("u1")));
    // Set before the second add, which passes "Not Check" again. If that add overwrote the row,
    // status, country and username would all change, and the checks on the first record would show
    // it.
    QVERIFY(db()->updateProxyStatus(QStringLiteral("10.0.0.1"), 8080, QStringLiteral("OK")));
    // The same address and port again keeps the first one's values.
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 8080, QStringLiteral("France"), QString(), QStringLiteral("u2")));
    // Address and port together identify a proxy, so another port makes a second row. Three
    // successful adds so far give two proxies.
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 8081, QStringLiteral("France")));
    QVERIFY(db()->isProxyExist(QStringLiteral("10.0.0.1"), 8081));
    QVERIFY(!db()->isProxyExist(QStringLiteral("10.0.0.1"), 8082));

    QObject owner;
    const QList<ProxyItem *> proxies = db()->getProxies(&owner);
    QCOMPARE(proxies.size(), 2);
    // Results come in the order the proxies were added; the index based checks depend on it.
    const ProxyItem *first = proxies.at(0);
    QCOMPARE(first->address, QStringLiteral("10.0.0.1"));
    QCOMPARE(first->port, 8080);
    QCOMPARE(first->country, QStringLiteral("Germany"));
    QCOMPARE(first->status, QStringLiteral("OK"));
    QCOMPARE(first->type, QStringLiteral("HTTP"));
    QCOMPARE(first->method, QStringLiteral("Customize"));
    QCOMPARE(first->username, QStringLiteral("u1"));
    QVERIFY(!first->failed);
    QCOMPARE(proxies.at(1)->port, 8081);

    // Removal needs both halves of the identity: port 8080 goes, and 8081 on the same address
    // stays.
    QVERIFY(db()->removeProxy(QStringLiteral("10.0.0.1"), 8080));
    QCOMPARE(db()->getProxies(&owner).size(), 1);
}

// Follows the engines column through one country's life: assigned, inherited by newcomers,
// replaced and cleared. The later expectations depend on the rows built up before them, so the
// steps cannot be reordered.
void TstProxyStore::areaAssignments()
{
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany")));
    QVERIFY(addProxy(QStringLiteral("g2"), 2, QStringLiteral("Germany")));
    // One call writes the list to both German proxies, since each proxy row carries its own copy
    // of its country's list.
    QVERIFY(db()->setCountryProxyEngines(QStringLiteral("a.com#Google_Germany_German"), QStringLiteral("Germany")));
    // A proxy joining an area serves its assignments at once.
    QVERIFY(addProxy(QStringLiteral("g3"), 3, QStringLiteral("Germany")));
    QCOMPARE(
        m_fixture->texts(QStringLiteral("SELECT engines FROM proxy ORDER BY id")),
        (QStringList{"a.com#Google_Germany_German", "a.com#Google_Germany_German", "a.com#Google_Germany_German"}));
    // The first proxy of a country finds no list to take over and starts with an empty one;
    // Germany's list must not spread to France.
    QVERIFY(addProxy(QStringLiteral("f1"), 1, QStringLiteral("France")));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT engines FROM proxy WHERE address='f1'")).toString(), QString());

    // Two distinct lists in one area: a newcomer takes the last one found.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE proxy SET engines='' WHERE address='g2'")));
    // Germany now holds the full list at g1 and g3 and an empty one at g2. The empty list is the
    // last distinct one found, so g4 starts empty.
    QVERIFY(addProxy(QStringLiteral("g4"), 4, QStringLiteral("Germany")));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT engines FROM proxy WHERE address='g4'")).toString(), QString());
    // The country query still answers with the full list, although g2 and g4 are empty by now.
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("Germany")), QStringLiteral("a.com#Google_Germany_German"));

    QVERIFY(db()->updateCountryProxyEngines(QStringLiteral("b.com#Bing_France_French"), QStringLiteral("France")));
    // Five proxies hold three distinct texts, listed once each in the order they first occur: g1's
    // list, the empty one of g2, then f1's.
    QCOMPARE(db()->getProxyEngineLists(), (QStringList{"a.com#Google_Germany_German", "", "b.com#Bing_France_French"}));
    // This call joins the lists without any separator, so "German" runs straight into "b.com".
    // That makes its text unfit for searching for keys; everyEngineAssigned() covers the check
    // that has to avoid this.
    QCOMPARE(db()->getAllProxyEngines(), QStringLiteral("a.com#Google_Germany_Germanb.com#Bing_France_French"));

    QVERIFY(db()->clearProxyEngines());
    QVERIFY(db()->getAllProxyEngines().isEmpty());
    // Clearing must write empty texts. A NULL would look the same through toString(), so it is
    // counted separately.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM proxy WHERE engines IS NULL")).toInt(), 0);
    QVERIFY(!db()->isEngineUsingProxy(QStringLiteral("a.com"), QStringLiteral("Google_Germany_German")));
}

// Each row gives the list as raw text, then the URL and entry to look up in it. The lookup has to
// compare whole keys exactly, including letter case.
void TstProxyStore::engineUsingProxy_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("usesProxy");
    const QString key = QStringLiteral("P.com#Bing_USA_English");
    QTest::newRow("assigned") << key << QStringLiteral("P.com") << QStringLiteral("Bing_USA_English") << true;
    QTest::newRow("URL in other letter case")
        << key << QStringLiteral("p.com") << QStringLiteral("Bing_USA_English") << false;
    QTest::newRow("entry in other letter case")
        << key << QStringLiteral("P.com") << QStringLiteral("bing_USA_English") << false;
    // Empty pieces between, before and after the commas are skipped; they neither match nor end
    // the search.
    QTest::newRow("stray separators between keys")
        << QStringLiteral(",,x.com#Ask_UK_English,,P.com#Bing_USA_English,") << QStringLiteral("P.com")
        << QStringLiteral("Bing_USA_English") << true;
    // Without escapes the last "#" divides a key. Here that gives the URL "P.com/#top" and the
    // entry "Bing_USA_English"; dividing at the first one would give "P.com/" and a wrong entry.
    QTest::newRow("URL holding #, as earlier versions wrote it")
        << QStringLiteral("P.com/#top#Bing_USA_English") << QStringLiteral("P.com/#top")
        << QStringLiteral("Bing_USA_English") << true;
    // A text with escapes ends in ",".
    QTest::newRow("URL holding \",\" and \"#\", escaped")
        << QStringLiteral("P.com/?a=1\\,2\\#x#Bing_USA_English,") << QStringLiteral("P.com/?a=1,2#x")
        << QStringLiteral("Bing_USA_English") << true;
    // "myP.com#Bing_USA_English" contains the wanted key as its tail, so a plain text search would
    // wrongly report a match.
    QTest::newRow("URL that only ends like it") << QStringLiteral("myP.com#Bing_USA_English") << QStringLiteral("P.com")
                                                << QStringLiteral("Bing_USA_English") << false;
}

void TstProxyStore::engineUsingProxy()
{
    QFETCH(QString, list);
    QFETCH(QString, url);
    QFETCH(QString, entry);
    QFETCH(bool, usesProxy);
    QVERIFY(addProxy(QStringLiteral("h"), 1, QStringLiteral("USA")));
    // The list goes in as it stands, without ProxyAssignmentKey::make(), so that the reader meets
    // the stray commas and unescaped "#" of the rows.
    QVERIFY(db()->setCountryProxyEngines(list, QStringLiteral("USA")));
    QCOMPARE(db()->isEngineUsingProxy(url, entry), usesProxy);
}

// Each row holds one list per area. The entries asked for may be spread over several areas, but
// each has to be found as a whole key.
void TstProxyStore::everyEngineAssigned_data()
{
    QTest::addColumn<QStringList>("areaLists");
    QTest::addColumn<bool>("assigned");
    const QStringList entries{"Google_USA_English", "Bing_USA_English"};
    QTest::newRow("both entries, two areas")
        << QStringList{"example.com#Google_USA_English", "example.com#Bing_USA_English"} << true;
    QTest::newRow("one entry missing") << QStringList{"example.com#Google_USA_English", ""} << false;
    QTest::newRow("another URL that ends the same")
        << QStringList{"myexample.com#Google_USA_English,myexample.com#Bing_USA_English", ""} << false;
    // Lists run together would form "...#Google_USA_Englishexample.com#Bing..."
    QTest::newRow("keys across the join of two lists")
        << QStringList{"x.com#Ask_UK_English,example.com#Google_USA_English", "example.com#Bing_USA_English_Old"}
        << false;
}

// The check before a run in proxy mode compares whole assignments, never
// pieces of the lists run together.
void TstProxyStore::everyEngineAssigned()
{
    QFETCH(QStringList, areaLists);
    QFETCH(bool, assigned);
    // Gives each list an area and a proxy of its own: area0 with h0, area1 with h1. The addresses
    // must differ, because adding a known address and port keeps the first row and would leave the
    // second area without a proxy.
    for (int i = 0; i < areaLists.size(); ++i) {
        const QString area = QStringLiteral("area%1").arg(i);
        QVERIFY(addProxy(QStringLiteral("h%1").arg(i), 1, area));
        QVERIFY(db()->setCountryProxyEngines(areaLists.at(i), area));
    }
    // In the last row the Google key is present whole, but the Bing one is only the beginning of
    // "Bing_USA_English_Old". A search for pieces would find both, so the expected answer is
    // false.
    QCOMPARE(db()->areEnginesUsingProxy(QStringLiteral("example.com"),
                                        {QStringLiteral("Google_USA_English"), QStringLiteral("Bing_USA_English")}),
             assigned);
}

// URLs holding the characters that keys and lists are built with: comma, hash and backslash. In
// these C++ literals "\\" is one backslash, so "a.com\\" ends in a single one.
void TstProxyStore::anyUrlRoundTrips_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("plain") << "a.com";
    QTest::newRow("comma") << "http://a.com/?q=1,2";
    QTest::newRow("hash") << "http://a.com/#top";
    QTest::newRow("backslash") << "a.com\\x";
    QTest::newRow("escaped-looking text") << "a.com\\,\\#\\\\";
    QTest::newRow("ends in a backslash") << "a.com\\";
    QTest::newRow("only the joining characters") << ",#,";
}

// A key made for any URL names that URL alone, however it is stored, moved,
// renamed and removed.
void TstProxyStore::anyUrlRoundTrips()
{
    QFETCH(QString, url);
    const QString entry = QStringLiteral("Google_USA_English");
    const QString key = ProxyAssignmentKey::make(url, entry);
    const QString other = ProxyAssignmentKey::make(QStringLiteral("b.com"), entry);
    // Joining and splitting must undo each other even for the URL ",#,", where an unescaped join
    // would fall apart into more than two keys.
    QCOMPARE(ProxyAssignmentKey::split(ProxyAssignmentKey::join({key, other})), (QStringList{key, other}));
    QVERIFY(ProxyAssignmentKey::parse(key) == (ProxyAssignmentKey::Parts{url, entry}));

    // Both URLs are entered as profiles, since the rename and the removal further down act on
    // profiles.
    for (const QString &profile : {url, QStringLiteral("b.com")})
        QVERIFY(
            m_fixture->exec(QStringLiteral("INSERT INTO projects (pro_url, create_time) VALUES (?, '')"), {profile}));
    QVERIFY(addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA")));
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany")));
    // The key belongs to no area yet, so this first move is a plain assignment. The next one takes
    // it out of Germany again: a moved key stays in one area only.
    QVERIFY(db()->moveProxyAssignments({key}, QStringLiteral("Germany")));
    QVERIFY(db()->moveProxyAssignments({key, other}, QStringLiteral("USA")));
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("Germany")), QString());
    QVERIFY(db()->isEngineUsingProxy(url, entry));
    QVERIFY(db()->areEnginesUsingProxy(url, {entry}));

    // The new name begins with the old one, for example "a.com" and "a.com/new". A comparison by
    // prefix would still find the old URL after the rename, and the next check would fail.
    const QString renamed = url + QStringLiteral("/new");
    QVERIFY(db()->renameProfile(url, renamed));
    QVERIFY(!db()->isEngineUsingProxy(url, entry));
    QVERIFY(db()->isEngineUsingProxy(renamed, entry));
    // The other profile's key sits in the same list and has to survive its rewriting.
    QVERIFY(db()->isEngineUsingProxy(QStringLiteral("b.com"), entry));

    KeywordProject project;
    // Only the URL is set, and it has to be the renamed one. Removing that profile takes its key
    // out of the list, leaving exactly the other profile's.
    project.setUrl(renamed);
    QVERIFY(db()->removeProject(&project));
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("USA")), other);
}

// Each row names one of the four keys in the stored list, so each of them is looked up and moved
// once.
void TstProxyStore::assignmentTextOfEarlierVersions_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("entry");
    QTest::newRow("plain") << "b.com"
                           << "Bing_USA_English";
    QTest::newRow("hash in the URL") << "a.com/#top"
                                     << "Google_USA_English";
    QTest::newRow("backslash in the URL") << "c.com\\path"
                                          << "Bing_USA_English";
    QTest::newRow("percent escape in the URL") << "d.com/x%2Cy"
                                               << "Yahoo_USA_English";
}

// An assignment text as earlier versions wrote it (no escapes) reads as they
// meant it, and a key of it moves to another area like one made now.
void TstProxyStore::assignmentTextOfEarlierVersions()
{
    QFETCH(QString, url);
    QFETCH(QString, entry);
    // Four keys with no escapes and no closing comma. The backslash of "c.com\path" therefore
    // stands for itself, and "%2C" is plain text, not a comma.
    const QString stored =
        QStringLiteral("a.com/#top#Google_USA_English,b.com#Bing_USA_English,c.com\\path#Bing_USA_English,"
                       "d.com/x%2Cy#Yahoo_USA_English");
    QVERIFY(addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA")));
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany")));
    QVERIFY(db()->setCountryProxyEngines(stored, QStringLiteral("USA")));
    QVERIFY(db()->isEngineUsingProxy(url, entry));

    // Made in today's spelling, which escapes what the stored text leaves plain. Finding it in the
    // old list works only if keys are compared by their URL and entry.
    const QString key = ProxyAssignmentKey::make(url, entry);
    QVERIFY(db()->moveProxyAssignments({key}, QStringLiteral("Germany")));
    // Germany had no assignments, so its list must be this one key and nothing more.
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("Germany")), key);
    QStringList rest = ProxyAssignmentKey::split(stored);
    QCOMPARE(rest.size(), 4);
    // Works out the expected remainder from the parsed parts, because the key's old and new
    // spellings can differ as text.
    rest.removeIf([&](const QString &k) {
        return ProxyAssignmentKey::parse(k) == ProxyAssignmentKey::Parts{url, entry};
    });
    // Going from four to three proves that the filter found exactly one key. Had it found none,
    // the expected list would still contain the moved key.
    QCOMPARE(rest.size(), 3);
    QCOMPARE(db()->getProxyEnginesOfCountry(QStringLiteral("USA")), ProxyAssignmentKey::join(rest));
}

// Texts in which a backslash looks like an escape but is not. Read as one, "dir\#Google_USA" would
// lose its dividing hash, and two backslashes would shrink to one.
void TstProxyStore::backslashesOfEarlierVersions_data()
{
    QTest::addColumn<QString>("stored"); // a key as earlier versions wrote it
    QTest::addColumn<QString>("url");
    QTest::newRow("two backslashes") << "http://a.example/x\\\\y#Google_USA"
                                     << "http://a.example/x\\\\y";
    QTest::newRow("a backslash before the hash") << "http://a.example/dir\\#Google_USA"
                                                 << "http://a.example/dir\\";
    QTest::newRow("a backslash before a hash of the URL") << "http://a.example/x\\#top#Google_USA"
                                                          << "http://a.example/x\\#top";
}

// Earlier versions wrote URLs with every "\" as it is. Their keys keep their
// areas, also once the text has been written again by this version.
void TstProxyStore::backslashesOfEarlierVersions()
{
    QFETCH(QString, stored);
    QFETCH(QString, url);
    const QString entry = QStringLiteral("Google_USA");
    // Two real backslashes, as the C++ literal doubles each. This second key stays in the USA
    // while the first one moves, so it is the one whose list gets written again.
    const QString other = QStringLiteral("c.example\\\\d");
    QVERIFY(addProxy(QStringLiteral("u1"), 1, QStringLiteral("USA")));
    QVERIFY(addProxy(QStringLiteral("g1"), 1, QStringLiteral("Germany")));
    // The joined text has no comma at its end, which marks it as unescaped; both keys must be read
    // literally.
    QVERIFY(db()->setCountryProxyEngines(stored + QLatin1Char(',') + other + QLatin1String("#Bing_USA"),
                                         QStringLiteral("USA")));
    QVERIFY(db()->isEngineUsingProxy(url, entry));
    QVERIFY(db()->areEnginesUsingProxy(url, {entry}));
    QVERIFY(db()->isEngineUsingProxy(other, QStringLiteral("Bing_USA")));

    const QString key = ProxyAssignmentKey::make(url, entry);
    QVERIFY(db()->moveProxyAssignments({key}, QStringLiteral("Germany")));
    // Compared after split(), so that the check rests on the keys and not on how the list is
    // closed.
    QCOMPARE(ProxyAssignmentKey::split(db()->getProxyEnginesOfCountry(QStringLiteral("Germany"))), QStringList{key});
    QVERIFY(db()->isEngineUsingProxy(url, entry));
    // After the move the remaining key has today's spelling. The lookup that follows shows it
    // still names the same URL, with neither backslash lost nor doubled.
    QCOMPARE(ProxyAssignmentKey::split(db()->getProxyEnginesOfCountry(QStringLiteral("USA"))),
             QStringList{ProxyAssignmentKey::make(other, QStringLiteral("Bing_USA"))});
    QVERIFY(db()->isEngineUsingProxy(other, QStringLiteral("Bing_USA")));
}

// Walks a password through adding, a new start and removal, and compares store and table at each
// stage.
void TstProxyStore::passwordsLiveInTheCredentialStore()
{
    // The quote and the semicolon have to come back unchanged from the store.
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 3128, QStringLiteral("Germany"), QStringLiteral("pa'ss;word"),
                     QStringLiteral("user")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.2"), 3128, QStringLiteral("Germany")));
    const QHash<QString, QString> stored{
        {StoredProxyPasswords::name(QStringLiteral("10.0.0.1"), 3128), QStringLiteral("pa'ss;word")}};
    QCOMPARE(StoredProxyPasswords::held(secrets()), stored);
    // held() shows the passwords by proxy name, entries() the raw entries. One entry is expected;
    // the proxy without a password adds none.
    QCOMPARE(secrets().entries().size(), 1);
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT password FROM proxy")), (QStringList{"", ""}));

    // A new start reads it back from the store alone.
    m_fixture->reopen();
    QObject owner;
    const QList<ProxyItem *> proxies = db()->getProxies(&owner);
    QCOMPARE(proxies.at(0)->password, QStringLiteral("pa'ss;word"));
    QVERIFY(proxies.at(1)->password.isEmpty());

    // Removing the proxy must take its password along, or the store would keep a secret that no
    // row refers to.
    QVERIFY(db()->removeProxy(QStringLiteral("10.0.0.1"), 3128));
    QVERIFY(StoredProxyPasswords::held(secrets()).isEmpty());
}

void TstProxyStore::passwordKeptForTheRunWhenTheStoreFails()
{
    // Set up before the store starts failing, so that the report of the first failed save is
    // caught as well.
    ReportCatcher catcher;
    secrets().setFailing(true);
    QVERIFY(addProxy(QStringLiteral("10.0.0.1"), 3128, QStringLiteral("Germany"), QStringLiteral("secret1")));
    QVERIFY(addProxy(QStringLiteral("10.0.0.2"), 3128, QStringLiteral("Germany"), QStringLiteral("secret2")));

    QObject owner;
    // The store has neither password, so these values can only come from what the running program
    // remembers.
    const QList<ProxyItem *> proxies = db()->getProxies(&owner);
    QCOMPARE(proxies.at(0)->password, QStringLiteral("secret1"));
    QCOMPARE(proxies.at(1)->password, QStringLiteral("secret2"));
    // Never in clear in the file, and the user is told once.
    QCOMPARE(m_fixture->texts(QStringLiteral("SELECT password FROM proxy")), (QStringList{"", ""}));
    // Searches the raw bytes of the database file, so a copy outside the password column would be
    // found too.
    QFile file(m_fixture->path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("secret1"));
    // Two saves failed, yet one report is expected, and as a notice: the proxies stay usable for
    // this run.
    QCOMPARE(catcher.reports.size(), 1);
    QCOMPARE(catcher.reports.first().severity, ErrorReporter::Severity::Notice);
}

// Sets up the three states a start can meet, with the number of store reads expected at the first
// start.
void TstProxyStore::aStartReadsTheStoreOnce_data()
{
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("firstReads");
    // Six is one more than the five proxies: besides the common entry, each proxy's own entry has
    // to be asked for.
    QTest::newRow("passwords kept by this version") << "this" << 1;
    // The first start gathers them into one entry, or finds there are none.
    QTest::newRow("an entry per proxy, as an older version kept them") << "older" << 6;
    QTest::newRow("an older version's proxies without passwords") << "none" << 6;
}

// However many proxies there are, a start asks the credential store once for
// their passwords, and later reads of the list not at all.
void TstProxyStore::aStartReadsTheStoreOnce()
{
    QFETCH(QString, kept);
    QFETCH(int, firstReads);
    QHash<QString, QString> expected;
    for (int i = 1; i <= 5; ++i) {
        const QString address = QStringLiteral("10.0.0.%1").arg(i);
        const QString password = kept == QLatin1String("none") ? QString() : QStringLiteral("secret%1").arg(i);
        if (!password.isEmpty())
            expected.insert(StoredProxyPasswords::name(address, 3128), password);
        // Proxies of this version go through SqlDb, which files their passwords itself. The other
        // kinds are written with raw SQL to keep SqlDb from storing anything yet.
        if (kept == QLatin1String("this")) {
            QVERIFY(addProxy(address, 3128, QStringLiteral("Germany"), password, QStringLiteral("user")));
            continue;
        }
        QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO proxy(address, port, country, status, type, method, "
                                               "username, password, engines) VALUES(?, 3128, 'Germany', 'OK', "
                                               "'HTTP', 'Customize', 'user', '', '')"),
                                {address}));
        if (!password.isEmpty())
            secrets().store(StoredProxyPasswords::name(address, 3128), password);
    }

    // Plays two starts. The first may have to gather older entries; the second must manage with
    // one read, whichever way the data began.
    for (const int reads : {firstReads, 1}) {
        m_fixture->reopen();
        // Cleared after the reopening, so only the reads caused by the two getProxies() calls are
        // counted.
        secrets().clearReads();
        QObject owner;
        const QList<ProxyItem *> proxies = db()->getProxies(&owner);
        QCOMPARE(db()->getProxies(&owner).size(), 5);
        QCOMPARE(secrets().reads().size(), reads);
        QCOMPARE(proxies.size(), 5);
        for (const ProxyItem *proxy : proxies)
            QCOMPARE(proxy->password, expected.value(StoredProxyPasswords::name(proxy->address, proxy->port)));
        QCOMPARE(StoredProxyPasswords::held(secrets()), expected);
        // One entry is expected even when there are no passwords. It keeps the next start from
        // asking for each proxy again.
        QCOMPARE(secrets().entries().size(), 1);
    }
}

// The rows differ in whether the store works and whether it already has a password. A stored
// password wins over the one in the column, and the column is kept only when the store fails.
void TstProxyStore::olderClearPassword_data()
{
    QTest::addColumn<bool>("storeWorks");
    // In an entry of its own, as an older version kept it; empty for none.
    QTest::addColumn<QString>("storedBefore");
    QTest::addColumn<QString>("column");       // the password column afterwards
    QTest::addColumn<QString>("password");     // what the record carries
    QTest::newRow("moved into the store") << true << QString() << QString() << QStringLiteral("old-secret");
    QTest::newRow("store unavailable: column kept")
        << false << QString() << QStringLiteral("old-secret") << QStringLiteral("old-secret");
    QTest::newRow("store already holds it: clear copy dropped")
        << true << QStringLiteral("newer-secret") << QString() << QStringLiteral("newer-secret");
}

// Older versions kept proxy passwords in clear in the file. Reading moves
// them into the store and blanks the column only once the store has them.
void TstProxyStore::olderClearPassword()
{
    QFETCH(bool, storeWorks);
    QFETCH(QString, storedBefore);
    QFETCH(QString, column);
    QFETCH(QString, password);

    // Raw SQL puts the password in clear into its column, which adding a proxy through SqlDb does
    // not do.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO proxy(address, port, country, status, type, method, "
                                           "username, password, engines) VALUES('h', 80, 'USA', 'OK', 'HTTP', "
                                           "'Customize', 'u', 'old-secret', '')")));
    m_fixture->reopen();
    if (!storedBefore.isEmpty())
        secrets().store(QStringLiteral("proxy/h:80"), storedBefore);
    // Switched only after the earlier entry has been stored, because the preparation itself needs
    // a working store.
    secrets().setFailing(!storeWorks);
    ReportCatcher catcher;

    QObject owner;
    const QList<ProxyItem *> proxies = db()->getProxies(&owner);
    QCOMPARE(proxies.size(), 1);
    QCOMPARE(proxies.first()->password, password);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT password FROM proxy")).toString(), column);
    // A failed move is reported once; a successful one happens without a word to the user.
    QCOMPARE(catcher.reports.size(), storeWorks ? 0 : 1);
    // The store works again from here on, so the checks that follow can look into it.
    secrets().setFailing(false);
    if (storeWorks) {
        QCOMPARE(StoredProxyPasswords::held(secrets()).value(QStringLiteral("proxy/h:80")), password);
        // An older version's entry of its own is gone.
        QVERIFY(!secrets().entries().contains(QStringLiteral("proxy/h:80")));
    }
}

// Each load's records belong to the owner the caller passes: freeing the owner
// frees that load and nothing else, and nothing is left with the database.
void TstProxyStore::eachLoadBelongsToItsOwner()
{
    for (int i = 0; i < 3; ++i)
        QVERIFY(addProxy(QStringLiteral("10.0.0.%1").arg(i), 80, QStringLiteral("USA")));

    // A QPointer turns null when its object is deleted, so this list shows for each record ever
    // loaded whether it still lives.
    QList<QPointer<ProxyItem>> everyRecord;
    auto *current = new QObject;
    for (int load = 0; load < 10; ++load) {
        auto *next = new QObject;
        const QList<ProxyItem *> proxies = db()->getProxies(next);
        QCOMPARE(proxies.size(), 3);
        for (ProxyItem *proxy : proxies) {
            QCOMPARE(proxy->parent(), next);
            everyRecord.append(proxy);
        }
        // The old owner goes only after the next load exists. If a load reused records of the one
        // before, they would die here and the check of the newest three would fail.
        delete current;
        current = next;
        // Each load adds three records, so after the third one there are nine: the first six must
        // be gone and the last three alive. In the first round there is nothing to check and the
        // loop does not run.
        for (qsizetype i = 0; i < everyRecord.size() - 3; ++i)
            QVERIFY(everyRecord.at(i).isNull());
        for (qsizetype i = everyRecord.size() - 3; i < everyRecord.size(); ++i)
            QVERIFY(!everyRecord.at(i).isNull());
    }
    delete current;
    for (const QPointer<ProxyItem> &record : everyRecord)
        QVERIFY(record.isNull());
    // No record may hang on the database object, where it would stay alive until the database
    // itself goes.
    QVERIFY(db()->children().isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The class is declared in a
// source file, which is why its moc output is included here.
QTEST_GUILESS_MAIN(TstProxyStore)
#include "tst_proxystore.moc"

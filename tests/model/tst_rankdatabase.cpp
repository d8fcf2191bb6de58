/*
 * Runs the database layer against real SQLite files: the layout of a new file, the upgrade of
 * older ones, the size of the write-ahead log, and what remains when opening or writing fails.
 * Each test builds its own RankDbFixture; those about older files write one with plain SQL and
 * then reopen the fixture on it, which is when the upgrade runs. Tests of unchanged data take a
 * snapshot() before the action and compare it with one taken afterwards. SqlDb is a single shared
 * instance, and so is its upgrade observer, so a test that replaces either has to respect the
 * order of closing, setting and reopening.
 */
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/LogFolder.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "platform/ErrorReporter.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/ReportCatcher.h"
#include "support/SqliteFile.h"
#include "support/StoredProxyPasswords.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace {

// Reads the columns in the order the table holds them. SQLite puts columns added by ALTER TABLE at
// the end, so the result also shows how the table grew. An unknown table gives an empty list.
QStringList columnsOf(RankDbFixture &fixture, const QString &table)
{
    return fixture.texts(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
}

// Lists the indexes that were created by name. Those SQLite makes by itself have no SQL text and
// are left out. Names sort by character code, which puts "newIndex2" between "keyword_index" and
// "project_index".
QStringList indexNames(RankDbFixture &fixture)
{
    return fixture.texts(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL ORDER BY name"));
}

// SQLite's index list has 1 in this column for an index that refuses duplicates. The column name
// has to be quoted because UNIQUE is an SQL keyword.
bool isUniqueIndex(RankDbFixture &fixture, const QString &table, const QString &index)
{
    return fixture.value(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?) WHERE name=?"), {table, index})
               .toInt() == 1;
}

// Tables as the first versions created them, before any column was added.
const QStringList kFirstLayout{
    QStringLiteral("CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url VARCHAR(100) NOT NULL, "
                   "create_time VARCHAR(20), keyword_count INTEGER)"),
    QStringLiteral("CREATE TABLE keywords(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_id VARCHAR(100) NOT NULL, "
                   "create_time VARCHAR(20), keyword_name VARCHAR(50) NOT NULL)"),
    QStringLiteral("CREATE TABLE engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) NOT NULL, "
                   "engine_name VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url VARCHAR(100), lup_time "
                   "VARCHAR(20), nup_rank INTEGER, nup_url VARCHAR(100), nup_time VARCHAR(20) NOT NULL, pro_url "
                   "VARCHAR(100))"),
    QStringLiteral("CREATE TABLE proxy(id INTEGER PRIMARY KEY AUTOINCREMENT, address VARCHAR(20) NOT NULL, port "
                   "INTEGER, country VARCHAR(50), status VARCHAR(10), type VARCHAR(10), method VARCHAR(10))"),
    QStringLiteral("CREATE TABLE note(id INTEGER PRIMARY KEY AUTOINCREMENT, create_date VARCHAR(20) NOT NULL, content "
                   "TEXT, pro_url VARCHAR(100) NOT NULL)"),
    QStringLiteral("CREATE TABLE category(id INTEGER PRIMARY KEY AUTOINCREMENT, category TEXT NOT NULL)"),
};

} // namespace

// There is no init() here. Each test creates its fixture on the stack, so it closes when the test
// function returns, also after a failed check.
class TstRankDatabase : public QObject
{
    Q_OBJECT

private slots:
    void newFileLayout_data();
    void newFileLayout();
    void newFileIndexes();
    void olderLayoutIsUpgraded();
    void olderColumnOrderIsReadByName();
    void reopeningChangesNothing();
    void logIsFoldedBesideTheWrites();
    void logStaysBoundedAtAnyRate_data();
    void logStaysBoundedAtAnyRate();
    void interruptedUpgradeFinishesOnTheNextOpen_data();
    void interruptedUpgradeFinishesOnTheNextOpen();
    void duplicateRowsSkipOnlyTheirIndex();
    void openFailures_data();
    void openFailures();
    void instanceOpensTheOptionsDataFile();
    void failedWritesLeaveTheFileUnchanged_data();
    void failedWritesLeaveTheFileUnchanged();
    void failureHalfWayKeepsNothing_data();
    void failureHalfWayKeepsNothing();
};

// The expected layout of each table. A column inserted in the middle of one of these lists would
// break the match with upgraded files, where added columns can only stand at the end.
void TstRankDatabase::newFileLayout_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // The first four columns are those of the first layout; the seven from "groupname" on are the
    // ones an upgrade adds, in the same order.
    QTest::newRow("projects") << QStringLiteral("projects")
                              << QStringList{"id",        "pro_url", "create_time", "keyword_count",
                                             "groupname", "color",   "engines",     "category",
                                             "extra",     "sort_id", "compe"};
    QTest::newRow("keywords") << QStringLiteral("keywords")
                              << QStringList{"id",        "pro_id", "create_time", "keyword_name",
                                             "groupname", "extra",  "sort_id"};
    // Eleven columns of the first layout, then "note" and "compe".
    QTest::newRow("engines") << QStringLiteral("engines")
                             << QStringList{"id",      "keyword_id", "engine_name", "language", "lup_rank",
                                            "lup_url", "lup_time",   "nup_rank",    "nup_url",  "nup_time",
                                            "pro_url", "note",       "compe"};
    QTest::newRow("proxy") << QStringLiteral("proxy")
                           << QStringList{"id",   "address", "port",     "country",  "status",
                                          "type", "method",  "username", "password", "engines"};
    QTest::newRow("note") << QStringLiteral("note") << QStringList{"id", "create_date", "content", "pro_url"};
    QTest::newRow("category") << QStringLiteral("category") << QStringList{"id", "category"};
    // The first layout has no such table, so an older file gets it whole during the upgrade.
    QTest::newRow("groups") << QStringLiteral("groups")
                            << QStringList{"id", "group_name", "pro_url", "engines", "url", "color"};
}

// The profile data export writes columns in the file's own order, so a new
// file must hold them exactly in this order.
void TstRankDatabase::newFileLayout()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);

    RankDbFixture fixture;
    QVERIFY(fixture.db()->isOpen());
    QVERIFY(QFile::exists(fixture.path()));
    QCOMPARE(columnsOf(fixture, table), columns);
    // Three tables also have a getter for their columns, and it must agree with the file. For the
    // other four the direct look at the file is the whole test.
    if (table == QLatin1String("projects"))
        QCOMPARE(fixture.db()->getProjectsColumns(), columns);
    else if (table == QLatin1String("keywords"))
        QCOMPARE(fixture.db()->getKeywordsColumns(), columns);
    else if (table == QLatin1String("engines"))
        QCOMPARE(fixture.db()->getEnginesColumns(), columns);
}

// Fixes both the set of indexes and which of them are unique. The names are compared first, so the
// later checks speak of indexes known to exist.
void TstRankDatabase::newFileIndexes()
{
    RankDbFixture fixture;
    QCOMPARE(indexNames(fixture), (QStringList{QStringLiteral("engine_profile_index"),
                                               QStringLiteral("engine_time_index"), QStringLiteral("keyword_index"),
                                               QStringLiteral("newIndex2"), QStringLiteral("project_index")}));
    // These three keep rows apart: a profile, a keyword or a rank row that is already there cannot
    // be entered twice.
    QVERIFY(isUniqueIndex(fixture, QStringLiteral("projects"), QStringLiteral("project_index")));
    QVERIFY(isUniqueIndex(fixture, QStringLiteral("keywords"), QStringLiteral("keyword_index")));
    QVERIFY(isUniqueIndex(fixture, QStringLiteral("engines"), QStringLiteral("newIndex2")));
    // Only a lookup aid: it must refuse no row that older versions accept.
    QVERIFY(!isUniqueIndex(fixture, QStringLiteral("engines"), QStringLiteral("engine_profile_index")));
    QVERIFY(!isUniqueIndex(fixture, QStringLiteral("engines"), QStringLiteral("engine_time_index")));
}

// Builds an older file that has already gone part of the way, opens it, and checks columns,
// indexes and rows one after the other.
void TstRankDatabase::olderLayoutIsUpgraded()
{
    RankDbFixture fixture;
    const QString old = fixture.env().filePath(QStringLiteral("old.db"));
    // A copy of the first layout that this test extends. The shared list stays as it is for the
    // other tests.
    QStringList statements = kFirstLayout;
    // With "groupname" in place already, the upgrade has to look at each column separately; adding
    // it again would be an SQL error. The two older indexes on engines are here to show that they
    // get removed.
    statements << QStringLiteral("ALTER TABLE projects ADD groupname TEXT")
               << QStringLiteral("CREATE INDEX engine_index ON engines(keyword_id)")
               << QStringLiteral("CREATE INDEX newIndex ON engines(keyword_id, nup_time, engine_name)")
               << QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, groupname) "
                                 "VALUES('a.com', '2010-01-02(03:04:05)', 2, 'g1#g2')")
               << QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) "
                                 "VALUES('a.com', '2010-01-02 03:04:05', 'shoes')")
               << QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, "
                                 "lup_time, nup_rank, nup_url, nup_time, pro_url) VALUES('shoes', 'Google', "
                                 "'USA_English', 4, 'http://a.com/x', '2010-01-01 10:00:00', 3, "
                                 "'http://a.com/y', '2010-01-02 10:00:00', 'a.com')")
               << QStringLiteral("INSERT INTO proxy(address, port, country, status, type, method) "
                                 "VALUES('10.0.0.1', 8080, 'Germany', 'OK', 'HTTP', 'Customize')")
               << QStringLiteral("INSERT INTO note(create_date, content, pro_url) VALUES('2010-01-02', 'n', "
                                 "'a.com')");
    // The file has to be complete before the fixture opens it, because opening is what starts the
    // upgrade.
    QVERIFY(RankDbFixture::writeFile(old, statements));

    QVERIFY(fixture.reopen(old)->isOpen());

    // mid(4) skips the columns of the first layout. The rest matches a new file, since "groupname"
    // happens to be the first column added there as well.
    QCOMPARE(columnsOf(fixture, QStringLiteral("projects")).mid(4),
             (QStringList{"groupname", "color", "engines", "category", "extra", "sort_id", "compe"}));
    // Positions 11 here and 7 for proxy are the number of columns those tables had at first, so
    // only the added ones are compared.
    QCOMPARE(columnsOf(fixture, QStringLiteral("engines")).mid(11), (QStringList{"note", "compe"}));
    QCOMPARE(columnsOf(fixture, QStringLiteral("proxy")).mid(7), (QStringList{"username", "password", "engines"}));
    QCOMPARE(columnsOf(fixture, QStringLiteral("groups")).size(), 6);
    // "engine_index" and "newIndex" from the old file are gone, and the result equals the list of
    // a new file.
    QCOMPARE(indexNames(fixture), (QStringList{QStringLiteral("engine_profile_index"),
                                               QStringLiteral("engine_time_index"), QStringLiteral("keyword_index"),
                                               QStringLiteral("newIndex2"), QStringLiteral("project_index")}));

    // Every row kept with its values; the added columns hold NULL.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT pro_url, create_time, keyword_count, groupname, engines, compe FROM "
                                         "projects")),
             (QList<QVariantList>{{QStringLiteral("a.com"), QStringLiteral("2010-01-02(03:04:05)"), 2,
                                   QStringLiteral("g1#g2"), QVariant(), QVariant()}}));
    // A default constructed QVariant stands for NULL in these expected rows, so an empty text or a
    // zero in an added column would fail the comparison.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT keyword_id, lup_rank, nup_rank, nup_time, note, compe FROM engines")),
             (QList<QVariantList>{
                 {QStringLiteral("shoes"), 4, 3, QStringLiteral("2010-01-02 10:00:00"), QVariant(), QVariant()}}));
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM keywords")).toInt(), 1);
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM note")).toInt(), 1);
    // Groups are read through SqlDb too, to show that the old "g1#g2" text is still understood
    // after the upgrade.
    QCOMPARE(fixture.db()->getProfileGroups(QStringLiteral("a.com")), QStringLiteral("g1#g2"));

    QObject owner;
    const QList<ProxyItem *> proxies = fixture.db()->getProxies(&owner);
    QCOMPARE(proxies.size(), 1);
    QCOMPARE(proxies.first()->address, QStringLiteral("10.0.0.1"));
    QCOMPARE(proxies.first()->port, 8080);
    // The username column was added by the upgrade and is NULL for this row; the record must carry
    // an empty text.
    QVERIFY(proxies.first()->username.isEmpty());
}

// A file holds added columns in the order it received them; readers of whole
// rows must pair values with columns by name.
void TstRankDatabase::olderColumnOrderIsReadByName()
{
    RankDbFixture fixture;
    const QString old = fixture.env().filePath(QStringLiteral("old.db"));
    QStringList statements = kFirstLayout;
    // Entry 0 is the projects table. This variant has keyword_count before create_time, the
    // reverse of the usual order, so reading by position would swap the two.
    statements.replace(0, QStringLiteral("CREATE TABLE projects(id INTEGER PRIMARY KEY AUTOINCREMENT, pro_url "
                                         "VARCHAR(100) NOT NULL, keyword_count INTEGER, create_time VARCHAR(20))"));
    // The three proxy columns arrive as engines, password, username, while a new file has
    // username, password, engines. Read by position, the assignment list would end up as the
    // username.
    statements << QStringLiteral("ALTER TABLE proxy ADD engines TEXT")
               << QStringLiteral("ALTER TABLE proxy ADD password VARCHAR(50)")
               << QStringLiteral("ALTER TABLE proxy ADD username VARCHAR(50)")
               << QStringLiteral(
                      "INSERT INTO proxy(address, port, country, status, type, method, engines, password, "
                      "username) VALUES('h', 3128, 'France', 'Not Check', 'HTTP', 'Free', 'a.com#Bing_France_French', "
                      "'', 'user')")
               << QStringLiteral("INSERT INTO projects(pro_url, keyword_count, create_time) VALUES('a.com', 7, "
                                 "'2011-05-06(07:08:09)')");
    QVERIFY(RankDbFixture::writeFile(old, statements));
    QVERIFY(fixture.reopen(old)->isOpen());

    QObject owner;
    const QList<ProxyItem *> proxies = fixture.db()->getProxies(&owner);
    QCOMPARE(proxies.size(), 1);
    const ProxyItem *proxy = proxies.first();
    QCOMPARE(proxy->country, QStringLiteral("France"));
    QCOMPARE(proxy->status, QStringLiteral("Not Check"));
    QCOMPARE(proxy->type, QStringLiteral("HTTP"));
    QCOMPARE(proxy->method, QStringLiteral("Free"));
    QCOMPARE(proxy->username, QStringLiteral("user"));
    QCOMPARE(proxy->engines, QStringLiteral("a.com#Bing_France_French"));

    const KeywordProject *project = fixture.db()->getProject(QStringLiteral("a.com"), &owner);
    // Swapped columns would show here: the creation time is no number and could not yield 7.
    QCOMPARE(project->getKeywordCount(), 7);
    QCOMPARE(project->getCreateTime(), QStringLiteral("2011-05-06(07:08:09)"));
}

void TstRankDatabase::reopeningChangesNothing()
{
    // Starts with some content, so that the comparison afterwards covers rows and not just an
    // empty layout.
    RankDbFixture fixture;
    KeywordProject project;
    project.setUrl(QStringLiteral("a.com"));
    QVERIFY(fixture.db()->addProject(&project));
    QVERIFY(fixture.db()->addKeywords({QStringLiteral("k")}, QStringLiteral("a.com")));
    const QStringList before = fixture.snapshot();
    // The stored SQL of tables and indexes shows an added column or a rebuilt index even where the
    // rows stay equal. It is taken before the reopening for that reason.
    const QString schema = fixture.texts(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")).join('\n');

    // A second start finds every column and index in place: no step fails,
    // and there is no upgrade to show.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    // Counts calls of the observer; with nothing to upgrade it must stay at zero.
    int upgradeReports = 0;
    SqlDb::setUpgradeObserver([&](const SqlDb::UpgradeProgress &) { ++upgradeReports; });
    // The observer is static and refers to a local counter. It is cleared on any way out, or a
    // later test's upgrade would write to a variable that no longer exists.
    const auto forget = qScopeGuard([] { SqlDb::setUpgradeObserver({}); });
    QVERIFY(fixture.reopen()->isOpen());
    QCOMPARE(upgradeReports, 0);
    QCOMPARE(fixture.texts(QStringLiteral("SELECT sql FROM sqlite_master ORDER BY name")).join('\n'), schema);
    QCOMPARE(fixture.snapshot(), before);
}

// Makes many small commits, lets the log settle, and then looks at it in two ways: how many pages
// it holds, and whether a separate connection finds each row in the file.
void TstRankDatabase::logIsFoldedBesideTheWrites()
{
    RankDbFixture fixture;
    // Saves as a run makes them, one commit each, well past the log's limit.
    const int saves = 800;
    // The loop number is stored as the rank, so the sum at the end can reveal a missing or changed
    // row and not just a wrong count.
    for (int i = 0; i < saves; ++i) {
        QVERIFY(fixture.addRankRow(QStringLiteral("a.com"), QStringLiteral("keyword %1").arg(i),
                                   QStringLiteral("Google_USA_English"), QStringLiteral("2024-07-01 10:00:00"), i));
    }
    fixture.db()->settleLog();
    // Folded in whole: the next commit starts the log again.
    QVERIFY(fixture.addRankRow(QStringLiteral("a.com"), QStringLiteral("last"), QStringLiteral("Google_USA_English"),
                               QStringLiteral("2024-07-01 10:00:00"), 1));
    const QList<QVariantList> log = fixture.rows(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.at(0).at(0).toInt(), 0);
    // A log that had never started again would hold at least one page for each of the 800 commits.
    // Fewer than 50 means that it began anew with the last save.
    QVERIFY2(log.at(0).at(1).toInt() < 50, qPrintable(log.at(0).at(1).toString()));

    QVERIFY(fixture.db()->foldLog());
    // Every save is in the file, as another program reads it.
    const QString path = fixture.path();
    // Moves the fixture to another file, so SqlDb has let go of the first one before it is read
    // from outside.
    fixture.reopen(QStringLiteral("other.db"));
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    reader.setDatabaseName(path);
    QVERIFY(reader.open());
    {
        // The query lives in a block of its own, because it has to be gone before the connection
        // is removed. Qt warns when a connection is removed while something still uses it.
        QSqlQuery count(reader);
        QVERIFY(count.exec(QStringLiteral("SELECT COUNT(*), SUM(nup_rank) FROM engines")) && count.next());
        // The 800 saves and the one made after settling.
        QCOMPARE(count.value(0).toInt(), saves + 1);
        // The ranks 0 to 799 add up to 319600, and the last save adds 1, so 319601 is expected.
        QCOMPARE(count.value(1).toInt(), saves * (saves - 1) / 2 + 1);
    }
    reader.close();
    // Lets go of this handle as well, since a QSqlDatabase object still referring to the
    // connection would count as a user of it.
    reader = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
}

void TstRankDatabase::logStaysBoundedAtAnyRate_data()
{
    // The number of saves made while a second connection holds a read transaction; 0 means there
    // is none.
    QTest::addColumn<int>("readSaves");
    QTest::newRow("no other reader") << 0;
    // Another program reads all along the first saves: the log cannot start
    // again before it ends, and it does once it has.
    QTest::newRow("a reader for a while") << 2500;
}

// Saves as fast as they go, one commit each, from the connection a run saves
// on: the folds beside them never catch up, yet the log keeps to its bound.
void TstRankDatabase::logStaysBoundedAtAnyRate()
{
    QFETCH(int, readSaves);
    RankDbFixture fixture;
    // SQLite keeps the write-ahead log beside the database under the same name with "-wal" added.
    const QString log = fixture.path() + QStringLiteral("-wal");
    // The log's header, and per page a frame header and the page.
    const qint64 bound =
        32 + (LogFolder::kBoundPages + 50) * (24 + fixture.value(QStringLiteral("PRAGMA page_size")).toLongLong());
    QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
    // Declared before the query below on purpose. Locals are destroyed in reverse order, so the
    // query is gone when this guard closes and removes the connection, even if a check fails in
    // between.
    const auto dropReader = qScopeGuard([&reader] {
        reader.close();
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    });
    reader.setDatabaseName(fixture.path());
    QVERIFY(reader.open());
    QSqlQuery reading(reader);
    // BEGIN alone does not read yet. The SELECT fixes the state this reader sees, and from then on
    // the log may not be started over, because the reader could still need pages from it.
    if (readSaves > 0) {
        QVERIFY(reading.exec(QStringLiteral("BEGIN")));
        QVERIFY(reading.exec(QStringLiteral("SELECT COUNT(*) FROM engines")) && reading.next());
    }

    const int saves = 6000;
    qint64 largest = 0;
    for (int i = 0; i < saves; ++i) {
        // In the row with a reader this happens at save 2500, which leaves 3500 saves to bring the
        // log back within its limit. The query is finished first, so no open SELECT holds on to
        // the old state when the transaction ends.
        if (i == readSaves && readSaves > 0) {
            reading.finish();
            QVERIFY(reading.exec(QStringLiteral("COMMIT")));
        }
        // Goes through saveRankRecord() and not the fixture's helper, since the limit has to hold
        // on the way a run takes. The record has no parent and is freed at the end of each round.
        EngineItem item(QStringLiteral("2024-07-01 10:00:00"), nullptr);
        item.profileUrl = QStringLiteral("a.com");
        item.keyword = QStringLiteral("keyword %1").arg(i);
        item.engineName = QStringLiteral("Google");
        item.language = QStringLiteral("USA_English");
        item.nupRank = i;
        QVERIFY(fixture.db()->saveRankRecord(&item));
        // Measured after each save, as a peak between two folds would be missed by looking once at
        // the end. The log file does not shrink when it starts again, but reading its size here
        // does not depend on that.
        if (readSaves == 0)
            largest = std::max(largest, QFileInfo(log).size());
    }
    // The size counts only without a reader. While one holds its state the log has to grow, and
    // the file may keep that size later, so the other row is judged by the pages in use.
    if (readSaves == 0)
        QVERIFY2(largest <= bound, qPrintable(QStringLiteral("%1 bytes of log").arg(largest)));
    // Started again since the reader left, and no save is lost.
    fixture.db()->settleLog();
    const QList<QVariantList> pages = fixture.rows(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    QCOMPARE(pages.size(), 1);
    // This is the page count of the log as it stands now. Holding pages from all 6000 saves, it
    // would be far above the limit.
    QVERIFY2(pages.at(0).at(1).toInt() < LogFolder::kBoundPages, qPrintable(pages.at(0).at(1).toString()));
    // The reader's own transaction is over, or never began, so this query sees the latest commits.
    QVERIFY(reading.exec(QStringLiteral("SELECT COUNT(*), SUM(nup_rank) FROM engines")) && reading.next());
    QCOMPARE(reading.value(0).toInt(), saves);
    // The ranks 0 to 5999 add up to 17997000. A lost save would change the count, a damaged one
    // the sum.
    QCOMPARE(reading.value(1).toLongLong(), qint64(saves) * (saves - 1) / 2);
}

// The number tells the helper program at which of the three index builds to stop and wait for its
// end.
void TstRankDatabase::interruptedUpgradeFinishesOnTheNextOpen_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::newRow("in the first index") << 1;
    QTest::newRow("in the last index") << 3;
}

// A program killed while it builds the indexes of an older file leaves a file
// that opens, keeps every row and gets the whole build at the next start.
void TstRankDatabase::interruptedUpgradeFinishesOnTheNextOpen()
{
    QFETCH(int, stopAt);
    RankDbFixture fixture;
    // Fills the file through the open connection, so the index builds have rows to work on.
    QVERIFY(RankFixtureGenerator({2, 40, 3, 60, 0, 0}).write(fixture.db()->database()));
    // As an older version left it: in its own journal mode, and without the
    // indexes of the rank rows.
    for (const char *index : {"newIndex2", "engine_profile_index", "engine_time_index"})
        QVERIFY(fixture.exec(QLatin1String("DROP INDEX ") + QLatin1String(index)));
    // Taken after the indexes are dropped and before the program is stopped midway; the rows have
    // to be the same at the end.
    const QStringList before = fixture.snapshot();
    // Closes the database in this process. The helper has to be the only one with the file open,
    // and the journal mode cannot be changed otherwise.
    SqlDb::destroyInstance();
    // The journal mode changes only while no other connection is open.
    QCOMPARE(SqliteFile::select(fixture.path(), QStringLiteral("PRAGMA journal_mode=DELETE")).value(0).value(0),
             QVariant(QStringLiteral("delete")));

    // A separate process is needed because killing it is the test: no destructor and no rollback
    // may run.
    QProcess helper;
    helper.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pollwick_upgrade_helper"),
                 {fixture.path(), QString::number(stopAt)});
    QVERIFY2(helper.waitForStarted(10000), qPrintable(helper.errorString()));
    QByteArray output;
    // Waits until the helper says that it is inside a build. The text may arrive in pieces, so it
    // is collected until the whole line is there. Killing earlier might hit it before the
    // transaction began.
    while (!output.contains("building\n")) {
        QVERIFY2(helper.waitForReadyRead(30000), qPrintable(QString::fromUtf8(helper.readAllStandardError())));
        output += helper.readAllStandardOutput();
    }
    helper.kill();
    QVERIFY(helper.waitForFinished(10000));
    // Proves that the kill ended the helper. Had it finished by itself, the upgrade would be
    // complete and nothing would be left to repeat.
    QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
    // Killed inside the steps' transaction: its journal is left behind.
    QVERIFY(QFile::exists(fixture.path() + QStringLiteral("-journal")));

    QList<SqlDb::UpgradeProgress> reports;
    // Set before the reopening, because the reports come while the file is being opened.
    SqlDb::setUpgradeObserver([&](const SqlDb::UpgradeProgress &progress) { reports.append(progress); });
    // Takes the observer away before the list it fills goes out of scope.
    const auto forget = qScopeGuard([] { SqlDb::setUpgradeObserver({}); });
    // On opening, SQLite finds the journal left behind and rolls the unfinished transaction back,
    // so the upgrade starts from the state before it.
    QVERIFY(fixture.reopen()->isOpen());
    QCOMPARE(fixture.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    QCOMPARE(indexNames(fixture), (QStringList{QStringLiteral("engine_profile_index"),
                                               QStringLiteral("engine_time_index"), QStringLiteral("keyword_index"),
                                               QStringLiteral("newIndex2"), QStringLiteral("project_index")}));
    // Rolling back and building again must not cost or change a single row.
    QCOMPARE(fixture.snapshot(), before);
    // The mode was set to DELETE above; opening the file has to bring it back to the write-ahead
    // log.
    QCOMPARE(fixture.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));

    // The whole build ran again and was reported from start to end.
    QVERIFY(reports.size() >= 4);
    // Indexes are counted from 1, and a report at 0 percent comes before any work is done.
    QCOMPARE(reports.first().index, 1);
    QCOMPARE(reports.first().percent, 0);
    // Neither number may go back. As the percentage also has to hold when the next index begins,
    // it measures the whole build and does not restart for each index.
    for (qsizetype i = 1; i < reports.size(); ++i) {
        QCOMPARE(reports.at(i).indexes, 3);
        QVERIFY(reports.at(i).index >= reports.at(i - 1).index);
        QVERIFY(reports.at(i).percent >= reports.at(i - 1).percent);
    }
    // The last report has to reach the end, or a progress display would stay open short of 100
    // percent.
    QCOMPARE(reports.last().index, 3);
    QCOMPARE(reports.last().percent, 100);
}

// An older file may hold rows that a unique index refuses. The upgrade then goes without that
// index and still does the rest.
void TstRankDatabase::duplicateRowsSkipOnlyTheirIndex()
{
    RankDbFixture fixture;
    const QString old = fixture.env().filePath(QStringLiteral("twins.db"));
    QStringList statements = kFirstLayout;
    // Two profiles with the same URL, which the first layout accepts because it has no unique
    // index on that column.
    statements << QStringLiteral("INSERT INTO projects(pro_url) VALUES('a.com')")
               << QStringLiteral("INSERT INTO projects(pro_url) VALUES('a.com')");
    QVERIFY(RankDbFixture::writeFile(old, statements));

    QVERIFY(fixture.reopen(old)->isOpen());
    // Only "project_index" is absent. The other four show that one refused index does not stop the
    // ones after it.
    QCOMPARE(indexNames(fixture),
             (QStringList{QStringLiteral("engine_profile_index"), QStringLiteral("engine_time_index"),
                          QStringLiteral("keyword_index"), QStringLiteral("newIndex2")}));
    // "compe" is the last column the upgrade adds to this table, so its presence means that the
    // column steps were completed.
    QCOMPARE(columnsOf(fixture, QStringLiteral("projects")).last(), QStringLiteral("compe"));
    // Neither of the twin rows is dropped to make the index possible.
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM projects")).toInt(), 2);
}

// Two ways to fail: no file can be created at the path, or there is a file that SQLite cannot read
// as a database.
void TstRankDatabase::openFailures_data()
{
    QTest::addColumn<bool>("junkFile");
    QTest::newRow("folder under a regular file") << false;
    QTest::newRow("file that is no SQLite database") << true;
}

// Checks both the single report to the user and that the closed database stays harmless to call
// afterwards.
void TstRankDatabase::openFailures()
{
    QFETCH(bool, junkFile);

    RankDbFixture fixture;
    QString path;
    QByteArray junk;
    if (junkFile) {
        path = fixture.env().filePath(QStringLiteral("junk.db"));
        // Gives 9400 bytes. The file must not be empty, because SQLite would accept an empty file
        // as a new database.
        for (int i = 0; i < 200; ++i)
            junk += "These are a user's notes, not a rank database. ";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(junk);
    } else {
        // One part of this path is a regular file, so neither the folder nor the database below it
        // can be created.
        path = DbSeams::pathUnderRegularFile(fixture.env().path(), QStringLiteral("data.db"));
    }

    // In place before the reopening, since the report is made while opening.
    ReportCatcher catcher;
    // Returns an object even though opening fails. Callers can go on using it and have to ask
    // isOpen().
    SqlDb *db = fixture.reopen(path);
    QVERIFY(!db->isOpen());
    // One cause, one report: the steps that cannot run after the failed opening must not add
    // reports of their own.
    QCOMPARE(catcher.reports.size(), 1);
    QCOMPARE(catcher.reports.first().severity, ErrorReporter::Severity::Fatal);
    QCOMPARE(catcher.reports.first().title, QStringLiteral("Cannot open database"));
    QCOMPARE(catcher.reports.first().text, QStringLiteral("Unable to establish a database connection.\nThis program "
                                                          "needs SQLite support. \n\nClick Cancel to exit."));

    // Everything afterwards fails quietly and touches nothing.
    KeywordProject project;
    project.setUrl(QStringLiteral("a.com"));
    QVERIFY(!db->addProject(&project));
    QVERIFY(!db->addKeywords({QStringLiteral("k")}, QStringLiteral("a.com")));
    QVERIFY(!db->addCategory(QStringLiteral("c")));
    QVERIFY(!db->execStatements({QStringLiteral("insert or ignore into projects (\"pro_url\") values ('b.com')")}));
    // Queries answer as if the database were empty.
    QVERIFY(db->getProfileUrls().isEmpty());
    QVERIFY(!db->isProjectExist(QStringLiteral("a.com")));
    // The average is 1 and not 0 without any data.
    QCOMPARE(db->getAverageEngineCount(), 1);
    // Still the one report from opening; none of the calls above has added another.
    QCOMPARE(catcher.reports.size(), 1);

    if (junkFile) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The foreign file must be left byte for byte as it was, even though the program tried to
        // open and upgrade it.
        QCOMPARE(file.readAll(), junk);
    } else {
        QVERIFY(!QFile::exists(path));
    }
}

void TstRankDatabase::instanceOpensTheOptionsDataFile()
{
    RankDbFixture fixture;
    const QString path = fixture.env().filePath(QStringLiteral("chosen.db"));
    // The fixture has an open instance already, and instance() would simply return that one. Only
    // after it is destroyed does the next call create a new one from the options.
    SqlDb::destroyInstance();
    // Has to be set before the first call of instance(), which takes the path from here.
    ProgramOptions::instance()->setDataFilePath(path);

    SqlDb *first = SqlDb::instance();
    // The second call returns the same object and does not open the file again.
    QCOMPARE(SqlDb::instance(), first);
    QCOMPARE(first->getPath(), path);
    QVERIFY(first->isOpen());
    QVERIFY(QFile::exists(path));
    // Thirteen columns, as newFileLayout() lists them: the chosen file did not exist and was set
    // up as a new one.
    QCOMPARE(first->getEnginesColumns().size(), 13);
}

// Combines each of the 13 commands with both kinds of refusal, which makes 26 rows. A command
// added here needs a branch in the test as well, or that row ends in "unknown command".
void TstRankDatabase::failedWritesLeaveTheFileUnchanged_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("command");
    const QStringList commands{"add profile",
                               "rename profile",
                               "remove profile",
                               "add keywords",
                               "remove keywords",
                               "duplicate profile",
                               "profile data",
                               "add proxy",
                               "add note",
                               "remove group",
                               "add to several profiles",
                               "remove proxies",
                               "set proxy area"};
    for (const bool locked : {false, true}) {
        for (const QString &command : commands) {
            const QString row = (locked ? QStringLiteral("locked: ") : QStringLiteral("read-only: ")) + command;
            QTest::newRow(qPrintable(row)) << locked << command;
        }
    }
}

// A database another program holds, or one that refuses writes: every command
// reports failure and leaves every row as it was.
void TstRankDatabase::failedWritesLeaveTheFileUnchanged()
{
    QFETCH(bool, locked);
    QFETCH(QString, command);

    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    const QString url = QStringLiteral("a.com");
    // The preparation creates at least one row for each kind of data the commands touch. A command
    // with nothing to change could otherwise leave the file equal for the wrong reason.
    KeywordProject project;
    project.setUrl(url);
    QVERIFY(db->addProject(&project));
    QVERIFY(db->setProfileEngines(url, QStringLiteral("Google_USA_English")));
    QVERIFY(db->addKeywordsToProfiles({QStringLiteral("k")}, {url}));
    QVERIFY(db->addGroup(url, QStringLiteral("g")));
    QVERIFY(db->setKeywordGroup(url, QStringLiteral("k"), QStringLiteral("g")));
    QVERIFY(db->addNote(url, QStringLiteral("2024-01-01"), QStringLiteral("note")));
    QVERIFY(db->addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                         QStringLiteral("Not Check"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(QStringLiteral("a.com#Google_USA_English"), QStringLiteral("Germany")));
    const QStringList before = fixture.snapshot();
    // Emptied after the preparation, so that anything found at the end was stored by the command
    // under test.
    fixture.env().secrets().clear();

    std::unique_ptr<DbSeams::ExclusiveLock> lock;
    if (locked) {
        // Shortens the time SQLite waits for a lock. Each command would otherwise sit out the full
        // wait before it fails.
        QVERIFY(DbSeams::setBusyTimeout(db->database(), 1));
        // Kept in a pointer so that it can be let go at a chosen moment. It has to last until the
        // command has returned.
        lock = std::make_unique<DbSeams::ExclusiveLock>(fixture.path());
        QVERIFY(lock->isLocked());
    } else {
        // Set after the preparation, which needs to write through the same connection.
        QVERIFY(DbSeams::makeReadOnly(db->database()));
    }

    QObject owner;
    // Made with the owner as its parent, so it is freed together with it when the test returns.
    auto *keyword = new Keyword(&owner);
    keyword->setProfileUrl(url);
    keyword->setName(QStringLiteral("k"));
    KeywordProject other;
    other.setUrl(QStringLiteral("b.com"));

    // Starts as true, so a branch that did not assign its command's answer would fail the check
    // below.
    bool result = true;
    if (command == QLatin1String("add profile"))
        result = db->addProject(&other);
    else if (command == QLatin1String("rename profile"))
        result = db->renameProfile(url, QStringLiteral("c.com"));
    else if (command == QLatin1String("remove profile"))
        result = db->removeProject(&project);
    else if (command == QLatin1String("add keywords"))
        result = db->addKeywords({QStringLiteral("x"), QStringLiteral("y")}, url);
    else if (command == QLatin1String("remove keywords"))
        result = db->removeKeywords({keyword});
    else if (command == QLatin1String("duplicate profile"))
        result = db->duplicateProfile({QStringLiteral("d.com")}, {QStringLiteral("k")},
                                      {QStringLiteral("Google_USA_English")}, url);
    else if (command == QLatin1String("profile data"))
        result = db->execStatements({QStringLiteral("insert or ignore into projects (\"pro_url\") values ('e.com')")});
    else if (command == QLatin1String("add proxy"))
        result = db->addProxy(QStringLiteral("10.0.0.2"), 81, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                              QStringLiteral("Not Check"), QStringLiteral("u"), QStringLiteral("secret"),
                              QStringLiteral("Customize"));
    else if (command == QLatin1String("remove proxies"))
        result = db->removeProxies({{QStringLiteral("10.0.0.1"), 80}});
    else if (command == QLatin1String("set proxy area"))
        result = db->replaceAreaAssignments(QStringLiteral("Germany"), {QStringLiteral("b.com#Bing_USA_English")});
    else if (command == QLatin1String("add note"))
        result = db->addNote(url, QStringLiteral("2024-01-02"), QStringLiteral("another"));
    else if (command == QLatin1String("remove group"))
        result = db->removeGroup(url, QStringLiteral("g"));
    else if (command == QLatin1String("add to several profiles"))
        result = db->addKeywordsToProfiles({QStringLiteral("z")}, {url});
    else
        QFAIL("unknown command");

    QVERIFY(!result);
    // Has to come before the snapshot, which reads the same file and should not meet the lock.
    lock.reset();
    QCOMPARE(fixture.snapshot(), before);
    // "add proxy" passes a password. As its row could not be written, the password must not have
    // reached the store either.
    QVERIFY(fixture.env().secrets().entries().isEmpty());
}

// Each row pairs a command with a trigger that refuses one of its later statements. The condition
// after WHEN lets the earlier ones through, so there is something to undo.
void TstRankDatabase::failureHalfWayKeepsNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("trigger"); // refuses a later step of the command
    QTest::newRow("rename: notes refused")
        << QStringLiteral("rename profile") << QStringLiteral("BEFORE UPDATE ON note");
    QTest::newRow("rename: proxy assignments refused")
        << QStringLiteral("rename profile") << QStringLiteral("BEFORE UPDATE ON proxy");
    QTest::newRow("remove profile: group lists refused")
        << QStringLiteral("remove profile") << QStringLiteral("BEFORE DELETE ON groups");
    QTest::newRow("remove keywords: rank rows refused")
        << QStringLiteral("remove keywords") << QStringLiteral("BEFORE DELETE ON engines");
    QTest::newRow("remove group: group list refused")
        << QStringLiteral("remove group") << QStringLiteral("BEFORE DELETE ON groups");
    QTest::newRow("duplicate: rank rows refused")
        << QStringLiteral("duplicate profile") << QStringLiteral("BEFORE INSERT ON engines");
    QTest::newRow("duplicate: keyword refused, so no rank rows for it")
        << QStringLiteral("duplicate profile") << QStringLiteral("BEFORE INSERT ON keywords");
    // "x" is accepted and "y" refused. Afterwards neither may be there.
    QTest::newRow("add keywords: second keyword refused")
        << QStringLiteral("add keywords") << QStringLiteral("BEFORE INSERT ON keywords WHEN NEW.keyword_name='y'");
    QTest::newRow("import proxies: second proxy refused")
        << QStringLiteral("add proxies") << QStringLiteral("BEFORE INSERT ON proxy WHEN NEW.address='10.0.0.3'");
    // The first proxy to be removed is in Germany and passes; the second is in France and is
    // refused.
    QTest::newRow("remove proxies: second proxy refused")
        << QStringLiteral("remove proxies") << QStringLiteral("BEFORE DELETE ON proxy WHEN OLD.country='France'");
    // Taking the key from Germany passes, giving it to France does not. Without an undo the key
    // would belong to no area.
    QTest::newRow("set proxy area: the new area refused")
        << QStringLiteral("set proxy area") << QStringLiteral("BEFORE UPDATE ON proxy WHEN NEW.country='France'");
}

// Commands of several statements run in one transaction: when a later step
// fails, the earlier ones are undone instead of leaving a profile half moved.
void TstRankDatabase::failureHalfWayKeepsNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, trigger);

    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    const QString url = QStringLiteral("a.com");
    KeywordProject project;
    project.setUrl(url);
    QVERIFY(db->addProject(&project));
    // Two engines for the profile, and one of them for the group further down, so that a rename or
    // removal has lists of both kinds to handle.
    QVERIFY(db->setProfileEngines(url, QStringLiteral("Google_USA_English,Bing_USA_English")));
    QVERIFY(db->addKeywordsToProfiles({QStringLiteral("k")}, {url}));
    QVERIFY(db->addGroup(url, QStringLiteral("g")));
    QVERIFY(db->setGroupEngines(url, QStringLiteral("g"), {QStringLiteral("Bing_USA_English")}));
    QVERIFY(db->setKeywordGroup(url, QStringLiteral("k"), QStringLiteral("g")));
    QVERIFY(db->addNote(url, QStringLiteral("2024-01-01"), QStringLiteral("note")));
    QVERIFY(db->addProxy(QStringLiteral("10.0.0.1"), 80, QStringLiteral("Germany"), QStringLiteral("HTTP"),
                         QStringLiteral("Not Check"), QString(), QString(), QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(QStringLiteral("a.com#Google_USA_English"), QStringLiteral("Germany")));
    // A second proxy in another country. The triggers that ask for 'France' need a row there to
    // act on, and the move needs an area to go to.
    QVERIFY(db->addProxy(QStringLiteral("10.0.0.9"), 80, QStringLiteral("France"), QStringLiteral("HTTP"),
                         QStringLiteral("Not Check"), QString(), QString(), QStringLiteral("Customize")));
    // ABORT undoes only the refused statement and leaves the transaction open with its earlier
    // changes. Those disappear only if the command rolls back by itself, which is what this test
    // is after.
    QVERIFY(fixture.exec(QLatin1String("CREATE TRIGGER refuse ") + trigger +
                         QLatin1String(" BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Taken once the trigger exists, right before the command, so the comparison covers the
    // command alone.
    const QStringList before = fixture.snapshot();

    QObject owner;
    auto *keyword = new Keyword(&owner);
    keyword->setProfileUrl(url);
    keyword->setName(QStringLiteral("k"));

    // True until a command says otherwise, so success has to be denied explicitly.
    bool result = true;
    if (command == QLatin1String("rename profile"))
        result = db->renameProfile(url, QStringLiteral("c.com"));
    else if (command == QLatin1String("remove profile"))
        result = db->removeProject(&project);
    else if (command == QLatin1String("remove keywords"))
        result = db->removeKeywords({keyword});
    else if (command == QLatin1String("remove group"))
        result = db->removeGroup(url, QStringLiteral("g"));
    else if (command == QLatin1String("duplicate profile"))
        result = db->duplicateProfile({QStringLiteral("d.com")}, {QStringLiteral("k")},
                                      {QStringLiteral("Google_USA_English")}, url);
    else if (command == QLatin1String("add keywords"))
        result = db->addKeywords({QStringLiteral("x"), QStringLiteral("y")}, url);
    else if (command == QLatin1String("add proxies"))
        result = db->addProxies(
            {{QStringLiteral("10.0.0.2"), 80, QStringLiteral("USA"), QStringLiteral("u"), QStringLiteral("secret"),
              QStringLiteral("HTTP"), QStringLiteral("Not Check"), QStringLiteral("Customize")},
             {QStringLiteral("10.0.0.3"), 80, QStringLiteral("USA")}});
    else if (command == QLatin1String("remove proxies"))
        result = db->removeProxies({{QStringLiteral("10.0.0.1"), 80}, {QStringLiteral("10.0.0.9"), 80}});
    else if (command == QLatin1String("set proxy area"))
        result = db->moveProxyAssignments({QStringLiteral("a.com#Google_USA_English")}, QStringLiteral("France"));
    else
        QFAIL("unknown command");

    QVERIFY(!result);
    QCOMPARE(fixture.snapshot(), before);
    // A password goes to the credential store only with its committed row.
    QVERIFY(!StoredProxyPasswords::held(fixture.env().secrets()).contains(QStringLiteral("proxy/10.0.0.2:80")));
}

// A main function without a GUI. The QCoreApplication it creates is also needed to find the folder
// in which the upgrade helper lies.
QTEST_GUILESS_MAIN(TstRankDatabase)
#include "tst_rankdatabase.moc"

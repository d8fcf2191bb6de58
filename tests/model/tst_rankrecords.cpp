/*
 * Checks how SqlDb stores finished rank checks in the engines table: a save rewrites the key's row
 * for the day of the check, or adds a row if that day has none. A key is profile URL, keyword,
 * engine name and language. Rows are seeded through the fixture, an EngineItem is saved through
 * SqlDb, and the table is then read back with plain SQL, so the expectations don't rest on SqlDb's
 * own reading code. The cases also cover rows made before a first check, competitor results, saves
 * that must fail, and a save while a read session is open.
 */
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/SqlDb.h"
#include "support/DbSeams.h"
#include "support/RankDbFixture.h"
#include "support/SqliteFile.h"
#include "support/TestClock.h"

#include <QTest>

namespace {

// Both constants also appear as literals inside the SQL of saving(), so changing one here means
// changing that query too.
const QString kUrl = QStringLiteral("a.com");
const QString kKeyword = QStringLiteral("red shoes");

} // namespace

// Qt Test runs the private slots as test functions, except init(), cleanup() and the _data()
// slots. A slot with a _data() partner runs once for each row of its table, with init() and
// cleanup() around each run, so no stored rows carry over from one case to the next.
class TstRankRecords : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saving_data();
    void saving();
    void savedRowCarriesTheResult();
    void addingKeepsTheDaysRow();
    void competitorResults();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void savesDuringAReadSession();

private:
    // The pointer comes from the fixture and changes with each init(), so fetch it anew in a test
    // and don't keep it.
    SqlDb *db() const { return m_fixture->db(); }
    // A finished check of the key (a.com, "red shoes", Google_USA_English).
    void fillCheck(EngineItem &item, const QString &time, int rank) const;
    QStringList keyRows() const;

    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestClock> m_clock;
};

// The clock is pinned to noon on 2024-04-12, the day that most of the seeded times and checks use.
// Without it, rows dated by the current time would differ from run to run.
void TstRankRecords::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 4, 12), QTime(12, 0)));
}

void TstRankRecords::cleanup()
{
    m_clock.reset();
    m_fixture.reset();
}

// Only time and rank vary between calls. The previous result (rank 3, /before, 10 April) differs
// from the new one in each field, so a save that mixes up the lup and nup columns shows in the
// comparison.
void TstRankRecords::fillCheck(EngineItem &item, const QString &time, int rank) const
{
    item.keyword = kKeyword;
    item.engineName = QStringLiteral("Google");
    item.language = QStringLiteral("USA_English");
    item.profileUrl = kUrl;
    item.lupRank = 3;
    item.lupUrl = QStringLiteral("http://a.com/before");
    item.lupTime = QStringLiteral("2024-04-10 09:00:00");
    item.nupRank = rank;
    item.nupUrl = QStringLiteral("http://a.com/now");
    item.nupTime = time;
    item.competitorResults = QStringList{QStringLiteral("b.com( # )4"), QStringLiteral("c.com( # )0")};
}

// The key's rows in id order as "time|rank".
QStringList TstRankRecords::keyRows() const
{
    // The keyword_id column is matched against the keyword's text, not a number. In SQLite, ||
    // gives NULL if either side is NULL, so a row made before any check is seeded with '' in both
    // columns and reads back as "|".
    return m_fixture->texts(QStringLiteral("SELECT nup_time || '|' || nup_rank FROM engines WHERE pro_url=? AND "
                                           "keyword_id=? AND engine_name='Google' AND language='USA_English' ORDER "
                                           "BY id"),
                            {kUrl, kKeyword});
}

void TstRankRecords::saving_data()
{
    QTest::addColumn<QStringList>("stored");   // the key's rows in id order; "" is a row made before any check
    QTest::addColumn<QStringList>("checks");   // times of the saved checks, ranks 1, 2, ...
    QTest::addColumn<QStringList>("expected"); // the key's rows afterwards; stored rows have ranks 50, 51, ...

    QTest::newRow("no row") << QStringList{} << QStringList{"2024-04-12 10:00:00"}
                            << QStringList{"2024-04-12 10:00:00|1"};
    QTest::newRow("the day's row is rewritten")
        << QStringList{"2024-04-11 08:00:00", "2024-04-12 08:00:00"} << QStringList{"2024-04-12 10:00:00"}
        << QStringList{"2024-04-11 08:00:00|50", "2024-04-12 10:00:00|1"};
    // The first check finds no row for the 12th and adds one with rank 1; the second rewrites that
    // same row, leaving rank 2 and 11:30.
    QTest::newRow("two checks in a day") << QStringList{"2024-04-11 08:00:00"}
                                         << QStringList{"2024-04-12 10:00:00", "2024-04-12 11:30:00"}
                                         << QStringList{"2024-04-11 08:00:00|50", "2024-04-12 11:30:00|2"};
    QTest::newRow("only earlier days") << QStringList{"2024-04-10 08:00:00", "2024-04-11 08:00:00"}
                                       << QStringList{"2024-04-12 10:00:00"}
                                       << QStringList{"2024-04-10 08:00:00|50", "2024-04-11 08:00:00|51",
                                                      "2024-04-12 10:00:00|1"};
    // Later means the higher id, not the later time: the 08:00 row was added second, so it is the
    // one rewritten, while the 09:00 row keeps rank 50.
    QTest::newRow("two rows of the day: the later one")
        << QStringList{"2024-04-12 09:00:00", "2024-04-12 08:00:00"} << QStringList{"2024-04-12 10:00:00"}
        << QStringList{"2024-04-12 09:00:00|50", "2024-04-12 10:00:00|1"};
    QTest::newRow("a row made before any check stays")
        << QStringList{""} << QStringList{"2024-04-12 10:00:00"} << QStringList{"|", "2024-04-12 10:00:00|1"};
    // A day runs from 00:00:00 up to, but not including, the next midnight. The check at 23:59:59
    // on the 12th must therefore leave the row of the 13th alone and add its own, which comes
    // second because rows are listed by id.
    QTest::newRow("midnight belongs to the next day")
        << QStringList{"2024-04-13 00:00:00"} << QStringList{"2024-04-12 23:59:59"}
        << QStringList{"2024-04-13 00:00:00|50", "2024-04-12 23:59:59|1"};
    QTest::newRow("a day's first check after midnight")
        << QStringList{"2024-04-12 23:59:59"} << QStringList{"2024-04-13 00:00:00"}
        << QStringList{"2024-04-12 23:59:59|50", "2024-04-13 00:00:00|1"};
}

void TstRankRecords::saving()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, checks);
    QFETCH(QStringList, expected);

    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString &time = stored.at(i);
        // Ranks count up from 50 by position, well away from the small ranks of the checks, so the
        // result tells which stored row was replaced. An empty time gets an empty, non-null rank.
        QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_English"), time,
                                      time.isEmpty() ? QVariant(QString(QLatin1String(""))) : QVariant(50 + i)));
    }
    // Rows of other keys on the same days: other entry, other keyword, other
    // profile with the same keyword text.
    for (const QString &time : {QStringLiteral("2024-04-12 08:00:00"), QStringLiteral("2024-04-12 10:00:00")}) {
        QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_Spanish"), time, 7));
        QVERIFY(
            m_fixture->addRankRow(kUrl, QStringLiteral("blue shoes"), QStringLiteral("Google_USA_English"), time, 7));
        QVERIFY(
            m_fixture->addRankRow(QStringLiteral("b.com"), kKeyword, QStringLiteral("Google_USA_English"), time, 7));
    }
    const QString others = QStringLiteral("SELECT * FROM engines WHERE NOT (pro_url='a.com' AND keyword_id='red "
                                          "shoes' AND engine_name='Google' AND language='USA_English') ORDER BY id");
    // Taken after all seeding and before the first save, so that any change to a neighbouring
    // key's row shows up as a difference.
    const QList<QVariantList> before = m_fixture->rows(others);

    for (qsizetype i = 0; i < checks.size(); ++i) {
        EngineItem item;
        // Each check has its own rank, so the surviving row shows which check wrote last.
        fillCheck(item, checks.at(i), int(i) + 1);
        QVERIFY(db()->saveRankRecord(&item));
    }
    QCOMPARE(keyRows(), expected);
    QCOMPARE(m_fixture->rows(others), before);
}

void TstRankRecords::savedRowCarriesTheResult()
{
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-04-12 08:00:00"), 50));
    // The note is not part of a check result; setting it beforehand shows that a rewrite leaves it
    // alone.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE engines SET note='kept'")));
    const QVariant id = m_fixture->value(QStringLiteral("SELECT id FROM engines"));

    EngineItem item;
    fillCheck(item, QStringLiteral("2024-04-12 10:00:00"), 6);
    QVERIFY(db()->saveRankRecord(&item));
    const QString columns = QStringLiteral("SELECT id, keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                                           "nup_rank, nup_url, nup_time, pro_url, note, compe, typeof(nup_rank) FROM "
                                           "engines ORDER BY id");
    // The same id and the kept note prove that the row was updated in place, not deleted and added
    // again. The competitor list is stored as one comma-joined text, and typeof guards against the
    // rank being stored as text. The extra parentheses keep the commas inside the braces from
    // splitting the macro's arguments.
    QCOMPARE(m_fixture->rows(columns),
             (QList<QVariantList>{{id, kKeyword, QStringLiteral("Google"), QStringLiteral("USA_English"), 3,
                                   QStringLiteral("http://a.com/before"), QStringLiteral("2024-04-10 09:00:00"), 6,
                                   QStringLiteral("http://a.com/now"), QStringLiteral("2024-04-12 10:00:00"), kUrl,
                                   QStringLiteral("kept"), QStringLiteral("b.com( # )4,c.com( # )0"),
                                   QStringLiteral("integer")}}));

    // No competitor results leave NULL, and a null text stays NULL.
    item.competitorResults.clear();
    item.nupUrl = QString();
    QVERIFY(db()->saveRankRecord(&item));
    QCOMPARE(m_fixture->rows(QStringLiteral("SELECT nup_url, compe FROM engines")),
             (QList<QVariantList>{{QVariant(), QVariant()}}));
    // Moving the item to the 13th forces a new row, though the clock still stands on the 12th: the
    // day comes from the item's time. The note is NULL this time because nothing carries it over
    // from the older row.
    item.nupTime = QStringLiteral("2024-04-13 09:00:00");
    QVERIFY(db()->saveRankRecord(&item));
    QCOMPARE(m_fixture->rows(QStringLiteral("SELECT nup_url, compe, note FROM engines ORDER BY id DESC LIMIT 1")),
             (QList<QVariantList>{{QVariant(), QVariant(), QVariant()}}));
}

// A new keyword or entry gets its row before the first check, unless its key
// already has one that day.
void TstRankRecords::addingKeepsTheDaysRow()
{
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-04-12 08:00:00"), 9));
    EngineItem fresh;
    fresh.keyword = kKeyword;
    fresh.engineName = QStringLiteral("Google");
    fresh.language = QStringLiteral("USA_English");
    fresh.profileUrl = kUrl;
    // The item's nupTime was not assigned here, so the lookup uses the value a new EngineItem
    // starts with. The row from 08:00 must count as existing although the clock says noon.
    QVERIFY(db()->isRankRecordExist(kUrl, kKeyword, QStringLiteral("Google"), QStringLiteral("USA_English"),
                                    fresh.nupTime));
    QVERIFY(db()->addRankRecord(&fresh));
    QCOMPARE(keyRows(), QStringList{"2024-04-12 08:00:00|9"});

    m_clock->advanceDays(1);
    // Created only after the clock has moved, so the new row gets noon of the 13th; its rank stays
    // 0 as no check has filled it in.
    EngineItem nextDay;
    nextDay.keyword = kKeyword;
    nextDay.engineName = QStringLiteral("Google");
    nextDay.language = QStringLiteral("USA_English");
    nextDay.profileUrl = kUrl;
    QVERIFY(db()->addRankRecord(&nextDay));
    QCOMPARE(keyRows(), (QStringList{"2024-04-12 08:00:00|9", "2024-04-13 12:00:00|0"}));
}

void TstRankRecords::competitorResults()
{
    const QString google = QStringLiteral("Google");
    const QString area = QStringLiteral("USA_English");
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-04-10 08:00:00"), 1, QStringLiteral("b.com( # )3")));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Bing_USA_English"),
                                  QStringLiteral("2024-04-10 08:00:05"), 1, QStringLiteral("b.com( # )5")));
    // The three later rows cover an empty text, a NULL left by the omitted argument, and, through
    // the Bing row above, a second engine on the same day.
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-04-11 08:00:00"), 1, QString(QLatin1String(""))));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_English"),
                                  QStringLiteral("2024-04-12 08:00:00"), 1));

    // Found by the exact stored time; an empty part between two commas is dropped.
    QVERIFY(db()->setCompetitorRanks(QStringLiteral("b.com( # )2,,c.com( # )0"), kUrl, kKeyword, google, area,
                                     QStringLiteral("2024-04-12 08:00:00")));
    QCOMPARE(db()->getCompetitorRanks(kUrl, kKeyword, google, area, QStringLiteral("2024-04-12 08:00:00")),
             (QStringList{"b.com( # )2", "c.com( # )0"}));
    // A bare date matches nothing, even though that day has a row with results.
    QVERIFY(db()->getCompetitorRanks(kUrl, kKeyword, google, area, QStringLiteral("2024-04-12")).isEmpty());
    QVERIFY(db()->getCompetitorRanks(kUrl, kKeyword, google, area, QStringLiteral("2024-04-11 08:00:00")).isEmpty());

    // A date per row with results, repeats kept; NULL and '' give none.
    QCOMPARE(db()->getCompetitorHistory(kUrl), (QStringList{"2024-04-10", "2024-04-10", "2024-04-12"}));
    // b.com occurs only as a competitor inside the results, never as a profile, so it has no
    // history of its own.
    QVERIFY(db()->getCompetitorHistory(QStringLiteral("b.com")).isEmpty());
    QCOMPARE(db()->getCompetitorDays(kUrl), (QStringList{"2024-04-10", "2024-04-12"}));
    QVERIFY(db()->getCompetitorDays(QStringLiteral("b.com")).isEmpty());
}

void TstRankRecords::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("readOnly");
    // The stored day picks the path: with a row on the 11th the check of the 12th has to add one,
    // with a row on the 12th it has to rewrite it. Both writes must report failure.
    QTest::newRow("new row, read-only file") << QStringLiteral("2024-04-11 08:00:00") << true;
    QTest::newRow("rewrite, read-only file") << QStringLiteral("2024-04-12 08:00:00") << true;
    // Its day's bounds hold a row whose time is no time: a new row would be
    // refused as a second row of the day, so the result would go unsaved.
    QTest::newRow("day row with an unreadable time") << QStringLiteral("2024-04-12 25:00:00") << false;
}

void TstRankRecords::failedSaveIsReported()
{
    QFETCH(QString, stored);
    QFETCH(bool, readOnly);
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_English"), stored, 50));
    // The snapshot is taken before the save so that the comparison catches a failed save that
    // still left a partial change behind.
    const QStringList before = m_fixture->snapshot();
    if (readOnly)
        QVERIFY(DbSeams::makeReadOnly(db()->database()));

    EngineItem item;
    fillCheck(item, QStringLiteral("2024-04-12 10:00:00"), 1);
    QVERIFY(!db()->saveRankRecord(&item));
    QCOMPARE(m_fixture->snapshot(), before);
}

// A load holds the read lock between its statements; a check finishing
// meanwhile must still reach the file at once, and the file must shrink again
// once the load is over.
void TstRankRecords::savesDuringAReadSession()
{
    QVERIFY(db()->addKeywords({kKeyword, QStringLiteral("other")}, kUrl));
    for (int day = 1; day <= 9; ++day) {
        // Nine rows with 3000 characters each make the keyword "other" bulky enough to leave free
        // pages behind when it is removed. The date pattern has a fixed 0 before the day, so the
        // loop must stay within 1 to 9.
        QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("other"), QStringLiteral("Google_USA_English"),
                                      QStringLiteral("2024-04-0%1 08:00:00").arg(day), day,
                                      QString(3000, QLatin1Char('x'))));
    }
    {
        // The session lasts until the end of this block. It needs a name, as an unnamed temporary
        // would end at once and the save would no longer run inside a session.
        const SqlDb::ReadSession session(db());
        QObject owner;
        QCOMPARE(db()->getKeywordEngineItems(kUrl, 0, kKeyword, 0, &owner).size(), 1);
        EngineItem item;
        fillCheck(item, QStringLiteral("2024-04-12 10:00:00"), 1);
        QVERIFY(db()->saveRankRecord(&item));
        // Reads by file path instead of through db(), to see what has reached the file while the
        // session is still open.
        QCOMPARE(SqliteFile::select(m_fixture->path(),
                                    QStringLiteral("SELECT nup_rank FROM engines WHERE "
                                                   "keyword_id=?"),
                                    {kKeyword}),
                 (QList<QVariantList>{{1}}));
    }
    Keyword other;
    other.setProfileUrl(kUrl);
    other.setName(QStringLiteral("other"));
    QVERIFY(db()->removeKeyword(&other));
    // freelist_count is SQLite's number of unused pages in the file; 0 means the space of the
    // removed rows was given back.
    QCOMPARE(m_fixture->value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
}

// Runs with a QCoreApplication, as nothing here needs a GUI. The .moc include that follows is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstRankRecords)
#include "tst_rankrecords.moc"

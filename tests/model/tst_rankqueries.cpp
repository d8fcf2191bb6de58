/*
 * Checks the answers SqlDb gives about stored rank rows: the rank in a time window, latest and
 * best ranks, averages, counts per band, histories and removals. A test stores its rows through
 * the fixture, calls the queries through db(), and compares the result with fixed values or, for
 * the period figures, with sums worked out from the rows themselves. The fixture and a clock set
 * to a fixed date are rebuilt around every test and data row, so no test may rely on rows left by
 * another. Many cases add rows of other profiles, keywords or entries, which the answer must
 * ignore.
 */
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace {

const QString kUrl = QStringLiteral("a.com");
const QString kKeyword = QStringLiteral("red shoes");
// An entry is the engine name, an underscore, then the area. Queries that take the two apart get
// "Google" and "USA_English"; the area itself contains an underscore, so a split has to stop at
// the first one.
const QString kEntry = QStringLiteral("Google_USA_English");

// Selects the query that a data row of windows() exercises. A new value needs its own case in the
// switch there, or the answer stays 0.
enum class Window { PreviousDay, WeekAgo, MonthAgo, DaysAgo, HasRecordsOnDate };

const QString kEmpty(QLatin1String(""));

} // namespace

// Lets the enum be the type of a test data column and be read back by QFETCH. The macro has to
// stand at global scope, after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Window)

class TstRankQueries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windows_data();
    void windows();
    void noRowAnswers();
    void latestAndBestRanks();
    void averagesAndBands();
    void periodFiguresMatchTheirRows();
    void lastUpdateTime_data();
    void lastUpdateTime();
    void entriesOfTheRows();
    void keywordHistory();
    void rangeRemovals();
    void keptStatementsLetTheFileShrink();

private:
    // Borrowed from the fixture, so the pointer holds only between init() and cleanup() and must
    // not be kept across tests.
    SqlDb *db() const { return m_fixture->db(); }
    void addProfile(const QString &url, const QString &engines);

    // Declared before the clock, so that even without cleanup() the members go in the same order:
    // clock first, fixture last.
    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestClock> m_clock;
};

// Qt Test calls this before each test function and before each data row. Noon on 15 April 2024
// becomes "today", which the expectations of lastUpdateTime() depend on; moving the date breaks
// them.
void TstRankQueries::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 4, 15), QTime(12, 0)));
}

void TstRankQueries::cleanup()
{
    m_clock.reset();
    m_fixture.reset();
}

// Stores a profile and the comma-separated entries it lists. Tests that depend on the listed
// entries, such as getBestRanks() or getLastUpdateTime(), call it first; tests that read only rank
// rows do without it.
void TstRankQueries::addProfile(const QString &url, const QString &engines)
{
    KeywordProject project;
    project.setUrl(url);
    QVERIFY(db()->addProject(&project));
    QVERIFY(db()->setProfileEngines(url, engines));
}

// Each row pins one edge of a time window: a row just inside it, just outside it, or two rows that
// compete. Times are text in the form "yyyy-MM-dd HH:mm:ss".
void TstRankQueries::windows_data()
{
    QTest::addColumn<Window>("window");
    QTest::addColumn<QStringList>("stored"); // "time|rank" rows of the key, in id order
    QTest::addColumn<QString>("time");       // the time asked about
    // Read only by the DaysAgo case; the other windows carry 0 here.
    QTest::addColumn<int>("days");
    // The rank found, or the query's own answer for a miss: 0 for the previous day, -1 for week
    // and month, -2 for days ago. For HasRecordsOnDate it is 1 or 0.
    QTest::addColumn<int>("expected");

    const auto row = [](const char *time, int rank) {
        return QStringLiteral("%1|%2").arg(QLatin1String(time)).arg(rank);
    };
    // The window is the calendar day before, not the last 24 hours counted in whole days: one
    // second before midnight already belongs to 11 April.
    QTest::newRow("previous day") << Window::PreviousDay << QStringList{row("2024-04-11 23:59:59", 7)}
                                  << QStringLiteral("2024-04-12 09:00:00") << 0 << 7;
    // Last means stored last, not latest in time: the 06:00 row has the higher id, so its 8 wins
    // over the 7 of 08:00.
    QTest::newRow("previous day: its last row")
        << Window::PreviousDay << QStringList{row("2024-04-11 08:00:00", 7), row("2024-04-11 06:00:00", 8)}
        << QStringLiteral("2024-04-12 09:00:00") << 0 << 8;
    QTest::newRow("previous day without row") << Window::PreviousDay << QStringList{row("2024-04-10 12:00:00", 7)}
                                              << QStringLiteral("2024-04-12 09:00:00") << 0 << 0;
    QTest::newRow("days ago 0: the day itself") << Window::DaysAgo << QStringList{row("2024-04-12 00:00:00", 7)}
                                                << QStringLiteral("2024-04-12 18:00:00") << 0 << 7;
    // The end of the window is inclusive, so a check stamped exactly 2024-04-13 00:00:00 still
    // answers for 12 April. The next case shows that one second more is too late.
    QTest::newRow("days ago 0: next midnight counts") << Window::DaysAgo << QStringList{row("2024-04-13 00:00:00", 7)}
                                                      << QStringLiteral("2024-04-12 18:00:00") << 0 << 7;
    QTest::newRow("days ago 0: next day's first second")
        << Window::DaysAgo << QStringList{row("2024-04-13 00:00:01", 7)} << QStringLiteral("2024-04-12 18:00:00") << 0
        << -2;
    // 30 days before 30 March 2024 is 29 February, because 29 days lead back to 1 March. The time
    // of day asked about plays no part: 23:59:59 is found from 08:00.
    QTest::newRow("days ago 30 over a month end") << Window::DaysAgo << QStringList{row("2024-02-29 23:59:59", 7)}
                                                  << QStringLiteral("2024-03-30 08:00:00") << 30 << 7;
    // Opposite to the previous day, the row stored first wins here: 7 from 18:00, although 08:00
    // is earlier in time.
    QTest::newRow("days ago: its first row")
        << Window::DaysAgo << QStringList{row("2024-04-05 18:00:00", 7), row("2024-04-05 08:00:00", 8)}
        << QStringLiteral("2024-04-12 08:00:00") << 7 << 7;
    QTest::newRow("days ago without row") << Window::DaysAgo << QStringList{row("2024-04-06 00:00:01", 7)}
                                          << QStringLiteral("2024-04-12 08:00:00") << 7 << -2;
    // The week window keeps the time of day: from 5 April 15:00 it runs for 24 hours into 6 April,
    // so 14:59:59 is its last second but one edge.
    QTest::newRow("week ago at 15:00 spans two days") << Window::WeekAgo << QStringList{row("2024-04-06 14:59:59", 7)}
                                                      << QStringLiteral("2024-04-12 15:00:00") << 0 << 7;
    QTest::newRow("week ago: window start included") << Window::WeekAgo << QStringList{row("2024-04-05 15:00:00", 7)}
                                                     << QStringLiteral("2024-04-12 15:00:00") << 0 << 7;
    QTest::newRow("week ago: after the window") << Window::WeekAgo << QStringList{row("2024-04-06 15:00:01", 7)}
                                                << QStringLiteral("2024-04-12 15:00:00") << 0 << -1;
    // The window opens at 15:00 on 5 April, so the 08:00 row lies before it and 18:00 is the one
    // that answers.
    QTest::newRow("week ago: its first row")
        << Window::WeekAgo << QStringList{row("2024-04-05 18:00:00", 7), row("2024-04-05 08:00:00", 8)}
        << QStringLiteral("2024-04-12 15:00:00") << 0 << 7;
    // A stored -1 and a missing row give the same answer, so callers of this query cannot tell a
    // failed check from no check.
    QTest::newRow("week ago: a failed check") << Window::WeekAgo << QStringList{row("2024-04-05 10:00:00", -1)}
                                              << QStringLiteral("2024-04-12 00:00:00") << 0 << -1;
    // February has no 31st, so the month step lands on its last day: 29 February in 2024, and 28
    // February in 2023 for the next case.
    QTest::newRow("month ago from 31 March, leap year")
        << Window::MonthAgo << QStringList{row("2024-02-29 12:00:00", 7)} << QStringLiteral("2024-03-31 00:00:00") << 0
        << 7;
    QTest::newRow("month ago from 31 March, common year")
        << Window::MonthAgo << QStringList{row("2023-02-28 12:00:00", 7)} << QStringLiteral("2023-03-31 00:00:00") << 0
        << 7;
    // The step goes back a calendar month, not a fixed number of days: the window is at 1
    // February, and a row of 29 February, only a day earlier, is not found.
    QTest::newRow("month ago from 1 March is 1 February")
        << Window::MonthAgo << QStringList{row("2024-02-29 12:00:00", 7)} << QStringLiteral("2024-03-01 00:00:00") << 0
        << -1;
    QTest::newRow("month ago over a year end") << Window::MonthAgo << QStringList{row("2023-12-31 23:00:00", 7)}
                                               << QStringLiteral("2024-01-31 00:00:00") << 0 << 7;
    QTest::newRow("has records: 23:59:59 of the date")
        << Window::HasRecordsOnDate << QStringList{row("2024-04-12 23:59:59", 7)}
        << QStringLiteral("2024-04-12 00:00:00") << 0 << 1;
    // Unlike the days-ago window, the next midnight is excluded here: a row at 2024-04-13 00:00:00
    // does not make 12 April a day with records.
    QTest::newRow("has records: only the next midnight")
        << Window::HasRecordsOnDate << QStringList{row("2024-04-13 00:00:00", 7)}
        << QStringLiteral("2024-04-12 00:00:00") << 0 << 0;
    // The time lacks its clock part, so no window can be built from it. The answer is the -2 of a
    // miss even though a row exists on that very date.
    QTest::newRow("unreadable time: no window")
        << Window::DaysAgo << QStringList{row("2024-04-12 08:00:00", 7)} << QStringLiteral("2024-04-12") << 0 << -2;
}

void TstRankQueries::windows()
{
    QFETCH(Window, window);
    QFETCH(QStringList, stored);
    QFETCH(QString, time);
    QFETCH(int, days);
    QFETCH(int, expected);

    // Stored in list order, so ids rise with the position; the cases about first and last rows
    // rely on that. The part before the bar is the time, the rest the rank.
    for (const QString &row : stored)
        QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, row.section('|', 0, 0), row.section('|', 1).toInt()));
    // The same times on another entry, keyword and profile must not answer.
    for (const QString &row : stored) {
        // The three extra rows differ from the key in one field each, and their ranks 90, 91 and
        // 92 differ too, so a wrong answer points to the field that was not matched.
        QVERIFY(
            m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Google_USA_Spanish"), row.section('|', 0, 0), 90));
        QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("blue"), kEntry, row.section('|', 0, 0), 91));
        QVERIFY(m_fixture->addRankRow(QStringLiteral("b.com"), kKeyword, kEntry, row.section('|', 0, 0), 92));
    }

    const QString google = QStringLiteral("Google");
    const QString area = QStringLiteral("USA_English");
    int answer = 0;
    switch (window) {
    case Window::PreviousDay: {
        EngineItem item;
        item.profileUrl = kUrl;
        item.keyword = kKeyword;
        item.engineName = google;
        item.language = area;
        item.nupTime = time;
        answer = db()->getRankOnPreviousDay(&item);
        break;
    }
    case Window::WeekAgo:
        answer = db()->getRankWeekAgo(kUrl, kKeyword, google, area, time);
        // Read for the whole profile at once, the key answers the same.
        QCOMPARE(db()->getRanksWeekAgo(kUrl, time).value(SqlDb::rankKey(kUrl, kKeyword, google, area), -1), expected);
        break;
    case Window::MonthAgo:
        answer = db()->getRankMonthAgo(kUrl, kKeyword, google, area, time);
        QCOMPARE(db()->getRanksMonthAgo(kUrl, time).value(SqlDb::rankKey(kUrl, kKeyword, google, area), -1), expected);
        break;
    case Window::DaysAgo:
        answer = db()->getRankDaysAgo(kUrl, kKeyword, google, area, time, days);
        break;
    case Window::HasRecordsOnDate:
        // The first ten characters are the date. The clock part is cut off because this query asks
        // about a whole day.
        answer = db()->hasRecordsOnDate(QDate::fromString(time.left(10), Qt::ISODate), kUrl) ? 1 : 0;
        // No row was stored for c.com, so the query must say no for it while a.com and b.com have
        // rows on the same times.
        QVERIFY(!db()->hasRecordsOnDate(QDate::fromString(time.left(10), Qt::ISODate), QStringLiteral("c.com")));
        break;
    }
    QCOMPARE(answer, expected);
}

// Each query has its own answer for "no row"; callers tell them apart.
void TstRankQueries::noRowAnswers()
{
    addProfile(kUrl, QStringLiteral("Google_USA_English,Bing_USA_English"));
    const QString google = QStringLiteral("Google");
    const QString area = QStringLiteral("USA_English");
    const QString time = QStringLiteral("2024-04-12 00:00:00");
    EngineItem item;
    item.profileUrl = kUrl;
    item.keyword = kKeyword;
    item.engineName = google;
    item.language = area;

    // The profile lists two entries but has no rank rows, so everything below shows the empty
    // answer: 0 for latest, previous and previous-day ranks, -1 for week and month, -2 for days
    // ago.
    QCOMPARE(db()->getLatestRank(kUrl, kKeyword, kEntry), 0);
    QCOMPARE(db()->getLatestPreviousRank(kUrl, kKeyword, kEntry), 0);
    QCOMPARE(db()->getRankOnPreviousDay(&item), 0);
    QCOMPARE(db()->getRankWeekAgo(kUrl, kKeyword, google, area, time), -1);
    QCOMPARE(db()->getRankMonthAgo(kUrl, kKeyword, google, area, time), -1);
    QCOMPARE(db()->getRankDaysAgo(kUrl, kKeyword, google, area, time, 3), -2);
    QCOMPARE(db()->getBestRank(kUrl, kKeyword, kEntry), kEmpty);
    // The list follows the profile's entries in their listed order, and an entry without rows
    // still appears with an empty rank.
    QCOMPARE(db()->getBestRanks(kUrl, kKeyword),
             (QList<QPair<QString, QString>>{{kEntry, kEmpty}, {QStringLiteral("Bing_USA_English"), kEmpty}}));
    QCOMPARE(db()->getAverageRankInRange(kUrl, kEntry, QStringLiteral("2024-04-01"), QStringLiteral("2024-04-13")), 0);
    QCOMPARE(db()->countKeywordsByRankRange(kUrl, kEntry, QStringLiteral("2024-04-01"), QStringLiteral("2024-04-13"), 1,
                                            100),
             0);
    QCOMPARE(db()->countRankRecords(kUrl), 0);
    QVERIFY(!db()->hasRecordsOnDate(QDate(2024, 4, 12), kUrl));
    // Engine names come from the rank rows, not from the profile's list, so the two listed entries
    // do not show up here.
    QVERIFY(db()->getProfileEngineNames(kUrl).isEmpty());
    QVERIFY(db()->getKeywordDistinctEngineNames(kUrl, kKeyword).isEmpty());
    QVERIFY(db()->getKeywordEngineNames(kUrl, kKeyword).isEmpty());
    // This list starts with an empty entry even when there is nothing else to offer, so it is
    // never empty itself.
    QCOMPARE(db()->getKeywordEngines(kUrl, kKeyword), QStringList{kEmpty});
    Keyword keyword;
    keyword.setProfileUrl(kUrl);
    keyword.setName(kKeyword);
    QCOMPARE(db()->countKeywordEngineIds(&keyword), 0);
}

void TstRankQueries::latestAndBestRanks()
{
    addProfile(kUrl, QStringLiteral("Google_USA_English,Bing_USA_English"));
    // Stored out of time order; a row made before the first check holds ''.
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, QStringLiteral("2024-04-12 08:00:00"), 12));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, QStringLiteral("2024-04-10 08:00:00"), 4));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, QStringLiteral("2024-04-11 08:00:00"), 0));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, QStringLiteral("2024-04-09 08:00:00"), -1));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, kEmpty, kEmpty));
    // 33 occurs in no other row, which proves that the previous rank is read from lup_rank of the
    // latest row and not from the check before it, whose rank is 0. The time matches a single row,
    // as Bing's check is at 09:00.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE engines SET lup_rank=33 WHERE nup_time='2024-04-12 08:00:00'")));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Bing_USA_English"),
                                  QStringLiteral("2024-04-12 09:00:00"), 0));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Bing_USA_English"),
                                  QStringLiteral("2024-04-11 09:00:00"), -1));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Bing_USA_English"), kEmpty, kEmpty));
    QVERIFY(m_fixture->addRankRow(QStringLiteral("b.com"), kKeyword, kEntry, QStringLiteral("2024-04-13 08:00:00"), 1));

    // The row of 12 April was stored first, so the latest one is found by time and not by id. The
    // later row of b.com, with rank 1, must not take its place.
    QCOMPARE(db()->getLatestRank(kUrl, kKeyword, kEntry), 12);
    QCOMPARE(db()->getLatestPreviousRank(kUrl, kKeyword, kEntry), 33);
    // The smallest real rank wins: 4 out of 12 and 4, with 0, -1 and the empty rank passed over. A
    // plain minimum would give -1.
    QCOMPARE(db()->getBestRank(kUrl, kKeyword, kEntry), QStringLiteral("4"));
    // Only 0, -1 and a row before the first check: no best rank.
    QCOMPARE(db()->getBestRank(kUrl, kKeyword, QStringLiteral("Bing_USA_English")), kEmpty);
    QCOMPARE(
        db()->getBestRanks(kUrl, kKeyword),
        (QList<QPair<QString, QString>>{{kEntry, QStringLiteral("4")}, {QStringLiteral("Bing_USA_English"), kEmpty}}));
    // Rows, not ranks: the row before the first check counts too.
    QCOMPARE(db()->countRankRecords(kUrl), 8);
}

void TstRankQueries::averagesAndBands()
{
    const QString from = QStringLiteral("2024-04-12");
    const QString to = QStringLiteral("2024-04-13");
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k1"), kEntry, QStringLiteral("2024-04-12 08:00:00"), 5));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k2"), kEntry, QStringLiteral("2024-04-12 08:00:01"), 0));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k3"), kEntry, QStringLiteral("2024-04-12 23:59:59"), -1));
    // Outside the period, on another entry or another profile.
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k1"), kEntry, QStringLiteral("2024-04-13 00:00:01"), 1));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k1"), QStringLiteral("Bing_USA_English"),
                                  QStringLiteral("2024-04-12 08:00:00"), 1));
    QVERIFY(m_fixture->addRankRow(QStringLiteral("b.com"), QStringLiteral("k1"), kEntry,
                                  QStringLiteral("2024-04-12 08:00:00"), 1));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k4"), kEntry, kEmpty, kEmpty));

    // 0 and -1 count as 100: (5 + 100 + 100) / 3, the fraction dropped.
    QCOMPARE(db()->getAverageRankInRange(kUrl, kEntry, from, to), 68);
    // With start and end swapped no row fits, and the average of nothing is 0 rather than a
    // division by zero.
    QCOMPARE(db()->getAverageRankInRange(kUrl, kEntry, to, from), 0);

    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k1"), kEntry, QStringLiteral("2024-04-12 18:00:00"), 9));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k2"), kEntry, QStringLiteral("2024-04-12 18:00:00"), 30));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k3"), kEntry, QStringLiteral("2024-04-12 18:00:00"), 31));
    // 275 / 6 gives 45 after the fraction is dropped.
    QCOMPARE(db()->getAverageRankInRange(kUrl, kEntry, from, to), (5 + 100 + 100 + 9 + 30 + 31) / 6);
    // Rows, so k1 counts twice in the first band.
    QCOMPARE(db()->countKeywordsByRankRange(kUrl, kEntry, from, to, 1, 10), 2);
    QCOMPARE(db()->countKeywordsByRankRange(kUrl, kEntry, from, to, 11, 30), 1);
    // Only the 31 is in this band. The 0 and -1 that weigh as 100 in the average are not turned
    // into 100 for the bands, or this would be 3.
    QCOMPARE(db()->countKeywordsByRankRange(kUrl, kEntry, from, to, 31, 100), 1);
    // A row before the first check holds '' as rank and time: in no band.
    QCOMPARE(db()->countKeywordsByRankRange(kUrl, kEntry, kEmpty, to, 1, 100), 4);
}

// SQLite sums and counts for the chart and the reports; the answers must be
// what the rows give by the rule (0 and -1 as 100, integer division).
void TstRankQueries::periodFiguresMatchTheirRows()
{
    const RankFixtureGenerator generator({3, 12, 3, 6, 2, 1});
    QString error;
    QVERIFY2(generator.write(db()->database(), &error), qPrintable(error));
    // Imported rows can hold a rank that is no number.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE engines SET nup_rank='n/a' WHERE id % 17 = 0")));

    for (int p = 0; p < 3; ++p) {
        const QString url = RankFixtureGenerator::profileUrl(p);
        for (const QString &entry : generator.entries()) {
            // Starts the day before the generator's first day, so that a period ahead of the data
            // is compared as well.
            for (int d = -1; d <= 6; ++d) {
                const QString from = generator.firstDay().addDays(d).toString(Qt::ISODate);
                const QString to = generator.firstDay().addDays(d + 1).toString(Qt::ISODate);
                // "Google_USA_English" is bound as "Google" and "USA_English". The bounds are bare
                // dates compared as text: "2024-04-13" sorts before "2024-04-13 00:00:00", so the
                // rows of the end day stay out while those of the start day are in.
                const QVariantList bound{url, entry.section('_', 0, 0), entry.section('_', 1), from, to};
                qint64 sum = 0;
                int count = 0;
                QList<int> ranks;
                for (const QVariantList &row :
                     m_fixture->rows(QStringLiteral("SELECT nup_rank FROM engines WHERE pro_url=? AND engine_name=? "
                                                    "AND language=? AND nup_time>=? AND nup_time<=?"),
                                     bound)) {
                    // A text rank such as "n/a" turns into 0 and therefore weighs 100 in the
                    // average.
                    const int rank = row.at(0).toInt();
                    sum += rank == 0 || rank == -1 ? 100 : rank;
                    ++count;
                    // Only ranks stored as numbers can belong to a band; text ranks have gone into
                    // the sum above but are left out here.
                    if (row.at(0).typeId() != QMetaType::QString)
                        ranks.append(rank);
                }
                QCOMPARE(db()->getAverageRankInRange(url, entry, from, to), count ? int(sum / count) : 0);
                for (const auto &band : {qMakePair(1, 10), qMakePair(11, 30), qMakePair(31, 100)}) {
                    const auto inBand = [&band](int rank) { return rank >= band.first && rank <= band.second; };
                    QCOMPARE(db()->countKeywordsByRankRange(url, entry, from, to, band.first, band.second),
                             int(std::count_if(ranks.cbegin(), ranks.cend(), inBand)));
                }
            }
        }
    }
}

void TstRankQueries::lastUpdateTime_data()
{
    QTest::addColumn<QStringList>("times"); // of the profile's rows, keywords k1 and k2 on its one entry
    QTest::addColumn<QDate>("expected");
    QTest::newRow("earliest of the newest rows")
        << QStringList{"2024-04-10 08:00:00", "2024-04-12 08:00:00"} << QDate(2024, 4, 10);
    QTest::newRow("no rows: today") << QStringList{} << QDate(2024, 4, 15);
    QTest::newRow("rows of today and later: today")
        << QStringList{"2024-04-15 08:00:00", "2024-04-16 08:00:00"} << QDate(2024, 4, 15);
    // A row made before the first check has no time to tell.
    QTest::newRow("a row without time is passed over") << QStringList{"2024-04-12 08:00:00", ""} << QDate(2024, 4, 12);
    // Only the two newest rows count (two keywords, one entry).
    QTest::newRow("older checks are not read")
        << QStringList{"2024-04-01 08:00:00", "2024-04-13 08:00:00", "2024-04-14 08:00:00"} << QDate(2024, 4, 13);
}

// Expects the earliest date among the newest rows, one for each keyword and entry, but no later
// than today. With 1, 13 and 14 April stored, the newest two are 13 and 14, so the answer is the
// 13th.
void TstRankQueries::lastUpdateTime()
{
    QFETCH(QStringList, times);
    QFETCH(QDate, expected);
    addProfile(kUrl, kEntry);
    // The number of keywords matters: two keywords on one entry make two the number of rows that
    // count.
    QVERIFY(db()->addKeywords({QStringLiteral("k1"), QStringLiteral("k2")}, kUrl));
    // Rows alternate between the keywords: even positions go to k1, odd ones to k2. A row without
    // a time also gets an empty rank, as it has before its first check.
    for (qsizetype i = 0; i < times.size(); ++i) {
        QVERIFY(m_fixture->addRankRow(kUrl, i % 2 ? QStringLiteral("k2") : QStringLiteral("k1"), kEntry, times.at(i),
                                      times.at(i).isEmpty() ? QVariant(kEmpty) : QVariant(3)));
    }
    // Rows of an entry the profile no longer lists give no date.
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("k1"), QStringLiteral("Bing_USA_English"),
                                  QStringLiteral("2020-01-01 08:00:00"), 3));
    // Had the Bing row counted, its 2020 date would be the earliest and would show up here.
    QCOMPARE(db()->getLastUpdateTime(kUrl), expected);
}

// Shows how the engine lists differ over the same rows: some keep one item per row, some drop
// repeats, and one takes in the whole profile. No profile is added, so the answers come from the
// rank rows alone.
void TstRankQueries::entriesOfTheRows()
{
    const QStringList rows{"Google_USA_English", "Google_USA_English", "Bing_USA_English", "Caffeine_USA_English",
                           "Google_UK_English"};
    for (qsizetype i = 0; i < rows.size(); ++i)
        QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, rows.at(i), QStringLiteral("2024-04-1%1 08:00:00").arg(i), 1));
    QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("other"), QStringLiteral("Yahoo_USA_English"),
                                  QStringLiteral("2024-04-10 08:00:00"), 1));

    // After the leading empty item come the different entries in the order they first appear; the
    // repeated Google_USA_English is listed once.
    QCOMPARE(db()->getKeywordEngines(kUrl, kKeyword), (QStringList{kEmpty, "Google_USA_English", "Bing_USA_English",
                                                                   "Caffeine_USA_English", "Google_UK_English"}));
    Keyword keyword;
    keyword.setProfileUrl(kUrl);
    keyword.setName(kKeyword);
    // Three matches the different engines Google, Bing and Caffeine, not the four entries or the
    // five rows.
    QCOMPARE(db()->countKeywordEngineIds(&keyword), 3);
    // One name per row in stored order, repeats included; the next query keeps only the first of
    // each.
    QCOMPARE(db()->getKeywordEngineNames(kUrl, kKeyword),
             (QStringList{"Google", "Google", "Bing", "Caffeine", "Google"}));
    QCOMPARE(db()->getKeywordDistinctEngineNames(kUrl, kKeyword), (QStringList{"Google", "Bing", "Caffeine"}));
    // Covers all keywords of the profile, which is why Yahoo appears although only "other" was
    // checked there.
    QCOMPARE(db()->getProfileEngineNames(kUrl), (QStringList{"Google", "Bing", "Caffeine", "Yahoo"}));
}

void TstRankQueries::keywordHistory()
{
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, QStringLiteral("2024-04-10 08:00:00"), 5));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, QStringLiteral("Bing_USA_English"),
                                  QStringLiteral("2024-04-12 08:00:00"), 6));
    QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, QStringLiteral("2024-04-11 08:00:00"), 7));
    QVERIFY(m_fixture->addRankRow(QStringLiteral("b.com"), kKeyword, kEntry, QStringLiteral("2024-04-13 08:00:00"), 8));

    // The rows were stored as 10, 12 and 11 April, so the newest-first result shows an order by
    // time. It spans all engines of the keyword and leaves out b.com.
    QSqlQuery query = db()->getKeywordHistory(kUrl, kKeyword);
    QStringList rows;
    while (query.next()) {
        const QSqlRecord record = query.record();
        // Columns are looked up by name, so the test does not depend on their order in the query.
        rows.append(query.value(record.indexOf("nup_time")).toString() + QLatin1Char(' ') +
                    query.value(record.indexOf("engine_name")).toString() + QLatin1Char(' ') +
                    query.value(record.indexOf("nup_rank")).toString());
    }
    QCOMPARE(rows, (QStringList{"2024-04-12 08:00:00 Bing 6", "2024-04-11 08:00:00 Google 7",
                                "2024-04-10 08:00:00 Google 5"}));
}

void TstRankQueries::rangeRemovals()
{
    // Two times inside 12 April and one on either side of it. With four kinds of row at each time,
    // every profile starts with 16 rows.
    const QStringList times{"2024-04-11 23:59:59", "2024-04-12 00:00:00", "2024-04-12 23:59:59", "2024-04-13 00:00:00"};
    for (const QString &url : {kUrl, QStringLiteral("b.com")}) {
        for (const QString &time : times) {
            QVERIFY(m_fixture->addRankRow(url, kKeyword, kEntry, time, 1));
            QVERIFY(m_fixture->addRankRow(url, kKeyword, QStringLiteral("Google_UK_English"), time, 1));
            QVERIFY(m_fixture->addRankRow(url, kKeyword, QStringLiteral("Bing_USA_English"), time, 1));
            QVERIFY(m_fixture->addRankRow(url, QStringLiteral("other"), kEntry, time, 1));
        }
    }
    // The area is not part of the text, so the USA and UK rows of Google read alike and appear
    // twice in the lists below.
    const QString rowsOf = QStringLiteral("SELECT keyword_id || ' ' || engine_name || ' ' || nup_time FROM engines "
                                          "WHERE pro_url=? ORDER BY id");

    // One day of a keyword on one engine, every area; a check stamped at the
    // next day's midnight belongs to that day and stays.
    QVERIFY(db()->removeKeywordRecordsInRange(kUrl, kKeyword, QStringLiteral("Google"), QStringLiteral("2024-04-12")));
    QStringList left = m_fixture->texts(rowsOf, {kUrl});
    // Two times on 12 April in two areas make the four rows removed.
    QCOMPARE(left.size(), 16 - 4);
    QVERIFY(!left.contains(QStringLiteral("red shoes Google 2024-04-12 23:59:59")));
    QVERIFY(left.contains(QStringLiteral("red shoes Google 2024-04-13 00:00:00")));
    QVERIFY(left.contains(QStringLiteral("red shoes Bing 2024-04-12 00:00:00")));
    QVERIFY(left.contains(QStringLiteral("other Google 2024-04-12 00:00:00")));

    // Takes the four rows still left on 12 April, two of Bing and two of "other", which brings 12
    // down to 8. Rows stamped at the next midnight stay here too.
    QVERIFY(db()->removeProfileRecordsInRange(kUrl, QStringLiteral("2024-04-12")));
    QCOMPARE(m_fixture->texts(rowsOf, {kUrl}),
             (QStringList{"red shoes Google 2024-04-11 23:59:59", "red shoes Google 2024-04-11 23:59:59",
                          "red shoes Bing 2024-04-11 23:59:59", "other Google 2024-04-11 23:59:59",
                          "red shoes Google 2024-04-13 00:00:00", "red shoes Google 2024-04-13 00:00:00",
                          "red shoes Bing 2024-04-13 00:00:00", "other Google 2024-04-13 00:00:00"}));
    QCOMPARE(m_fixture->texts(rowsOf, {QStringLiteral("b.com")}).size(), 16);

    // A day that is no day removes nothing.
    const QStringList before = m_fixture->snapshot();
    // A date in another format, or none, must return false and leave the database as it was; the
    // snapshots taken before and after prove the second half.
    QVERIFY(!db()->removeProfileRecordsInRange(kUrl, QStringLiteral("12.04.2024")));
    QVERIFY(!db()->removeKeywordRecordsInRange(kUrl, kKeyword, QStringLiteral("Google"), QString()));
    QCOMPARE(m_fixture->snapshot(), before);

    EngineItem bing;
    bing.engineName = QStringLiteral("Bing");
    // Only the engine name is set, as this removal goes across all profiles: b.com loses its four
    // Bing rows and keeps 12 of 16.
    QVERIFY(db()->removeEngineRecords(&bing));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE engine_name='Bing'")).toInt(), 0);
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url='b.com'")).toInt(), 12);
    // A free list of zero pages means the space of the deleted rows was given back to the file
    // system and not just marked as reusable.
    QCOMPARE(m_fixture->value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
}

// The chart's and the saves' statements stay prepared between calls; one left
// in progress would make every later VACUUM fail.
void TstRankQueries::keptStatementsLetTheFileShrink()
{
    addProfile(kUrl, kEntry);
    QVERIFY(db()->addKeywords({kKeyword, QStringLiteral("other")}, kUrl));
    for (int day = 1; day <= 9; ++day) {
        // The 2000 extra characters per row make the removed keyword fill whole pages. With small
        // rows, the delete might free no page and the free list would be empty even without a
        // VACUUM.
        QVERIFY(m_fixture->addRankRow(kUrl, kKeyword, kEntry, QStringLiteral("2024-04-0%1 08:00:00").arg(day), day,
                                      QString(2000, QLatin1Char('x'))));
        QVERIFY(m_fixture->addRankRow(kUrl, QStringLiteral("other"), kEntry,
                                      QStringLiteral("2024-04-0%1 08:00:00").arg(day), day));
    }
    // Both keywords hold ranks 1 to 9, so the average is 90 / 18 = 5. This and the calls that
    // follow must run before the removal, so that their statements are already prepared when the
    // file is shrunk.
    QCOMPARE(db()->getAverageRankInRange(kUrl, kEntry, QStringLiteral("2024-04-01"), QStringLiteral("2024-04-10")), 5);
    QVERIFY(db()->hasRecordsOnDate(QDate(2024, 4, 3), kUrl));
    QObject owner;
    QCOMPARE(db()->getKeywordEngineItems(kUrl, 0, kKeyword, 0, &owner).size(), 1);
    EngineItem item;
    item.profileUrl = kUrl;
    item.keyword = QStringLiteral("other");
    item.engineName = QStringLiteral("Google");
    item.language = QStringLiteral("USA_English");
    // Saves to "other", the keyword that stays, so that the save's statement has been used without
    // touching the rows about to be removed.
    QVERIFY(db()->saveRankRecord(&item));

    Keyword keyword;
    keyword.setProfileUrl(kUrl);
    keyword.setName(kKeyword);
    QVERIFY(db()->removeKeyword(&keyword));
    // If a statement were still in progress, SQLite would refuse the VACUUM and the pages freed by
    // the removal would be counted here.
    QCOMPARE(m_fixture->value(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
}

// Runs on a QCoreApplication, so no display is needed. The Q_OBJECT class is defined in this
// source file, which is why its generated moc code is included after it.
QTEST_GUILESS_MAIN(TstRankQueries)
#include "tst_rankqueries.moc"

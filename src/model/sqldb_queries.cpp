// Rank queries: ranks of one keyword and entry, a profile's period figures,
// the entries found in rank rows, and removal of rank rows.
//
// Conditions on one keyword write "+pro_url", "+engine_name" and "+language":
// the "+" keeps SQLite from choosing the profile index for them, which would
// read every keyword's rows of the profile instead of this keyword's through
// newIndex2.
#include "EngineItem.h"
#include "Keyword.h"
#include "RankSchema.h"
#include "RowStatement.h"
#include "SqlDb.h"
#include "platform/Clock.h"
#include "platform/Logging.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace RankSchema;

namespace {

// Stored times are compared as text, and a bare day sorts before any longer text that starts with
// it. A day with this suffix is therefore a different bound from the bare day: it equals a check
// made at exactly 00:00:00.
constexpr QLatin1String kMidnight(" 00:00:00");

QString empty()
{
    return QString(QLatin1String(""));
}

} // namespace

// Both bounds are inclusive. The pick goes by row id and not by time: last takes the highest id in
// the window, otherwise the lowest. A failed statement and an empty window both give none, so each
// caller passes a value that suits its own result: 0 for the previous day, -1 for week and month,
// -2 for a number of days.
int SqlDb::rankInWindow(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                        const QString &from, const QString &to, bool last, int none)
{
    // Ties in the window (two rows of one day from imported data) go by row id.
    KeptRun run =
        runKept(last ? QStringLiteral("SELECT nup_rank FROM engines WHERE +pro_url=? AND keyword_id=? AND "
                                      "+engine_name=? AND +language=? AND nup_time>=? AND nup_time<=? ORDER BY "
                                      "id DESC LIMIT 1")
                     : QStringLiteral("SELECT nup_rank FROM engines WHERE +pro_url=? AND keyword_id=? AND "
                                      "+engine_name=? AND +language=? AND nup_time>=? AND nup_time<=? ORDER BY "
                                      "id LIMIT 1"),
                {url, keyword, engineName, area, from, to});
    // The order of the test matters: next() is reached only when the statement ran.
    if (!run || !run.query().next())
        return none;
    // A rank stored as text that is no number converts to 0 here, so such a row reads like a
    // stored 0 and not like none.
    return run.query().value(0).toInt();
}

// Newest first in newIndex2's own order, so no sort runs; the one key's rows
// differ only in time and row id.
int SqlDb::getLatestRank(const QString &url, const QString &keyword, const QString &engineId)
{
    QSqlQuery query(db);
    // The entry id is turned into the two columns the table holds, engine name and area. The ||
    // keeps next() from running after a failed exec, and both failure and a missing row return 0,
    // the same value a stored 0 gives.
    if (!exec(query,
              QStringLiteral("SELECT nup_rank FROM engines WHERE +pro_url=? AND keyword_id=? AND +engine_name=? AND "
                             "+language=? ORDER BY nup_time DESC, engine_name DESC, language DESC, pro_url DESC, "
                             "id DESC LIMIT 1"),
              {url, keyword, entryEngine(engineId), entryArea(engineId)}) ||
        !query.next())
        return 0;
    return query.value(query.record().indexOf(Engines::nupRank)).toInt();
}

// The previous rank is a column of the newest row, not the rank of the second newest row. The
// conditions and the sort order are those of getLatestRank and have to stay equal to them;
// otherwise the two values could come from different rows and a comparison of them would mean
// nothing.
int SqlDb::getLatestPreviousRank(const QString &url, const QString &keyword, const QString &engineId)
{
    QSqlQuery query(db);
    if (!exec(query,
              QStringLiteral("SELECT lup_rank FROM engines WHERE +pro_url=? AND keyword_id=? AND +engine_name=? AND "
                             "+language=? ORDER BY nup_time DESC, engine_name DESC, language DESC, pro_url DESC, "
                             "id DESC LIMIT 1"),
              {url, keyword, entryEngine(engineId), entryArea(engineId)}) ||
        !query.next())
        return 0;
    return query.value(query.record().indexOf(Engines::lupRank)).toInt();
}

// Takes the row with the highest id from the day before the item's own time, or 0 when there is no
// item, no row or the statement fails.
int SqlDb::getRankOnPreviousDay(const EngineItem *item)
{
    if (!item)
        return 0;
    QDate day;
    const bool valid = readTime(item->nupTime, &day);
    // Both bounds are bare days. For a time on 10 March they are 9 March and 10 March: every time
    // of the 9th sorts after the first bound, and a time on the 10th, being longer than its bare
    // day, sorts after the second and stays out. With an unreadable time both bounds get the same
    // placeholder text and the query still runs.
    return rankInWindow(item->profileUrl, item->keyword, item->engineName, item->language,
                        valid ? day.addDays(-1).toString(dayFormat) : empty(),
                        valid ? day.toString(dayFormat) : empty(), true, 0);
}

// Gives the 24 hours that begin exactly seven days before the time, with the clock kept. 10 March
// 08:30 becomes 3 March 08:30 to 4 March 08:30. The single and the bulk week lookups both take
// their window from here, which keeps their answers in step.
QPair<QString, QString> SqlDb::weekWindow(const QString &time)
{
    QDate day;
    QTime clock;
    if (!readTime(time, &day, &clock))
        return {empty(), empty()};
    return {writeTime(day.addDays(-7), clock), writeTime(day.addDays(-6), clock)};
}

// The monthly counterpart of weekWindow: one day long, starting one calendar month earlier at the
// same clock time.
QPair<QString, QString> SqlDb::monthWindow(const QString &time)
{
    QDate day;
    QTime clock;
    if (!readTime(time, &day, &clock))
        return {empty(), empty()};
    // 31 March less one month is the last day of February.
    const QDate monthAgo = day.addMonths(-1);
    // The end is counted from the shortened date, not from the original day. In a common year 31
    // March gives 28 February to 1 March, so the window stays one day long.
    return {writeTime(monthAgo, clock), writeTime(monthAgo.addDays(1), clock)};
}

// Returns the row with the lowest id in the window, or -1 when there is none. For many keywords of
// one profile, getRanksWeekAgo answers the same question with one query.
int SqlDb::getRankWeekAgo(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                          const QString &time)
{
    const QPair<QString, QString> window = weekWindow(time);
    return rankInWindow(url, keyword, engineName, area, window.first, window.second, false, -1);
}

// Works like getRankWeekAgo on the month's window, with the same -1 for no row.
int SqlDb::getRankMonthAgo(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                           const QString &time)
{
    const QPair<QString, QString> window = monthWindow(time);
    return rankInWindow(url, keyword, engineName, area, window.first, window.second, false, -1);
}

QString SqlDb::rankKey(const QString &url, const QString &keyword, const QString &engineName, const QString &area)
{
    // Joined by a character no stored text holds.
    const QChar separator(0x1f);
    // Without the separator, different parts could join to the same key: "ab" and "c" would read
    // like "a" and "bc". Anyone looking up a rank in the returned hashes has to build the key
    // here, with the parts in this order.
    return url + separator + keyword + separator + engineName + separator + area;
}

// Reads the window for all keywords and entries of the profile at once. pro_url stands without "+"
// because here the rows of the whole profile are wanted, so its index is the useful one. A key
// that is absent had no row in the window; a failed read gives an empty hash, which looks the
// same.
QHash<QString, int> SqlDb::ranksInWindow(const QString &url, const QPair<QString, QString> &window)
{
    QHash<QString, int> ranks;
    QSqlQuery query(db);
    // The rows are walked once from first to last, so the driver need not keep those already read.
    query.setForwardOnly(true);
    const bool read = exec(query,
                           QStringLiteral("SELECT pro_url, keyword_id, engine_name, language, nup_rank FROM engines "
                                          "WHERE pro_url=? AND nup_time>=? AND nup_time<=? ORDER BY id DESC"),
                           {url, window.first, window.second});
    if (!read)
        return ranks;
    // Column positions are looked up once before the loop, since they are the same for every row.
    const QSqlRecord record = query.record();
    const int urlIndex = record.indexOf(Engines::proUrl);
    const int keywordIndex = record.indexOf(Engines::keywordId);
    const int engineIndex = record.indexOf(Engines::engineName);
    const int areaIndex = record.indexOf(Engines::language);
    const int rankIndex = record.indexOf(Engines::nupRank);
    while (query.next()) {
        // Newest row first, so the key keeps its first row in the window, as
        // the single lookups take it.
        ranks.insert(rankKey(query.value(urlIndex).toString(), query.value(keywordIndex).toString(),
                             query.value(engineIndex).toString(), query.value(areaIndex).toString()),
                     query.value(rankIndex).toInt());
    }
    return ranks;
}

// Holds what getRankWeekAgo would return for each keyword and entry that has a row. Where that
// method gives -1, the key is simply missing, so the caller has to supply the default.
QHash<QString, int> SqlDb::getRanksWeekAgo(const QString &url, const QString &time)
{
    return ranksInWindow(url, weekWindow(time));
}

// The bulk form of getRankMonthAgo; again a missing key stands for its -1.
QHash<QString, int> SqlDb::getRanksMonthAgo(const QString &url, const QString &time)
{
    return ranksInWindow(url, monthWindow(time));
}

// Returns every row in the window, oldest time first, with both bounds included. The row id
// travels with each rank because rankInWindow picks by id: a caller that wants the same answer
// from this list has to compare ids within its window and not rely on the time order.
QList<SqlDb::TimedRank> SqlDb::getKeywordRanksBetween(const QString &url, const QString &keyword,
                                                      const QString &engineName, const QString &area,
                                                      const QString &from, const QString &to)
{
    // rankInWindow's conditions, so the same rows qualify; kept prepared, as
    // a report asks once per keyword and entry. The index gives the order.
    QList<TimedRank> ranks;
    const RowRun run = runRows(QStringLiteral("SELECT id, nup_time, nup_rank FROM engines WHERE +pro_url=? AND "
                                              "keyword_id=? AND +engine_name=? AND +language=? AND nup_time>=? AND "
                                              "nup_time<=? ORDER BY nup_time"),
                               {url, keyword, engineName, area, from, to});
    if (!run)
        return ranks;
    // The rows are read through run, so keep run in scope until the loop is done.
    RowStatement &rows = run.rows();
    const int idIndex = rows.column(Engines::id);
    const int timeIndex = rows.column(Engines::nupTime);
    const int rankIndex = rows.column(Engines::nupRank);
    while (rows.next()) {
        QByteArrayView ascii;
        // asciiText hands out a view, and toByteArray copies it so that the list does not depend
        // on text belonging to the current row. Other text goes through QString to UTF-8; for
        // plain ASCII both ways give the same bytes.
        const QByteArray time = rows.asciiText(timeIndex, &ascii) ? ascii.toByteArray() : rows.text(timeIndex).toUtf8();
        ranks.append({time, rows.integer64(idIndex), rows.integer(rankIndex)});
    }
    return ranks;
}

// Looks at a whole calendar day, from its midnight to the next, both included, and ignores the
// clock in time; the week and month windows keep it. For 10 March and 7 days the bounds are 3
// March 00:00:00 and 4 March 00:00:00. The row with the lowest id wins, and -2 means no row.
int SqlDb::getRankDaysAgo(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                          const QString &time, int days)
{
    QDate day;
    const bool valid = readTime(time, &day);
    // This may run before validity is checked, because QDate::addDays on an invalid date just
    // gives an invalid date; the text is taken from it only when valid is true.
    const QDate then = day.addDays(-days);
    return rankInWindow(url, keyword, engineName, area, valid ? then.toString(dayFormat) + kMidnight : empty(),
                        valid ? then.addDays(1).toString(dayFormat) + kMidnight : empty(), false, -2);
}

// The best rank is the smallest number. 0 and -1 are left out because they would otherwise beat
// every real position: of 12, 0, -1 and 7 the result is "7". A NULL rank drops out too, as its
// comparisons are not true in SQL.
QString SqlDb::getBestRank(const QString &url, const QString &keyword, const QString &engineId)
{
    // Rows made before the first check hold '' as rank; text sorts above every
    // number, so they are left out by type.
    QSqlQuery query(db);
    if (!exec(query,
              QStringLiteral("SELECT MIN(nup_rank) AS best FROM engines WHERE +pro_url=? AND keyword_id=? AND "
                             "+engine_name=? AND +language=? AND typeof(nup_rank)<>'text' AND nup_rank<>0 AND "
                             "nup_rank<>-1"),
              {url, keyword, entryEngine(engineId), entryArea(engineId)}) ||
        !query.next())
        return empty();
    // An aggregate without GROUP BY gives one row even when nothing qualifies, so next() succeeds
    // and a NULL minimum is the only sign that there is no rank. It must be tested before the
    // conversion, which would turn it into 0.
    const QVariant best = query.value(query.record().indexOf(QLatin1String("best")));
    return best.isNull() ? empty() : QString::number(best.toLongLong());
}

// Answers getBestRank for all entries of one keyword with one grouped query, keyed by rankKey. A
// group exists only if a row passes the conditions, so an entry without a usable rank is missing
// here, while getBestRank returns an empty text for it.
QHash<QString, QString> SqlDb::getKeywordBestRanks(const QString &url, const QString &keyword)
{
    QHash<QString, QString> ranks;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The single lookup's conditions; a NULL engine or area matches no bound
    // value there, so it is left out here too.
    if (!exec(query,
              QStringLiteral("SELECT engine_name, language, MIN(nup_rank) AS best FROM engines WHERE +pro_url=? AND "
                             "keyword_id=? AND engine_name IS NOT NULL AND language IS NOT NULL AND "
                             "typeof(nup_rank)<>'text' AND nup_rank<>0 AND nup_rank<>-1 GROUP BY engine_name, "
                             "language"),
              {url, keyword}))
        return ranks;
    const QSqlRecord record = query.record();
    const int engineIndex = record.indexOf(Engines::engineName);
    const int areaIndex = record.indexOf(Engines::language);
    const int bestIndex = record.indexOf(QLatin1String("best"));
    while (query.next()) {
        const QVariant best = query.value(bestIndex);
        if (best.isNull())
            continue;
        ranks.insert(rankKey(url, keyword, query.value(engineIndex).toString(), query.value(areaIndex).toString()),
                     QString::number(best.toLongLong()));
    }
    return ranks;
}

// The bulk form of getRankDaysAgo for one keyword, with the same midnight to midnight bounds. The
// two have to change together. A missing key stands for the single lookup's -2, and an invalid day
// gives an empty hash without a query.
QHash<QString, int> SqlDb::getKeywordRanksDaysAgo(const QString &url, const QString &keyword, const QDate &day,
                                                  int days)
{
    QHash<QString, int> ranks;
    if (!day.isValid())
        return ranks;
    const QDate then = day.addDays(-days);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Rows with a NULL engine or area are excluded because the single lookup compares both columns
    // with bound values, which NULL never equals.
    if (!exec(query,
              QStringLiteral("SELECT engine_name, language, nup_rank FROM engines WHERE +pro_url=? AND keyword_id=? "
                             "AND engine_name IS NOT NULL AND language IS NOT NULL AND nup_time>=? AND nup_time<=? "
                             "ORDER BY id DESC"),
              {url, keyword, QString(then.toString(dayFormat) + kMidnight),
               QString(then.addDays(1).toString(dayFormat) + kMidnight)}))
        return ranks;
    const QSqlRecord record = query.record();
    const int engineIndex = record.indexOf(Engines::engineName);
    const int areaIndex = record.indexOf(Engines::language);
    const int rankIndex = record.indexOf(Engines::nupRank);
    while (query.next()) {
        // Oldest row last, so each key keeps the first row of the day, as the
        // single lookup takes it.
        ranks.insert(rankKey(url, keyword, query.value(engineIndex).toString(), query.value(areaIndex).toString()),
                     query.value(rankIndex).toInt());
    }
    return ranks;
}

// Gives one pair for each entry of the profile, in the order of getProfileEngines, and keeps
// entries that have no rank. It runs one query per entry; getKeywordBestRanks needs one for the
// keyword but leaves such entries out.
QList<QPair<QString, QString>> SqlDb::getBestRanks(const QString &url, const QString &keyword)
{
    QList<QPair<QString, QString>> ranks;
    for (const QString &entry : getProfileEngines(url))
        ranks.append({entry, getBestRank(url, keyword, entry)});
    return ranks;
}

// A rank read as a number: 0 or -1, or a text (a row made before the first
// check), counts as 100 in averages.
#define POLLWICK_AVERAGE_RANK "CASE WHEN r IN (0, -1) THEN 100 ELSE r END"
// Decides by the stored type: an integer stays, a real is rounded (7.6 becomes 8), and text or
// NULL becomes 0, which the averages then count as 100. Both averages build on this, and the
// result is an integer, so that SQLite's division truncates. These are macros because the text is
// joined to the neighbouring literals at compile time.
#define POLLWICK_RANK_NUMBER                                                                                           \
    "CASE typeof(nup_rank) WHEN 'integer' THEN nup_rank WHEN 'real' THEN CAST(ROUND(nup_rank) AS INTEGER) ELSE 0 END"

// Averages every row of the entry in the period, across all keywords, with both bounds included.
// Ranks 3, 0 and 9 count as 3, 100 and 9: 112 / 3 gives 37, the fraction cut off. A result of 0
// means no rows or a failed statement.
int SqlDb::getAverageRankInRange(const QString &url, const QString &engineId, const QString &from, const QString &to)
{
    // Summed by SQLite over the profile index alone: a chart asks once per day
    // and entry.
    KeptRun run = runKept(QStringLiteral("SELECT COUNT(*) AS checks, SUM(" POLLWICK_AVERAGE_RANK ") AS total FROM "
                                         "(SELECT " POLLWICK_RANK_NUMBER " AS r FROM engines WHERE pro_url=? AND "
                                         "engine_name=? AND language=? AND nup_time>=? AND nup_time<=?)"),
                          {url, entryEngine(engineId), entryArea(engineId), from, to});
    if (!run || !run.query().next())
        return 0;
    const QSqlRecord record = run.query().record();
    const qint64 checks = run.query().value(record.indexOf(QLatin1String("checks"))).toLongLong();
    // With no rows the query still returns one row, with a count of 0 and a NULL sum, so this test
    // is what prevents a division by zero.
    if (checks == 0)
        return 0;
    return int(run.query().value(record.indexOf(QLatin1String("total"))).toLongLong() / checks);
}

// Returns one average per day, where the index is the number of days after first. An invalid date
// or a reversed period gives an empty list.
QList<int> SqlDb::getDailyAverageRanks(const QString &url, const QString &engineId, const QDate &first,
                                       const QDate &last)
{
    QList<int> averages;
    if (!first.isValid() || !last.isValid() || first > last)
        return averages;
    // Both end days count: 1 to 3 March is 3 days, n = 0, 1 and 2. The recursion starts at n = 0
    // and goes on while n + 1 is below this number, each day's upper bound becoming the next day's
    // lower one. The bound values follow the question marks: first twice, for low and high, then
    // days, then the profile and entry.
    const qint64 days = first.daysTo(last) + 1;
    // Filled before the query runs, so the list has its full length even if the statement fails,
    // and days without rows keep 0.
    averages.fill(0, days);
    // Day by day in one statement: each day's average is the same question as
    // getAverageRankInRange asks with the day and the next ("yyyy-MM-dd") as
    // bounds, a narrow search of the profile index, and SQLite divides as it
    // does (integers, truncated). Grouping the whole period by day instead
    // would sort every row of it.
    KeptRun run = runKept(
        QStringLiteral("WITH RECURSIVE days(n, low, high) AS (SELECT 0, ?, date(?, '+1 day') "
                       "UNION ALL SELECT n + 1, high, date(high, '+1 day') FROM days WHERE n + 1 < ?) "
                       "SELECT n, (SELECT SUM(CASE WHEN " POLLWICK_RANK_NUMBER " IN (0, -1) THEN 100 "
                       "ELSE " POLLWICK_RANK_NUMBER " END) / COUNT(*) FROM engines WHERE pro_url=? "
                       "AND engine_name=? AND language=? AND nup_time>=low AND nup_time<=high) AS "
                       "average FROM days"),
        {first.toString(dayFormat), first.toString(dayFormat), days, url, entryEngine(engineId), entryArea(engineId)});
    if (!run)
        return averages;
    const QSqlRecord record = run.query().record();
    const int dayColumn = record.indexOf(QLatin1String("n"));
    const int averageColumn = record.indexOf(QLatin1String("average"));
    while (run.query().next()) {
        const qint64 day = run.query().value(dayColumn).toLongLong();
        // A day without rows divides a NULL sum by 0, which SQLite answers with NULL; its slot
        // then keeps the 0 from the fill.
        const QVariant average = run.query().value(averageColumn);
        if (day >= 0 && day < days && !average.isNull())
            averages[day] = int(average.toLongLong());
    }
    return averages;
}

// Counts rank rows, not distinct keywords: a keyword checked twice in the period counts twice. All
// four limits are inclusive, so 1 to 10 leaves out the rows holding 0 or -1, while a range
// starting at 0 would count the zeros. A failure also gives 0.
int SqlDb::countKeywordsByRankRange(const QString &url, const QString &engineId, const QString &from, const QString &to,
                                    int minRank, int maxRank)
{
    KeptRun run =
        runKept(QStringLiteral("SELECT COUNT(*) AS matches FROM engines WHERE pro_url=? AND engine_name=? AND "
                               "language=? AND nup_time>=? AND nup_time<=? AND nup_rank>=? AND nup_rank<=?"),
                {url, entryEngine(engineId), entryArea(engineId), from, to, minRank, maxRank});
    if (!run || !run.query().next())
        return 0;
    return run.query().value(0).toInt();
}

// COUNT on a column skips NULL, so rows without any rank value are not counted, but a rank stored
// as text is.
int SqlDb::countRankRecords(const QString &url)
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("SELECT COUNT(nup_rank) AS ranks FROM engines WHERE pro_url=?"), {url}) ||
        !query.next())
        return 0;
    return query.value(query.record().indexOf(QLatin1String("ranks"))).toInt();
}

// Asks only whether a row exists, so LIMIT 1 ends the search at the first one. An invalid day, a
// failed statement and a day without rows all return false.
bool SqlDb::hasRecordsOnDate(const QDate &day, const QString &url)
{
    if (!day.isValid())
        return false;
    // From the bare day up to the bare next day: every time of the day, and
    // nothing of the next, since a stored time is longer than its day.
    KeptRun run =
        runKept(QStringLiteral("SELECT 1 FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=? LIMIT 1"),
                {url, day.toString(dayFormat), day.addDays(1).toString(dayFormat)});
    return run && run.query().next();
}

// Gives the oldest day among the newest rows, as many as one check of each keyword on each entry
// would make. With 3 keywords and 2 entries it looks at the newest 6 rows; if five are from today
// and one from two days ago, the result is two days ago. The search starts at today, so today is
// also the answer when nothing can be read.
QDate SqlDb::getLastUpdateTime(const QString &url)
{
    QDate earliest = Clock::today();
    const qsizetype keywords = getKeywordNames(url).size();
    const QStringList entries = getProfileEngines(url);
    const qsizetype limit = keywords * entries.size();
    if (limit == 0)
        return earliest;

    // The rows getProfileRecords reads, without building records for them.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!exec(query,
              QStringLiteral("SELECT nup_time, engine_name, language FROM engines WHERE pro_url=? ORDER BY nup_time "
                             "DESC, id DESC LIMIT ?"),
              {url, limit}))
        return earliest;
    const QSqlRecord record = query.record();
    const int timeIndex = record.indexOf(Engines::nupTime);
    const int engineIndex = record.indexOf(Engines::engineName);
    const int areaIndex = record.indexOf(Engines::language);
    while (query.next()) {
        // Built in the engine_area form of the profile's entries, so that the two can be compared
        // as whole texts.
        const QString entry =
            query.value(engineIndex).toString() + QLatin1Char('_') + query.value(areaIndex).toString();
        if (!entries.contains(entry))
            continue;
        // A row without a readable time (one made before the first check)
        // tells nothing about when the profile was updated.
        QDate day;
        // readTime has to come first in this condition: it fills the day that the comparison then
        // uses.
        if (readTime(query.value(timeIndex).toString(), &day) && day < earliest)
            earliest = day;
    }
    return earliest;
}

// Each name appears once. MIN(id) is selected just to sort the groups; the names are what is read
// from the result.
QStringList SqlDb::getProfileEngineNames(const QString &url)
{
    // In the order of each name's first row.
    return readTexts(QStringLiteral("SELECT engine_name, MIN(id) AS first_id FROM engines WHERE pro_url=? GROUP BY "
                                    "engine_name ORDER BY first_id"),
                     {url}, Engines::engineName);
}

// The same grouping as getProfileEngineNames, narrowed to one keyword.
QStringList SqlDb::getKeywordDistinctEngineNames(const QString &url, const QString &keyword)
{
    return readTexts(QStringLiteral("SELECT engine_name, MIN(id) AS first_id FROM engines WHERE +pro_url=? AND "
                                    "keyword_id=? GROUP BY engine_name ORDER BY first_id"),
                     {url, keyword}, Engines::engineName);
}

// Gives one name per row in id order, repeats included, so an engine used with two areas appears
// at least twice. getKeywordDistinctEngineNames gives each name once.
QStringList SqlDb::getKeywordEngineNames(const QString &url, const QString &keyword)
{
    return readTexts(QStringLiteral("SELECT engine_name FROM engines WHERE +pro_url=? AND keyword_id=? ORDER BY id"),
                     {url, keyword}, Engines::engineName);
}

// The list starts with the text from empty() and then holds the keyword's entries by first row.
// That leading element is there even when the query fails or finds nothing, so the size is never 0
// and callers must not take it as the number of entries.
QStringList SqlDb::getKeywordEngines(const QString &url, const QString &keyword)
{
    QStringList entries{empty()};
    QSqlQuery query(db);
    if (!exec(query,
              QStringLiteral("SELECT engine_name, language FROM engines WHERE +pro_url=? AND keyword_id=? ORDER BY id"),
              {url, keyword}))
        return entries;
    const QSqlRecord record = query.record();
    const int engineIndex = record.indexOf(Engines::engineName);
    const int areaIndex = record.indexOf(Engines::language);
    while (query.next())
        entries.append(query.value(engineIndex).toString() + QLatin1Char('_') + query.value(areaIndex).toString());
    // removeDuplicates keeps the first occurrence of each text, so the order by row id survives.
    entries.removeDuplicates();
    return entries;
}

// Counts the distinct engine and area pairs of the keyword, so one engine in two areas counts as
// two. Returns 0 for a null keyword or a failed query.
int SqlDb::countKeywordEngineIds(const Keyword *keyword)
{
    if (!keyword)
        return 0;
    QStringList entries;
    QSqlQuery query(db);
    if (!exec(query,
              QStringLiteral("SELECT engine_name, language FROM engines WHERE +pro_url=? AND keyword_id=? ORDER BY id"),
              {keyword->getProfileUrl(), keyword->getName()}))
        return 0;
    const QSqlRecord record = query.record();
    const int engineIndex = record.indexOf(Engines::engineName);
    const int areaIndex = record.indexOf(Engines::language);
    while (query.next()) {
        const QString engine = query.value(engineIndex).toString();
        // The exact, case-sensitive engine name is left out with all its areas, so this count can
        // be lower than the entries getKeywordEngines lists.
        if (engine != QLatin1String("Caffeine"))
            entries.append(engine + QLatin1Char('_') + query.value(areaIndex).toString());
    }
    entries.removeDuplicates();
    return int(entries.size());
}

// Hands over the query itself, newest row first and placed before the first row, so the caller has
// to call next() before reading a value. The result of exec is not passed on; a caller that must
// tell a failure from an empty history has to ask the query.
QSqlQuery SqlDb::getKeywordHistory(const QString &url, const QString &keyword)
{
    QSqlQuery query(db);
    exec(query,
         QStringLiteral("SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url FROM engines "
                        "WHERE +pro_url=? AND keyword_id=? ORDER BY nup_time DESC, id DESC"),
         {url, keyword});
    return query;
}

// The common end of the three removals below. It returns false only when the write fails, and then
// compact() is not called.
bool SqlDb::removeRankRows(const QString &statement, const QVariantList &values)
{
    // One statement, so the deletion is whole or nothing; compacting follows
    // only once it is committed.
    if (!write(statement, values))
        return false;
    compact();
    return true;
}

// Only the engine name of the item is used: the rows of that engine go in every profile, for every
// keyword and area, not just the item's own.
bool SqlDb::removeEngineRecords(const EngineItem *item)
{
    if (!item)
        return false;
    return removeRankRows(QStringLiteral("DELETE FROM engines WHERE engine_name=?"), {item->engineName});
}

// Removes a single day of one keyword on one engine. The area is not a condition, so the rows of
// all areas of that engine go.
bool SqlDb::removeKeywordRecordsInRange(const QString &url, const QString &keyword, const QString &engineName,
                                        const QString &day)
{
    const QDate date = QDate::fromString(day, dayFormat);
    // An invalid date has no next day to serve as upper bound, so nothing is deleted and the
    // refusal is logged.
    if (!date.isValid()) {
        qCWarning(lcDb).noquote() << "Rank rows not removed: no such day" << day;
        return false;
    }
    // Up to the bare next day, not its midnight: a check at 00:00:00 belongs
    // to the next day and stays.
    return removeRankRows(QStringLiteral("DELETE FROM engines WHERE +pro_url=? AND keyword_id=? AND engine_name=? AND "
                                         "nup_time>=? AND nup_time<?"),
                          {url, keyword, engineName, day, date.addDays(1).toString(dayFormat)});
}

// Like removeKeywordRecordsInRange, but for every keyword, engine and area of the profile on that
// day.
bool SqlDb::removeProfileRecordsInRange(const QString &url, const QString &day)
{
    const QDate date = QDate::fromString(day, dayFormat);
    if (!date.isValid()) {
        qCWarning(lcDb).noquote() << "Rank rows not removed: no such day" << day;
        return false;
    }
    // For 10 March this deletes from the bare 10 March up to, but not including, the bare 11
    // March. A check at 00:00:00 on the 10th is longer than the lower bound and goes; one at
    // 00:00:00 on the 11th stays.
    return removeRankRows(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<?"),
                          {url, day, date.addDays(1).toString(dayFormat)});
}

// Saving rank records: one row per keyword, catalogue entry and day, and the
// competitor results kept in a row.
#include "EngineItem.h"
#include "RankSchema.h"
#include "SqlDb.h"
#include "platform/Logging.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace RankSchema;

namespace {

// The calendar day of a stored check time; empty for a text that is no such time.
QString dayOf(const QString &time)
{
    QDate day;
    return readTime(time, &day) ? day.toString(dayFormat) : QString();
}

QString nextDay(const QString &day)
{
    return QDate::fromString(day, dayFormat).addDays(1).toString(dayFormat);
}

// NULL for no competitor results, so a row without them lists no date.
QVariant competitorColumn(const EngineItem *item)
{
    if (item->competitorResults.isEmpty())
        return QVariant(QString());
    return item->competitorResults.join(QLatin1Char(','));
}

} // namespace

QString SqlDb::entryEngine(const QString &entry)
{
    const qsizetype split = entry.indexOf(QLatin1Char('_'));
    return split < 0 ? entry : entry.left(split);
}

QString SqlDb::entryArea(const QString &entry)
{
    const qsizetype split = entry.indexOf(QLatin1Char('_'));
    return split < 0 ? QString(QLatin1String("")) : entry.mid(split + 1);
}

bool SqlDb::saveRankRecord(const EngineItem *item)
{
    if (!item)
        return false;
    qCDebug(lcDb) << " ^^^^^^^^^^^&&&&&&&^^^^^^^^ update engine itme in main return " << item->keyword
                  << " :: " << item->engineName << "::::" << item->language << "::: " << item->nupTime
                  << ":: " << item->competitorResults;

    const QString day = dayOf(item->nupTime);
    bool found = false;
    QString storedTime;
    {
        // Newest row first; the first of the result's day is the one to rewrite.
        // A time of that day always lies between the bare day and the next one,
        // so only those rows need reading (through newIndex2: "+" keeps the
        // planner off the profile index, which would read every keyword's row).
        KeptRun run =
            day.isEmpty()
                ? runKept(QStringLiteral("SELECT nup_time FROM engines WHERE +pro_url=? AND keyword_id=? AND "
                                         "+engine_name=? AND +language=? ORDER BY id DESC"),
                          {item->profileUrl, item->keyword, item->engineName, item->language})
                : runKept(QStringLiteral("SELECT nup_time FROM engines WHERE +pro_url=? AND keyword_id=? AND "
                                         "+engine_name=? AND +language=? AND nup_time>=? AND nup_time<? ORDER BY id "
                                         "DESC"),
                          {item->profileUrl, item->keyword, item->engineName, item->language, day, nextDay(day)});
        // Without knowing the day's row, an insert could give the day a second one.
        if (!run)
            return false;
        QSqlQuery &query = run.query();
        const int timeIndex = query.record().indexOf(Engines::nupTime);
        while (query.next()) {
            const QString time = query.value(timeIndex).toString();
            if (dayOf(time) == day) {
                storedTime = time;
                found = true;
                break;
            }
        }
    }

    if (!found) {
        // A row of the day whose time cannot be read as one: adding would be
        // refused, and the check's result would be lost without a word.
        if (isRankRecordExist(item->profileUrl, item->keyword, item->engineName, item->language, item->nupTime)) {
            qCWarning(lcDb).noquote() << "Result not saved: the day's row of" << item->keyword << "on"
                                      << item->engineName << item->language << "has a time that cannot be read";
            return false;
        }
        return insertRankRow(item);
    }

    KeptRun run = runKept(QStringLiteral("UPDATE engines SET keyword_id=?, engine_name=?, language=?, lup_rank=?, "
                                         "lup_url=?, lup_time=?, nup_rank=?, nup_url=?, nup_time=?, pro_url=?, compe=? "
                                         "WHERE pro_url=? AND keyword_id=? AND engine_name=? AND nup_time=? AND "
                                         "language=?"),
                          {item->keyword, item->engineName, item->language, item->lupRank, item->lupUrl, item->lupTime,
                           item->nupRank, item->nupUrl, item->nupTime, item->profileUrl, competitorColumn(item),
                           item->profileUrl, item->keyword, item->engineName, storedTime, item->language});
    return bool(run);
}

bool SqlDb::addRankRecord(const EngineItem *item)
{
    if (!item)
        return false;
    if (isRankRecordExist(item->profileUrl, item->keyword, item->engineName, item->language, item->nupTime))
        return true;
    return insertRankRow(item);
}

bool SqlDb::insertRankRow(const EngineItem *item)
{
    KeptRun run = runKept(QStringLiteral("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, "
                                         "lup_url, lup_time, nup_rank, nup_url, pro_url, compe) VALUES(?, ?, ?, ?, ?, "
                                         "?, ?, ?, ?, ?, ?)"),
                          {item->nupTime, item->keyword, item->engineName, item->language, item->lupRank, item->lupUrl,
                           item->lupTime, item->nupRank, item->nupUrl, item->profileUrl, competitorColumn(item)});
    const bool ok = bool(run);
    qCDebug(lcDb) << "____:::::::: " << ok;
    return ok;
}

bool SqlDb::isRankRecordExist(const QString &url, const QString &keyword, const QString &engineName,
                              const QString &area, const QString &time)
{
    // An unreadable time gives empty bounds, which match only empty times.
    const QString day = dayOf(time);
    KeptRun run = runKept(QStringLiteral("SELECT 1 FROM engines WHERE +pro_url=? AND keyword_id=? AND +engine_name=? "
                                         "AND +language=? AND nup_time>=? AND nup_time<=? LIMIT 1"),
                          {url, keyword, engineName, area, day.isEmpty() ? QString(QLatin1String("")) : day,
                           day.isEmpty() ? QString(QLatin1String("")) : nextDay(day)});
    return run && run.query().next();
}

bool SqlDb::setCompetitorRanks(const QString &ranks, const QString &url, const QString &keyword,
                               const QString &engineName, const QString &area, const QString &time)
{
    return write(QStringLiteral("UPDATE engines SET compe=? WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                "language=? AND nup_time=?"),
                 {ranks, url, keyword, engineName, area, time});
}

QStringList SqlDb::getCompetitorRanks(const QString &url, const QString &keyword, const QString &engineName,
                                      const QString &area, const QString &time)
{
    return splitList(readText(QStringLiteral("SELECT compe FROM engines WHERE pro_url=? AND keyword_id=? AND "
                                             "engine_name=? AND language=? AND nup_time=? ORDER BY id"),
                              {url, keyword, engineName, area, time}, Engines::compe),
                     QLatin1Char(','));
}

QStringList SqlDb::getCompetitorDays(const QString &url)
{
    // The days are cut and made distinct inside SQLite: a profile holds a row
    // per keyword, entry and day, far too many to hand over one by one.
    QSqlQuery query(db);
    QStringList days;
    if (!exec(query,
              QStringLiteral("SELECT DISTINCT substr(nup_time, 1, instr(nup_time || ' ', ' ') - 1) AS day FROM engines "
                             "WHERE pro_url=? AND compe IS NOT NULL AND compe<>'' ORDER BY day"),
              {url}))
        return days;
    const int dayIndex = query.record().indexOf(QStringLiteral("day"));
    while (query.next())
        days.append(query.value(dayIndex).toString());
    return days;
}

std::pair<qint64, qint64> SqlDb::writeStamp()
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("SELECT total_changes(), data_version FROM pragma_data_version()")) ||
        !query.next())
        return {-1, -1};
    return {query.value(0).toLongLong(), query.value(1).toLongLong()};
}

QStringList SqlDb::getCompetitorHistory(const QString &url)
{
    QSqlQuery query(db);
    QStringList days;
    if (!exec(query,
              QStringLiteral("SELECT nup_time, compe FROM engines WHERE pro_url=? AND compe IS NOT NULL ORDER BY id"),
              {url}))
        return days;
    const QSqlRecord record = query.record();
    const int timeIndex = record.indexOf(Engines::nupTime);
    const int compeIndex = record.indexOf(Engines::compe);
    while (query.next()) {
        if (!query.value(compeIndex).toString().isEmpty())
            days.append(query.value(timeIndex).toString().section(QLatin1Char(' '), 0, 0));
    }
    return days;
}

/*
 * Fills a rank database with made-up rows that follow from the sizes and the last day alone, so
 * the same input gives the same data. write() works in one transaction: it lists the small tables'
 * rows in memory and inserts them, then lets SQLite make the rank rows by joining two temporary
 * tables, one of checks and one of days. writeNoonBlocks() adds more rows to days that already
 * have some. Both send their statements through a Runner, which stops at the first failure, so
 * they look at its error once, just before the commit.
 */
#include "RankFixtureGenerator.h"

#include "catalogue/EngineCatalogue.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariantList>

namespace {

// Checks start at 08:00 and spread over 15 hours, so the last possible second is 22:59:59 and a
// check stays within its day.
constexpr int kFirstCheckSecond = 8 * 3600;
constexpr int kCheckSeconds = 15 * 3600;

// Runs statements on one connection and keeps the first failure's reason.
class Runner
{
public:
    explicit Runner(QSqlDatabase db)
        : m_db(db)
    {}

    bool exec(const QString &sql, const QVariantList &values = {})
    {
        // After a failure nothing more is run, so callers may ignore the results of a whole
        // sequence and the first reason is still there at the end.
        if (!m_error.isEmpty())
            return false;
        QSqlQuery query(m_db);
        if (!query.prepare(sql))
            return fail(sql, query.lastError().text());
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec())
            return fail(sql, query.lastError().text());
        return true;
    }

    // One prepared statement run once per row of values.
    bool execRows(const QString &sql, const QList<QVariantList> &rows)
    {
        if (!m_error.isEmpty())
            return false;
        QSqlQuery query(m_db);
        if (!query.prepare(sql))
            return fail(sql, query.lastError().text());
        // The statement is prepared once and bound anew for each row, which saves parsing it
        // thousands of times. An empty list runs nothing and counts as success.
        for (const QVariantList &row : rows) {
            for (int i = 0; i < row.size(); ++i)
                query.bindValue(i, row.at(i));
            if (!query.exec())
                return fail(sql, query.lastError().text());
        }
        return true;
    }

    QList<QPair<QString, QString>> engineIndexes()
    {
        QList<QPair<QString, QString>> indexes;
        QSqlQuery query(m_db);
        // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no SQL text and cannot
        // be dropped, so they are left out. The text of the others is kept to create them again.
        if (!query.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name='engines' "
                                       "AND sql IS NOT NULL ORDER BY name"))) {
            // The empty list returned here does no harm to the table: with the error set, the
            // callers' later statements do not run.
            fail(QStringLiteral("index list"), query.lastError().text());
            return indexes;
        }
        while (query.next())
            indexes.append({query.value(0).toString(), query.value(1).toString()});
        return indexes;
    }

    QString error() const { return m_error; }

private:
    bool fail(const QString &sql, const QString &reason)
    {
        m_error = sql + QLatin1String(": ") + reason;
        return false;
    }

    QSqlDatabase m_db;
    QString m_error;
};

// The part between the first and the second "_": "Google_United Kingdom_English" gives "United
// Kingdom", and an entry without "_" gives an empty string.
QString country(const QString &entry)
{
    return entry.section(QLatin1Char('_'), 1, 1);
}

// The fixed entries come first and the catalogue fills up the rest, so a small count is the start
// of a larger one: 3 gives the first three here. If the catalogue runs out, the list is shorter
// than asked, which is why other code counts m_entries and not the requested size.
QStringList chooseEntries(int count)
{
    QStringList entries{QStringLiteral("Google_USA_English"),
                        QStringLiteral("Bing_USA_English"),
                        QStringLiteral("Yahoo_USA_English"),
                        QStringLiteral("Google_United Kingdom_English"),
                        QStringLiteral("Ask_USA_English"),
                        QStringLiteral("Google_Germany_German"),
                        QStringLiteral("Bing_United Kingdom_English"),
                        QStringLiteral("Yahoo_Canada_French"),
                        QStringLiteral("AOL_United Kingdom_English"),
                        QStringLiteral("Google_Japan_Japanese")};
    for (const QString &entry : searchEngineList()) {
        if (entries.size() >= count)
            break;
        if (!entries.contains(entry))
            entries.append(entry);
    }
    // A negative length would make mid() return the whole list, hence the lower limit of 0.
    return entries.mid(0, qMax(0, count));
}

} // namespace

RankFixtureGenerator::RankFixtureGenerator(const Size &size, const QDate &lastDay)
    : m_size(size)
    , m_lastDay(lastDay)
    , m_entries(chooseEntries(size.entries))
{}

qint64 RankFixtureGenerator::rankRowCount() const
{
    // The first factor is widened so that the whole product is worked out in 64 bits: 100
    // profiles, 1000 keywords, 50 entries and 1000 days make 5,000,000,000 rows, too many for an
    // int.
    return qint64(m_size.profiles) * m_size.keywords * m_entries.size() * m_size.days;
}

// Adds a block of rows to each day that already has a checked row, so it needs a filled table and
// adds nothing to an empty one. The rows lie one second apart from noon.
bool RankFixtureGenerator::writeNoonBlocks(QSqlDatabase db, const QString &url, int rows, QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    Runner run(db);
    // Indexes built once after the rows, as write() does.
    const QList<QPair<QString, QString>> indexes = run.engineIndexes();
    for (const auto &index : indexes)
        run.exec(QLatin1String("DROP INDEX \"") + index.first + QLatin1Char('"'));
    // The first value bound is the number of rows, the second the URL. Row i = 75 gets the time
    // 12:01:15 and rank 76; ranks start again at 1 with i = 100. The recursion begins with a row
    // of its own, so even 0 rows gives one per day, and from i = 43200 the times run into the next
    // day.
    run.exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                       "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, pro_url) "
                       "SELECT 'block keyword ' || i, 'Google', 'USA_English', i % 100 + 1, '', "
                       "datetime(d.day || ' 12:00:00', '+' || i || ' seconds'), ? "
                       "FROM (SELECT DISTINCT substr(nup_time, 1, 10) AS day FROM engines WHERE nup_time <> '') d "
                       "CROSS JOIN n ORDER BY d.day, n.i"),
        {rows, url});
    for (const auto &index : indexes)
        run.exec(index.second);
    if (!run.error().isEmpty() || !db.commit()) {
        // The reason is read before the rollback, which may replace the connection's last error.
        if (error)
            *error = run.error().isEmpty() ? db.lastError().text() : run.error();
        db.rollback();
        return false;
    }
    return true;
}

QString RankFixtureGenerator::profileUrl(int profile)
{
    return QStringLiteral("www.site%1.example.com").arg(profile);
}

QString RankFixtureGenerator::keywordText(int profile, int keyword)
{
    // Keywords 9, 19, 29 and so on have the same text in every profile, so a keyword alone does
    // not tell whose row it is. Keyword 12 of profile 3 is "keyword 3-12".
    if (keyword % 10 == 9)
        return QStringLiteral("shared keyword %1").arg(keyword);
    return QStringLiteral("keyword %1-%2").arg(profile).arg(keyword);
}

QString RankFixtureGenerator::competitorUrl(int competitor)
{
    return QStringLiteral("www.rival%1.example.com").arg(competitor + 1);
}

QString RankFixtureGenerator::checkTime(int keyword, int entry, int day) const
{
    // With 10 entries, keyword 2 and entry 3 give second 23, so 08:00:23. The profile plays no
    // part: all profiles are checked at the same times. After 54000 checks the times start again
    // at 08:00:00.
    const int second = kFirstCheckSecond + (keyword * int(m_entries.size()) + entry) % kCheckSeconds;
    return firstDay().addDays(day).toString(QStringLiteral("yyyy-MM-dd ")) +
           QTime(0, 0).addSecs(second).toString(QStringLiteral("hh:mm:ss"));
}

bool RankFixtureGenerator::write(QSqlDatabase db, QString *error) const
{
    // Profiles first .. end - 1: a second write adds profiles to a file.
    const int first = m_size.firstProfile;
    const int end = first + m_size.profiles;
    const int keywords = m_size.keywords;
    const int entryCount = int(m_entries.size());
    // Empty but not null, so it is stored as ''. The plain QString() values below are null and
    // stored as NULL, and the data holds both kinds.
    const QString nothing(QLatin1String(""));

    // Sorter threads for the index builds; the connection's own setting comes
    // back afterwards.
    QSqlQuery settings(db);
    // Read before it is changed so that the guard below can put it back; 0, meaning no helper
    // threads, stands in when it cannot be read.
    const int threads =
        settings.exec(QStringLiteral("PRAGMA threads")) && settings.next() ? settings.value(0).toInt() : 0;
    settings.exec(QStringLiteral("PRAGMA threads=4"));
    settings.finish();
    // Set up ahead of the transaction, so it covers the early returns as well and runs after the
    // commit or rollback.
    const auto restore = qScopeGuard([&] {
        settings.exec(QStringLiteral("PRAGMA threads=%1").arg(threads));
        settings.finish();
    });

    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    Runner run(db);

    QStringList competitors;
    for (int c = 0; c < m_size.competitors; ++c)
        competitors.append(competitorUrl(c));
    QStringList colors;
    // Just the first two entries get a colour; qMin keeps at() inside a list with one entry or
    // none.
    for (int e = 0; e < qMin(2, entryCount); ++e)
        colors.append(m_entries.at(e) + (e == 0 ? QLatin1String(":#1f77b4") : QLatin1String(":#ff7f0e")));

    QList<QVariantList> projectRows;
    QList<QVariantList> groupRows;
    QList<QVariantList> noteRows;
    QStringList brandEntries;
    // The Brand group holds the entries backwards and without the first: A, B, C gives "C,B". A
    // single entry is kept, and with none the loop does not run. The group's order thus differs
    // from the profile's.
    for (int e = entryCount - 1; e >= (entryCount > 1 ? 1 : 0); --e)
        brandEntries.append(m_entries.at(e));
    for (int p = first; p < end; ++p) {
        const QString url = profileUrl(p);
        // Profiles with an even number have competitors; the rivals flag of the check rows further
        // down has to follow the same rule.
        const bool hasCompetitors = p % 2 == 0 && !competitors.isEmpty();
        const QVariant category = p % 3 == 0   ? QVariant(QStringLiteral("Clients"))
                                  : p % 3 == 1 ? QVariant(QStringLiteral("Own sites"))
                                               : QVariant(QString());
        // Special cases are spread over the profiles: number 1 has no engine list and number 0 no
        // sort position. The others count down, so with profiles 0 to 3 numbers 1, 2 and 3 get 3,
        // 2 and 1, the reverse of the order they are inserted in.
        projectRows.append({url, firstDay().addDays(-1).toString(QStringLiteral("yyyy-MM-dd(08:00:00)")), keywords,
                            QStringLiteral("Brand#Generic"), colors.join(QLatin1Char(',')),
                            p == 1 ? QVariant(QString()) : QVariant(m_entries.join(QLatin1Char(','))), category,
                            QStringLiteral("Profile %1").arg(p), p == 0 ? QVariant() : QVariant(end - p),
                            hasCompetitors ? QVariant(competitors.join(QLatin1Char(','))) : QVariant(QString())});
        groupRows.append({QStringLiteral("Brand"), url, brandEntries.join(QLatin1Char(','))});
        groupRows.append({QStringLiteral("Generic"), url, nothing});
        // One note for every 30 days begun: 90 days give notes on days 0, 30 and 60.
        for (int d = 0; d < m_size.days; d += 30)
            noteRows.append({firstDay().addDays(d).toString(QStringLiteral("yyyy-MM-dd")),
                             QStringLiteral("Profile note of day %1").arg(d), url});
    }
    // Categories belong to no single profile, so a second write that adds profiles must not insert
    // them again.
    if (first == 0)
        run.exec(QStringLiteral("INSERT INTO category(category) VALUES('Clients'), ('Own sites')"));
    run.execRows(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, groupname, color, engines, "
                                "category, extra, sort_id, compe) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 projectRows);
    run.execRows(QStringLiteral("INSERT INTO groups(group_name, pro_url, engines) VALUES(?, ?, ?)"), groupRows);
    run.execRows(QStringLiteral("INSERT INTO note(create_date, content, pro_url) VALUES(?, ?, ?)"), noteRows);

    QList<QVariantList> keywordRows;
    const QDateTime created(firstDay().addDays(-1), QTime(8, 0));
    for (int p = first; p < end; ++p) {
        for (int k = 0; k < keywords; ++k) {
            const QString text = keywordText(p, k);
            // Two thirds of the keywords are in a group. The rest have none, stored in both ways:
            // k = 2 gets NULL and k = 5 gets ''.
            QVariant group;
            if (k % 3 == 0)
                group = QStringLiteral("Brand");
            else if (k % 3 == 1)
                group = QStringLiteral("Generic");
            else
                group = k % 2 == 0 ? QVariant(QString()) : QVariant(nothing);
            // Keywords are created one second apart on the day before the first check. The first
            // has no sort position and the others count down: with 10 keywords, k = 1 gets 9 and k
            // = 9 gets 1.
            keywordRows.append({profileUrl(p), created.addSecs(k).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), text,
                                group, k == 0 ? QVariant() : QVariant(keywords - k)});
        }
    }
    run.execRows(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname, sort_id) "
                                "VALUES(?, ?, ?, ?, ?)"),
                 keywordRows);

    // Proxies serve the entries of their area in every profile.
    QStringList countries;
    for (const QString &entry : m_entries) {
        if (!countries.contains(country(entry)))
            countries.append(country(entry));
    }
    QList<QVariantList> proxyRows;
    // Proxies take the countries in turn, so with five countries proxy 5 serves the same one as
    // proxy 0. Without entries there is no country and the remainder below would divide by zero.
    for (int i = 0; i < m_size.proxies && !countries.isEmpty(); ++i) {
        const QString area = countries.at(i % countries.size());
        QStringList keys;
        for (int p = first; p < end; ++p) {
            for (const QString &entry : m_entries) {
                // A key is the profile's URL, "#" and the entry, listed for each profile of this
                // write.
                if (country(entry) == area)
                    keys.append(profileUrl(p) + QLatin1Char('#') + entry);
            }
        }
        // The last part of the address runs from 1 to 250 and then the part before it goes up by
        // one; the port differs for each proxy too.
        proxyRows.append({QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1), 8080 + i, area,
                          QStringLiteral("OK"), QStringLiteral("HTTP"), QStringLiteral("Customize"),
                          QStringLiteral("user%1").arg(i), nothing, keys.join(QLatin1Char(','))});
    }
    run.execRows(QStringLiteral("INSERT INTO proxy(address, port, country, status, type, method, username, password, "
                                "engines) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 proxyRows);

    // The rank rows come from a join of every keyword and entry with the days.
    run.exec(QStringLiteral("CREATE TEMP TABLE fixture_checks(p INTEGER, k INTEGER, e INTEGER, name TEXT, engine TEXT, "
                            "area TEXT, url TEXT, clock TEXT, page TEXT, base INTEGER, fresh INTEGER, rivals INTEGER, "
                            "PRIMARY KEY(p, k, e)) WITHOUT ROWID"));
    // `previous` is the day before, ready for the time of the last check. Day 0 does not use it,
    // since its rows take their own day there.
    run.exec(QStringLiteral("CREATE TEMP TABLE fixture_days(d INTEGER PRIMARY KEY, day TEXT, previous TEXT)"));
    QList<QVariantList> checkRows;
    for (int p = first; p < end; ++p) {
        for (int k = 0; k < keywords; ++k) {
            for (int e = 0; e < entryCount; ++e) {
                // The engine is the part before the first "_" and the area all that follows.
                // mid(10) cuts the date off the time but keeps the space, so that joining a day
                // and the clock gives a full time stamp. `base` shifts the rank by profile,
                // keyword and entry, and `fresh` marks k = 1, 5, 9 and so on.
                const QString entry = m_entries.at(e);
                // A keyword added before its first check holds '' rows on its first day.
                checkRows.append({p, k, e, keywordText(p, k), entry.section(QLatin1Char('_'), 0, 0),
                                  entry.section(QLatin1Char('_'), 1), profileUrl(p), checkTime(k, e, 0).mid(10),
                                  QStringLiteral("http://%1/page%2").arg(profileUrl(p)).arg(k % 7),
                                  p * 7 + k * 13 + e * 5, k % 4 == 1 ? 1 : 0,
                                  p % 2 == 0 && !competitors.isEmpty() ? 1 : 0});
            }
        }
    }
    run.execRows(QStringLiteral("INSERT INTO fixture_checks VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), checkRows);
    QList<QVariantList> dayTemp;
    for (int d = 0; d < m_size.days; ++d)
        dayTemp.append({d, firstDay().addDays(d).toString(QStringLiteral("yyyy-MM-dd")),
                        firstDay().addDays(d - 1).toString(QStringLiteral("yyyy-MM-dd"))});
    run.execRows(QStringLiteral("INSERT INTO fixture_days VALUES(?, ?, ?)"), dayTemp);

    // Each competitor becomes a piece of SQL that joins its URL, "( # )" and a rank from 0 to 30.
    // Keyword 1 on day 3 gives the second competitor (1 + 3 + 11) % 31 = 15.
    QStringList rivalParts;
    for (int c = 0; c < competitors.size(); ++c)
        rivalParts.append(QStringLiteral("'%1( # )' || ((c.k + d.d + %2) % 31)").arg(competitors.at(c)).arg(c * 11));
    // The text is put into the select as an expression, so without competitors it has to be the
    // word NULL; nothing at all would break the statement.
    const QString rivals =
        rivalParts.isEmpty() ? QStringLiteral("NULL") : rivalParts.join(QLatin1String(" || ',' || "));
    // Ranks run through positions 1 to 100, 0 (not found) and -1 (failed).
    const QString select =
        QStringLiteral(
            "SELECT c.name, c.engine, c.area, "
            "CASE WHEN c.fresh AND d.d = 0 THEN '' WHEN d.d = 0 THEN 0 ELSE (c.base + d.d * 3 - 3) % 102 - 1 "
            "END, "
            "CASE WHEN d.d = 0 OR (c.base + d.d * 3 - 3) % 102 <= 1 THEN '' ELSE c.page END, "
            "CASE WHEN c.fresh AND d.d = 0 THEN '' WHEN d.d = 0 THEN d.day || c.clock ELSE d.previous || "
            "c.clock END, "
            "CASE WHEN c.fresh AND d.d = 0 THEN '' ELSE (c.base + d.d * 3) % 102 - 1 END, "
            "CASE WHEN (c.fresh AND d.d = 0) OR (c.base + d.d * 3) % 102 <= 1 THEN '' ELSE c.page END, "
            "CASE WHEN c.fresh AND d.d = 0 THEN '' ELSE d.day || c.clock END, "
            "c.url, "
            "CASE WHEN NOT (c.fresh AND d.d = 0) AND c.e = 0 AND (c.k + d.d) % 50 = 0 THEN 'Rank note of ' "
            "|| d.day END, "
            "CASE WHEN (c.fresh AND d.d = 0) OR c.rivals = 0 THEN NULL ELSE %1 END "
            "FROM fixture_days d CROSS JOIN fixture_checks c ORDER BY d.d, c.p, c.k, c.e")
            .arg(rivals);

    // Indexes are built once after the rows: keeping them up to date row by
    // row would take many times longer.
    const QList<QPair<QString, QString>> indexes = run.engineIndexes();
    // Dropping and creating indexes belongs to the transaction in SQLite, so a rollback brings the
    // old ones back.
    for (const auto &index : indexes)
        run.exec(QLatin1String("DROP INDEX \"") + index.first + QLatin1Char('"'));
    // The select's columns must keep the order of this list. A rank is (base + 3 * day) % 102 - 1,
    // and the previous rank is the same sum for the day before: base 5 on day 2 gives 10 with 7
    // before it. Ranks of 0 and -1 carry no page. Sorting by day first makes the rows go in as
    // daily checks would have left them. Entry 0 also gets a note when keyword plus day is a
    // multiple of 50, as for keyword 3 on day 47.
    run.exec(QLatin1String("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                           "nup_rank, nup_url, nup_time, pro_url, note, compe) ") +
             select);
    for (const auto &index : indexes)
        run.exec(index.second);

    // A second write on the same connection creates these tables again, so they must not outlive
    // this one. After a failure the rollback removes them instead.
    for (const char *table : {"fixture_checks", "fixture_days"})
        run.exec(QLatin1String("DROP TABLE temp.") + QLatin1String(table));

    if (!run.error().isEmpty()) {
        db.rollback();
        if (error)
            *error = run.error();
        return false;
    }
    if (!db.commit()) {
        // The reason is taken before the rollback, as a rollback may overwrite it; the Runner's
        // error above is a stored text and can wait.
        if (error)
            *error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

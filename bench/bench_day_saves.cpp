// A day's saves on a rank database of 20 profiles x 100 keywords x 5 entries x
// 200 days: every one of the 10,000 engine results saved as the first check of
// a new day (each key already holds 200 days), then all again later that day.
// Next to it the sqlite3 shell running the same statements one by one on a copy
// of the file, each in its own transaction as ours are.

#include "BenchTools.h"
#include "model/EffectiveEntries.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QTime>

#include <algorithm>
#include <cstdio>

using namespace BenchTools;

namespace {

struct Pass
{
    QList<qint64> each; // ns per save
    bool ok = true;
    QString shellScript;
};

struct Totals
{
    QList<qint64> each;
    double shellMs = 0;
    bool ok = true;

    double totalMs() const
    {
        double ms = 0;
        for (qint64 ns : each)
            ms += double(ns) / 1e6;
        return ms;
    }
    double medianUs() const
    {
        QList<qint64> sorted = each;
        std::sort(sorted.begin(), sorted.end());
        return sorted.isEmpty() ? 0 : double(sorted.at(sorted.size() / 2)) / 1e3;
    }
};

QString competitorText(const EngineItem *item)
{
    return item->competitorResults.isEmpty() ? QString() : item->competitorResults.join(QLatin1Char(','));
}

// What the check and the main window do to a result before saving it, then
// the save; the shell script gets the statements that save ran.
Pass savePass(SqlDb *db, const QList<EngineItem *> &items, qsizetype begin, qsizetype end, const QDate &day,
              int firstSecond, bool newDay)
{
    Pass pass;
    const QString nextDay = day.addDays(1).toString(Qt::ISODate);
    const QString dayText = day.toString(Qt::ISODate);
    for (qsizetype i = begin; i < end; ++i) {
        EngineItem *item = items.at(i);
        const QString stored = item->nupTime;
        if (newDay) {
            item->lupRank = item->nupRank;
            item->lupUrl = item->nupUrl;
            item->lupTime = item->nupTime;
        }
        item->nupRank = int((i * 7 + firstSecond) % 101);
        item->nupUrl = QLatin1String("http://") + item->profileUrl + QLatin1String("/found");
        item->nupTime = dayText + QLatin1Char(' ') +
                        QTime(0, 0).addSecs(int(firstSecond + i) % 86400).toString(QStringLiteral("hh:mm:ss"));
        if (!item->competitorResults.isEmpty())
            item->competitorResults = QStringList{QStringLiteral("www.rival1.example.com( # )%1").arg(i % 30),
                                                  QStringLiteral("www.rival2.example.com( # )0")};

        QElapsedTimer timer;
        timer.start();
        pass.ok = db->saveRankRecord(item) && pass.ok;
        pass.each.append(timer.nsecsElapsed());

        // The statements that save ran: the day's row looked up, then
        // rewritten, or the day tested and a row added.
        const QString key = literal(item->profileUrl) + QLatin1String(" AND keyword_id=") + literal(item->keyword) +
                            QLatin1String(" AND +engine_name=") + literal(item->engineName) +
                            QLatin1String(" AND +language=") + literal(item->language);
        pass.shellScript += QLatin1String("SELECT nup_time FROM engines WHERE +pro_url=") + key +
                            QLatin1String(" AND nup_time>=") + literal(dayText) + QLatin1String(" AND nup_time<") +
                            literal(nextDay) + QLatin1String(" ORDER BY id DESC;\n");
        if (newDay) {
            pass.shellScript += QLatin1String("SELECT 1 FROM engines WHERE +pro_url=") + key +
                                QLatin1String(" AND nup_time>=") + literal(dayText) + QLatin1String(" AND nup_time<=") +
                                literal(nextDay) + QLatin1String(" LIMIT 1;\n");
            pass.shellScript +=
                QLatin1String("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, lup_url, "
                              "lup_time, nup_rank, nup_url, pro_url, compe) VALUES(") +
                QStringList{literal(item->nupTime),    literal(item->keyword),       literal(item->engineName),
                            literal(item->language),   literal(item->lupRank),       literal(item->lupUrl),
                            literal(item->lupTime),    literal(item->nupRank),       literal(item->nupUrl),
                            literal(item->profileUrl), literal(competitorText(item))}
                    .join(QLatin1String(", ")) +
                QLatin1String(");\n");
        } else {
            pass.shellScript +=
                QLatin1String("UPDATE engines SET keyword_id=") + literal(item->keyword) +
                QLatin1String(", engine_name=") + literal(item->engineName) + QLatin1String(", language=") +
                literal(item->language) + QLatin1String(", lup_rank=") + literal(item->lupRank) +
                QLatin1String(", lup_url=") + literal(item->lupUrl) + QLatin1String(", lup_time=") +
                literal(item->lupTime) + QLatin1String(", nup_rank=") + literal(item->nupRank) +
                QLatin1String(", nup_url=") + literal(item->nupUrl) + QLatin1String(", nup_time=") +
                literal(item->nupTime) + QLatin1String(", pro_url=") + literal(item->profileUrl) +
                QLatin1String(", compe=") + literal(competitorText(item)) + QLatin1String(" WHERE pro_url=") +
                literal(item->profileUrl) + QLatin1String(" AND keyword_id=") + literal(item->keyword) +
                QLatin1String(" AND engine_name=") + literal(item->engineName) + QLatin1String(" AND nup_time=") +
                literal(stored) + QLatin1String(" AND language=") + literal(item->language) + QLatin1String(";\n");
        }
    }
    return pass;
}

// Ours and the shell's in turns of a thousand saves, so both meet the same
// disk: the time goes to syncing each save's transaction, and that varies.
Totals savesOfTheDay(SqlDb *db, const QString &shellFile, const QList<EngineItem *> &items, const QDate &day,
                     int firstSecond, bool newDay)
{
    Totals totals;
    for (qsizetype begin = 0; begin < items.size(); begin += 1000) {
        const Pass pass = savePass(db, items, begin, qMin(items.size(), begin + 1000), day, firstSecond, newDay);
        totals.each += pass.each;
        totals.ok = totals.ok && pass.ok;
        totals.shellMs += shellMs(shellFile, pass.shellScript);
    }
    return totals;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    TestEnvironment env;
    const QString given = rankDatabase(app.arguments(), env, QStringLiteral("ranks.db"));
    if (given.isEmpty())
        return 1;
    const WorkingCopies copies = workingCopies(given, env, QStringLiteral("saves.db"));
    SqlDb *db = copies.db;
    if (!db)
        return 1;
    const QString &shellFile = copies.shellFile;

    // The main window's engine results, loaded as at start-up.
    QObject owner;
    QList<EngineItem *> items;
    QList<Keyword *> keywords;
    {
        const SqlDb::ReadSession session(db);
        EffectiveEntries entries(db);
        for (Keyword *keyword : db->loadAllKeywords(&owner)) {
            const QList<EngineItem *> loaded =
                db->getKeywordEngineItems(keyword->getProfileUrl(), 0, keyword->getName(), 0, &owner, &entries);
            keyword->setEngineItems(loaded);
            keywords.append(keyword);
            items += loaded;
        }
    }
    // "--saves N" saves only the first N results, for a quick look.
    const qsizetype at = app.arguments().indexOf(QStringLiteral("--saves"));
    if (at > 0 && at + 1 < app.arguments().size())
        items = items.mid(0, app.arguments().at(at + 1).toInt());
    // The day after the file's newest rows.
    const QDate day = rankFileFacts(app.arguments()).newestDay.addDays(1);
    if (items.isEmpty() || !day.isValid()) {
        std::fprintf(stderr, "no engine results to save\n");
        return 1;
    }

    const Totals first = savesOfTheDay(db, shellFile, items, day, 8 * 3600, true);
    const Totals again = savesOfTheDay(db, shellFile, items, day, 14 * 3600, false);

    // Finding a finished check's result again, as the main window does.
    QElapsedTimer timer;
    timer.start();
    qsizetype found = 0;
    for (const Keyword *keyword : std::as_const(keywords))
        found += keyword->getEffectiveEngineItems().size();
    const double lookupMs = elapsedMs(timer);

    const EngineItem *sample = items.value(0);
    const QVariantList key{sample->profileUrl, sample->keyword, sample->engineName, sample->language};
    printPlan("day's row of a result",
              QStringLiteral("SELECT nup_time FROM engines WHERE +pro_url=? AND keyword_id=? AND +engine_name=? AND "
                             "+language=? AND nup_time>=? AND nup_time<? ORDER BY id DESC"),
              key + QVariantList{day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)});
    printPlan("rewrite of the day's row",
              QStringLiteral("UPDATE engines SET nup_rank=? WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                             "nup_time=? AND language=?"),
              {1, sample->profileUrl, sample->keyword, sample->engineName, sample->nupTime, sample->language});
    SqlDb::destroyInstance();
    if (!first.ok || !again.ok || found < items.size()) {
        std::fprintf(stderr, "a save failed\n");
        return 1;
    }

    print("saves", double(items.size()), "results");
    print("first_save_of_day_total", first.totalMs(), "ms");
    print("first_save_of_day_median", first.medianUs(), "us");
    print("sqlite3_shell_equivalent_first_saves", first.shellMs, "ms");
    print("ratio_first_saves", first.totalMs() / first.shellMs, "x");
    print("same_day_save_total", again.totalMs(), "ms");
    print("same_day_save_median", again.medianUs(), "us");
    print("sqlite3_shell_equivalent_same_day_saves", again.shellMs, "ms");
    print("ratio_same_day_saves", again.totalMs() / again.shellMs, "x");
    print("ratio_day_saves", (first.totalMs() + again.totalMs()) / (first.shellMs + again.shellMs), "x");
    print("effective_results_lookup_per_keyword", lookupMs / double(keywords.size()) * 1000, "us");
    return 0;
}

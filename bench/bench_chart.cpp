// The rank-history chart on a year of one large profile: 1,000 keywords on 20
// catalogue entries checked daily for 365 days (7.3 million rank rows) beside
// 30 small profiles, with profile notes on 50 days. Times the profile-average
// chart over the year (its statements: one grouped query per entry) next to
// the sqlite3 shell running one grouped average query per entry on the same
// file, and the keyword chart of one keyword over the year (one query for the
// keyword's checks, one for the period's notes) next to the shell running its
// check query; prints the statements each ran and their plans. Figures are
// the best of several runs: the machine is shared.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "catalogue/ChartRange.h"
#include "model/Keyword.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestEnvironment.h"
#include "views/ChartScene.h"
#include "views/KeywordLine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>

using namespace BenchTools;

namespace {

QString quoted(const QString &text)
{
    return literal(text);
}

} // namespace

int main(int argc, char *argv[])
{
    // Warnings are shown.
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Defaults,
                                         "pollwick.*.debug=false;qt.qpa.*=false");
    TestEnvironment &env = program.env();

    // "--keep PATH" keeps the file at PATH and uses it again on the next run.
    const RankFixtureGenerator largeProfile(largeProfileYearSize());
    const QString file =
        largeProfileYear(QCoreApplication::arguments(), env, QStringLiteral("chart.db"), [&](SqlDb *db) {
            // Profile notes on 50 days of the large profile.
            const QString url = RankFixtureGenerator::profileUrl(0);
            QSqlQuery notes(db->database());
            notes.prepare(QStringLiteral("DELETE FROM note WHERE pro_url=?"));
            notes.addBindValue(url);
            notes.exec();
            for (int i = 0; i < 50; ++i)
                db->addNote(url, largeProfile.firstDay().addDays(i * 7).toString(Qt::ISODate),
                            QStringLiteral("Note %1").arg(i));
            return true;
        });
    if (file.isEmpty())
        return 1;

    SqlDb *db = SqlDb::createInstance(file);
    if (!db->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    StatementCounter counter;
    const QString url = RankFixtureGenerator::profileUrl(0);
    const QDate to = largeProfile.lastDay();
    const QDate from = chartRangeStart(ChartRange::OneYear, to);

    ChartScene scene;
    scene.setSceneSize(QSize(1000, 400));
    scene.setChartRange(int(ChartRange::OneYear));
    scene.setMaxRank(100);

    // The profile-average chart: 20 entries over a year.
    // The owner's clear before each run is not timed.
    const auto clear = [&] { scene.clear(); };
    int averagePoints = 0;
    qint64 averageStatements = 0;
    const Timing average = timeRuns(
        3,
        [&] {
            counter.reset();
            scene.generateProfileAverageData(url, from, to, 0, 100);
            averageStatements = counter.count();
            averagePoints = 0;
            for (const KeywordLine *line : scene.lines())
                averagePoints += int(line->nodes().size());
        },
        clear);

    // The same chart's averages asked day by day, as one call per entry and day.
    counter.reset();
    QElapsedTimer timer;
    timer.start();
    qint64 checksum = 0;
    for (const QString &entry : db->getProfileEngines(url)) {
        for (QDate day = from; day <= to; day = day.addDays(1))
            checksum +=
                db->getAverageRankInRange(url, entry, day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate));
    }
    const double dayByDayMs = elapsedMs(timer);
    const qint64 dayByDayStatements = counter.count();

    // The keyword chart: one keyword on its 20 entries over a year.
    QObject records;
    Keyword *keyword = nullptr;
    for (Keyword *candidate : db->loadKeywords(url, 0, &records)) {
        if (candidate->getName() == RankFixtureGenerator::keywordText(0, 2))
            keyword = candidate;
    }
    const int entryCount = largeProfileYearSize().entries;
    if (!keyword || keyword->getEffectiveEngineItems().size() != entryCount) {
        std::fprintf(stderr, "the keyword has not %d entries\n", entryCount);
        return 1;
    }
    int keywordPoints = 0;
    qint64 keywordStatements = 0;
    const Timing keywordChart = timeRuns(
        7,
        [&] {
            counter.reset();
            scene.generateKeywordData(keyword, from, to, 0, 100);
            keywordStatements = counter.count();
            keywordPoints = 0;
            for (const KeywordLine *line : scene.lines())
                keywordPoints += int(line->nodes().size());
        },
        clear);
    scene.generateKeywordData(keyword, from, to, 0, 100);
    const Timing render = timeRuns(3, [&] { scene.toImage(); });

    const QString fromText = from.toString(Qt::ISODate);
    const QString toText = to.addDays(1).toString(Qt::ISODate);
    const int fullScans =
        printPlan("keyword chart",
                  QStringLiteral("SELECT nup_time, nup_rank, note, engine_name, language FROM engines WHERE +pro_url=? "
                                 "AND keyword_id=? AND nup_time>=? AND nup_time<=? ORDER BY nup_time"),
                  {url, keyword->getName(), fromText, toText}) +
        printPlan("average chart line",
                  QStringLiteral("WITH RECURSIVE days(n, low, high) AS (SELECT 0, ?, date(?, '+1 day') UNION ALL "
                                 "SELECT n + 1, high, date(high, '+1 day') FROM days WHERE n + 1 < ?) SELECT n, "
                                 "(SELECT SUM(nup_rank) / COUNT(*) FROM engines WHERE pro_url=? AND engine_name=? AND "
                                 "language=? AND nup_time>=low AND nup_time<=high) FROM days"),
                  {fromText, fromText, 366, url, QStringLiteral("Google"), QStringLiteral("USA_English")});
    const QStringList entries = db->getProfileEngines(url);
    SqlDb::destroyInstance();

    // The shell: one grouped average query per entry, and the keyword chart's
    // own query, on the same file.
    QString averageScript;
    for (const QString &entry : entries) {
        averageScript += QStringLiteral("SELECT substr(nup_time, 1, 10) AS day, AVG(CASE WHEN nup_rank IN (0, -1) "
                                        "THEN 100 ELSE nup_rank END) FROM engines WHERE pro_url=%1 AND "
                                        "engine_name=%2 AND language=%3 AND nup_time>=%4 AND nup_time<=%5 GROUP BY "
                                        "day;\n")
                             .arg(quoted(url), quoted(entry.section(QLatin1Char('_'), 0, 0)),
                                  quoted(entry.section(QLatin1Char('_'), 1)), quoted(fromText), quoted(toText));
    }
    const QString keywordScript = QStringLiteral("SELECT nup_time, nup_rank, note, engine_name, language FROM engines "
                                                 "WHERE +pro_url=%1 AND keyword_id=%2 AND nup_time>=%3 AND "
                                                 "nup_time<=%4 ORDER BY nup_time;\n")
                                      .arg(quoted(url), quoted(keyword->getName()), quoted(fromText), quoted(toText));
    const double shellAverage = shellBestMs(file, averageScript);
    const double shellKeyword = shellBestMs(file, keywordScript);

    print("average_chart_entries", double(entries.size()), "lines");
    print("average_chart_points", averagePoints, "points");
    print("average_chart", average.best, "ms");
    print("average_chart_median", average.median, "ms");
    print("average_chart_statements", averageStatements, "statements");
    print("sqlite3_shell_grouped_average_per_entry", shellAverage, "ms");
    print("ratio_average_chart", average.best / shellAverage, "x");
    print("average_day_by_day_calls", dayByDayMs, "ms");
    print("average_day_by_day_statements", dayByDayStatements, "statements");
    print("keyword_chart_points", keywordPoints, "points");
    print("keyword_chart", keywordChart.best, "ms");
    print("keyword_chart_median", keywordChart.median, "ms");
    print("keyword_chart_statements", keywordStatements, "statements");
    print("sqlite3_shell_keyword_rows", shellKeyword, "ms");
    print("keyword_chart_render_1000x400", render.best, "ms");
    print("keyword_chart_render_median", render.median, "ms");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    print("full_scans_of_engines", fullScans, "statements");
    std::printf("checksum: %lld\n", static_cast<long long>(checksum));
    return 0;
}

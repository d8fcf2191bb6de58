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
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

using namespace BenchTools;

namespace {

// The owner's clear before each run is not timed.
template<typename Run> double bestOf(int runs, ChartScene &scene, Run run, double *median = nullptr)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        scene.clear();
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(elapsedMs(timer));
    }
    std::sort(times.begin(), times.end());
    if (median)
        *median = times.at(times.size() / 2);
    return times.first();
}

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

    // The file: the small profiles first, then the large one, whose write
    // builds the indexes once over all rows. "--keep PATH" keeps it at PATH
    // and uses it again on the next run.
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype keep = arguments.indexOf(QStringLiteral("--keep"));
    const QString file =
        keep >= 0 && keep + 1 < arguments.size() ? arguments.at(keep + 1) : env.filePath(QStringLiteral("chart.db"));
    const bool written = keep >= 0 && QFileInfo::exists(file);
    RankFixtureGenerator::Size small;
    small.profiles = 30;
    small.keywords = 10;
    small.entries = 5;
    small.days = 365;
    small.proxies = 0;
    small.firstProfile = 1;
    RankFixtureGenerator::Size large;
    large.profiles = 1;
    large.keywords = 1000;
    large.entries = 20;
    large.days = 365;
    large.proxies = 5;
    const RankFixtureGenerator smallProfiles(small);
    const RankFixtureGenerator largeProfile(large);
    if (!written) {
        SqlDb *db = SqlDb::createInstance(file);
        if (!db->isOpen())
            return 1;
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!smallProfiles.write(db->database(), &error) || !largeProfile.write(db->database(), &error)) {
            std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
            return 1;
        }
        // Profile notes on 50 days of the large profile.
        const QString url = RankFixtureGenerator::profileUrl(0);
        QSqlQuery notes(db->database());
        notes.prepare(QStringLiteral("DELETE FROM note WHERE pro_url=?"));
        notes.addBindValue(url);
        notes.exec();
        for (int i = 0; i < 50; ++i)
            db->addNote(url, largeProfile.firstDay().addDays(i * 7).toString(Qt::ISODate),
                        QStringLiteral("Note %1").arg(i));
        print("fixture_rank_rows", double(smallProfiles.rankRowCount() + largeProfile.rankRowCount()), "rows");
        print("fixture_write", elapsedMs(timer), "ms");
        SqlDb::destroyInstance();
    }

    SqlDb *db = SqlDb::createInstance(file);
    if (!db->isOpen())
        return 1;
    StatementCounter counter;
    const QString url = RankFixtureGenerator::profileUrl(0);
    const QDate to = largeProfile.lastDay();
    const QDate from = chartRangeStart(ChartRange::OneYear, to);

    ChartScene scene;
    scene.setSceneSize(QSize(1000, 400));
    scene.setChartRange(int(ChartRange::OneYear));
    scene.setMaxRank(100);

    // The profile-average chart: 20 entries over a year.
    int averagePoints = 0;
    qint64 averageStatements = 0;
    double averageMedian = 0;
    const double averageMs = bestOf(
        3, scene,
        [&] {
            counter.reset();
            scene.generateProfileAverageData(url, from, to, 0, 100);
            averageStatements = counter.count();
            averagePoints = 0;
            for (const KeywordLine *line : scene.lines())
                averagePoints += int(line->nodes().size());
        },
        &averageMedian);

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
    if (!keyword || keyword->getEffectiveEngineItems().size() != 20) {
        std::fprintf(stderr, "the keyword has not 20 entries\n");
        return 1;
    }
    int keywordPoints = 0;
    qint64 keywordStatements = 0;
    double keywordMedian = 0;
    const double keywordMs = bestOf(
        7, scene,
        [&] {
            counter.reset();
            scene.generateKeywordData(keyword, from, to, 0, 100);
            keywordStatements = counter.count();
            keywordPoints = 0;
            for (const KeywordLine *line : scene.lines())
                keywordPoints += int(line->nodes().size());
        },
        &keywordMedian);
    double renderMedian = 0;
    scene.generateKeywordData(keyword, from, to, 0, 100);
    QList<double> renders;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        scene.toImage();
        renders.append(elapsedMs(timer));
    }
    std::sort(renders.begin(), renders.end());
    const double renderMs = renders.first();
    renderMedian = renders.at(1);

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
    double shellAverage = -1;
    double shellKeyword = -1;
    for (int i = 0; i < 3; ++i) {
        const double a = shellMs(file, averageScript);
        const double k = shellMs(file, keywordScript);
        if (a < 0 || k < 0)
            return 1;
        shellAverage = shellAverage < 0 ? a : std::min(shellAverage, a);
        shellKeyword = shellKeyword < 0 ? k : std::min(shellKeyword, k);
    }

    print("average_chart_entries", double(entries.size()), "lines");
    print("average_chart_points", averagePoints, "points");
    print("average_chart", averageMs, "ms");
    print("average_chart_median", averageMedian, "ms");
    print("average_chart_statements", averageStatements, "statements");
    print("sqlite3_shell_grouped_average_per_entry", shellAverage, "ms");
    print("ratio_average_chart", averageMs / shellAverage, "x");
    print("average_day_by_day_calls", dayByDayMs, "ms");
    print("average_day_by_day_statements", dayByDayStatements, "statements");
    print("keyword_chart_points", keywordPoints, "points");
    print("keyword_chart", keywordMs, "ms");
    print("keyword_chart_median", keywordMedian, "ms");
    print("keyword_chart_statements", keywordStatements, "statements");
    print("sqlite3_shell_keyword_rows", shellKeyword, "ms");
    print("keyword_chart_render_1000x400", renderMs, "ms");
    print("keyword_chart_render_median", renderMedian, "ms");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    print("full_scans_of_engines", fullScans, "statements");
    std::printf("checksum: %lld\n", static_cast<long long>(checksum));
    return 0;
}

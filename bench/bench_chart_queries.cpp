// The chart's and the reports' period questions on a rank database: a
// profile's average line over a year on each of its entries (one call per day
// and entry), the report's rank bands of every profile on its last day, and
// every profile's rows of 30 days grouped under their keywords. Next to each
// the sqlite3 shell running the same SQL, and the plans of the statements.
//
//   bench_chart_queries [--file PATH] [--profile URL] [--last-day yyyy-MM-dd]
//
// Without --file it writes 20 profiles x 100 keywords x 5 entries x 200 days.
// The profile, its entries and the days come from the file (or the switches);
// a question that finds no rows prints no figure.

#include "BenchTools.h"
#include "model/EngineItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>

using namespace BenchTools;

namespace {

const char *const kAverage =
    "SELECT COUNT(*) AS checks, SUM(CASE WHEN r IN (0, -1) THEN 100 ELSE r END) AS total FROM (SELECT CASE "
    "typeof(nup_rank) WHEN 'integer' THEN nup_rank WHEN 'real' THEN CAST(ROUND(nup_rank) AS INTEGER) ELSE 0 END AS r "
    "FROM engines WHERE pro_url=? AND engine_name=? AND language=? AND nup_time>=? AND nup_time<=?)";
const char *const kBand =
    "SELECT COUNT(*) AS matches FROM engines WHERE pro_url=? AND engine_name=? AND language=? AND "
    "nup_time>=? AND nup_time<=? AND nup_rank>=? AND nup_rank<=?";
const char *const kPeriod =
    "SELECT keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, nup_url, "
    "nup_time, pro_url, note FROM engines WHERE nup_time>=? AND nup_time<=? ORDER BY nup_time, id";
const char *const kDate = "SELECT 1 FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=? LIMIT 1";

// The statement with its values written in, for the shell.
QString withValues(const char *statement, const QVariantList &values)
{
    QString sql = QLatin1String(statement);
    for (const QVariant &value : values)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, literal(value));
    return sql + QLatin1String(";\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    TestEnvironment env;
    const QString file = rankDatabase(app.arguments(), env, QStringLiteral("ranks.db"));
    if (file.isEmpty())
        return 1;
    ProgramOptions::instance()->setDefault();
    SqlDb *db = SqlDb::createInstance(file);
    if (!db->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }

    const RankFileFacts facts = rankFileFacts(app.arguments());
    if (!facts.isValid())
        return 1;
    const QString url = facts.profile;
    const QDate lastDay = facts.lastDay;
    const QStringList &entries = facts.entries;
    const int calls = int(entries.size()) * 365;

    // The chart of one profile's average: one call per day and entry, a day
    // and the next as bounds.
    QString averageScript;
    const auto averageLine = [&] {
        qint64 sum = 0;
        for (const QString &entry : entries) {
            for (int d = 364; d >= 0; --d) {
                const QString from = lastDay.addDays(-d).toString(Qt::ISODate);
                const QString to = lastDay.addDays(1 - d).toString(Qt::ISODate);
                sum += db->getAverageRankInRange(url, entry, from, to);
            }
        }
        return sum;
    };
    QElapsedTimer timer;
    timer.start();
    const qint64 sum = averageLine();
    const double averageMs = elapsedMs(timer);
    double sessionMs = 0;
    {
        // As a chart that draws all its lines in one read session.
        const SqlDb::ReadSession session(db);
        timer.restart();
        averageLine();
        sessionMs = elapsedMs(timer);
    }
    for (const QString &entry : entries) {
        for (int d = 364; d >= 0; --d)
            averageScript += withValues(kAverage, {url, entry.section('_', 0, 0), entry.section('_', 1),
                                                   lastDay.addDays(-d).toString(Qt::ISODate),
                                                   lastDay.addDays(1 - d).toString(Qt::ISODate)});
    }

    // The report's index page: three bands per entry of every profile on the
    // report's day.
    QString bandScript;
    const QList<QPair<int, int>> bands{{1, 10}, {11, 30}, {31, 100}};
    const QString reportDay = lastDay.toString(Qt::ISODate);
    const QString nextDay = lastDay.addDays(1).toString(Qt::ISODate);
    QList<QPair<QString, QString>> profileEntries;
    for (const QString &profile : facts.profiles) {
        for (const QString &entry : db->getProfileEngines(profile))
            profileEntries.append({profile, entry});
    }
    timer.restart();
    int counted = 0;
    for (const auto &[profile, entry] : std::as_const(profileEntries)) {
        for (const auto &band : bands)
            counted += db->countKeywordsByRankRange(profile, entry, reportDay, nextDay, band.first, band.second);
    }
    const double bandMs = elapsedMs(timer);
    for (const auto &[profile, entry] : std::as_const(profileEntries)) {
        for (const auto &band : bands)
            bandScript += withValues(kBand, {profile, entry.section('_', 0, 0), entry.section('_', 1), reportDay,
                                             nextDay, band.first, band.second});
    }

    // The CSV export of all profiles over 30 days.
    const QString from = lastDay.addDays(-29).toString(Qt::ISODate);
    qsizetype rows = 0;
    double periodMs = 0;
    double periodCpuMs = 0;
    double againMs = 0;
    {
        QObject owner;
        double cpu = processorMs();
        timer.restart();
        rows = db->getAllRecordsInRange(from, nextDay, &owner).size();
        periodMs = elapsedMs(timer);
        periodCpuMs = processorMs() - cpu;
    }
    {
        // Again, on memory the process already has: the first read's extra
        // time is the system handing out fresh pages.
        QObject owner;
        timer.restart();
        db->getAllRecordsInRange(from, nextDay, &owner);
        againMs = elapsedMs(timer);
    }
    // A figure over empty look-ups measures nothing.
    if (sum == 0 || counted == 0 || rows == 0) {
        std::fprintf(stderr, "no rows found (average %lld, bands %d, period %lld): no figures\n",
                     static_cast<long long>(sum), counted, static_cast<long long>(rows));
        return 1;
    }
    const QString periodScript =
        withValues(kPeriod, {from, nextDay}) + QStringLiteral("SELECT * FROM keywords ORDER BY keyword_name, id;\n");

    int fullScans = 0;
    fullScans += printPlan("average", QLatin1String(kAverage),
                           {url, QStringLiteral("Google"), QStringLiteral("USA_English"), reportDay, nextDay});
    fullScans += printPlan("band", QLatin1String(kBand),
                           {url, QStringLiteral("Google"), QStringLiteral("USA_English"), reportDay, nextDay, 1, 10});
    fullScans += printPlan("period of all profiles", QLatin1String(kPeriod), {from, nextDay});
    fullScans += printPlan("rank data on a date", QLatin1String(kDate), {url, reportDay, nextDay});
    SqlDb::destroyInstance();

    const double shellAverage = shellMs(file, averageScript);
    const double shellBands = shellMs(file, bandScript);
    const double shellPeriod = shellMs(file, periodScript);
    const double shellPeriodCpu = lastShellProcessorMs();

    print("average_line_calls", calls, "calls");
    print("average_line_total", averageMs, "ms");
    print("average_line_per_call", averageMs / calls * 1000, "us");
    print("sqlite3_shell_equivalent_average_line", shellAverage, "ms");
    print("ratio_average_line", averageMs / shellAverage, "x");
    print("average_line_in_one_read_session", sessionMs, "ms");
    print("rank_band_calls", double(profileEntries.size() * bands.size()), "calls");
    print("rank_bands_total", bandMs, "ms");
    print("sqlite3_shell_equivalent_rank_bands", shellBands, "ms");
    print("ratio_rank_bands", bandMs / shellBands, "x");
    print("period_rows", double(rows), "rows");
    print("period_of_all_profiles", periodMs, "ms");
    print("sqlite3_shell_equivalent_period", shellPeriod, "ms");
    print("ratio_period", periodMs / shellPeriod, "x");
    print("period_of_all_profiles_processor", periodCpuMs, "ms");
    print("sqlite3_shell_equivalent_period_processor", shellPeriodCpu, "ms");
    print("ratio_period_processor", periodCpuMs / shellPeriodCpu, "x");
    print("period_of_all_profiles_again", againMs, "ms");
    print("ratio_period_again", againMs / shellPeriod, "x");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    print("full_scans_of_engines", fullScans, "statements");
    std::printf("checksum: %lld %d\n", static_cast<long long>(sum), counted);
    return 0;
}

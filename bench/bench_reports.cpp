// The reports of one large profile: 500 keywords x 10 entries x 31 days
// (155,000 rank rows), week and month columns on, the whole period in the
// rank band 0 to 100. Times the basic CSV, the rank-history CSV and the HTML
// report (document built and file written), each best and median of three
// runs (and the processor time, which a loaded machine disturbs less), with
// the SQL statements each ran and the peak memory; beside them the
// sqlite3 shell selecting the same rows (with the week and month references
// for the basic CSV and the HTML, written as an HTML table for the latter).
// Then the report names of an automatic export of every profile (each one's
// picture folder and HTML file) on files of 1,000 and 10,000 profiles (100
// and 1,000 in a quick run) where three in ten make one site, and how many
// times longer the larger took: about 10 while a name costs the same whatever
// the number of profiles. Offscreen.
//
//   bench_reports [basic_csv|rank_history_csv|html_report|report_names]   only that step

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "core/Report.h"
#include "core/ReportCore.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"
#include "support/ReportFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace BenchTools;

namespace {

int runCount()
{
    return scaled(3, 1);
}

struct Run
{
    double ms = 0;
    double processorMs = 0;
    qint64 statements = 0;
    double residentMb = 0; // before the run: memory the heap kept from earlier work
    double peakMb = 0;
};

QString g_only;
bool g_failed = false;

// The shell's best time and best processor time over the runs.
QPair<double, double> bestShellMs(const QString &file, const QString &script)
{
    double best = -1;
    double bestProcessor = -1;
    for (int i = 0; i < runCount(); ++i) {
        const double processorBefore = processorMs(true);
        const double ms = shellMs(file, script);
        const double processor = processorMs(true) - processorBefore;
        if (best < 0 || ms < best)
            best = ms;
        if (bestProcessor < 0 || processor < bestProcessor)
            bestProcessor = processor;
    }
    return {best, bestProcessor};
}

void measure(const char *name, StatementCounter &counter, const std::function<bool()> &exportReport,
             const std::function<QString()> &file, const QString &database, const QString &shellScript)
{
    if (!g_only.isEmpty() && g_only != QLatin1String(name))
        return;
    QList<Run> runs;
    for (int i = 0; i < runCount(); ++i) {
        const bool peakReset = resetPeak();
        const double resident = residentMb();
        counter.reset();
        const double processorBefore = processorMs();
        QElapsedTimer timer;
        timer.start();
        if (!exportReport()) {
            fail(QStringLiteral("%1: export failed").arg(QLatin1String(name)));
            g_failed = true;
            return;
        }
        Run run;
        run.ms = elapsedMs(timer);
        run.processorMs = processorMs() - processorBefore;
        run.statements = counter.count();
        run.residentMb = resident;
        run.peakMb = peakReset ? peakMb() : -1;
        runs.append(run);
    }
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    QByteArray text;
    const auto figure = [name, &text](const char *before, const char *after) {
        text = QByteArray(before) + name + after;
        return text.constData();
    };
    print(figure("", "_best"), runs.first().ms, "ms");
    print(figure("", "_median"), runs.at(runs.size() / 2).ms, "ms");
    print(figure("", "_statements"), double(runs.first().statements), "statements");
    print(figure("", "_peak_memory"), runs.first().peakMb, "MB");
    print(figure("", "_resident_before"), runs.first().residentMb, "MB");
    print(figure("", "_file_size"), double(QFileInfo(file()).size()) / (1024 * 1024), "MB");
    double bestProcessor = runs.first().processorMs;
    for (const Run &run : std::as_const(runs))
        bestProcessor = qMin(bestProcessor, run.processorMs);
    print(figure("", "_processor_best"), bestProcessor, "ms");
    const QPair<double, double> shell = bestShellMs(database, shellScript);
    print(figure("sqlite3_shell_equivalent_", ""), shell.first, "ms");
    print(figure("sqlite3_shell_equivalent_", "_processor"), shell.second, "ms");
    if (shell.first > 0)
        print(figure("", "_vs_shell"), runs.first().ms / shell.first, "x");
    if (shell.second > 0)
        print(figure("", "_processor_vs_shell"), bestProcessor / shell.second, "x");
}

// The rows of the period in the band, with their week and month references
// when asked, as the shell selects them.
QString shellSelect(const QString &url, const QString &from, const QString &to, const QDate &start, bool references,
                    const QString &order)
{
    const auto reference = [&](const QDate &day) {
        return QStringLiteral("(SELECT w.nup_rank FROM engines w WHERE w.pro_url=e.pro_url AND "
                              "w.keyword_id=e.keyword_id AND w.engine_name=e.engine_name AND w.language=e.language AND "
                              "w.nup_time>=%1 AND w.nup_time<=%2 ORDER BY w.id LIMIT 1)")
            .arg(literal(day.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))),
                 literal(day.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00"))));
    };
    QString columns = QStringLiteral("e.nup_time, e.pro_url, e.keyword_id, e.engine_name, e.language, e.nup_rank, "
                                     "e.lup_rank, e.nup_url");
    if (references)
        columns +=
            QLatin1String(", ") + reference(start.addDays(-7)) + QLatin1String(", ") + reference(start.addMonths(-1));
    return QStringLiteral("SELECT %1 FROM engines e WHERE e.pro_url=%2 AND e.nup_time>=%3 AND e.nup_time<=%4 AND "
                          "e.nup_rank BETWEEN 0 AND 100 ORDER BY %5;\n")
        .arg(columns, literal(url), literal(from), literal(to), order);
}

// The URL of profile `index`: of each ten, the second and the third make the
// first one's site again (without "http://", in capitals), the others are
// sites of their own.
QString nameBenchUrl(int index)
{
    const int ten = index / 10;
    switch (index % 10) {
    case 0:
        return QStringLiteral("http://www.shop%1.example/catalogue?page=1&sort=price").arg(ten);
    case 1:
        return QStringLiteral("www.shop%1.example/catalogue?page=1&sort=price").arg(ten);
    case 2:
        return QStringLiteral("WWW.Shop%1.example/catalogue?page=1&sort=price").arg(ten);
    default:
        return QStringLiteral("https://site%1-%2.example/").arg(ten).arg(index % 10);
    }
}

// The names an automatic export of every profile asks for, on a new file of
// that many profiles (which becomes the open database); prints the time and
// the processor time under the name. False when a name is another profile's.
bool timeReportNames(const TestEnvironment &env, const char *name, int profiles, Run *run)
{
    const QString path = env.filePath(QStringLiteral("names-%1.db").arg(profiles));
    SqlDb *db = SqlDb::createInstance(path);
    QStringList urls;
    for (int i = 0; i < profiles; ++i)
        urls.append(nameBenchUrl(i));
    if (!db->isOpen() || !db->duplicateProfile(urls, {}, {}, QString()))
        return fail(QStringLiteral("%1: cannot write %2").arg(QLatin1String(name), path));

    const QDate day(2015, 4, 12);
    const QString folder = env.filePath(QStringLiteral("names"));
    QSet<QString> files;
    QSet<QString> pictureFolders;
    const double processorBefore = processorMs();
    QElapsedTimer timer;
    timer.start();
    ReportCore report;
    for (const QString &url : std::as_const(urls)) {
        KeywordProject project;
        project.setUrl(url);
        report.setProfile(&project);
        report.setDateRange(day, day);
        report.setExportFormat(QStringLiteral("html"));
        report.setReportExportDir(folder);
        files.insert(report.getReportFileName(QStringLiteral("HTML"), QString()).toLower());
        pictureFolders.insert(report.getHtmlResourceDir().toLower());
    }
    run->ms = elapsedMs(timer);
    run->processorMs = processorMs() - processorBefore;
    QByteArray figure = QByteArray(name) + "_profiles";
    print(figure.constData(), profiles, "profiles");
    print(name, run->ms, "ms");
    figure = QByteArray(name) + "_processor";
    print(figure.constData(), run->processorMs, "ms");
    // Letter case aside, as on the file systems that ignore it.
    if (files.size() != profiles || pictureFolders.size() != profiles)
        return fail(QStringLiteral("%1: %2 file names and %3 picture folders for %4 profiles")
                        .arg(QLatin1String(name))
                        .arg(files.size())
                        .arg(pictureFolders.size())
                        .arg(profiles));
    return true;
}

bool measureReportNames(const TestEnvironment &env)
{
    if (!g_only.isEmpty() && g_only != QLatin1String("report_names"))
        return true;
    Run small;
    Run large;
    if (!timeReportNames(env, "report_names_small", scaled(1000, 100), &small) ||
        !timeReportNames(env, "report_names_large", scaled(10000, 1000), &large))
        return false;
    if (small.ms > 0)
        print("report_names_large_vs_small", large.ms / small.ms, "x");
    if (small.processorMs > 0)
        print("report_names_large_vs_small_processor", large.processorMs / small.processorMs, "x");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Loaded);
    TestEnvironment &env = program.env();
    for (const QString &argument : QCoreApplication::arguments().mid(1)) {
        if (!argument.startsWith(QLatin1String("--")))
            g_only = argument;
    }
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(true);

    const RankFixtureGenerator::Size size{1, scaled(500, 20), scaled(10, 5), 31, 0, 0};
    const QString path = makeRankDatabase(env, QStringLiteral("reports.db"), size);
    if (path.isEmpty())
        return 1;
    if (!SqlDb::createInstance(path)->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    const RankFixtureGenerator generator(size);
    const QString url = RankFixtureGenerator::profileUrl(0);
    QObject owner;
    KeywordProject *profile = ReportFixture::loadProfile(url, &owner);
    print("profile_keywords", double(profile->getKeywords().size()), "keywords");

    const QString folder = env.filePath(QStringLiteral("reports"));
    QDir().mkpath(folder);
    Report report;
    report.setProfile(profile);
    report.setTopRankLimit(100);
    report.setDateRange(generator.firstDay(), generator.lastDay());
    report.setRankRange(0, 100);
    const auto configure = [&](const char *format) {
        report.setExportFormat(QLatin1String(format));
        report.setReportExportDir(folder);
    };
    StatementCounter counter;
    if (!counter.isCounting())
        printText("statement_counter", QStringLiteral("not available"));

    const QString from = generator.firstDay().toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = generator.lastDay().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    const QDate start = generator.firstDay();
    const auto exported = [&report] { return report.getExportFile(); };

    configure("csv");
    measure(
        "basic_csv", counter, [&] { return report.doExportBasicCSV(); }, exported, path,
        QStringLiteral(".mode csv\n") + shellSelect(url, from, to, start, true, QStringLiteral("e.keyword_id, e.id")));
    measure(
        "rank_history_csv", counter, [&] { return report.exportRankHistoryCsv(); }, exported, path,
        QStringLiteral(".mode csv\n") + shellSelect(url, from, to, start, false, QStringLiteral("e.keyword_id, e.id")));
    configure("html");
    measure(
        "html_report", counter, [&] { return report.exportHtmlReport(); }, exported, path,
        QStringLiteral(".mode html\n") +
            shellSelect(url, from, to, start, true, QStringLiteral("e.keyword_id, e.nup_time, e.id")));
    print("sqlite3_shell_startup", shellStartMs(path), "ms");
    // The machine is shared: the load beside the figures.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        print("machine_load_average_1min", load.readAll().split(' ').value(0).toDouble(), "");
    // Last: it opens files of its own.
    if (!measureReportNames(env))
        g_failed = true;
    SqlDb::destroyInstance();
    return g_failed ? 1 : 0;
}

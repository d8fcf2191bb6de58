// The basic and graphic PDF reports on a large rank database: one profile of
// 1,000 keywords x 10 entries x 180 days (1.8 million rank rows) beside 19
// profiles of 100 keywords x 5 entries x 180 days. Times
//   basic_pdf_day        the basic PDF of the last day, all keywords (index
//                        and 50 detail pages),
//   basic_pdf_dif7       the same, each change against 7 days before,
//   basic_pdf_groups     one basic PDF per group, 20 groups of 50 keywords,
//   basic_pdf_monthly    the monthly blocks, 11 months back, 100 keywords,
//   graphic_pdf_month    the graphic PDF of 100 keywords over a month,
// each best and median of three runs, with the processor time (a loaded
// machine disturbs it less), the SQL statements each ran, the pages written,
// and the sqlite3 shell selecting the same rows beside it. The statements
// follow keywords x entries (and the blocks of the monthly layout), never the
// days of history. Offscreen.
//
//   bench_reportbasic [--file PATH] [name]   only that report; PATH a file
//                                            an earlier run wrote there

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "core/Report.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/PdfFile.h"
#include "support/RankFixtureGenerator.h"
#include "support/ReportFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

using namespace BenchTools;

namespace {

int runCount()
{
    return scaled(3, 1);
}

int groupCount()
{
    return scaled(20, 4);
}

int groupSize()
{
    return scaled(50, 10);
}

// The big profile; a quick run's has 40 keywords on 8 entries and 40 days,
// beside 3 smaller profiles. Past 7 entries an A4 page has no room for all
// their columns: both runs' detail pages go on in further tables.
RankFixtureGenerator::Size bigSize()
{
    return {1, scaled(1000, 40), scaled(10, 8), scaled(180, 40), 0, 0, 0};
}

QString g_only;
bool g_failed = false;

struct Run
{
    double ms = 0;
    double processorMs = 0;
    qint64 statements = 0;
};

// The big profile and the 19 smaller ones in one file.
QString writeFixture(const TestEnvironment &env, const QString &keepAt)
{
    const RankFixtureGenerator::Size big = bigSize();
    const RankFixtureGenerator::Size small{scaled(19, 3), scaled(100, 10), 5, big.days, 0, 0, 1};
    const QString path = makeRankDatabase(env, QStringLiteral("reportbasic.db"), big);
    if (path.isEmpty())
        return QString();
    QElapsedTimer timer;
    timer.start();
    SqlDb *db = SqlDb::createInstance(path);
    QString error;
    const RankFixtureGenerator others(small);
    const bool ok = db->isOpen() && others.write(db->database(), &error);
    SqlDb::destroyInstance();
    if (!ok) {
        std::fprintf(stderr, "cannot write the smaller profiles: %s\n", qPrintable(error));
        return QString();
    }
    print("fixture_other_rank_rows", double(others.rankRowCount()), "rows");
    print("fixture_other_write", elapsedMs(timer) / 1000, "s");
    if (keepAt.isEmpty())
        return path;
    if (!QFile::rename(path, keepAt)) {
        fail(QStringLiteral("cannot move the rank database to %1").arg(keepAt));
        return QString();
    }
    return keepAt;
}

// 20 groups of 50 keywords in the big profile, in keyword order.
bool makeGroups(const QString &url, const QStringList &keywords)
{
    QSqlDatabase db = SqlDb::instance()->database();
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    QStringList groups;
    for (int g = 0; g < groupCount(); ++g)
        groups << QStringLiteral("Group %1").arg(g + 1, 2, 10, QLatin1Char('0'));
    bool ok = query.prepare(QStringLiteral("UPDATE projects SET groupname=? WHERE pro_url=?"));
    query.addBindValue(groups.join(QLatin1Char('#')));
    query.addBindValue(url);
    ok = ok && query.exec();
    ok = ok && query.prepare(QStringLiteral("UPDATE keywords SET groupname=? WHERE pro_id=? AND keyword_name=?"));
    for (int k = 0; ok && k < keywords.size(); ++k) {
        query.addBindValue(groups.value(k / groupSize()));
        query.addBindValue(url);
        query.addBindValue(keywords.at(k));
        ok = query.exec();
    }
    query.finish();
    return ok ? db.commit() : (db.rollback(), false);
}

void measure(const char *name, StatementCounter &counter, const std::function<bool()> &exportReport,
             const std::function<int()> &pages, const QString &database, const QString &shellScript)
{
    if (!g_only.isEmpty() && g_only != QLatin1String(name))
        return;
    QList<Run> runs;
    for (int i = 0; i < runCount(); ++i) {
        counter.reset();
        const double processorBefore = processorMs();
        QElapsedTimer timer;
        timer.start();
        if (!exportReport()) {
            fail(QStringLiteral("%1: export failed").arg(QLatin1String(name)));
            g_failed = true;
            return;
        }
        runs.append(Run{elapsedMs(timer), processorMs() - processorBefore, counter.count()});
    }
    std::sort(runs.begin(), runs.end(), [](const Run &a, const Run &b) { return a.ms < b.ms; });
    double bestProcessor = runs.first().processorMs;
    for (const Run &run : std::as_const(runs))
        bestProcessor = std::min(bestProcessor, run.processorMs);
    QByteArray text;
    const auto figure = [name, &text](const char *before, const char *after) {
        text = QByteArray(before) + name + after;
        return text.constData();
    };
    print(figure("", "_best"), runs.first().ms, "ms");
    print(figure("", "_median"), runs.at(runs.size() / 2).ms, "ms");
    print(figure("", "_processor_best"), bestProcessor, "ms");
    print(figure("", "_statements"), double(runs.first().statements), "statements");
    print(figure("", "_pages"), pages(), "pages");
    const double shell = shellBestMs(database, shellScript);
    print(figure("sqlite3_shell_equivalent_", ""), shell, "ms");
    if (shell > 0)
        print(figure("", "_vs_shell"), runs.first().ms / shell, "x");
}

// The rows of one window of the profile as the report reads them, keyword by
// keyword through the keyword index (the planner would read every row of the
// profile otherwise), and with `entries` the band counts of
// the index page per entry through the profile index; without `rows` the
// counts alone.
QString shellDay(const QString &url, const QDate &from, const QDate &to, const QStringList &entries,
                 const QStringList &only = QStringList(), bool rows = true)
{
    const QString low = literal(from.toString(QStringLiteral("yyyy-MM-dd")));
    const QString high = literal(to.toString(QStringLiteral("yyyy-MM-dd 23:59:59")));
    QStringList names;
    for (const QString &keyword : only)
        names << literal(keyword);
    const QString chosen =
        only.isEmpty() ? QString() : QStringLiteral(" AND k.keyword_name IN (%1)").arg(names.join(QLatin1Char(',')));
    QString script;
    if (rows)
        script =
            QStringLiteral("SELECT e.keyword_id, e.engine_name, e.language, e.nup_rank, e.lup_rank, e.nup_time FROM "
                           "keywords k CROSS JOIN engines e INDEXED BY newIndex2 ON e.keyword_id=k.keyword_name AND "
                           "e.nup_time>=%2 AND "
                           "e.nup_time<=%3 AND e.pro_url=k.pro_id WHERE k.pro_id=%1%4 ORDER BY k.create_time, k.id, "
                           "e.id;\n")
                .arg(literal(url), low, high, chosen);
    const QString next = literal(to.addDays(1).toString(QStringLiteral("yyyy-MM-dd")));
    for (const QString &entry : entries) {
        const QString engine = literal(entry.section(QLatin1Char('_'), 0, 0));
        const QString area = literal(entry.section(QLatin1Char('_'), 1));
        for (const auto &[top, bottom] : {std::pair{1, 10}, {11, 30}, {31, 100}})
            script += QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=%1 AND engine_name=%2 AND "
                                     "language=%3 AND nup_time>=%4 AND nup_time<=%5 AND nup_rank>=%6 AND "
                                     "nup_rank<=%7;\n")
                          .arg(literal(url), engine, area, low, next)
                          .arg(top)
                          .arg(bottom);
    }
    return script;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Loaded);
    TestEnvironment &env = program.env();
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--file"))
            ++i;
        else if (!arguments.at(i).startsWith(QLatin1String("--")))
            g_only = arguments.at(i);
    }
    ProgramOptions *options = ProgramOptions::instance();
    options->setAddMoreDataInReportForMonthsAgo(false);
    options->setIsEnableGroupEngineMode(false);
    options->setIsUseSimpleNameForAutoReport(false);

    QString path = optionValue(arguments, QStringLiteral("--file"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        path = writeFixture(env, path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
    if (path.isEmpty())
        return 1;
    if (!SqlDb::createInstance(path)->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    const RankFixtureGenerator generator(bigSize());
    const QString url = RankFixtureGenerator::profileUrl(0);
    QObject owner;
    KeywordProject *profile = ReportFixture::loadProfile(url, &owner);
    const QStringList keywords = SqlDb::instance()->getKeywordNames(url);
    print("profile_keywords", double(keywords.size()), "keywords");
    const QStringList entries = SqlDb::instance()->getProfileEngines(url);
    print("profile_entries", double(entries.size()), "entries");
    if (!makeGroups(url, keywords)) {
        std::fprintf(stderr, "the groups cannot be written\n");
        return 1;
    }

    const QString folder = env.filePath(QStringLiteral("reports"));
    QDir().mkpath(folder);
    const QDate day = generator.lastDay();
    Report report;
    const auto configure = [&](const QDate &start, const QStringList &chosen, int dif) {
        report.setProfile(profile);
        report.setDateRange(start, day);
        report.setRankRange(0, 100);
        report.setTopRankLimit(100);
        report.setReportExportDir(folder);
        report.setKeywords(chosen);
        report.setDifValue(dif);
    };
    const auto pagesOfLast = [&report] { return PdfFile::pageCount(report.getExportFile()); };
    StatementCounter counter;
    if (!counter.isCounting())
        printText("statement_counter", QStringLiteral("not available"));

    configure(day, keywords, -1);
    measure(
        "basic_pdf_day", counter, [&] { return report.doBasicKeywordsExport(); }, pagesOfLast, path,
        shellDay(url, day, day, entries));

    configure(day, keywords, 7);
    // The rank a week earlier of every row, as the report asks it.
    const QString weekBefore =
        QStringLiteral("SELECT e.keyword_id, e.engine_name, e.language, e.nup_rank, (SELECT w.nup_rank FROM engines w "
                       "WHERE w.pro_url=e.pro_url AND w.keyword_id=e.keyword_id AND w.engine_name=e.engine_name AND "
                       "w.language=e.language AND w.nup_time>=%2 AND w.nup_time<=%3 ORDER BY w.id LIMIT 1) FROM "
                       "keywords k CROSS JOIN engines e INDEXED BY newIndex2 ON e.keyword_id=k.keyword_name AND "
                       "e.nup_time>=%4 AND e.nup_time<=%5 AND "
                       "e.pro_url=k.pro_id WHERE k.pro_id=%1 ORDER BY k.create_time, k.id, e.id;\n")
            .arg(literal(url), literal(day.addDays(-7).toString(QStringLiteral("yyyy-MM-dd"))),
                 literal(day.addDays(-7).toString(QStringLiteral("yyyy-MM-dd 23:59:59"))),
                 literal(day.toString(QStringLiteral("yyyy-MM-dd"))),
                 literal(day.toString(QStringLiteral("yyyy-MM-dd 23:59:59"))));
    measure(
        "basic_pdf_dif7", counter, [&] { return report.doBasicKeywordsExport(); }, pagesOfLast, path,
        weekBefore + shellDay(url, day, day, entries, {}, false));

    configure(day, {}, -1);
    QString groupShell;
    for (int g = 0; g < groupCount(); ++g)
        groupShell += shellDay(url, day, day, entries, keywords.mid(g * groupSize(), groupSize()));
    measure(
        "basic_pdf_groups", counter, [&] { return report.doBasicGroupReport(); },
        [&] {
            int pages = 0;
            for (const QString &file : QDir(folder).entryList({QStringLiteral("(Basic-Group*")}, QDir::Files))
                pages += PdfFile::pageCount(QDir(folder).filePath(file));
            return pages;
        },
        path, groupShell);

    const QStringList hundred = keywords.mid(0, 100);
    configure(day, hundred, -1);
    options->setAddMoreDataInReportForMonthsAgo(true);
    options->setMonthsAgoForAddMoreData(11);
    QString monthlyShell;
    for (int b = 0; b <= 11; ++b)
        monthlyShell += shellDay(url, day.addMonths(-b), day.addMonths(-b), {}, hundred);
    measure(
        "basic_pdf_monthly", counter, [&] { return report.doBasicKeywordsExport(); }, pagesOfLast, path, monthlyShell);
    options->setAddMoreDataInReportForMonthsAgo(false);

    configure(day.addMonths(-1).addDays(1), hundred, -1);
    measure(
        "graphic_pdf_month", counter, [&] { return report.doGraphicKeywordsExport(); }, pagesOfLast, path,
        shellDay(url, day.addMonths(-1).addDays(1), day, {}, hundred));

    print("sqlite3_shell_startup", shellStartMs(path), "ms");
    // The machine is shared: the load beside the figures.
    QFile load(QStringLiteral("/proc/loadavg"));
    if (load.open(QIODevice::ReadOnly))
        print("machine_load_average_1min", load.readAll().split(' ').value(0).toDouble(), "");
    SqlDb::destroyInstance();
    return g_failed ? 1 : 0;
}

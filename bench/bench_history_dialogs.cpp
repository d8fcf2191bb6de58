// The history and statistics windows on 2 profiles x 100 keywords x 10
// catalogue entries x 365 days (730,000 rank rows), offscreen:
// (1) the Profile Manager opening on the first profile with the one-year
//     average chart, beside the sqlite3 shell running one grouped average
//     query per entry;
// (2) the rank-band refresh of one day and entry, beside the shell running
//     the four band statements;
// (3) the History window: opening it (first keyword), then a profile item with
//     "All" until the table shows its first rows, beside the shell reading the
//     profile's rows newest first up to the first batch; with peak memory
//     before and after scrolling through the first thousand rows; then a
//     click on the "Rank" and the "Keyword" header until the first rows of
//     that order show, beside the shell reading them.
// Figures are the best of several runs (medians beside them): the machine is
// shared.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "dialogs/DialogDetail.h"
#include "dialogs/DialogProfileManager.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"
#include "views/ChartScene.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace BenchTools;

int main(int argc, char *argv[])
{
    // Warnings are shown.
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Defaults,
                                         "pollwick.*.debug=false;qt.qpa.*=false");
    TestEnvironment &env = program.env();
    ProgramOptions::instance()->setDefaultDateRange(4);

    // A quick run's profiles have 40 keywords on 5 entries for 101 days,
    // 20,200 rows each: above the 20,000 past which History reads a profile
    // along the time index, as it reads the full run's.
    RankFixtureGenerator::Size size;
    size.profiles = 2;
    size.keywords = scaled(100, 40);
    size.entries = scaled(10, 5);
    size.days = scaled(365, 101);
    size.proxies = 0;
    const RankFixtureGenerator generator(size);
    const QString file = env.filePath(QStringLiteral("dialogs.db"));
    SqlDb *db = SqlDb::createInstance(file);
    QString error;
    if (!db->isOpen() || !generator.write(db->database(), &error)) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
        return 1;
    }
    print("fixture_rank_rows", double(generator.rankRowCount()), "rows");
    // "Today" is the fixture's last day, so the year chart covers its checks.
    TestClock clock(QDateTime(generator.lastDay(), QTime(12, 0)));
    const QString url = RankFixtureGenerator::profileUrl(0);
    const QString entry = generator.entries().first();
    const QDate lastDay = generator.lastDay();
    StatementCounter counter;

    // (1) The Profile Manager on the first profile, one year.
    qint64 managerStatements = 0;
    const Timing manager = timeRuns(3, [&] {
        counter.reset();
        DialogProfileManager dialog;
        managerStatements = counter.count();
    });

    // (2) The band refresh of the last day on the first entry.
    DialogProfileManager statistics;
    qint64 bandStatements = 0;
    const Timing bands = timeRuns(5, [&] {
        counter.reset();
        emit statistics.chartScene()->showTopKeywordsData(url, entry, lastDay);
        bandStatements = counter.count();
    });

    // (3) The History window as the command opens it, with the main window's
    // profiles in memory.
    QObject load;
    QList<KeywordProject *> projects = db->getAllProjects(&load);
    for (int i = 0; i < projects.size(); ++i)
        projects[i]->setKeywords(db->loadKeywords(projects[i]->getUrl(), i, &load));
    const QStringList urls = db->getProfileUrls();
    const Timing opening = timeRuns(3, [&] {
        DialogDetail dialog;
        dialog.resize(1200, 800);
        dialog.setProjects(projects);
        dialog.setProfileUrls(urls);
        dialog.setChartMaxRank(100);
    });

    DialogDetail history;
    history.setWindowState(Qt::WindowNoState);
    history.resize(1200, 800);
    history.setProjects(projects);
    history.setProfileUrls(urls);
    history.setChartMaxRank(100);
    history.show();
    QApplication::processEvents();
    auto *tree = history.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    auto *engines = history.findChild<QComboBox *>(QStringLiteral("comboBoxEngine"));
    auto *table = history.findChild<QTableView *>(QStringLiteral("tableViewDetail"));
    engines->setCurrentIndex(0);
    resetPeak();
    const double beforeMb = residentMb();
    qint64 profileStatements = 0;
    const Timing profileItem = timeRuns(
        5,
        [&] {
            tree->setCurrentItem(tree->topLevelItem(0));
            profileStatements = counter.count();
        },
        [&] {
            // Away and back, so each run reads the profile's rows again.
            tree->setCurrentItem(tree->topLevelItem(1));
            counter.reset();
        });
    const int firstRows = table->model()->rowCount();
    const double openedPeakMb = peakMb();
    // Scrolling as the user does: the view asks for more at the bottom.
    while (table->model()->rowCount() < 1000) {
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        QApplication::processEvents();
        if (!table->model()->canFetchMore({}))
            break;
    }
    const int scrolledRows = table->model()->rowCount();
    const double scrolledPeakMb = peakMb();
    // A header click until the first rows of all the profile's rows in that
    // order show: by rank, and by keyword (a text, in the user's order).
    const auto sortTiming = [&](int column) {
        return timeRuns(
            3, [&] { table->sortByColumn(column, Qt::AscendingOrder); },
            [&] { table->sortByColumn(-1, Qt::AscendingOrder); });
    };
    const Timing rankSort = sortTiming(5);
    const Timing keywordSort = sortTiming(2);
    const QString historyStatement = QStringLiteral(
        "SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url FROM engines WHERE +pro_url=? "
        "ORDER BY nup_time DESC");
    printPlan("profile history", historyStatement, {url});
    SqlDb::destroyInstance();

    // The shell on the same file.
    QString averageScript;
    const QString fromText = lastDay.addMonths(-12).toString(Qt::ISODate);
    const QString toText = lastDay.addDays(1).toString(Qt::ISODate);
    for (const QString &e : generator.entries()) {
        averageScript += QStringLiteral("SELECT substr(nup_time, 1, 10) AS day, AVG(CASE WHEN nup_rank IN (0, -1) "
                                        "THEN 100 ELSE nup_rank END) FROM engines WHERE pro_url=%1 AND "
                                        "engine_name=%2 AND language=%3 AND nup_time>=%4 AND nup_time<=%5 GROUP BY "
                                        "day;\n")
                             .arg(literal(url), literal(e.section(QLatin1Char('_'), 0, 0)),
                                  literal(e.section(QLatin1Char('_'), 1)), literal(fromText), literal(toText));
    }
    const QString day = lastDay.toString(Qt::ISODate);
    QString bandScript;
    const QString bandHead =
        QStringLiteral("SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url FROM engines "
                       "WHERE pro_url=%1 "
                       "AND engine_name=%2 AND language=%3 AND nup_time>=%4 AND nup_time<=%5 AND ")
            .arg(literal(url), literal(entry.section(QLatin1Char('_'), 0, 0)),
                 literal(entry.section(QLatin1Char('_'), 1)), literal(QString(day + QStringLiteral(" 00:00:00"))),
                 literal(QString(day + QStringLiteral(" 23:59:59"))));
    for (const char *band : {"nup_rank>=1 AND nup_rank<=10", "nup_rank>=11 AND nup_rank<=30",
                             "nup_rank>=31 AND nup_rank<=100", "(nup_rank>=100 OR nup_rank<=0)"})
        bandScript += bandHead + QLatin1String(band) + QStringLiteral(" ORDER BY nup_time DESC;\n");
    const QString historyScript =
        QStringLiteral("SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url FROM engines "
                       "WHERE +pro_url=%1 ORDER BY nup_time DESC LIMIT %2;\n")
            .arg(literal(url))
            .arg(firstRows);
    const double shellAverage = shellBestMs(file, averageScript);
    const double shellBands = shellBestMs(file, bandScript);
    const double shellHistory = shellBestMs(file, historyScript);
    // The shell orders the keywords by their bytes: it knows no locale order.
    const auto sortScript = [&](const char *key) {
        return QStringLiteral("SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url, id "
                              "FROM engines WHERE pro_url=%1 ORDER BY %2, nup_time DESC, id DESC LIMIT %3;\n")
            .arg(literal(url), QLatin1String(key))
            .arg(firstRows);
    };
    const double shellRankSort = shellBestMs(file, sortScript("ifnull(nup_rank, -9223372036854775807)"));
    const double shellKeywordSort = shellBestMs(file, sortScript("ifnull(keyword_id, '')"));

    print("profile_manager_open_one_year", manager.best, "ms");
    print("profile_manager_open_one_year_median", manager.median, "ms");
    print("profile_manager_open_statements", double(managerStatements), "statements");
    print("sqlite3_shell_grouped_average_per_entry", shellAverage, "ms");
    print("ratio_profile_manager_open", manager.best / shellAverage, "x");
    print("band_refresh", bands.best, "ms");
    print("band_refresh_median", bands.median, "ms");
    print("band_refresh_statements", double(bandStatements), "statements");
    print("sqlite3_shell_band_statements", shellBands, "ms");
    print("ratio_band_refresh", bands.best / shellBands, "x");
    print("history_open_first_keyword", opening.best, "ms");
    print("history_open_first_keyword_median", opening.median, "ms");
    print("history_profile_all", profileItem.best, "ms");
    print("history_profile_all_median", profileItem.median, "ms");
    print("history_profile_all_statements", double(profileStatements), "statements");
    print("sqlite3_shell_history_first_rows", shellHistory, "ms");
    print("ratio_history_profile_all", profileItem.best / shellHistory, "x");
    print("history_sort_by_rank", rankSort.best, "ms");
    print("history_sort_by_rank_median", rankSort.median, "ms");
    print("sqlite3_shell_sort_by_rank_first_rows", shellRankSort, "ms");
    print("ratio_history_sort_by_rank", rankSort.best / shellRankSort, "x");
    print("history_sort_by_keyword", keywordSort.best, "ms");
    print("history_sort_by_keyword_median", keywordSort.median, "ms");
    print("sqlite3_shell_sort_by_keyword_first_rows", shellKeywordSort, "ms");
    print("ratio_history_sort_by_keyword", keywordSort.best / shellKeywordSort, "x");
    print("history_profile_rows_total", double(generator.rankRowCount() / 2), "rows");
    print("history_rows_after_open", firstRows, "rows");
    print("history_rows_after_scrolling", scrolledRows, "rows");
    print("history_resident_before", beforeMb, "MB");
    print("history_peak_after_open", openedPeakMb, "MB");
    print("history_peak_after_scrolling", scrolledPeakMb, "MB");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    return 0;
}

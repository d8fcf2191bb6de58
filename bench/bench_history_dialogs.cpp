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
//     that order show, beside the shell reading them; and one further batch
//     (a scroll to the bottom) under each of these sorts beside one of the
//     unsorted table;
// (4) a young profile above the 20,000 rows past which History walks the
//     time index, its 21,000 rows from the last three weeks, in a file of
//     692,000 older rows of other profiles: a click on "Update Date",
//     ascending and descending, beside the shell reading the same rows;
// (5) an old profile of 24,000 rows two years before a file's 692,000 newer
//     rows: its rows newest first (the table's order before a click, as the
//     profile item shows it), beside the shell reading the same rows.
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
    // One batch more, as a scroll to the bottom asks for it, in each order.
    const auto batchTiming = [&](int column) {
        table->sortByColumn(column, Qt::AscendingOrder);
        QAbstractItemModel *model = table->model();
        return timeRuns(5, [&] { model->fetchMore({}); });
    };
    const Timing rankBatch = batchTiming(5);
    const Timing keywordBatch = batchTiming(2);
    const Timing unsortedBatch = batchTiming(-1);
    const QString historyStatement = QStringLiteral(
        "SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url FROM engines WHERE +pro_url=? "
        "ORDER BY nup_time DESC");
    printPlan("profile history", historyStatement, {url});
    const QString columns =
        QStringLiteral("nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url, id");
    printPlan("history walk window",
              QStringLiteral("SELECT %1 FROM engines WHERE (+pro_url=?) AND (nup_time, id) < (?, ?) AND nup_time >= "
                             "(SELECT min(nup_time) FROM (SELECT nup_time FROM engines WHERE (nup_time, id) < (?, ?) "
                             "ORDER BY nup_time DESC, id DESC LIMIT ?)) ORDER BY nup_time DESC, id DESC LIMIT ?")
                  .arg(columns),
              {url, lastDay.toString(Qt::ISODate), 0, lastDay.toString(Qt::ISODate), 0, 4096, 256});
    printPlan("history next ids",
              QStringLiteral("SELECT id FROM engines WHERE (pro_url=?) AND (nup_time, id) > (?, ?) ORDER BY nup_time "
                             "ASC, id ASC LIMIT ?"),
              {url, QString(), 0, 256});
    printPlan("history rank order", QStringLiteral("SELECT id, nup_time, nup_rank FROM engines WHERE (pro_url=?)"),
              {url});
    printPlan("history keyword order", QStringLiteral("SELECT id, nup_time, keyword_id FROM engines WHERE (pro_url=?)"),
              {url});
    printPlan("history rows by id", QStringLiteral("SELECT %1 FROM engines WHERE id IN (?, ?)").arg(columns), {1, 2});
    SqlDb::destroyInstance();

    // (4) and (5): one profile above the threshold beside many rows of other
    // profiles, older or newer than its own. Older rows are written first, as
    // years of use leave them.
    const auto twoAges = [&](const QString &name, const RankFixtureGenerator::Size &profile, const QDate &profileDay,
                             const QDate &othersDay) {
        RankFixtureGenerator::Size others;
        others.profiles = scaled(20, 4);
        others.keywords = scaled(50, 25);
        others.entries = 4;
        others.days = scaled(173, 50);
        others.competitors = 0;
        others.proxies = 0;
        others.firstProfile = 1;
        const QString path = env.filePath(name);
        SqlDb *ranks = SqlDb::createInstance(path);
        const RankFixtureGenerator profileRows(profile, profileDay);
        const RankFixtureGenerator otherRows(others, othersDay);
        const bool profileFirst = profileDay < othersDay;
        QString why;
        if (!ranks->isOpen() || !(profileFirst ? profileRows : otherRows).write(ranks->database(), &why) ||
            !(profileFirst ? otherRows : profileRows).write(ranks->database(), &why)) {
            std::fprintf(stderr, "fixture %s: %s\n", qPrintable(name), qPrintable(why));
            return QString();
        }
        std::printf("fixture %s: %lld rows of the profile beside %lld\n", qPrintable(name), profileRows.rankRowCount(),
                    otherRows.rankRowCount());
        return path;
    };
    const auto profileTable = [&](DialogDetail &dialog) {
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(1200, 800);
        dialog.setProfileUrls(SqlDb::instance()->getProfileUrls());
        dialog.setChartMaxRank(100);
        dialog.show();
        QApplication::processEvents();
        auto *profiles = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        profiles->setCurrentItem(profiles->findItems(url, Qt::MatchExactly).value(0));
        dialog.findChild<QComboBox *>(QStringLiteral("comboBoxEngine"))->setCurrentIndex(0);
        return dialog.findChild<QTableView *>(QStringLiteral("tableViewDetail"));
    };
    RankFixtureGenerator::Size young;
    young.profiles = 1;
    young.keywords = 100;
    young.entries = 10;
    young.days = 21;
    young.competitors = 0;
    young.proxies = 0;
    const QString youngFile = twoAges(QStringLiteral("young.db"), young, lastDay, lastDay.addDays(-21));
    if (youngFile.isEmpty())
        return 1;
    Timing youngAscending;
    Timing youngDescending;
    int youngRows = 0;
    {
        DialogDetail dialog;
        QTableView *view = profileTable(dialog);
        youngRows = view->model()->rowCount();
        const auto dateClick = [&](Qt::SortOrder order) {
            return timeRuns(
                5, [&] { view->sortByColumn(0, order); }, [&] { view->sortByColumn(-1, Qt::AscendingOrder); });
        };
        youngAscending = dateClick(Qt::AscendingOrder);
        youngDescending = dateClick(Qt::DescendingOrder);
    }
    SqlDb::destroyInstance();

    RankFixtureGenerator::Size old;
    old.profiles = 1;
    old.keywords = 40;
    old.entries = 5;
    old.days = 120;
    old.competitors = 0;
    old.proxies = 0;
    const QString oldFile = twoAges(QStringLiteral("old.db"), old, lastDay.addYears(-2), lastDay);
    if (oldFile.isEmpty())
        return 1;
    Timing oldNewest;
    Timing oldItem;
    int oldRows = 0;
    {
        DialogDetail dialog;
        QTableView *view = profileTable(dialog);
        oldRows = view->model()->rowCount();
        // The newest rows of the profile alone, as they show before a click ...
        oldNewest = timeRuns(
            5, [&] { view->sortByColumn(-1, Qt::AscendingOrder); }, [&] { view->sortByColumn(0, Qt::AscendingOrder); });
        // ... and with all a selection of the profile item reads.
        auto *profiles = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        oldItem = timeRuns(
            5, [&] { profiles->setCurrentItem(profiles->findItems(url, Qt::MatchExactly).value(0)); },
            [&] { profiles->setCurrentItem(profiles->topLevelItem(profiles->topLevelItemCount() - 1)); });
    }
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
    // The same first rows in time order, as the shell plans it.
    const auto timeScript = [&](const char *order, int rows) {
        return QStringLiteral("SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url, id "
                              "FROM engines WHERE pro_url=%1 ORDER BY nup_time %2, id %2 LIMIT %3;\n")
            .arg(literal(url), QLatin1String(order))
            .arg(rows);
    };
    const double shellYoungAscending = shellBestMs(youngFile, timeScript("ASC", youngRows));
    const double shellYoungDescending = shellBestMs(youngFile, timeScript("DESC", youngRows));
    const double shellOldNewest = shellBestMs(oldFile, timeScript("DESC", oldRows));

    // A timing as its best and its median, and beside the shell's time for
    // the same rows with the ratio of the two.
    const auto printTiming = [](const char *name, const Timing &timing) {
        print(name, timing.best, "ms");
        print(QByteArray(QByteArray(name) + "_median").constData(), timing.median, "ms");
    };
    const auto printBesideShell = [&](const char *name, const Timing &timing, const char *shellName, double shell) {
        printTiming(name, timing);
        print(shellName, shell, "ms");
        print(QByteArray(QByteArray("ratio_") + name).constData(), timing.best / shell, "x");
    };
    printTiming("profile_manager_open_one_year", manager);
    print("profile_manager_open_statements", double(managerStatements), "statements");
    print("sqlite3_shell_grouped_average_per_entry", shellAverage, "ms");
    print("ratio_profile_manager_open", manager.best / shellAverage, "x");
    printTiming("band_refresh", bands);
    print("band_refresh_statements", double(bandStatements), "statements");
    print("sqlite3_shell_band_statements", shellBands, "ms");
    print("ratio_band_refresh", bands.best / shellBands, "x");
    printTiming("history_open_first_keyword", opening);
    printTiming("history_profile_all", profileItem);
    print("history_profile_all_statements", double(profileStatements), "statements");
    print("sqlite3_shell_history_first_rows", shellHistory, "ms");
    print("ratio_history_profile_all", profileItem.best / shellHistory, "x");
    printBesideShell("history_sort_by_rank", rankSort, "sqlite3_shell_sort_by_rank_first_rows", shellRankSort);
    printBesideShell("history_sort_by_keyword", keywordSort, "sqlite3_shell_sort_by_keyword_first_rows",
                     shellKeywordSort);
    printTiming("history_batch_by_rank", rankBatch);
    printTiming("history_batch_by_keyword", keywordBatch);
    printTiming("history_batch_unsorted", unsortedBatch);
    print("ratio_history_batch_by_rank", rankBatch.best / unsortedBatch.best, "x");
    print("ratio_history_batch_by_keyword", keywordBatch.best / unsortedBatch.best, "x");
    printBesideShell("history_young_profile_date_ascending", youngAscending,
                     "sqlite3_shell_young_profile_date_ascending", shellYoungAscending);
    printBesideShell("history_young_profile_date_descending", youngDescending,
                     "sqlite3_shell_young_profile_date_descending", shellYoungDescending);
    printBesideShell("history_old_profile_newest_first", oldNewest, "sqlite3_shell_old_profile_newest_first",
                     shellOldNewest);
    printTiming("history_old_profile_item", oldItem);
    print("history_young_profile_first_rows", youngRows, "rows");
    print("history_old_profile_first_rows", oldRows, "rows");
    print("history_profile_rows_total", double(generator.rankRowCount() / 2), "rows");
    print("history_rows_after_open", firstRows, "rows");
    print("history_rows_after_scrolling", scrolledRows, "rows");
    print("history_resident_before", beforeMb, "MB");
    print("history_peak_after_open", openedPeakMb, "MB");
    print("history_peak_after_scrolling", scrolledPeakMb, "MB");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    return 0;
}

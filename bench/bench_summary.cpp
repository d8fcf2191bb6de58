// The main window's summary table of one large profile: 1,000 keywords on 20
// catalogue entries checked daily for 365 days (7.3 million rank rows) beside
// 30 small profiles. Times a forced rebuild of the table with a comparison
// period of 7 days and the best column shown, and one sort of a rank column,
// and prints the statements the rebuild ran; beside it the sqlite3 shell runs
// the same best-rank and days-ago queries for the same keywords on the file.
// Figures are the best of several runs (median beside): the machine is shared.
//
//   bench_summary [--keep PATH]   keep the rank database at PATH and use it again

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "app/MainWindow.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestEnvironment.h"
#include "views/KeywordsSummaryTable.h"
#include "views/SummaryInfoBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeWidget>

#include <cstdio>

using namespace BenchTools;

int main(int argc, char *argv[])
{
    // Warnings are shown.
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Defaults,
                                         "pollwick.*.debug=false;pollwick.*.info=false;qt.*=false");
    TestEnvironment &env = program.env();
    ProgramOptions *options = ProgramOptions::instance();
    options->setCheckForUpdatesOnStartup(false);
    options->setCustomizedDifDays(7);
    options->setIsShowBestColumnInSummaryTable(true);
    options->setNewsUrl(QString());
    options->save();

    const QString file = largeProfileYear(QCoreApplication::arguments(), env, QStringLiteral("summary.db"));
    if (file.isEmpty())
        return 1;

    SqlDb::createInstance(file);
    MainWindow window;
    window.resize(1200, 800);
    if (!startMainWindow(window, 900))
        return 1;
    const QString url = RankFixtureGenerator::profileUrl(0);
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    const QList<QTreeWidgetItem *> items = tree->findItems(url, Qt::MatchExactly);
    if (items.isEmpty()) {
        std::fprintf(stderr, "the large profile is not in the profile tree\n");
        return 1;
    }
    tree->setCurrentItem(items.constFirst());
    auto *table = window.findChild<KeywordsSummaryTable *>();
    auto *model = table ? qobject_cast<QStandardItemModel *>(table->model()) : nullptr;
    auto *bar = window.findChild<SummaryInfoBar *>();
    if (!table || !model || !bar || model->rowCount() != largeProfileYearSize().keywords) {
        std::fprintf(stderr, "no summary of the large profile\n");
        return 1;
    }

    StatementCounter counter;
    qint64 statements = 0;
    const Timing rebuild = timeRuns(3, [&] {
        counter.reset();
        emit bar->needRefreshData();
        statements = counter.count();
    });
    print("summary_rows", model->rowCount(), "rows");
    print("summary_columns", model->columnCount(), "columns");
    print("summary_rebuild", rebuild.best, "ms");
    print("summary_rebuild_median", rebuild.median, "ms");
    print("summary_rebuild_statements", double(statements), "statements");

    // The first Google column: a rank column.
    Qt::SortOrder order = Qt::DescendingOrder;
    const Timing sort = timeRuns(5, [&] {
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        table->sortByColumn(1, order);
    });
    print("summary_sort_rank_column", sort.best, "ms");
    print("summary_sort_rank_column_median", sort.median, "ms");

    // The shell: per keyword the best ranks and the ranks 7 days before the
    // newest check, as the rebuild asks them.
    const QDate then = RankFixtureGenerator(largeProfileYearSize()).lastDay().addDays(-7);
    const QString from = literal(QString(then.toString(Qt::ISODate) + QLatin1String(" 00:00:00")));
    const QString to = literal(QString(then.addDays(1).toString(Qt::ISODate) + QLatin1String(" 00:00:00")));
    QString script;
    for (int k = 0; k < largeProfileYearSize().keywords; ++k) {
        const QString keyword = literal(RankFixtureGenerator::keywordText(0, k));
        script += QStringLiteral("SELECT engine_name, language, MIN(nup_rank) FROM engines WHERE +pro_url=%1 AND "
                                 "keyword_id=%2 AND engine_name IS NOT NULL AND language IS NOT NULL AND "
                                 "typeof(nup_rank)<>'text' AND nup_rank<>0 AND nup_rank<>-1 GROUP BY engine_name, "
                                 "language;\n"
                                 "SELECT engine_name, language, nup_rank FROM engines WHERE +pro_url=%1 AND "
                                 "keyword_id=%2 AND engine_name IS NOT NULL AND language IS NOT NULL AND "
                                 "nup_time>=%3 AND nup_time<=%4 ORDER BY id DESC;\n")
                      .arg(literal(url), keyword, from, to);
    }
    const double shell = shellBestMs(file, script);
    print("sqlite3_shell_best_and_days_ago", shell, "ms");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    if (shell > 0)
        print("ratio_summary_rebuild", rebuild.best / shell, "x");
    printPlan("plan_keyword_best_ranks",
              QStringLiteral("SELECT engine_name, language, MIN(nup_rank) AS best FROM engines WHERE +pro_url=? AND "
                             "keyword_id=? AND engine_name IS NOT NULL AND language IS NOT NULL AND "
                             "typeof(nup_rank)<>'text' AND nup_rank<>0 AND nup_rank<>-1 GROUP BY engine_name, "
                             "language"),
              {url, RankFixtureGenerator::keywordText(0, 3)});
    window.close();
    return 0;
}

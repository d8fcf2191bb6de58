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
// (4) a young profile, its 21,000 rows from the last three weeks, in a file
//     of 692,000 older rows of other profiles: a click on "Update Date",
//     ascending and descending, beside the shell reading the same rows;
// (5) an old profile of 24,000 rows two years before a file's 692,000 newer
//     rows: its rows newest first (the table's order before a click, as the
//     profile item shows it), beside the shell reading the same rows;
// (6) a profile of 21,000 rows checked together with 199 others of its size,
//     0.5 % of the 4.2 million rows of its time span: the rows of each batch,
//     one batch, and the whole scroll from the first screen to the last row,
//     beside the shell reading the same rows in 256-row pages (each page
//     going on from the last row of the one before);
// (7) a profile of 1,000,000 rows whose days lie between blocks of 5,000
//     checks of another profile: a batch, and a scroll of 100 batches, beside
//     the shell reading a page of the same rows;
// (8) a click on "Rank" on a profile of 365,000 rows, half of them with a time
//     in another form ("yyyy-MM-dd hh:mm", as older versions left some),
//     beside the shell reading the first rows of that order;
// (9) three profiles of 45,990 rows in one file, checked on all 438 catalogue
//     entries, on 70 (three of whose areas are stored as other tools may
//     leave them: NULL beside '', bytes that are no UTF-8) and on one: the
//     profile item selected (with the
//     statements it runs), one batch and the whole scroll, each beside the
//     shell, and the whole scroll of many entries against one;
// (10) the Rank click of (3) on its file, whose keywords added before their
//     first check hold empty times, beside the same file with those times
//     filled, with the peak memory at each click.
// The shell reads the same 256-row pages as the program in time order, each
// going on from the last row of the page before, in each way it can: its own
// plan of the plain statement, the walk along the time index, and the merge
// of the profile's catalogue entries along the profile index. Each is
// printed, and the ratio is taken to the fastest. A page's time is that of
// one statement in a shell that runs it several times, and the shell's own
// start is taken off the History reads' figures: a page takes less. Beside a
// profile item's figures, the shell's read of the engine list the item fills.
// With every file, the plans of the statements a profile item reads with and
// of the shell's.
// A quick run has smaller files: (6) 2,000 rows among 400,000, (7) 6,000 rows
// between blocks of 4,200, (8) 20,200 rows, (9) 15,330 rows a profile.
// Figures are the best of several runs (medians beside them): the machine is
// shared.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "dialogs/DialogDetail.h"
#include "dialogs/DialogProfileManager.h"
#include "dialogs/RankRowsModel.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/RowStatement.h"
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

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numeric>

#include <malloc.h>

#include <sqlite3.h>

using namespace BenchTools;

namespace {

// The columns a History batch reads.
QString shownColumns()
{
    return QStringLiteral("nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url, id");
}

// The ways the shell can read a page of a profile's rows in time order: its
// own plan of the plain statement, the walk along engine_time_index (the
// unary plus keeps SQLite off the profile's index), and the merge of the
// profile's catalogue entries, each in time order along engine_profile_index.
enum class Plan { Own, TimeIndex, Entries };
constexpr std::array<Plan, 3> kPlans{Plan::Own, Plan::TimeIndex, Plan::Entries};

const char *planName(Plan plan)
{
    switch (plan) {
    case Plan::Own:
        return "own_plan";
    case Plan::TimeIndex:
        return "time_index";
    case Plan::Entries:
        break;
    }
    return "entries_merge";
}

// A profile's rows in a time order, in the 256-row pages the program reads:
// each page goes on from the last row of the page before.
struct Pages
{
    QString url;
    bool ascending = false;
    // Each catalogue entry of the profile as a condition on its stored values.
    QStringList entries;
    // Each page's condition past the page before; none for the first.
    QStringList after;
};

// Reads up to `count` pages' bounds and the entries from the open file.
Pages readPages(const QString &url, bool ascending, int count)
{
    Pages pages;
    pages.url = url;
    pages.ascending = ascending;
    QSqlQuery entries(SqlDb::instance()->database());
    entries.setForwardOnly(true);
    // Each value as SQLite itself writes it, a text by its stored bytes, so
    // that one not in UTF-8 finds its rows.
    const auto stored = [](const char *column) {
        return QStringLiteral("CASE typeof(%1) WHEN 'text' THEN 'CAST(X''' || hex(%1) || ''' AS TEXT)' ELSE quote(%1) "
                              "END")
            .arg(QLatin1String(column));
    };
    entries.prepare(QStringLiteral("SELECT %1, %2 FROM (SELECT DISTINCT engine_name AS e, language AS l FROM engines "
                                   "WHERE pro_url=?) ORDER BY e, l")
                        .arg(stored("e"), stored("l")));
    entries.addBindValue(url);
    entries.exec();
    while (entries.next()) {
        pages.entries.append(QStringLiteral(" AND engine_name IS %1 AND language IS %2")
                                 .arg(entries.value(0).toString(), entries.value(1).toString()));
    }
    const QString direction = QLatin1String(ascending ? "ASC" : "DESC");
    QSqlQuery bounds(SqlDb::instance()->database());
    bounds.setForwardOnly(true);
    bounds.prepare(
        QStringLiteral("SELECT nup_time, id FROM engines WHERE pro_url=? ORDER BY nup_time %1, id %1").arg(direction));
    bounds.addBindValue(url);
    bounds.exec();
    pages.after.append(QString());
    for (int row = 1; pages.after.size() < count && bounds.next(); ++row) {
        if (row % 256 == 0)
            pages.after.append(
                QStringLiteral(" AND (nup_time, id) %1 (%2, %3)")
                    .arg(QLatin1String(ascending ? ">" : "<"), literal(bounds.value(0)), literal(bounds.value(1))));
    }
    return pages;
}

// One page as the plan reads it.
QString pageStatement(const Pages &pages, Plan plan, int page)
{
    const QString direction = QLatin1String(pages.ascending ? "ASC" : "DESC");
    const QString order = QStringLiteral(" ORDER BY nup_time %1, id %1 LIMIT 256").arg(direction);
    const QString select = QStringLiteral("SELECT %1 FROM engines WHERE ").arg(shownColumns());
    const QString profile = QStringLiteral("pro_url=") + literal(pages.url);
    const QString &after = pages.after.at(page);
    if (plan == Plan::Own)
        return select + profile + after + order;
    if (plan == Plan::TimeIndex)
        return select + QLatin1Char('+') + profile + after + order;
    // One compound statement: SQLite takes up to 500 parts, the catalogue
    // holds 438 entries.
    QStringList arms;
    for (const QString &entry : pages.entries)
        arms.append(select + profile + entry + after);
    return arms.join(QStringLiteral(" UNION ALL ")) + order;
}

// The shell's time of each plan, and the fastest.
struct ShellPlans
{
    std::array<double, kPlans.size()> ms{};

    std::size_t fastest() const { return std::size_t(std::min_element(ms.cbegin(), ms.cend()) - ms.cbegin()); }
    double best() const { return ms[fastest()]; }
};

// The shell's own start on the file, taken off its figures of History reads:
// a page takes less than the start.
double shellStart(const QString &file)
{
    static QHash<QString, double> starts;
    const auto found = starts.constFind(file);
    return found != starts.cend() ? *found : *starts.insert(file, shellStartMs(file));
}

// The best of a quick run's two runs of the script, or of three, without the
// shell's start.
double shellReadMs(const QString &file, const QString &script, double first = -1)
{
    double best = first >= 0 ? first : shellMs(file, script);
    for (int i = 1; i < scaled(3, 2); ++i)
        best = std::min(best, shellMs(file, script));
    return std::max(best - shellStart(file), 0.0);
}

// One statement's time: run again in one shell until its runs take long
// beside the shell's start and its changes, and the time of one run taken.
double shellStatementMs(const QString &file, const QString &statement)
{
    const QString script = statement + QStringLiteral(";\n");
    const double enough = scaled(100, 20);
    int repeats = 1;
    double ms = shellMs(file, script);
    while (ms - shellStart(file) < enough && repeats < 1000) {
        const double each = std::max((ms - shellStart(file)) / repeats, enough / 1000);
        repeats = std::min(1000, std::max(repeats * 2, int(std::ceil(1.2 * enough / each))));
        ms = shellMs(file, script.repeated(repeats));
    }
    return shellReadMs(file, script.repeated(repeats), ms) / repeats;
}

// One page.
ShellPlans shellPage(const QString &file, const Pages &pages, int page)
{
    ShellPlans plans;
    for (std::size_t i = 0; i < kPlans.size(); ++i)
        plans.ms[i] = shellStatementMs(file, pageStatement(pages, kPlans[i], page));
    return plans;
}

// Every page from `first` to the profile's last row, each once.
ShellPlans shellScroll(const QString &file, const Pages &pages, int first)
{
    ShellPlans plans;
    for (std::size_t i = 0; i < kPlans.size(); ++i) {
        QString script;
        for (int page = first; page < pages.after.size(); ++page)
            script += pageStatement(pages, kPlans[i], page) + QStringLiteral(";\n");
        plans.ms[i] = shellReadMs(file, script);
    }
    return plans;
}

// Prints a plan as printPlan does, each step that repeats (as the merge's
// arms do) once with its count.
void printFoldedPlan(const QByteArray &name, const QString &statement)
{
    QStringList steps;
    QList<int> counts;
    for (const QString &step : queryPlan(statement, {})) {
        const qsizetype at = steps.indexOf(step);
        if (at >= 0) {
            ++counts[at];
        } else {
            steps.append(step);
            counts.append(1);
        }
    }
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (counts.at(i) > 1)
            steps[i] += QStringLiteral(" (%1 times)").arg(counts.at(i));
    }
    printText(QByteArray("plan " + name).constData(), steps.join(QLatin1String(" | ")));
}

// The plans of each way to read a page, on the open file.
void printPagePlans(const char *set, const Pages &pages, int page)
{
    for (const Plan plan : kPlans)
        printFoldedPlan(QByteArray("shell ") + set + " (" + planName(plan) + ")", pageStatement(pages, plan, page));
}

// The plans of the statements History reads a profile's rows with, on the
// open file, as the program prepared them: the profile item newest first and
// on, by date ascending, with one engine chosen, and one of its keywords.
void printEntryPlans(const char *file, const QString &profile)
{
    QSqlQuery keyword(SqlDb::instance()->database());
    keyword.prepare(QStringLiteral("SELECT keyword_id FROM engines WHERE pro_url=? LIMIT 1"));
    keyword.addBindValue(profile);
    if (!keyword.exec() || !keyword.next())
        return;
    const QString profileItem = QStringLiteral("pro_url=?");
    RankRowsModel newest(profileItem, {profile}, false, nullptr, true);
    newest.fetchMore({});
    RankRowsModel ascending(profileItem, {profile}, false, nullptr, true);
    ascending.sort(0, Qt::AscendingOrder);
    ascending.fetchMore({});
    RankRowsModel oneEngine(QStringLiteral("pro_url=? AND engine_name=?"), {profile, QStringLiteral("Google")}, false,
                            nullptr, true);
    oneEngine.fetchMore({});
    RankRowsModel ofKeyword(QStringLiteral("pro_url=? AND keyword_id=?"), {profile, keyword.value(0)}, false);
    ofKeyword.fetchMore({});
    // The models keep their statements prepared on the connection while they live.
    sqlite3 *db = RowStatement::handleOf(SqlDb::instance()->database());
    QStringList statements;
    for (sqlite3_stmt *statement = sqlite3_next_stmt(db, nullptr); statement;
         statement = sqlite3_next_stmt(db, statement)) {
        const QString text = QString::fromUtf8(sqlite3_sql(statement));
        if (text.contains(QLatin1String(" FROM engines WHERE (")) && !statements.contains(text))
            statements.append(text);
    }
    statements.sort();
    static const QRegularExpression idList(QStringLiteral("id IN \\(\\?(, \\?)*\\)"));
    for (const QString &statement : std::as_const(statements)) {
        QString shown = statement;
        shown.replace(idList, QStringLiteral("id IN (?, ...)"));
        printPlan(QByteArray(QByteArray("history (") + file + ") " + shown.toUtf8()).constData(), statement,
                  QVariantList(statement.count(QLatin1Char('?'))));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // Warnings are shown.
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Defaults,
                                         "pollwick.*.debug=false;qt.qpa.*=false");
    TestEnvironment &env = program.env();
    ProgramOptions::instance()->setDefaultDateRange(4);

    // A quick run's profiles have 40 keywords on 5 entries for 101 days,
    // 20,200 rows each.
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
    const QString columns = shownColumns();
    // Statements no batch runs any more: a profile's batches merge its entries.
    printText("plan history walk window", QStringLiteral("not run"));
    printText("plan history next ids", QStringLiteral("not run"));
    printEntryPlans("first file", url);
    printPlan("history rank order", QStringLiteral("SELECT id, nup_time, nup_rank FROM engines WHERE (pro_url=?)"),
              {url});
    printPlan("history keyword order", QStringLiteral("SELECT id, nup_time, keyword_id FROM engines WHERE (pro_url=?)"),
              {url});
    printPlan("history rows by id", QStringLiteral("SELECT %1 FROM engines WHERE id IN (?, ?)").arg(columns), {1, 2});
    const Pages firstPages = readPages(url, false, 1);
    printPagePlans("history first rows", firstPages, 0);
    // The shell orders the keywords by their bytes: it knows no locale order.
    // No index holds a profile's rows by rank or keyword, so its own plan is
    // the one way to read these.
    const auto sortStatement = [&](const char *key) {
        return QStringLiteral("SELECT %1 FROM engines WHERE pro_url=%2 ORDER BY %3, nup_time DESC, id DESC LIMIT %4")
            .arg(columns, literal(url), QLatin1String(key))
            .arg(firstRows);
    };
    const char *rankKey = "ifnull(nup_rank, -9223372036854775807)";
    const char *keywordKey = "ifnull(keyword_id, '')";
    printPlan("shell sort by rank first rows", sortStatement(rankKey), {});
    printPlan("shell sort by keyword first rows", sortStatement(keywordKey), {});
    SqlDb::destroyInstance();

    // (4) and (5): one profile above the threshold beside many rows of other
    // profiles, older or newer than its own. Older rows are written first, as
    // years of use leave them.
    const auto besideOthers = [&](const QString &name, const RankFixtureGenerator::Size &profile,
                                  const QDate &profileDay, const RankFixtureGenerator::Size &others,
                                  const QDate &othersDay) {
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
    // A file of one profile's rows up to the last day, and what `more` adds.
    const auto oneProfile = [&](const QString &name, const RankFixtureGenerator::Size &profile,
                                const std::function<bool(QSqlDatabase, QString *)> &more) {
        const QString path = env.filePath(name);
        SqlDb *ranks = SqlDb::createInstance(path);
        const RankFixtureGenerator rows(profile, lastDay);
        QString why;
        if (!ranks->isOpen() || !rows.write(ranks->database(), &why) || !more(ranks->database(), &why)) {
            std::fprintf(stderr, "fixture %s: %s\n", qPrintable(name), qPrintable(why));
            return QString();
        }
        std::printf("fixture %s: %lld rows of the profile\n", qPrintable(name), rows.rankRowCount());
        return path;
    };
    const auto twoAges = [&](const QString &name, const RankFixtureGenerator::Size &profile, const QDate &profileDay,
                             const QDate &othersDay) {
        const RankFixtureGenerator::Size others{scaled(20, 4), scaled(50, 25), 4, scaled(173, 50), 0, 0, 1};
        return besideOthers(name, profile, profileDay, others, othersDay);
    };
    const auto profileTable = [&](DialogDetail &dialog, const QString &profile) {
        dialog.setWindowState(Qt::WindowNoState);
        dialog.resize(1200, 800);
        dialog.setProfileUrls(SqlDb::instance()->getProfileUrls());
        dialog.setChartMaxRank(100);
        dialog.show();
        QApplication::processEvents();
        auto *profiles = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        profiles->setCurrentItem(profiles->findItems(profile, Qt::MatchExactly).value(0));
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
        QTableView *view = profileTable(dialog, url);
        youngRows = view->model()->rowCount();
        const auto dateClick = [&](Qt::SortOrder order) {
            return timeRuns(
                5, [&] { view->sortByColumn(0, order); }, [&] { view->sortByColumn(-1, Qt::AscendingOrder); });
        };
        youngAscending = dateClick(Qt::AscendingOrder);
        youngDescending = dateClick(Qt::DescendingOrder);
    }
    printEntryPlans("young profile among older rows", url);
    const Pages youngAscendingPages = readPages(url, true, 1);
    const Pages youngDescendingPages = readPages(url, false, 1);
    printPagePlans("young profile date ascending", youngAscendingPages, 0);
    printPagePlans("young profile date descending", youngDescendingPages, 0);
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
        QTableView *view = profileTable(dialog, url);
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
    printEntryPlans("old profile among newer rows", url);
    const Pages oldPages = readPages(url, false, 1);
    printPagePlans("old profile newest first", oldPages, 0);
    SqlDb::destroyInstance();

    // Reading a profile item as the user scrolls: the first batch, then one
    // batch per scroll to the bottom, each timed, with the rows it added.
    struct Scroll
    {
        QList<int> rows;
        QList<double> ms;
    };
    const auto scrollOn = [](QTableView *view, int batches) {
        Scroll scroll;
        QAbstractItemModel *model = view->model();
        scroll.rows.append(model->rowCount());
        while (model->canFetchMore({}) && scroll.ms.size() < batches) {
            const int before = model->rowCount();
            QElapsedTimer timer;
            timer.start();
            model->fetchMore({});
            scroll.ms.append(elapsedMs(timer));
            scroll.rows.append(model->rowCount() - before);
        }
        return scroll;
    };
    // The profile item selected again, after one of its keywords: its first
    // batch alone is read.
    const auto reselect = [&](DialogDetail &dialog, const QString &profileUrl) {
        auto *profiles = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        QTreeWidgetItem *profile = profiles->findItems(profileUrl, Qt::MatchExactly).value(0);
        profiles->setCurrentItem(profile->child(0));
        profiles->setCurrentItem(profile);
    };
    // (6) The profile a two-hundredth of the file's rows.
    const RankFixtureGenerator::Size share{1, 40, 5, scaled(105, 10), 0, 0, 0};
    const RankFixtureGenerator::Size shareOthers{199, 40, 5, scaled(105, 10), 0, 0, 1};
    const QString shareFile = besideOthers(QStringLiteral("share.db"), share, lastDay, shareOthers, lastDay);
    if (shareFile.isEmpty())
        return 1;
    Timing shareBatch;
    Timing shareWhole;
    Scroll shareScroll;
    Pages sharePages;
    {
        DialogDetail dialog;
        QTableView *view = profileTable(dialog, url);
        shareBatch = timeRuns(
            5, [&] { view->model()->fetchMore({}); }, [&] { reselect(dialog, url); });
        shareWhole = timeRuns(
            3, [&] { shareScroll = scrollOn(view, std::numeric_limits<int>::max()); }, [&] { reselect(dialog, url); });
        sharePages = readPages(url, false, std::numeric_limits<int>::max());
        printEntryPlans("profile of 0.5 % share", url);
        printPagePlans("history page (profile of 0.5 % share)", sharePages, 1);
        printPlan("shell history page (profile of 0.5 % share)",
                  QStringLiteral("SELECT %1 FROM engines WHERE pro_url=? AND (nup_time, id) < (?, ?) ORDER BY nup_time "
                                 "DESC, id DESC LIMIT 256")
                      .arg(columns),
                  {url, lastDay.toString(QStringLiteral("yyyy-MM-dd 12:00:00")), 0});
    }
    SqlDb::destroyInstance();

    // (7) The profile of a million rows, its days between blocks of other rows.
    const RankFixtureGenerator::Size blocks{1, scaled(250, 40), scaled(10, 5), scaled(400, 30), 0, 0, 0};
    const int blockRows = scaled(5000, 4200);
    const QString blocksFile = oneProfile(QStringLiteral("blocks.db"), blocks, [&](QSqlDatabase ranks, QString *why) {
        return RankFixtureGenerator::writeNoonBlocks(ranks, QStringLiteral("www.blocks.example.com"), blockRows, why);
    });
    if (blocksFile.isEmpty())
        return 1;
    Timing blocksBatch;
    Scroll blocksScroll;
    Pages blocksPages;
    {
        DialogDetail dialog;
        QTableView *view = profileTable(dialog, url);
        blocksBatch = timeRuns(
            5, [&] { view->model()->fetchMore({}); }, [&] { reselect(dialog, url); });
        reselect(dialog, url);
        blocksScroll = scrollOn(view, scaled(100, 20));
        blocksPages = readPages(url, false, 2);
        printEntryPlans("profile between blocks", url);
        printPagePlans("history page (profile between blocks)", blocksPages, 1);
    }
    SqlDb::destroyInstance();

    // (8) Half the profile's times in another form.
    const RankFixtureGenerator::Size forms{1, scaled(100, 40), scaled(10, 5), scaled(365, 101), 0, 0, 0};
    const QString formsFile = oneProfile(QStringLiteral("forms.db"), forms, [](QSqlDatabase ranks, QString *why) {
        QSqlQuery update(ranks);
        if (update.exec(QStringLiteral(
                "UPDATE engines SET nup_time = substr(nup_time, 1, 16) WHERE id % 2 = 0 AND nup_time <> ''")))
            return true;
        *why = update.lastError().text();
        return false;
    });
    if (formsFile.isEmpty())
        return 1;
    Timing formsRankSort;
    {
        DialogDetail dialog;
        QTableView *view = profileTable(dialog, url);
        formsRankSort = timeRuns(
            3, [&] { view->sortByColumn(5, Qt::AscendingOrder); }, [&] { view->sortByColumn(-1, Qt::AscendingOrder); });
    }
    SqlDb::destroyInstance();

    // (9) Three profiles of one number of rows in one file, checked on every
    // catalogue entry, on 70 and on one: the profile item selected (its first
    // batch, with the statements it runs), one batch, and the whole scroll.
    struct EntriesSet
    {
        EntriesSet(const char *setName, const RankFixtureGenerator::Size &setSize)
            : name(setName)
            , size(setSize)
        {}

        const char *name;
        RankFixtureGenerator::Size size;
        qint64 rows = 0;
        Timing item;
        qint64 itemStatements = 0;
        Timing batch;
        Timing whole;
        Scroll scroll;
        Pages pages;
    };
    // 45,990 rows each (a quick run: 15,330).
    std::array<EntriesSet, 3> entrySets{
        EntriesSet("438_entries", {1, scaled(7, 5), 438, scaled(15, 7), 0, 0, 0}),
        EntriesSet("70_entries", {1, scaled(9, 3), 70, 73, 0, 0, 1}),
        EntriesSet("1_entry", {1, 105, 1, scaled(438, 146), 0, 0, 2}),
    };
    const QString entriesFile = env.filePath(QStringLiteral("entries.db"));
    {
        SqlDb *ranks = SqlDb::createInstance(entriesFile);
        for (EntriesSet &set : entrySets) {
            const RankFixtureGenerator rows(set.size, lastDay);
            QString why;
            if (!ranks->isOpen() || !rows.write(ranks->database(), &why)) {
                std::fprintf(stderr, "fixture entries.db: %s\n", qPrintable(why));
                return 1;
            }
            set.rows = rows.rankRowCount();
            // The areas of three Google entries of the 70 as other tools may
            // have stored them: NULL beside '', and bytes that are no UTF-8.
            if (set.size.entries == 70) {
                QStringList google = rows.entries().filter(QRegularExpression(QStringLiteral("^Google_")));
                QSqlQuery odd(ranks->database());
                const QStringList areas{QStringLiteral("NULL"), QStringLiteral("''"),
                                        QStringLiteral("CAST(X'4DFC6E6368656E' AS TEXT)")};
                for (qsizetype i = 0; i < areas.size() && i < google.size(); ++i) {
                    odd.prepare(QStringLiteral("UPDATE engines SET language = %1 WHERE pro_url = ? AND engine_name = "
                                               "'Google' AND language = ?")
                                    .arg(areas.at(i)));
                    odd.addBindValue(RankFixtureGenerator::profileUrl(set.size.firstProfile));
                    odd.addBindValue(google.at(i).mid(int(qstrlen("Google_"))));
                    if (!odd.exec()) {
                        std::fprintf(stderr, "fixture entries.db: %s\n", qPrintable(odd.lastError().text()));
                        return 1;
                    }
                }
            }
            std::printf("fixture entries.db: %lld rows of the profile on %s\n", set.rows, set.name);
        }
    }
    for (EntriesSet &set : entrySets) {
        const QString profile = RankFixtureGenerator::profileUrl(set.size.firstProfile);
        DialogDetail dialog;
        QTableView *view = profileTable(dialog, profile);
        auto *profiles = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        QTreeWidgetItem *item = profiles->findItems(profile, Qt::MatchExactly).value(0);
        StatementCounter statements;
        set.item = timeRuns(
            5,
            [&] {
                profiles->setCurrentItem(item);
                set.itemStatements = statements.count();
            },
            [&] {
                profiles->setCurrentItem(item->child(0));
                statements.reset();
            });
        set.batch = timeRuns(
            5, [&] { view->model()->fetchMore({}); }, [&] { reselect(dialog, profile); });
        set.whole = timeRuns(
            3, [&] { set.scroll = scrollOn(view, std::numeric_limits<int>::max()); },
            [&] { reselect(dialog, profile); });
        set.pages = readPages(profile, false, std::numeric_limits<int>::max());
        const QByteArray name = QByteArray("profile on ") + set.name;
        printEntryPlans(name.constData(), profile);
        printPagePlans(QByteArray("history page (" + name + ")").constData(), set.pages, 1);
    }
    SqlDb::destroyInstance();

    // (10) A Rank click on the first file's profile, with the empty times of
    // its keywords added before their first check, beside the same file with
    // those times filled in the usual form; in turns, so that a change in the
    // machine's load falls on both.
    const QString filledFile = env.filePath(QStringLiteral("dialogs-filled.db"));
    qint64 emptyTimes = 0;
    {
        if (!QFile::copy(file, filledFile)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(file));
            return 1;
        }
        SqlDb *ranks = SqlDb::createInstance(filledFile);
        QSqlQuery query(ranks->database());
        if (!query.exec(QStringLiteral("SELECT count(*), sum(nup_time = '' AND pro_url = %1) FROM engines")
                            .arg(literal(url))) ||
            !query.next() || query.value(0).toLongLong() != generator.rankRowCount()) {
            std::fprintf(stderr, "the copy of %s does not hold its rows\n", qPrintable(file));
            return 1;
        }
        emptyTimes = query.value(1).toLongLong();
        // A time before the first check, unique with each keyword and entry.
        if (!query.exec(
                QStringLiteral("UPDATE engines SET nup_time = %1 WHERE nup_time = ''")
                    .arg(literal(generator.firstDay().addDays(-1).toString(QStringLiteral("yyyy-MM-dd 08:00:00")))))) {
            std::fprintf(stderr, "fill: %s\n", qPrintable(query.lastError().text()));
            return 1;
        }
        SqlDb::destroyInstance();
    }
    struct Click
    {
        QList<double> best;
        QList<double> median;
        // The peak at the click, and its growth over the memory before it.
        double peakMb = std::numeric_limits<double>::max();
        double growthMb = std::numeric_limits<double>::max();
    };
    const auto rankClick = [&](const QString &path, Click &click) {
        SqlDb::createInstance(path);
        {
            DialogDetail dialog;
            QTableView *view = profileTable(dialog, url);
            const Timing timing = timeRuns(
                3, [&] { view->sortByColumn(5, Qt::AscendingOrder); },
                [&] { view->sortByColumn(-1, Qt::AscendingOrder); });
            click.best.append(timing.best);
            click.median.append(timing.median);
            view->sortByColumn(-1, Qt::AscendingOrder);
            // Memory freed before, kept by the allocator, would hide the
            // click's own.
            malloc_trim(0);
            const double before = residentMb();
            resetPeak();
            view->sortByColumn(5, Qt::AscendingOrder);
            const double peak = peakMb();
            if (peak - before < click.growthMb) {
                click.peakMb = peak;
                click.growthMb = peak - before;
            }
        }
        SqlDb::destroyInstance();
    };
    Click usualClick;
    Click filledClick;
    for (int round = 0; round < scaled(3, 2); ++round) {
        rankClick(file, usualClick);
        rankClick(filledFile, filledClick);
    }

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
    const double shellAverage = shellBestMs(file, averageScript);
    const double shellBands = shellBestMs(file, bandScript);
    const ShellPlans shellHistory = shellPage(file, firstPages, 0);
    // A profile item also fills the engine list with the profile's engines,
    // read from all its rows in the profile index: beside the first page, what
    // the selection reads.
    const auto engineNames = [](const QString &profile) {
        return QStringLiteral("SELECT engine_name, MIN(id) AS first_id FROM engines WHERE pro_url=%1 GROUP BY "
                              "engine_name ORDER BY first_id")
            .arg(literal(profile));
    };
    const double shellEngineNames = shellStatementMs(file, engineNames(url));
    const double shellRankSort = shellStatementMs(file, sortStatement(rankKey));
    const double shellKeywordSort = shellStatementMs(file, sortStatement(keywordKey));
    const ShellPlans shellYoungAscending = shellPage(youngFile, youngAscendingPages, 0);
    const ShellPlans shellYoungDescending = shellPage(youngFile, youngDescendingPages, 0);
    const ShellPlans shellOldNewest = shellPage(oldFile, oldPages, 0);
    const ShellPlans shellShareOnePage = shellPage(shareFile, sharePages, 1);
    const ShellPlans shellShareAllPages = shellScroll(shareFile, sharePages, 1);
    const ShellPlans shellBlocksPage = shellPage(blocksFile, blocksPages, 1);
    const double shellFormsRankSort = shellStatementMs(formsFile, sortStatement(rankKey));
    struct EntriesShell
    {
        double engineNames = 0;
        ShellPlans firstPage;
        ShellPlans onePage;
        ShellPlans allPages;
    };
    std::array<EntriesShell, entrySets.size()> entriesShell;
    for (std::size_t i = 0; i < entrySets.size(); ++i) {
        entriesShell[i] = {shellStatementMs(entriesFile, engineNames(entrySets[i].pages.url)),
                           shellPage(entriesFile, entrySets[i].pages, 0), shellPage(entriesFile, entrySets[i].pages, 1),
                           shellScroll(entriesFile, entrySets[i].pages, 1)};
    }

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
    // The shell's fastest plan under the shell's name, each plan beside it,
    // and the ratio to the fastest.
    const auto printShell = [&](const char *name, double best, const char *shellName, const ShellPlans &shell) {
        const QByteArray shellFigure(shellName);
        print(shellName, shell.best(), "ms");
        for (std::size_t i = 0; i < kPlans.size(); ++i)
            print(QByteArray(shellFigure + '_' + planName(kPlans[i])).constData(), shell.ms[i], "ms");
        printText(QByteArray(shellFigure + "_fastest").constData(), QLatin1String(planName(kPlans[shell.fastest()])));
        print(QByteArray(QByteArray("ratio_") + name).constData(), best / shell.best(), "x");
    };
    const auto printBesidePlans = [&](const char *name, const Timing &timing, const char *shellName,
                                      const ShellPlans &shell) {
        printTiming(name, timing);
        printShell(name, timing.best, shellName, shell);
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
    printShell("history_profile_all", profileItem.best, "sqlite3_shell_history_first_rows", shellHistory);
    print("sqlite3_shell_history_profile_engine_names", shellEngineNames, "ms");
    printBesideShell("history_sort_by_rank", rankSort, "sqlite3_shell_sort_by_rank_first_rows", shellRankSort);
    printBesideShell("history_sort_by_keyword", keywordSort, "sqlite3_shell_sort_by_keyword_first_rows",
                     shellKeywordSort);
    printTiming("history_batch_by_rank", rankBatch);
    printTiming("history_batch_by_keyword", keywordBatch);
    printTiming("history_batch_unsorted", unsortedBatch);
    print("ratio_history_batch_by_rank", rankBatch.best / unsortedBatch.best, "x");
    print("ratio_history_batch_by_keyword", keywordBatch.best / unsortedBatch.best, "x");
    printBesidePlans("history_young_profile_date_ascending", youngAscending,
                     "sqlite3_shell_young_profile_date_ascending", shellYoungAscending);
    printBesidePlans("history_young_profile_date_descending", youngDescending,
                     "sqlite3_shell_young_profile_date_descending", shellYoungDescending);
    printBesidePlans("history_old_profile_newest_first", oldNewest, "sqlite3_shell_old_profile_newest_first",
                     shellOldNewest);
    printTiming("history_old_profile_item", oldItem);
    const auto sum = [](const QList<int> &rows) { return double(std::accumulate(rows.cbegin(), rows.cend(), 0)); };
    // Every batch but the last.
    const auto fewest = [](const QList<int> &rows) {
        return double(rows.size() > 1 ? *std::min_element(rows.cbegin(), rows.cend() - 1) : rows.value(0));
    };
    const auto worst = [](const QList<double> &ms) {
        return ms.isEmpty() ? 0.0 : *std::max_element(ms.cbegin(), ms.cend());
    };
    printBesidePlans("history_share_one_batch", shareBatch, "sqlite3_shell_share_one_page", shellShareOnePage);
    printBesidePlans("history_share_whole_scroll", shareWhole, "sqlite3_shell_share_whole_scroll_pages",
                     shellShareAllPages);
    print("history_share_rows", sum(shareScroll.rows), "rows");
    print("history_share_batches", double(shareScroll.rows.size()), "batches");
    print("history_share_rows_per_batch_min", fewest(shareScroll.rows), "rows");
    print("history_share_rows_per_batch_mean", sum(shareScroll.rows) / double(shareScroll.rows.size()), "rows");
    print("history_share_batch_worst", worst(shareScroll.ms), "ms");
    print("ratio_history_share_batch_worst", worst(shareScroll.ms) / shellShareOnePage.best(), "x");
    printBesidePlans("history_blocks_one_batch", blocksBatch, "sqlite3_shell_blocks_one_page", shellBlocksPage);
    print("history_blocks_profile_rows", double(RankFixtureGenerator(blocks).rankRowCount()), "rows");
    print("history_blocks_scroll_batches", double(blocksScroll.ms.size()), "batches");
    print("history_blocks_scroll_rows_per_batch_min", fewest(blocksScroll.rows), "rows");
    print("history_blocks_scroll_batch_median", median(blocksScroll.ms), "ms");
    print("history_blocks_scroll_batch_worst", worst(blocksScroll.ms), "ms");
    print("history_blocks_scroll_batches_over_100ms",
          double(std::count_if(blocksScroll.ms.cbegin(), blocksScroll.ms.cend(), [](double ms) { return ms > 100; })),
          "batches");
    printBesideShell("history_sort_by_rank_other_time_forms", formsRankSort,
                     "sqlite3_shell_sort_by_rank_other_time_forms", shellFormsRankSort);
    print("history_other_time_forms_rows", double(RankFixtureGenerator(forms).rankRowCount()), "rows");
    for (std::size_t i = 0; i < entrySets.size(); ++i) {
        const EntriesSet &set = entrySets[i];
        const QByteArray name = QByteArray("history_") + set.name;
        const QByteArray shellName = QByteArray("sqlite3_shell_") + set.name;
        printBesidePlans(QByteArray(name + "_profile_item").constData(), set.item,
                         QByteArray(shellName + "_first_page").constData(), entriesShell[i].firstPage);
        print(QByteArray(name + "_profile_item_statements").constData(), double(set.itemStatements), "statements");
        print(QByteArray(shellName + "_profile_engine_names").constData(), entriesShell[i].engineNames, "ms");
        printBesidePlans(QByteArray(name + "_one_batch").constData(), set.batch,
                         QByteArray(shellName + "_one_page").constData(), entriesShell[i].onePage);
        printBesidePlans(QByteArray(name + "_whole_scroll").constData(), set.whole,
                         QByteArray(shellName + "_whole_scroll_pages").constData(), entriesShell[i].allPages);
        print(QByteArray(name + "_profile_entries").constData(), double(set.pages.entries.size()), "entries");
        print(QByteArray(name + "_rows").constData(), sum(set.scroll.rows), "rows");
        print(QByteArray(name + "_batches").constData(), double(set.scroll.rows.size()), "batches");
        print(QByteArray(name + "_rows_per_batch_min").constData(), fewest(set.scroll.rows), "rows");
        print(QByteArray(name + "_batch_worst").constData(), worst(set.scroll.ms), "ms");
    }
    // Many entries against one, on as many rows.
    const EntriesSet &oneEntry = entrySets.back();
    for (std::size_t i = 0; i + 1 < entrySets.size(); ++i) {
        print(QByteArray(QByteArray("ratio_history_") + entrySets[i].name + "_whole_scroll_to_" + oneEntry.name)
                  .constData(),
              entrySets[i].whole.best / oneEntry.whole.best, "x");
    }
    const auto printClick = [&](const char *name, const Click &click) {
        printTiming(name, {best(click.best), median(click.median)});
        print(QByteArray(QByteArray(name) + "_peak").constData(), click.peakMb, "MB");
        print(QByteArray(QByteArray(name) + "_peak_growth").constData(), click.growthMb, "MB");
    };
    printClick("history_rank_click_usual_file", usualClick);
    printClick("history_rank_click_without_empty_times", filledClick);
    print("history_rank_click_empty_times", double(emptyTimes), "rows");
    print("ratio_history_rank_click_empty_times", best(usualClick.best) / best(filledClick.best), "x");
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

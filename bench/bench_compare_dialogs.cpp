// The competitor manager and the rank comparison window on 20 profiles x 200
// keywords x 5 catalogue entries x 180 days with two competitors per profile
// (3.6 million rank rows), offscreen:
// (1) one rebuild of the competitor table of a 200-keyword profile for one day
//     (a calendar click), beside the sqlite3 shell reading the profile's
//     keywords and each keyword's rows of the day; with resident memory before
//     and after a series of rebuilds;
// (2) one keystroke in the comparison window's keyword field that completes a
//     keyword held by three profiles, chart included, and the profile lookup
//     alone, beside the shell running the lookup.
// Figures are the best of several runs (medians beside them): the machine is
// shared.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "dialogs/DialogCompareRank.h"
#include "dialogs/DialogCompetitorManager.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"
#include "views/MyCalendar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTest>

#include <cstdio>
#include <functional>

using namespace BenchTools;

namespace {

// Gives two more profiles the first profile's keyword with its rank rows, so
// exactly three profiles hold it.
bool shareKeyword(SqlDb *db, const QString &keyword)
{
    const QString source = RankFixtureGenerator::profileUrl(0);
    QStringList targets{RankFixtureGenerator::profileUrl(1), RankFixtureGenerator::profileUrl(2)};
    if (!db->addKeywordsToProfiles({keyword}, targets))
        return false;
    QSqlQuery query(db->database());
    for (const QString &target : targets) {
        query.prepare(QStringLiteral(
            "INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, lup_time, nup_rank, nup_url, "
            "nup_time, pro_url, note, compe) SELECT keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
            "nup_rank, nup_url, nup_time, ?, note, compe FROM engines WHERE pro_url=? AND keyword_id=?"));
        query.addBindValue(target);
        query.addBindValue(source);
        query.addBindValue(keyword);
        if (!query.exec())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Warnings are shown.
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Defaults,
                                         "pollwick.*.debug=false;qt.qpa.*=false");
    TestEnvironment &env = program.env();

    RankFixtureGenerator::Size size;
    size.profiles = scaled(20, 3);
    size.keywords = scaled(200, 10);
    size.entries = 5;
    size.days = scaled(180, 20);
    size.competitors = 2;
    size.proxies = 0;
    const RankFixtureGenerator generator(size);
    const QString file = env.filePath(QStringLiteral("compare.db"));
    SqlDb *db = SqlDb::createInstance(file);
    QString error;
    QElapsedTimer writing;
    writing.start();
    if (!db->isOpen() || !generator.write(db->database(), &error)) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(error));
        return 1;
    }
    print("fixture_rank_rows", double(generator.rankRowCount()), "rows");
    print("fixture_write", elapsedMs(writing), "ms");
    const QString keyword = RankFixtureGenerator::keywordText(0, 0);
    if (!shareKeyword(db, keyword)) {
        std::fprintf(stderr, "fixture: the shared keyword could not be written\n");
        return 1;
    }
    // The write-ahead log is folded in, as the program leaves its file.
    db->foldLog();
    TestClock clock(QDateTime(generator.lastDay(), QTime(12, 0)));
    const QString url = RankFixtureGenerator::profileUrl(0);
    StatementCounter counter;

    // (1) Calendar clicks on the first profile (it has competitor results),
    // alternating between two days so each click reads a day again.
    DialogCompetitorManager manager;
    manager.show();
    QApplication::processEvents();
    auto *calendar = manager.findChild<MyCalendar *>(QStringLiteral("calendarWidget"));
    const QDate days[] = {generator.lastDay().addDays(-1), generator.lastDay().addDays(-2)};
    calendar->setSelectedDate(days[1]);
    QApplication::processEvents();
    const double beforeMb = residentMb();
    int click = 0;
    qint64 rebuildStatements = 0;
    const Timing rebuild = timeRuns(9, [&] {
        counter.reset();
        calendar->setSelectedDate(days[click++ % 2]);
        rebuildStatements = counter.count();
    });
    const int rows = manager.tableModel()->rowCount();
    for (int i = 0; i < 20; ++i)
        calendar->setSelectedDate(days[click++ % 2]);
    QApplication::processEvents();
    const double afterMb = residentMb();

    // (2) The last keystroke of the shared keyword; the default period (one
    // month) draws its chart.
    DialogCompareRank compare;
    compare.show();
    QApplication::processEvents();
    auto *edit = compare.findChild<QLineEdit *>(QStringLiteral("lineEditManuallyEnter"));
    const QString start = keyword.left(keyword.size() - 1);
    const QChar last = keyword.at(keyword.size() - 1);
    qint64 keystrokeStatements = 0;
    const Timing keystroke = timeRuns(
        7,
        [&] {
            QTest::keyClick(edit, last.toLatin1());
            keystrokeStatements = counter.count();
        },
        [&] {
            edit->setText(start);
            counter.reset();
        });
    const int profilesFound = db->getProfilesOfKeyword(keyword).size();
    const Timing lookup = timeRuns(21, [&] { db->getProfilesOfKeyword(keyword); });
    const QString lookupStatement = QStringLiteral("SELECT pro_id FROM keywords WHERE keyword_name=?");
    printPlan("profiles of a keyword", lookupStatement, {keyword});
    SqlDb::destroyInstance();

    // The shell on the same file.
    const QString day = days[0].toString(Qt::ISODate);
    const QString next = days[0].addDays(1).toString(Qt::ISODate);
    QString rebuildScript =
        QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=%1 ORDER BY keyword_name;\n").arg(literal(url));
    for (int k = 0; k < size.keywords; ++k) {
        rebuildScript +=
            QStringLiteral("SELECT * FROM engines WHERE pro_url=%1 AND keyword_id=%2 AND nup_time>=%3 AND "
                           "nup_time<=%4 ORDER BY nup_time;\n")
                .arg(literal(url), literal(RankFixtureGenerator::keywordText(0, k)), literal(day), literal(next));
    }
    const double shellRebuild = shellBestMs(file, rebuildScript);
    const double shellMarks = shellBestMs(
        file, QStringLiteral("SELECT DISTINCT substr(nup_time, 1, instr(nup_time || ' ', ' ') - 1) AS day FROM engines "
                             "WHERE pro_url=%1 AND compe IS NOT NULL AND compe<>'' ORDER BY day;\n")
                  .arg(literal(url)));
    const double shellLookup =
        shellBestMs(file, QStringLiteral("SELECT pro_id FROM keywords WHERE keyword_name=%1;\n").arg(literal(keyword)));

    print("competitor_table_rebuild", rebuild.best, "ms");
    print("competitor_table_rebuild_median", rebuild.median, "ms");
    print("competitor_table_rebuild_statements", double(rebuildStatements), "statements");
    print("competitor_table_rows", rows, "rows");
    print("sqlite3_shell_day_rows_per_keyword", shellRebuild, "ms");
    print("ratio_competitor_table_rebuild", rebuild.best / shellRebuild, "x");
    print("sqlite3_shell_competitor_days", shellMarks, "ms");
    print("competitor_resident_before_rebuilds", beforeMb, "MB");
    print("competitor_resident_after_29_rebuilds", afterMb, "MB");
    print("compare_keystroke_with_chart", keystroke.best, "ms");
    print("compare_keystroke_with_chart_median", keystroke.median, "ms");
    print("compare_keystroke_statements", double(keystrokeStatements), "statements");
    print("compare_profiles_found", profilesFound, "profiles");
    print("compare_lookup", lookup.best, "ms");
    print("compare_lookup_median", lookup.median, "ms");
    print("sqlite3_shell_lookup", shellLookup, "ms");
    print("ratio_compare_lookup", lookup.best / shellLookup, "x");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    return 0;
}

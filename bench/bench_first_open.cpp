// The first start on a rank database of an older version, whose rank rows lack
// the indexes this version reads them by: the program opening the file (the
// schema steps with their index builds, then the switch to the write-ahead
// log) beside the sqlite3 shell building the same indexes with plain CREATE
// INDEX statements on the same file. Every run works on a fresh copy of the
// file; runs of the two alternate, and the medians are compared.
//
//   bench_first_open [--file PATH] [--runs N]
//
// Without --file the shell writes the older layout from
// bench/older_layout_ranks.sql (4.5 million rank rows).

#include "BenchTools.h"
#include "model/RankSchema.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <cstdio>

using namespace BenchTools;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*=false"));
    TestEnvironment env;
    ProgramOptions::instance()->setDefault();
    const QStringList arguments = app.arguments();
    QString older = optionValue(arguments, QStringLiteral("--file"));
    if (older.isEmpty()) {
        older = makeOlderRankDatabase(env, QStringLiteral("older.db"));
        if (older.isEmpty())
            return 1;
    }
    const int runs = qMax(1, optionValue(arguments, QStringLiteral("--runs"), QString::number(scaled(3, 1))).toInt());

    // The indexes this version has and the file lacks, as the shell builds them.
    QStringList present;
    for (const QVariantList &row :
         SqliteFile::select(older, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")))
        present.append(row.value(0).toString());
    const qint64 rows =
        SqliteFile::select(older, QStringLiteral("SELECT MAX(rowid) FROM engines")).value(0).value(0).toLongLong();
    QString script = QStringLiteral("BEGIN;\n");
    QStringList missing;
    for (const auto *list : {&RankSchema::uniqueIndexes(), &RankSchema::lookupIndexes()}) {
        for (const RankSchema::IndexDef &index : *list) {
            if (present.contains(index.name))
                continue;
            missing.append(index.name);
            script += RankSchema::createIndexStatement(index) + QLatin1String(";\n");
        }
    }
    script += QLatin1String("COMMIT;\n");
    if (missing.isEmpty() || rows <= 0) {
        std::fprintf(stderr, "%s has %s: no index build to time\n", qPrintable(older),
                     missing.isEmpty() ? "every index" : "no rank rows");
        return 1;
    }
    printText("first_open_indexes_built", missing.join(QLatin1Char(' ')));
    print("first_open_rank_rows", double(rows), "rows");

    const QString copy = env.filePath(QStringLiteral("first-open.db"));
    const auto fresh = [&] {
        QFile::remove(copy);
        QFile::remove(copy + QLatin1String("-wal"));
        QFile::remove(copy + QLatin1String("-shm"));
        return QFile::copy(older, copy) || fail(QStringLiteral("cannot copy %1").arg(older));
    };
    int reports = 0;
    SqlDb::setUpgradeObserver([&](const SqlDb::UpgradeProgress &) { ++reports; });
    QList<double> project;
    QList<double> shell;
    for (int run = 0; run < runs; ++run) {
        if (!fresh())
            return 1;
        QElapsedTimer timer;
        timer.start();
        const bool open = SqlDb::createInstance(copy)->isOpen();
        SqlDb::destroyInstance();
        project.append(elapsedMs(timer));
        if (!open) {
            std::fprintf(stderr, "the first open of %s failed\n", qPrintable(copy));
            return 1;
        }
        // The indexes are there afterwards, or the figure means nothing.
        const QList<QVariantList> built = SqliteFile::select(
            copy, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN ('%1')")
                      .arg(missing.join(QLatin1String("', '"))));
        if (built.value(0).value(0).toInt() != missing.size()) {
            std::fprintf(stderr, "the first open did not build every index\n");
            return 1;
        }

        if (!fresh())
            return 1;
        shell.append(shellMs(copy, script));
    }
    QFile::remove(copy);

    print("first_open_runs", runs, "runs");
    print("first_open_project_median", median(project) / 1000, "s");
    print("first_open_project_best", best(project) / 1000, "s");
    print("sqlite3_shell_create_index_median", median(shell) / 1000, "s");
    print("sqlite3_shell_create_index_best", best(shell) / 1000, "s");
    print("ratio_first_open", median(project) / median(shell), "x");
    print("first_open_progress_reports", double(reports) / runs, "reports");
    return 0;
}

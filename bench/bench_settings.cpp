// How long the options take to save and load all settings on a real settings
// file, next to the sqlite3 shell running the same statements on a copy of it.
// Prints "name: value unit" lines.

#include "BenchTools.h"
#include "settings/ProgramOptions.h"
#include "support/SqliteFile.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>
#include <functional>

namespace {

double averageMs(int runs, const std::function<void()> &prepare, const std::function<void()> &work)
{
    qint64 total = 0;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        total += timer.nsecsElapsed();
    }
    return double(total) / runs / 1e6;
}

bool runShell(const QString &sqlite3, const QString &file, const QByteArray &sql)
{
    QProcess shell;
    shell.start(sqlite3, {QStringLiteral("-batch"), file});
    if (!shell.waitForStarted())
        return false;
    shell.write(sql);
    shell.closeWriteChannel();
    return shell.waitForFinished() && shell.exitCode() == 0 && shell.readAllStandardError().isEmpty();
}

void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    int runs = BenchTools::scaled(30, 3);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--runs"));
    if (at > 0 && at + 1 < args.size())
        runs = qMax(1, args.at(at + 1).toInt());

    TestEnvironment env;
    const QString folder = env.perUserFolder();
    const QString file = folder + QStringLiteral("/settings.db");

    double saveMs = 0;
    {
        ProgramOptions options(folder);
        options.load();
        options.setGoogleApiKey(QStringLiteral("bench-key"));
        options.save();
        int depth = 100;
        saveMs = averageMs(
            runs, [&] { options.setResultDepth(++depth); }, [&] { options.save(); });
    }

    // A fresh object each time: the first load reads every row from the file.
    std::unique_ptr<ProgramOptions> loaded;
    const double loadMs = averageMs(
        runs,
        [&] {
            loaded.reset();
            loaded = std::make_unique<ProgramOptions>(folder);
        },
        [&] { loaded->load(); });
    loaded.reset();

    // The same statements for the shell: one transaction of every setting but the
    // keys, then the three key rows on their own, as a save runs them.
    const auto rows = SqliteFile::select(file, QStringLiteral("SELECT key, quote(value) FROM settings ORDER BY rowid"));
    QByteArray saveSql("BEGIN;\n");
    QByteArray keyRows;
    QByteArray loadSql("SELECT COUNT(key) FROM settings;\n"
                       "SELECT value FROM settings WHERE key = 'configuration/dataFilePath';\n"
                       "SELECT key FROM settings;\n");
    for (const QVariantList &row : rows) {
        const QByteArray key = row.at(0).toString().toUtf8().replace('\'', "''");
        const QByteArray insert =
            "INSERT INTO settings VALUES ('" + key + "', " + row.at(1).toString().toUtf8() + ");\n";
        if (key.endsWith("ApiKey"))
            keyRows += insert;
        else
            saveSql += insert;
        loadSql += "SELECT value FROM settings WHERE key = '" + key + "';\n";
    }
    saveSql += "COMMIT;\n" + keyRows;

    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::fprintf(stderr, "sqlite3 is not installed\n");
        return 1;
    }
    const QString copy = env.filePath(QStringLiteral("shell-copy.db"));
    bool shellOk = QFile::copy(file, copy);
    const double shellSaveMs = averageMs(runs, nullptr, [&] { shellOk = runShell(sqlite3, copy, saveSql) && shellOk; });
    const double shellLoadMs = averageMs(runs, nullptr, [&] { shellOk = runShell(sqlite3, copy, loadSql) && shellOk; });
    // What starting the shell costs on its own, part of both figures above.
    const double shellStartMs = averageMs(runs, nullptr, [&] { shellOk = runShell(sqlite3, copy, ";\n") && shellOk; });
    if (!shellOk) {
        std::fprintf(stderr, "the sqlite3 shell failed\n");
        return 1;
    }

    std::printf("settings_rows: %d rows\nruns: %d runs\n", int(rows.size()), runs);
    print("options_save", saveMs, "ms");
    print("sqlite3_shell_equivalent_save", shellSaveMs, "ms");
    print("ratio_save", saveMs / shellSaveMs, "x");
    print("options_load", loadMs, "ms");
    print("sqlite3_shell_equivalent_load", shellLoadMs, "ms");
    print("ratio_load", loadMs / shellLoadMs, "x");
    print("sqlite3_shell_startup", shellStartMs, "ms");
    return 0;
}

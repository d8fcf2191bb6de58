// "Apply to All Profiles" adding one catalogue entry, on the start-up size of
// rank database (20 profiles x 250 keywords x 5 entries x 180 days):
// - the whole command, from its action to its return: 5,000 new rank rows and
//   every profile's entry list in one transaction, then the full reload of the
//   profile lists and their rank history (the picker answered unseen);
// - the writes alone on a copy of the file, beside the sqlite3 shell running
//   the same inserts and update in one transaction;
// - for scale, the window's start with its history load on the same file.
// Figures are the best of three runs, each adding another entry: the machine
// may be shared.
//
//   bench_engine_choice [--file PATH]   use an existing rank database (copied)

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "app/MainWindow.h"
#include "dialogs/DialogSetSearchEngine.h"
#include "dialogs/EngineSelector.h"
#include "model/NewRecords.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QSignalSpy>
#include <QTreeWidget>

#include <cstdio>

using namespace BenchTools;

namespace {

constexpr int kRuns = 3;
// Entries the generated profiles do not have yet, one per run.
const char *const kNewEntries[kRuns] = {"Google_Germany_German", "Bing_United Kingdom_English", "Yahoo_Canada_French"};

double best(double a, double b)
{
    return a < 0 ? b : qMin(a, b);
}

bool copyFresh(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The shell's statements for the same rows and lists.
QString shellScript(const QList<NewRecords::EntryRows> &rows, const QStringList &entries)
{
    QString script = QStringLiteral("BEGIN;\n");
    for (const NewRecords::EntryRows &profile : rows) {
        for (const QString &entry : profile.entries) {
            for (const QString &keyword : profile.keywords) {
                script += QLatin1String("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, "
                                        "lup_url, lup_time, nup_rank, nup_url, pro_url, compe) VALUES("
                                        "'2024-07-01 10:00:00', ") +
                          literal(keyword) + QLatin1String(", ") + literal(entry.section(QLatin1Char('_'), 0, 0)) +
                          QLatin1String(", ") + literal(entry.section(QLatin1Char('_'), 1)) +
                          QLatin1String(", 0, '', '2024-07-01 10:00:00', 0, '', ") + literal(profile.url) +
                          QLatin1String(", '');\n");
            }
        }
    }
    script += QLatin1String("UPDATE projects SET engines=") + literal(entries.join(QLatin1Char(','))) +
              QLatin1String(";\nCOMMIT;\n");
    return script;
}

bool wholeCommand(const QString &given, const TestEnvironment &env)
{
    const QString file = env.filePath(QStringLiteral("command.db"));
    if (!copyFresh(given, file))
        return fail(QStringLiteral("cannot copy the rank database"));
    SqlDb::createInstance(file);
    double commandMs = -1;
    bool ok = true;
    double startMs = 0;
    {
        QElapsedTimer start;
        start.start();
        MainWindow window;
        if (!startMainWindow(window))
            return false;
        // The start-up load of the same file, for the reload's share of the command.
        startMs = elapsedMs(start);
        QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
        auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
        for (int run = 0; run < kRuns; ++run) {
            tree->setCurrentItem(tree->topLevelItem(0));
            const QString entry = QLatin1String(kNewEntries[run]);
            DialogAnswerer answerer([&entry](QDialog *dialog) {
                auto *picker = qobject_cast<DialogSetSearchEngine *>(dialog);
                if (!picker)
                    return int(QDialog::Rejected);
                EngineChoice::leafOf(picker->engineSelector()->engineTree(), entry)->setCheckState(0, Qt::Checked);
                picker->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyEngineSettingsToAll"))->setChecked(true);
                return int(QDialog::Accepted);
            });
            const qsizetype reloads = loaded.count();
            QElapsedTimer timer;
            timer.start();
            window.findChild<QAction *>(QStringLiteral("action_Set_Search_Engine"))->trigger();
            if (!waitForSignal(loaded, reloads, "the reload after the command"))
                return false;
            commandMs = best(commandMs, elapsedMs(timer));
            ok = ok && SqlDb::instance()->getProfileEngines(RankFixtureGenerator::profileUrl(5)).contains(entry);
        }
    }
    SqlDb::destroyInstance();
    if (!ok) {
        std::fprintf(stderr, "the entries were not applied\n");
        return false;
    }
    print("apply_to_all_profiles_add_one_entry_command", commandMs, "ms");
    print("startup_with_history_load_same_file", startMs, "ms");
    return true;
}

bool writesOnly(const QString &given, const TestEnvironment &env)
{
    const QString file = env.filePath(QStringLiteral("writes.db"));
    const QString shellFile = env.filePath(QStringLiteral("writes-shell.db"));
    if (!copyFresh(given, file) || !copyFresh(given, shellFile))
        return fail(QStringLiteral("cannot copy the rank database"));
    SqlDb *db = SqlDb::createInstance(file);
    QList<NewRecords::EntryRows> rows;
    QStringList entries = db->getProfileEngines(RankFixtureGenerator::profileUrl(0));
    for (const QString &url : db->getProfileUrls())
        rows.append({url, db->getKeywordNames(url), {}});
    double ours = -1;
    double shell = -1;
    int written = 0;
    for (int run = 0; run < kRuns; ++run) {
        const QString entry = QLatin1String(kNewEntries[run]);
        entries.append(entry);
        for (NewRecords::EntryRows &profile : rows)
            profile.entries = QStringList{entry};
        for (const NewRecords::EntryRows &profile : std::as_const(rows))
            written += int(profile.keywords.size());
        QElapsedTimer timer;
        timer.start();
        if (!NewRecords::storeEntryChoice(db, rows, entries, true))
            return fail(QStringLiteral("the entry choice was not stored"));
        ours = best(ours, elapsedMs(timer));
        shell = best(shell, shellMs(shellFile, shellScript(rows, entries)));
    }
    SqlDb::destroyInstance();
    const RankFixtureGenerator::Size size = startupSize();
    if (written != kRuns * size.profiles * size.keywords)
        return fail(
            QStringLiteral("%1 rank rows written, not %2").arg(written).arg(kRuns * size.profiles * size.keywords));
    if (shell < 0)
        return false;
    print("apply_to_all_profiles_5000_rank_rows_writes", ours, "ms");
    print("sqlite3_shell_equivalent_apply_to_all_profiles_5000_rank_rows_writes", shell, "ms");
    print("ratio_apply_to_all_profiles_5000_rank_rows_writes", ours / shell, "x");
    print("sqlite3_shell_startup", shellStartMs(shellFile), "ms");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::LoadedWithoutUpdateCheck);
    TestEnvironment &env = program.env();
    const QString given = rankDatabase(QCoreApplication::arguments(), env, QStringLiteral("engines.db"), startupSize());
    if (given.isEmpty())
        return 1;
    bool ok = writesOnly(given, env);
    ok = wholeCommand(given, env) && ok;
    return ok ? 0 : 1;
}

// The profile commands and their engine tree:
// - a new profile of 2,000 keywords on 10 catalogue entries (20,000 rank
//   rows), the whole command from its action to its return (the dialog's
//   building included, the simulated typing left out), beside the sqlite3
//   shell running the same inserts in one transaction;
// - the engine tree of the search-engine picker: building it with all 438
//   entries checked, then the filters "All", "None" and area "USA", each with
//   the number of times the selected list was rebuilt (at most once; "All"
//   right after checking everything changes nothing, so none);
// - removing one profile of the start-up size (20 x 250 keywords x 5 entries
//   x 180 days), compaction included, beside the shell running the same
//   deletes and VACUUM on a copy of the same file.
// Figures are the best of several runs: the machine may be shared.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "app/MainWindow.h"
#include "catalogue/EngineCatalogue.h"
#include "dialogs/DialogNewProject.h"
#include "dialogs/EngineSelector.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTextEdit>
#include <QTreeWidget>

#include <cstdio>

using namespace BenchTools;
using EngineChoice::choose;

namespace {

double best(double a, double b)
{
    return a < 0 ? b : qMin(a, b);
}

QStringList tenEntries()
{
    QStringList entries;
    for (const QString &entry : searchEngineList()) {
        if (entry.contains(QLatin1String("_United Kingdom_")) || entry.contains(QLatin1String("_USA_")) ||
            entry.contains(QLatin1String("_Germany_")))
            entries.append(entry);
    }
    return entries.mid(0, 10);
}

// The shell's script for the same rows: the profile, its keywords and rank
// rows, and its entry list, in one transaction.
QString newProfileScript(const QString &url, const QStringList &keywords, const QStringList &entries)
{
    const QString time = QStringLiteral("'2024-07-01 10:00:00'");
    QString script = QStringLiteral("BEGIN;\nINSERT INTO projects(pro_url, create_time, keyword_count) VALUES(") +
                     literal(url) + QLatin1String(", '2024-07-01(10:00:00)', 0);\n");
    for (const QString &keyword : keywords) {
        for (const QString &entry : entries) {
            script += QLatin1String("INSERT INTO engines(nup_time, keyword_id, engine_name, language, lup_rank, "
                                    "lup_url, lup_time, nup_rank, nup_url, pro_url, compe) VALUES(") +
                      time + QLatin1String(", ") + literal(keyword) + QLatin1String(", ") +
                      literal(entry.section(QLatin1Char('_'), 0, 0)) + QLatin1String(", ") +
                      literal(entry.section(QLatin1Char('_'), 1)) + QLatin1String(", 0, '', '', 0, '', ") +
                      literal(url) + QLatin1String(", '');\n");
        }
        script += QLatin1String("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(") + literal(url) +
                  QLatin1String(", ") + time + QLatin1String(", ") + literal(keyword) + QLatin1String(");\n");
    }
    script += QLatin1String("UPDATE projects SET engines=") + literal(entries.join(QLatin1Char(','))) +
              QLatin1String(" WHERE pro_url=") + literal(url) + QLatin1String(";\nCOMMIT;\n");
    return script;
}

bool newProfile(const TestEnvironment &env)
{
    // A small file, so the window asks for nothing at start.
    RankFixtureGenerator::Size size;
    const QString file = makeRankDatabase(env, QStringLiteral("new-profile.db"), size);
    const QString shellFile = env.filePath(QStringLiteral("new-profile-shell.db"));
    if (file.isEmpty())
        return false;
    if (!QFile::copy(file, shellFile))
        return fail(QStringLiteral("cannot copy the rank database"));
    SqlDb::createInstance(file);
    const int keywordCount = scaled(2000, 50);
    QStringList keywords;
    for (int i = 0; i < keywordCount; ++i)
        keywords.append(QStringLiteral("keyword number %1").arg(i));
    const QStringList entries = tenEntries();

    double commandMs = -1;
    double shellBest = -1;
    bool ok = true;
    {
        MainWindow window;
        if (!startMainWindow(window, 60))
            return false;
        for (int run = 0; run < scaled(3, 1); ++run) {
            const QString url = QStringLiteral("www.new%1.example").arg(run);
            double typingMs = 0;
            DialogAnswerer answerer([&](QDialog *dialog) {
                auto *newProject = qobject_cast<DialogNewProject *>(dialog);
                if (!newProject)
                    return int(QDialog::Rejected);
                // The typing itself is no part of the command; OK and its checks are.
                QElapsedTimer typing;
                typing.start();
                EngineChoice::fillNewProfile(newProject, url, keywords.join(QLatin1Char('\n')), entries, false, false);
                typingMs = elapsedMs(typing);
                newProject->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
                return newProject->result();
            });
            QElapsedTimer timer;
            timer.start();
            window.findChild<QAction *>(QStringLiteral("action_New_Project"))->trigger();
            const double ms = elapsedMs(timer) - typingMs;
            ok = ok && window.projectList().constLast()->getUrl() == url &&
                 window.projectList().constLast()->getKeywords().size() == keywordCount;
            commandMs = best(commandMs, ms);
            shellBest = best(shellBest, shellMs(shellFile, newProfileScript(url, keywords, entries)));
        }
        ok = ok && SqlDb::instance()->countRankRecords(QStringLiteral("www.new0.example")) == keywordCount * 10;
    }
    SqlDb::destroyInstance();
    if (!ok || shellBest < 0) {
        std::fprintf(stderr, "the new profile was not created\n");
        return false;
    }
    print("new_profile_2000x10", commandMs, "ms");
    print("sqlite3_shell_equivalent_new_profile_2000x10", shellBest, "ms");
    print("ratio_new_profile_2000x10", commandMs / shellBest, "x");
    return true;
}

bool engineTree()
{
    struct Step
    {
        const char *name;
        double ms = -1;
        int rescans = 0;
    };
    Step steps[] = {{"engine_tree_set_all_438"}, {"engine_tree_all"}, {"engine_tree_none"}, {"engine_tree_area_usa"}};
    for (int run = 0; run < scaled(5, 1); ++run) {
        EngineSelector block;
        block.setVariant(EngineSelector::Variant::Picker);
        block.resize(800, 500);
        block.show();
        QSignalSpy rescans(&block, &EngineSelector::selectionChanged);
        for (Step &step : steps) {
            rescans.clear();
            QElapsedTimer timer;
            timer.start();
            if (&step == &steps[0])
                block.buildTree(searchEngineList());
            else if (&step == &steps[1])
                choose(block.engineFilter(), QStringLiteral("All"));
            else if (&step == &steps[2])
                choose(block.engineFilter(), QStringLiteral("None"));
            else
                choose(block.areaFilter(), QStringLiteral("USA"));
            // Drawn as the user would see it.
            block.repaint();
            step.ms = best(step.ms, elapsedMs(timer));
            step.rescans = int(rescans.count());
        }
        if (block.checkedEngines().size() != 4)
            return fail(QStringLiteral("area \"USA\" checks %1 entries, not 4").arg(block.checkedEngines().size()));
    }
    for (const Step &step : steps) {
        print(step.name, step.ms, "ms");
        const QByteArray name = QByteArray(step.name) + "_list_rebuilds";
        print(name.constData(), step.rescans, "rebuilds");
    }
    return true;
}

bool removeProfile(const TestEnvironment &env, const QStringList &arguments)
{
    const QString given = rankDatabase(arguments, env, QStringLiteral("startup.db"), startupSize());
    if (given.isEmpty())
        return false;
    const QString url = RankFixtureGenerator::profileUrl(7);
    double ours = -1;
    double shell = -1;
    for (int run = 0; run < scaled(2, 1); ++run) {
        const QString file = env.filePath(QStringLiteral("remove.db"));
        QFile::remove(file);
        if (!QFile::copy(given, file))
            return fail(QStringLiteral("cannot copy the rank database"));
        SqlDb *db = SqlDb::createInstance(file);
        QObject owner;
        KeywordProject *project = db->getProject(url, &owner);
        QElapsedTimer timer;
        timer.start();
        const bool removed = db->removeProject(project);
        ours = best(ours, elapsedMs(timer));
        // The proxies' assignments as the removal left them, for the shell.
        const QStringList proxies = db->getProxyEngineLists();
        QSqlQuery query(db->database());
        QString updates;
        query.exec(QStringLiteral("SELECT id, engines FROM proxy"));
        while (query.next())
            updates += QLatin1String("UPDATE proxy SET engines=") + literal(query.value(1)) +
                       QLatin1String(" WHERE id=") + query.value(0).toString() + QLatin1String(";\n");
        query = QSqlQuery();
        SqlDb::destroyInstance();
        if (!removed)
            return fail(QStringLiteral("the profile was not removed"));
        if (proxies.isEmpty())
            return fail(QStringLiteral("the rank database holds no proxies"));

        QFile::remove(file);
        if (!QFile::copy(given, file))
            return fail(QStringLiteral("cannot copy the rank database"));
        const QString script = QLatin1String("BEGIN;\nDELETE FROM projects WHERE pro_url=") + literal(url) +
                               QLatin1String(";\nDELETE FROM keywords WHERE pro_id=") + literal(url) +
                               QLatin1String(";\nDELETE FROM engines WHERE pro_url=") + literal(url) +
                               QLatin1String(";\nDELETE FROM note WHERE pro_url=") + literal(url) +
                               QLatin1String(";\nDELETE FROM groups WHERE pro_url=") + literal(url) +
                               QLatin1String(";\n") + updates + QLatin1String("COMMIT;\nVACUUM;\n");
        shell = best(shell, shellMs(file, script));
        QFile::remove(file);
    }
    if (shell < 0)
        return false;
    print("remove_profile_of_startup_size_with_vacuum", ours, "ms");
    print("sqlite3_shell_equivalent_remove_profile_of_startup_size_with_vacuum", shell, "ms");
    print("ratio_remove_profile_of_startup_size_with_vacuum", ours / shell, "x");
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::LoadedWithoutUpdateCheck);
    TestEnvironment &env = program.env();

    bool ok = engineTree();
    ok = newProfile(env) && ok;
    ok = removeProfile(env, QCoreApplication::arguments()) && ok;
    return ok ? 0 : 1;
}

// Profile data (".pd") files and the profile list import:
// - one profile of 200 keywords x 10 entries x 365 days (730,000 rank rows)
//   exported to a file, beside the sqlite3 shell writing ".mode insert" output
//   of the three tables to a file;
// - that file imported into an empty rank database (read piece by piece, one
//   transaction), beside the shell reading the same file into an empty
//   database of the same schema; then the re-import, where every row is
//   ignored; and the import's peak memory beside the file's size;
// - the profile list import command of 100 profiles x 100 keywords x 5
//   entries (50,000 rank rows), from its action to its return, the dialog
//   answered unseen;
// - the engine chooser's "All": its time and how often the list is rebuilt.
// Figures are the best of three runs (medians beside them): the machine may be
// shared.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "app/MainWindow.h"
#include "dialogs/DialogImportProfileFromFile.h"
#include "dialogs/EngineSelector.h"
#include "model/ProfileDataStatement.h"
#include "model/ProfileDataWriter.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/OpenFileAnswerer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>
#include <malloc.h>

using namespace BenchTools;

namespace {

int runCount()
{
    return scaled(3, 1);
}

void printTiming(const char *name, const Timing &timing)
{
    print(name, timing.best, "ms");
    const QByteArray medianName = QByteArray(name) + "_median";
    print(medianName.constData(), timing.median, "ms");
}

bool copyFresh(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

QString columnsOf(const QStringList &columns)
{
    return columns.mid(1).join(QLatin1String(", "));
}

bool profileData(const TestEnvironment &env)
{
    const RankFixtureGenerator::Size size =
        quick() ? RankFixtureGenerator::Size{1, 10, 5, 20, 0, 0} : RankFixtureGenerator::Size{1, 200, 10, 365, 0, 0};
    const QString source = makeRankDatabase(env, QStringLiteral("pd-source.db"), size);
    // An empty file of the same schema, copied before each import.
    const QString empty = env.filePath(QStringLiteral("pd-empty.db"));
    SqlDb::createInstance(empty);
    SqlDb::destroyInstance();
    if (source.isEmpty())
        return false;
    // The profile, its keywords and its rank rows.
    const qint64 rows = 1 + size.keywords + RankFixtureGenerator(size).rankRowCount();

    // Export.
    SqlDb *db = SqlDb::createInstance(source);
    ProfileDataWriter::Request request;
    request.profiles = db->getProfileUrls();
    request.selected = request.profiles.value(0);
    request.allProfiles = true;
    request.folder = env.path();
    const QString pd = ProfileDataWriter(request).filePath();
    bool written = true;
    const Timing exportTiming = timeRuns(runCount(), [&] {
        QFile file(pd);
        written = written && file.open(QIODevice::WriteOnly) && ProfileDataWriter(request).write(db, &file);
    });
    // The profile's rows, chosen as the writer chooses them.
    const QString url = literal(request.selected);
    const QString script =
        QStringLiteral(".output %1\n.mode insert projects\nSELECT %2 FROM projects WHERE pro_url=%5;\n"
                       ".mode insert keywords\nSELECT %3 FROM keywords WHERE pro_id=%5;\n"
                       ".mode insert engines\nSELECT %4 FROM engines WHERE pro_url=%5;\n")
            .arg(env.filePath(QStringLiteral("shell.sql")), columnsOf(db->getProjectsColumns()),
                 columnsOf(db->getKeywordsColumns()), columnsOf(db->getEnginesColumns()), url);
    SqlDb::destroyInstance();
    const double shellExport = shellBestMs(source, script);
    if (!written || shellExport < 0) {
        std::fprintf(stderr, "the export failed\n");
        return false;
    }
    const double fileMb = double(QFileInfo(pd).size()) / (1024 * 1024);
    print("pd_file_size", fileMb, "MB");
    printTiming("pd_export_730000_rank_rows", exportTiming);
    print("sqlite3_shell_equivalent_pd_export_730000_rank_rows", shellExport, "ms");
    print("ratio_pd_export_730000_rank_rows", exportTiming.best / shellExport, "x");

    // Import into an empty file, then again into the filled one.
    const QString target = env.filePath(QStringLiteral("pd-target.db"));
    QList<double> imports;
    QList<double> reimports;
    double peakIncrease = 0;
    bool imported = true;
    for (int run = 0; run < runCount(); ++run) {
        imported = imported && copyFresh(empty, target);
        SqlDb *into = SqlDb::createInstance(target);
        // Freed memory goes back first, so memory the import reuses counts too.
        malloc_trim(0);
        const double before = residentMb();
        const bool peakKnown = resetPeak();
        SqlDb::ImportCounts counts;
        QElapsedTimer timer;
        timer.start();
        {
            ProfileDataFile file(pd);
            imported = imported && file.open() && into->execStatements(file, &counts);
        }
        imports.append(elapsedMs(timer));
        if (peakKnown)
            peakIncrease = qMax(peakIncrease, peakMb() - before);
        imported = imported && counts.inserted == rows;
        timer.restart();
        {
            ProfileDataFile file(pd);
            imported = imported && file.open() && into->execStatements(file, &counts);
        }
        reimports.append(elapsedMs(timer));
        imported = imported && counts.ignored == rows && counts.inserted == 0;
        SqlDb::destroyInstance();
    }
    QList<double> shellImports;
    for (int run = 0; run < runCount() && imported; ++run) {
        imported = copyFresh(empty, target);
        shellImports.append(shellMs(target, QStringLiteral(".read '%1'\n").arg(pd)));
        imported = imported && shellImports.last() >= 0;
    }
    if (!imported) {
        std::fprintf(stderr, "the import failed\n");
        return false;
    }
    print("pd_import_730000_rank_rows", best(imports), "ms");
    print("pd_import_730000_rank_rows_median", median(imports), "ms");
    print("sqlite3_shell_equivalent_pd_import_730000_rank_rows", best(shellImports), "ms");
    print("ratio_pd_import_730000_rank_rows", best(imports) / best(shellImports), "x");
    print("pd_reimport_all_rows_ignored", best(reimports), "ms");
    print("pd_reimport_all_rows_ignored_median", median(reimports), "ms");
    // The peak resident size during the import over the size before it.
    print("pd_import_peak_memory_increase", peakIncrease, "MB");
    print("ratio_pd_import_peak_memory_to_file_size", peakIncrease / fileMb, "x");
    print("sqlite3_shell_startup", shellStartMs(target), "ms");
    return true;
}

// A list of 100 profiles of 100 keywords each; `run` keeps the URLs apart.
int listSize()
{
    return scaled(100, 5);
}

QByteArray profileList(int run)
{
    QByteArray text;
    for (int p = 0; p < listSize(); ++p) {
        text += "run" + QByteArray::number(run) + "-site" + QByteArray::number(p) + ".example.com";
        for (int k = 0; k < listSize(); ++k)
            text += ",keyword " + QByteArray::number(p) + " " + QByteArray::number(k);
        text += "\r\n";
    }
    return text;
}

bool listImport(const TestEnvironment &env)
{
    const QString file = env.filePath(QStringLiteral("list.db"));
    SqlDb::createInstance(file);
    const QStringList entries{"Google_USA_English", "Google_United Kingdom_English", "Bing_USA_English",
                              "Yahoo_USA_English", "Google_Germany_German"};
    QList<double> runs;
    bool ok = true;
    {
        // The empty file's prompt for a first profile is declined.
        DialogAnswerer decline;
        MainWindow window;
        if (!startMainWindow(window, 60))
            return false;
        // What the loading step arms 50 ms later.
        QTest::qWait(100);
        for (int run = 0; run < runCount(); ++run) {
            const QString path = env.filePath(QStringLiteral("list%1.csv").arg(run));
            QFile list(path);
            if (!list.open(QIODevice::WriteOnly) || list.write(profileList(run)) < 0)
                return fail(QStringLiteral("cannot write the profile list"));
            list.close();
            OpenFileAnswerer files(path);
            DialogAnswerer answerer([&entries](QDialog *dialog) {
                auto *import = qobject_cast<DialogImportProfileFromFile *>(dialog);
                if (!import)
                    return int(QMessageBox::Ok);
                EngineChoice::check(import->engineSelector()->engineTree(), entries);
                import->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
                return import->result();
            });
            QElapsedTimer timer;
            timer.start();
            window.findChild<QAction *>(QStringLiteral("actionImport_Profile_From_File"))->trigger();
            runs.append(elapsedMs(timer));
            ok = ok && window.projectList().size() == listSize() * (run + 1);
        }
    }
    SqlDb::destroyInstance();
    if (!ok) {
        std::fprintf(stderr, "the profile list import failed\n");
        return false;
    }
    print("profile_list_import_100x100x5_command", best(runs), "ms");
    print("profile_list_import_100x100x5_command_median", median(runs), "ms");
    return true;
}

bool chooserAll(const TestEnvironment &env)
{
    SqlDb::createInstance(env.filePath(QStringLiteral("chooser.db")));
    QList<double> runs;
    int rebuilds = 0;
    int checked = 0;
    {
        DialogImportProfileFromFile dialog;
        EngineSelector *block = dialog.engineSelector();
        QSignalSpy spy(block, &EngineSelector::selectionChanged);
        for (int run = 0; run < runCount(); ++run) {
            EngineChoice::choose(block->engineFilter(), QStringLiteral("None"));
            spy.clear();
            QElapsedTimer timer;
            timer.start();
            EngineChoice::choose(block->engineFilter(), QStringLiteral("All"));
            runs.append(elapsedMs(timer));
            rebuilds = qMax(rebuilds, int(spy.count()));
            checked = int(block->selectedList()->topLevelItemCount());
        }
    }
    SqlDb::destroyInstance();
    print("engine_chooser_all", best(runs), "ms");
    print("engine_chooser_all_median", median(runs), "ms");
    print("engine_chooser_all_list_rebuilds", rebuilds, "rebuilds");
    print("engine_chooser_all_entries", checked, "entries");
    return checked == 438 || fail(QStringLiteral("\"All\" chose %1 entries, not 438").arg(checked));
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::LoadedWithoutUpdateCheck);
    TestEnvironment &env = program.env();
    bool ok = chooserAll(env);
    ok = listImport(env) && ok;
    ok = profileData(env) && ok;
    return ok ? 0 : 1;
}

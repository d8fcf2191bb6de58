// The start-up load on a rank database (without --file, 20 profiles x 100
// keywords x 5 entries x 200 days): every profile, every keyword and the newest rank of each
// keyword on each entry, as the main window loads them. Next to it the sqlite3
// shell reading the same rows with the minimal SQL, peak memory, memory over
// reloads that free the previous load, and for comparison a reload that reads
// a keyword at a time.

#include "BenchTools.h"
#include "model/EffectiveEntries.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>

#include <cstdio>
#include <memory>

using namespace BenchTools;

namespace {

struct Load
{
    std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    int engineItems = 0;
};

// As the main window does it: profiles, keywords attached by URL, then each
// profile's keywords with their results and positions, in one read session.
// `perKeyword` reads them as the load once did, a statement per keyword.
std::unique_ptr<Load> load(SqlDb *db, bool perKeyword = false)
{
    auto result = std::make_unique<Load>();
    QObject *owner = result->owner.get();
    const SqlDb::ReadSession session(db);
    const QList<KeywordProject *> projects = db->getAllProjects(owner);
    QHash<QString, KeywordProject *> byUrl;
    for (KeywordProject *project : projects)
        byUrl.insert(project->getUrl(), project);
    for (Keyword *keyword : db->loadAllKeywords(owner)) {
        if (KeywordProject *project = byUrl.value(keyword->getProfileUrl()))
            project->addKeyword(keyword);
    }
    EffectiveEntries entries(db);
    for (int p = 0; p < projects.size(); ++p) {
        const QList<Keyword *> keywords = projects.at(p)->getKeywords();
        QStringList names;
        for (const Keyword *keyword : keywords)
            names.append(keyword->getName());
        QList<QList<EngineItem *>> results;
        if (perKeyword) {
            for (int k = 0; k < keywords.size(); ++k)
                results.append(db->getKeywordEngineItems(projects.at(p)->getUrl(), p, names.at(k), k, owner, &entries));
        } else {
            results = db->getProfileEngineItems(projects.at(p)->getUrl(), p, names, owner, &entries);
        }
        for (int k = 0; k < keywords.size(); ++k) {
            keywords.at(k)->setEngineItems(results.at(k));
            result->engineItems += int(results.at(k).size());
        }
    }
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=false"));
    TestEnvironment env;
    const QString file = rankDatabase(app.arguments(), env, QStringLiteral("ranks.db"));
    if (file.isEmpty())
        return 1;

    ProgramOptions::instance()->setDefault();
    SqlDb *db = SqlDb::createInstance(file);
    if (!db->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    const bool peakReset = resetPeak();
    const double before = residentMb();

    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<Load> current = load(db);
    const double loadMs = elapsedMs(timer);
    const double peak = peakMb();
    const double afterFirst = residentMb();

    const RankFileFacts facts = rankFileFacts(app.arguments());
    if (!facts.isValid())
        return 1;
    if (current->engineItems == 0) {
        std::fprintf(stderr, "the load read no engine results\n");
        return 1;
    }
    const QString entry = facts.entries.constFirst();
    printPlan("newest rows of an entry",
              QStringLiteral("SELECT * FROM engines WHERE pro_url=? AND engine_name IS ? AND language IS ? ORDER BY "
                             "nup_time DESC"),
              {facts.profile, entry.section(QLatin1Char('_'), 0, 0), entry.section(QLatin1Char('_'), 1)});

    // Each reload frees the one before, as the main window does; the old and
    // the new load live side by side until then.
    double lowest = -1;
    double highest = -1;
    double reloadMs = 0;
    for (int i = 0; i < 3; ++i) {
        timer.restart();
        std::unique_ptr<Load> next = load(db);
        current = std::move(next);
        reloadMs += elapsedMs(timer);
        const double resident = residentMb();
        lowest = lowest < 0 ? resident : qMin(lowest, resident);
        highest = qMax(highest, resident);
        std::printf("resident_after_reload_%d: %.1f MB\n", i + 1, resident);
    }
    const double peakWithReloads = peakMb();
    timer.restart();
    const std::unique_ptr<Load> perKeyword = load(db, true);
    const double perKeywordMs = elapsedMs(timer);
    const int items = current->engineItems;
    current.reset();
    SqlDb::destroyInstance();

    const double shell = qMin(shellMs(file, newestRowsScript()), shellMs(file, newestRowsScript()));

    print("engine_results_loaded", items, "results");
    print("startup_load", loadMs, "ms");
    print("sqlite3_shell_equivalent_load", shell, "ms");
    print("ratio_startup_load", loadMs / shell, "x");
    print("startup_reload_average", reloadMs / 3, "ms");
    print("startup_reload_statement_per_keyword", perKeywordMs, "ms");
    print("sqlite3_shell_startup", shellStartMs(file), "ms");
    print("resident_before_load", before, "MB");
    if (peakReset)
        print("peak_memory_load", peak, "MB");
    else
        print("peak_memory_process_incl_fixture", peak, "MB");
    print("resident_after_load", afterFirst, "MB");
    print("peak_memory_with_reloads", peakWithReloads, "MB");
    print("reload_memory_spread", (highest - lowest) / lowest * 100, "%");
    return 0;
}

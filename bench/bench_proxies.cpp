// The proxy manager on a rank database of 20 profiles of 40 catalogue entries:
// importing a proxy list file of 5,000 proxies over 100 countries, opening
// the areas tab for a profile, and "Set proxy area for all profiles"; beside
// the import and the area write, the sqlite3 shell running the same
// statements on a copy of the file. Then peak memory, and resident memory
// and live proxy records over ten openings of the dialog. Best of three runs
// on a fresh copy each. Prints "name: value unit" lines.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "catalogue/EngineCatalogue.h"
#include "dialogs/DialogProxyManage.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/ProxyItem.h"
#include "model/ProxyListFile.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>

using namespace BenchTools;

namespace {

// A quick run's file: 3 profiles of 5 entries, 100 proxies over 10 countries.
int profileCount()
{
    return scaled(20, 3);
}

int entryCount()
{
    return scaled(40, 5);
}

int proxyCount()
{
    return scaled(5000, 100);
}

int countryCount()
{
    return scaled(100, 10);
}

QStringList countries()
{
    QStringList list;
    for (const QString &entry : searchEngineList()) {
        const QString country = entry.section(QLatin1Char('_'), 1, 1);
        if (!list.contains(country))
            list.append(country);
    }
    return list.mid(0, countryCount());
}

QByteArray proxyFile()
{
    const QStringList areas = countries();
    QByteArray bytes;
    for (int i = 0; i < proxyCount(); ++i) {
        bytes += QStringLiteral("10.%1.%2.%3,%4,%5,user%6,secret%6\r\n")
                     .arg(i / 65536)
                     .arg(i / 256 % 256)
                     .arg(i % 256)
                     .arg(3128 + i % 7)
                     .arg(areas.at(i % countryCount()))
                     .arg(i)
                     .toLatin1();
    }
    return bytes;
}

// Presses the OK button of the next message box as soon as it is open.
void answerNextBox()
{
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Ok)->click();
        else
            answerNextBox();
    });
}

struct Figures
{
    double importMs = 0;
    double importShellMs = 0;
    double dialogImportMs = 0;
    double dialogOpenMs = 0;
    double areasTabMs = 0;
    double areasTabReads = 0;
    double setForAllMs = 0;
    double setForAllShellMs = 0;
};

// Profiles with 40 entries each, their first keyword checked on every one.
bool writeProfiles(SqlDb *db, const QStringList &entries)
{
    for (int p = 0; p < profileCount(); ++p) {
        const QString url = QStringLiteral("www.site%1.example.com").arg(p);
        KeywordProject project;
        project.setUrl(url);
        if (!db->addProject(&project) || !db->setProfileEngines(url, entries.join(QLatin1Char(','))) ||
            !db->addKeywords({QStringLiteral("keyword %1").arg(p), QStringLiteral("other %1").arg(p)}, url))
            return false;
    }
    return true;
}

QList<KeywordProject *> loadProfiles(SqlDb *db, QObject *owner)
{
    QList<KeywordProject *> projects = db->getAllProjects(owner);
    for (int i = 0; i < projects.size(); ++i)
        projects.at(i)->setKeywords(db->loadKeywords(projects.at(i)->getUrl(), i, owner));
    return projects;
}

QString shellInsertScript(const QList<SqlDb::NewProxy> &proxies)
{
    QString script = QStringLiteral("BEGIN;\n");
    for (const SqlDb::NewProxy &p : proxies) {
        script += QStringLiteral("INSERT INTO proxy(address, port, country, type, status, username, password, method, "
                                 "engines) VALUES(%1, %2, %3, 'HTTP', 'Not Check', %4, '', 'Customize', '');\n")
                      .arg(literal(p.address), literal(p.port), literal(p.country), literal(p.username));
    }
    return script + QStringLiteral("COMMIT;\n");
}

bool runOnce(const TestEnvironment &env, int run, const QByteArray &file, const QString &csvPath, Figures *figures)
{
    const QString path = env.filePath(QStringLiteral("proxies%1.db").arg(run));
    SqlDb *db = SqlDb::createInstance(path);
    const QStringList entries = searchEngineList().mid(0, entryCount());
    if (!db->isOpen() || !writeProfiles(db, entries))
        return fail(QStringLiteral("cannot write the profiles into %1").arg(path));
    const QString shellPath = env.filePath(QStringLiteral("shell%1.db").arg(run));
    const QString dialogPath = env.filePath(QStringLiteral("dialog%1.db").arg(run));
    SqlDb::destroyInstance();
    if (!QFile::copy(path, shellPath) || !QFile::copy(path, dialogPath))
        return fail(QStringLiteral("cannot copy %1").arg(path));
    db = SqlDb::createInstance(path);

    // The import itself: reading the file and storing every proxy.
    QElapsedTimer timer;
    timer.start();
    const ProxyListFile::Contents contents = ProxyListFile::parse(file);
    int added = 0;
    if (!db->addProxies(contents.proxies, &added) || added != proxyCount())
        return fail(QStringLiteral("the import added %1 proxies, not %2").arg(added).arg(proxyCount()));
    figures->importMs = elapsedMs(timer);
    figures->importShellMs = shellMs(shellPath, shellInsertScript(contents.proxies));

    QObject owner;
    const QList<KeywordProject *> projects = loadProfiles(db, &owner);
    {
        // The same through the dialog's button, with the list and the areas
        // read again; on a copy made before the import.
        SqlDb::destroyInstance();
        db = SqlDb::createInstance(dialogPath);
        DialogProxyManage dialog;
        setOpenFileChooser([&csvPath](const QString &, const QString &, const QString &) { return csvPath; });
        answerNextBox();
        timer.restart();
        dialog.findChild<QPushButton *>(QStringLiteral("pushButtonImportProxyFromFile"))->click();
        figures->dialogImportMs = elapsedMs(timer);
        setOpenFileChooser({});
        const int listed =
            dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidgetProxiesList"))->topLevelItemCount();
        if (listed != proxyCount())
            return fail(QStringLiteral("the dialog's import lists %1 proxies, not %2").arg(listed).arg(proxyCount()));
    }

    // Opening the dialog with its list of 5,000, then the areas tab: the
    // profile's engine rows with their areas.
    timer.restart();
    DialogProxyManage dialog;
    figures->dialogOpenMs = elapsedMs(timer);
    const qint64 made = ProxyItem::madeCount();
    timer.restart();
    dialog.setProfileList(projects);
    figures->areasTabMs = elapsedMs(timer);
    figures->areasTabReads = double(ProxyItem::madeCount() - made) / proxyCount();
    const int rows = dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidgetEngines"))->topLevelItemCount();
    if (rows != entryCount())
        return fail(QStringLiteral("the areas tab shows %1 entries, not %2").arg(rows).arg(entryCount()));

    auto *areas = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxProxyAreaList"));
    const QString area = countries().at(7);
    areas->setCurrentIndex(areas->findText(area));
    timer.restart();
    dialog.findChild<QPushButton *>(QStringLiteral("pushButtonSetProxyAreaForAll"))->click();
    figures->setForAllMs = elapsedMs(timer);
    QStringList keys;
    for (const KeywordProject *project : projects) {
        for (const QString &entry : entries)
            keys.append(project->getUrl() + QLatin1Char('#') + entry);
    }
    if (db->getProxyEnginesOfCountry(area) != keys.join(QLatin1Char(',')))
        return fail(QStringLiteral("\"Set proxy area for all profiles\" did not assign every entry"));
    figures->setForAllShellMs = shellMs(shellPath, QStringLiteral("UPDATE proxy SET engines=%1 WHERE country=%2;\n")
                                                       .arg(literal(keys.join(QLatin1Char(','))), literal(area)));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Defaults);
    TestEnvironment &env = program.env();

    const QByteArray file = proxyFile();
    const QString csvPath = env.filePath(QStringLiteral("proxies.csv"));
    {
        QFile csv(csvPath);
        if (!csv.open(QIODevice::WriteOnly) || csv.write(file) != file.size()) {
            std::fprintf(stderr, "cannot write the proxy list file\n");
            return 1;
        }
    }

    resetPeak();
    QList<Figures> runs;
    for (int run = 0; run < scaled(3, 1); ++run) {
        Figures figures;
        if (!runOnce(env, run, file, csvPath, &figures)) {
            std::fprintf(stderr, "run %d failed\n", run);
            return 1;
        }
        runs.append(figures);
    }
    const auto best = [&runs](double Figures::*field) {
        double value = runs.first().*field;
        for (const Figures &f : runs)
            value = std::min(value, f.*field);
        return value;
    };
    const double shellStart = shellStartMs(env.filePath(QStringLiteral("shell0.db")));
    print("proxy_import_5000", best(&Figures::importMs), "ms");
    print("proxy_import_5000_sqlite3_shell", best(&Figures::importShellMs), "ms");
    print("proxy_import_5000_ratio",
          best(&Figures::importMs) / std::max(0.01, best(&Figures::importShellMs) - shellStart), "x");
    print("proxy_import_5000_dialog", best(&Figures::dialogImportMs), "ms");
    print("proxy_dialog_open_5000", best(&Figures::dialogOpenMs), "ms");
    print("proxy_areas_tab_40_entries", best(&Figures::areasTabMs), "ms");
    print("proxy_areas_tab_table_reads", best(&Figures::areasTabReads), "reads");
    print("proxy_set_area_for_all_profiles", best(&Figures::setForAllMs), "ms");
    print("proxy_set_area_for_all_profiles_sqlite3_shell", best(&Figures::setForAllShellMs), "ms");
    print("sqlite3_shell_start", shellStart, "ms");

    // Ten openings of the dialog on the last file, as the menu command makes
    // them: memory comes back and no record outlives its dialog.
    QObject owner;
    const QList<KeywordProject *> projects = loadProfiles(SqlDb::instance(), &owner);
    const auto openOnce = [&projects] {
        DialogProxyManage dialog;
        dialog.setProfileList(projects);
    };
    openOnce();
    const double resident = residentMb();
    const qint64 alive = ProxyItem::aliveCount();
    for (int i = 0; i < 10; ++i)
        openOnce();
    print("proxy_dialog_resident_before_10_openings", resident, "MB");
    print("proxy_dialog_resident_after_10_openings", residentMb(), "MB");
    print("proxy_records_alive_after_10_openings", double(ProxyItem::aliveCount() - alive), "records");
    print("peak_resident", peakMb(), "MB");
    SqlDb::destroyInstance();
    return 0;
}

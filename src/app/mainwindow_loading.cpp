// Loading the profiles and their rank history.

#include "MainWindow.h"

#include "check/KeywordCheckService.h"
#include "model/EffectiveEntries.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Logging.h"
#include "platform/Timer.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSet>

#include <optional>

namespace {

// The progress dialog's label and value are redrawn at most this often; the
// redraw costs more than reading a keyword, and the last state is the same.
constexpr qint64 kRedrawMs = 50;

} // namespace

void MainWindow::loadProjectsFromDb()
{
    SqlDb *db = SqlDb::instance();
    auto *owner = new QObject(this);
    const QList<KeywordProject *> loaded = db->getAllProjects(owner);
    if (loaded.isEmpty()) {
        delete owner;
        return;
    }
    // The callers empty the list first, which retires its load; should one
    // not, the two loads stay together.
    if (m_projectsOwner && !projects.isEmpty()) {
        owner->setParent(m_projectsOwner);
    } else {
        retire(m_projectsOwner);
        m_projectsOwner = owner;
    }
    projects += loaded;

    QHash<QString, KeywordProject *> byUrl;
    for (KeywordProject *project : loaded)
        byUrl.insert(project->getUrl(), project);
    // A keyword whose profile is gone joins no list; it goes with the load.
    for (Keyword *keyword : db->loadAllKeywords(owner)) {
        if (KeywordProject *project = byUrl.value(keyword->getProfileUrl()))
            project->addKeyword(keyword);
    }

    QTreeWidget *tree = ui->treeWidgetKeyword;
    for (KeywordProject *project : std::as_const(projects))
        addProjectToTree(project);
    if (tree->topLevelItemCount() == 0)
        return;
    tree->expandAll();
    QTreeWidgetItem *first = tree->topLevelItem(0);
    if (isGroupView()) {
        tree->setCurrentItem(first);
    } else {
        tree->setCurrentItem(first->childCount() > 0 ? first->child(0) : nullptr);
        tree->scrollToTop();
    }
}

void MainWindow::clearProjects()
{
    ui->treeWidgetKeyword->clear();
    // The views go with the tree: none may go on showing a profile that is
    // gone, and the next draw builds them for what is current then.
    clearRankViews();
    projects.clear();
    ++m_listsRead;
    retire(m_projectsOwner);
    m_projectsOwner = nullptr;
}

void MainWindow::slotLoadData()
{
    if (loadHistory(true))
        finishLoadingStep();
}

void MainWindow::finishLoadingStep()
{
    promptNewProfileIfEmpty();
    // The version check and the scheduler with its start-up update belong to
    // the start: a reload after an import or a new order asks for neither.
    if (std::exchange(m_startUpHooksArmed, true))
        return;
    auto *hooks = new Timer(this);
    hooks->setObjectName(QStringLiteral("startUpHooksTimer"));
    hooks->setSingleShot(true);
    connect(hooks, &Timer::timeout, this, &MainWindow::checkForUpdates);
    connect(hooks, &Timer::timeout, hooks, &QObject::deleteLater);
    hooks->start(50);
}

void MainWindow::refreshDataFromDb()
{
    loadHistory(false);
}

QProgressDialog *MainWindow::makeProgressDialog(const QString &label)
{
    // Only the newest dialog is kept; an earlier one would stay as a hidden
    // child. One still shown is that of a load under way (this one runs in
    // its events), which lets it go at its end.
    if (loadingDialog && !loadingDialog->isVisible())
        loadingDialog->deleteLater();
    auto *dialog = new QProgressDialog(label, QString(), 0, 0, this);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAutoClose(true);
    dialog->setWindowFlags(Qt::CustomizeWindowHint);
    loadingDialog = dialog;
    return dialog;
}

bool MainWindow::loadHistory(bool startUp)
{
    // Keywords read again have no results for a moment, and those not read
    // yet may hold the previous load's: results of a run wait meanwhile.
    holdResults();
    auto release = qScopeGuard([this] { releaseResults(); });
    SqlDb *db = SqlDb::instance();
    setEnabled(false);
    const int total = db->getKeywordCount();
    const QString label = startUp ? tr("Pollwick is loading keywords data from database now... please wait...")
                                  : tr("Pollwick is refreshing data now... please wait...");
    const QPointer<QProgressDialog> dialog = makeProgressDialog(label);
    dialog->setWindowTitle(startUp ? tr("Loading Keywords Data") : tr("Refreshing Data"));
    dialog->setRange(0, total);
    // The counts change the label's text and never its size: the dialog sizes
    // itself for the first of them only, and later ones go to the label alone,
    // sparing a size pass over the rich text at every step.
    QLabel *const labelWidget = dialog->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    bool countsShown = false;
    dialog->show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    // At start-up only the last category's profiles are read; the category
    // filter reads the others when they are first shown.
    bool everyProfile = true;
    QSet<QString> categoryUrls;
    if (startUp && options->getIsLoadLastCategory() && options->getLastCategory() != QLatin1String("All Profiles")) {
        everyProfile = false;
        const QStringList urls = db->getProfilesInCategory(options->getLastCategory());
        categoryUrls = QSet<QString>(urls.cbegin(), urls.cend());
    }

    // Each load owns what it reads; the previous one goes once no run holds it.
    QObject *previous = m_historyOwner;
    m_historyOwner = new QObject(this);
    const int listsRead = ++m_listsRead;
    // The profiles, keywords and results below stay alive while events run,
    // whatever load or reload those events start.
    std::optional<RecordsWalk> walk(std::in_place, this);
    EffectiveEntries entries(db);
    // Keyword rows whose profile is gone are in the total but not visited.
    int visits = 0;
    for (const KeywordProject *project : std::as_const(projects))
        visits += int(project->getKeywords().size());
    int counter = 0;
    bool closed = false;
    QElapsedTimer sinceRedraw;
    sinceRedraw.start();
    // A load or reload run in its events reads the lists whole: what this one
    // still holds is theirs no longer.
    for (int i = 0; i < projects.size() && !closed && m_listsRead == listsRead; ++i) {
        KeywordProject *project = projects.at(i);
        const bool load = everyProfile || categoryUrls.contains(project->getUrl());
        const QList<Keyword *> keywords = project->getKeywords();
        // Read per profile: one pass over its newest rows per entry costs far
        // less than a statement per keyword.
        const QList<QList<EngineItem *>> results =
            load ? readProfileHistory(project, i, &entries) : QList<QList<EngineItem *>>();
        for (int j = 0; j < keywords.size(); ++j) {
            ++counter;
            QCoreApplication::processEvents();
            // The window was closed meanwhile: its close handling took the
            // newest dialog, this one's or that of a load run in its events,
            // and the program is ending.
            if (!dialog || !loadingDialog) {
                closed = true;
                break;
            }
            if (m_listsRead != listsRead)
                break;
            if (sinceRedraw.elapsed() >= kRedrawMs || counter == visits) {
                sinceRedraw.restart();
                dialog->setValue(counter);
                if (startUp) {
                    const QString counts =
                        tr("Pollwick is loading keywords data from database now... please wait...<br>Keywords "
                           "loaded: <b>%1</b><br>Total keywords: <b>%2</b>")
                            .arg(counter)
                            .arg(total);
                    if (countsShown && labelWidget)
                        labelWidget->setText(counts);
                    else
                        dialog->setLabelText(counts);
                    countsShown = true;
                }
            }
            // An empty read keeps the results the keyword had.
            if (load)
                keywords.at(j)->setEngineItems(results.at(j));
        }
    }
    adoptKeptResults();
    walk.reset();
    retire(previous);

    if (!startUp)
        loadProfileCategoryList();
    QGuiApplication::restoreOverrideCursor();
    setEnabled(true);
    if (closed)
        return false;
    dialog->close();
    // A load run in this one's events made the newest dialog.
    if (dialog != loadingDialog)
        dialog->deleteLater();
    release.dismiss();
    releaseResults();
    qCInfo(lcApp).noquote()
        << QStringLiteral("History loaded: %1 profiles, %2 keywords").arg(projects.size()).arg(counter);
    emit historyLoadFinished();

    showKeywordsDetail();
    return true;
}

QObject *MainWindow::historyOwner()
{
    if (!m_historyOwner)
        m_historyOwner = new QObject(this);
    return m_historyOwner;
}

QList<QList<EngineItem *>> MainWindow::readProfileHistory(const KeywordProject *project, int projectIndex,
                                                          EffectiveEntries *entries)
{
    QStringList names;
    for (const Keyword *keyword : project->getKeywords())
        names.append(keyword->getName());
    return SqlDb::instance()->getProfileEngineItems(project->getUrl(), projectIndex, names, historyOwner(), entries);
}

void MainWindow::adoptKeptResults()
{
    // Results a read left in place now belong to the current load, so freeing
    // the previous one frees nothing still listed.
    QObject *owner = historyOwner();
    for (const KeywordProject *project : std::as_const(projects)) {
        for (const Keyword *keyword : project->getKeywords()) {
            for (EngineItem *item : keyword->getEngineItems()) {
                if (item->parent() != owner)
                    item->setParent(owner);
            }
        }
    }
}

bool MainWindow::loadMissingHistory(const QStringList &urls)
{
    const QSet<QString> wanted(urls.cbegin(), urls.cend());
    EffectiveEntries entries(SqlDb::instance());
    bool read = false;
    // A result stored during another command's work may bring this about.
    const bool wasEnabled = isEnabled();
    for (int i = 0; i < projects.size(); ++i) {
        KeywordProject *project = projects.at(i);
        const QList<Keyword *> keywords = project->getKeywords();
        if (keywords.isEmpty() || !wanted.contains(project->getUrl()) ||
            !keywords.constFirst()->getEffectiveEngineItems(&entries).isEmpty())
            continue;
        if (!read) {
            setEnabled(false);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            read = true;
        }
        const QList<QList<EngineItem *>> results = readProfileHistory(project, i, &entries);
        for (int j = 0; j < keywords.size(); ++j)
            keywords.at(j)->setEngineItems(results.at(j));
    }
    if (read) {
        QGuiApplication::restoreOverrideCursor();
        setEnabled(wasEnabled);
    }
    return read;
}

void MainWindow::promptNewProfileIfEmpty()
{
    if (projects.isEmpty())
        ui->action_New_Project->trigger();
}

void MainWindow::retire(QObject *owner)
{
    if (owner)
        m_retiredLoads.append(owner);
    freeRetiredLoads();
}

MainWindow::RecordsWalk::RecordsWalk(MainWindow *window)
    : m_window(window)
{
    ++m_window->m_recordWalks;
}

MainWindow::RecordsWalk::~RecordsWalk()
{
    if (--m_window->m_recordWalks == 0)
        m_window->freeRetiredLoads();
}

void MainWindow::freeRetiredLoads()
{
    if (isRunActive() || m_recordWalks > 0)
        return;
    const QList<QPointer<QObject>> retired = std::exchange(m_retiredLoads, {});
    for (const QPointer<QObject> &owner : retired)
        delete owner.data();
}

bool MainWindow::isRunActive() const
{
    // The service's pool may be done while its last results still wait to
    // be stored; the run's progress bar shows until the run has been wound up.
    return m_runActive || m_exporting > 0 || !m_deferredStores.isEmpty() ||
           (keywordCheckService && keywordCheckService->isRunning()) || (ui && !ui->progressBarKeyCheck->isHidden());
}

void MainWindow::setProxyListFromDb()
{
    auto *owner = new QObject(this);
    KeywordCheckService::setProxyList(SqlDb::instance()->getProxies(owner));
    // A running check may still hold a proxy of the old list.
    retire(m_proxyOwner);
    m_proxyOwner = owner;
}

// Rank update runs and the commands that start them.

#include "MainWindow.h"

#include "app/PopupMessage.h"
#include "catalogue/ProxyAreaWarning.h"
#include "check/KeywordCheckService.h"
#include "core/Report.h"
#include "model/EffectiveEntries.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "platform/ErrorReporter.h"
#include "platform/Logging.h"
#include "platform/WaitCancel.h"
#include "platform/Waits.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>

namespace {

const QString kProfileKind = QStringLiteral("profile");
const QString kGroupKind = QStringLiteral("group");
const QString kKeywordKind = QStringLiteral("keyword");

// Between the profiles of the automatic export.
constexpr int kExportPauseMs = 3000;

QString kindOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// `item` is the result of `job`'s keyword and entry in the profile now named `url`.
bool sameResult(const EngineItem *item, const EngineItem *job, const QString &url)
{
    return item->profileUrl == url && item->keyword == job->keyword && item->engineName == job->engineName &&
           item->language == job->language;
}

// The profile's keywords whose names are listed, in the profile's order.
QList<Keyword *> keywordsNamed(const KeywordProject &project, const QStringList &names)
{
    const QSet<QString> wanted(names.cbegin(), names.cend());
    QList<Keyword *> keywords;
    for (Keyword *keyword : project.getKeywords()) {
        if (wanted.contains(keyword->getName()))
            keywords.append(keyword);
    }
    return keywords;
}

} // namespace

void MainWindow::switchProxyMode(bool on)
{
    // In memory only: it is written with the other settings at the next save.
    options->setIsProxyMode(on);
    proxyModeButton->setToolTip(tr("Proxy mode is %1 now").arg(on ? tr("ON") : tr("OFF")));
}

bool MainWindow::proxyAreaUnassigned() const
{
    return SqlDb::instance()->getAllProxyEngines().isEmpty();
}

bool MainWindow::refuseForProxyArea()
{
    if (!options->getIsProxyMode() || !proxyAreaUnassigned())
        return false;
    showProxyAreaWarning();
    return true;
}

void MainWindow::refuse(const QString &title, const QString &text)
{
    showMessageBox(this, QMessageBox::Information, title, text);
}

void MainWindow::startKeywordCheck(const QList<EngineItem *> &jobs)
{
    QProgressBar *bar = ui->progressBarKeyCheck;
    bar->reset();

    QString name;
    if (updateTarget == -1) {
        name = QStringLiteral("all profiles");
    } else if (updateTarget == -2) {
        name = QStringLiteral("profiles in category");
    } else if (const QTreeWidgetItem *item = ui->treeWidgetKeyword->topLevelItem(updateTarget)) {
        name = item->text(0);
    }

    bar->setRange(0, int(jobs.size()));
    keywordCheckService->enginesPerKeyword = SqlDb::instance()->getAverageEngineCount();

    m_runActive = true;
    m_saveFailureReported = false;
    m_failedSaves = 0;
    // Its jobs carry the profiles' names of now.
    m_runNames.clear();
    // Replaces a run under way, after its checks in flight have ended.
    keywordCheckService->startCheck(jobs);
    qCInfo(lcApp).noquote() << "Update run" << keywordCheckService->activeRunNumber() << "started:" << jobs.size()
                            << "jobs for" << name;

    ui->labelKeyCheckProcess->setNames(tr("Pollwick is updating <b>%1</b> now... please wait..."), {name});
    ui->pushButtonCancelUpdateProfiles->show();
    ui->pushButtonCancelUpdateProfiles->setEnabled(true);
    bar->show();
}

void MainWindow::updateEngineItem(EngineItem *item)
{
    if (!item)
        return;
    // The lists are being read again: its result waits until they are whole.
    if (m_resultHolds > 0) {
        m_deferredStores.append(item);
        return;
    }
    storeFinishedJob(item);
}

void MainWindow::holdResults()
{
    ++m_resultHolds;
}

void MainWindow::releaseResults()
{
    if (--m_resultHolds > 0)
        return;
    const QList<QPointer<EngineItem>> held = std::exchange(m_deferredStores, {});
    for (const QPointer<EngineItem> &job : held) {
        if (job) {
            storeFinishedJob(job);
        } else {
            ++m_failedSaves;
            qCWarning(lcApp) << "Result not saved: its record went while it waited";
        }
    }
    if (std::exchange(m_finishHeld, false))
        windUpRun();
    // The run may have ended meanwhile, leaving its records to these stores.
    freeRetiredLoads();
    // A scheduled update that came while the lists were read.
    if (m_updateAllQueued && !isRunActive()) {
        m_updateAllQueued = false;
        QTimer::singleShot(0, this, &MainWindow::startQueuedUpdate);
    }
}

EngineItem *MainWindow::storeTarget(const EngineItem *job, const QString &url) const
{
    // The keyword's own results are searched rather than its effective list
    // read again: that list may come from a scan of the profile's rank rows,
    // far too slow to make once per result.
    const auto resultOf = [job, &url](const Keyword *keyword) -> EngineItem * {
        const QList<EngineItem *> items = keyword->getEngineItems();
        if (items.contains(job) && job->profileUrl == url)
            return const_cast<EngineItem *>(job);
        for (EngineItem *item : items) {
            if (sameResult(item, job, url))
                return item;
        }
        return nullptr;
    };
    // Normally the job itself, at its indices.
    if (job->profileIndex >= 0 && job->profileIndex < projects.size()) {
        const KeywordProject *project = projects.at(job->profileIndex);
        const QList<Keyword *> keywords = project->getKeywords();
        if (project->getUrl() == url && job->keywordIndex >= 0 && job->keywordIndex < keywords.size() &&
            keywords.at(job->keywordIndex)->getName() == job->keyword) {
            if (EngineItem *item = resultOf(keywords.at(job->keywordIndex)))
                return item;
        }
    }
    // The lists changed during the run: the result of the same identity.
    for (const KeywordProject *project : projects) {
        if (project->getUrl() != url)
            continue;
        for (const Keyword *keyword : project->getKeywords()) {
            if (keyword->getName() != job->keyword)
                continue;
            if (EngineItem *item = resultOf(keyword))
                return item;
        }
    }
    return nullptr;
}

void MainWindow::storeFinishedJob(EngineItem *job)
{
    // The check was made for its profile, whatever the profile is called now.
    const QString url = m_runNames.current(job->profileUrl);
    EngineItem *target = url.isNull() ? nullptr : storeTarget(job, url);
    // Its profile's history was not read: at start-up only the last
    // category's is.
    if (!target && !url.isNull() && loadMissingHistory({url}))
        target = storeTarget(job, url);
    if (!target) {
        ++m_failedSaves;
        qCWarning(lcApp).noquote() << "Result not saved: no" << job->keyword << "on" << job->engineName << job->language
                                   << "of" << job->profileUrl << "in the lists any more";
        return;
    }

    target->rollOver();
    if (target != job) {
        target->nupRank = job->nupRank;
        target->nupTime = job->nupTime;
        target->nupUrl = job->nupUrl;
        target->competitorResults = job->competitorResults;
    }

    if (SqlDb::instance()->saveRankRecord(target))
        return;
    ++m_failedSaves;
    // Once a run: a database that refuses one save refuses the next ones too.
    if (std::exchange(m_saveFailureReported, true))
        return;
    ErrorReporter::report(ErrorReporter::Severity::Warning, tr("Rankings Not Saved"),
                          tr("Pollwick could not save the rankings it has just checked to the database:<br><b>%1</b>"
                             "<br><br>The rankings saved before stay in the database. Please make sure the database "
                             "file can be written, then update again.")
                              .arg(SqlDb::instance()->getPath().toHtmlEscaped()));
}

void MainWindow::setProgressValue()
{
    QProgressBar *bar = ui->progressBarKeyCheck;
    // A reset bar stands below its minimum; the first job makes it 1. The bar
    // repaints itself at once; the event loop is not run here, or the next
    // result would be handled inside this one, and so on, as deep as results
    // come in. Each result is an event of its own, so the window answers the
    // user between them.
    bar->setValue(qMax(bar->value(), bar->minimum()) + 1);
}

void MainWindow::on_pushButtonCancelUpdateProfiles_clicked()
{
    // The run shown now, and never one started after the press.
    m_cancelRun = keywordCheckService->activeRunNumber();
    if (!m_cancelTimer) {
        m_cancelTimer = new QTimer(this);
        m_cancelTimer->setObjectName(QStringLiteral("cancelUpdateTimer"));
        m_cancelTimer->setSingleShot(true);
        m_cancelTimer->setInterval(100);
        connect(m_cancelTimer, &QTimer::timeout, this, [this] {
            if (keywordCheckService && m_cancelRun != 0 && keywordCheckService->activeRunNumber() == m_cancelRun)
                keywordCheckService->cancelKeywordCheck();
        });
    }
    m_cancelTimer->start();
    ui->pushButtonCancelUpdateProfiles->hide();
    ui->progressBarKeyCheck->reset();
    ui->progressBarKeyCheck->hide();
    ui->labelKeyCheckProcess->setText(tr("Update task canceled"));
}

void MainWindow::handleCancelForKeywordService()
{
    ui->labelKeyCheckProcess->setText(tr("Update task canceled!"));
    ui->progressBarKeyCheck->reset();
    ui->progressBarKeyCheck->hide();
    ui->pushButtonCancelUpdateProfiles->hide();
    updateTarget = 0;
}

void MainWindow::handleKeywordCheckServiceFinished()
{
    // Its last results wait for the lists being read again; it is wound up
    // after they are stored, so its figures count them.
    if (m_resultHolds > 0) {
        m_finishHeld = true;
        return;
    }
    windUpRun();
}

void MainWindow::windUpRun()
{
    m_runActive = false;
    qCInfo(lcApp).noquote() << "Update run ended;" << m_failedSaves << "results not saved";
    // The run's saves reach the rank file itself, not only its log.
    SqlDb::instance()->foldLog();
    // A run the close cancelled: the program is going, so nothing more is
    // shown or exported.
    if (m_closing->isCancelled())
        return;

    // Results lost are told to the user, not only logged: in the notice, and
    // in the window's status bar, which stays until something else is
    // reported there (the run's own line gives way to a profile's legend).
    const QString finished = tr("Rankings update finished!");
    QString notSaved;
    if (m_failedSaves == 1)
        notSaved = tr("1 result could not be saved.");
    else if (m_failedSaves > 1)
        notSaved = tr("%1 results could not be saved.").arg(m_failedSaves);
    if (!notSaved.isEmpty()) {
        m_notSavedNotice = finished + QLatin1Char(' ') + notSaved;
        ui->statusBar->showMessage(m_notSavedNotice);
    } else if (!m_notSavedNotice.isEmpty() && ui->statusBar->currentMessage() == m_notSavedNotice) {
        // An earlier run's loss is not this one's.
        ui->statusBar->clearMessage();
    }

    if (options->getShowPopupAfterProfilesAutoUpdated()) {
        popupMessage->setDisplayTime(options->getPopupMessageDisplayTime() * 1000);
        // On a line of its own: the notice keeps its width.
        popupMessage->showMessage(QIcon(QStringLiteral(":bulb green.png")), tr("<b>Alert</b>"),
                                  notSaved.isEmpty() ? finished : finished + QLatin1Char('\n') + notSaved);
    }

    ui->labelKeyCheckProcess->setText(
        tr("Last updated on %1").arg(Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    ui->progressBarKeyCheck->reset();
    ui->progressBarKeyCheck->hide();
    ui->pushButtonCancelUpdateProfiles->hide();

    const bool exportWanted = updateTarget == -1 &&
                              ((options->getAutoUpdateOnStartup() && options->getAutoExportProfilesData()) ||
                               (options->getScheduleEnabled() && options->getAutoExportProfilesDataBySchedule())) &&
                              !options->getAutoExportLocation().isEmpty();
    if (exportWanted)
        autoExport();

    // A run the user started during the export's pauses keeps its target.
    if (!m_runActive)
        updateTarget = 0;
    lastSummaryProfileIndex = -2;
    showKeywordsDetail();

    // Loads dropped while the run held their records can go once it has
    // been wound up and its last results are stored.
    QTimer::singleShot(0, this, &MainWindow::freeRetiredLoads);
    if (std::exchange(m_updateAllQueued, false))
        QTimer::singleShot(0, this, &MainWindow::startQueuedUpdate);
}

void MainWindow::autoExport()
{
    // By URL: a profile removed during a pause is passed over, never used.
    QStringList urls;
    for (const KeywordProject *project : std::as_const(projects))
        urls.append(project->getUrl());
    // Busy until the end, the closing box included: a scheduled update that
    // comes meanwhile follows this run's end instead of starting under it,
    // where this run's finishing step would take its export away.
    ++m_exporting;
    const auto exported = qScopeGuard([this] { --m_exporting; });

    // Asked once, not once per profile, when the folder cannot be made.
    const QString folder = readyAutoExportFolder();
    if (folder.isEmpty())
        return;
    const int depth = options->getResultDepth();
    const QString format = options->getAutoExportFormat();
    SqlDb *db = SqlDb::instance();
    auto *report = new Report(this);
    for (const QString &url : std::as_const(urls)) {
        // The window closed during the last pause: no report after the close.
        if (m_closing->isCancelled())
            break;
        KeywordProject *project = nullptr;
        for (KeywordProject *candidate : std::as_const(projects)) {
            if (candidate->getUrl() == url) {
                project = candidate;
                break;
            }
        }
        if (!project) {
            qCDebug(lcApp).noquote() << "Automatic export: profile" << url << "was removed meanwhile";
            continue;
        }

        report->setProfile(project);
        report->setTopRankLimit(depth);
        const QDate day = db->getLastUpdateTime(url);
        report->setDateRange(day, day);
        report->setRankRange(0, depth);
        // Failures are told by the generator itself; the next profile follows.
        if (format == QLatin1String("CSV")) {
            report->setExportFormat(QStringLiteral("csv"));
            report->setReportExportDir(folder);
            report->exportRankHistoryCsv();
        } else if (format == QLatin1String("PDF")) {
            report->setExportFormat(QStringLiteral("pdf"));
            report->setReportExportDir(folder);
            report->setKeywords(project->getKeywordNames());
            report->doBasicKeywordsExport();
        } else if (format == QLatin1String("HTML")) {
            report->setExportFormat(QStringLiteral("html"));
            report->setReportExportDir(folder);
            report->exportHtmlReport();
        }
        // The window stays usable meanwhile; closing it ends the pause.
        Waits::waitFor(Waits::Kind::ExportPause, kExportPauseMs, m_closing);
    }
    delete report;
    if (m_closing->isCancelled())
        return;

    const QMessageBox::StandardButton answer = QMessageBox::information(
        this, tr("Auto Export"),
        tr("Auto export report finished! Do you want to open the report folder? <p>Click 'Yes' to open the folder, "
           "click 'No' to close this dialog."),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        openLocalPath(folder);
}

void MainWindow::updateAllWhenIdle()
{
    // Nor may it collect its jobs from lists half read again.
    if (isRunActive() || m_resultHolds > 0) {
        // The run under way keeps going; the update of all profiles follows it.
        qCInfo(lcApp) << "An update of all profiles waits for the run under way";
        m_updateAllQueued = true;
        return;
    }
    ui->actionUpdate_All_Projects->trigger();
}

void MainWindow::startQueuedUpdate()
{
    updateAllWhenIdle();
}

QList<EngineItem *> MainWindow::jobsOf(const QList<Keyword *> &keywords, bool engineFilter)
{
    // A profile whose history was left for later (only the last category is
    // read at start-up) has no results to collect: it is read first, so the
    // run checks it like any other.
    QStringList urls;
    QSet<QString> seen;
    for (const Keyword *keyword : keywords) {
        const QString url = keyword->getProfileUrl();
        if (!seen.contains(url)) {
            seen.insert(url);
            urls.append(url);
        }
    }
    loadMissingHistory(urls);

    EffectiveEntries entries(SqlDb::instance());
    QList<EngineItem *> jobs;
    for (const Keyword *keyword : keywords) {
        for (EngineItem *item : keyword->getEffectiveEngineItems(&entries)) {
            if (engineFilter && singleEngineMode && item->engineName != singleEngineName)
                continue;
            jobs.append(item);
        }
    }
    return jobs;
}

void MainWindow::on_actionUpdate_Selected_Keywords_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    if (tree->currentIndex().row() < 0 || tree->topLevelItemCount() == 0)
        return;

    QStringList names;
    bool profileSelected = false;
    bool groupSelected = false;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it) {
        names.append((*it)->text(0));
        const QString kind = kindOf(*it);
        profileSelected = profileSelected || kind == kProfileKind;
        groupSelected = groupSelected || kind == kGroupKind;
    }
    if (isGroupView() && (profileSelected || groupSelected)) {
        refuse(tr("Not Keywords"), tr("Please make sure you do not select the profile or group item!"));
        return;
    }
    if (profileSelected) {
        refuse(tr("Not Keywords"), tr("Please do not select profile item when updating multiple keywords!"));
        return;
    }

    const int p = currentProfileIndex();
    if (p < 0 || p >= projects.size() || refuseForProxyArea())
        return;
    updateTarget = p;
    startKeywordCheck(jobsOf(keywordsNamed(*projects.at(p), names), false));
}

int MainWindow::chosenProfileForUpdate()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    if (tree->currentIndex().row() < 0 || tree->topLevelItemCount() == 0)
        return -1;
    if (tree->currentItem()->childCount() == 0) {
        refuse(tr("Not a Profile"),
               tr("You are not selecting a profile. Please select the profile you want to update."));
        return -1;
    }
    const int p = currentProfileIndex();
    return p < projects.size() ? p : -1;
}

void MainWindow::on_actionUpdate_Remained_Keywords_triggered()
{
    const int p = chosenProfileForUpdate();
    if (p < 0)
        return;
    updateTarget = p;
    if (refuseForProxyArea())
        return;

    QList<EngineItem *> jobs;
    for (EngineItem *item : jobsOf(projects.at(p)->getKeywords(), false)) {
        if (item->checkedBeforeToday() || item->nupRank == -1)
            jobs.append(item);
    }
    if (jobs.isEmpty()) {
        refuse(tr("No Remaining Keywords"), tr("The current profile does not have any remaining keywords to update!"));
        return;
    }
    startKeywordCheck(jobs);
}

void MainWindow::on_actionContinue_Updating_Current_Profile_triggered()
{
    on_actionUpdate_Remained_Keywords_triggered();
}

void MainWindow::on_actionUpdate_Group_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    if (tree->currentIndex().row() < 0 || tree->topLevelItemCount() == 0)
        return;
    const QTreeWidgetItem *item = tree->currentItem();
    if (kindOf(item) != kGroupKind) {
        refuse(tr("Not a Group"), tr("This is not a group, please choose a group to update."));
        return;
    }
    if (item->childCount() == 0) {
        refuse(tr("Empty Keywords"), tr("There are not any keywords in this group!"));
        return;
    }

    const int p = currentProfileIndex();
    if (p < 0 || p >= projects.size() || refuseForProxyArea())
        return;
    updateTarget = p;
    const QStringList names = SqlDb::instance()->getGroupKeywords(projects.at(p)->getUrl(), item->text(0));
    startKeywordCheck(jobsOf(keywordsNamed(*projects.at(p), names), false));
}

void MainWindow::on_action_Update_Project_triggered()
{
    const int p = chosenProfileForUpdate();
    if (p < 0 || refuseForProxyArea())
        return;
    updateTarget = p;
    startKeywordCheck(jobsOf(projects.at(p)->getKeywords(), true));
}

void MainWindow::on_action_Update_Keyword_Rank_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    const QModelIndex current = tree->currentIndex();
    if (current.row() < 0 || tree->topLevelItemCount() == 0)
        return;
    const QTreeWidgetItem *item = tree->currentItem();
    if (isGroupView() && kindOf(item) != kKeywordKind)
        return;
    if (tree->selectedItems().size() >= 2) {
        refuse(tr("More Than One Keyword"),
               tr("Please make sure you are selecting a single keyword when using 'Update Single Keyword' menu!"));
        return;
    }

    const int p = currentProfileIndex();
    if (p < 0 || p >= projects.size())
        return;
    int k = current.row();
    if (isGroupView()) {
        const int found = int(projects.at(p)->getKeywordNames().indexOf(item->text(0)));
        if (found >= 0)
            k = found;
    }
    if (refuseForProxyArea())
        return;
    updateTarget = p;
    if (!current.parent().isValid()) {
        refuse(tr("Not a Keyword"),
               tr("You are not selecting a keyword. Please select the keyword you want to update."));
        return;
    }

    const QList<Keyword *> keywords = projects.at(p)->getKeywords();
    if (k < 0 || k >= keywords.size())
        return;
    startKeywordCheck(jobsOf({keywords.at(k)}, false));
}

void MainWindow::on_actionUpdate_All_Projects_triggered()
{
    if (ui->treeWidgetKeyword->topLevelItemCount() == 0)
        return;
    if (refuseForProxyArea())
        return;
    updateTarget = -1;
    QList<Keyword *> keywords;
    // Profiles the category filter hides are updated too.
    for (const KeywordProject *project : std::as_const(projects))
        keywords += project->getKeywords();
    startKeywordCheck(jobsOf(keywords, true));
}

void MainWindow::on_actionUpdate_All_Profiles_in_Current_Category_triggered()
{
    // The first entry stands for every profile, whatever its translation.
    if (isAllProfilesChosen()) {
        on_actionUpdate_All_Projects_triggered();
        return;
    }
    if (ui->treeWidgetKeyword->topLevelItemCount() == 0)
        return;

    updateTarget = -2;
    const QStringList urls = SqlDb::instance()->getProfilesInCategory(ui->comboBoxProfileCategory->currentText());
    const QSet<QString> wanted(urls.cbegin(), urls.cend());
    QList<Keyword *> keywords;
    for (const KeywordProject *project : std::as_const(projects)) {
        if (wanted.contains(project->getUrl()))
            keywords += project->getKeywords();
    }
    startKeywordCheck(jobsOf(keywords, true));
}

void MainWindow::updateProfilesForSingleEngine(SearchEngine engine)
{
    switch (engine) {
    case SearchEngine::Google:
        singleEngineName = QStringLiteral("Google");
        break;
    case SearchEngine::Yahoo:
        singleEngineName = QStringLiteral("Yahoo");
        break;
    case SearchEngine::Bing:
        singleEngineName = QStringLiteral("Bing");
        break;
    case SearchEngine::Ask:
        singleEngineName = QStringLiteral("Ask");
        break;
    case SearchEngine::AOL:
        singleEngineName = QStringLiteral("AOL");
        break;
    default:
        singleEngineName.clear();
        break;
    }

    SqlDb *db = SqlDb::instance();
    bool named = false;
    for (const QString &url : db->getProfileUrls()) {
        if (db->getProfileEngineString(url).contains(singleEngineName)) {
            named = true;
            break;
        }
    }
    if (!named) {
        refuse(tr("Set Engine for Profile First"),
               tr("<p><b>%1</b> is not selected in profiles, please set the <b>%1</b> Search Engine for profiles "
                  "first!</p>")
                   .arg(singleEngineName));
        return;
    }

    singleEngineMode = true;
    switch (summaryScope) {
    case 0:
        on_action_Update_Project_triggered();
        break;
    case 1:
        on_actionUpdate_All_Projects_triggered();
        break;
    case 2:
        on_actionUpdate_All_Profiles_in_Current_Category_triggered();
        break;
    default:
        break;
    }
    singleEngineMode = false;
}

void MainWindow::on_actionAOL_triggered()
{
    updateProfilesForSingleEngine(SearchEngine::AOL);
}

void MainWindow::on_actionAsk_triggered()
{
    updateProfilesForSingleEngine(SearchEngine::Ask);
}

void MainWindow::on_actionBing_triggered()
{
    updateProfilesForSingleEngine(SearchEngine::Bing);
}

void MainWindow::on_actionYahoo_triggered()
{
    updateProfilesForSingleEngine(SearchEngine::Yahoo);
}

void MainWindow::on_actionGoogle_triggered()
{
    updateProfilesForSingleEngine(SearchEngine::Google);
}

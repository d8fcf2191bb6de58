// Profile commands, their search engines and extra information, and the
// reload of the profile lists.
//
// Commands that remove, rename or duplicate profiles during a rank run leave
// the run going: the records it holds live on until it ends, and its results
// are stored by identity (see storeTarget) under the name their profile has
// now (a renamed profile keeps them), so only those of a profile that is gone
// are dropped. Every writer's result is checked; a failed write changes
// nothing (each is one transaction) and is reported, never taken for done.

#include "MainWindow.h"

#include "dialogs/DialogDuplicateProfile.h"
#include "dialogs/DialogNewProject.h"
#include "dialogs/WriteFailureBox.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/NewRecords.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"
#include "views/KeywordsSummaryTable.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStatusBar>

namespace {

// The progress dialog is repainted at most this often while rows are written.
constexpr qint64 kRepaintMs = 100;

} // namespace

bool MainWindow::addNewProfile(KeywordProject *project, const QStringList &entries, QWidget *progress)
{
    QElapsedTimer sinceRepaint;
    sinceRepaint.start();
    // Painted, never by processing events: those could run a writer inside
    // the transaction.
    const auto repaint = [&](int) {
        if (progress && sinceRepaint.elapsed() >= kRepaintMs) {
            sinceRepaint.restart();
            progress->repaint();
        }
    };
    if (!NewRecords::store(SqlDb::instance(), project, project->getKeywords(), NewRecords::Profile::New, entries,
                           repaint)) {
        const QString url = project->getUrl();
        delete project;
        // The box is answered with the ordinary pointer, whatever the command shows.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        reportWriteFailure(tr("New Profile Not Created"),
                           tr("Pollwick could not store the new profile <b>%1</b>.").arg(boxName(url).toHtmlEscaped()));
        QGuiApplication::restoreOverrideCursor();
        return false;
    }
    adoptNewProfile(project);
    return true;
}

void MainWindow::adoptNewProfile(KeywordProject *project)
{
    // It goes with the profile list it joins.
    if (!m_projectsOwner)
        m_projectsOwner = new QObject(this);
    project->setParent(m_projectsOwner);
    projects.append(project);
    project->setResultIndices(int(projects.size()) - 1);
    addProjectToTree(project);
}

bool MainWindow::setNewKeywordProjectToUi(KeywordProject *project, const QStringList &entries)
{
    if (!project)
        return false;
    ui->progressBarKeyCheck->reset();
    if (!addNewProfile(project, entries, nullptr)) {
        ui->labelKeyCheckProcess->setText(tr("New profile was not created!"));
        return false;
    }
    ui->labelKeyCheckProcess->setText(tr("New profile was created!"));
    return true;
}

void MainWindow::reportWriteFailure(const QString &title, const QString &what)
{
    showWriteFailure(this, title, what);
}

void MainWindow::on_action_New_Project_triggered()
{
    DialogNewProject dialog(this);
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    const QString url = dialog.getSiteUrl();
    const QStringList keywords = dialog.getKeywords();
    const QStringList entries = dialog.getCheckedEngines();
    // The dialog accepts none of these; a profile is never made without them.
    if (url.isEmpty() || keywords.isEmpty() || entries.isEmpty())
        return;

    bool created = false;
    {
        QProgressDialog progress(tr("Pollwick is creating new profile now... please wait..."), QString(), 0, 0, this);
        progress.setWindowTitle(tr("Creating New Profile"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setWindowFlags(Qt::CustomizeWindowHint);
        progress.show();
        progress.repaint();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        created = addNewProfile(NewRecords::makeProfile(url, keywords, entries, nullptr), entries, &progress);
        QGuiApplication::restoreOverrideCursor();
    }
    if (!created)
        return;
    QTreeWidget *tree = ui->treeWidgetKeyword;
    QTreeWidgetItem *item = tree->topLevelItem(tree->topLevelItemCount() - 1);
    item->setExpanded(true);
    tree->setCurrentItem(item);
    tree->resizeColumnToContents(0);
    if (dialog.isUpdateImmediately())
        updateNewProfile();
}

void MainWindow::updateNewProfile()
{
    if (options->getIsProxyMode()) {
        QObject owner;
        if (SqlDb::instance()->getProxies(&owner).isEmpty()) {
            showMessageBox(this, QMessageBox::Information, tr("No Proxy"),
                           tr("You do not have any proxy items, please add your proxy server first! Goto "
                              "<b>(Tools->Proxy Manage)</b>, you can customize your proxy server items"),
                           QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
            return;
        }
    }
    if (refuseForProxyArea())
        return;
    updateTarget = ui->treeWidgetKeyword->topLevelItemCount() - 1;
    startKeywordCheck(jobsOf(projects.constLast()->getKeywords(), false));
}

void MainWindow::on_actionRename_Profile_triggered()
{
    const int p = currentProfileIndex();
    if (p < 0)
        return;
    const QString name = ui->treeWidgetKeyword->topLevelItem(p)->text(0);
    // The rename keeps the profile's proxy areas, so the question no longer
    // warns of losing them.
    // The name is an address: a wrapped line never breaks it at a hyphen, and
    // one longer than a line of the box is shortened to it.
    if (showMessageBox(this, QMessageBox::Information, tr("Rename Profile"),
                       tr("Are you sure you want to rename the profile <b>%1</b>?")
                           .arg(boxName(unbreakable(name)).toHtmlEscaped()),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Qt::RichText) != QMessageBox::Yes)
        return;
    QString typed;
    if (!askText(this, tr("Rename Profile"), tr("Please enter a new name for profile <b>%1</b>"), &typed, Qt::RichText,
                 {name}))
        return;

    SqlDb *db = SqlDb::instance();
    const QString newName = typed.simplified();
    if (db->isProjectExist(newName)) {
        refuse(tr("Profile Already Exist"), tr("Sorry, the profile name already exist."));
        return;
    }
    if (typed.trimmed().isEmpty()) {
        refuse(tr("Empty Profile Name"), tr("Please enter a new profile name first."));
        return;
    }
    // From the rename until the lists hold the new name, results of a run
    // wait: the lists have no record of the new name to store them in. Then
    // they, and those still to come for the old name, go under the new one.
    holdResults();
    const auto release = qScopeGuard([this] { releaseResults(); });
    if (!db->renameProfile(name, newName)) {
        reportWriteFailure(tr("Rename Failed"),
                           tr("Pollwick could not rename the profile <b>%1</b>.").arg(boxName(name).toHtmlEscaped()));
        return;
    }
    m_runNames.renamed(name, newName);
    refuse(tr("Rename Finished"), tr("Rename finished, Pollwick will reload the data!"));
    reloadProjects();
}

void MainWindow::on_action_Remove_Project_triggered()
{
    const QTreeWidgetItem *current = ui->treeWidgetKeyword->currentItem();
    if (!current)
        return;
    if (isGroupView() && current->data(0, Qt::UserRole).toString() == QLatin1String("group")) {
        refuse(tr("Not a Profile"), tr("This is a group item, please select a profile to remove."));
        return;
    }
    if (current->childCount() == 0 && current->parent()) {
        refuse(tr("Not a Profile"),
               tr("You are not selecting a profile. Please select the profile you want to remove."));
        return;
    }
    const int p = currentProfileIndex();
    if (p < 0 || p >= projects.size())
        return;
    const QString name = ui->treeWidgetKeyword->topLevelItem(p)->text(0);
    if (showMessageBox(this, QMessageBox::Warning, tr("Remove Profile"),
                       tr("Are you sure you want to remove profile <b>%1</b>?<br><b>This will delete the database and "
                          "all the ranking history!</b>")
                           .arg(boxName(name).toHtmlEscaped()),
                       QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel, Qt::RichText) != QMessageBox::Yes)
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool removed = SqlDb::instance()->removeProject(projects.at(p));
    QGuiApplication::restoreOverrideCursor();
    if (!removed) {
        reportWriteFailure(tr("Remove Profile Failed"),
                           tr("Pollwick could not remove the profile <b>%1</b>.").arg(boxName(name).toHtmlEscaped()));
        return;
    }
    // A profile given this name later must not take the run's results.
    m_runNames.removed(projects.at(p)->getUrl());
    reloadProjects();
    ui->statusBar->showMessage(tr("Profile %1 removed!").arg(name));
}

void MainWindow::on_actionRemove_All_Projects_triggered()
{
    if (projects.isEmpty())
        return;
    if (showMessageBox(this, QMessageBox::Warning, tr("Remove All Profiles"),
                       tr("<b>Are you sure you want to remove all profiles?</b><br><b>This will delete the database "
                          "and all the ranking history!</b>"),
                       QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel, Qt::RichText) != QMessageBox::Yes)
        return;

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool removed = SqlDb::instance()->removeAllProjects();
    QGuiApplication::restoreOverrideCursor();
    if (!removed) {
        reportWriteFailure(tr("Remove All Profiles Failed"), tr("Pollwick could not remove the profiles."));
        return;
    }
    for (const KeywordProject *project : std::as_const(projects))
        m_runNames.removed(project->getUrl());
    ui->tableWidgetDetail->setRowCount(0);
    // Not a reload: nothing is read again, the lists are only emptied (a
    // result of a run under way then finds no record and counts as not
    // saved), and their records go once no run holds them.
    clearProjects();
    retire(std::exchange(m_historyOwner, nullptr));
    lastSummaryProfileIndex = -2;
    refuse(tr("Profiles remove finished"), tr("All the profiles removed from the database!"));
}

void MainWindow::on_actionDuplicate_Profile_triggered()
{
    DialogDuplicateProfile dialog(this);
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    if (!SqlDb::instance()->duplicateProfile(dialog.profileUrls(), dialog.keywords(), dialog.sourceEngines(),
                                             dialog.sourceProfile())) {
        reportWriteFailure(tr("Duplicate Profiles Failed"), tr("Pollwick could not duplicate the profile <b>%1</b>.")
                                                                .arg(boxName(dialog.sourceProfile()).toHtmlEscaped()));
        return;
    }
    reloadProjects();
}

void MainWindow::on_actionAdd_Competitor_URL_triggered()
{
    const int p = currentProfileIndex();
    if (p < 0 || p >= projects.size())
        return;
    const QString url = projects.at(p)->getUrl();
    QString typed;
    askText(this, tr("Add Competitor URL"), tr("Please enter a Competitor URL for \"%1\": "), &typed, Qt::PlainText,
            {url});
    const QString competitor = typed.trimmed();
    if (competitor.isEmpty())
        return;
    // The stored list is joined by ",": such a URL would come back in pieces.
    if (competitor.contains(QLatin1Char(','))) {
        refuse(tr("Add Competitor URL"), tr("A competitor URL cannot contain a comma."));
        return;
    }
    if (!SqlDb::instance()->addCompetitor(competitor, url)) {
        reportWriteFailure(tr("Add Competitor URL"),
                           tr("Pollwick could not add the competitor URL to the profile <b>%1</b>.")
                               .arg(boxName(url).toHtmlEscaped()));
        return;
    }
    showMessageBox(this, QMessageBox::Information, tr("Finished"),
                   tr("Competitor URL \"%1\" added successfully!\nFor further editing, please use this menu 'Tools-> "
                      "Competitor Manager' to manage.")
                       .arg(boxName(typed)),
                   QMessageBox::Ok, QMessageBox::NoButton, Qt::PlainText);
}

void MainWindow::on_actionSet_Extra_Information_triggered()
{
    QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    const int profileIndex = currentProfileIndex();
    if (!item || profileIndex < 0 || profileIndex >= projects.size())
        return;
    const QString url = projects.at(profileIndex)->getUrl();
    const QString kind = item->data(0, Qt::UserRole).toString();
    if (kind == QLatin1String("group")) {
        showMessageBox(this, QMessageBox::Information, tr("Not a Profile or Keyword"),
                       tr("Please choose a profile or keyword name to set the extra information!"));
        return;
    }
    SqlDb *db = SqlDb::instance();
    const bool keyword = kind == QLatin1String("keyword");
    const QString name = keyword ? item->text(0) : url;
    const QString present = keyword ? db->getKeywordExtra(url, name) : db->getProfileExtra(url);

    // Stored as entered, blanks and all.
    QString text = present;
    if (!askText(this, tr("Set Extra Information"),
                 tr("<p>Please enter the extra information for %1 <b>%2</b>: <br></p>"), &text, Qt::RichText,
                 {keyword ? QStringLiteral("keyword") : QStringLiteral("profile"), name}))
        return;
    if (!(keyword ? db->setKeywordExtra(url, name, text) : db->setProfileExtra(url, text))) {
        reportWriteFailure(
            tr("Set Extra Information Failed"),
            tr("Pollwick could not save the extra information of <b>%1</b>.").arg(boxName(name).toHtmlEscaped()));
        return;
    }
    item->setText(1, text);
}

void MainWindow::on_treeWidgetKeyword_doubleClicked(const QModelIndex &index)
{
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (!index.isValid() || index.row() < 0 || index.column() != 1 || !item ||
        item->data(0, Qt::UserRole).toString() == QLatin1String("group"))
        return;
    on_actionSet_Extra_Information_triggered();
}

void MainWindow::slotEditExtraInfoFinished(QWidget *editor)
{
    if (!options->getIsShowExtraInfoInSummaryTable())
        return;
    const auto *line = qobject_cast<const QLineEdit *>(editor);
    const int profileIndex = currentProfileIndex();
    const QModelIndex current = summaryTable->currentIndex();
    if (!line || profileIndex < 0 || profileIndex >= projects.size() || !current.isValid())
        return;
    const QString keyword = summaryModel->index(current.row(), 0).data(Qt::DisplayRole).toString();
    const QString url = projects.at(profileIndex)->getUrl();
    SqlDb *db = SqlDb::instance();
    if (db->setKeywordExtra(url, keyword, line->text()))
        return;
    // The cell shows what is stored, not what was typed.
    summaryModel->setData(summaryModel->index(current.row(), current.column()), db->getKeywordExtra(url, keyword));
    // Once the editor has closed: a box now would take the editor's focus,
    // and losing it commits the text a second time.
    QMetaObject::invokeMethod(
        this,
        [this, keyword] {
            reportWriteFailure(tr("Set Extra Information Failed"),
                               tr("Pollwick could not save the extra information of <b>%1</b>.")
                                   .arg(boxName(keyword).toHtmlEscaped()));
        },
        Qt::QueuedConnection);
}

void MainWindow::reloadProjects(ReloadEnd end)
{
    holdResults();
    clearProjects();
    loadProjectsFromDb();
    const bool open = loadHistory(false);
    releaseResults();
    if (open && end == ReloadEnd::LoadingStep)
        finishLoadingStep();
}

// Keyword groups and the catalogue entries of a profile or group.
//
// The group commands change the database and then the tree in place; nothing
// else in memory holds a keyword's group. The profile's entry command writes
// the new entries' rank rows and the entry list in one transaction and then
// reads the lists again through reloadProjects, so the keywords come back in
// the loader's order with one result per chosen entry.

#include "MainWindow.h"

#include "dialogs/DialogSetSearchEngine.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/NewRecords.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "ui_mainwindow.h"

#include <QGuiApplication>
#include <QProgressDialog>
#include <QSet>
#include <QTreeWidgetItemIterator>

namespace {

const QString kProfile = QStringLiteral("profile");
const QString kGroup = QStringLiteral("group");

QString kindOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

QTreeWidgetItem *topLevelOf(QTreeWidgetItem *item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}

// The entries a profile is checked on now: those of its first keyword.
QStringList chosenEntries(const KeywordProject *project)
{
    const QList<Keyword *> keywords = project->getKeywords();
    return keywords.isEmpty() ? QStringList() : keywords.first()->getEngineIds();
}

} // namespace

void MainWindow::selectProfile(const QString &url)
{
    const int p = profileIndexOf(url);
    if (p >= 0)
        ui->treeWidgetKeyword->setCurrentItem(ui->treeWidgetKeyword->topLevelItem(p));
}

void MainWindow::on_action_Set_Search_Engine_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    const int c = currentProfileIndex();
    if (projects.isEmpty() || !tree->currentItem() || c < 0 || c >= projects.size())
        return;
    const QString name = tree->topLevelItem(c)->text(0);
    const QStringList old = chosenEntries(projects.at(c));
    SqlDb *db = SqlDb::instance();

    DialogSetSearchEngine dialog(this);
    dialog.setInfoText(tr("Set search engine for profile: <b>%1</b>"), {name});
    dialog.setSelectedEngines(old);
    dialog.setEngineColors(db->getProfileColors(name));
    if (execDialog(&dialog) != QDialog::Accepted)
        return;

    const bool allProfiles = dialog.isApplyToAllProfiles();
    QStringList colorTargets{name};
    if (dialog.isApplyColorToAll()) {
        colorTargets.clear();
        for (const KeywordProject *project : std::as_const(projects))
            colorTargets.append(project->getUrl());
    }
    if (!db->setProfilesColors(colorTargets, dialog.getEngineColors()))
        reportWriteFailure(tr("Set Search Engine"),
                           tr("Pollwick could not store the chart colours of the profile <b>%1</b>.")
                               .arg(boxName(name).toHtmlEscaped()));

    const QStringList chosen = dialog.getCheckedEngines();
    if (chosen == old)
        return;

    QList<NewRecords::EntryRows> rows;
    const QList<KeywordProject *> targets = allProfiles ? projects : QList<KeywordProject *>{projects.at(c)};
    for (const KeywordProject *target : targets) {
        const QStringList had = allProfiles ? chosenEntries(target) : old;
        NewRecords::EntryRows entryRows{allProfiles ? target->getUrl() : name, target->getKeywordNames(), {}};
        for (const QString &entry : chosen) {
            if (!had.contains(entry))
                entryRows.entries.append(entry);
        }
        rows.append(entryRows);
    }

    bool stored = false;
    {
        QProgressDialog progress(tr("Pollwick is setting search engines now... please wait..."), QString(), 0, 0, this);
        progress.setWindowTitle(tr("Setting Search Engines"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setWindowFlags(Qt::CustomizeWindowHint);
        progress.show();
        progress.repaint();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // No events while the transaction is open: the dialog is only repainted.
        stored = NewRecords::storeEntryChoice(db, rows, chosen, allProfiles, [&progress](int) {
            progress.setValue(0);
            progress.repaint();
        });
        QGuiApplication::restoreOverrideCursor();
    }
    if (!stored) {
        reportWriteFailure(tr("Set Search Engine"),
                           tr("Pollwick could not store the search engines of the profile <b>%1</b>.")
                               .arg(boxName(name).toHtmlEscaped()));
        return;
    }
    reloadProjects();
    selectProfile(name);
    lastSummaryProfileIndex = -2;
    showKeywordsDetail();
}

void MainWindow::on_actionSet_Search_Engine_For_Group_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    QTreeWidgetItem *current = tree->currentItem();
    if (!current || tree->topLevelItemCount() == 0)
        return;
    if (kindOf(current) != kGroup) {
        refuse(tr("Set Search Engine"), tr("This is not a group, please choose a group item."));
        return;
    }
    const QString url = topLevelOf(current)->text(0);
    const QString group = current->text(0);
    SqlDb *db = SqlDb::instance();
    const QStringList old = db->getGroupEngines(url, group);

    DialogSetSearchEngine dialog(this);
    // The command uses neither the colours nor "apply to all": the dialog hides them.
    dialog.setGroupMode(true);
    dialog.setInfoText(tr("Set search engine for group: <b>%1</b>"), {group});
    dialog.setSelectedEngines(old);
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.getCheckedEngines();
    if (chosen == old)
        return;
    if (!db->setGroupEngines(url, group, chosen)) {
        reportWriteFailure(tr("Set Search Engine"),
                           tr("Pollwick could not store the search engines of the group <b>%1</b>.")
                               .arg(boxName(group).toHtmlEscaped()));
        return;
    }
    refuse(tr("Set Search Engine"),
           tr("Set search engine for group <b>%1</b> finished.<br><b>Note: You need to relaunch Pollwick manually to "
              "make this change work.</b><br><br>To enable different search engine settings mode, please go to "
              "settings page \"Advanced\", enable the mode check box.")
               .arg(boxName(group).toHtmlEscaped()));
}

void MainWindow::on_action_Add_a_Group_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    if (projects.isEmpty() || !tree->currentIndex().isValid())
        return;
    if (!isGroupView()) {
        // The tree is rebuilt in groups; the command goes on with the same
        // profile's item when a profile was chosen.
        QTreeWidgetItem *before = tree->currentItem();
        const bool wasProfile = before && !before->parent();
        const int row = currentProfileIndex();
        ui->actionKeywords_In_Group->trigger();
        if (wasProfile && tree->topLevelItem(row))
            tree->setCurrentItem(tree->topLevelItem(row));
    }
    QTreeWidgetItem *profileItem = tree->currentItem();
    if (!profileItem || profileItem->parent()) {
        refuse(tr("Selection Error"),
               tr("You are not selecting a profile. Please select a profile to add new keyword group!"));
        return;
    }
    const QString url = profileItem->text(0);
    QString name;
    if (!askText(this, tr("Add New Keyword Group"),
                 tr("<p>Adding new keyword group for profile: <b>%1</b><br><br>Please enter the group name:</p>"),
                 &name, Qt::RichText, {url}))
        return;
    const QString group = name.trimmed();
    SqlDb *db = SqlDb::instance();
    if (group.isEmpty() || db->isGroupExist(url, group)) {
        refuse(tr("Add New Keyword Group"), tr("This group has already exist, please enter a new name!"));
        return;
    }
    // Group lists are joined by "#": the group would come back as two.
    if (group.contains(QLatin1Char('#'))) {
        refuse(tr("Add New Keyword Group"), tr("A group name cannot contain \"#\"."));
        return;
    }
    if (db->isKeywordExist(group, url)) {
        refuse(tr("Add New Keyword Group"), tr("This name is the same as a keyword, please enter a different name!"));
        return;
    }
    if (!db->addGroup(url, group)) {
        reportWriteFailure(tr("Add New Keyword Group"),
                           tr("Pollwick could not add the group <b>%1</b> to the profile <b>%2</b>.")
                               .arg(boxName(group).toHtmlEscaped(), boxName(url).toHtmlEscaped()));
        return;
    }
    // The newest group stands first under its profile.
    QTreeWidgetItem *groupItem = makeGroupItem(group);
    profileItem->insertChild(0, groupItem);
    tree->setCurrentItem(groupItem, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current);
}

void MainWindow::on_action_Remove_a_Group_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    QTreeWidgetItem *current = tree->currentItem();
    if (projects.isEmpty() || !current)
        return;
    if (!isGroupView()) {
        refuse(tr("Not in Group View"), tr("Sorry, can not do this in Default View, please switch to Group View "
                                           "first(go to View->Keywords in Group)!"));
        return;
    }
    if (kindOf(current) != kGroup) {
        refuse(tr("Not a Keyword Group"),
               tr("This is not a keyword group. Please select the keyword group you want to delete."));
        return;
    }
    QTreeWidgetItem *profileItem = current->parent();
    const QString url = profileItem->text(0);
    if (showMessageBox(this, QMessageBox::Warning, tr("Delete Keyword Group"),
                       tr("Are you sure you want to delete this keyword group from profile?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const QString group = current->text(0);
    if (!SqlDb::instance()->removeGroup(url, group)) {
        reportWriteFailure(tr("Delete Keyword Group"),
                           tr("Pollwick could not delete the group <b>%1</b> of the profile <b>%2</b>.")
                               .arg(boxName(group).toHtmlEscaped(), boxName(url).toHtmlEscaped()));
        return;
    }
    const QList<QTreeWidgetItem *> keywords = current->takeChildren();
    delete profileItem->takeChild(profileItem->indexOfChild(current));
    profileItem->addChildren(keywords);
    refuse(tr("Delete Keyword Group"), tr("Group is deleted!"));
}

bool MainWindow::selectedKeywordsOfCurrentProfile(const QString &notKeywordTitle, const QString &notKeywordText,
                                                  QList<QTreeWidgetItem *> *items)
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    const int c = currentProfileIndex();
    if (!tree->currentItem() || tree->topLevelItemCount() == 0 || c < 0 || c >= projects.size())
        return false;
    const QTreeWidgetItem *profileItem = tree->topLevelItem(c);
    QList<QTreeWidgetItem *> selected;
    bool otherProfile = false;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::Selected); *it; ++it) {
        const QString kind = kindOf(*it);
        if (kind == kGroup || kind == kProfile) {
            refuse(notKeywordTitle, notKeywordText);
            return false;
        }
        otherProfile = otherProfile || topLevelOf(*it) != profileItem;
        selected.append(*it);
    }
    // The commands write by name under the current profile's URL: a keyword
    // of another profile would reach a same-named keyword of this one.
    if (otherProfile) {
        refuse(tr("Selection Error"), tr("Please select keywords of one profile only!"));
        return false;
    }
    *items = selected;
    return true;
}

bool MainWindow::selectedKeywordsForMove(QList<QTreeWidgetItem *> *items)
{
    if (!isGroupView()) {
        refuse(tr("Not in Group View"),
               tr("You are not in Group View, please switch to Group View before move a keyword!"));
        return false;
    }
    if (!selectedKeywordsOfCurrentProfile(tr("Not a Keyword"),
                                          tr("Please make sure you are not selecting a profile or group item!"), items))
        return false;
    // Moved in the order the tree reports the selection.
    *items = ui->treeWidgetKeyword->selectedItems();
    return !items->isEmpty();
}

void MainWindow::on_action_Move_a_Keyword_to_Group_triggered()
{
    QList<QTreeWidgetItem *> items;
    if (!selectedKeywordsForMove(&items))
        return;
    QTreeWidget *tree = ui->treeWidgetKeyword;
    QTreeWidgetItem *profileItem = tree->topLevelItem(currentProfileIndex());
    const QString url = profileItem->text(0);
    SqlDb *db = SqlDb::instance();
    const QString groups = db->getProfileGroups(url);
    if (groups.isEmpty()) {
        showMessageBox(
            this, QMessageBox::Information, tr("No Group"),
            tr("There is not any group in profile %1, please add a new group for profile first!").arg(boxName(url)),
            QMessageBox::Ok, QMessageBox::NoButton, Qt::PlainText);
        return;
    }
    QString group;
    if (!askItem(this, tr("Add to Keyword Group"), tr("Choose a group for keyword(s):<br>%1"),
                 groups.split(QLatin1Char('#'), Qt::SkipEmptyParts), &group, {tree->currentItem()->text(0)}) ||
        group.isEmpty())
        return;
    QStringList names;
    for (const QTreeWidgetItem *item : std::as_const(items))
        names.append(item->text(0));
    if (!db->setKeywordsGroup(url, names, group)) {
        reportWriteFailure(
            tr("Add to Keyword Group"),
            tr("Pollwick could not move the keywords into the group <b>%1</b>.").arg(boxName(group).toHtmlEscaped()));
        return;
    }
    QTreeWidgetItem *groupItem = nullptr;
    for (int i = 0; i < profileItem->childCount() && !groupItem; ++i) {
        QTreeWidgetItem *child = profileItem->child(i);
        if (kindOf(child) == kGroup && child->text(0) == group)
            groupItem = child;
    }
    if (!groupItem)
        return;
    for (QTreeWidgetItem *item : std::as_const(items)) {
        if (item->parent() == groupItem)
            continue;
        item->parent()->removeChild(item);
        groupItem->addChild(item);
    }
}

void MainWindow::on_actionMove_a_keyword_out_of_Group_triggered()
{
    QList<QTreeWidgetItem *> items;
    if (!selectedKeywordsForMove(&items))
        return;
    for (const QTreeWidgetItem *item : std::as_const(items)) {
        if (kindOf(item->parent()) != kGroup) {
            refuse(tr("Not in a Group"), tr("Please make sure all the keywords are in a group!"));
            return;
        }
    }
    QTreeWidgetItem *profileItem = ui->treeWidgetKeyword->topLevelItem(currentProfileIndex());
    const QString url = profileItem->text(0);
    QStringList names;
    for (const QTreeWidgetItem *item : std::as_const(items))
        names.append(item->text(0));
    if (!SqlDb::instance()->setKeywordsGroup(url, names, QString(QLatin1String("")))) {
        reportWriteFailure(tr("Move Keywords out of Group"),
                           tr("Pollwick could not move the keywords out of their groups."));
        return;
    }
    for (QTreeWidgetItem *item : std::as_const(items)) {
        item->parent()->removeChild(item);
        profileItem->addChild(item);
    }
}

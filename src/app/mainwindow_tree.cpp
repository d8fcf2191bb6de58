// The profile tree: its items, the current indices, the quick filter, the
// context menu, Group View, and the category list with its filter.

#include "MainWindow.h"

#include "dialogs/DialogManageProfileCategory.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"

#include <QGuiApplication>
#include <QMenu>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {

// Builds the profile tree and turns its current item into positions the rest of the window can
// use. The items made here carry their kind in Qt::UserRole of column 0, which the index methods,
// the context menu and the category filter read back. Profiles are added in the order of projects,
// so a top-level row doubles as an index into that list, and a switch of Group View rebuilds the
// tree in the same order. The category list filters whole profiles by hiding their items, while
// the quick filter hides single rows.
const QString kProfile = QStringLiteral("profile");
const QString kGroup = QStringLiteral("group");
const QString kKeyword = QStringLiteral("keyword");

QString kindOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Row of an item under its parent, or in the tree for a top-level item.
int rowOf(const QTreeWidgetItem *item)
{
    if (!item)
        return -1;
    // Qt's lookups take a non-const pointer; the item is only searched for, not changed.
    if (item->parent())
        return item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    // A top-level item must already be in a tree here, as treeWidget() is null for a detached one.
    return item->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item));
}

// Plain character-code order, case-sensitive and the same in every locale.
void sortByCode(QStringList &names)
{
    // Capitals come before small letters: "Zoo" (Z is 90) sorts ahead of "apple" (a is 97).
    std::sort(names.begin(), names.end());
}

} // namespace

bool MainWindow::isGroupView() const
{
    return ui->actionKeywords_In_Group->isChecked();
}

QTreeWidgetItem *MainWindow::addKeywordItem(QTreeWidgetItem *parent, const QString &keyword, const QString &extra)
{
    // The constructor appends the item to its parent, which then owns it, so the order of calls is
    // the order of rows.
    auto *item = new QTreeWidgetItem(parent);
    item->setText(0, keyword);
    item->setText(1, extra);
    item->setData(0, Qt::UserRole, kKeyword);
    return item;
}

QTreeWidgetItem *MainWindow::makeGroupItem(const QString &group)
{
    // Made without a parent: the caller has to attach it, or nothing owns it.
    auto *item = new QTreeWidgetItem;
    item->setText(0, group);
    item->setData(0, Qt::DecorationRole, QIcon(QStringLiteral(":keywordgroup.png")));
    item->setData(0, Qt::BackgroundRole, QColor(230, 220, 232, 255));
    item->setData(0, Qt::UserRole, kGroup);
    return item;
}

void MainWindow::addProjectToTree(KeywordProject *project)
{
    SqlDb *db = SqlDb::instance();
    const QString url = project->getUrl();

    auto *profileItem = new QTreeWidgetItem;
    profileItem->setData(0, Qt::DecorationRole, QIcon(QStringLiteral(":/website.png")));
    profileItem->setText(0, url);
    profileItem->setText(1, db->getProfileExtra(url));
    profileItem->setData(0, Qt::BackgroundRole, QColor(QStringLiteral("#DDEAFB")));
    profileItem->setData(0, Qt::UserRole, kProfile);
    // Added before the keywords are looked at, so that a profile without any still takes its row
    // and the rows after it keep matching projects.
    ui->treeWidgetKeyword->addTopLevelItem(profileItem);

    const QList<Keyword *> keywords = project->getKeywords();
    if (keywords.isEmpty())
        return;

    if (!isGroupView()) {
        for (const Keyword *keyword : keywords)
            addKeywordItem(profileItem, keyword->getName(), keyword->getExtra());
        return;
    }

    // The groups' keyword lists come by name; the extra texts are in memory.
    QHash<QString, QString> extras;
    for (const Keyword *keyword : keywords)
        extras.insert(keyword->getName(), keyword->getExtra());
    const QString groupText = db->getProfileGroups(url);
    if (groupText.isEmpty()) {
        for (const QString &name : project->getKeywordNames())
            addKeywordItem(profileItem, name, extras.value(name));
        return;
    }

    // Empty parts are dropped: "a##b" gives the two groups "a" and "b".
    QStringList groups = groupText.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    sortByCode(groups);
    // With the value 2 the keywords in a group stay in the order the database gives; the groups
    // themselves are sorted either way.
    const bool customOrder = options->getSortProfileListBy() == 2;
    for (const QString &group : std::as_const(groups)) {
        QTreeWidgetItem *groupItem = makeGroupItem(group);
        profileItem->addChild(groupItem);
        QStringList names = db->getGroupKeywords(url, group);
        if (!customOrder)
            sortByCode(names);
        for (const QString &name : std::as_const(names))
            addKeywordItem(groupItem, name, extras.value(name));
    }
    // A text of separators alone gives no group; then there is nothing
    // grouped, and the keywords stand under the profile as without groups.
    for (const QString &name : db->getUngroupedKeywords(url))
        addKeywordItem(profileItem, name, extras.value(name));
}

int MainWindow::currentProfileIndex() const
{
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (!item)
        return -1;
    // Without groups the tree has two levels, so an item with a parent is a keyword and that
    // parent is its profile.
    if (!isGroupView())
        return item->parent() ? rowOf(item->parent()) : rowOf(item);
    const QString kind = kindOf(item);
    if (kind == kGroup)
        return rowOf(item->parent());
    // A grouped keyword has its profile two levels up; an ungrouped one stands right under the
    // profile and has no grandparent.
    if (kind == kKeyword)
        return item->parent()->parent() ? rowOf(item->parent()->parent()) : rowOf(item->parent());
    return rowOf(item);
}

int MainWindow::currentGroupIndex() const
{
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (!item || !isGroupView())
        return -1;
    const QString kind = kindOf(item);
    // Groups are added ahead of the ungrouped keywords, so this row is also the group's place
    // among the sorted groups.
    if (kind == kGroup)
        return rowOf(item);
    // An ungrouped keyword fails the grandparent test and gives -1, as a profile does.
    if (kind == kKeyword && item->parent() && item->parent()->parent())
        return rowOf(item->parent());
    return -1;
}

int MainWindow::currentKeywordIndex() const
{
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (!item)
        return -1;
    if (!isGroupView())
        return item->parent() ? rowOf(item) : -1;
    // The row counts within the direct parent. Under a group that is the place in the group; under
    // a profile the groups count too, so with two groups the first ungrouped keyword has row 2.
    return kindOf(item) == kKeyword ? rowOf(item) : -1;
}

int MainWindow::currentKeywordIndexInGroup() const
{
    return -1;
}

void MainWindow::on_lineEditKeywordsQuickFilter_textChanged(const QString &text)
{
    // Only items without children are tested, so a profile or group stays visible even when all
    // its keywords are hidden. A profile with no keywords is such an item too and is matched by
    // its own text.
    for (QTreeWidgetItemIterator it(ui->treeWidgetKeyword, QTreeWidgetItemIterator::NoChildren); *it; ++it) {
        QTreeWidgetItem *item = *it;
        item->setHidden(!text.isEmpty() && !item->text(0).contains(text, Qt::CaseInsensitive));
    }
}

void MainWindow::on_treeWidgetKeyword_customContextMenuRequested(const QPoint &point)
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    if (!tree->itemAt(point))
        return;
    // The clicked point only decides whether a menu opens; the entries depend on the current item.
    const QTreeWidgetItem *current = tree->currentItem();
    if (!current)
        return;

    // A null entry stands for a separator in the loop below.
    QList<QAction *> entries;
    if (!current->parent()) {
        entries = {ui->action_New_Project,
                   ui->action_Update_Project,
                   ui->action_Remove_Project,
                   nullptr,
                   ui->action_Add_Keyword,
                   nullptr,
                   ui->action_Set_Search_Engine,
                   ui->actionSet_Extra_Information,
                   nullptr,
                   ui->action_Add_a_Group};
    } else if (kindOf(current) == kGroup) {
        entries = {ui->actionUpdate_Group, ui->actionSet_Search_Engine_For_Group, nullptr, ui->action_Remove_a_Group};
    } else {
        entries = {ui->action_Add_Keyword,
                   ui->action_Update_Keyword_Rank,
                   ui->actionUpdate_Selected_Keywords,
                   ui->action_Remove_Keyword,
                   nullptr,
                   ui->actionSet_Extra_Information,
                   nullptr,
                   ui->action_Move_a_Keyword_to_Group,
                   ui->actionMove_a_keyword_out_of_Group};
    }

    // A new menu per request; it goes when it closes, so menus do not pile up.
    treeContextMenu = new QMenu(tree);
    treeContextMenu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : std::as_const(entries)) {
        if (action)
            treeContextMenu->addAction(action);
        else
            treeContextMenu->addSeparator();
    }
    // popup() returns at once, so the menu has to outlive this call. The requested point is in
    // viewport coordinates, hence the mapping from the viewport and not from the tree.
    treeContextMenu->popup(tree->viewport()->mapToGlobal(point));
}

void MainWindow::on_actionKeywords_In_Group_triggered()
{
    if (projects.isEmpty())
        return;
    // Clearing deletes the items, so pointers to them must not be kept across this call.
    ui->treeWidgetKeyword->clear();
    for (KeywordProject *project : std::as_const(projects))
        addProjectToTree(project);
    ui->treeWidgetKeyword->expandAll();
}

void MainWindow::loadProfileCategoryList()
{
    ui->comboBoxProfileCategory->clear();
    // This entry has to stay first: isAllProfilesChosen and the category slot test for index 0,
    // and selectLastCategory counts the categories from 1.
    QStringList entries{tr("All Profiles")};
    entries += SqlDb::instance()->getCategories();
    ui->comboBoxProfileCategory->addItems(entries);
}

void MainWindow::on_pushButtonManageProfileCategory_clicked()
{
    DialogManageProfileCategory dialog(this);
    if (execDialog(&dialog) == QDialog::Rejected)
        loadProfileCategoryList();
}

bool MainWindow::isAllProfilesChosen() const
{
    // An index of -1, with no entry chosen, does not count as all profiles.
    return ui->comboBoxProfileCategory->currentIndex() == 0;
}

void MainWindow::selectLastCategory()
{
    const QString last = options->getLastCategory();
    int index = -1;
    if (last == QLatin1String("All Profiles")) {
        index = 0;
    } else {
        // The list holds one entry ahead of the categories: with A, B and C stored, B is found at
        // 1 and selected as entry 2. A category no longer stored leaves -1, which selects nothing.
        const int found = SqlDb::instance()->getCategories().indexOf(last);
        if (found >= 0)
            index = found + 1;
    }
    ui->comboBoxProfileCategory->setCurrentIndex(index);
}

void MainWindow::on_comboBoxProfileCategory_currentIndexChanged(int index)
{
    SqlDb *db = SqlDb::instance();
    QTreeWidget *tree = ui->treeWidgetKeyword;
    QTreeWidgetItem *firstShown = nullptr;
    QStringList urls;

    if (index == 0) {
        // Keywords have no children and are not visited, so those the quick filter has hidden stay
        // hidden.
        for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::HasChildren); *it; ++it) {
            (*it)->setHidden(false);
            // The iterator runs from the top down, so the first item it meets is a profile.
            if (!firstShown)
                firstShown = *it;
        }
        urls = db->getProfileUrls();
    } else {
        // No entry (while the list is refilled) reads as the empty category name.
        urls = db->getProfilesInCategory(ui->comboBoxProfileCategory->itemText(index));
        for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::HasChildren); *it; ++it) {
            QTreeWidgetItem *item = *it;
            if (urls.contains(item->text(0))) {
                item->setHidden(false);
                if (!firstShown)
                    firstShown = item;
            } else if (kindOf(item) != kGroup) {
                // Groups are left alone: they vanish with their profile, and one hidden by itself
                // would stay hidden when a category shows that profile again.
                item->setHidden(true);
            }
        }
    }

    if (options->getIsLoadLastCategory())
        loadMissingHistory(urls);

    // If nothing is shown this is null, which clears the current item, and the index methods then
    // return -1.
    tree->setCurrentItem(firstShown);
}

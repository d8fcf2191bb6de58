/*
 * Drives a real MainWindow over a small rank database and checks its keyword tree: item kinds,
 * order, grouping, current indices, filters, history loading and context menus. The fixture rows
 * and stored options are written before each run, and the window is built only when a test calls
 * openWindow(), so a test can first change the database or the settings the window starts from.
 * Widgets and actions are found by object name and operated as a user would, then the tree is read
 * back through the helpers below. Window and database are dropped after each run, so nothing
 * carries over to the next.
 */
#include "app/MainWindow.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/WidgetTexts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Three profiles: a.example with two groups and an ungrouped keyword, b.example
// without keywords, c.example with one keyword. Group names and keywords differ
// in letter case, so character-code order shows.
bool writeFixture(RankDbFixture &db)
{
    // The six placeholders are URL, engines, groups, category, extra text and sort position.
    // Engines are joined by commas and groups by '#', so "fruit#Zed" names two groups, stored in
    // the opposite order to the one the tree is expected to show.
    const QString project = QStringLiteral("INSERT INTO projects (pro_url, create_time, engines, groupname, category, "
                                           "extra, sort_id) VALUES (?, '2024-01-01(08:00:00)', ?, ?, ?, ?, ?)");
    // The last value is the customised position. For a.example it gives zeta, Zulu, apple, banana,
    // cherry, which differs from character-code order, so the two sort modes can be told apart.
    const QString keyword = QStringLiteral("INSERT INTO keywords (pro_id, create_time, keyword_name, groupname, extra, "
                                           "sort_id) VALUES (?, '2024-01-01 08:00:00', ?, ?, ?, ?)");
    // The chain stops at the first insert that fails and returns false, which init() turns into a
    // test failure. "Empty" is a category that no profile uses; the category tests rely on that.
    return db.exec(QStringLiteral("INSERT INTO category (category) VALUES ('Fruit'), ('Coats'), ('Empty')")) &&
           db.exec(project, {QStringLiteral("a.example"), QStringLiteral("Google_USA_English,Bing_USA_English"),
                             QStringLiteral("fruit#Zed"), QStringLiteral("Fruit"), QStringLiteral("A site"), 0}) &&
           db.exec(project, {QStringLiteral("b.example"), QString(), QString(), QString(), QString(), 1}) &&
           db.exec(project, {QStringLiteral("c.example"), QStringLiteral("Google_USA_English"), QString(),
                             QStringLiteral("Coats"), QString(), 2}) &&
           db.exec(keyword,
                   {QStringLiteral("a.example"), QStringLiteral("zeta"), QStringLiteral("Zed"), QString(), 0}) &&
           db.exec(keyword,
                   {QStringLiteral("a.example"), QStringLiteral("Zulu"), QStringLiteral("Zed"), QString(), 1}) &&
           db.exec(keyword,
                   {QStringLiteral("a.example"), QStringLiteral("apple"), QStringLiteral("fruit"), QString(), 2}) &&
           db.exec(keyword, {QStringLiteral("a.example"), QStringLiteral("banana"), QStringLiteral("fruit"),
                             QStringLiteral("yellow"), 3}) &&
           db.exec(keyword, {QStringLiteral("a.example"), QStringLiteral("cherry"), QString(), QString(), 4}) &&
           db.exec(keyword, {QStringLiteral("c.example"), QStringLiteral("coat"), QString(), QString(), 0});
}

// Loading comes first so that it cannot overwrite the change, and saving comes last so that a
// window built afterwards finds the new values. The update check is switched off before the change
// runs, so a caller could still turn it on again.
void storeOptions(const std::function<void(ProgramOptions *)> &change)
{
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    change(options);
    options->save();
}

// Returns null if the window has no tree of that name; the callers use the result unchecked.
QTreeWidget *treeOf(const MainWindow &window)
{
    return window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
}

// The item at a path of column-0 texts from the top.
QTreeWidgetItem *itemAt(QTreeWidget *tree, const QStringList &path)
{
    // Null stands for the level above the profiles, so the first text is looked up among the
    // top-level items and each later one among the children of the last match. An empty path
    // therefore returns null.
    QTreeWidgetItem *found = nullptr;
    for (const QString &text : path) {
        const int count = found ? found->childCount() : tree->topLevelItemCount();
        QTreeWidgetItem *next = nullptr;
        // The search stops at the first match, so of two siblings with the same text the upper one
        // is taken.
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *candidate = found ? found->child(i) : tree->topLevelItem(i);
            if (candidate->text(0) == text)
                next = candidate;
        }
        // One missing step fails the whole path; a partly matched path is not returned.
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

// Leaves left visible by the filters, as paths.
QStringList shownLeaves(QTreeWidget *tree)
{
    QStringList shown;
    // Leaves are the items without children, whatever their kind: a profile without keywords is
    // listed by its URL alone, a keyword as "profile/keyword", or with its group between them in
    // group view.
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::NoChildren); *it; ++it) {
        bool visible = true;
        QStringList path;
        // isHidden() tells only about the item's own flag, so the walk up to the profile is needed
        // to notice a keyword under a hidden parent. Prepending the texts on the way puts the
        // profile first in the path.
        for (QTreeWidgetItem *item = *it; item; item = item->parent()) {
            visible = visible && !item->isHidden();
            path.prepend(item->text(0));
        }
        if (visible)
            shown.append(path.join(QLatin1Char('/')));
    }
    return shown;
}

// Looks only at the flag of the profiles themselves. A profile whose keywords are all hidden still
// counts as shown here.
QStringList shownProfiles(QTreeWidget *tree)
{
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (!tree->topLevelItem(i)->isHidden())
            shown.append(tree->topLevelItem(i)->text(0));
    }
    return shown;
}

} // namespace

// Qt Test calls init() and cleanup() around every test function, and for each row of its data
// function, so every row has a new database and no window until it opens one.
class TestProfileTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void itemsCarryKindAndExtraInformation();
    void groupView_data();
    void groupView();
    void currentIndices_data();
    void currentIndices();
    void startsOnTheFirstKeyword_data();
    void startsOnTheFirstKeyword();
    void quickFilter_data();
    void quickFilter();
    void categoryFilter_data();
    void categoryFilter();
    void refillingTheCategoriesShowsEveryProfile();
    void switchingGroupViewShowsEveryProfile();
    void lastCategoryLoadsItsHistoryFirst();
    void contextMenuFollowsTheItemKind_data();
    void contextMenuFollowsTheItemKind();

private:
    // The returned reference is valid until cleanup() or the next call, which replaces the window.
    MainWindow &openWindow();

    std::unique_ptr<RankDbFixture> m_db;
    // Declared after the database so that it is also destroyed before it if cleanup() did not run.
    std::unique_ptr<MainWindow> m_window;
};

void TestProfileTree::init()
{
    m_db = std::make_unique<RankDbFixture>();
    QVERIFY(writeFixture(*m_db));
    // The empty change still matters: it saves the options with the update check off, for tests
    // that store nothing themselves.
    storeOptions([](ProgramOptions *) {});
}

void TestProfileTree::cleanup()
{
    // The window goes first, while the database it was opened on still exists.
    m_window.reset();
    m_db.reset();
}

MainWindow &TestProfileTree::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    return *m_window;
}

// The kind of an item is kept under Qt::UserRole in column 0, and the extra text of the profile or
// keyword is shown in column 1. Group view is off here, so banana is found directly under its
// profile although it belongs to the group fruit.
void TestProfileTree::itemsCarryKindAndExtraInformation()
{
    QTreeWidget *tree = treeOf(openWindow());
    QCOMPARE(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *a = itemAt(tree, {QStringLiteral("a.example")});
    QCOMPARE(a->data(0, Qt::UserRole).toString(), QStringLiteral("profile"));
    QCOMPARE(a->text(1), QStringLiteral("A site"));
    QTreeWidgetItem *banana = itemAt(tree, {QStringLiteral("a.example"), QStringLiteral("banana")});
    QCOMPARE(banana->data(0, Qt::UserRole).toString(), QStringLiteral("keyword"));
    QCOMPARE(banana->text(1), QStringLiteral("yellow"));
    // A profile without keywords is a lone item.
    QCOMPARE(itemAt(tree, {QStringLiteral("b.example")})->childCount(), 0);
}

void TestProfileTree::groupView_data()
{
    QTest::addColumn<int>("sortBy");
    QTest::addColumn<QStringList>("zed");

    // Capital letters come first in character-code order, in every locale.
    QTest::newRow("sorted by URL") << 1 << QStringList{QStringLiteral("Zulu"), QStringLiteral("zeta")};
    // Here the stored positions decide: zeta has 0 and Zulu has 1.
    QTest::newRow("customised order") << 2 << QStringList{QStringLiteral("zeta"), QStringLiteral("Zulu")};
}

void TestProfileTree::groupView()
{
    QFETCH(int, sortBy);
    QFETCH(QStringList, zed);

    // The sort mode has to be saved before the window is opened, since the tree is filled from the
    // stored options.
    storeOptions([&](ProgramOptions *o) { o->setSortProfileListBy(sortBy); });
    MainWindow &window = openWindow();
    window.findChild<QAction *>(QStringLiteral("actionKeywords_In_Group"))->trigger();
    QTreeWidget *tree = treeOf(window);

    QTreeWidgetItem *a = itemAt(tree, {QStringLiteral("a.example")});
    // Groups stand before ungrouped keywords. Both rows expect Zed before fruit, although the
    // profile stores them as "fruit#Zed", so the sort mode does not alter the order of groups in
    // this fixture.
    QCOMPARE(childTexts(a), (QStringList{QStringLiteral("Zed"), QStringLiteral("fruit"), QStringLiteral("cherry")}));
    QCOMPARE(a->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("group"));
    QCOMPARE(a->child(2)->data(0, Qt::UserRole).toString(), QStringLiteral("keyword"));
    QCOMPARE(childTexts(a->child(0)), zed);
    // The same in both rows, because apple and banana have the same order by text and by stored
    // position; only Zed tells the modes apart.
    QCOMPARE(childTexts(a->child(1)), (QStringList{QStringLiteral("apple"), QStringLiteral("banana")}));
    QCOMPARE(itemAt(tree, {QStringLiteral("a.example"), QStringLiteral("fruit"), QStringLiteral("banana")})->text(1),
             QStringLiteral("yellow"));
    // Without groups the keywords stand under their profile.
    QCOMPARE(childTexts(itemAt(tree, {QStringLiteral("c.example")})), QStringList{QStringLiteral("coat")});
    QVERIFY(a->isExpanded() && a->child(0)->isExpanded());
}

// An index of -1 means that the current item has no such level. The profile index is the row among
// the top-level items, the group index the row of the group in its profile, and the keyword index
// the row of the keyword under its direct parent.
void TestProfileTree::currentIndices_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("keyword");

    QTest::newRow("flat: profile") << false << QStringList{"a.example"} << 0 << -1 << -1;
    // Keywords by text in character-code order: Zulu, apple, banana, cherry, zeta.
    QTest::newRow("flat: keyword") << false << QStringList{"a.example", "banana"} << 0 << -1 << 2;
    QTest::newRow("flat: keyword of the third profile") << false << QStringList{"c.example", "coat"} << 2 << -1 << 0;
    QTest::newRow("groups: profile") << true << QStringList{"c.example"} << 2 << -1 << -1;
    QTest::newRow("groups: group") << true << QStringList{"a.example", "fruit"} << 0 << 1 << -1;
    // Counted inside the group: apple is 0 and banana 1, whereas the flat view above gives banana
    // 2.
    QTest::newRow("groups: grouped keyword") << true << QStringList{"a.example", "fruit", "banana"} << 0 << 1 << 1;
    // Its row counts after the two groups; it is in no group.
    QTest::newRow("groups: ungrouped keyword") << true << QStringList{"a.example", "cherry"} << 0 << -1 << 2;
    QTest::newRow("groups: keyword of a profile without groups")
        << true << QStringList{"c.example", "coat"} << 2 << -1 << 0;
}

void TestProfileTree::currentIndices()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, path);
    QFETCH(int, profile);
    QFETCH(int, group);
    QFETCH(int, keyword);

    MainWindow &window = openWindow();
    if (groupView)
        window.findChild<QAction *>(QStringLiteral("actionKeywords_In_Group"))->trigger();
    QTreeWidget *tree = treeOf(window);
    QTreeWidgetItem *item = itemAt(tree, path);
    // Needed because a null item would clear the current item instead of failing, and the
    // comparisons would then mislead.
    QVERIFY(item);
    tree->setCurrentItem(item);

    QCOMPARE(window.currentProfileIndex(), profile);
    QCOMPARE(window.currentGroupIndex(), group);
    QCOMPARE(window.currentKeywordIndex(), keyword);
    // Ties the tree to the model: a profile's row must also be its position in projectList().
    QCOMPARE(window.projectList().at(profile)->getUrl(), path.constFirst());
    // Only in the flat view does the keyword index count through the whole keyword list of the
    // profile. In group view banana has index 1 in its group but is not at 1 in that list, so the
    // lookup would not fit.
    if (!groupView && keyword >= 0)
        QCOMPARE(window.projectList().at(profile)->getKeywords().at(keyword)->getName(), path.constLast());

    // Without a current item all three indices must fall back to -1.
    tree->setCurrentItem(nullptr);
    QCOMPARE(window.currentProfileIndex(), -1);
    QCOMPARE(window.currentGroupIndex(), -1);
    QCOMPARE(window.currentKeywordIndex(), -1);
}

void TestProfileTree::startsOnTheFirstKeyword_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<bool>("firstHasKeywords");
    QTest::addColumn<QStringList>("current");

    // Zulu is first because 'Z' comes before the small letters in character-code order. In group
    // view the start is the profile itself, and with no keywords in the first profile nothing is
    // current, even though c.example has a keyword.
    QTest::newRow("flat") << false << true << QStringList{"a.example", "Zulu"};
    QTest::newRow("groups") << true << true << QStringList{"a.example"};
    QTest::newRow("flat, first profile without keywords") << false << false << QStringList();
}

void TestProfileTree::startsOnTheFirstKeyword()
{
    QFETCH(bool, groupView);
    QFETCH(bool, firstHasKeywords);
    QFETCH(QStringList, current);

    // Removed before the window is opened, so the tree is built without them.
    if (!firstHasKeywords)
        QVERIFY(m_db->exec(QStringLiteral("DELETE FROM keywords WHERE pro_id = 'a.example'")));
    storeOptions([&](ProgramOptions *) {});
    // Written straight to the settings rather than by triggering the action, because group view
    // must already be on while the window fills its tree and picks the first item.
    Platform::nativeSettings()->setValue(QStringLiteral("mainwindow/keywordsgroup"), groupView);
    QTreeWidget *tree = treeOf(openWindow());
    QCOMPARE(tree->currentItem(), current.isEmpty() ? nullptr : itemAt(tree, current));
}

void TestProfileTree::quickFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");

    // Of all keywords only banana contains "an". The lone profile b.example is a leaf too, so its
    // absence from the list shows that it was filtered out by its own text.
    QTest::newRow("part of a keyword, any case") << "AN" << QStringList{"a.example/banana"};
    // Profiles are never hidden for their keywords; one without keywords is a leaf.
    QTest::newRow("a profile URL") << "b.ex" << QStringList{"b.example"};
    QTest::newRow("emptied") << ""
                             << QStringList{"a.example/Zulu", "a.example/apple", "a.example/banana", "a.example/cherry",
                                            "a.example/zeta", "b.example",       "c.example/coat"};
}

void TestProfileTree::quickFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);

    MainWindow &window = openWindow();
    auto *edit = window.findChild<QLineEdit *>(QStringLiteral("lineEditKeywordsQuickFilter"));
    // Matches nothing, so each row starts with a filter in force. It also makes the emptied row a
    // real change: setting an empty text on an empty line edit emits no textChanged.
    edit->setText(QStringLiteral("zzz"));
    edit->setText(filter);
    QCOMPARE(shownLeaves(treeOf(window)), shown);
}

void TestProfileTree::categoryFilter_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("current");

    // b.example has no keywords: the filter never hides it.
    QTest::newRow("Coats") << "Coats" << QStringList{"b.example", "c.example"} << "c.example";
    // No profile belongs to the category, so the tree is left without a current item although
    // b.example is still shown.
    QTest::newRow("a category without profiles") << "Empty" << QStringList{"b.example"} << "";
    QTest::newRow("all") << "All Profiles" << QStringList{"a.example", "b.example", "c.example"} << "a.example";
}

void TestProfileTree::categoryFilter()
{
    QFETCH(QString, category);
    QFETCH(QStringList, shown);
    QFETCH(QString, current);

    MainWindow &window = openWindow();
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"));
    QTreeWidget *tree = treeOf(window);
    // Goes through another category first, so that choosing the wanted one changes the index in
    // every row; a combo box does not signal a change when its current index is set again.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Fruit")));
    combo->setCurrentIndex(combo->findText(category));

    QCOMPARE(shownProfiles(tree), shown);
    QCOMPARE(tree->currentItem(), current.isEmpty() ? nullptr : itemAt(tree, {current}));
}

void TestProfileTree::refillingTheCategoriesShowsEveryProfile()
{
    MainWindow &window = openWindow();
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Empty")));
    // The one left is b.example, which has no keywords.
    QCOMPARE(shownProfiles(treeOf(window)).size(), 1);

    // The category manager changed the list and was closed.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO category (category) VALUES ('Hats')")));
    // Answers the category manager, which would otherwise wait for a user.
    DialogAnswerer answerer;
    window.findChild<QPushButton *>(QStringLiteral("pushButtonManageProfileCategory"))->click();

    QCOMPARE(combo->currentIndex(), 0);
    // "All Profiles" and the four categories Fruit, Coats, Empty and Hats. The count proves that
    // the list was read again, and index 0 that the former choice "Empty" was given up.
    QCOMPARE(combo->count(), 5);
    QCOMPARE(shownProfiles(treeOf(window)).size(), 3);
}

void TestProfileTree::switchingGroupViewShowsEveryProfile()
{
    MainWindow &window = openWindow();
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Coats")));
    window.findChild<QAction *>(QStringLiteral("actionKeywords_In_Group"))->trigger();

    // Switching the view brings back all profiles but leaves the combo box on "Coats", so for now
    // the box does not describe what is shown.
    QCOMPARE(shownProfiles(treeOf(window)).size(), 3);
    QCOMPARE(combo->currentText(), QStringLiteral("Coats"));
    // The group items of a hidden profile are never hidden themselves.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Empty")));
    // The detour through "Empty" is needed because the box already stood on "Coats"; choosing that
    // directly would change nothing and the filter would not run.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Coats")));
    QTreeWidgetItem *fruit = itemAt(treeOf(window), {QStringLiteral("a.example"), QStringLiteral("fruit")});
    QVERIFY(fruit->parent()->isHidden());
    QVERIFY(!fruit->isHidden());
}

void TestProfileTree::lastCategoryLoadsItsHistoryFirst()
{
    storeOptions([](ProgramOptions *o) {
        o->setIsLoadLastCategory(true);
        o->setLastCategory(QStringLiteral("Coats"));
    });
    MainWindow &window = openWindow();
    // Has to be connected before the window is shown, or a signal emitted during show() would be
    // missed.
    QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
    window.show();
    QTRY_COMPARE(loaded.count(), 1);
    // Counts the results held by a profile's first keyword. It must not be asked for profile 1,
    // b.example, whose keyword list is empty.
    const auto resultsOf = [&window](int profile) {
        return window.projectList().at(profile)->getKeywords().constFirst()->getEngineItems().size();
    };
    QCOMPARE(shownProfiles(treeOf(window)), (QStringList{QStringLiteral("b.example"), QStringLiteral("c.example")}));
    // a.example is hidden by the stored category, so its history has not been read. c.example is
    // shown and has one result, for its single engine.
    QCOMPARE(resultsOf(0), 0);
    QCOMPARE(resultsOf(2), 1);

    // Shown for the first time: read now.
    auto *combo = window.findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Fruit")));
    // Compared without waiting, so the history must have been read by the time setCurrentIndex()
    // returns. The two results are those of the two engines of a.example.
    QCOMPARE(resultsOf(0), 2);
    for (const Keyword *keyword : window.projectList().at(0)->getKeywords())
        QCOMPARE(keyword->getEngineItems().size(), 2);
}

void TestProfileTree::contextMenuFollowsTheItemKind_data()
{
    QTest::addColumn<QStringList>("path");
    // Object name of the menu's first action, which is enough to tell the menus apart; empty means
    // that no menu may open.
    QTest::addColumn<QString>("firstEntry");

    QTest::newRow("profile") << QStringList{"c.example"} << "action_New_Project";
    QTest::newRow("group") << QStringList{"a.example", "fruit"} << "actionUpdate_Group";
    QTest::newRow("keyword in a group") << QStringList{"a.example", "fruit", "apple"} << "action_Add_Keyword";
    QTest::newRow("keyword") << QStringList{"a.example", "cherry"} << "action_Add_Keyword";
    QTest::newRow("nothing under the pointer") << QStringList() << "";
}

void TestProfileTree::contextMenuFollowsTheItemKind()
{
    QFETCH(QStringList, path);
    QFETCH(QString, firstEntry);

    MainWindow &window = openWindow();
    window.findChild<QAction *>(QStringLiteral("actionKeywords_In_Group"))->trigger();
    window.show();
    // The item rectangles used below need a window that has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTreeWidget *tree = treeOf(window);
    // A spot just above the lower edge of the viewport, below the last row as long as the items do
    // not fill the tree.
    QPoint point(5, tree->viewport()->height() - 2);
    if (!path.isEmpty()) {
        QTreeWidgetItem *item = itemAt(tree, path);
        // The item is made current as well as aimed at, as a right click would do; emitting the
        // signal directly sends no mouse press that could select it.
        tree->setCurrentItem(item);
        point = tree->visualItemRect(item).center();
    }
    emit tree->customContextMenuRequested(point);

    // Reached while the menu is still open, so the handler must show it without blocking. A menu
    // run with exec() would hold up the emit above.
    auto *menu = tree->findChild<QMenu *>();
    if (firstEntry.isEmpty()) {
        QVERIFY(!menu);
        return;
    }
    QVERIFY(menu && menu->isVisible());
    QCOMPARE(menu->actions().constFirst()->objectName(), firstEntry);
    menu->close();
}

QTEST_MAIN(TestProfileTree)
#include "tst_profiletree.moc"

// The update commands of the main window: which results each one hands to a
// run for the tree's current item and selection, and its refusals.

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/ModalBoxAnswerer.h"
#include "support/ReportCatcher.h"
#include "support/UpdateRunHarness.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Two profiles of three keywords on Google, Bing and Yahoo (USA). Profile 0
// is in the category "Clients"; keyword 0 is in the group "Brand", keyword 1
// in "Generic", keyword 2 in none. Profile 1 stores no entry list.
const RankFixtureGenerator::Size kSize{2, 3, 3, 2, 2, 2};

// "p/k/e": profile, keyword and entry by their places in the generated file.
QStringList keysOf(const QStringList &codes)
{
    const QStringList entries = RankFixtureGenerator(kSize).entries();
    QStringList keys;
    for (const QString &code : codes) {
        const QStringList parts = code.split(QLatin1Char('/'));
        const int p = parts.at(0).toInt();
        const int k = parts.at(1).toInt();
        keys.append(RankFixtureGenerator::profileUrl(p) + QLatin1Char('|') + RankFixtureGenerator::keywordText(p, k) +
                    QLatin1Char('|') + entries.at(parts.at(2).toInt()));
    }
    keys.sort();
    return keys;
}

// Every entry of the keywords "p/k".
QStringList allEntries(const QStringList &keywords)
{
    QStringList codes;
    for (const QString &keyword : keywords) {
        for (int e = 0; e < kSize.entries; ++e)
            codes.append(keyword + QLatin1Char('/') + QString::number(e));
    }
    return codes;
}

QStringList wholeProfile(int p)
{
    QStringList keywords;
    for (int k = 0; k < kSize.keywords; ++k)
        keywords.append(QStringLiteral("%1/%2").arg(p).arg(k));
    return allEntries(keywords);
}

// A tree item by its path: a number is a child's row, other text a child's text.
QTreeWidgetItem *itemAt(QTreeWidget *tree, const QString &path)
{
    QTreeWidgetItem *item = nullptr;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        bool number = false;
        const int row = part.toInt(&number);
        if (!item) {
            item = tree->topLevelItem(row);
        } else if (number) {
            item = item->child(row);
        } else {
            QTreeWidgetItem *found = nullptr;
            for (int i = 0; i < item->childCount() && !found; ++i) {
                if (item->child(i)->text(0) == part)
                    found = item->child(i);
            }
            item = found;
        }
        if (!item)
            return nullptr;
    }
    return item;
}

enum Proxy { ProxyOff, ProxyAssigned, ProxyUnassigned };

} // namespace

class TestUpdateCommands : public QObject
{
    Q_OBJECT

private slots:
    void commands_data();
    void commands();
};

void TestUpdateCommands::commands_data()
{
    QTest::addColumn<QStringList>("prepare"); // SQL run before the window opens
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("alsoSelected");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("proxy");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<QStringList>("checked");

    const QStringList none;
    const QString update = QStringLiteral("action_Update_Project");
    const QString group = QStringLiteral("actionUpdate_Group");
    const QString single = QStringLiteral("action_Update_Keyword_Rank");
    const QString selected = QStringLiteral("actionUpdate_Selected_Keywords");
    const QString remaining = QStringLiteral("actionUpdate_Remained_Keywords");
    const QString all = QStringLiteral("actionUpdate_All_Projects");
    const QString category = QStringLiteral("actionUpdate_All_Profiles_in_Current_Category");
    const QStringList everything = wholeProfile(0) + wholeProfile(1);

    QTest::newRow("profile") << none << false << "0" << none << 0 << int(ProxyOff) << update << "" << true
                             << wholeProfile(0);
    QTest::newRow("profile on a keyword")
        << none << false << "0/1" << none << 0 << int(ProxyOff) << update << "Not a Profile" << false << none;
    QTest::newRow("profile on a group") << none << true << "1/Brand" << none << 0 << int(ProxyOff) << update << ""
                                        << true << wholeProfile(1);
    QTest::newRow("group outside group view")
        << none << false << "0" << none << 0 << int(ProxyOff) << group << "Not a Group" << false << none;
    QTest::newRow("group") << none << true << "0/Brand" << none << 0 << int(ProxyOff) << group << "" << true
                           << allEntries({"0/0"});
    QTest::newRow("single keyword") << none << false << "1/2" << none << 0 << int(ProxyOff) << single << "" << true
                                    << allEntries({"1/2"});
    QTest::newRow("single keyword in group view")
        << none << true << "0/Generic/0" << none << 0 << int(ProxyOff) << single << "" << true << allEntries({"0/1"});
    QTest::newRow("single keyword on a profile")
        << none << false << "0" << none << 0 << int(ProxyOff) << single << "Not a Keyword" << false << none;
    QTest::newRow("single keyword on a group in group view")
        << none << true << "0/Brand" << none << 0 << int(ProxyOff) << single << "" << false << none;
    QTest::newRow("single keyword with two selected")
        << none << false << "0/0" << QStringList{"0/1"} << 0 << int(ProxyOff) << single << "More Than One Keyword"
        << false << none;
    QTest::newRow("selected keywords") << none << false << "0/0" << QStringList{"0/2"} << 0 << int(ProxyOff) << selected
                                       << "" << true << allEntries({"0/0", "0/2"});
    QTest::newRow("selected keywords with their profile")
        << none << false << "0/0" << QStringList{"0"} << 0 << int(ProxyOff) << selected << "Not Keywords" << false
        << none;
    QTest::newRow("selected keywords with a group in group view")
        << none << true << "0/2" << QStringList{"0/Brand"} << 0 << int(ProxyOff) << selected << "Not Keywords" << false
        << none;
    QTest::newRow("remaining keywords of another day")
        << none << false << "0" << none << 0 << int(ProxyOff) << remaining << "" << true << wholeProfile(0);
    const QString checkedToday = QStringLiteral(
        "UPDATE engines SET nup_rank = 5, nup_time = '2024-07-01' || substr(nup_time, 11) WHERE nup_time >= "
        "'2024-06-30'");
    QTest::newRow("remaining keywords: one failed today")
        << QStringList{checkedToday,
                       QStringLiteral("UPDATE engines SET nup_rank = -1 WHERE nup_time >= '2024-07-01' AND "
                                      "keyword_id = 'keyword 0-1' AND engine_name = 'Bing'")}
        << false << "0" << none << 0 << int(ProxyOff) << remaining << "" << true << QStringList{"0/1/1"};
    QTest::newRow("remaining keywords: all checked today")
        << QStringList{checkedToday} << false << "0" << none << 0 << int(ProxyOff) << remaining
        << "No Remaining Keywords" << false << none;
    QTest::newRow("remaining keywords on a keyword")
        << none << false << "0/0" << none << 0 << int(ProxyOff) << remaining << "Not a Profile" << false << none;
    // Hidden profiles are updated too.
    QTest::newRow("all profiles while a category is chosen")
        << none << false << "0" << none << 1 << int(ProxyOff) << all << "" << true << everything;
    QTest::newRow("category: the first entry means all")
        << none << false << "0" << none << 0 << int(ProxyOff) << category << "" << true << everything;
    QTest::newRow("category") << none << false << "0" << none << 1 << int(ProxyOff) << category << "" << true
                              << wholeProfile(0);
    QTest::newRow("proxy mode with an assigned area")
        << none << false << "0" << none << 0 << int(ProxyAssigned) << all << "" << true << everything;
    QTest::newRow("proxy mode without an assigned area") << none << false << "0" << none << 0 << int(ProxyUnassigned)
                                                         << all << "Proxy Area Assigned Warning" << false << none;
    QTest::newRow("proxy mode without an assigned area: first category entry")
        << none << false << "0" << none << 0 << int(ProxyUnassigned) << category << "Proxy Area Assigned Warning"
        << false << none;
    QTest::newRow("proxy mode without an assigned area: a category is not checked")
        << none << false << "0" << none << 1 << int(ProxyUnassigned) << category << "" << true << wholeProfile(0);
    QTest::newRow("proxy mode without an assigned area: profile")
        << none << false << "0" << none << 0 << int(ProxyUnassigned) << update << "Proxy Area Assigned Warning" << false
        << none;
    // The summary's scope is all profiles until the views choose another.
    QTest::newRow("one engine") << none << false << "0" << none << 0 << int(ProxyOff) << "actionYahoo"
                                << "" << true << QStringList{"0/0/2", "0/1/2", "0/2/2", "1/0/2", "1/1/2", "1/2/2"};
    QTest::newRow("one engine that no profile names")
        << none << false << "0" << none << 0 << int(ProxyOff) << "actionAOL"
        << "Set Engine for Profile First" << false << none;
}

void TestUpdateCommands::commands()
{
    QFETCH(QStringList, prepare);
    QFETCH(bool, groupView);
    QFETCH(QString, current);
    QFETCH(QStringList, alsoSelected);
    QFETCH(int, category);
    QFETCH(int, proxy);
    QFETCH(QString, command);
    QFETCH(QString, box);
    QFETCH(bool, runs);
    QFETCH(QStringList, checked);

    UpdateRunHarness harness;
    QVERIFY(harness.generate(kSize));
    for (const QString &statement : std::as_const(prepare))
        QVERIFY(harness.db().exec(statement));
    if (proxy == ProxyUnassigned)
        QVERIFY(harness.db().exec(QStringLiteral("UPDATE proxy SET engines = ''")));
    ProgramOptions::instance()->setIsProxyMode(proxy != ProxyOff);
    ProgramOptions::instance()->save();
    MainWindow &window = harness.open();
    const QList<KeywordProject *> before = window.projectList();

    if (groupView)
        harness.action("actionKeywords_In_Group")->trigger();
    QTreeWidget *tree = harness.tree();
    window.findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"))->setCurrentIndex(category);
    QTreeWidgetItem *item = itemAt(tree, current);
    QVERIFY(item);
    tree->setCurrentItem(item);
    for (const QString &path : std::as_const(alsoSelected)) {
        QTreeWidgetItem *other = itemAt(tree, path);
        QVERIFY(other);
        other->setSelected(true);
    }

    ModalBoxAnswerer answerer(QMessageBox::Ok);
    // The proxy-area warning is shown through the error reporter.
    ReportCatcher reports;
    QAction *action = harness.action(qPrintable(command));
    QVERIFY(action);
    action->trigger();

    QStringList titles = reports.titles();
    for (const ModalBoxAnswerer::Box &shown : answerer.boxes())
        titles.append(shown.title);
    QCOMPARE(titles, box.isEmpty() ? QStringList() : QStringList{box});
    if (runs) {
        QVERIFY(harness.waitForRunsEnded(1));
    } else {
        QCOMPARE(harness.service()->activeRunNumber(), 0);
    }
    QCOMPARE(harness.checker().started(), int(checked.size()));
    QCOMPARE(harness.checkedInMemory(), keysOf(checked));
    QCOMPARE(harness.checkedInDatabase(), keysOf(checked));
    // Commands change no list.
    QCOMPARE(window.projectList(), before);
}

QTEST_MAIN(TestUpdateCommands)
#include "tst_updatecommands.moc"

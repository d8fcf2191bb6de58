// The engine-selection block of the new-profile dialog, the search-engine
// picker and the profile list import: the catalogue tree, the bulk filters in
// both variants, the text filter and the selected list that follows the marks.

#include "catalogue/EngineCatalogue.h"
#include "dialogs/EngineSelector.h"
#include "support/EngineChoice.h"
#include "support/TestEnvironment.h"
#include "support/WidgetTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using EngineChoice::choose;
using EngineChoice::leafOf;

namespace {

using Variant = EngineSelector::Variant;

QList<QTreeWidgetItem *> leavesOf(const QTreeWidget *tree)
{
    QList<QTreeWidgetItem *> leaves;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            leaves.append(tree->topLevelItem(i)->child(j));
    }
    return leaves;
}

// The catalogue entries that pass a test, in catalogue order.
QStringList entriesWhere(const std::function<bool(const QStringList &parts)> &test)
{
    QStringList entries;
    for (const QString &entry : searchEngineList()) {
        if (test(entry.split(QLatin1Char('_'))))
            entries.append(entry);
    }
    return entries;
}

} // namespace

class TestEngineSelector : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newProfileOpensWithEveryLeafUnchecked();
    void leafTextNamesTheHostAndCountry_data();
    void leafTextNamesTheHostAndCountry();
    void filters_data();
    void filters();
    void allAndNoneAreKnownByTheirPlace();
    void textFilterHidesLeavesButKeepsTheirMarks();
    void handedInEntriesCheckOnlyTheirOwnLeaves();
    void theListKeepsItsFurtherColumnsPerEntry();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<EngineSelector> m_block;
};

void TestEngineSelector::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    m_block = std::make_unique<EngineSelector>();
}

void TestEngineSelector::cleanup()
{
    m_block.reset();
    m_env.reset();
}

void TestEngineSelector::newProfileOpensWithEveryLeafUnchecked()
{
    m_block->setVariant(Variant::NewProfile);
    m_block->buildTree();
    QTreeWidget *tree = m_block->engineTree();
    QCOMPARE(tree->objectName(), QStringLiteral("treeWidgetSearchEngine"));

    QStringList tops;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = tree->topLevelItem(i);
        tops.append(top->text(0));
        QVERIFY(top->isExpanded());
        // No check box on an engine, so it is never counted.
        QVERIFY(!top->data(0, Qt::CheckStateRole).isValid());
    }
    QCOMPARE(tops, QStringList({"Google", "Yahoo", "Bing", "Ask", "AOL"}));
    const QList<QTreeWidgetItem *> leaves = leavesOf(tree);
    QCOMPARE(leaves.size(), 438);
    QStringList entries;
    for (const QTreeWidgetItem *leaf : leaves) {
        QCOMPARE(leaf->checkState(0), Qt::Unchecked);
        entries.append(leaf->data(0, Qt::UserRole).toString());
    }
    QCOMPARE(entries, searchEngineList());
    QCOMPARE(tree->columnWidth(0), 330);
    QCOMPARE(m_block->checkedEngines(), QStringList());
    QCOMPARE(m_block->selectedList()->headerItem()->text(0), QStringLiteral("Selected Search Engines"));

    QStringList engineChoices;
    for (int i = 0; i < m_block->engineFilter()->count(); ++i)
        engineChoices.append(m_block->engineFilter()->itemText(i));
    QCOMPARE(engineChoices, QStringList({"All", "None", "Google", "Yahoo", "Bing", "Ask", "AOL"}));
    QComboBox *areas = m_block->areaFilter();
    QCOMPARE(areas->count(), 2 + 156);
    QCOMPARE(areas->currentIndex(), 0);
    // By character code.
    QVERIFY(areas->findText(QStringLiteral("USA")) < areas->findText(QStringLiteral("Uganda")));
}

void TestEngineSelector::leafTextNamesTheHostAndCountry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");

    QTest::newRow("Google") << "Google_United Kingdom_English"
                            << "google.co.uk (United Kingdom)";
    QTest::newRow("Google USA") << "Google_USA_English"
                                << "google.com (USA)";
    QTest::newRow("Bing") << "Bing_Germany_English"
                          << "de.bing.com (Germany)";
    QTest::newRow("Bing USA") << "Bing_USA_English"
                              << "www.bing.com (USA)";
    // Canada's language picks the site.
    QTest::newRow("Yahoo") << "Yahoo_Canada_French"
                           << "qc.search.yahoo.com (Canada)";
    QTest::newRow("Ask with Google's suffix") << "Ask_Germany_English"
                                              << "ask.de (Germany)";
    QTest::newRow("AOL with Google's suffix") << "AOL_United Kingdom_English"
                                              << "aol.co.uk (United Kingdom)";
}

void TestEngineSelector::leafTextNamesTheHostAndCountry()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);

    m_block->buildTree();
    const QTreeWidgetItem *leaf = leafOf(m_block->engineTree(), entry);
    QVERIFY(leaf);
    QCOMPARE(leaf->text(0), text);
    QCOMPARE(leaf->text(1), entry.section(QLatin1Char('_'), 2));
}

void TestEngineSelector::filters_data()
{
    QTest::addColumn<int>("variant");
    // Steps: "engine:<choice>", "area:<choice>", "current:<engine choice>"
    // (made current without a choice) or "uncheck:<entry>".
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("checked");

    const auto engine = [](const char *name) {
        return entriesWhere([name](const QStringList &parts) { return parts.at(0) == QLatin1String(name); });
    };
    const auto country = [](const char *name) {
        return entriesWhere([name](const QStringList &parts) { return parts.at(1) == QLatin1String(name); });
    };
    const QStringList everything = searchEngineList();
    const QStringList none;
    QStringList allButOne = everything;
    allButOne.removeOne(QStringLiteral("Google_USA_English"));

    for (const int variant : {int(Variant::NewProfile), int(Variant::Picker)}) {
        const char *name = variant == int(Variant::NewProfile) ? "new profile" : "picker";
        QTest::addRow("%s: engine", name) << variant << QStringList{"engine:Bing"} << engine("Bing");
        // AOL has no entry for the USA.
        QTest::addRow("%s: area", name) << variant << QStringList{"area:USA"}
                                        << QStringList{"Google_USA_English", "Yahoo_USA_English", "Bing_USA_English",
                                                       "Ask_USA_English"};
        // The last filter used decides, across all engines.
        QTest::addRow("%s: engine then area", name)
            << variant << QStringList{"engine:Google", "area:Japan"} << country("Japan");
        QTest::addRow("%s: another entry, then All", name)
            << variant << QStringList{"engine:None", "engine:All"} << everything;
        QTest::addRow("%s: None after All", name) << variant << QStringList{"area:All", "area:None"} << none;
        QTest::addRow("%s: a mark by hand, then an engine", name)
            << variant << QStringList{"uncheck:Bing_USA_English", "engine:Ask"} << engine("Ask");
    }
    // Choosing the current entry again: the new-profile dialog reacts to
    // changes only, the picker to every choice.
    QTest::newRow("new profile: the current All again")
        << int(Variant::NewProfile) << QStringList{"engine:All"} << none;
    QTest::newRow("picker: the current All again") << int(Variant::Picker) << QStringList{"engine:All"} << everything;
    QTest::newRow("picker: All again after a mark by hand")
        << int(Variant::Picker) << QStringList{"engine:All", "uncheck:Google_USA_English", "engine:All"} << everything;
    QTest::newRow("new profile: All again after a mark by hand")
        << int(Variant::NewProfile)
        << QStringList{"engine:None", "engine:All", "uncheck:Google_USA_English", "engine:All"} << allButOne;
    // Made current by the program: only the new-profile dialog acts.
    QTest::newRow("new profile: made current")
        << int(Variant::NewProfile) << QStringList{"current:Yahoo"} << engine("Yahoo");
    QTest::newRow("picker: made current") << int(Variant::Picker) << QStringList{"current:Yahoo"} << none;
}

void TestEngineSelector::filters()
{
    QFETCH(int, variant);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, checked);

    m_block->setVariant(Variant(variant));
    m_block->buildTree();
    QSignalSpy rescans(m_block.get(), &EngineSelector::selectionChanged);
    for (const QString &step : std::as_const(steps)) {
        const QString what = step.section(QLatin1Char(':'), 0, 0);
        const QString value = step.section(QLatin1Char(':'), 1);
        rescans.clear();
        if (what == QLatin1String("uncheck")) {
            leafOf(m_block->engineTree(), value)->setCheckState(0, Qt::Unchecked);
        } else if (what == QLatin1String("current")) {
            m_block->engineFilter()->setCurrentIndex(m_block->engineFilter()->findText(value));
        } else {
            choose(what == QLatin1String("engine") ? m_block->engineFilter() : m_block->areaFilter(), value);
        }
        // A bulk change rebuilds the list once, not once per leaf.
        QVERIFY2(rescans.count() <= 1, qPrintable(step));
    }

    QCOMPARE(m_block->checkedEngines(), checked);
    if (rescans.count() > 0 || !checked.isEmpty()) {
        QCOMPARE(topItems(m_block->selectedList()), checked);
        QCOMPARE(m_block->selectedList()->headerItem()->text(0),
                 QStringLiteral("%1 Search Engines Selected").arg(checked.size()));
    }
}

void TestEngineSelector::allAndNoneAreKnownByTheirPlace()
{
    // As a language pack would show them.
    m_block->setVariant(Variant::Picker);
    m_block->buildTree();
    QComboBox *areas = m_block->areaFilter();
    areas->setItemText(0, QStringLiteral("Alle"));
    areas->setItemText(1, QStringLiteral("Keine"));

    choose(areas, QStringLiteral("Alle"));
    QCOMPARE(m_block->checkedEngines().size(), 438);
    choose(areas, QStringLiteral("Keine"));
    QCOMPARE(m_block->checkedEngines().size(), 0);
}

void TestEngineSelector::textFilterHidesLeavesButKeepsTheirMarks()
{
    m_block->setVariant(Variant::NewProfile);
    m_block->buildTree();
    QTreeWidget *tree = m_block->engineTree();
    leafOf(tree, QStringLiteral("Google_Germany_German"))->setCheckState(0, Qt::Checked);
    leafOf(tree, QStringLiteral("Google_USA_English"))->setCheckState(0, Qt::Checked);

    // Host and country, or language, in any letter case.
    QTest::keyClicks(m_block->findChild<QLineEdit *>(QStringLiteral("lineEditFilter")), QStringLiteral("eNGLISH"));
    QStringList shown;
    for (const QTreeWidgetItem *leaf : leavesOf(tree)) {
        if (!leaf->isHidden())
            shown.append(leaf->data(0, Qt::UserRole).toString());
    }
    const QStringList english = entriesWhere([](const QStringList &parts) {
        return parts.at(2).contains(QLatin1String("english"), Qt::CaseInsensitive) ||
               parts.at(1).contains(QLatin1String("english"), Qt::CaseInsensitive);
    });
    QCOMPARE(shown, english);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(!tree->topLevelItem(i)->isHidden());

    // The hidden German entry still counts, in catalogue order.
    QVERIFY(leafOf(tree, QStringLiteral("Google_Germany_German"))->isHidden());
    const QStringList marked{"Google_USA_English", "Google_Germany_German"};
    QCOMPARE(m_block->checkedEngines(), marked);
    QCOMPARE(topItems(m_block->selectedList()), marked);

    // A filter reaches hidden leaves too.
    choose(m_block->engineFilter(), QStringLiteral("None"));
    QCOMPARE(m_block->checkedEngines(), QStringList());
    choose(m_block->engineFilter(), QStringLiteral("Bing"));
    m_block->findChild<QLineEdit *>(QStringLiteral("lineEditFilter"))->clear();
    for (const QTreeWidgetItem *leaf : leavesOf(tree))
        QVERIFY(!leaf->isHidden());
    QCOMPARE(m_block->checkedEngines().size(), 46);
}

void TestEngineSelector::handedInEntriesCheckOnlyTheirOwnLeaves()
{
    m_block->setVariant(Variant::Picker);
    QCOMPARE(m_block->engineTree()->objectName(), QStringLiteral("treeWidgetEngineList"));
    QSignalSpy rescans(m_block.get(), &EngineSelector::selectionChanged);
    m_block->buildTree({"Bing_USA_English", "Google_USA_English", "Google_USA_English", "google_usa_english",
                        "Nowhere_Atlantis_English", ""});

    const QStringList expected{"Google_USA_English", "Bing_USA_English"};
    QCOMPARE(m_block->checkedEngines(), expected);
    // Listed at once, as the picker opens.
    QCOMPARE(rescans.count(), 1);
    QCOMPARE(topItems(m_block->selectedList()), expected);
    QCOMPARE(m_block->selectedList()->headerItem()->text(0), QStringLiteral("2 Search Engines Selected"));

    // A rebuild shows every leaf again.
    QTest::keyClicks(m_block->findChild<QLineEdit *>(QStringLiteral("lineEditFilter")), QStringLiteral("xyz"));
    m_block->buildTree(searchEngineList());
    for (const QTreeWidgetItem *leaf : leavesOf(m_block->engineTree()))
        QVERIFY(!leaf->isHidden());
    QCOMPARE(m_block->checkedEngines(), searchEngineList());
}

void TestEngineSelector::theListKeepsItsFurtherColumnsPerEntry()
{
    // The picker shows a colour per entry in a second column.
    m_block->setVariant(Variant::Picker);
    QTreeWidget *list = m_block->selectedList();
    list->setColumnCount(2);
    m_block->buildTree({"Google_USA_English", "Bing_USA_English"});
    list->topLevelItem(1)->setBackground(1, QColor(Qt::red));

    leafOf(m_block->engineTree(), QStringLiteral("Yahoo_USA_English"))->setCheckState(0, Qt::Checked);
    QCOMPARE(topItems(list), QStringList({"Google_USA_English", "Yahoo_USA_English", "Bing_USA_English"}));
    QCOMPARE(list->topLevelItem(2)->background(1).color(), QColor(Qt::red));
    QCOMPARE(list->topLevelItem(0)->background(1).style(), Qt::NoBrush);
    QCOMPARE(list->topLevelItem(1)->background(1).style(), Qt::NoBrush);
}

QTEST_MAIN(TestEngineSelector)
#include "tst_engineselector.moc"

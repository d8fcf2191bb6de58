// The profile list import dialog: the lists filled from the file text, its
// engine chooser, and the checks after OK that turn the result to Rejected.

#include "catalogue/EngineCatalogue.h"
#include "dialogs/DialogImportProfileFromFile.h"
#include "dialogs/EngineSelector.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/MenuAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/WidgetTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using EngineChoice::choose;
using EngineChoice::leafOf;

namespace {

// The catalogue entries of one country, in catalogue order.
QStringList entriesOf(const QString &country)
{
    QStringList entries;
    for (const QString &entry : searchEngineList()) {
        // The country is the second of the parts split at underscores: "Bing_USA_English" gives
        // "USA". The comparison is exact, letter case included.
        if (entry.section(QLatin1Char('_'), 1, 1) == country)
            entries.append(entry);
    }
    return entries;
}

// Goes through the real OK button, so the dialog's own checks run. The click returns only after
// they have finished, so a DialogAnswerer for their message boxes has to exist before this is
// called.
void pressOk(DialogImportProfileFromFile *dialog)
{
    dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
}

} // namespace

// The tests share no state: each one that opens the dialog makes its own RankDbFixture first.
// Declared before the dialog, the fixture is also destroyed after it.
class TstImportProfileDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fileContentFillsTheLists();
    void checksAfterOk_data();
    void checksAfterOk();
    void cancelRejects();
    void engineChooser();
    void looksRight();
};

void TstImportProfileDialog::init()
{
    // Qt prints such a warning when a slot named in the on_object_signal pattern finds no matching
    // object; here that fails the test. The pattern holds for one test function only, so it is set
    // again before each.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
}

void TstImportProfileDialog::fileContentFillsTheLists()
{
    RankDbFixture fixture;
    DialogImportProfileFromFile dialog;
    auto *profiles = dialog.findChild<QListWidget *>(QStringLiteral("listWidgetProfiles"));
    auto *keywords = dialog.findChild<QListWidget *>(QStringLiteral("listWidgetKeywords"));
    // One text covers the clean-up rules. "a.com/ " loses its blank and closing slash, "red
    // shoes" its double blank, "\tblue" its tab. The line ",," yields no profile. The last line
    // adds only "green" to a.com, since "red shoes" is there already.
    dialog.setFileContent(QStringLiteral("a.com/ ,red  shoes,\tblue\r\nb.com\r\n,,\r\na.com,green,red shoes\n"));

    // A URL listed twice is one profile holding the keywords of both lines.
    const QList<ProfileListFile::Entry> expected{{"a.com", {"red shoes", "blue", "green"}}, {"b.com", {}}};
    QCOMPARE(dialog.profiles(), expected);
    QCOMPARE(itemsOf(profiles), QStringList({"a.com", "b.com"}));
    // Each profile row carries its keywords joined by commas in the user role.
    QCOMPARE(profiles->item(0)->data(Qt::UserRole).toString(), QStringLiteral("red shoes,blue,green"));
    QCOMPARE(profiles->item(1)->data(Qt::UserRole).toString(), QString());
    // The first profile is current and shows its keywords; one without
    // keywords shows none.
    QCOMPARE(profiles->currentRow(), 0);
    QCOMPARE(itemsOf(keywords), QStringList({"red shoes", "blue", "green"}));
    // Going to the second row and back shows that the keyword list is refilled, not added to: the
    // count is 3 again, not 6.
    profiles->setCurrentRow(1);
    QCOMPARE(itemsOf(keywords), QStringList());
    profiles->setCurrentRow(0);
    QCOMPARE(keywords->count(), 3);
}

// The titles column lists the expected message boxes in the order they open; an empty list means
// that OK accepts. The existText column is compared only in rows whose titles include "Profile
// Exist".
void TstImportProfileDialog::checksAfterOk_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("stored"); // profiles already in the database
    QTest::addColumn<bool>("chosen");        // an engine is chosen
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("existText"); // the "Profile Exist" text, if any

    const QString none;
    QTest::newRow("passes") << "a.com,k\nb.com,k" << QStringList() << true << QStringList() << none;
    // Every check speaks, whatever the ones before found.
    QTest::newRow("nothing at all") << ",,\n \n"
                                    << QStringList() << false << QStringList({"Empty Profiles", "Selection Error"})
                                    << none;
    QTest::newRow("empty, engines chosen") << "" << QStringList() << true << QStringList({"Empty Profiles"}) << none;
    // With a usable profile in the text, the missing engine is the only complaint.
    QTest::newRow("no engine") << "a.com,k" << QStringList() << false << QStringList({"Selection Error"}) << none;
    // All existing profiles in one box, in list order, escaped.
    QTest::newRow("some exist") << "c.com,k\nb.com,k\n<i>a</i>.com,k" << QStringList({"<i>a</i>.com", "c.com"}) << false
                                << QStringList({"Profile Exist", "Selection Error"})
                                << "Please check your profile list, there are some profiles already "
                                   "exist:<br>c.com,&lt;i&gt;a&lt;/i&gt;.com";
    // URLs are compared exactly.
    QTest::newRow("other letter case") << "A.com,k\na.com/x,k" << QStringList({"a.com"}) << true << QStringList()
                                       << none;
}

// Runs one row: store the profiles, fill the dialog, press OK, then compare the boxes and the
// result.
void TstImportProfileDialog::checksAfterOk()
{
    QFETCH(QString, content);
    QFETCH(QStringList, stored);
    QFETCH(bool, chosen);
    QFETCH(QStringList, titles);
    QFETCH(QString, existText);

    RankDbFixture fixture;
    for (const QString &url : std::as_const(stored)) {
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES(?, 't')"), {url}));
    }
    // Built after the inserts, so the stored profiles are in the database for the dialog's whole
    // life.
    DialogImportProfileFromFile dialog;
    dialog.setFileContent(content);
    if (chosen)
        leafOf(dialog.engineSelector()->engineTree(), QStringLiteral("Bing_USA_English"))
            ->setCheckState(0, Qt::Checked);
    dialog.show();

    // Has to be in place before OK is pressed, because the message boxes open during the click.
    DialogAnswerer answerer;
    pressOk(&dialog);
    QCOMPARE(answerer.titles(), titles);
    // Titles and texts are recorded in step, so the position of a title also finds its text. In
    // the "some exist" row that is 0, with "Selection Error" at 1. The row's b.com is not stored
    // and so is missing from the text.
    const int exist = int(titles.indexOf(QStringLiteral("Profile Exist")));
    if (exist >= 0)
        QCOMPARE(answerer.texts().at(exist), existText);
    // Closed either way; accepted only when every check passed.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(titles.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
}

// The file text is valid but no engine is chosen, so OK would show "Selection Error". Cancel must
// skip the checks and show no box.
void TstImportProfileDialog::cancelRejects()
{
    RankDbFixture fixture;
    DialogImportProfileFromFile dialog;
    dialog.setFileContent(QStringLiteral("a.com,k"));
    DialogAnswerer answerer;
    dialog.show();
    dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(answerer.titles().isEmpty());
}

// One dialog goes through all the steps, and each step starts from the choice the one before left.
// Moving or dropping a step changes what the later ones expect.
void TstImportProfileDialog::engineChooser()
{
    RankDbFixture fixture;
    DialogImportProfileFromFile dialog;
    EngineSelector *block = dialog.engineSelector();
    QTreeWidget *tree = block->engineTree();
    QTreeWidget *list = block->selectedList();
    QCOMPARE(tree->objectName(), QStringLiteral("treeWidgetEngineList"));
    QCOMPARE(list->objectName(), QStringLiteral("treeWidgetSettingEngines"));
    // Before any pick the heading is a plain title; after one it becomes a count, even when that
    // count is 0.
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("Selected Search Engines"));
    QCOMPARE(dialog.selectedEngines(), QStringList());

    // "All" though it is current already: the pick counts.
    QCOMPARE(block->engineFilter()->currentText(), QStringLiteral("All"));
    // A combo box emits no currentIndexChanged when its row stays the same, so the chooser has to
    // notice this pick in another way.
    choose(block->engineFilter(), QStringLiteral("All"));
    QCOMPARE(dialog.selectedEngines(), searchEngineList());
    // This is the size of the whole catalogue, so a change to the catalogue's entries also changes
    // this number and the heading below.
    QCOMPARE(list->topLevelItemCount(), 438);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("438 Search Engines Selected"));

    // An area after an engine: that country on every engine.
    choose(block->engineFilter(), QStringLiteral("Google"));
    // The area pick replaces the earlier choice of all 438 entries instead of adding to it.
    choose(block->areaFilter(), QStringLiteral("Japan"));
    const QStringList japan = entriesOf(QStringLiteral("Japan"));
    // The steps below read the first Japan entry and remove the second, so there must be at least
    // two.
    QVERIFY(japan.size() > 1);
    QCOMPARE(dialog.selectedEngines(), japan);
    QCOMPARE(topItems(list), japan);

    // A filter that only matches a language hides the Japan entries; they
    // stay chosen.
    auto *filter = dialog.findChild<QLineEdit *>(QStringLiteral("lineEditFilter"));
    // Typed in lower case while the entries end in "_Swahili": the filter ignores letter case.
    QTest::keyClicks(filter, QStringLiteral("swahili"));
    int shown = 0;
    for (const QString &entry : searchEngineList()) {
        const bool swahili = entry.endsWith(QLatin1String("_Swahili"));
        QCOMPARE(leafOf(tree, entry)->isHidden(), !swahili);
        shown += swahili ? 1 : 0;
    }
    // Keeps the loop above from passing on a catalogue without Swahili entries, where it would
    // only ever see hidden leaves.
    QCOMPARE(shown, 6);
    QVERIFY(leafOf(tree, japan.first())->isHidden());
    // The filter hides only leaves; the engine items above them stay visible.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(!tree->topLevelItem(i)->isHidden());
    QCOMPARE(dialog.selectedEngines(), japan);
    filter->clear();
    QVERIFY(!leafOf(tree, japan.first())->isHidden());

    // "Remove" on the second row unchecks exactly that entry.
    MenuAnswerer menus(QStringLiteral("Remove"));
    // "Remove" takes the current row, index 1, whatever lies under the point (5, 5) that is sent
    // with the menu request.
    list->setCurrentItem(list->topLevelItem(1));
    emit list->customContextMenuRequested(QPoint(5, 5));
    // The menu holds this single action and has opened once so far.
    QCOMPARE(menus.menus(), QList<QStringList>{QStringList{"Remove"}});
    QStringList rest = japan;
    rest.removeAt(1);
    QCOMPARE(dialog.selectedEngines(), rest);
    QCOMPARE(topItems(list), rest);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("%1 Search Engines Selected").arg(rest.size()));

    // Collapse and Expand act on the engine items.
    dialog.findChild<QToolButton *>(QStringLiteral("toolButtonCollapseAll"))->click();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(!tree->topLevelItem(i)->isExpanded());
    dialog.findChild<QToolButton *>(QStringLiteral("toolButtonUncollapseAll"))->click();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QVERIFY(tree->topLevelItem(i)->isExpanded());

    // "None" empties the choice, and OK then reports it.
    choose(block->areaFilter(), QStringLiteral("None"));
    // "None" clears what was left of the Japan entries, and the heading still counts.
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("0 Search Engines Selected"));
    emit list->customContextMenuRequested(QPoint(5, 5));
    // With nothing selected the request opens no menu, so the number of menus seen stays at the 1
    // from the removal.
    QCOMPARE(menus.menus().size(), 1);
}

// Saves a picture of the filled dialog for a person to look at. The checks only make sure that the
// window came up and the file was written.
void TstImportProfileDialog::looksRight()
{
    RankDbFixture fixture;
    DialogImportProfileFromFile dialog;
    dialog.setFileContent(QStringLiteral("www.example.com,red shoes,blue shoes\nshop.example.org,boots\n"));
    // Fills the list of selected engines too, so the picture shows both sides of the chooser in
    // use.
    choose(dialog.engineSelector()->areaFilter(), QStringLiteral("Japan"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QStringLiteral("importprofiledialog.png")));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstImportProfileDialog)
#include "tst_importprofiledialog.moc"

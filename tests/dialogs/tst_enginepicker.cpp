// The search-engine and colour picker: pre-selection, colour text in and out,
// colours kept across rebuilds of the selected list, Set Color and Remove
// through their seams, the OK checks and group mode.

#include "dialogs/DialogSetSearchEngine.h"
#include "dialogs/EngineSelector.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/MenuAnswerer.h"
#include "support/TestEnvironment.h"
#include "support/WidgetTexts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// kUsa, kUk and kBing are declared in catalogue order, the order in which the dialog returns
// entries however they were handed in. The expected lists below rely on it.
const QString kUsa = QStringLiteral("Google_USA_English");
const QString kUk = QStringLiteral("Google_United Kingdom_English");
const QString kBing = QStringLiteral("Bing_USA_English");

// Answers colour dialogs with `color` (invalid: cancelled) and boxes with `button`.
DialogAnswerer::Answer answering(const QColor &color, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    // Captures by value, because the returned callback outlives this function's parameters. A
    // dialog that is neither a colour dialog nor a message box is rejected.
    return [color, button](QDialog *dialog) {
        if (auto *colors = qobject_cast<QColorDialog *>(dialog)) {
            if (!color.isValid())
                return int(QDialog::Rejected);
            // Set before the accepting result is returned, since a colour dialog takes its current
            // colour as the choice when accepted.
            colors->setCurrentColor(color);
            return int(QDialog::Accepted);
        }
        return qobject_cast<QMessageBox *>(dialog) ? int(button) : int(QDialog::Rejected);
    };
}

} // namespace

// Every test function and data row gets a new environment and a new dialog. The tests select
// entries with setSelectedEngines(), colour them through text or the colour dialog, and read both
// back with getCheckedEngines() and getEngineColors().
class TestEnginePicker : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void preselection_data();
    void preselection();
    void colourTextIn_data();
    void colourTextIn();
    void setColorThroughTheColourDialog();
    void coloursStayWithTheirEntriesAcrossRebuilds();
    void removeFromTheContextMenu();
    void okChecks();
    void groupModeHidesWhatTheGroupCommandIgnores();
    void picture();

private:
    // Looked up through the dialog on each call. The widget belongs to m_dialog and is valid only
    // between init() and cleanup().
    QTreeWidget *list() const { return m_dialog->engineSelector()->selectedList(); }
    // Declared before m_dialog, so it is also destroyed after it if the members go without
    // cleanup().
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<DialogSetSearchEngine> m_dialog;
};

void TestEnginePicker::init()
{
    // The environment has to stand before the dialog is constructed; cleanup() takes them down in
    // the opposite order.
    m_env = std::make_unique<TestEnvironment>();
    m_dialog = std::make_unique<DialogSetSearchEngine>();
}

void TestEnginePicker::cleanup()
{
    m_dialog.reset();
    m_env.reset();
}

// Entries are matched exactly against the catalogue. An unknown one is dropped without affecting
// the others, a repeated one counts once, and one in other letter case is not corrected but left
// out.
void TestEnginePicker::preselection_data()
{
    QTest::addColumn<QStringList>("handedIn");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("catalogue order") << QStringList{kBing, kUk, kUsa} << QStringList{kUsa, kUk, kBing};
    QTest::newRow("twice") << QStringList{kUsa, kUsa} << QStringList{kUsa};
    QTest::newRow("outside the catalogue")
        << QStringList{QStringLiteral("Google_Atlantis_English"), kBing} << QStringList{kBing};
    QTest::newRow("other letter case") << QStringList{QStringLiteral("google_usa_english")} << QStringList();
}

void TestEnginePicker::preselection()
{
    QFETCH(QStringList, handedIn);
    QFETCH(QStringList, expected);
    m_dialog->setSelectedEngines(handedIn);
    QCOMPARE(m_dialog->getCheckedEngines(), expected);
    // The checked entries and the rows of the selected list are two views of one selection and
    // have to agree, as must the number in the header.
    QCOMPARE(topItems(list()), expected);
    QCOMPARE(list()->headerItem()->text(0), QStringLiteral("%1 Search Engines Selected").arg(expected.size()));
    QCOMPARE(list()->headerItem()->text(1), QStringLiteral("Color"));
    // Pre-selecting entries must leave the filter on its first choice.
    QCOMPARE(m_dialog->engineSelector()->engineFilter()->currentIndex(), 0);
}

// The text is a comma-separated list of "entry:colour" pairs. What comes back is normalised:
// lower-case "#rrggbb", in the order of the selected list, and only for entries that have a
// colour.
void TestEnginePicker::colourTextIn_data()
{
    QTest::addColumn<QString>("colors");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one of three") << QStringLiteral("Google_United Kingdom_English:#00FF00")
                                  << QStringLiteral("Google_United Kingdom_English:#00ff00");
    QTest::newRow("list order") << QStringLiteral("Bing_USA_English:#ff0000,Google_USA_English:#0000ff")
                                << QStringLiteral("Google_USA_English:#0000ff,Bing_USA_English:#ff0000");
    // "#fff" doubles each digit to "#ffffff", and "#ffff00000000" has four digits per channel and
    // shrinks to "#ff0000".
    QTest::newRow("short and long digits") << QStringLiteral("Google_USA_English:#fff,Bing_USA_English:#ffff00000000")
                                           << QStringLiteral("Google_USA_English:#ffffff,Bing_USA_English:#ff0000");
    QTest::newRow("a named colour") << QStringLiteral("Bing_USA_English:red")
                                    << QStringLiteral("Bing_USA_English:#ff0000");
    QTest::newRow("later pair wins") << QStringLiteral("Bing_USA_English:#111111,Bing_USA_English:#222222")
                                     << QStringLiteral("Bing_USA_English:#222222");
    QTest::newRow("unreadable colour") << QStringLiteral("Bing_USA_English:#zzzzzz") << QString();
    // QColor reads eight digits as alpha plus colour, yet this form is expected to be dropped, not
    // reduced to "#ff0000".
    QTest::newRow("alpha digits") << QStringLiteral("Bing_USA_English:#80ff0000") << QString();
    QTest::newRow("a:b:c") << QStringLiteral("a:b:c") << QString();
    QTest::newRow("no key") << QStringLiteral(":#fff") << QString();
    QTest::newRow("only separators") << QStringLiteral(",,,") << QString();
    // The entry is selected, but without a colon there is no colour to give it, so it is missing
    // from the result.
    QTest::newRow("key without colour") << QStringLiteral("Bing_USA_English") << QString();
    // colourTextIn() does not select Yahoo, so its valid colour has no row to appear on.
    QTest::newRow("unselected entry") << QStringLiteral("Yahoo_USA_English:#123456") << QString();
}

void TestEnginePicker::colourTextIn()
{
    QFETCH(QString, colors);
    QFETCH(QString, expected);
    // Selected first, because colours are reported only for entries in the list.
    m_dialog->setSelectedEngines({kUsa, kUk, kBing});
    m_dialog->setEngineColors(colors);
    QCOMPARE(m_dialog->getEngineColors(), expected);
}

// Three clicks on Set Color: without a current row it only shows a message, with one it opens the
// colour dialog, and cancelling that dialog keeps the earlier colour.
void TestEnginePicker::setColorThroughTheColourDialog()
{
    m_dialog->setSelectedEngines({kUsa, kBing});
    auto *setColor = m_dialog->findChild<QPushButton *>(QStringLiteral("pushButtonSetColor"));
    {
        DialogAnswerer answerer(answering(Qt::red));
        setColor->click();
        QCOMPARE(answerer.titles(), QStringList{"Select a SE Item"});
        QCOMPARE(answerer.texts(), QStringList{"Please choose a Selected Search Engine to set color first!"});
    }
    // Row 1 is Bing, so the colour must end up on that entry and not on the first one.
    list()->setCurrentItem(list()->topLevelItem(1));
    {
        DialogAnswerer answerer(answering(Qt::red));
        setColor->click();
        QCOMPARE(answerer.dialogs(), QStringList{"QColorDialog"});
    }
    QCOMPARE(m_dialog->getEngineColors(), QStringLiteral("Bing_USA_English:#ff0000"));
    {
        // An invalid colour makes the answerer cancel the dialog.
        DialogAnswerer answerer(answering(QColor()));
        setColor->click();
    }
    QCOMPARE(m_dialog->getEngineColors(), QStringLiteral("Bing_USA_English:#ff0000"));
}

void TestEnginePicker::coloursStayWithTheirEntriesAcrossRebuilds()
{
    m_dialog->setSelectedEngines({kUsa, kBing});
    m_dialog->setEngineColors(QStringLiteral("Google_USA_English:#00ff00,Bing_USA_English:#0000ff"));
    QTreeWidget *tree = m_dialog->engineSelector()->engineTree();
    // A click on a leaf, then a new mark: the list is rebuilt with the new row.
    emit tree->itemClicked(EngineChoice::leafOf(tree, kUk), 0);
    // The new entry lands between the two coloured rows. Colours remembered by row number would
    // now move Bing's blue to the United Kingdom entry, so they have to follow the entry's name.
    EngineChoice::leafOf(tree, kUk)->setCheckState(0, Qt::Checked);
    QCOMPARE(topItems(list()), (QStringList{kUsa, kUk, kBing}));
    QCOMPARE(m_dialog->getEngineColors(), QStringLiteral("Google_USA_English:#00ff00,Bing_USA_English:#0000ff"));
    // A filter choice that drops one entry keeps the other's colour.
    EngineChoice::choose(m_dialog->engineSelector()->engineFilter(), QStringLiteral("Google"));
    // Only the first pair is compared here. Bing has left the list with the filter, so its colour
    // must be gone from the text as well.
    QCOMPARE(m_dialog->getEngineColors().split(QLatin1Char(','))[0], QStringLiteral("Google_USA_English:#00ff00"));
    QVERIFY(!m_dialog->getEngineColors().contains(QLatin1String("Bing")));
}

void TestEnginePicker::removeFromTheContextMenu()
{
    m_dialog->setSelectedEngines({kUsa, kBing});
    // Has to exist before the first menu request, as it picks Remove from each menu that opens.
    MenuAnswerer menus(QStringLiteral("Remove"));
    // Below the last row, with the second row current: that row goes.
    list()->setCurrentItem(list()->topLevelItem(1));
    emit list()->customContextMenuRequested(QPoint(5, 300));
    QCOMPARE(menus.menus(), QList<QStringList>{QStringList{"Remove"}});
    // Removing a row must also clear the entry's mark, so the checked entries are tested along
    // with the visible list.
    QCOMPARE(m_dialog->getCheckedEngines(), QStringList{kUsa});
    QCOMPARE(topItems(list()), QStringList{kUsa});

    list()->setCurrentItem(list()->topLevelItem(0));
    emit list()->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(list()->headerItem()->text(0), QStringLiteral("0 Search Engines Selected"));
    // An empty list offers no menu.
    emit list()->customContextMenuRequested(QPoint(5, 5));
    // Two requests opened a menu and the third did not, so the count stays at 2.
    QCOMPARE(menus.menus().size(), 2);

    DialogAnswerer answerer(answering(QColor()));
    m_dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(answerer.titles(), QStringList{"Selection Error"});
    // Rejected is also the value result() has before a dialog is closed, so this shows that OK did
    // not accept the empty selection.
    QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
}

void TestEnginePicker::okChecks()
{
    m_dialog->setSelectedEngines({kUsa});
    m_dialog->setEngineColors(QStringLiteral("Google_USA_English:#010203"));
    // The dialog must be visible for the later isVisible() check to show that answering No leaves
    // it open.
    m_dialog->show();
    auto *ok = m_dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"));
    m_dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyEngineSettingsToAll"))->setChecked(true);
    {
        // Ticking the box makes OK ask first. No returns to the dialog with entries and colours
        // unchanged, so the same button can be pressed again.
        DialogAnswerer answerer(answering(QColor(), QMessageBox::No));
        ok->click();
        QCOMPARE(answerer.titles(), QStringList{"Apply to All Profiles"});
        QCOMPARE(answerer.texts(),
                 QStringList{"Are you sure you want to apply this search engines for all the profiles?"});
    }
    QVERIFY(m_dialog->isVisible());
    QCOMPARE(m_dialog->getCheckedEngines(), QStringList{kUsa});
    QCOMPARE(m_dialog->getEngineColors(), QStringLiteral("Google_USA_English:#010203"));
    {
        DialogAnswerer answerer(answering(QColor(), QMessageBox::Yes));
        ok->click();
    }
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
    QVERIFY(m_dialog->isApplyToAllProfiles());
    // The colour box was never ticked, and applying the engines to all profiles must not switch it
    // on.
    QVERIFY(!m_dialog->isApplyColorToAll());
}

void TestEnginePicker::groupModeHidesWhatTheGroupCommandIgnores()
{
    // Both boxes are ticked before group mode is set, so the two getters must return false because
    // of the mode and not because the boxes are empty.
    m_dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyEngineSettingsToAll"))->setChecked(true);
    m_dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyColorForAll"))->setChecked(true);
    m_dialog->setGroupMode(true);
    m_dialog->setSelectedEngines({kUsa});
    // Children of a window that is not shown are never visible, so without this call the three
    // isVisible() checks would pass whatever the mode did.
    m_dialog->show();
    QVERIFY(!m_dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyEngineSettingsToAll"))->isVisible());
    QVERIFY(!m_dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxApplyColorForAll"))->isVisible());
    QVERIFY(!m_dialog->findChild<QPushButton *>(QStringLiteral("pushButtonSetColor"))->isVisible());
    // Column 1 is the Color column, which has no use while Set Color is hidden.
    QVERIFY(list()->isColumnHidden(1));
    QVERIFY(!m_dialog->isApplyToAllProfiles());
    QVERIFY(!m_dialog->isApplyColorToAll());
    // No question: OK accepts at once.
    DialogAnswerer answerer(answering(QColor()));
    m_dialog->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
    QVERIFY(answerer.titles().isEmpty());
    QCOMPARE(m_dialog->result(), int(QDialog::Accepted));
}

void TestEnginePicker::picture()
{
    // Only the profile name is escaped: the outer bold tag works as markup, while the inner tags
    // must appear as literal characters in the picture.
    m_dialog->setInfoText(QStringLiteral("Set search engine for profile: <b>%1</b>")
                              .arg(QStringLiteral("<i>www.example.com</i>").toHtmlEscaped()));
    m_dialog->setSelectedEngines({kUsa, kUk, kBing});
    m_dialog->setEngineColors(QStringLiteral("Google_USA_English:#00ff00,Bing_USA_English:#ff0000"));
    m_dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_dialog.get()));
    // A relative name, so the picture lands in the working directory. The test checks that it
    // could be saved, not what it shows.
    QVERIFY(m_dialog->grab().save(QStringLiteral("enginepicker.png")));
}

QTEST_MAIN(TestEnginePicker)
#include "tst_enginepicker.moc"

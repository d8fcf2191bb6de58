// The main window's commands on catalogue entries (a profile's or all
// profiles', with chart colours; a group's) and on keyword groups (create,
// delete, move keywords in and out), on a generated rank database.

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "dialogs/DialogSetSearchEngine.h"
#include "dialogs/EngineSelector.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/UpdateRunHarness.h"
#include "support/WidgetTexts.h"
#include "views/ChartScene.h"
#include "views/KeywordLine.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

// Two profiles of six keywords on three entries (Google, Bing and Yahoo of
// the USA), two days. Groups: "Brand" holds keywords 0 and 3, "Generic" 1
// and 4; 2 and 5 are in none.
const RankFixtureGenerator::Size kSize{2, 6, 3, 2, 2, 2};
// An entry key is engine name, underscore, language. The first underscore is the split:
// "Ask_USA_English" is looked up below as engine_name 'Ask' with language 'USA_English'.
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
// Not among the generated entries, so ticking it in the picker is what makes an entry new to a
// profile.
const QString kAsk = QStringLiteral("Ask_USA_English");
// Expected in both time columns of every row that a newly chosen entry brings.
const QString kNow = QStringLiteral("2024-07-01 10:00:00");

QString profile(int p)
{
    return RankFixtureGenerator::profileUrl(p);
}

QString keyword(int p, int k)
{
    return RankFixtureGenerator::keywordText(p, k);
}

// Answers the picker with `pick`, boxes with `button` and inputs with `text`.
DialogAnswerer::Answer answering(std::function<int(DialogSetSearchEngine *)> pick,
                                 QMessageBox::StandardButton button = QMessageBox::Yes, const QString &text = QString())
{
    // The captures are copies, so the answer stays valid after answering() has returned. Variables
    // that `pick` itself captured by reference must still outlive the answerer.
    return [pick, button, text](QDialog *dialog) {
        // An empty `pick` cancels the picker, which is what answering({}) relies on in tests where
        // no picker should matter.
        if (auto *picker = qobject_cast<DialogSetSearchEngine *>(dialog))
            return pick ? pick(picker) : int(QDialog::Rejected);
        if (auto *input = qobject_cast<QInputDialog *>(dialog)) {
            // Null and empty differ here: the default QString() cancels the input, while an empty
            // but non-null string would be typed in and accepted.
            if (text.isNull())
                return int(QDialog::Rejected);
            input->setTextValue(text);
            return int(QDialog::Accepted);
        }
        // Must come before the fallback below, or the colour dialog would be closed with a message
        // box code and no colour would be set.
        if (auto *colors = qobject_cast<QColorDialog *>(dialog)) {
            colors->setCurrentColor(Qt::red);
            return int(QDialog::Accepted);
        }
        // Whatever is none of the three types above ends here, message boxes included; the dialog
        // result is the code of the standard button.
        return int(button);
    };
}

// Changes the check state on the tree's leaf, so the picker learns of it through the tree as it
// would from a click on the box. `entry` must have a leaf in the tree, because the result is used
// at once.
void setChecked(DialogSetSearchEngine *picker, const QString &entry, bool on)
{
    EngineChoice::leafOf(picker->engineSelector()->engineTree(), entry)
        ->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

// Finds the box by its object name, so renaming it in the dialog's form breaks the tests at run
// time and not at compile time.
void tick(DialogSetSearchEngine *picker, const char *box)
{
    picker->findChild<QCheckBox *>(QLatin1String(box))->setChecked(true);
}

} // namespace

class TestGroupCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newEntriesGetRowsOnly();
    void sameEntriesStoreOnlyColours();
    void applyToAllProfiles_data();
    void applyToAllProfiles();
    void chosenColourDrawsTheLine();
    void groupEntries();
    void newGroup_data();
    void newGroup();
    void newGroupTurnsGroupViewOn();
    void deleteGroup();
    void moveIntoAGroup();
    void moveOutOfGroups();
    void moveRefusals_data();
    void moveRefusals();

private:
    // For tests that use the database just as generated. Tests that must edit rows before the
    // window loads them call generate() and open() themselves.
    MainWindow &openGenerated(bool groupView);
    // A command that opens a modal dialog does not return before the dialog is closed, so the test
    // has to set up its DialogAnswerer before calling this.
    void trigger(const char *action) { m_harness->action(action)->trigger(); }
    // Looks the item up on each call, so it stays right after a command has rebuilt the tree; a
    // stored item pointer might not. Tests rely on the tree showing profiles in the generator's
    // order.
    QTreeWidgetItem *top(int p) const { return m_harness->tree()->topLevelItem(p); }
    // Counts over all entries of the profile. With six keywords, each entry added to a profile
    // raises it by 6.
    int rowCount(const QString &url) const
    {
        return m_harness->db().value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=?"), {url}).toInt();
    }
    // COALESCE makes a NULL group and an empty one read alike, so "in no group" is simply an empty
    // string for the tests.
    QString keywordGroup(int p, int k) const
    {
        return m_harness->db()
            .value(QStringLiteral("SELECT COALESCE(groupname, '') FROM keywords WHERE pro_id=? AND keyword_name=?"),
                   {profile(p), keyword(p, k)})
            .toString();
    }

    std::unique_ptr<UpdateRunHarness> m_harness;
};

void TestGroupCommands::init()
{
    // Qt Test calls init() before each test function and each data row, so every row starts with
    // its own harness and no state from the row before.
    m_harness = std::make_unique<UpdateRunHarness>();
}

void TestGroupCommands::cleanup()
{
    m_harness.reset();
    // The pool is reached through a static call and outlives the harness. Waiting here keeps a
    // check still running from one test from reaching into the next.
    KeywordCheckService::threadPool()->waitForDone();
}

MainWindow &TestGroupCommands::openGenerated(bool groupView)
{
    // QFAIL expands to a plain return, which a function returning a reference cannot use, so a
    // failed set-up ends the whole run instead.
    if (!m_harness->generate(kSize))
        qFatal("the rank database was not written");
    MainWindow &window = m_harness->open();
    // The action toggles, and the window opens in the default view, so a single trigger turns the
    // group view on. A second one would turn it off again.
    if (groupView)
        trigger("actionKeywords_In_Group");
    return window;
}

// Swaps one entry for another in a profile and checks that rows are only added, that the stored
// list follows the choice, and that the project's keywords in memory match that list.
void TestGroupCommands::newEntriesGetRowsOnly()
{
    MainWindow &window = openGenerated(false);
    // The current tree item tells the command which profile it is for.
    m_harness->tree()->setCurrentItem(top(0));
    const int before = rowCount(profile(0));
    const int otherBefore = rowCount(profile(1));
    QString info;
    DialogAnswerer answerer(answering([&info](DialogSetSearchEngine *picker) {
        // Read as a plain QWidget through its "text" property, so the test does not depend on the
        // class of the label.
        info = picker->findChild<QWidget *>(QStringLiteral("labelTitle"))->property("text").toString();
        setChecked(picker, kAsk, true);
        setChecked(picker, kYahoo, false);
        return int(QDialog::Accepted);
    }));
    trigger("action_Set_Search_Engine");
    QCOMPARE(info, QStringLiteral("Set search engine for profile: <b>%1</b>").arg(profile(0)));

    // One row per keyword for the new entry, none removed for the dropped one.
    QCOMPARE(rowCount(profile(0)), before + 6);
    // The second profile must not gain rows from a choice made for the first.
    QCOMPARE(rowCount(profile(1)), otherBefore);
    const QList<QVariantList> rows = m_harness->db().rows(
        QStringLiteral("SELECT nup_rank, lup_rank, nup_time, lup_time, nup_url, lup_url FROM engines WHERE pro_url=? "
                       "AND engine_name='Ask' AND language='USA_English'"),
        {profile(0)});
    // The new entry starts out unranked: both ranks 0, both times the same, both addresses empty,
    // and one such row for each of the six keywords.
    QCOMPARE(rows.size(), 6);
    for (const QVariantList &row : rows)
        QCOMPARE(row, (QVariantList{0, 0, kNow, kNow, QString(), QString()}));
    // The stored list and the rows are separate: Yahoo is gone from the list here although its
    // rows were still counted above.
    QCOMPARE(SqlDb::instance()->getProfileEngines(profile(0)), (QStringList{kGoogle, kBing, kAsk}));

    // The keywords were read again: one result per chosen entry, indices right.
    const QList<Keyword *> keywords = window.projectList().at(0)->getKeywords();
    QCOMPARE(keywords.size(), 6);
    for (int k = 0; k < keywords.size(); ++k) {
        QCOMPARE(keywords.at(k)->getEngineIds(), (QStringList{kGoogle, kBing, kAsk}));
        // keywordIndex has to equal the keyword's position in the project's list, so a reload that
        // changes the order must renumber it.
        for (const EngineItem *item : keywords.at(k)->getEngineItems())
            QCOMPARE(item->keywordIndex, k);
    }
    // top(0) is looked up after the reload, so this holds whether the item was kept or made anew.
    QCOMPARE(m_harness->tree()->currentItem(), top(0));
}

void TestGroupCommands::sameEntriesStoreOnlyColours()
{
    MainWindow &window = openGenerated(false);
    // A keyword is current this time, not the profile item; the command still has to act on the
    // profile above it.
    m_harness->tree()->setCurrentItem(top(0)->child(1));
    // Kept only to compare addresses: an unchanged pointer at the end shows that the project
    // object was not replaced.
    const KeywordProject *before = window.projectList().at(0);
    const int rows = rowCount(profile(0));
    QString handedIn;
    DialogAnswerer answerer(answering([&handedIn](DialogSetSearchEngine *picker) {
        handedIn = picker->getEngineColors();
        // A click in the tree rebuilds the list; the colours stay.
        emit picker->engineSelector()->engineTree()->itemClicked(
            EngineChoice::leafOf(picker->engineSelector()->engineTree(), kAsk), 0);
        // Names Yahoo alone, yet Google and Bing keep their colours in the stored result, so
        // setting colours adds to those already held and does not replace the whole set.
        picker->setEngineColors(QStringLiteral("Yahoo_USA_English:#00ff00"));
        return int(QDialog::Accepted);
    }));
    trigger("action_Set_Search_Engine");
    QCOMPARE(handedIn, QStringLiteral("Google_USA_English:#1f77b4,Bing_USA_English:#ff7f0e"));
    QCOMPARE(SqlDb::instance()->getProfileColors(profile(0)),
             QStringLiteral("Google_USA_English:#1f77b4,Yahoo_USA_English:#00ff00,Bing_USA_English:#ff7f0e"));
    // `handedIn` is what profile 0 had before the change, and profile 1 started with the same
    // colours, so equality shows it was left alone.
    QCOMPARE(SqlDb::instance()->getProfileColors(profile(1)), handedIn);
    // Nothing else: no row, no reload.
    QCOMPARE(rowCount(profile(0)), rows);
    QCOMPARE(window.projectList().at(0), before);
    // The picker is the only dialog; a command that stored just colours shows no closing message.
    QCOMPARE(answerer.dialogs(), QStringList{"DialogSetSearchEngine"});
}

void TestGroupCommands::applyToAllProfiles_data()
{
    QTest::addColumn<bool>("coloursToAll");
    // The choice of entries goes to all profiles in both rows; only the reach of the colours
    // differs.
    QTest::newRow("colours of one profile") << false;
    QTest::newRow("colours of all") << true;
}

void TestGroupCommands::applyToAllProfiles()
{
    QFETCH(bool, coloursToAll);
    if (!m_harness->generate(kSize))
        QFAIL("the rank database was not written");
    // Profile 1 (no stored list: its entries come from its rows) lacks Yahoo;
    // a third profile has no keywords.
    QVERIFY(m_harness->db().exec(QStringLiteral("DELETE FROM engines WHERE pro_url=? AND engine_name='Yahoo'"),
                                 {profile(1)}));
    QVERIFY(m_harness->db().exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('empty.example', "
                                                "'2024-01-01(08:00:00)')")));
    // Opened only after both edits, so the window loads the missing Yahoo rows and the extra
    // profile from the start.
    MainWindow &window = m_harness->open();
    m_harness->tree()->setCurrentItem(top(0));
    const int rows0 = rowCount(profile(0));
    const int rows1 = rowCount(profile(1));
    QStringList chosen;
    DialogAnswerer answerer(answering([&](DialogSetSearchEngine *picker) {
        setChecked(picker, kAsk, true);
        picker->setEngineColors(QStringLiteral("Bing_USA_English:#ff0000"));
        tick(picker, "checkBoxApplyEngineSettingsToAll");
        if (coloursToAll)
            tick(picker, "checkBoxApplyColorForAll");
        // Read after the ticks. The picker's order, with Yahoo before Bing, differs from the
        // generated list and is the order that gets stored.
        chosen = picker->getCheckedEngines();
        return int(QDialog::Accepted);
    }));
    trigger("action_Set_Search_Engine");
    QCOMPARE(chosen, (QStringList{kGoogle, kYahoo, kBing, kAsk}));
    QCOMPARE(rowCount(profile(0)), rows0 + 6);
    // Two entries are new to this profile, Ask and the deleted Yahoo, so it gains 2 x 6 = 12 rows
    // where profile 0 gains 6.
    QCOMPARE(rowCount(profile(1)), rows1 + 12);
    // Rows are made per keyword, so a profile without keywords gets none, but the loop below shows
    // that it still receives the list of entries.
    QCOMPARE(rowCount(QStringLiteral("empty.example")), 0);
    for (const QString &url : {profile(0), profile(1), QStringLiteral("empty.example")})
        QCOMPARE(SqlDb::instance()->getProfileEngines(url), chosen);
    const QString colors = QStringLiteral("Google_USA_English:#1f77b4,Bing_USA_English:#ff0000");
    QCOMPARE(SqlDb::instance()->getProfileColors(profile(0)), colors);
    // Comparing the two booleans covers both data rows: the colours must match when applied to all
    // and must differ when not.
    QCOMPARE(SqlDb::instance()->getProfileColors(profile(1)) == colors, coloursToAll);
    QCOMPARE(SqlDb::instance()->getProfileColors(QStringLiteral("empty.example")).isEmpty(), !coloursToAll);
    // Every profile's keywords came back with a result per chosen entry.
    for (int p = 0; p < 2; ++p) {
        for (const Keyword *k : window.projectList().at(p)->getKeywords())
            QCOMPARE(k->getEngineItems().size(), 4);
    }
}

// Follows a colour from the picker's button through the database to the drawn chart: first the
// stored value, then the line's colour, then the pixels of the rendered image.
void TestGroupCommands::chosenColourDrawsTheLine()
{
    MainWindow &window = openGenerated(false);
    m_harness->tree()->setCurrentItem(top(0));
    DialogAnswerer answerer(answering([](DialogSetSearchEngine *picker) {
        QTreeWidget *list = picker->engineSelector()->selectedList();
        // The list runs Google, Yahoo, Bing, so index 2 is Bing. The button colours the current
        // item, hence this comes before the click.
        list->setCurrentItem(list->topLevelItem(2));
        // Pure red through the colour dialog's seam.
        picker->findChild<QPushButton *>(QStringLiteral("pushButtonSetColor"))->click();
        return int(QDialog::Accepted);
    }));
    trigger("action_Set_Search_Engine");
    // The colour dialog opens while the picker's answer is still running, so the picker is
    // recorded first.
    QCOMPARE(answerer.dialogs(), (QStringList{"DialogSetSearchEngine", "QColorDialog"}));
    QCOMPARE(SqlDb::instance()->getEngineColor(profile(0), kBing), QStringLiteral("#ff0000"));

    ChartScene scene;
    scene.setSceneSize(QSize(800, 350));
    scene.setChartRange(0);
    scene.setMaxRank(100);
    scene.generateKeywordData(window.projectList().at(0)->getKeywords().at(0), QDate(2024, 6, 24), QDate(2024, 6, 30),
                              0, 100);
    // Starts invalid, so if no line carries the Bing key the comparison below fails instead of
    // passing by accident.
    QColor bing;
    for (const KeywordLine *line : scene.lines()) {
        if (line->engineKey() == kBing)
            bing = line->color();
    }
    QCOMPARE(bing, QColor(Qt::red));
    const QImage image = scene.toImage();
    QVERIFY(image.save(QDir::current().absoluteFilePath(QStringLiteral("tst_groupcommands_colour.png"))));
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Counts exact matches only; pixels blended with the background at the line's edges do not
        // add to the sum.
        for (int x = 0; x < image.width(); ++x)
            red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    }
    QVERIFY2(red > 20, qPrintable(QString::number(red)));
}

void TestGroupCommands::groupEntries()
{
    openGenerated(true);
    QTreeWidget *tree = m_harness->tree();
    // Not a group: refused.
    tree->setCurrentItem(top(0));
    {
        // The answerer lives in its own block so that it is gone before the next one is set up,
        // and its recorded texts cover this one command.
        DialogAnswerer answerer(answering({}));
        trigger("actionSet_Search_Engine_For_Group");
        QCOMPARE(answerer.texts(), QStringList{"This is not a group, please choose a group item."});
        QCOMPARE(answerer.dialogs(), QStringList{"QMessageBox"});
    }
    // A new group has no row: the first list inserts it, the next updates it.
    {
        // The name contains markup on purpose: it must be stored and shown in the tree as typed,
        // but escaped in the rich text of labels and boxes.
        DialogAnswerer answerer(answering({}, QMessageBox::Ok, QStringLiteral("<i>New</i>")));
        trigger("action_Add_a_Group");
    }
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("<i>New</i>"));
    const QString rowsSql = QStringLiteral("SELECT engines FROM groups WHERE pro_url=? AND group_name=?");
    // The first pass expects "Bing_USA_English" and the second
    // "Google_USA_English,Ask_USA_English". The comparison is with a one-element list, so a second
    // inserted row would fail as well as a wrong value.
    for (const QStringList &choice : {QStringList{kBing}, QStringList{kGoogle, kAsk}}) {
        QString info;
        // Starts at the value that fails, so the check below also catches a picker that never
        // opened.
        bool coloursShown = true;
        DialogAnswerer answerer(answering([&](DialogSetSearchEngine *picker) {
            info = picker->findChild<QWidget *>(QStringLiteral("labelTitle"))->property("text").toString();
            coloursShown = !picker->engineSelector()->selectedList()->isColumnHidden(1);
            // Clears whatever the picker opened with, so the stored result is `choice` alone in
            // both passes.
            for (const QString &entry : picker->getCheckedEngines())
                setChecked(picker, entry, false);
            for (const QString &entry : choice)
                setChecked(picker, entry, true);
            return int(QDialog::Accepted);
        }));
        trigger("actionSet_Search_Engine_For_Group");
        QCOMPARE(info, QStringLiteral("Set search engine for group: <b>&lt;i&gt;New&lt;/i&gt;</b>"));
        QVERIFY(!coloursShown);
        QCOMPARE(m_harness->db().texts(rowsSql, {profile(0), QStringLiteral("<i>New</i>")}),
                 QStringList{choice.join(QLatin1Char(','))});
        QCOMPARE(answerer.texts().size(), 1);
        QVERIFY(answerer.texts().first().startsWith(
            QLatin1String("Set search engine for group <b>&lt;i&gt;New&lt;/i&gt;</b> finished.")));
    }
    // The profile's own list and rows are untouched.
    QCOMPARE(SqlDb::instance()->getProfileEngines(profile(0)), (QStringList{kGoogle, kBing, kYahoo}));
}

// An empty `stored` marks a refusal, and `box` is then the message expected after the prompt. With
// a non-empty `stored`, no message may follow.
void TestGroupCommands::newGroup_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("box");
    const QString exists = QStringLiteral("This group has already exist, please enter a new name!");
    QTest::newRow("trimmed") << QStringLiteral("  Fresh \t") << QStringLiteral("Fresh") << QString();
    // Differs from "Brand" only in case and is accepted, so group names are compared
    // case-sensitively.
    QTest::newRow("other letter case") << QStringLiteral("brand") << QStringLiteral("brand") << QString();
    QTest::newRow("markup and quotes") << QStringLiteral("<b>\"q'</b>") << QStringLiteral("<b>\"q'</b>") << QString();
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('g')) << QString(10000, QLatin1Char('g'))
                                       << QString();
    QTest::newRow("blanks only") << QStringLiteral("   ") << QString() << exists;
    // The blanks are cut before the comparison, otherwise " Brand " would pass as a new name.
    QTest::newRow("existing") << QStringLiteral(" Brand ") << QString() << exists;
    // "#" separates the names in the profile's stored group list, as in "Brand#Generic", so a name
    // holding it would read back as two groups.
    QTest::newRow("holds #") << QStringLiteral("a#b") << QString()
                             << QStringLiteral("A group name cannot contain \"#\".");
    QTest::newRow("a keyword") << keyword(0, 2) << QString()
                               << QStringLiteral("This name is the same as a keyword, please enter a different name!");
}

void TestGroupCommands::newGroup()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, box);
    openGenerated(true);
    QTreeWidget *tree = m_harness->tree();
    // Not on a profile: refused before asking.
    tree->setCurrentItem(top(0)->child(0));
    {
        DialogAnswerer answerer(answering({}, QMessageBox::Ok, typed));
        trigger("action_Add_a_Group");
        QCOMPARE(answerer.titles(), QStringList{"Selection Error"});
    }
    tree->setCurrentItem(top(0));
    DialogAnswerer answerer(answering({}, QMessageBox::Ok, typed));
    trigger("action_Add_a_Group");
    QCOMPARE(
        answerer.texts().first(),
        QStringLiteral("<p>Adding new keyword group for profile: <b>%1</b><br><br>Please enter the group name:</p>")
            .arg(profile(0).toHtmlEscaped()));
    const QString groups = SqlDb::instance()->getProfileGroups(profile(0));
    if (stored.isEmpty()) {
        // The first text is the prompt, so what remains after it is exactly the refusal.
        QCOMPARE(answerer.texts().mid(1), QStringList{box});
        QCOMPARE(groups, QStringLiteral("Brand#Generic"));
        // Still the two groups and the two ungrouped keywords, 2 and 5.
        QCOMPARE(childTexts(top(0)).size(), 4);
        return;
    }
    QCOMPARE(answerer.texts().size(), 1);
    // The stored list takes the new name at its end, while the tree below shows it at the top.
    QCOMPARE(groups, QStringLiteral("Brand#Generic#") + stored);
    // The newest group stands first and is current.
    QCOMPARE(top(0)->child(0)->text(0), stored);
    QCOMPARE(top(0)->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("group"));
    QCOMPARE(tree->currentItem(), top(0)->child(0));
    QVERIFY(top(0)->child(0)->isSelected());
}

void TestGroupCommands::newGroupTurnsGroupViewOn()
{
    openGenerated(false);
    QTreeWidget *tree = m_harness->tree();
    // The second profile is used so that the test can tell the chosen profile from merely the
    // first one.
    tree->setCurrentItem(top(1));
    DialogAnswerer answerer(answering({}, QMessageBox::Ok, QStringLiteral("Second")));
    trigger("action_Add_a_Group");
    QVERIFY(m_harness->action("actionKeywords_In_Group")->isChecked());
    // Rebuilt in groups, with the new group first under the same profile.
    QCOMPARE(childTexts(top(1)), (QStringList{"Second", "Brand", "Generic", keyword(1, 2), keyword(1, 5)}));
    // The other profile is regrouped as well but must not receive the new group.
    QCOMPARE(childTexts(top(0)).mid(0, 2), (QStringList{"Brand", "Generic"}));
}

void TestGroupCommands::deleteGroup()
{
    openGenerated(false);
    QTreeWidget *tree = m_harness->tree();
    tree->setCurrentItem(top(0));
    // Answers No, so even the third attempt, on a real group, must leave everything in place. The
    // three attempts are made in default view, on a keyword inside a group, and on the group
    // itself.
    DialogAnswerer answerer(answering({}, QMessageBox::No));
    trigger("action_Remove_a_Group");
    trigger("actionKeywords_In_Group");
    tree->setCurrentItem(top(0)->child(0)->child(0));
    trigger("action_Remove_a_Group");
    tree->setCurrentItem(top(0)->child(0));
    trigger("action_Remove_a_Group");
    QCOMPARE(answerer.titles(), (QStringList{"Not in Group View", "Not a Keyword Group", "Delete Keyword Group"}));
    QCOMPARE(childTexts(top(0)).size(), 4);

    // Replaces the answer but keeps the record, which is why the next check looks at the last text
    // only. The group "Brand" is still the current item.
    answerer.setAnswer(answering({}, QMessageBox::Yes));
    trigger("action_Remove_a_Group");
    QCOMPARE(answerer.texts().last(), QStringLiteral("Group is deleted!"));
    // Its keywords follow the profile's other children.
    QCOMPARE(childTexts(top(0)), (QStringList{"Generic", keyword(0, 2), keyword(0, 5), keyword(0, 0), keyword(0, 3)}));
    QCOMPARE(keywordGroup(0, 0), QString());
    QCOMPARE(keywordGroup(0, 3), QString());
    // Profile 1 has a group of the same name, so the deletion must be limited by profile and not
    // by name alone.
    QCOMPARE(keywordGroup(1, 0), QStringLiteral("Brand"));
    QCOMPARE(SqlDb::instance()->getProfileGroups(profile(0)), QStringLiteral("Generic"));
    // The list in the project and the row in the groups table are stored apart, so both are
    // checked.
    QCOMPARE(m_harness->db().value(QStringLiteral("SELECT COUNT(*) FROM groups WHERE pro_url=? AND group_name='Brand'"),
                                   {profile(0)}),
             QVariant(0));
}

void TestGroupCommands::moveIntoAGroup()
{
    openGenerated(true);
    QTreeWidget *tree = m_harness->tree();
    // The pointer is used again after the move, so the command is expected to shift items within
    // the tree and not rebuild it.
    QTreeWidgetItem *generic = childNamed(top(0), QStringLiteral("Generic"));
    // Two ungrouped keywords and one of "Brand".
    tree->setCurrentItem(childNamed(top(0), keyword(0, 5)));
    childNamed(top(0), keyword(0, 2))->setSelected(true);
    childNamed(childNamed(top(0), QStringLiteral("Brand")), keyword(0, 3))->setSelected(true);
    QString label;
    QStringList offered;
    // Written out instead of using answering(), because the label and the offered groups have to
    // be read before the dialog closes.
    DialogAnswerer answerer([&](QDialog *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        if (!input)
            return int(QDialog::Rejected);
        label = input->labelText();
        offered = input->comboBoxItems();
        input->setTextValue(QStringLiteral("Generic"));
        return int(QDialog::Accepted);
    });
    trigger("action_Move_a_Keyword_to_Group");
    QCOMPARE(offered, (QStringList{"Brand", "Generic"}));
    // Three keywords are selected but the prompt names only the current one.
    QCOMPARE(label, QStringLiteral("Choose a group for keyword(s):<br>%1").arg(keyword(0, 5).toHtmlEscaped()));
    QCOMPARE(childTexts(generic).mid(0, 2), (QStringList{keyword(0, 1), keyword(0, 4)}));
    // Two keywords of its own plus three moved ones. The order of the moved ones is left
    // unchecked.
    QCOMPARE(childTexts(generic).size(), 5);
    QCOMPARE(childTexts(childNamed(top(0), QStringLiteral("Brand"))), QStringList{keyword(0, 0)});
    for (const int k : {2, 3, 5})
        QCOMPARE(keywordGroup(0, k), QStringLiteral("Generic"));
    QCOMPARE(keywordGroup(1, 2), QString());
}

void TestGroupCommands::moveOutOfGroups()
{
    openGenerated(true);
    QTreeWidget *tree = m_harness->tree();
    QTreeWidgetItem *brand = childNamed(top(0), QStringLiteral("Brand"));
    tree->setCurrentItem(brand->child(1));
    childNamed(childNamed(top(0), QStringLiteral("Generic")), keyword(0, 1))->setSelected(true);
    // Nothing should be asked here; any dialog would be cancelled and its title recorded, which
    // the next check would catch.
    DialogAnswerer answerer(answering({}));
    trigger("actionMove_a_keyword_out_of_Group");
    QVERIFY(answerer.titles().isEmpty());
    QCOMPARE(childTexts(top(0)).mid(2, 2), (QStringList{keyword(0, 2), keyword(0, 5)}));
    // Two groups and four keywords: 2 and 5 keep their places after the groups, and the moved 1
    // and 3 come behind them.
    QCOMPARE(childTexts(top(0)).size(), 6);
    QCOMPARE(childTexts(brand), QStringList{keyword(0, 0)});
    QCOMPARE(keywordGroup(0, 3), QString());
    QCOMPARE(keywordGroup(0, 1), QString());
    QCOMPARE(keywordGroup(1, 3), QStringLiteral("Brand"));
}

void TestGroupCommands::moveRefusals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("groupView");
    // The value names a case in the if chain of moveRefusals(). An unknown name ends in its last
    // branch, so a new selection needs a branch there too.
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("title");
    QTest::newRow("into: default view") << "action_Move_a_Keyword_to_Group" << false << "grouped"
                                        << "Not in Group View";
    QTest::newRow("out: default view") << "actionMove_a_keyword_out_of_Group" << false << "grouped"
                                       << "Not in Group View";
    QTest::newRow("into: a group item") << "action_Move_a_Keyword_to_Group" << true << "group"
                                        << "Not a Keyword";
    QTest::newRow("out: a profile item") << "actionMove_a_keyword_out_of_Group" << true << "profile"
                                         << "Not a Keyword";
    QTest::newRow("into: two profiles") << "action_Move_a_Keyword_to_Group" << true << "two profiles"
                                        << "Selection Error";
    QTest::newRow("out: two profiles") << "actionMove_a_keyword_out_of_Group" << true << "two profiles"
                                       << "Selection Error";
    QTest::newRow("out: an ungrouped keyword") << "actionMove_a_keyword_out_of_Group" << true << "ungrouped"
                                               << "Not in a Group";
    QTest::newRow("into: a profile without groups") << "action_Move_a_Keyword_to_Group" << true << "no groups"
                                                    << "No Group";
}

void TestGroupCommands::moveRefusals()
{
    QFETCH(QString, action);
    QFETCH(bool, groupView);
    QFETCH(QString, selection);
    QFETCH(QString, title);
    if (!m_harness->generate(kSize))
        QFAIL("the rank database was not written");
    // Empties the stored group list of profile 1 before the window loads it. This is done for
    // every row, but only the "no groups" case depends on it.
    QVERIFY(m_harness->db().exec(QStringLiteral("UPDATE projects SET groupname='' WHERE pro_url=?"), {profile(1)}));
    m_harness->open();
    if (groupView)
        trigger("actionKeywords_In_Group");
    QTreeWidget *tree = m_harness->tree();
    // In group view the first keyword sits below a group, one level deeper than in the default
    // view, where it hangs directly under the profile.
    QTreeWidgetItem *grouped = groupView ? top(0)->child(0)->child(0) : top(0)->child(0);
    if (selection == QLatin1String("grouped")) {
        tree->setCurrentItem(grouped);
    } else if (selection == QLatin1String("group")) {
        // A valid keyword stays current here and in the next three cases while one unfit item is
        // added, so the refusal has to come from looking at the whole selection.
        tree->setCurrentItem(grouped);
        top(0)->child(0)->setSelected(true);
    } else if (selection == QLatin1String("profile")) {
        tree->setCurrentItem(grouped);
        top(0)->setSelected(true);
    } else if (selection == QLatin1String("two profiles")) {
        tree->setCurrentItem(grouped);
        top(1)->child(0)->setSelected(true);
    } else if (selection == QLatin1String("ungrouped")) {
        tree->setCurrentItem(grouped);
        childNamed(top(0), keyword(0, 2))->setSelected(true);
    } else {
        tree->setCurrentItem(top(1)->child(0));
    }
    // Taken after opening and switching views, so any difference at the end can come only from the
    // refused command.
    const QStringList before = m_harness->db().snapshot();
    DialogAnswerer answerer(answering({}));
    // The temporary byte array lives until the end of the full expression, so the pointer is valid
    // for the whole call.
    trigger(action.toLatin1().constData());
    QCOMPARE(answerer.titles(), QStringList{title});
    if (title == QLatin1String("Selection Error"))
        QCOMPARE(answerer.texts(), QStringList{"Please select keywords of one profile only!"});
    if (title == QLatin1String("No Group"))
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("There is not any group in profile %1, please add a new "
                                                              "group for profile first!")
                                                   .arg(profile(1))});
    QCOMPARE(m_harness->db().snapshot(), before);
}

QTEST_MAIN(TestGroupCommands)
#include "tst_groupcommands.moc"

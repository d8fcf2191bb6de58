// The main window's keyword commands on a generated rank database: adding
// through the wizard (rows, extra information, result indices, an update at
// once), adding to several profiles, removal of the selected keywords and
// removal by rank range.

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "dialogs/DialogAddToMultipleProfiles.h"
#include "dialogs/DialogKeywordsCombine.h"
#include "dialogs/DialogRemoveKeywordByRankRange.h"
#include "dialogs/WizardAddKeywords.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/ReportCatcher.h"
#include "support/UpdateRunHarness.h"
#include "views/KeywordsSummaryTable.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <memory>

namespace {

// Two profiles of three keywords on three entries, two days of history.
const RankFixtureGenerator::Size kSize{2, 3, 3, 2, 2, 2};

// The fixture's URL for profile p is also the value stored in pro_url and pro_id, so it serves
// both as a query parameter and as the prefix of checked keys.
QString profile(int p)
{
    return RankFixtureGenerator::profileUrl(p);
}

// Walks the wizard through one source page and finishes it.
int finishWizard(WizardAddKeywords *wizard, const char *radio, const QString &text, bool extraInfo, bool update)
{
    // A QWizard has no current page until it is shown, so next() below would have nothing to leave
    // without this call.
    wizard->show();
    wizard->findChild<QRadioButton *>(QLatin1String(radio))->setChecked(true);
    wizard->next();
    // The widgets are looked up on the current page rather than in the whole wizard, so a widget
    // of the same name on another page can't be picked up by mistake.
    QWizardPage *page = wizard->currentPage();
    // The box is optional: a page without it is filled in the same way and the extraInfo argument
    // then has no effect.
    if (auto *box = page->findChild<QCheckBox *>(QStringLiteral("checkBoxExtraInfo")))
        box->setChecked(extraInfo);
    page->findChild<QTextEdit *>(QStringLiteral("textEditKeywords"))->setPlainText(text);
    wizard->next();
    wizard->currentPage()->findChild<QCheckBox *>(QStringLiteral("checkBoxUpdate"))->setChecked(update);
    // Finishing by accept() skips the button. The dialog's own result is handed back, not a fixed
    // Accepted, so the caller's answer reflects what the wizard made of it.
    wizard->accept();
    return wizard->result();
}

} // namespace

// Each test follows one pattern: write a database, alter it by SQL where a case needs it, open the
// window, install a DialogAnswerer, then trigger the menu action. The answerer has to exist before
// the trigger, because the dialogs are answered while the action runs. Results are then compared
// in two places, the database and the window's project list, since a command must change both
// alike.
class TestKeywordCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addThroughTheWizard();
    void extraInformationFromAFile();
    void addIsAllOrNothing();
    void addedKeywordsAreUpdatedAtOnce_data();
    void addedKeywordsAreUpdatedAtOnce();
    void summaryKeepsItsOrder_data();
    void summaryKeepsItsOrder();
    void addToSeveralProfiles();
    void combineIntoAProfile();
    void removeSelectedIsRefused_data();
    void removeSelectedIsRefused();
    void removeSelected_data();
    void removeSelected();
    void removeByRankRange_data();
    void removeByRankRange();

private:
    MainWindow &openGenerated();
    void selectProfile(int p);
    QTreeWidgetItem *itemAt(const QString &path) const;
    void select(const QStringList &paths);
    QStringList keywordRows(const QString &url) const;

    // Rebuilt by init() for every test function and every data row. The database, the tree and the
    // window are all reached through it, so references taken from it end with cleanup().
    std::unique_ptr<UpdateRunHarness> m_harness;
};

void TestKeywordCommands::init()
{
    m_harness = std::make_unique<UpdateRunHarness>();
}

// The wait on the check pool keeps a job that is still running from reaching into the next test,
// which builds its own harness.
void TestKeywordCommands::cleanup()
{
    m_harness.reset();
    KeywordCheckService::threadPool()->waitForDone();
}

// For tests that need no change to the database before the window reads it; the others call
// generate() and open() themselves with their SQL in between. The failure is a qFatal because
// QVERIFY returns without a value and can't be used in a function that returns a reference.
MainWindow &TestKeywordCommands::openGenerated()
{
    if (!m_harness->generate(kSize))
        qFatal("the rank database was not written");
    return m_harness->open();
}

// Makes the profile the current item, which is what the add commands take as their target.
// Top-level rows follow the order of the generated profiles.
void TestKeywordCommands::selectProfile(int p)
{
    m_harness->tree()->setCurrentItem(m_harness->tree()->topLevelItem(p));
}

// An item by its rows from the top, e.g. "0/2" is the third child of the
// first profile.
QTreeWidgetItem *TestKeywordCommands::itemAt(const QString &path) const
{
    const QStringList rows = path.split(QLatin1Char('/'));
    QTreeWidgetItem *item = m_harness->tree()->topLevelItem(rows.first().toInt());
    for (int i = 1; item && i < rows.size(); ++i)
        item = item->child(rows.at(i).toInt());
    return item;
}

// The first path becomes the current item; all of them are selected.
void TestKeywordCommands::select(const QStringList &paths)
{
    QTreeWidget *tree = m_harness->tree();
    // Setting the current item may select it as well, so the selection is cleared afterwards. That
    // leaves the current item in place and builds the selection from the paths alone. The order
    // matters for the refusal tests, which tell a current profile from a selected one.
    tree->setCurrentItem(itemAt(paths.first()));
    tree->clearSelection();
    for (const QString &path : paths) {
        QTreeWidgetItem *item = itemAt(path);
        QVERIFY2(item, qPrintable(path));
        item->setSelected(true);
    }
}

// One text per keyword, "name=note count", sorted by name so that two readings can be compared
// whole. The count covers every stored day: a generated keyword has 3 entries times 2 days, thus
// 6, while a newly added one has 3. A missing note is turned into an empty text, since joining
// NULL in SQL would make the whole row NULL.
QStringList TestKeywordCommands::keywordRows(const QString &url) const
{
    return m_harness->db().texts(
        QStringLiteral("SELECT keyword_name || '=' || COALESCE(extra, '') || ' ' || (SELECT COUNT(*) FROM engines e "
                       "WHERE e.pro_url = k.pro_id AND e.keyword_id = k.keyword_name) FROM keywords k WHERE pro_id = "
                       "? ORDER BY keyword_name"),
        {url});
}

void TestKeywordCommands::addThroughTheWizard()
{
    MainWindow &window = openGenerated();
    selectProfile(0);
    // The other profile's rows are kept to show that the command touches only the current one.
    const QStringList before = keywordRows(profile(1));
    DialogAnswerer answerer([](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        // Typed commas are part of a keyword; known and repeated ones add nothing.
        return wizard ? finishWizard(wizard, "radioButtonManual",
                                     QStringLiteral(" zeta \nalpha, beta\nzeta\n") +
                                         RankFixtureGenerator::keywordText(0, 1),
                                     true, false)
                      : int(QDialog::Rejected);
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    QCOMPARE(answerer.dialogs(), QStringList{"WizardAddKeywords"});

    // Of the four typed lines, the repeated "zeta" and the known keyword drop out, so 3 rows
    // become 5. Blanks around "zeta" are trimmed, and "alpha, beta" stays one keyword with an
    // empty note although extra information was asked for.
    const QStringList rows = keywordRows(profile(0));
    QVERIFY2(rows.contains(QStringLiteral("zeta= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QVERIFY2(rows.contains(QStringLiteral("alpha, beta= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QCOMPARE(rows.size(), 5);
    QCOMPARE(keywordRows(profile(1)), before);

    // The lists were read again: every result's indices point at its place.
    const QList<KeywordProject *> &projects = window.projectList();
    // EngineItem carries its profile and keyword position as plain numbers. They go stale as soon
    // as a keyword is inserted before others, so they are checked for all profiles and not just
    // for the changed one.
    for (int p = 0; p < projects.size(); ++p) {
        const QList<Keyword *> keywords = projects.at(p)->getKeywords();
        for (int k = 0; k < keywords.size(); ++k) {
            for (const EngineItem *item : keywords.at(k)->getEngineItems()) {
                QCOMPARE(item->profileIndex, p);
                QCOMPARE(item->keywordIndex, k);
            }
        }
    }
    QVERIFY(projects.at(0)->getKeywordNames().contains(QStringLiteral("alpha, beta")));
    QCOMPARE(m_harness->status()->text(), QStringLiteral("Adding keywords finished."));
    // The update box was left unticked, so no run may have taken place.
    QCOMPARE(m_harness->runsEnded(), 0);
}

// The file route is used for its "keyword,note" format; the text goes straight into the page's
// edit and no file is opened. Only the second field becomes the note, trimmed, and the third is
// ignored.
void TestKeywordCommands::extraInformationFromAFile()
{
    MainWindow &window = openGenerated();
    selectProfile(0);
    const QString known = RankFixtureGenerator::keywordText(0, 0);
    DialogAnswerer answerer([&known](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        return wizard
                   ? finishWizard(wizard, "radioButtonFile",
                                  known + QStringLiteral(" , best , dropped\nfresh,first\nfresh,second"), true, false)
                   : int(QDialog::Rejected);
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    const QStringList rows = keywordRows(profile(0));
    // A known keyword only gets its note; a repeat adds nothing, its later note wins.
    // Its two days of history stay.
    QVERIFY2(rows.contains(known + QStringLiteral("=best 6")), qPrintable(rows.join(QLatin1Char(';'))));
    QVERIFY2(rows.contains(QStringLiteral("fresh=second 3")), qPrintable(rows.join(QLatin1Char(';'))));
    // Three generated keywords plus "fresh", which is counted once in spite of its two lines.
    QCOMPARE(rows.size(), 4);
    QCOMPARE(window.projectList().at(0)->getKeywordNames().count(QStringLiteral("fresh")), 1);
}

void TestKeywordCommands::addIsAllOrNothing()
{
    QVERIFY(m_harness->generate(kSize));
    // The last write of the command fails: the keywords and their rows go too.
    QVERIFY(m_harness->db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF extra ON keywords WHEN "
                                                "NEW.extra = 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    MainWindow &window = m_harness->open();
    selectProfile(0);
    const QStringList before = keywordRows(profile(0));
    DialogAnswerer answerer([](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        // Any dialog other than the wizard is the error box, which is closed with Ok.
        return wizard
                   ? finishWizard(wizard, "radioButtonFile", QStringLiteral("fresh,kept\nnewer,refused"), true, false)
                   : int(QMessageBox::Ok);
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    // Only the message box is expected among the titles, though the wizard was answered too; the
    // class names of all dialogs are in dialogs().
    QCOMPARE(answerer.titles(), QStringList{"Add Keywords Failed"});
    QCOMPARE(keywordRows(profile(0)), before);
    // The list in memory must not keep a keyword that the database gave up.
    QVERIFY(!window.projectList().at(0)->getKeywordNames().contains(QStringLiteral("fresh")));
}

// "box" is the title of the expected warning, empty for none, and "checked" is the number of
// stored checks: two new keywords on three entries make 6.
void TestKeywordCommands::addedKeywordsAreUpdatedAtOnce_data()
{
    QTest::addColumn<bool>("proxyMode");
    QTest::addColumn<bool>("entries");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("checked");

    QTest::newRow("checked at once") << false << true << "" << 6;
    // Added all the same; no run starts.
    QTest::newRow("proxy mode without an assigned area") << true << true << "Proxy Area Assigned Warning" << 0;
    // No results and no rank rows; the run starts with no job.
    QTest::newRow("profile without entries") << false << false << "" << 0;
}

void TestKeywordCommands::addedKeywordsAreUpdatedAtOnce()
{
    QFETCH(bool, proxyMode);
    QFETCH(bool, entries);
    QFETCH(QString, box);
    QFETCH(int, checked);
    QVERIFY(m_harness->generate(kSize));
    // An empty engine list on the proxies means that no proxy is assigned to any entry, which is
    // the situation the warning is about.
    if (proxyMode)
        QVERIFY(m_harness->db().exec(QStringLiteral("UPDATE proxy SET engines = ''")));
    // Both the profile's entry list and its existing rank rows are cleared, so that neither can
    // supply entries for the new keywords.
    if (!entries) {
        QVERIFY(
            m_harness->db().exec(QStringLiteral("UPDATE projects SET engines = '' WHERE pro_url = ?"), {profile(1)}));
        QVERIFY(m_harness->db().exec(QStringLiteral("DELETE FROM engines WHERE pro_url = ?"), {profile(1)}));
    }
    // The mode is set for both values and saved before the window opens, so the window starts with
    // it.
    ProgramOptions::instance()->setIsProxyMode(proxyMode);
    ProgramOptions::instance()->save();
    MainWindow &window = m_harness->open();
    selectProfile(1);
    DialogAnswerer answerer([](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        return wizard ? finishWizard(wizard, "radioButtonManual", QStringLiteral("new one\nnew two"), false, true)
                      : int(QMessageBox::Ok);
    });
    // The proxy-area warning is shown through the error reporter.
    ReportCatcher reports;
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    // The two sources are joined, so an unexpected message from either one makes the comparison
    // fail, also in the rows that expect none.
    QCOMPARE(answerer.titles() + reports.titles(), box.isEmpty() ? QStringList() : QStringList{box});
    // The keywords must be there in all three cases, even if the run is refused. Only the number
    // of their rank rows differs: 3 with entries, 0 without.
    QCOMPARE(keywordRows(profile(1)).filter(QStringLiteral("new ")),
             (QStringList{"new one= %1", "new two= %1"}.replaceInStrings(QStringLiteral("%1"),
                                                                         QString::number(entries ? 3 : 0))));
    // A run without jobs still has to start and end, so the row without entries waits for one as
    // well. Only the warning keeps a run from starting.
    if (box.isEmpty()) {
        QVERIFY(m_harness->waitForRunsEnded(1));
    } else {
        QCOMPARE(m_harness->service()->activeRunNumber(), 0);
    }
    QStringList stored = m_harness->checkedInDatabase();
    QCOMPARE(stored.size(), checked);
    // Keys read "profile|keyword|entry". The prefix shows that only the added keywords were
    // checked and the profile's older ones were left alone.
    for (const QString &key : std::as_const(stored))
        QVERIFY2(key.startsWith(profile(1) + QStringLiteral("|new ")), qPrintable(key));
    // As many checks started as were stored: none was made for nothing, and none was lost.
    QCOMPARE(m_harness->checker().started(), checked);
    QCOMPARE(m_harness->disagreements(), QStringList());
}

// Column 0 holds the keywords; the first entry's ranks and changes follow in columns 1 and 2. Both
// directions are covered because a redraw that fell back to ascending would go unnoticed in the
// ascending rows alone.
void TestKeywordCommands::summaryKeepsItsOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");

    QTest::newRow("keywords ascending") << 0 << int(Qt::AscendingOrder);
    QTest::newRow("keywords descending") << 0 << int(Qt::DescendingOrder);
    QTest::newRow("first entry's ranks ascending") << 1 << int(Qt::AscendingOrder);
    QTest::newRow("first entry's changes descending") << 2 << int(Qt::DescendingOrder);
}

void TestKeywordCommands::summaryKeepsItsOrder()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QVERIFY(m_harness->generate(kSize));
    // Ranks that differ, and a tie, so that the order shows.
    QVERIFY(m_harness->db().exec(
        QStringLiteral("UPDATE engines SET nup_rank = 1 + (length(keyword_id) * 7 + id) % 5, lup_rank = id % 4")));
    MainWindow &window = m_harness->open();
    selectProfile(0);
    auto *table = window.findChild<KeywordsSummaryTable *>();
    auto *model = qobject_cast<QStandardItemModel *>(table->model());
    // The user sorts by a header click, twice for the other order.
    QHeaderView *header = table->horizontalHeader();
    // The point is in viewport coordinates, like the click below, and lies a few pixels inside the
    // section's left edge.
    const QPoint section(header->sectionViewportPosition(column) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    // Which order the first click gives isn't assumed; the second click is made only when the
    // indicator shows the wrong one.
    if (int(header->sortIndicatorOrder()) != order)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(int(header->sortIndicatorOrder()), order);

    // Four new keywords that belong at different places in the list, so appending them at the end
    // can't pass for sorting. "keyword 0-10" falls among the generated names.
    DialogAnswerer answerer([](QDialog *dialog) {
        auto *wizard = qobject_cast<WizardAddKeywords *>(dialog);
        return wizard ? finishWizard(wizard, "radioButtonManual", QStringLiteral("zulu\nalpha\nkeyword 0-10\nmike"),
                                     false, false)
                      : int(QDialog::Rejected);
    });
    // Each drawing of the summary sets its columns afresh.
    QSignalSpy drawn(model, &QAbstractItemModel::columnsInserted);
    window.findChild<QAction *>(QStringLiteral("action_Add_Keyword"))->trigger();
    QCOMPARE(drawn.count(), 1);

    QCOMPARE(model->rowCount(), 7);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(int(header->sortIndicatorOrder()), order);
    // Every row against the next by the cells' own comparison; rows without a
    // cell in the column come last.
    for (int row = 0; row + 1 < model->rowCount(); ++row) {
        const QStandardItem *here = model->item(row, column);
        const QStandardItem *next = model->item(row + 1, column);
        // A missing cell is a null item. Once one is met, every later row must lack the cell too,
        // in either order.
        QVERIFY2(here || !next, qPrintable(QString::number(row)));
        // The test is "not the wrong way round" rather than "strictly before", so that tied ranks
        // are accepted.
        if (here && next)
            QVERIFY2(order == Qt::AscendingOrder ? !(*next < *here) : !(*here < *next),
                     qPrintable(here->text() + QLatin1String(" then ") + next->text()));
    }
}

void TestKeywordCommands::addToSeveralProfiles()
{
    MainWindow &window = openGenerated();
    const QString shared = RankFixtureGenerator::keywordText(1, 2);
    DialogAnswerer answerer([&shared](QDialog *dialog) {
        auto *several = qobject_cast<DialogAddToMultipleProfiles *>(dialog);
        if (!several)
            return int(QDialog::Rejected);
        // Four lines: "pad" with blanks, a blank line, "pad" again, and a keyword that the second
        // profile already has. The test ticks no profile itself and expects both to receive the
        // text.
        several->findChild<QTextEdit *>(QStringLiteral("textEditSelectedKeywords"))
            ->setPlainText(QStringLiteral(" pad \n   \npad\n") + shared);
        several->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
        return several->result();
    });
    window.findChild<QAction *>(QStringLiteral("action_Add_Keywords_to_Multiple_Profiles"))->trigger();
    QCOMPARE(answerer.dialogs(), QStringList{"DialogAddToMultipleProfiles"});
    // Trimmed, blanks skipped, once per profile, a profile's own keyword skipped.
    QVERIFY(keywordRows(profile(0)).contains(QStringLiteral("pad= 3")));
    QVERIFY(keywordRows(profile(1)).contains(QStringLiteral("pad= 3")));
    QCOMPARE(keywordRows(profile(0)).size(), 5);
    QCOMPARE(keywordRows(profile(1)).size(), 4);
    QVERIFY(window.projectList().at(1)->getKeywordNames().contains(QStringLiteral("pad")));
}

void TestKeywordCommands::combineIntoAProfile()
{
    MainWindow &window = openGenerated();
    // The second profile, whatever is current; a known keyword and a repeat
    // add nothing; every new keyword gets one result per entry of its own.
    selectProfile(0);
    const QString known = RankFixtureGenerator::keywordText(1, 0);
    const QStringList before = keywordRows(profile(0));
    DialogAnswerer answerer;
    // The dialog's results are set by its confirmation; answer it as the user would.
    answerer.setAnswer([&](QDialog *dialog) {
        auto *combine = qobject_cast<DialogKeywordsCombine *>(dialog);
        if (!combine)
            return dialog->inherits("QInputDialog")
                       ? (qobject_cast<QInputDialog *>(dialog)->setTextValue(profile(1)), int(QDialog::Accepted))
                       : int(QMessageBox::Yes);
        combine->findChild<QTextEdit *>(QStringLiteral("textEditCombineResults"))
            ->setPlainText(QStringLiteral("red shoes\nred shoes\n") + known + QStringLiteral("\nblue shoes"));
        combine->findChild<QPushButton *>(QStringLiteral("pushButtonAddToProfile"))->click();
        return combine->result();
    });
    window.findChild<QAction *>(QStringLiteral("actionKeywords_Combine"))->trigger();
    const QStringList rows = keywordRows(profile(1));
    QVERIFY2(rows.contains(QStringLiteral("red shoes= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    QVERIFY2(rows.contains(QStringLiteral("blue shoes= 3")), qPrintable(rows.join(QLatin1Char(';'))));
    // Of the four result lines only "red shoes" and "blue shoes" are new, so 3 becomes 5.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(keywordRows(profile(0)), before);
    QCOMPARE(window.projectList().at(1)->getKeywordNames().count(QStringLiteral("red shoes")), 1);
    // Reading the rows by id gives the order in which they were inserted. It must match the
    // profile's own entry list exactly, so a missing, doubled or foreign entry shows up as a
    // difference.
    const QStringList entries = m_harness->db().texts(
        QStringLiteral("SELECT engine_name || '_' || language FROM engines WHERE pro_url = ? AND keyword_id = 'red "
                       "shoes' ORDER BY id"),
        {profile(1)});
    QStringList own = SqlDb::instance()->getProfileEngines(profile(1));
    QCOMPARE(entries, own);

    // An update of the profile stores each combined keyword's ranks under its
    // own keyword and entries, and writes nothing to the other profile.
    selectProfile(1);
    // The rows made by the combination are put to use here: wrong indices in the reloaded lists
    // would send a result to another keyword's row.
    m_harness->action("action_Update_Project")->trigger();
    QVERIFY(m_harness->waitForRunsEnded(1));
    const QStringList checked = m_harness->checkedInDatabase();
    for (const QString &combined : {QStringLiteral("red shoes"), QStringLiteral("blue shoes")}) {
        for (const QString &entry : std::as_const(own))
            QVERIFY2(checked.contains(profile(1) + QLatin1Char('|') + combined + QLatin1Char('|') + entry),
                     qPrintable(combined + QLatin1Char(' ') + entry));
    }
    // The filter matches the profile's URL anywhere in a key, so an empty list means that no check
    // was stored for the first profile.
    QCOMPARE(checked.filter(profile(0)), QStringList());
    // The found URLs of these checks end with the keyword that was searched for. A row whose URL
    // ends with a different keyword than its own keyword_id has received another keyword's result,
    // and there must be none.
    QCOMPARE(m_harness->db()
                 .value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE nup_url LIKE 'http://found.example/%' AND "
                                       "nup_url <> 'http://found.example/' || keyword_id"))
                 .toInt(),
             0);
    QCOMPARE(keywordRows(profile(0)), before);
    QCOMPARE(m_harness->disagreements(), QStringList());
}

namespace {

// Two profiles of 31 keywords: "shared keyword 9", 19 and 29 are in both.
const RankFixtureGenerator::Size kManyKeywords{2, 31, 1, 1, 0, 0};

// Paths for itemAt() of consecutive children: childPaths("0", 1, 29) gives "0/1" up to "0/29".
QStringList childPaths(const QString &parent, int from, int count)
{
    QStringList paths;
    for (int i = from; i < from + count; ++i)
        paths.append(parent + QLatin1Char('/') + QString::number(i));
    return paths;
}

} // namespace

// The first path of a selection becomes the current item. "profile current" and "profile selected"
// thus differ in where the profile stands: in the first case it is current, in the second a
// keyword is current and a profile is merely selected with it. The last row takes all 31 keywords,
// one more than the largest selection that removeSelected() gets through.
void TestKeywordCommands::removeSelectedIsRefused_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    const QString notAKeyword =
        QStringLiteral("You are not selecting keywords. Please select the keywords you want to remove.");
    const QString notProfileOrGroup = QStringLiteral("Please make sure the profile or group item is not selected!");
    const QString all = QStringLiteral(
        "Sorry, if you want to delete all of keywords in profile, please just remove the profile directly.");
    QTest::newRow("profile current") << false << QStringList{"0", "0/1"} << "Not a Keyword" << notAKeyword;
    QTest::newRow("profile selected") << false << QStringList{"0/1", "1"} << "Selection Error" << notProfileOrGroup;
    QTest::newRow("group selected") << true << QStringList{"0/0/1", "0/1"} << "Selection Error" << notProfileOrGroup;
    QTest::newRow("two profiles") << false << QStringList{"0/1", "0/2", "1/1"} << "Selection Error"
                                  << "Please select keywords of one profile only!";
    QTest::newRow("two profiles in groups") << true << QStringList{"0/0/1", "1/0/1"} << "Selection Error"
                                            << "Please select keywords of one profile only!";
    QTest::newRow("every keyword") << false << childPaths(QStringLiteral("0"), 0, 31) << "Remove Keyword(s)" << all;
}

void TestKeywordCommands::removeSelectedIsRefused()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, selection);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QVERIFY(m_harness->generate(kManyKeywords));
    MainWindow &window = m_harness->open();
    // Switched before selecting, since the paths of these rows count the group level.
    if (groupView)
        m_harness->action("actionKeywords_In_Group")->trigger();
    select(selection);
    const QString engines = QStringLiteral("SELECT COUNT(*) FROM engines");
    const int before = m_harness->db().value(engines).toInt();
    // Yes is the answer to whatever appears. If the command asked for confirmation where it should
    // refuse, the removal would go ahead and the counts below would change.
    DialogAnswerer answerer([](QDialog *) { return int(QMessageBox::Yes); });
    m_harness->action("action_Remove_Keyword")->trigger();
    QCOMPARE(answerer.titles(), QStringList{title});
    QCOMPARE(answerer.texts(), QStringList{text});
    QCOMPARE(m_harness->db().value(engines).toInt(), before);
    QCOMPARE(window.projectList().at(0)->getKeywords().size(), 31);
}

// The list of names stops at 30: 29 are still shown, 30 are not. Thirty of 31 also leaves one
// keyword over, as selecting all of them is refused.
void TestKeywordCommands::removeSelected_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("listed");

    QTest::newRow("29 listed") << false << childPaths(QStringLiteral("0"), 1, 29) << int(QMessageBox::Yes) << true;
    QTest::newRow("30 not listed") << false << childPaths(QStringLiteral("0"), 0, 30) << int(QMessageBox::Yes) << false;
    // The paths are deliberately not in tree order, so the confirmation can't pass by repeating
    // the order of selection.
    QTest::newRow("cancelled") << false << childPaths(QStringLiteral("0"), 0, 3) << int(QMessageBox::Cancel) << true;
    // Keywords of two groups of the second profile.
    QTest::newRow("in groups") << true << QStringList{"1/0/1", "1/1/0", "1/0/0"} << int(QMessageBox::Yes) << true;
}

void TestKeywordCommands::removeSelected()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, selection);
    QFETCH(int, answer);
    QFETCH(bool, listed);
    QVERIFY(m_harness->generate(kManyKeywords));
    MainWindow &window = m_harness->open();
    if (groupView)
        m_harness->action("actionKeywords_In_Group")->trigger();
    select(selection);
    // The first part of the path is the profile's row: "1/0/1" gives 1, and the other profile is
    // then 0.
    const int p = selection.first().section(QLatin1Char('/'), 0, 0).toInt();
    const int other = 1 - p;
    // The names in tree order, as the confirmation lists them.
    QStringList names;
    for (QTreeWidgetItemIterator it(m_harness->tree(), QTreeWidgetItemIterator::Selected); *it; ++it)
        names.append((*it)->text(0));
    // Shows that every path led to a selected item before anything is removed.
    QCOMPARE(names.size(), selection.size());
    const QStringList otherBefore = keywordRows(profile(other));

    // Starting values that differ from the expected ones, so the checks below fail if no message
    // box came up.
    int defaultButton = -1;
    Qt::TextFormat format = Qt::AutoText;
    DialogAnswerer answerer([&](QDialog *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        defaultButton = box->standardButton(box->defaultButton());
        format = box->textFormat();
        return answer;
    });
    m_harness->action("action_Remove_Keyword")->trigger();
    QCOMPARE(answerer.titles(), QStringList{"Remove Keywords"});
    // Without a list the text ends right after the colon and line break.
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Are you sure you want to remove these keywords:\n") +
                                           (listed ? names.join(QLatin1Char('\n')) : QString())});
    QCOMPARE(defaultButton, int(QMessageBox::Cancel));
    // With Qt's automatic format, a keyword that looks like markup would be rendered instead of
    // shown as it was typed.
    QCOMPARE(format, Qt::PlainText);

    const bool removed = answer == QMessageBox::Yes;
    const QStringList left = keywordRows(profile(p));
    // Expected remainders of 31 are 2 for the 29 listed, 1 for the 30, and 28 for the three in
    // groups; cancelling leaves all 31.
    QCOMPARE(left.size(), removed ? 31 - names.size() : 31);
    for (const QString &name : std::as_const(names))
        QCOMPARE(window.projectList().at(p)->getKeywordNames().contains(name), !removed);
    // Same-named keywords of the other profile keep their history.
    QCOMPARE(keywordRows(profile(other)), otherBefore);
    QCOMPARE(window.statusBar()->currentMessage(), removed ? QStringLiteral("Keyword(s) removed!") : QString());
    // Tree rows and list indices agree after the reload.
    if (!groupView) {
        const QTreeWidgetItem *profileItem = m_harness->tree()->topLevelItem(p);
        const QList<Keyword *> keywords = window.projectList().at(p)->getKeywords();
        QCOMPARE(profileItem->childCount(), keywords.size());
        for (int k = 0; k < keywords.size(); ++k)
            QCOMPARE(profileItem->child(k)->text(0), keywords.at(k)->getName());
    }
}

void TestKeywordCommands::removeByRankRange_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");

    QTest::newRow("confirmed") << int(QMessageBox::Yes) << true;
    QTest::newRow("cancelled") << int(QMessageBox::Cancel) << false;
}

// The range dialog is accepted with the range it opens with, so the ranks have to be arranged such
// that exactly one keyword falls into it.
void TestKeywordCommands::removeByRankRange()
{
    QFETCH(int, answer);
    QFETCH(bool, removed);
    const QString doomed = RankFixtureGenerator::keywordText(0, 1);
    QVERIFY(m_harness->generate(kSize));
    // Not found on one entry at the newest check.
    QVERIFY(m_harness->db().exec(
        QStringLiteral("UPDATE engines SET nup_rank = 0 WHERE pro_url = ? AND keyword_id = ? AND nup_time = "
                       "(SELECT MAX(nup_time) FROM engines WHERE pro_url = ? AND keyword_id = ?)"),
        {profile(0), doomed, profile(0), doomed}));
    // All other keywords, in both profiles, get rank 5 on every day, so none of them can be listed
    // by chance.
    QVERIFY(m_harness->db().exec(
        QStringLiteral("UPDATE engines SET nup_rank = 5 WHERE NOT (pro_url = ? AND keyword_id = ?)"),
        {profile(0), doomed}));
    MainWindow &window = m_harness->open();
    selectProfile(0);
    const QStringList before = keywordRows(profile(0));
    QStringList listed;
    int defaultButton = -1;
    DialogAnswerer answerer([&](QDialog *dialog) {
        if (auto *range = qobject_cast<DialogRemoveKeywordByRankRange *>(dialog)) {
            // Read while the dialog is still open, as it belongs to the command and can't be asked
            // after the trigger.
            listed = range->keywordsToRemove();
            return int(QDialog::Accepted);
        }
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            defaultButton = box->standardButton(box->defaultButton());
            return answer;
        }
        return int(QDialog::Rejected);
    });
    window.findChild<QAction *>(QStringLiteral("actionRemove_Keywords_by_Rank_Range"))->trigger();
    QCOMPARE(listed, QStringList{doomed});
    // Cancel is the default, so pressing Enter by habit removes nothing.
    QCOMPARE(defaultButton, int(QMessageBox::Cancel));
    const QStringList after = keywordRows(profile(0));
    QCOMPARE(after.size(), removed ? before.size() - 1 : before.size());
    QCOMPARE(window.projectList().at(0)->getKeywordNames().contains(doomed), !removed);
    // The rows of all days must go, not just the newest. On cancelling, both sides are false: rows
    // remain and nothing was to be removed.
    QCOMPARE(
        m_harness->db().value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE keyword_id = ?"), {doomed}).toInt() ==
            0,
        removed);
    if (removed)
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Keyword(s) removed!"));
}

// Widgets need a QApplication, which this macro creates before it runs the slots. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestKeywordCommands)
#include "tst_keywordcommands.moc"

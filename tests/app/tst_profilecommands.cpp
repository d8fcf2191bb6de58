// The profile commands of the main window: a new profile (its rows, records,
// indices and first update), rename, remove, remove all, duplicate and add
// competitor, their refusals, a write that fails, each of them while a rank
// run is under way, and the views after a removal.

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "dialogs/DialogDuplicateProfile.h"
#include "dialogs/DialogNewProject.h"
#include "dialogs/EngineSelector.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/NewRecords.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/FakeEngineServer.h"
#include "support/ReportCatcher.h"
#include "support/SimulatedEngines.h"
#include "support/UpdateRunHarness.h"
#include "support/WidgetTexts.h"
#include "views/ChartScene.h"
#include "views/KeywordLine.h"
#include "views/KeywordNode.h"
#include "views/KeywordsSummaryTable.h"

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>
#include <QTreeWidget>

#include <memory>

namespace {

// Two profiles of three keywords on three entries, two days of history.
const RankFixtureGenerator::Size kSize{2, 3, 3, 2, 2, 2};
const QString kNewUrl = QStringLiteral("www.new.example");

QString profile(int p)
{
    return RankFixtureGenerator::profileUrl(p);
}

// How the dialogs and boxes of a command are answered.
struct Answers
{
    QMessageBox::StandardButton question = QMessageBox::Yes;
    // Typed into a text input; a null text cancels it.
    QString input = QStringLiteral("");
    // The new-profile dialog: URL, keywords, entries, update at once.
    QString url = kNewUrl;
    QString keywords = QStringLiteral("red\nblue\ngreen");
    QStringList entries{QStringLiteral("Google_USA_English"), QStringLiteral("Google_United Kingdom_English")};
    bool updateAtOnce = false;
    // The duplication dialog's URL box.
    QString copies;

    int operator()(QDialog *dialog) const
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            return box->standardButtons().testFlag(QMessageBox::Yes) ? int(question) : int(QMessageBox::Ok);
        if (auto *ask = qobject_cast<QInputDialog *>(dialog)) {
            if (input.isNull())
                return QDialog::Rejected;
            ask->setTextValue(input);
            return QDialog::Accepted;
        }
        if (auto *newProfile = qobject_cast<DialogNewProject *>(dialog))
            return EngineChoice::fillNewProfile(newProfile, url, keywords, entries, updateAtOnce);
        if (auto *duplicate = qobject_cast<DialogDuplicateProfile *>(dialog)) {
            duplicate->findChild<QTextEdit *>(QStringLiteral("textEditNewProfilesUrl"))->setPlainText(copies);
            duplicate->findChild<QPushButton *>(QStringLiteral("pushButtonOK"))->click();
            return duplicate->result();
        }
        return QDialog::Rejected;
    }
};

// "url|keyword|Engine_Area" of every result of the generated profile p, for
// the URL at p (a profile renamed during a run keeps its results under its
// new name; an empty URL stands for a profile gone), sorted.
QStringList resultKeys(const QStringList &urls)
{
    const QStringList entries = RankFixtureGenerator(kSize).entries();
    QStringList keys;
    for (int p = 0; p < urls.size(); ++p) {
        for (int k = 0; k < kSize.keywords && !urls.at(p).isEmpty(); ++k) {
            for (const QString &entry : entries)
                keys.append(urls.at(p) + QLatin1Char('|') + RankFixtureGenerator::keywordText(p, k) + QLatin1Char('|') +
                            entry);
        }
    }
    keys.sort();
    return keys;
}

QStringList urlsOf(const MainWindow &window)
{
    QStringList urls;
    for (const KeywordProject *project : window.projectList())
        urls.append(project->getUrl());
    return urls;
}

} // namespace

class TestProfileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newProfileRowsRecordsAndIndices();
    void newProfileUpdatesAtOnce_data();
    void newProfileUpdatesAtOnce();
    void firstStartCreatesAProfileAndChecksIt();
    void aNewProfileNotStoredIsNotShown();
    void rename_data();
    void rename();
    void remove_data();
    void remove();
    void removeAll_data();
    void removeAll();
    void duplicate();
    void addCompetitor_data();
    void addCompetitor();
    void failedWritesChangeNothing_data();
    void failedWritesChangeNothing();
    void commandsDuringARun_data();
    void commandsDuringARun();
    void resultsArrivingDuringARenameAreNeverOrphaned();
    void renamedProfilesKeepTheirResults_data();
    void renamedProfilesKeepTheirResults();
    void removedProfilesLeaveTheViews_data();
    void removedProfilesLeaveTheViews();

private:
    MainWindow &openGenerated();
    QAction *action(const char *name) const { return m_harness->action(name); }
    QStringList rowsOf(const QString &url) const;

    std::unique_ptr<UpdateRunHarness> m_harness;
};

void TestProfileCommands::init()
{
    m_harness = std::make_unique<UpdateRunHarness>();
}

void TestProfileCommands::cleanup()
{
    m_harness.reset();
    KeywordCheckService::threadPool()->waitForDone();
}

MainWindow &TestProfileCommands::openGenerated()
{
    if (!m_harness->generate(kSize))
        qFatal("the rank database was not written");
    return m_harness->open();
}

QStringList TestProfileCommands::rowsOf(const QString &url) const
{
    return m_harness->db().texts(
        QStringLiteral("SELECT 'p' FROM projects WHERE pro_url = ?1 UNION ALL SELECT 'k ' || keyword_name FROM "
                       "keywords WHERE pro_id = ?1 UNION ALL SELECT 'e ' || keyword_id || ' ' || engine_name || '_' "
                       "|| language || ' ' || nup_time FROM engines WHERE pro_url = ?1"),
        {url});
}

void TestProfileCommands::newProfileRowsRecordsAndIndices()
{
    MainWindow &window = openGenerated();
    const QString status = m_harness->status()->text();
    Answers answers;
    answers.url = QStringLiteral("  www.new.example/ ");
    answers.keywords = QStringLiteral("red\n blue\n\nred\ngreen ");
    DialogAnswerer answerer(answers);
    action("action_New_Project")->trigger();

    QCOMPARE(answerer.dialogs(), QStringList{"DialogNewProject"});
    const QVariantList url{kNewUrl};
    RankDbFixture &db = m_harness->db();
    QCOMPARE(db.texts(QStringLiteral("SELECT engines FROM projects WHERE pro_url = ?"), url),
             QStringList{"Google_USA_English,Google_United Kingdom_English"});
    QCOMPARE(db.texts(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id = ? ORDER BY id"), url),
             QStringList({"red", "blue", "green"}));
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url = ? AND nup_rank = 0 AND "
                                     "nup_url = '' AND lup_url = ''"),
                      url)
                 .toInt(),
             6);

    QCOMPARE(urlsOf(window), QStringList({profile(0), profile(1), kNewUrl}));
    const KeywordProject *created = window.projectList().constLast();
    QCOMPARE(created->getKeywordNames(), QStringList({"red", "blue", "green"}));
    for (int k = 0; k < 3; ++k) {
        const QList<EngineItem *> items = created->getKeywords().at(k)->getEngineItems();
        QCOMPARE(items.size(), 2);
        for (int e = 0; e < 2; ++e) {
            QCOMPARE(items.at(e)->profileIndex, 2);
            QCOMPARE(items.at(e)->keywordIndex, k);
            QCOMPARE(items.at(e)->engineIndex, e);
        }
        QCOMPARE(items.at(1)->language, QStringLiteral("United Kingdom_English"));
    }
    QTreeWidget *tree = m_harness->tree();
    QTreeWidgetItem *item = tree->topLevelItem(2);
    QCOMPARE(item->text(0), kNewUrl);
    QCOMPARE(item->childCount(), 3);
    QVERIFY(item->isExpanded());
    QCOMPARE(tree->currentItem(), item);
    // No update asked for: none started, and no message; the label shows the
    // rank-band legend of the new profile's summary, now the current item.
    QCOMPARE(m_harness->service()->activeRunNumber(), 0);
    QVERIFY2(m_harness->status()->text().startsWith(QLatin1String("Profile created on: ")),
             qPrintable(m_harness->status()->text()));
    QVERIFY(m_harness->status()->text() != status);
}

void TestProfileCommands::newProfileUpdatesAtOnce_data()
{
    QTest::addColumn<bool>("proxyMode");
    QTest::addColumn<QString>("proxies"); // SQL run before; "" for none
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("runs");

    QTest::newRow("no proxy mode") << false << ""
                                   << "" << true;
    QTest::newRow("proxy mode without a proxy") << true << "DELETE FROM proxy"
                                                << "No Proxy" << false;
    QTest::newRow("proxy mode without an assigned area") << true << "UPDATE proxy SET engines = ''"
                                                         << "Proxy Area Assigned Warning" << false;
    QTest::newRow("proxy mode with an assigned area") << true << ""
                                                      << "" << true;
}

void TestProfileCommands::newProfileUpdatesAtOnce()
{
    QFETCH(bool, proxyMode);
    QFETCH(QString, proxies);
    QFETCH(QString, box);
    QFETCH(bool, runs);

    QVERIFY(m_harness->generate(kSize));
    if (!proxies.isEmpty())
        QVERIFY(m_harness->db().exec(proxies));
    ProgramOptions::instance()->setIsProxyMode(proxyMode);
    ProgramOptions::instance()->save();
    MainWindow &window = m_harness->open();
    Answers answers;
    answers.updateAtOnce = true;
    DialogAnswerer answerer(answers);
    // The proxy-area warning is shown through the error reporter.
    ReportCatcher reports;
    action("action_New_Project")->trigger();

    QCOMPARE(answerer.titles() + reports.titles(), box.isEmpty() ? QStringList() : QStringList{box});
    // Created either way.
    QCOMPARE(urlsOf(window).constLast(), kNewUrl);
    QStringList all;
    for (const char *keyword : {"red", "blue", "green"}) {
        for (const QString &entry : std::as_const(answers.entries))
            all.append(kNewUrl + QLatin1Char('|') + QLatin1String(keyword) + QLatin1Char('|') + entry);
    }
    all.sort();
    if (runs) {
        QVERIFY(m_harness->waitForRunsEnded(1));
        QCOMPARE(m_harness->checkedInDatabase(), all);
        QCOMPARE(m_harness->checkedInMemory(), all);
        // Only the new profile is checked.
        QCOMPARE(m_harness->checker().started(), 6);
    } else {
        QCOMPARE(m_harness->service()->activeRunNumber(), 0);
        QCOMPARE(m_harness->checker().started(), 0);
    }
}

void TestProfileCommands::firstStartCreatesAProfileAndChecksIt()
{
    // The engines' own checkers against simulated engines.
    m_harness.reset();
    m_harness = std::make_unique<UpdateRunHarness>(QDateTime(QDate(2024, 7, 1), QTime(10, 0)),
                                                   UpdateRunHarness::Checkers::Engines);
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    SimulatedEngines engines(server);
    const QString site = QStringLiteral("http://www.new.example/page");
    engines.setResults(QStringLiteral("red"), SimulatedEngines::ranked(50, {{3, site}}));
    engines.setResults(QStringLiteral("blue"), SimulatedEngines::ranked(50, {{12, site}}));

    Answers answers;
    answers.keywords = QStringLiteral("red\nblue");
    answers.entries = QStringList{"Google_USA_English", "Yahoo_USA_English", "Bing_USA_English", "Ask_USA_English",
                                  "AOL_United Kingdom_English"};
    answers.updateAtOnce = true;
    DialogAnswerer answerer(answers);
    // No profile yet: the start-up load asks for one.
    m_harness->open();
    QCOMPARE(answerer.dialogs(), QStringList{"DialogNewProject"});
    QVERIFY(m_harness->waitForRunsEnded(1));

    const QList<QVariantList> rows = m_harness->db().rows(
        QStringLiteral("SELECT keyword_id, engine_name || '_' || language, nup_rank FROM engines WHERE pro_url = ? AND "
                       "nup_time LIKE '2024-07-01 %' ORDER BY keyword_id, engine_name, language"),
        {kNewUrl});
    QCOMPARE(rows.size(), 10);
    for (const QVariantList &row : rows)
        QCOMPARE(row.at(2).toInt(), row.at(0).toString() == QLatin1String("red") ? 3 : 12);
    QCOMPARE(m_harness->disagreements(), QStringList());
}

void TestProfileCommands::aNewProfileNotStoredIsNotShown()
{
    MainWindow &window = openGenerated();
    const QList<KeywordProject *> before = window.projectList();
    QVERIFY(DbSeams::makeReadOnly(m_harness->db().db()->database()));
    const QStringList rows = m_harness->db().snapshot();

    const QStringList entries{QStringLiteral("Bing_USA_English")};
    DialogAnswerer answerer;
    QVERIFY(
        !window.setNewKeywordProjectToUi(NewRecords::makeProfile(kNewUrl, {"red", "blue"}, entries, nullptr), entries));

    QCOMPARE(answerer.titles(), QStringList{"New Profile Not Created"});
    QCOMPARE(m_harness->db().snapshot(), rows);
    QCOMPARE(window.projectList(), before);
    QCOMPARE(topItems(m_harness->tree()), QStringList({profile(0), profile(1)}));
    QCOMPARE(m_harness->status()->text(), QStringLiteral("New profile was not created!"));
}

void TestProfileCommands::rename_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("question");
    QTest::addColumn<QString>("typed"); // null: the input is cancelled
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("renamedTo"); // "" when nothing changes

    const QStringList asked{"Rename Profile", "Rename Profile"};
    QTest::newRow("blanks simplified") << QMessageBox::Yes << "  new   name\t"
                                       << (asked + QStringList{"Rename Finished"}) << "new name";
    QTest::newRow("its own name") << QMessageBox::Yes << profile(0) << (asked + QStringList{"Profile Already Exist"})
                                  << "";
    QTest::newRow("another profile") << QMessageBox::Yes << (QLatin1String(" ") + profile(1))
                                     << (asked + QStringList{"Profile Already Exist"}) << "";
    QTest::newRow("blanks only") << QMessageBox::Yes << "   " << (asked + QStringList{"Empty Profile Name"}) << "";
    QTest::newRow("not confirmed") << QMessageBox::No << "x" << QStringList{"Rename Profile"} << "";
    QTest::newRow("input cancelled") << QMessageBox::Yes << QString() << asked << "";
}

void TestProfileCommands::rename()
{
    QFETCH(QMessageBox::StandardButton, question);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QString, renamedTo);

    MainWindow &window = openGenerated();
    m_harness->tree()->setCurrentItem(m_harness->tree()->topLevelItem(0)->child(1));
    const QStringList history = rowsOf(profile(0));
    const QString assigned = m_harness->db().db()->getAllProxyEngines();
    QVERIFY(assigned.contains(profile(0) + QLatin1Char('#')));
    Answers answers;
    answers.question = question;
    answers.input = typed;
    DialogAnswerer answerer(answers);
    action("actionRename_Profile")->trigger();

    QCOMPARE(answerer.titles(), boxes);
    // The question no longer speaks of proxy areas; word joiners keep the
    // name on one line.
    QCOMPARE(answerer.texts().value(0).remove(QChar(0x2060)),
             QStringLiteral("Are you sure you want to rename the profile <b>%1</b>?").arg(profile(0)));
    if (renamedTo.isEmpty()) {
        QCOMPARE(rowsOf(profile(0)), history);
        QCOMPARE(urlsOf(window), QStringList({profile(0), profile(1)}));
        return;
    }
    QVERIFY(rowsOf(profile(0)).isEmpty());
    QCOMPARE(rowsOf(renamedTo).size(), history.size());
    // Its proxy areas go with it.
    QCOMPARE(m_harness->db().db()->getAllProxyEngines(),
             QString(assigned).replace(profile(0) + QLatin1Char('#'), renamedTo + QLatin1Char('#')));
    QCOMPARE(urlsOf(window), QStringList({renamedTo, profile(1)}));
    QCOMPARE(topItems(m_harness->tree()).constFirst(), renamedTo);
    const KeywordProject *renamed = window.projectList().constFirst();
    QCOMPARE(renamed->getKeywords().size(), 3);
    // With its history read again.
    QCOMPARE(renamed->getKeywords().constFirst()->getEngineItems().size(), 3);
    QVERIFY(renamed->getKeywords().constFirst()->getEngineItems().constFirst()->nupTime.startsWith(
        QLatin1String("2024-06-30")));
}

void TestProfileCommands::remove_data()
{
    QTest::addColumn<bool>("groupView");
    QTest::addColumn<QStringList>("current"); // path of tree texts
    QTest::addColumn<QMessageBox::StandardButton>("question");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("removed");

    const QString keyword0 = RankFixtureGenerator::keywordText(0, 0);
    QTest::newRow("a profile") << false << QStringList{profile(0)} << QMessageBox::Yes << QStringList{"Remove Profile"}
                               << profile(0);
    QTest::newRow("a profile in group view")
        << true << QStringList{profile(1)} << QMessageBox::Yes << QStringList{"Remove Profile"} << profile(1);
    QTest::newRow("cancelled") << false << QStringList{profile(0)} << QMessageBox::Cancel
                               << QStringList{"Remove Profile"} << "";
    QTest::newRow("a keyword") << false << QStringList{profile(0), keyword0} << QMessageBox::Yes
                               << QStringList{"Not a Profile"} << "";
    QTest::newRow("a group") << true << QStringList{profile(0), "Brand"} << QMessageBox::Yes
                             << QStringList{"Not a Profile"} << "";
    // Without keywords it has no child items, and still is a profile.
    QTest::newRow("a profile of markup without keywords")
        << false << QStringList{"<i>bare</i>.example"} << QMessageBox::Yes << QStringList{"Remove Profile"}
        << "<i>bare</i>.example";
}

void TestProfileCommands::remove()
{
    QFETCH(bool, groupView);
    QFETCH(QStringList, current);
    QFETCH(QMessageBox::StandardButton, question);
    QFETCH(QStringList, boxes);
    QFETCH(QString, removed);

    QVERIFY(m_harness->generate(kSize));
    QVERIFY(m_harness->db().exec(
        QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('<i>bare</i>.example', '')")));
    MainWindow &window = m_harness->open();
    if (groupView)
        action("actionKeywords_In_Group")->trigger();
    QTreeWidget *tree = m_harness->tree();
    QTreeWidgetItem *item = tree->topLevelItem(topItems(tree).indexOf(current.constFirst()));
    for (int i = 1; i < current.size(); ++i)
        item = childNamed(item, current.at(i));
    QVERIFY(item);
    tree->setCurrentItem(item);
    const QStringList all = urlsOf(window);
    const QStringList others = rowsOf(profile(1 - (removed == profile(1))));
    Answers answers;
    answers.question = question;
    DialogAnswerer answerer(answers);
    action("action_Remove_Project")->trigger();

    QCOMPARE(answerer.titles(), boxes);
    if (boxes.constFirst() == QLatin1String("Remove Profile"))
        QVERIFY(answerer.texts().constFirst().contains(current.constFirst().toHtmlEscaped()));
    if (removed.isEmpty()) {
        QCOMPARE(urlsOf(window), all);
        return;
    }
    QVERIFY(rowsOf(removed).isEmpty());
    QCOMPARE(rowsOf(profile(1 - (removed == profile(1)))), others);
    QStringList left = all;
    left.removeOne(removed);
    QCOMPARE(urlsOf(window), left);
    QCOMPARE(topItems(tree), left);
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Profile %1 removed!").arg(removed));
}

void TestProfileCommands::removeAll_data()
{
    QTest::addColumn<bool>("profiles");
    QTest::addColumn<QMessageBox::StandardButton>("question");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("removed") << true << QMessageBox::Yes
                             << QStringList{"Remove All Profiles", "Profiles remove finished"};
    QTest::newRow("cancelled") << true << QMessageBox::Cancel << QStringList{"Remove All Profiles"};
    QTest::newRow("no profile") << false << QMessageBox::Yes << QStringList();
}

void TestProfileCommands::removeAll()
{
    QFETCH(bool, profiles);
    QFETCH(QMessageBox::StandardButton, question);
    QFETCH(QStringList, boxes);

    if (profiles)
        QVERIFY(m_harness->generate(kSize));
    Answers answers;
    answers.question = question;
    // On an empty database the start-up asks for a profile: refused here.
    std::unique_ptr<DialogAnswerer> startUp;
    if (!profiles)
        startUp = std::make_unique<DialogAnswerer>();
    MainWindow &window = m_harness->open();
    startUp.reset();
    const QStringList before = m_harness->db().snapshot();
    DialogAnswerer answerer(answers);
    action("actionRemove_All_Projects")->trigger();

    QCOMPARE(answerer.titles(), boxes);
    if (boxes.size() < 2) {
        QCOMPARE(m_harness->db().snapshot(), before);
        return;
    }
    for (const char *table : {"projects", "keywords", "engines", "note", "groups"})
        QCOMPARE(m_harness->db().value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(), 0);
    QVERIFY(window.projectList().isEmpty());
    QCOMPARE(m_harness->tree()->topLevelItemCount(), 0);
}

void TestProfileCommands::duplicate()
{
    MainWindow &window = openGenerated();
    const QStringList kept = rowsOf(profile(1));
    Answers answers;
    // An existing profile and empty lines are skipped; the URL is trimmed.
    answers.copies = QStringLiteral(" copy.example\n") + profile(1) + QStringLiteral("\n\n");
    DialogAnswerer answerer(answers);
    action("actionDuplicate_Profile")->trigger();

    QCOMPARE(answerer.dialogs(), QStringList{"DialogDuplicateProfile"});
    QCOMPARE(answerer.titles(), QStringList());
    QCOMPARE(rowsOf(profile(1)), kept);
    RankDbFixture &db = m_harness->db();
    QCOMPARE(db.texts(QStringLiteral("SELECT engines FROM projects WHERE pro_url = 'copy.example'")),
             db.texts(QStringLiteral("SELECT engines FROM projects WHERE pro_url = ?"), {profile(0)}));
    QCOMPARE(urlsOf(window), QStringList({profile(0), profile(1), "copy.example"}));
    QCOMPARE(window.projectList().constLast()->getKeywordNames(), window.projectList().constFirst()->getKeywordNames());
    QCOMPARE(topItems(m_harness->tree()).size(), 3);
}

void TestProfileCommands::addCompetitor_data()
{
    QTest::addColumn<QStringList>("inputs"); // one run of the command each; a null text cancels
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("added");

    const QString finished = QStringLiteral("Finished");
    QTest::newRow("trimmed, once") << QStringList{" rival.example ", "rival.example"} << QStringList{finished, finished}
                                   << QStringList{"rival.example"};
    QTest::newRow("letter case ignored") << QStringList{"Rival.example", "RIVAL.EXAMPLE"}
                                         << QStringList{finished, finished} << QStringList{"Rival.example"};
    QTest::newRow("blanks") << QStringList{"   "} << QStringList() << QStringList();
    QTest::newRow("cancelled") << QStringList{QString()} << QStringList() << QStringList();
    QTest::newRow("a comma") << QStringList{"a.example,b.example"} << QStringList{"Add Competitor URL"}
                             << QStringList();
    QTest::newRow("markup and quotes") << QStringList{"<b>\"x\"</b>.example"} << QStringList{finished}
                                       << QStringList{"<b>\"x\"</b>.example"};
}

void TestProfileCommands::addCompetitor()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, added);

    openGenerated();
    m_harness->tree()->setCurrentItem(m_harness->tree()->topLevelItem(1));
    SqlDb *db = m_harness->db().db();
    const QStringList before = db->getCompetitors(profile(1));
    Answers answers;
    DialogAnswerer answerer;
    for (const QString &input : std::as_const(inputs)) {
        answers.input = input;
        answerer.setAnswer(answers);
        action("actionAdd_Competitor_URL")->trigger();
    }

    QStringList shown;
    for (int i = 0; i < answerer.titles().size(); ++i) {
        // Each run asks first.
        if (answerer.dialogs().at(i) == QLatin1String("QMessageBox"))
            shown.append(answerer.titles().at(i));
    }
    QCOMPARE(shown, boxes);
    QCOMPARE(answerer.texts().constFirst(),
             QStringLiteral("Please enter a Competitor URL for \"%1\": ").arg(profile(1)));
    if (!boxes.isEmpty() && boxes.constFirst() == QLatin1String("Finished"))
        QVERIFY(answerer.texts().at(1).startsWith(QStringLiteral("Competitor URL \"%1\" added").arg(inputs.first())));
    QCOMPARE(db->getCompetitors(profile(1)), before + added);
}

void TestProfileCommands::failedWritesChangeNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("box");

    QTest::newRow("new profile") << "action_New_Project"
                                 << "New Profile Not Created";
    QTest::newRow("rename") << "actionRename_Profile"
                            << "Rename Failed";
    QTest::newRow("remove") << "action_Remove_Project"
                            << "Remove Profile Failed";
    QTest::newRow("remove all") << "actionRemove_All_Projects"
                                << "Remove All Profiles Failed";
    QTest::newRow("duplicate") << "actionDuplicate_Profile"
                               << "Duplicate Profiles Failed";
    QTest::newRow("add competitor") << "actionAdd_Competitor_URL"
                                    << "Add Competitor URL";
}

void TestProfileCommands::failedWritesChangeNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, box);

    MainWindow &window = openGenerated();
    m_harness->tree()->setCurrentItem(m_harness->tree()->topLevelItem(0));
    const QList<KeywordProject *> before = window.projectList();
    QVERIFY(DbSeams::makeReadOnly(m_harness->db().db()->database()));
    const QStringList rows = m_harness->db().snapshot();
    Answers answers;
    answers.input = QStringLiteral("other.example");
    answers.copies = QStringLiteral("copy.example");
    DialogAnswerer answerer(answers);
    action(qPrintable(command))->trigger();

    QCOMPARE(answerer.titles().constLast(), box);
    QCOMPARE(m_harness->db().snapshot(), rows);
    // Not reloaded: the lists are the ones from before.
    QCOMPARE(window.projectList(), before);
    QCOMPARE(topItems(m_harness->tree()), QStringList({profile(0), profile(1)}));
    QVERIFY(m_harness->status()->text() != QLatin1String("New profile was created!"));
}

void TestProfileCommands::commandsDuringARun_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("gone");    // profiles whose rows must not come back
    QTest::addColumn<QStringList>("checked"); // profiles whose results are stored

    QTest::newRow("remove") << "action_Remove_Project" << QStringList{profile(0)} << QStringList{profile(1)};
    QTest::newRow("rename") << "actionRename_Profile" << QStringList{profile(0)}
                            << QStringList{QStringLiteral("renamed.example"), profile(1)};
    QTest::newRow("remove all") << "actionRemove_All_Projects" << QStringList{profile(0), profile(1)} << QStringList();
    QTest::newRow("duplicate") << "actionDuplicate_Profile" << QStringList() << QStringList{profile(0), profile(1)};
}

void TestProfileCommands::commandsDuringARun()
{
    QFETCH(QString, command);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, checked);

    MainWindow &window = openGenerated();
    m_harness->checker().holdAll();
    action("actionUpdate_All_Projects")->trigger();
    QTRY_VERIFY(m_harness->checker().started() > 0);
    m_harness->tree()->setCurrentItem(m_harness->tree()->topLevelItem(0));
    Answers answers;
    answers.input = QStringLiteral("renamed.example");
    answers.copies = QStringLiteral("copy.example");
    {
        DialogAnswerer answerer(answers);
        action(qPrintable(command))->trigger();
    }
    m_harness->checker().openAll();
    QVERIFY(m_harness->waitForRunsEnded(1));

    for (const QString &url : std::as_const(gone))
        QCOMPARE(rowsOf(url), QStringList());
    QStringList stored;
    for (const QString &key : m_harness->checkedInDatabase()) {
        const QString url = key.section(QLatin1Char('|'), 0, 0);
        if (!stored.contains(url))
            stored.append(url);
    }
    stored.sort();
    QCOMPARE(stored, checked);
    // What the lists hold agrees with the file (a copy's first rows hold ''
    // where its records hold 0, as duplicated profiles always had).
    QStringList disagreements = m_harness->disagreements();
    disagreements.removeIf([](const QString &line) { return line.startsWith(QLatin1String("copy.example|")); });
    QCOMPARE(disagreements, QStringList());
    Q_UNUSED(window)
}

// The run's results and its end come while "Rename Finished" is open: none is
// stored under the old name, and those of the renamed profile are stored
// under its new one.
void TestProfileCommands::resultsArrivingDuringARenameAreNeverOrphaned()
{
    MainWindow &window = openGenerated();
    m_harness->checker().holdAll();
    action("actionUpdate_All_Projects")->trigger();
    QTRY_VERIFY(m_harness->checker().started() > 0);
    m_harness->tree()->setCurrentItem(m_harness->tree()->topLevelItem(0));
    Answers answers;
    answers.input = QStringLiteral("renamed.example");
    bool endedWhileOpen = false;
    DialogAnswerer answerer([&](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Rename Finished")) {
            m_harness->checker().openAll();
            endedWhileOpen = QTest::qWaitFor([&] { return m_harness->runsEnded() == 1; }, 20000);
        }
        return answers(dialog);
    });
    QTest::ignoreMessage(QtInfoMsg, "Update run ended; 0 results not saved");
    action("actionRename_Profile")->trigger();

    QVERIFY(endedWhileOpen);
    QCOMPARE(answerer.titles().constLast(), QStringLiteral("Rename Finished"));
    QCOMPARE(rowsOf(profile(0)), QStringList());
    QCOMPARE(m_harness->db()
                 .value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url NOT IN (SELECT pro_url FROM "
                                       "projects)"))
                 .toInt(),
             0);
    QCOMPARE(m_harness->checkedInDatabase(), resultKeys({QStringLiteral("renamed.example"), profile(1)}));
    QCOMPARE(m_harness->disagreements(), QStringList());
    // Wound up once its results were stored.
    QVERIFY(m_harness->progress()->isHidden());
    Q_UNUSED(window)
}

void TestProfileCommands::renamedProfilesKeepTheirResults_data()
{
    // Done to the generated profiles while a run of all profiles goes on:
    // "results" lets the next keyword of profile 0 be checked and reported;
    // "rename <p> <url>" renames profile p, and the next keyword of profile 0
    // is reported while "Rename Finished" is open (before the reload);
    // "remove <p>" removes profile p. The rest of the run comes afterwards.
    QTest::addColumn<QStringList>("steps");
    // Per generated profile, the URL its results are stored under ("" when
    // the profile is gone).
    QTest::addColumn<QStringList>("storedUnder");
    QTest::addColumn<int>("notSaved");

    const QString b = QStringLiteral("b.example");
    QTest::newRow("renamed: results before, during and after the reload")
        << QStringList{"results", "rename 0 " + b, "results"} << QStringList{b, profile(1)} << 0;
    QTest::newRow("renamed twice") << QStringList{"rename 0 " + b, "results", "rename 0 c.example"}
                                   << QStringList{"c.example", profile(1)} << 0;
    QTest::newRow("renamed back") << QStringList{"rename 0 " + b, "rename 0 " + profile(0), "results"}
                                  << QStringList{profile(0), profile(1)} << 0;
    // The old name goes to a profile that was in the run too: each keeps its own.
    QTest::newRow("its old name taken by the other profile")
        << QStringList{"rename 0 " + b, "rename 1 " + profile(0), "results"} << QStringList{b, profile(0)} << 0;
    // Those of the two keywords checked after the removal cannot be stored.
    QTest::newRow("renamed, then removed")
        << QStringList{"rename 0 " + b, "remove 0"} << QStringList{QString(), profile(1)} << 2 * kSize.entries;
}

void TestProfileCommands::renamedProfilesKeepTheirResults()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, storedUnder);
    QFETCH(int, notSaved);

    ProgramOptions::instance()->setShowPopupAfterProfilesAutoUpdated(true);
    ProgramOptions::instance()->save();
    MainWindow &window = openGenerated();
    FakeChecker &checker = m_harness->checker();
    checker.holdAll();
    action("actionUpdate_All_Projects")->trigger();
    QTRY_VERIFY(checker.started() > 0);

    // The next keyword of profile 0, reported to the window (stored or held).
    int released = 0;
    const auto releaseNext = [&] {
        if (released == kSize.keywords)
            return true;
        checker.letThrough(RankFixtureGenerator::keywordText(0, released++));
        return QTest::qWaitFor([&] { return m_harness->progress()->value() == released * kSize.entries; }, 20000);
    };
    QStringList names{profile(0), profile(1)};
    bool reported = true;
    Answers answers;
    DialogAnswerer answerer([&](QDialog *dialog) {
        if (dialog->windowTitle() == QLatin1String("Rename Finished"))
            reported = releaseNext() && reported;
        return answers(dialog);
    });
    for (const QString &step : std::as_const(steps)) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words.constFirst() == QLatin1String("results")) {
            QVERIFY(releaseNext());
            continue;
        }
        const int p = words.at(1).toInt();
        const QList<QTreeWidgetItem *> items = m_harness->tree()->findItems(names.at(p), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        m_harness->tree()->setCurrentItem(items.constFirst());
        if (words.constFirst() == QLatin1String("rename")) {
            answers.input = words.at(2);
            action("actionRename_Profile")->trigger();
            QCOMPARE(answerer.titles().constLast(), QStringLiteral("Rename Finished"));
            names[p] = words.at(2);
        } else {
            action("action_Remove_Project")->trigger();
            QCOMPARE(answerer.titles().constLast(), QStringLiteral("Remove Profile"));
        }
        QVERIFY(reported);
    }
    QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Update run ended; %1 results not saved").arg(notSaved)));
    for (int i = 0; i < notSaved; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Result not saved: ")));
    checker.openAll();
    QVERIFY(m_harness->waitForRunsEnded(1));

    QCOMPARE(m_harness->checkedInDatabase(), resultKeys(storedUnder));
    QCOMPARE(m_harness->db()
                 .value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url NOT IN (SELECT pro_url FROM "
                                       "projects)"))
                 .toInt(),
             0);
    QCOMPARE(m_harness->disagreements(), QStringList());
    // The user is told of the results lost, in the notice and the status bar.
    const QString lost = notSaved > 0 ? QStringLiteral("%1 results could not be saved.").arg(notSaved) : QString();
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("labelMessage"))->text(),
             QStringLiteral("Rankings update finished!") + (lost.isEmpty() ? QString() : QLatin1Char('\n') + lost));
    QCOMPARE(window.statusBar()->currentMessage(),
             lost.isEmpty() ? QString() : QStringLiteral("Rankings update finished! ") + lost);
}

void TestProfileCommands::removedProfilesLeaveTheViews_data()
{
    QTest::addColumn<int>("profiles");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("shownAfter"); // the profile whose summary is shown then, if any

    QTest::newRow("the only profile") << 1 << "action_Remove_Project" << QString();
    // The reload makes the other profile current, in the removed one's place.
    QTest::newRow("the shown profile, another left") << 2 << "action_Remove_Project" << profile(1);
    QTest::newRow("all profiles") << 2 << "actionRemove_All_Projects" << QString();
}

// A keyword's chart was drawn, then the profile's summary shown; after the
// removal no view shows anything of the profile.
void TestProfileCommands::removedProfilesLeaveTheViews()
{
    QFETCH(int, profiles);
    QFETCH(QString, command);
    QFETCH(QString, shownAfter);

    RankFixtureGenerator::Size size = kSize;
    size.profiles = profiles;
    QVERIFY(m_harness->generate(size));
    MainWindow &window = m_harness->open();
    QTreeWidget *tree = m_harness->tree();
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    auto *scene = window.findChild<ChartScene *>();
    QVERIFY(!scene->lines().isEmpty());
    tree->setCurrentItem(tree->topLevelItem(0));
    auto *summary = qobject_cast<QStandardItemModel *>(window.findChild<KeywordsSummaryTable *>()->model());
    QCOMPARE(summary->rowCount(), size.keywords);
    QVERIFY(m_harness->status()->text().startsWith(QLatin1String("Profile created on: ")));

    DialogAnswerer answerer(Answers{});
    action(qPrintable(command))->trigger();
    QVERIFY(!topItems(tree).contains(profile(0)));

    QStringList rows;
    for (int row = 0; row < summary->rowCount(); ++row)
        rows.append(summary->index(row, 0).data().toString());
    QStringList expected;
    for (int k = 0; !shownAfter.isEmpty() && k < size.keywords; ++k)
        expected.append(RankFixtureGenerator::keywordText(1, k));
    rows.sort();
    QCOMPARE(rows, expected);
    for (const KeywordLine *line : scene->lines()) {
        for (const KeywordNode *node : line->nodes())
            QVERIFY2(node->profileUrl() != profile(0), qPrintable(node->updateTime()));
    }
    QCOMPARE(m_harness->status()->text().startsWith(QLatin1String("Profile created on: ")), !shownAfter.isEmpty());
    const auto *info = window.findChild<QLabel *>(QStringLiteral("labelProKeywordInfo"));
    QVERIFY2(!info->text().contains(profile(0)), qPrintable(info->text()));
}

QTEST_MAIN(TestProfileCommands)
#include "tst_profilecommands.moc"

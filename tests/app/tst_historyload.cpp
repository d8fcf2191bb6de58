/*
 * Runs the real main window on a generated rank database and checks when the history load starts,
 * what it reads, how it ends early and which records outlive a reload. init() gives each test a
 * fresh database fixture; a test then writes rows and stored options, and only after that builds
 * the window, since both are read from the window's construction on. openAndLoad() shows the
 * window and waits for historyLoadFinished, while tests of the start itself build the window by
 * hand. Results are read back through the window's child objects, signal spies and queries on the
 * same database.
 */
#include "app/MainWindow.h"
#include "dialogs/DialogReportExport.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Timer.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"
#include "views/KeywordsSummaryTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Loads before it saves, so that options stored by an earlier call are kept. The update check is
// switched off before the change runs, so a caller can switch it on again, as
// emptyDatabaseAsksForAProfile() does.
void storeOptions(const std::function<void(ProgramOptions *)> &change)
{
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    change(options);
    options->save();
}

QTreeWidget *treeOf(const MainWindow &window)
{
    return window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
}

// Looks at the first keyword only, so a load that stopped later in the profile still counts as
// loaded. The profile must have a keyword, because constFirst() may not be called on an empty
// list.
bool isLoaded(const KeywordProject *project)
{
    return !project->getKeywords().constFirst()->getEngineItems().isEmpty();
}

struct Records
{
    qsizetype profiles;
    qsizetype keywords;
    qsizetype results;
};

// Every record the window keeps alive, whatever list holds it.
Records recordsOf(const MainWindow &window)
{
    // findChildren() searches the whole QObject tree below the window, so a record that has
    // dropped out of projectList() but still has its parent is counted too. That is how leftovers
    // of a reload become visible.
    return {window.findChildren<KeywordProject *>().size(), window.findChildren<Keyword *>().size(),
            window.findChildren<EngineItem *>().size()};
}

} // namespace

class TestHistoryLoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsOnAGeneratedDatabase();
    void waitsForTheWindowsFirstShow();
    void theProgramStartsOnAGeneratedDatabase();
    void lastCategory_data();
    void lastCategory();
    void orphanKeywordsAreCountedNotVisited();
    void closingDuringTheLoadEndsIt();
    void emptyDatabaseAsksForAProfile();
    void reloadsFreeTheirRecords();
    void recordsARunHoldsOutliveTheReload();
    void recordsAWalkReadsOutliveAReload_data();
    void recordsAWalkReadsOutliveAReload();
    void listOrderReloadsOnlyInTheCustomisedOrder_data();
    void listOrderReloadsOnlyInTheCustomisedOrder();
    void newProfileIsStoredAndShown();
    void closingGivesAProfileItsFirstKeywordsEntries();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // With the default size the tests count on 2 profiles of 3 keywords with 2 results each, which
    // makes 6 keywords and 12 engine items.
    bool generate(const RankFixtureGenerator::Size &size = {});
    MainWindow &openAndLoad();

    // Declared before m_window: members are destroyed in reverse order, so the window would go
    // first even without cleanup().
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<MainWindow> m_window;
};

void TestHistoryLoad::init()
{
    m_db = std::make_unique<RankDbFixture>();
    // The empty change still stores the update check as off.
    storeOptions([](ProgramOptions *) {});
}

void TestHistoryLoad::cleanup()
{
    // The window goes first, so that its destructor still finds the database fixture in place.
    m_window.reset();
    m_db.reset();
}

bool TestHistoryLoad::generate(const RankFixtureGenerator::Size &size)
{
    QString error;
    // The error text goes to the log and the caller gets false, which the tests turn into a
    // failure with QVERIFY.
    const bool ok = RankFixtureGenerator(size).write(m_db->db()->database(), &error);
    if (!ok)
        qWarning().noquote() << error;
    return ok;
}

MainWindow &TestHistoryLoad::openAndLoad()
{
    m_window = std::make_unique<MainWindow>();
    // The spy is attached before show(), because the first show is what sets the load going.
    QSignalSpy loaded(m_window.get(), &MainWindow::historyLoadFinished);
    m_window->show();
    // After 10 seconds this only warns and hands out the window as it is; the checks of the
    // calling test have to catch the missing load.
    if (!loaded.wait(10000))
        qWarning("the history load did not finish");
    return *m_window;
}

void TestHistoryLoad::startsOnAGeneratedDatabase()
{
    QVERIFY(generate());
    MainWindow &window = openAndLoad();
    QTreeWidget *tree = treeOf(window);

    const QList<KeywordProject *> &projects = window.projectList();
    QCOMPARE(projects.size(), 2);
    QCOMPARE(tree->topLevelItemCount(), 2);
    for (int i = 0; i < projects.size(); ++i) {
        const QString url = RankFixtureGenerator::profileUrl(i);
        QCOMPARE(projects.at(i)->getUrl(), url);
        QCOMPARE(tree->topLevelItem(i)->text(0), url);
        // Texts are collected in tree order and compared as a list, so the tree rows and the
        // keywords of the model must agree in order as well as in content.
        QStringList shown;
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j)
            shown.append(tree->topLevelItem(i)->child(j)->text(0));
        QCOMPARE(shown, projects.at(i)->getKeywordNames());
        QCOMPARE(shown.size(), 3);

        const QList<Keyword *> keywords = projects.at(i)->getKeywords();
        for (int j = 0; j < keywords.size(); ++j) {
            const QList<EngineItem *> effective = keywords.at(j)->getEffectiveEngineItems();
            QCOMPARE(effective.size(), 2);
            for (const EngineItem *item : effective) {
                // A run stores a result by these three indices.
                QCOMPARE(item->profileIndex, i);
                QCOMPARE(item->keywordIndex, j);
                // engineIndex counts within the effective items of the keyword, so looking up that
                // position must give back the very same object.
                QCOMPARE(effective.at(item->engineIndex), item);
                // The newest row of the keyword on the entry.
                const QVariant newest =
                    m_db->value(QStringLiteral("SELECT nup_time FROM engines WHERE pro_url = ? AND keyword_id = ? AND "
                                               "engine_name = ? AND language = ? ORDER BY nup_time DESC LIMIT 1"),
                                {url, item->keyword, item->engineName, item->language});
                // The query takes the latest nup_time of this keyword, engine and language, so an
                // item filled from an older row of the history fails here.
                QCOMPARE(item->nupTime, newest.toString());
            }
        }
    }
}

void TestHistoryLoad::waitsForTheWindowsFirstShow()
{
    QVERIFY(generate());
    m_window = std::make_unique<MainWindow>();
    QSignalSpy loaded(m_window.get(), &MainWindow::historyLoadFinished);
    // The event loop runs well past the load's delay while the window is
    // still being set up: nothing is read.
    QTest::qWait(500);
    QCOMPARE(loaded.count(), 0);
    // The profile and keyword lists are there before the first show; only the engine items wait
    // for the load.
    QVERIFY(!isLoaded(m_window->projectList().constFirst()));

    m_window->show();
    QVERIFY(loaded.wait());
    QVERIFY(isLoaded(m_window->projectList().constFirst()));
}

void TestHistoryLoad::theProgramStartsOnAGeneratedDatabase()
{
    QVERIFY(generate());
    // Proxy passwords would be read from the desktop's credential store, and
    // without one the program says so in a box that nobody here answers.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM proxy")));
    // The program is a separate process and learns the database path from the stored options, so
    // they must be saved before it starts.
    storeOptions([&](ProgramOptions *o) { o->setDataFilePath(m_db->path()); });
    // Lets go of this process's database instance before the program opens the same file. reopen()
    // further down takes it up again once the program has ended.
    SqlDb::destroyInstance();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program create its windows on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Switches on the info category that carries the awaited line and silences Qt's own
    // categories.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("pollwick.app.info=true;qt.*=false"));
    // Puts the category in front of each message. The text searched for below starts with
    // "pollwick.app: " and depends on this pattern.
    environment.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{category}: %{message}"));
    QProcess program;
    program.setProcessEnvironment(environment);
    // Log output on standard error then arrives through readAll() together with standard output.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/pollwick"),
                  {QStringLiteral("-nosplash"), QStringLiteral("-forcenewinstance")});
    QString output;
    const bool loaded = QTest::qWaitFor(
        [&] {
            // Output is gathered over all polls, because the awaited line can arrive in pieces or
            // among other messages.
            output += QString::fromUtf8(program.readAll());
            return output.contains(QStringLiteral("pollwick.app: History loaded: 2 profiles, 6 keywords"));
        },
        30000);
    // The program stays open after its load, so it is killed, and waited for so that it is gone
    // before the database is reopened.
    program.kill();
    program.waitForFinished();
    m_db->reopen();
    // Checked last, so that a program that never logged the line is still ended and the database
    // reopened. The gathered output becomes the failure message.
    QVERIFY2(loaded, qPrintable(output));
}

void TestHistoryLoad::lastCategory_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("category");
    // One flag for each profile in the order of projectList(). With "Clients" remembered, {true,
    // false} means that only the first profile gets its results read.
    QTest::addColumn<QList<bool>>("loaded");

    QTest::newRow("not remembered") << false << "Clients" << QList<bool>{true, true};
    QTest::newRow("all profiles") << true << "All Profiles" << QList<bool>{true, true};
    QTest::newRow("one category") << true << "Clients" << QList<bool>{true, false};
    QTest::newRow("a category without profiles") << true << "Empty" << QList<bool>{false, false};
}

void TestHistoryLoad::lastCategory()
{
    QFETCH(bool, remember);
    QFETCH(QString, category);
    QFETCH(QList<bool>, loaded);

    QVERIFY(generate());
    // Gives the last data row a category that exists but holds no profile, so nothing at all is to
    // be loaded.
    QVERIFY(m_db->db()->addCategory(QStringLiteral("Empty")));
    storeOptions([&](ProgramOptions *o) {
        o->setIsLoadLastCategory(remember);
        o->setLastCategory(category);
    });
    MainWindow &window = openAndLoad();

    QList<bool> actual;
    for (const KeywordProject *project : window.projectList())
        actual.append(isLoaded(project));
    QCOMPARE(actual, loaded);
    // Every keyword is counted, loaded or not.
    QVERIFY(window.findChild<QProgressDialog *>()->labelText().endsWith(
        QStringLiteral("Keywords loaded: <b>6</b><br>Total keywords: <b>6</b>")));
}

void TestHistoryLoad::orphanKeywordsAreCountedNotVisited()
{
    QVERIFY(generate());
    // The row names a profile that is not in the projects table. It raises the total from 6 to 7,
    // but no profile of the window leads to it, so the loaded count stays at 6.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO keywords (pro_id, create_time, keyword_name) "
                                      "VALUES ('gone.example', '2024-01-01 08:00:00', 'lost')")));
    MainWindow &window = openAndLoad();
    auto *dialog = window.findChild<QProgressDialog *>();
    QCOMPARE(dialog->maximum(), 7);
    QVERIFY(dialog->labelText().endsWith(QStringLiteral("Keywords loaded: <b>6</b><br>Total keywords: <b>7</b>")));
    // The window is disabled while the load runs. It must be enabled again although the count
    // ended one short of the dialog's maximum.
    QVERIFY(window.isEnabled());
}

void TestHistoryLoad::closingDuringTheLoadEndsIt()
{
    QVERIFY(generate());
    // openAndLoad() is no use here, as it would wait for a finished signal that must not come.
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QSignalSpy loaded(m_window.get(), &MainWindow::historyLoadFinished);
    QSignalSpy prompts(m_window->findChild<QAction *>(QStringLiteral("action_New_Project")), &QAction::triggered);
    // The tray's Quit, chosen while the load runs: it reaches the window
    // between two keywords.
    m_window->installEventFilter(this);
    // Waiting here runs the event loop: the load starts and disables the window, eventFilter()
    // queues a close, and the load lets that close through.
    QTRY_VERIFY(!m_window->isVisible());

    QVERIFY(!m_window->findChild<QProgressDialog *>());
    QVERIFY(m_window->isEnabled());
    // A load that was cut short neither reports itself as finished nor goes on to ask for a new
    // profile.
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(prompts.count(), 0);
    // Not every keyword was read.
    QVERIFY(!m_window->projectList().constLast()->getKeywords().constLast()->getEngineItems().size());
}

bool TestHistoryLoad::eventFilter(QObject *watched, QEvent *event)
{
    auto *window = qobject_cast<MainWindow *>(watched);
    // EnabledChange is sent after the state has changed, so a window that is not enabled here has
    // just been disabled by the starting load. Being enabled again does not match and causes no
    // second close. The close is queued because a direct call would run inside the change itself,
    // before the load has read anything.
    if (window && event->type() == QEvent::EnabledChange && !window->isEnabled())
        QMetaObject::invokeMethod(window, "close", Qt::QueuedConnection);
    // False passes the event on, so the window still handles it as usual.
    return false;
}

void TestHistoryLoad::emptyDatabaseAsksForAProfile()
{
    // The new-profile dialog is declined.
    DialogAnswerer answerer;
    // init() stored the update check as off; this test needs it on, because the label text it
    // waits for comes from that check.
    storeOptions([](ProgramOptions *o) { o->setCheckForUpdatesOnStartup(true); });
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    // Attached after show() but before the event loop runs, so the prompt of the delayed load is
    // still counted.
    QSignalSpy prompts(m_window->findChild<QAction *>(QStringLiteral("action_New_Project")), &QAction::triggered);
    auto *label = m_window->findChild<QLabel *>(QStringLiteral("labelKeyCheckProcess"));
    QTRY_COMPARE(label->text(), QStringLiteral("Check updates finished!"));
    // Read only after the update check has ended, so a second prompt during the start would show
    // up here.
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(answerer.dialogs(), QStringList{"DialogNewProject"});
    QVERIFY(m_window->isEnabled());

    // A load run again (after a profile data import) asks again; the version
    // check and the scheduler belong to the start alone.
    QTRY_VERIFY(!m_window->findChild<Timer *>(QStringLiteral("startUpHooksTimer")));
    // Called by name in the same thread, the slot runs to its end before this line returns, so the
    // count goes from 1 to 2 at once. The timer was gone just before, so one found afterwards
    // could only come from this second load.
    QMetaObject::invokeMethod(m_window.get(), "slotLoadData");
    QCOMPARE(prompts.count(), 2);
    QVERIFY(!m_window->findChild<Timer *>(QStringLiteral("startUpHooksTimer")));
}

void TestHistoryLoad::reloadsFreeTheirRecords()
{
    QVERIFY(generate());
    MainWindow &window = openAndLoad();
    const Records first = recordsOf(window);
    QCOMPARE(first.profiles, 2);
    QCOMPARE(first.keywords, 6);
    // 2 profiles of 3 keywords with 2 entries each: 2 * 3 * 2 = 12.
    QCOMPARE(first.results, 12);

    // A new spy starts at zero, so the load inside openAndLoad() is not counted.
    QSignalSpy loads(&window, &MainWindow::historyLoadFinished);
    for (int i = 0; i < 3; ++i)
        QMetaObject::invokeMethod(&window, "refreshDataFromDb");
    // No event loop runs between the calls and this check, so each reload must have finished its
    // load before it returned.
    QCOMPARE(loads.count(), 3);
    // A reload of the lists with its history load, as after a new order.
    ProgramOptions::instance()->setSortProfileListBy(2);
    // Accepts the order dialog. Together with sort value 2 this makes the command reload the
    // lists, which listOrderReloadsOnlyInTheCustomisedOrder() checks on its own.
    DialogAnswerer answerer([](QDialog *) { return int(QDialog::Accepted); });
    window.findChild<QAction *>(QStringLiteral("actionManage_Profiles_and_Keywords_Order_in_List"))->trigger();
    QCOMPARE(loads.count(), 4);

    // Four reloads later the counts must be those of a single set. One set left behind would
    // already give 4 profiles, 12 keywords and 24 results.
    const Records last = recordsOf(window);
    QCOMPARE(last.profiles, first.profiles);
    QCOMPARE(last.keywords, first.keywords);
    QCOMPARE(last.results, first.results);
}

void TestHistoryLoad::recordsARunHoldsOutliveTheReload()
{
    QVERIFY(generate());
    MainWindow &window = openAndLoad();
    const EngineItem *job =
        window.projectList().constFirst()->getKeywords().constFirst()->getEngineItems().constFirst();
    // A QPointer turns null when its object is destroyed, so it tells whether the old item still
    // lives without touching freed memory. The cast only drops const, which QPointer<QObject>
    // cannot take.
    QPointer<QObject> watched(const_cast<EngineItem *>(job));

    // A run is going: its progress bar shows.
    auto *progress = window.findChild<QProgressBar *>(QStringLiteral("progressBarKeyCheck"));
    progress->show();
    QMetaObject::invokeMethod(&window, "refreshDataFromDb");
    QVERIFY(watched);
    // The 12 results the run may still use plus the 12 just read.
    QCOMPARE(recordsOf(window).results, 24);

    // The run ends.
    progress->hide();
    // Stands in for the end of the run; the old records may go only from here on. The next check
    // retries, as they can be deleted later from the event loop.
    QMetaObject::invokeMethod(&window, "handleKeywordCheckServiceFinished");
    QTRY_VERIFY(!watched);
    QCOMPARE(recordsOf(window).results, 12);
}

void TestHistoryLoad::recordsAWalkReadsOutliveAReload_data()
{
    QTest::addColumn<QString>("walk");
    // The walk's busy dialog, shown when the reload comes; empty when it
    // comes while the walk asks a question.
    QTest::addColumn<QString>("busyTitle");
    // Loads finished after the spy is set up. The reload brings one; in the history load row the
    // interrupted load also finishes, which makes two.
    QTest::addColumn<int>("loadsEnded");

    QTest::newRow("summary table") << "summary"
                                   << "Generating Summary Table" << 1;
    QTest::newRow("quick report") << "quick report"
                                  << "Generating Report" << 1;
    QTest::newRow("quick report, during its question") << "quick report"
                                                       << "" << 1;
    QTest::newRow("report of the report dialog") << "report"
                                                 << "Generating Report" << 1;
    // The load under way goes on to its end, with its closing steps.
    QTest::newRow("history load") << "load"
                                  << "Loading Keywords Data" << 2;
}

void TestHistoryLoad::recordsAWalkReadsOutliveAReload()
{
    QFETCH(QString, walk);
    QFETCH(QString, busyTitle);
    QFETCH(int, loadsEnded);

    QVERIFY(generate());
    const QString folder = m_db->env().filePath(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(folder));
    // The folder must be stored before the window opens and must exist, since the reports are
    // written there without asking for a place.
    storeOptions([&](ProgramOptions *o) { o->setAutoExportLocation(folder); });
    MainWindow &window = openAndLoad();
    QTreeWidget *tree = treeOf(window);
    if (walk == QLatin1String("quick report")) {
        // The quick report works on the current profile, so one is chosen first, and the events
        // this causes are handled before the records are listed.
        tree->setCurrentItem(tree->topLevelItem(0));
        QCoreApplication::processEvents();
        // Its rankings are not of today: the report asks first.
        QVERIFY(!window.allSummaryUpdatedToday());
    }

    // Every record of the lists as they are now: the walk reads them.
    QList<QPointer<QObject>> records;
    // Profiles, keywords and engine items are all watched, as a walk goes down through the three
    // levels and needs each of them alive.
    for (QObject *record : window.findChildren<KeywordProject *>())
        records.append(record);
    for (QObject *record : window.findChildren<Keyword *>())
        records.append(record);
    for (QObject *record : window.findChildren<EngineItem *>())
        records.append(record);
    const auto alive = [&records] {
        // Pointers of destroyed objects turn null by themselves, so this number falls from
        // records.size() to 0 as the old records are freed.
        return std::count_if(records.cbegin(), records.cend(), [](const QPointer<QObject> &r) { return !r.isNull(); });
    };
    const Records before = recordsOf(window);

    // A reload that comes while the walk lets events run, as a command, an
    // import or a removal that a timer or a queued call starts. The lists it
    // reads have lost a keyword.
    QStringList busyAtReload{QStringLiteral("no reload")};
    qsizetype aliveAfterReload = -1;
    // Notes which busy dialogs are visible, which proves that the reload came in the middle of the
    // intended walk, then removes one keyword and reloads.
    const auto reload = [&] {
        busyAtReload.clear();
        for (const QProgressDialog *dialog : window.findChildren<QProgressDialog *>()) {
            if (dialog->isVisible())
                busyAtReload.append(dialog->windowTitle());
        }
        // Drops the third keyword of the first profile, so that the lists read again differ from
        // the old ones and the two cannot be mistaken for each other.
        QVERIFY(m_db->exec(QStringLiteral("DELETE FROM keywords WHERE keyword_name = ?"),
                           {RankFixtureGenerator::keywordText(0, 2)}));
        window.reloadProjects();
        // Counted straight after the reload, while the walk is still on the stack: every old
        // record must be alive at this point.
        aliveAfterReload = alive();
    };
    QSignalSpy loads(&window, &MainWindow::historyLoadFinished);
    // A zero timer fires as soon as events are processed, and the first to do so is the walk
    // started below. With an empty title the answerer starts the reload instead.
    if (!busyTitle.isEmpty())
        QTimer::singleShot(0, &window, reload);
    DialogAnswerer answerer([&](QDialog *dialog) {
        // The question of the quick report is open at this moment, so the reload comes before any
        // busy dialog is shown.
        if (busyTitle.isEmpty() && dialog->windowTitle() == QLatin1String("Quick Print"))
            reload();
        if (qobject_cast<DialogReportExport *>(dialog)) {
            // A PDF with the average chart, whose drawing lets events run.
            dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxInsertAverageRank"))->setChecked(true);
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonExport"))->click();
            // click() runs the whole export before it returns, so the dialog's own result is
            // handed back.
            return dialog->result();
        }
        return int(QMessageBox::Yes);
    });
    // Filled in for the report row only, and it then lives until the end of the test, so that the
    // walk runs under that date.
    std::optional<TestClock> dayOfTheRanks;
    if (walk == QLatin1String("quick report")) {
        QVERIFY(QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked"));
    } else if (walk == QLatin1String("report")) {
        // The day the generated file's newest checks were made.
        dayOfTheRanks.emplace(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
        window.findChild<QAction *>(QStringLiteral("action_PDF"))->trigger();
    } else if (walk == QLatin1String("load")) {
        QVERIFY(QMetaObject::invokeMethod(&window, "slotLoadData"));
    } else {
        // Making a profile current is what starts the summary walk.
        tree->setCurrentItem(tree->topLevelItem(0));
    }

    // During the question no progress dialog may be visible, so the empty title expects an empty
    // list.
    QCOMPARE(busyAtReload, busyTitle.isEmpty() ? QStringList() : QStringList{busyTitle});
    QCOMPARE(aliveAfterReload, records.size());
    QCOMPARE(loads.count(), loadsEnded);
    // Once the walk is over, the records it read go.
    QTRY_COMPARE(alive(), 0);
    const Records after = recordsOf(window);
    QCOMPARE(after.profiles, before.profiles);
    // One keyword is gone with its two results: 6 keywords become 5 and 12 results become 10.
    QCOMPARE(after.keywords, before.keywords - 1);
    QCOMPARE(after.results, before.results - 2);
    // The summary shows the lists read again: the first profile, current
    // after the reload, has lost a keyword.
    auto *summary = window.findChild<KeywordsSummaryTable *>();
    QTRY_COMPARE(summary->model()->rowCount(), 2);
    QVERIFY(summary->isVisible());
    // Runs whatever is still queued and checks again, so that a late step of the old walk cannot
    // put its three rows back unnoticed.
    QCoreApplication::processEvents();
    QCOMPARE(summary->model()->rowCount(), 2);
}

void TestHistoryLoad::listOrderReloadsOnlyInTheCustomisedOrder_data()
{
    QTest::addColumn<int>("sortBy");
    QTest::addColumn<bool>("reloaded");

    QTest::newRow("sorted by URL") << 1 << false;
    QTest::newRow("customised") << 2 << true;
}

void TestHistoryLoad::listOrderReloadsOnlyInTheCustomisedOrder()
{
    QFETCH(int, sortBy);
    QFETCH(bool, reloaded);

    QVERIFY(generate());
    storeOptions([&](ProgramOptions *o) { o->setSortProfileListBy(sortBy); });
    MainWindow &window = openAndLoad();
    // Holds the pointers, not the contents. A reload creates new profile objects, so the
    // comparison below tells a reload from a mere new order.
    const QList<KeywordProject *> before = window.projectList();
    QSignalSpy loads(&window, &MainWindow::historyLoadFinished);

    DialogAnswerer answerer([](QDialog *) { return int(QDialog::Accepted); });
    window.findChild<QAction *>(QStringLiteral("actionManage_Profiles_and_Keywords_Order_in_List"))->trigger();

    // The sort ids are written either way.
    QCOMPARE(m_db->texts(QStringLiteral("SELECT pro_url FROM projects ORDER BY sort_id")),
             m_db->db()->getProfileUrls());
    // Each keyword must have received a sort id, whether or not the lists were read again.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM keywords WHERE sort_id IS NULL")).toInt(), 0);
    QCOMPARE(loads.count(), reloaded ? 1 : 0);
    QCOMPARE(window.projectList() != before, reloaded);
    QCOMPARE(window.projectList().size(), 2);
}

void TestHistoryLoad::newProfileIsStoredAndShown()
{
    QVERIFY(generate());
    MainWindow &window = openAndLoad();

    // Builds the profile as a finished dialog would hand it over: keywords belong to the project
    // and items to their keyword through the parent. The project itself has no parent until the
    // window takes it over.
    auto *project = new KeywordProject;
    project->setUrl(QStringLiteral("new.example"));
    project->setCreateTime(QStringLiteral("2024-07-01(09:00:00)"));
    for (const char *text : {"red", "green"}) {
        auto *keyword = new Keyword(project);
        keyword->setName(QLatin1String(text));
        keyword->setProfileUrl(project->getUrl());
        keyword->setCreateTime(QStringLiteral("2024-07-01 09:00:00"));
        for (const char *engine : {"Google", "Bing"}) {
            auto *item = new EngineItem(keyword);
            // The item carries its own copy of profile and keyword name, so both are set here
            // besides the parent link.
            item->profileUrl = project->getUrl();
            item->keyword = keyword->getName();
            item->engineName = QLatin1String(engine);
            item->language = QStringLiteral("USA_English");
            item->nupTime = QStringLiteral("2024-07-01 09:00:00");
            keyword->addEngineItem(item);
        }
        project->addKeyword(keyword);
    }
    window.setNewKeywordProjectToUi(project);

    const QVariantList url{QStringLiteral("new.example")};
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM projects WHERE pro_url = ?"), url).toInt(), 1);
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM keywords WHERE pro_id = ?"), url).toInt(), 2);
    // Without a stored entry list its own results are its first rows.
    QCOMPARE(m_db->value(QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url = ?"), url).toInt(), 4);
    // Compares pointers: the window must take this very object into its list, not a copy of it.
    QCOMPARE(window.projectList().constLast(), project);
    // Index 2 is the third row, behind the two generated profiles.
    QTreeWidgetItem *item = treeOf(window)->topLevelItem(2);
    QCOMPARE(item->text(0), QStringLiteral("new.example"));
    QCOMPARE(item->childCount(), 2);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("labelKeyCheckProcess"))->text(),
             QStringLiteral("New profile was created!"));
}

void TestHistoryLoad::closingGivesAProfileItsFirstKeywordsEntries()
{
    // Profile 1 of the generated file stores no entry list; profile 0 does.
    QVERIFY(generate({2, 3, 3, 3, 2, 2}));
    // Gives profile 0 a list of one entry, shorter than what its keywords use, so that overwriting
    // it on closing would be noticed.
    QVERIFY(m_db->exec(QStringLiteral("UPDATE projects SET engines = 'Bing_USA_English' WHERE pro_url = ?"),
                       {RankFixtureGenerator::profileUrl(0)}));
    MainWindow &window = openAndLoad();
    // Closing the window is the step that stores the missing entry list, so the database is read
    // only afterwards.
    window.close();

    QCOMPARE(m_db->db()->getProfileEngineString(RankFixtureGenerator::profileUrl(0)),
             QStringLiteral("Bing_USA_English"));
    // Google first, then Yahoo, Bing, Ask and AOL.
    QCOMPARE(m_db->db()->getProfileEngineString(RankFixtureGenerator::profileUrl(1)),
             QStringLiteral("Google_USA_English,Yahoo_USA_English,Bing_USA_English"));
}

QTEST_MAIN(TestHistoryLoad)
#include "tst_historyload.moc"

#include "app/ListOrder.h"
#include "app/MainWindow.h"
#include "dialogs/DialogGraphicPdf.h"
#include "dialogs/DialogDetail.h"
#include "dialogs/DialogManageNote.h"
#include "dialogs/DialogOptions.h"
#include "model/KeywordProject.h"
#include "model/ProxyItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/RankDbFixture.h"
#include "views/ChartScene.h"

#include <QAction>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <memory>

namespace {

// Stands in for the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

QAction *action(const MainWindow &window, const QString &name)
{
    return window.findChild<QAction *>(name);
}

// The toolbar's own actions carry object names too.
void press(MainWindow &window, const QString &name)
{
    if (auto *button = window.findChild<QAbstractButton *>(name))
        button->click();
    else
        action(window, name)->trigger();
}

QString scheduleCaption(const MainWindow &window)
{
    return window.findChild<QPushButton *>(QStringLiteral("scheduleButton"))->text();
}

} // namespace

class TestDialogLaunchers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void eachCommandRunsItsDialog_data();
    void eachCommandRunsItsDialog();
    void optionsOpenOnTheLastChosenPage();
    void scheduleCaptionAtStart_data();
    void scheduleCaptionAtStart();
    void acceptedOptionsReachTheWindow_data();
    void acceptedOptionsReachTheWindow();
    void rejectedOptionsChangeNothing();
    void hiddenWindowComesBackForItsDialog_data();
    void hiddenWindowComesBackForItsDialog();
    void proxyModeRestoredAtStart();
    void webLinksOpenTheirSettings_data();
    void webLinksOpenTheirSettings();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();
    void proxiesAreReadAgainWhenTheManagerCloses_data();
    void proxiesAreReadAgainWhenTheManagerCloses();
    void listOrderFollowsProfilesToTheirPlace();
    void historyOpensOnEveryProfile();
    void profileManagerAcceptReloadsTheTree_data();
    void profileManagerAcceptReloadsTheTree();
    void listOrderKeepsNothingOfAFailedWrite();
    void orderThatCannotBeSavedSaysSo_data();
    void orderThatCannotBeSavedSaysSo();

private:
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<MainWindow> m_window;
    UrlCatcher m_catcher;
};

void TestDialogLaunchers::initTestCase()
{
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_catcher, "open");
}

void TestDialogLaunchers::cleanupTestCase()
{
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestDialogLaunchers::init()
{
    m_db = std::make_unique<RankDbFixture>();
    ProgramOptions::instance()->load();
    ProgramOptions::instance()->setCheckForUpdatesOnStartup(false);
    ProgramOptions::instance()->save();
    m_catcher.urls.clear();
}

void TestDialogLaunchers::cleanup()
{
    m_window.reset();
    m_db.reset();
}

void TestDialogLaunchers::eachCommandRunsItsDialog_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");

    QTest::newRow("About") << "action_About"
                           << "DialogAbout";
    QTest::newRow("Help Center") << "actionHelp_Center"
                                 << "DialogHelpCenter";
    QTest::newRow("toolbar Help Center") << "toolbarHelpCenterAction"
                                         << "DialogHelpCenter";
    QTest::newRow("Manage Note") << "action_Manage_Note"
                                 << "DialogManageNote";
    QTest::newRow("toolbar Note") << "toolbarNoteAction"
                                  << "DialogManageNote";
    QTest::newRow("one-off results") << "actionTemp_Results"
                                     << "DialogTempResults";
    QTest::newRow("competitors") << "actionCompetitor_Manager"
                                 << "DialogCompetitorManager";
    QTest::newRow("statistics") << "action_Profile_Manager"
                                << "DialogProfileManager";
    QTest::newRow("compare") << "actionKeywords_Compare"
                             << "DialogCompareRank";
    QTest::newRow("proxies") << "actionManage_Proxy"
                             << "DialogProxyManage";
    QTest::newRow("order") << "actionManage_Profiles_and_Keywords_Order_in_List"
                           << "DialogReorderManager";
    QTest::newRow("history") << "action_History"
                             << "DialogDetail";
    QTest::newRow("check for updates") << "action_Check_Updates"
                                       << "CheckUpdatesImpl";
    QTest::newRow("categories") << "pushButtonManageProfileCategory"
                                << "DialogManageProfileCategory";
    QTest::newRow("basic PDF") << "action_PDF_Basic"
                               << "DialogGraphicPdf";
    QTest::newRow("status-bar schedule") << "scheduleButton"
                                         << "DialogOptions";
}

void TestDialogLaunchers::eachCommandRunsItsDialog()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);

    m_window = std::make_unique<MainWindow>();
    DialogAnswerer answerer;
    press(*m_window, command);
    QCOMPARE(answerer.dialogs(), QStringList{dialog});
}

void TestDialogLaunchers::optionsOpenOnTheLastChosenPage()
{
    m_window = std::make_unique<MainWindow>();
    QList<int> pages;
    DialogAnswerer answerer([&pages](QDialog *dialog) {
        pages.append(qobject_cast<DialogOptions *>(dialog)->getCurrentPageIndex());
        return int(QDialog::Rejected);
    });

    press(*m_window, QStringLiteral("action_Options"));
    press(*m_window, QStringLiteral("action_Schedule"));
    // Cancelled, yet the plain command goes back to the Schedule page.
    press(*m_window, QStringLiteral("action_Options"));
    press(*m_window, QStringLiteral("actionAdvanced"));
    press(*m_window, QStringLiteral("actionAPI_Key"));
    press(*m_window, QStringLiteral("action_Options"));
    QCOMPARE(pages, (QList<int>{0, 2, 2, 6, 3, 3}));
}

void TestDialogLaunchers::scheduleCaptionAtStart_data()
{
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("caption");

    QTest::newRow("off") << false << "2015-04-12T08:30:00"
                         << "Schedule is disabled!";
    QTest::newRow("on") << true << "2015-04-12T08:30:00"
                        << "Next schedule time: 2015-04-12 08:30:00  ";
    QTest::newRow("on without a time") << true << ""
                                       << "";
    QTest::newRow("on with a broken time") << true << "12.04.2015 08:30"
                                           << "";
}

void TestDialogLaunchers::scheduleCaptionAtStart()
{
    QFETCH(bool, scheduled);
    QFETCH(QString, time);
    QFETCH(QString, caption);

    ProgramOptions::instance()->setScheduleEnabled(scheduled);
    ProgramOptions::instance()->setLastScheduleTime(time);
    ProgramOptions::instance()->save();
    m_window = std::make_unique<MainWindow>();
    QCOMPARE(scheduleCaption(*m_window), caption);

    // Without a caption the icon is still a way to the Schedule page.
    DialogAnswerer answerer;
    press(*m_window, QStringLiteral("scheduleButton"));
    QCOMPARE(answerer.dialogs(), QStringList{QStringLiteral("DialogOptions")});
}

void TestDialogLaunchers::acceptedOptionsReachTheWindow_data()
{
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<bool>("proxyMode");
    QTest::addColumn<QString>("caption");

    QTest::newRow("schedule on, proxies on") << true << true << "Next schedule time: 2030-01-02 09:30:00  ";
    QTest::newRow("schedule off, proxies off") << false << false << "Schedule is disabled!";
}

void TestDialogLaunchers::acceptedOptionsReachTheWindow()
{
    QFETCH(bool, scheduled);
    QFETCH(bool, proxyMode);
    QFETCH(QString, caption);

    // Start from the opposite state, so each value has to change.
    ProgramOptions::instance()->setScheduleEnabled(!scheduled);
    ProgramOptions::instance()->setLastScheduleTime(QStringLiteral("2030-01-01T08:00:00"));
    ProgramOptions::instance()->setIsProxyMode(!proxyMode);
    ProgramOptions::instance()->save();
    m_window = std::make_unique<MainWindow>();

    DialogAnswerer answerer([&](QDialog *) {
        ProgramOptions *o = ProgramOptions::instance();
        o->setScheduleEnabled(scheduled);
        o->setLastScheduleTime(QStringLiteral("2030-01-02T09:30:00"));
        o->setIsProxyMode(proxyMode);
        return int(QDialog::Accepted);
    });
    press(*m_window, QStringLiteral("actionGeneral"));

    QCOMPARE(scheduleCaption(*m_window), caption);
    QCOMPARE(m_window->findChild<QToolButton *>(QStringLiteral("proxyModeButton"))->isChecked(), proxyMode);
    // Saved by the command, not left for the close.
    m_window.reset();
    ProgramOptions::destroyInstance();
    ProgramOptions::instance()->load();
    QCOMPARE(ProgramOptions::instance()->getScheduleEnabled(), scheduled);
}

void TestDialogLaunchers::rejectedOptionsChangeNothing()
{
    m_window = std::make_unique<MainWindow>();
    const QString before = scheduleCaption(*m_window);
    DialogAnswerer answerer([&](QDialog *) {
        // A dialog that is cancelled writes nothing; pretend one that did.
        ProgramOptions::instance()->setScheduleEnabled(true);
        ProgramOptions::instance()->setLastScheduleTime(QStringLiteral("2030-01-02T09:30:00"));
        return int(QDialog::Rejected);
    });
    press(*m_window, QStringLiteral("action_Options"));
    QCOMPARE(scheduleCaption(*m_window), before);
}

void TestDialogLaunchers::hiddenWindowComesBackForItsDialog_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("History") << "action_History";
    QTest::newRow("Options") << "action_Options";
    QTest::newRow("Check for updates") << "action_Check_Updates";
}

void TestDialogLaunchers::hiddenWindowComesBackForItsDialog()
{
    QFETCH(QString, command);

    m_window = std::make_unique<MainWindow>();
    m_window->hide();
    bool visibleForDialog = false;
    DialogAnswerer answerer([&](QDialog *) {
        visibleForDialog = m_window->isVisible();
        return int(QDialog::Rejected);
    });
    action(*m_window, command)->trigger();
    QVERIFY(visibleForDialog);
}

void TestDialogLaunchers::proxyModeRestoredAtStart()
{
    ProgramOptions::instance()->setIsProxyMode(true);
    ProgramOptions::instance()->save();
    m_window = std::make_unique<MainWindow>();
    auto *button = m_window->findChild<QToolButton *>(QStringLiteral("proxyModeButton"));
    QVERIFY(button->isChecked());
    QCOMPARE(button->toolTip(), QStringLiteral("Proxy mode is ON now"));
}

void TestDialogLaunchers::webLinksOpenTheirSettings_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("setting");

    QTest::newRow("Feedback") << "action_Feedback"
                              << "feedbackUrl";
    QTest::newRow("Online Help") << "action_Online_Help"
                                 << "onlineHelpUrl";
    QTest::newRow("Forum") << "actionForum"
                           << "forumUrl";
    QTest::newRow("RSS") << "action_RSS"
                         << "rssUrl";
    QTest::newRow("Twitter") << "action_Twitter"
                             << "twitterUrl";
    QTest::newRow("MySpace") << "actionMySpace"
                             << "mySpaceUrl";
    QTest::newRow("Facebook page") << "actionLinked"
                                   << "facebookPageUrl";
    QTest::newRow("Facebook group") << "actionFacebook"
                                    << "facebookGroupUrl";
    QTest::newRow("What's New") << "whatsNewButton"
                                << "blogUrl";
}

void TestDialogLaunchers::webLinksOpenTheirSettings()
{
    QFETCH(QString, command);
    QFETCH(QString, setting);

    m_window = std::make_unique<MainWindow>();
    press(*m_window, command);
    QCOMPARE(m_catcher.urls, QList<QUrl>{QUrl(ProgramOptions::instance()->value(setting).toString())});
}

void TestDialogLaunchers::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("shareUrl");
    QTest::addColumn<QString>("opened");

    QTest::newRow("site added to the share page")
        << "https://share.example.org/sharer.php"
        << "https://share.example.org/sharer.php?u=https%3A%2F%2Fpollwick.example.org%2F";
    QTest::newRow("a page that names the site itself") << "https://share.example.org/s?u=x"
                                                       << "https://share.example.org/s?u=x";
    QTest::newRow("not a web address") << "file:///etc/passwd"
                                       << "";
}

void TestDialogLaunchers::onlyWebAddressesAreOpened()
{
    QFETCH(QString, shareUrl);
    QFETCH(QString, opened);

    ProgramOptions::instance()->setFacebookShareUrl(shareUrl);
    ProgramOptions::instance()->save();
    m_window = std::make_unique<MainWindow>();
    press(*m_window, QStringLiteral("shareButton"));
    QCOMPARE(m_catcher.urls.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(m_catcher.urls.constFirst().toString(QUrl::FullyEncoded), opened);

    // A link handed in from elsewhere (the news line) follows the same rule.
    m_catcher.urls.clear();
    QMetaObject::invokeMethod(m_window.get(), "slotUrlClicked", Q_ARG(QString, shareUrl));
    QCOMPARE(m_catcher.urls.size(), opened.isEmpty() ? 0 : 1);
}

void TestDialogLaunchers::proxiesAreReadAgainWhenTheManagerCloses_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("duringARun");
    QTest::addColumn<int>("recordsWhileRunning");

    QTest::newRow("Close button") << "Close button" << false << 2;
    QTest::newRow("Escape") << "Escape" << false << 2;
    QTest::newRow("window's close button") << "window's close button" << false << 2;
    // The run's checks may hold the old records until it ends.
    QTest::newRow("closed during a run") << "Close button" << true << 3;
}

// However the manager ends, the checks get the proxies it stored.
void TestDialogLaunchers::proxiesAreReadAgainWhenTheManagerCloses()
{
    QFETCH(QString, ending);
    QFETCH(bool, duringARun);
    QFETCH(int, recordsWhileRunning);
    const QStringList listed{QStringLiteral("10.0.0.1"), QStringLiteral("10.0.0.2")};

    SqlDb *db = m_db->db();
    QVERIFY(db->addProxy(QStringLiteral("10.0.0.1"), 8080, QStringLiteral("USA"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QString(), QString(), QStringLiteral("Customize")));
    m_window = std::make_unique<MainWindow>();
    auto *progress = m_window->findChild<QProgressBar *>(QStringLiteral("progressBarKeyCheck"));
    if (duringARun)
        progress->show();

    DialogAnswerer answerer([&](QDialog *dialog) {
        // The manager stores what the user adds itself.
        db->addProxy(QStringLiteral("10.0.0.2"), 8080, QStringLiteral("USA"), QStringLiteral("HTTP"),
                     QStringLiteral("OK"), QString(), QString(), QStringLiteral("Customize"));
        dialog->show();
        if (ending == QLatin1String("Escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (ending == QLatin1String("window's close button"))
            dialog->close();
        else
            dialog->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->click();
        return dialog->result();
    });
    press(*m_window, QStringLiteral("actionManage_Proxy"));
    QCOMPARE(m_window->findChildren<ProxyItem *>().size(), recordsWhileRunning);

    if (duringARun) {
        progress->hide();
        QMetaObject::invokeMethod(m_window.get(), "handleKeywordCheckServiceFinished");
    }
    QStringList held;
    QTRY_COMPARE(m_window->findChildren<ProxyItem *>().size(), listed.size());
    for (const ProxyItem *proxy : m_window->findChildren<ProxyItem *>())
        held.append(proxy->address);
    held.sort();
    QCOMPARE(held, listed);
}

void TestDialogLaunchers::listOrderFollowsProfilesToTheirPlace()
{
    SqlDb *db = m_db->db();
    for (const char *url : {"a.example", "b.example", "c.example"}) {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects (pro_url, create_time) VALUES (?, '')"),
                           {QLatin1String(url)}));
        QVERIFY(db->addKeywords({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")},
                                QLatin1String(url)));
    }

    // c moved to the top with its keywords reversed; b has no recorded order.
    const QStringList profiles{QStringLiteral("c.example"), QStringLiteral("a.example"), QStringLiteral("b.example")};
    QHash<int, QStringList> keywords;
    keywords.insert(0, {QStringLiteral("three"), QStringLiteral("two"), QStringLiteral("one")});
    keywords.insert(1, {QStringLiteral("two"), QStringLiteral("one"), QStringLiteral("three")});
    QVERIFY(m_db->exec(QStringLiteral("UPDATE keywords SET sort_id = 7 WHERE pro_id = 'b.example'")));
    QVERIFY(ListOrder::write(db, profiles, keywords));

    QCOMPARE(m_db->texts(QStringLiteral("SELECT pro_url FROM projects ORDER BY sort_id")), profiles);
    const QString byId =
        QStringLiteral("SELECT keyword_name || ':' || sort_id FROM keywords WHERE pro_id = ? ORDER BY sort_id, id");
    QCOMPARE(m_db->texts(byId, {QStringLiteral("c.example")}),
             (QStringList{QStringLiteral("three:0"), QStringLiteral("two:1"), QStringLiteral("one:2")}));
    QCOMPARE(m_db->texts(byId, {QStringLiteral("a.example")}),
             (QStringList{QStringLiteral("two:0"), QStringLiteral("one:1"), QStringLiteral("three:2")}));
    QCOMPARE(m_db->texts(byId, {QStringLiteral("b.example")}),
             (QStringList{QStringLiteral("one:7"), QStringLiteral("two:7"), QStringLiteral("three:7")}));
}

void TestDialogLaunchers::listOrderKeepsNothingOfAFailedWrite()
{
    SqlDb *db = m_db->db();
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects (pro_url, create_time, sort_id) VALUES ('a', '', 5)")));
    QVERIFY(db->addKeywords({QStringLiteral("k")}, QStringLiteral("a")));
    // A keyword's write fails after its profile's has been made.
    QVERIFY(m_db->exec(QStringLiteral("CREATE TRIGGER no_keyword_order BEFORE UPDATE OF sort_id ON keywords "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END")));

    QHash<int, QStringList> keywords;
    keywords.insert(0, {QStringLiteral("k")});
    QVERIFY(!ListOrder::write(db, {QStringLiteral("a")}, keywords));
    QCOMPARE(m_db->value(QStringLiteral("SELECT sort_id FROM projects WHERE pro_url = 'a'")).toInt(), 5);
}

void TestDialogLaunchers::orderThatCannotBeSavedSaysSo_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("read-only") << "read-only";
    QTest::newRow("locked") << "locked";
}

void TestDialogLaunchers::orderThatCannotBeSavedSaysSo()
{
    QFETCH(QString, failure);

    for (const char *url : {"a.example", "b.example"}) {
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects (pro_url, create_time) VALUES (?, '')"),
                           {QLatin1String(url)}));
        QVERIFY(m_db->db()->addKeywords({QStringLiteral("one"), QStringLiteral("two")}, QLatin1String(url)));
    }
    ProgramOptions::instance()->setSortProfileListBy(2);
    ProgramOptions::instance()->save();
    m_window = std::make_unique<MainWindow>();
    const QStringList before = m_db->snapshot();

    DbSeams::BlockedWrites blocked(m_db->db()->database(), m_db->path(), failure);
    QVERIFY(blocked.isBlocked());
    DialogAnswerer answerer([](QDialog *dialog) {
        return qobject_cast<QMessageBox *>(dialog) ? int(QMessageBox::Ok) : int(QDialog::Accepted);
    });
    press(*m_window, QStringLiteral("actionManage_Profiles_and_Keywords_Order_in_List"));
    QCOMPARE(answerer.dialogs(), (QStringList{"DialogReorderManager", "QMessageBox"}));
    QCOMPARE(answerer.titles(), QStringList{"Save Order Failed"});
    QVERIFY2(answerer.texts().constFirst().contains(QLatin1String("could not save the new order")),
             qPrintable(answerer.texts().constFirst()));
    QCOMPARE(m_db->snapshot(), before);
}

void TestDialogLaunchers::historyOpensOnEveryProfile()
{
    for (const char *url : {"http://b.example/", "http://a.example/"}) {
        KeywordProject project;
        project.setUrl(QLatin1String(url));
        QVERIFY(m_db->db()->addProject(&project));
        QVERIFY(m_db->db()->addKeywords({QStringLiteral("shoes")}, project.getUrl()));
    }
    ProgramOptions::instance()->setResultDepth(30);
    ProgramOptions::instance()->save();
    m_window = std::make_unique<MainWindow>();
    QStringList listed;
    int ceiling = 0;
    DialogAnswerer answerer([&](QDialog *dialog) {
        auto *tree = dialog->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            listed.append(tree->topLevelItem(i)->text(0));
        ceiling = qobject_cast<DialogDetail *>(dialog)->chartScene()->maxRank();
        return int(QDialog::Rejected);
    });
    press(*m_window, QStringLiteral("action_History"));
    QCOMPARE(listed, m_db->db()->getProfileUrls());
    QCOMPARE(listed.size(), 2);
    QCOMPARE(ceiling, 30);
}

void TestDialogLaunchers::profileManagerAcceptReloadsTheTree_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("profiles");
    QTest::newRow("rejected, as the window closes") << int(QDialog::Rejected) << 0;
    QTest::newRow("accepted") << int(QDialog::Accepted) << 1;
}

void TestDialogLaunchers::profileManagerAcceptReloadsTheTree()
{
    QFETCH(int, result);
    QFETCH(int, profiles);

    m_window = std::make_unique<MainWindow>();
    DialogAnswerer answerer([&](QDialog *) {
        KeywordProject project;
        project.setUrl(QStringLiteral("http://new.example/"));
        m_db->db()->addProject(&project);
        return result;
    });
    press(*m_window, QStringLiteral("action_Profile_Manager"));
    QCOMPARE(m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"))->topLevelItemCount(), profiles);
}

QTEST_MAIN(TestDialogLaunchers)
#include "tst_dialoglaunchers.moc"

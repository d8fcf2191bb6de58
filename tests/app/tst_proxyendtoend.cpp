// Proxies from the proxy manager to the checks: a proxy list file imported,
// an area set for a profile's Google entry and a proxy removed in the dialog,
// then the next update of that profile in proxy mode. However the dialog
// ends (Close or Escape), its Google checks go through a real proxy (tinyproxy
// with basic authentication in front of the simulated engines) with the stored
// credentials, and never through the removed proxy.

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "check/ProxyQuestion.h"
#include "dialogs/DialogProxyManage.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/FakeEngineServer.h"
#include "support/ModalBoxAnswerer.h"
#include "support/OpenFileAnswerer.h"
#include "support/SimulatedEngines.h"
#include "support/TinyProxy.h"
#include "support/UpdateRunHarness.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>
#include <QTreeWidget>

// The single test runs once per way of ending the manager, and each run builds its own server,
// database, proxy and window.
class TestProxyEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void proxiesFromTheManagerServeTheNextUpdate_data();
    void proxiesFromTheManagerServeTheNextUpdate();
};

void TestProxyEndToEnd::proxiesFromTheManagerServeTheNextUpdate_data()
{
    QTest::addColumn<bool>("close");
    // Escape ends the manager as Close does.
    QTest::newRow("Close") << true;
    QTest::newRow("Escape") << false;
}

// Sets up the engines, one working proxy and one dead one, then lets the dialog answerer operate
// the manager while the action that opened it is still running. After that it checks the stored
// proxy, starts one update and judges it by the requests the server saw and the ranks saved.
void TestProxyEndToEnd::proxiesFromTheManagerServeTheNextUpdate()
{
    QFETCH(bool, close);
    if (!TinyProxy::isInstalled())
        QSKIP(TinyProxy::notInstalled);

    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    SimulatedEngines engines(server);
    // Declared after the server and the engines, so it runs before they are destroyed, also when a
    // check above the end returns early. Worker threads still busy with a check therefore do not
    // lose the server they talk to.
    const auto settle = qScopeGuard([] { KeywordCheckService::threadPool()->waitForDone(); });
    UpdateRunHarness harness(QDateTime(QDate(2024, 7, 1), QTime(10, 0)), UpdateRunHarness::Checkers::Engines);
    // One profile of two keywords on Google and Bing, without proxies.
    const RankFixtureGenerator::Size size{1, 2, 2, 1, 0, 0};
    QVERIFY(harness.generate(size));
    // Changed after the data is generated and saved before harness.open() builds the window.
    ProgramOptions *options = ProgramOptions::instance();
    options->setResultDepth(30);
    options->setIsProxyMode(true);
    options->save();
    // Keyword 0 finds its site at rank 3 and keyword 1 at rank 4, so swapped results would be
    // noticed. Both lie well within the result depth of 30.
    for (int k = 0; k < size.keywords; ++k) {
        engines.setResults(
            RankFixtureGenerator::keywordText(0, k),
            SimulatedEngines::ranked(100, {{3 + k, QStringLiteral("http://www.site0.example.com/%1").arg(k)}}));
    }
    TinyProxy tinyproxy(server.port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
    QVERIFY2(tinyproxy.start(), qPrintable(tinyproxy.errorString()));
    // A port nobody listens on: a check through it fails.
    quint16 deadPort = 0;
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        // The number is noted while the socket holds the port; leaving the block closes it, and
        // nothing of this test listens there afterwards.
        deadPort = closed.serverPort();
    }
    const QString file = harness.db().env().filePath(QStringLiteral("proxies.csv"));
    {
        // The inner block closes the file, so its content is written out before the dialog imports
        // it. Both lines have the same address and credentials; only the port tells the working
        // proxy from the dead one.
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(QStringLiteral("127.0.0.1,%1,USA,checker,s3cret\r\n127.0.0.1,%2,USA,checker,s3cret\r\n")
                      .arg(tinyproxy.port())
                      .arg(deadPort)
                      .toLatin1());
    }

    int asked = 0;
    // Counts the questions and answers them at once, so a failing proxy shows up as a number at
    // the end instead of a box that waits for a user.
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler([&asked](const QString &, const QString &) {
        ++asked;
        return ProxyQuestion::Answer::Ignore;
    });
    const auto restore = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });
    MainWindow &window = harness.open();
    const QString url = RankFixtureGenerator::profileUrl(0);

    OpenFileAnswerer chooser(file);
    ModalBoxAnswerer boxes(QMessageBox::Ok);
    // Runs for each dialog that opens. Anything other than the proxy manager is rejected, and the
    // list of dialogs compared below would reveal it.
    DialogAnswerer answerer([&](QDialog *dialog) {
        auto *manage = qobject_cast<DialogProxyManage *>(dialog);
        if (!manage)
            return int(QDialog::Rejected);
        manage->findChild<QPushButton *>(QStringLiteral("pushButtonImportProxyFromFile"))->click();

        auto *engineRows = manage->findChild<QTreeWidget *>(QStringLiteral("treeWidgetEngines"));
        for (int i = 0; i < engineRows->topLevelItemCount(); ++i) {
            // Rows are recognised by the engine id kept in their data, not by the text shown. The
            // row made current is the one the area is then assigned to.
            if (engineRows->topLevelItem(i)->data(0, Qt::UserRole).toString() == QLatin1String("Google_USA_English"))
                engineRows->setCurrentItem(engineRows->topLevelItem(i));
        }
        auto *areas = manage->findChild<QComboBox *>(QStringLiteral("comboBoxProxyAreaList"));
        areas->setCurrentIndex(areas->findText(QStringLiteral("USA")));
        manage->findChild<QPushButton *>(QStringLiteral("pushButtonAssignProxy"))->click();

        // The proxy that comes later in the list would be the one chosen.
        auto *list = manage->findChild<QTreeWidget *>(QStringLiteral("treeWidgetProxiesList"));
        // Column 1 holds the port. Setting the state on every row also clears a selection left by
        // earlier steps, so exactly the dead proxy is removed.
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(1).toInt() == deadPort);
        // Until here message boxes were answered with Ok; the removal asks for a Yes.
        boxes.setAnswer(QMessageBox::Yes);
        manage->findChild<QPushButton *>(QStringLiteral("pushButtonRemoveProxy"))->click();

        if (close)
            manage->findChild<QPushButton *>(QStringLiteral("pushButtonClose"))->click();
        else
            QTest::keyClick(manage, Qt::Key_Escape);
        return manage->result();
    });
    window.findChild<QAction *>(QStringLiteral("actionManage_Proxy"))->trigger();
    QCOMPARE(answerer.dialogs(), QStringList{"DialogProxyManage"});
    // One row must remain: the working proxy with its user name, tied to the Google entry of this
    // profile as "url#engine". The dead one is gone from the database, not just from the list.
    QCOMPARE(harness.db().texts(QStringLiteral("SELECT address || ':' || port || ' ' || username || ' ' || engines "
                                               "FROM proxy")),
             QStringList{QStringLiteral("127.0.0.1:%1 checker %2#Google_USA_English").arg(tinyproxy.port()).arg(url)});

    QTreeWidget *tree = harness.tree();
    // The update action works on the current profile, so the item is chosen first.
    tree->setCurrentItem(tree->topLevelItem(0));
    harness.action("action_Update_Project")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));

    QStringList proxied;
    QStringList direct;
    for (const FakeRequest &request : server.requests())
        (request.absoluteForm ? proxied : direct).append(request.host);
    // Both lists must have entries, or the loops over them would pass without checking anything.
    QVERIFY(!direct.isEmpty());
    QCOMPARE(asked, 0);
    QVERIFY(!proxied.isEmpty());
    for (const QString &host : std::as_const(proxied))
        QVERIFY2(host.contains(QLatin1String("google")), qPrintable(host));
    for (const QString &host : std::as_const(direct))
        QVERIFY2(!host.contains(QLatin1String("google")), qPrintable(host));
    for (int k = 0; k < size.keywords; ++k) {
        for (const char *engine : {"Google", "Bing"}) {
            // The date limits the query to results of this run, which the harness dates
            // 2024-07-01, and leaves out the generated history. A null rank converts to 0 and so
            // cannot pass for 3 or 4.
            const QVariant rank = harness.db().value(
                QStringLiteral("SELECT nup_rank FROM engines WHERE keyword_id=? AND engine_name=? AND "
                               "substr(nup_time, 1, 10)='2024-07-01'"),
                {RankFixtureGenerator::keywordText(0, k), QLatin1String(engine)});
            QCOMPARE(rank.toInt(), 3 + k);
        }
    }
}

QTEST_MAIN(TestProxyEndToEnd)
#include "tst_proxyendtoend.moc"

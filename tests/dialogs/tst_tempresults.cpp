/*
 * Checks the dialog that fetches search results for a profile and marks the rows that belong to
 * the profile's own site. Each test function and data row starts from a fresh database, default
 * options and a local server that answers for the search engines. Tests that open the dialog store
 * their profiles first, because the pickers are read right after construction with no reload.
 * Results reach the table either by a click that fetches pages from the server, or by emitting the
 * finished signal of the dialog's KeywordService, which needs no traffic. shownRows() then turns
 * the table into text for the comparisons.
 */
#include "check/KeywordService.h"
#include "dialogs/DialogTempResults.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/FakeEngineServer.h"
#include "support/FormChild.h"
#include "support/RankDbFixture.h"
#include "support/WidgetTexts.h"

#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

const QString kShop = QStringLiteral("http://www.shop.example/");
const QString kBooks = QStringLiteral("http://books.example/");
const QString kBare = QStringLiteral("http://bare.example/");

// A result page in the form Bing sends, with these result links.
QByteArray bingPage(const QStringList &links)
{
    // Links go into the markup as they stand, without HTML escaping, so a test link must not hold
    // a double quote. An empty list gives a page with no result entries.
    QByteArray page = "<html><head><title>results</title></head><body><ol id=\"b_results\">";
    for (const QString &link : links)
        page += "<li class=\"b_algo\"><h2><a href=\"" + link.toUtf8() + "\">a result</a></h2></li>";
    return page + "</ol></body></html>";
}

// The rows as shown: "*" before a yellow row, hidden rows left out.
QStringList shownRows(const QTableWidget *table)
{
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isRowHidden(row))
            continue;
        // Each visible row needs an item in column 0, since the pointer is used unchecked. The
        // mark depends on the exact Qt::yellow background, so another highlight shade in the
        // dialog would read as an unmarked row.
        const QTableWidgetItem *item = table->item(row, 0);
        rows << (item->background().color() == QColor(Qt::yellow) ? QStringLiteral("*") : QString()) + item->text();
    }
    return rows;
}

} // namespace

// Qt Test finds the private slots by name and runs init() and cleanup() around each function, and
// around each data row as well.
class TestTempResults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void siteAndOwnRows_data();
    void siteAndOwnRows();
    void pickersFollowTheProfile();
    void searchEndToEnd();
    void filterAppliesAtTheNextToggle();
    void opensAtANormalSize();
    void rendered();

private:
    // Held as members so that init() and cleanup() can replace them between tests, while the
    // dialogs are locals and are gone before cleanup() runs.
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<FakeEngineServer> m_server;
};

void TestTempResults::init()
{
    m_db = std::make_unique<RankDbFixture>();
    // The options are one object for the whole process, so a value changed by an earlier test
    // would otherwise carry over.
    ProgramOptions::instance()->setDefault();
    m_server = std::make_unique<FakeEngineServer>();
    // A failed check in init() makes Qt Test skip the test function, so no test runs against a
    // server that isn't listening.
    QVERIFY(m_server->listen());
    m_server->routeCheckTraffic();
}

void TestTempResults::cleanup()
{
    // Takes things down in the reverse order of init(). Without this, the next init() would build
    // its new fixture while the old one still exists, because make_unique finishes before the
    // assignment frees the previous object.
    m_server.reset();
    m_db.reset();
}

void TestTempResults::siteAndOwnRows_data()
{
    // The names and types here must match the QFETCH calls in siteAndOwnRows(). "site" is the
    // expected output of siteText() and also the input for isOwnResult().
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("own");

    const QString full = "http://www.shop.example/";
    QTest::newRow("scheme, www and slash: a page") << full << "shop.example/"
                                                   << "http://shop.example/a/b" << true;
    // Covers letter case and the https scheme together: neither may keep a result from matching a
    // profile stored as lower-case http.
    QTest::newRow("scheme, www and slash: in capitals") << full << "shop.example/"
                                                        << "HTTPS://WWW.SHOP.EXAMPLE/" << true;
    QTest::newRow("scheme, www and slash: host continued by a dot") << full << "shop.example/"
                                                                    << "http://shop.example.org/a" << false;
    QTest::newRow("scheme, www and slash: host continued by letters") << full << "shop.example/"
                                                                      << "http://shop.examples.com/" << false;
    // Two rules in one row: the site text is lower-cased, and a host given without a scheme gets
    // no closing slash.
    QTest::newRow("bare host: a page") << "Shop.Example"
                                       << "shop.example"
                                       << "http://shop.example/a" << true;
    // With no slash at the end of the site text, a plain prefix test would accept shop.example.de,
    // so the end of the host has to be checked separately.
    QTest::newRow("bare host: country suffix") << "shop.example"
                                               << "shop.example"
                                               << "http://shop.example.de/" << false;
    QTest::newRow("bare host: subdomain") << "shop.example"
                                          << "shop.example"
                                          << "http://blog.shop.example/" << false;
    QTest::newRow("bare host: only in the query") << "shop.example"
                                                  << "shop.example"
                                                  << "http://query.test/?u=shop.example" << false;
    QTest::newRow("the query of a host with the same first letter") << "shop.example"
                                                                    << "shop.example"
                                                                    << "http://spam.test/?u=shop.example/" << true;
    // "www" and the character after it go wherever they stand.
    QTest::newRow("www inside a word") << "http://awwwz.example/"
                                       << "a.example/"
                                       << "http://a.example/x" << true;
    // Taking "wwwa" out of "wwwashop.example/" leaves "shop.example/", which is the site text, so
    // the row counts as own.
    QTest::newRow("www inside a word of the result") << "http://shop.example/"
                                                     << "shop.example/"
                                                     << "http://wwwashop.example/" << true;
    // The ftp scheme stays in the site text, unlike http in the rows above, and only the slash is
    // added.
    QTest::newRow("a scheme and host alone get the slash") << "ftp://shop.example"
                                                           << "ftp://shop.example/"
                                                           << "ftp://shop.example/file" << true;
    // An empty site text must match nothing, although every string begins with the empty string.
    QTest::newRow("no profile") << ""
                                << ""
                                << "http://shop.example/" << false;
}

void TestTempResults::siteAndOwnRows()
{
    QFETCH(QString, profile);
    QFETCH(QString, site);
    QFETCH(QString, result);
    QFETCH(bool, own);

    QCOMPARE(DialogTempResults::siteText(profile), site);
    // Uses the expected site text from the table, not the value just computed, so the matching is
    // tested on a known input.
    QCOMPARE(DialogTempResults::isOwnResult(result, site), own);
}

void TestTempResults::pickersFollowTheProfile()
{
    // The keywords are stored out of order to show that the picker sorts them, and the two empty
    // engine entries must not turn into picker items.
    QVERIFY(m_db->addProfile(kShop, {"Google_United Kingdom_English", "Bing_USA_English", "", ""}, {"zebra", "apple"}));
    QVERIFY(m_db->addProfile(kBooks, {}, {"novel"}));
    // Only the stored list counts, not the entries of the rank rows.
    QVERIFY(m_db->addRankRow(kBooks, "novel", "Google_USA_English", "2024-03-01 10:00:00", 3));
    DialogTempResults dialog;
    auto *profiles = formChild<QComboBox>(dialog, "comboBoxProfile");
    auto *keywords = formChild<QComboBox>(dialog, "comboBoxKeyword");
    auto *engines = formChild<QComboBox>(dialog, "comboBoxSearchEngine");
    QVERIFY(formChild<QProgressBar>(dialog, "progressBar")->isHidden());

    QCOMPARE(itemsOf(profiles), (QStringList{kShop, kBooks}));
    QCOMPARE(itemsOf(keywords), (QStringList{"apple", "zebra"}));
    // The stored names are shown as a domain with a language code: "Google_United Kingdom_English"
    // becomes "google.co.uk (en)".
    QCOMPARE(itemsOf(engines), (QStringList{"google.co.uk (en)", "bing.com (en)"}));
    QVERIFY(!engines->itemIcon(0).isNull());

    // Changing the profile has to refill both other pickers. The engine list becomes empty because
    // this profile was stored without engines.
    profiles->setCurrentIndex(1);
    QCOMPARE(itemsOf(keywords), QStringList{"novel"});
    QCOMPARE(engines->count(), 0);
}

void TestTempResults::searchEndToEnd()
{
    QVERIFY(m_db->addProfile(kShop, {"Bing_USA_English"}, {"blue shoes"}));
    // Only the second link is an own row. The others are a foreign host, a host that merely
    // continues the name, and a subdomain.
    const QStringList first{"http://rival.example/", "http://www.shop.example/shoes", "http://shop.example.org/",
                            "http://blog.shop.example/", "http://other.example/"};
    const QStringList second{"http://www.shop.example/more"};
    const QString host = QStringLiteral("www.bing.com");
    const QString path = QStringLiteral("/search");
    // The five links are split over two result pages, three at first=1 and two at first=21, so the
    // full table proves that both pages were fetched and joined in order.
    m_server->serve(host, path, QUrlQuery("first=1"), {FakeResponse::page(bingPage(first.mid(0, 3)))});
    m_server->serve(host, path, QUrlQuery("first=21"), {FakeResponse::page(bingPage(first.mid(3)))});
    // Any other page offset gets a 404, and the rows already collected must survive it.
    m_server->serve(host, path, FakeResponse::error(404));

    DialogTempResults dialog;
    auto *button = formChild<QPushButton>(dialog, "pushButtonGetResults");
    auto *table = formChild<QTableWidget>(dialog, "tableWidgetResults");
    auto *progress = formChild<QProgressBar>(dialog, "progressBar");
    // While the pages are fetched, nothing can start a second search.
    QList<bool> buttonDuringSearch;
    QList<bool> pickerDuringSearch;
    // The server's signal is the one moment at which the test can look at the dialog in the middle
    // of a search, so the control states are recorded here and compared later.
    connect(m_server.get(), &FakeEngineServer::requestReceived, this, [&] {
        buttonDuringSearch << button->isEnabled();
        pickerDuringSearch << formChild<QComboBox>(dialog, "comboBoxKeyword")->isEnabled();
    });
    // The click returns only when the search is over; the checks below run without any waiting and
    // rely on that.
    button->click();

    QCOMPARE(shownRows(table),
             (QStringList{"http://rival.example/", "*http://www.shop.example/shoes", "http://shop.example.org/",
                          "http://blog.shop.example/", "http://other.example/"}));
    QCOMPARE(table->horizontalHeaderItem(0)->text(), "URL");
    QCOMPARE(m_server->requests().first().query.queryItemValue("q"), "blue shoes");
    // An empty list contains no true value either, so without this check the next two would pass
    // even if no request had been seen.
    QVERIFY(!buttonDuringSearch.isEmpty());
    QVERIFY(!buttonDuringSearch.contains(true));
    QVERIFY(!pickerDuringSearch.contains(true));
    QVERIFY(button->isEnabled());
    QVERIFY(progress->isHidden());

    // A search that finds nothing keeps the rows and still ends the busy state.
    m_server->serve(host, path, QUrlQuery("first=1"), {FakeResponse::error(503)});
    m_server->serve(host, path, QUrlQuery("first=21"), {FakeResponse::withoutResults()});
    button->click();
    // rowCount() includes hidden rows, so this compares the stored rows and not just the visible
    // ones.
    QCOMPARE(table->rowCount(), first.size());
    QVERIFY(button->isEnabled());
    QVERIFY(progress->isHidden());
    QVERIFY(formChild<QComboBox>(dialog, "comboBoxProfile")->isEnabled());

    m_server->serve(host, path, QUrlQuery("first=1"), {FakeResponse::page(bingPage(second))});
    button->click();
    // One row is left of the earlier five: a successful search replaces the table instead of
    // adding to it.
    QCOMPARE(shownRows(table), QStringList{"*http://www.shop.example/more"});
}

void TestTempResults::filterAppliesAtTheNextToggle()
{
    QVERIFY(m_db->addProfile(kShop, {"Bing_USA_English"}, {"blue shoes"}));
    DialogTempResults dialog;
    auto *service = dialog.findChild<KeywordService *>();
    auto *table = formChild<QTableWidget>(dialog, "tableWidgetResults");
    auto *all = formChild<QRadioButton>(dialog, "radioButtonAllResults");
    auto *self = formChild<QRadioButton>(dialog, "radioButtonSelfResults");

    // Emitting the service's own signal puts rows in the table exactly as a finished search would,
    // without server pages or timing.
    emit service->keywordCheckFinished({"http://a.example/", "http://shop.example/1", "http://b.example/"});
    self->setChecked(true);
    QCOMPARE(shownRows(table), QStringList{"*http://shop.example/1"});

    // New rows are all shown, even those the earlier filter hid at that row.
    emit service->keywordCheckFinished({"http://shop.example/2", "http://c.example/", "http://d.example/"});
    QCOMPARE(shownRows(table), (QStringList{"*http://shop.example/2", "http://c.example/", "http://d.example/"}));
    // setChecked() on a button that is already checked emits no toggle, so the test goes to "all"
    // and back to make the filter run on the new rows.
    all->setChecked(true);
    self->setChecked(true);
    QCOMPARE(shownRows(table), QStringList{"*http://shop.example/2"});
    all->setChecked(true);
    QCOMPARE(shownRows(table).size(), 3);
}

void TestTempResults::opensAtANormalSize()
{
    QVERIFY(m_db->addProfile(kShop, {"Google_USA_English"}, {"blue shoes"}));
    DialogTempResults dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Not a screen of empty rows before the first search.
    QVERIFY(!dialog.isMaximized());
    // boundedTo() takes the smaller value of each dimension, so equality means that the dialog
    // fits both ways. For a 1000x800 area, a 760x900 dialog would give 760x800 and fail.
    QVERIFY(dialog.screen()->availableGeometry().size().boundedTo(dialog.size()) == dialog.size());
    QVERIFY(dialog.width() >= dialog.minimumSizeHint().width());
    QVERIFY(dialog.height() >= dialog.minimumSizeHint().height());
}

void TestTempResults::rendered()
{
    QVERIFY(m_db->addProfile(kShop, {"Google_USA_English", "Bing_USA_English"}, {"blue shoes"}));
    DialogTempResults dialog;
    emit dialog.findChild<KeywordService *>()->keywordCheckFinished(
        {"http://rival.example/", "http://www.shop.example/shoes", "http://other.example/a/long/path?q=1"});
    dialog.resize(760, 420);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The picture goes to the working directory for someone to look at. The test itself only
    // checks that saving worked and compares no pixels.
    QVERIFY(dialog.grab().save(QDir::current().absoluteFilePath(QStringLiteral("tst_tempresults.png"))));
}

// Widgets need a full QApplication, which this macro creates. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestTempResults)
#include "tst_tempresults.moc"

// The new-profile dialog (what it returns, the order of its OK checks, the
// keyword detection and the keyword menu) and the profile duplication dialog.

#include "dialogs/DialogDuplicateProfile.h"
#include "dialogs/DialogNewProject.h"
#include "dialogs/EngineSelector.h"
#include "dialogs/GetMetaKeywordsDialog.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/FakeEngineServer.h"
#include "support/FormChild.h"
#include "support/MenuAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/WidgetTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <memory>

// Qt Test drives both dialogs without a user: a test fills widgets found by object name, presses
// the real button, then compares the dialog's getters with what an answerer object recorded.
// Answerers are created before the click, since a modal box opened by it has to be answered before
// the click can return. Slots ending in _data supply rows to the slot of the same name, and init()
// and cleanup() run around each row. The member the tests share is the database fixture, which has
// to be in place before a dialog is built.
class TestProfileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void siteUrl_data();
    void siteUrl();
    void keywords_data();
    void keywords();
    void okChecksInOrder_data();
    void okChecksInOrder();
    void detectedKeywordsAreAppendedAsPlainLines();
    void detectionNeedsAUrl_data();
    void detectionNeedsAUrl();
    void keywordMenuClearsTheBox();
    void newProfileDialogLooksRight();
    void duplicationListsTheSourceKeywords();
    void duplicationOkChecks_data();
    void duplicationOkChecks();
    void duplicationWithoutProfiles();

private:
    // Replaced for each test and each data row. Profiles inserted by one test must not reach the
    // next: duplicationWithoutProfiles() counts on finding none.
    std::unique_ptr<RankDbFixture> m_db;
};

void TestProfileDialogs::init()
{
    // Built before the test body, so rows can be inserted and dialogs constructed against it. The
    // warning rule below belongs here too, because Qt Test drops such patterns at the end of each
    // test function.
    m_db = std::make_unique<RankDbFixture>();
    // A slot named after a signal Qt 6 no longer has would never run.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
}

void TestProfileDialogs::cleanup()
{
    // Runs after the test body has returned, so the dialogs on its stack are already destroyed
    // when the fixture goes.
    m_db.reset();
}

void TestProfileDialogs::siteUrl_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("url");

    // The blanks have to go before the slash: here the text ends in blanks, so a slash removed
    // first would not be found at the end.
    QTest::newRow("blanks and one slash") << "  www.shop.example/  "
                                          << "www.shop.example";
    // Exactly one trailing slash is cut, not the whole run of them.
    QTest::newRow("two slashes keep one") << "shop.example//"
                                          << "shop.example/";
    QTest::newRow("a path keeps its inner slashes") << "http://shop.example/a/b/"
                                                    << "http://shop.example/a/b";
    QTest::newRow("plain") << "shop.example"
                           << "shop.example";
}

void TestProfileDialogs::siteUrl()
{
    QFETCH(QString, typed);
    QFETCH(QString, url);
    DialogNewProject dialog;
    formChild<QLineEdit>(dialog, "lineEditSiteUrl")->setText(typed);
    QCOMPARE(dialog.getSiteUrl(), url);
}

void TestProfileDialogs::keywords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keywords");

    // The first occurrence keeps its place and later repeats are dropped, so a, b, a gives a, b.
    // The empty lines yield no entry.
    QTest::newRow("repeats and an empty line") << "a\nb\na\n\n" << QStringList{"a", "b"};
    // Lines are trimmed first, so " shoes" and "shoes" are one keyword.
    QTest::newRow("blanks around lines") << " shoes\nshoes \n\tred  shoes " << QStringList{"shoes", "red  shoes"};
    QTest::newRow("a line of blanks between two") << "a\n   \nb" << QStringList{"a", "b"};
    // Lines that are empty after trimming are dropped, so the result is an empty list and not a
    // list holding one empty string.
    QTest::newRow("blanks and breaks only") << "  \n \n\t" << QStringList();
    QTest::newRow("case counts") << "Shoes\nshoes" << QStringList{"Shoes", "shoes"};
    // Only line breaks separate keywords: the comma in the second line does not split it, and the
    // tags in the first stay as typed characters.
    QTest::newRow("markup, quotes, commas and other scripts")
        << "<b>bold</b>\n\"quoted\", 'too'\n#1 东京 café"
        << QStringList{"<b>bold</b>", "\"quoted\", 'too'", "#1 东京 café"};
}

void TestProfileDialogs::keywords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keywords);
    DialogNewProject dialog;
    formChild<QTextEdit>(dialog, "textEditKeywords")->setPlainText(text);
    QCOMPARE(dialog.getKeywords(), keywords);
}

// Where a row breaks several rules at once, the expected title shows which check comes first.
// Together the rows pin an empty URL before empty keywords, an existing profile before a missing
// engine, and a missing engine before an invalid URL.
void TestProfileDialogs::okChecksInOrder_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<bool>("engines");
    QTest::addColumn<QString>("filter"); // typed into the engine tree's text filter
    QTest::addColumn<QString>("box");    // "" when the dialog accepts
    QTest::addColumn<QString>("text");   // the box's text when it matters

    // A profile "taken.example" is stored.
    QTest::newRow("nothing entered: only the URL") << ""
                                                   << "" << false << ""
                                                   << "Site url is empty"
                                                   << "";
    QTest::newRow("a URL of blanks") << "   "
                                     << "a" << true << ""
                                     << "Site url is empty"
                                     << "";
    QTest::newRow("keywords of blanks") << "new.example"
                                        << " \n  \n"
                                        << true << ""
                                        << "Keyword is empty"
                                        << "";
    // The lookup uses the URL without its trailing slash, so "taken.example/" matches the stored
    // "taken.example". The message still quotes the text as it was typed, slash included.
    QTest::newRow("a stored profile typed with a slash")
        << "taken.example/"
        << "a" << true << ""
        << "Site URL is exist"
        << "Please reset your site URL, <b>taken.example/</b> is already exist!";
    QTest::newRow("exists before no engine") << "taken.example"
                                             << "a" << false << ""
                                             << "Site URL is exist"
                                             << "";
    // The bracket opens an IPv6 host that is never closed, so the URL cannot be parsed. With no
    // engine ticked as well, the engine box is the one expected.
    QTest::newRow("no engine before an invalid URL") << "http://[broken"
                                                     << "a" << false << ""
                                                     << "Search engine is not selected"
                                                     << "";
    QTest::newRow("invalid URL") << "http://[broken"
                                 << "a" << true << ""
                                 << "URL is Valid"
                                 << "";
    // The filter only hides tree entries. A ticked engine that is filtered out of sight still
    // counts, both for the OK check and in getCheckedEngines().
    QTest::newRow("checked entries all hidden") << "new.example"
                                                << "a" << true << "no such text"
                                                << ""
                                                << "";
    // The URL check is lenient: markup, quotes and non-Latin text after the host part do not stop
    // the dialog from accepting.
    QTest::newRow("URL of markup, quotes and other scripts") << "<b>x</b>.example/\"q\"?a=1,2#top/东京"
                                                             << "a" << true << ""
                                                             << ""
                                                             << "";
    QTest::newRow("URL of 10,000 characters") << QString(10000, QLatin1Char('w')) << "a" << true << ""
                                              << ""
                                              << "";
}

void TestProfileDialogs::okChecksInOrder()
{
    QFETCH(QString, url);
    QFETCH(QString, keywords);
    QFETCH(bool, engines);
    QFETCH(QString, filter);
    QFETCH(QString, box);
    QFETCH(QString, text);

    // Inserted for every row, so that the rows typing "taken.example" meet a stored profile while
    // the others find no match.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count) "
                                      "VALUES('taken.example', '2024-01-01(08:00:00)', 0)")));
    DialogNewProject dialog;
    auto *site = formChild<QLineEdit>(dialog, "lineEditSiteUrl");
    site->setText(url);
    formChild<QTextEdit>(dialog, "textEditKeywords")->setPlainText(keywords);
    if (engines)
        EngineChoice::check(dialog.engineSelector()->engineTree(), {QStringLiteral("Bing_USA_English")});
    // Set after ticking, so the filter acts on an engine that is already checked. An empty filter
    // is what most rows pass.
    formChild<QLineEdit>(*dialog.engineSelector(), "lineEditFilter")->setText(filter);

    DialogAnswerer answerer;
    formChild<QPushButton>(dialog, "pushButtonOk")->click();

    // The whole list is compared, so a second box after the first refusal would fail the row. The
    // first row breaks three rules and still expects a single title.
    QCOMPARE(answerer.titles(), box.isEmpty() ? QStringList() : QStringList{box});
    // A QDialog that has not been closed reports 0, which equals Rejected, so a refusal that
    // leaves the dialog open satisfies this as well.
    QCOMPARE(dialog.result(), box.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!text.isEmpty())
        QCOMPARE(answerer.texts().value(0), text);
    // A refusal leaves every input as it was.
    QCOMPARE(site->text(), url);
    QCOMPARE(formChild<QTextEdit>(dialog, "textEditKeywords")->toPlainText(), keywords);
    QCOMPARE(dialog.getCheckedEngines(), engines ? QStringList{"Bing_USA_English"} : QStringList());
}

// Follows detection from the page to the keyword list. The meta content is split at its commas and
// trimmed, and each piece becomes a line below the existing text. The tagged piece shows that the
// text goes in literally: inserted as rich text, "<i>new</i>" would read back as "new".
void TestProfileDialogs::detectedKeywordsAreAppendedAsPlainLines()
{
    FakeEngineServer server;
    QVERIFY(server.listen());
    server.routeCheckTraffic();
    // The page is served for the bare host, while the line edit below holds the same host with
    // blanks around it, so the request has to be made with the trimmed URL.
    server.serve(QStringLiteral("shop.example"), QStringLiteral("/"),
                 FakeResponse::page(R"(<meta name="keywords" content="<i>new</i>, shoes, first">)"));

    DialogNewProject dialog;
    formChild<QLineEdit>(dialog, "lineEditSiteUrl")->setText(QStringLiteral(" shop.example "));
    auto *box = formChild<QTextEdit>(dialog, "textEditKeywords");
    box->setPlainText(QStringLiteral("first"));
    QString title;
    // The title is read inside the callback, while the dialog is on screen. Returning Accepted
    // takes the keywords as listed. The string is captured by reference and declared first, so it
    // outlives the answerer.
    DialogAnswerer answerer([&title](QDialog *shown) {
        title = shown->windowTitle();
        return int(QDialog::Accepted);
    });
    formChild<QPushButton>(dialog, "pushButtonGetMetaKeyword")->click();

    QCOMPARE(answerer.dialogs(), QStringList{"GetMetaKeywordsDialog"});
    // The title carries the untrimmed text, hence two blanks after the colon and one at the end.
    QCOMPARE(title, QStringLiteral("Auto Detect Keywords For:  shop.example "));
    // Nothing is removed here; the list drops repeats later.
    QCOMPARE(box->toPlainText(), QStringLiteral("first\n<i>new</i>\nshoes\nfirst"));
    // The box holds "first" twice, once typed and once detected. getKeywords() keeps the earlier
    // one, which leaves three entries.
    QCOMPARE(dialog.getKeywords(), QStringList({"first", "<i>new</i>", "shoes"}));
}

void TestProfileDialogs::detectionNeedsAUrl_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown");

    // The emptiness test here looks at the raw text, unlike the OK check, which treats blanks as
    // empty. An empty field therefore stops at one message box, while three blanks go on to the
    // read.
    QTest::newRow("empty") << "" << QStringList{"QMessageBox"};
    // Blanks alone ask for nothing: the read fails, then the empty list shows.
    QTest::newRow("blanks") << "   " << QStringList{"QMessageBox", "GetMetaKeywordsDialog"};
}

void TestProfileDialogs::detectionNeedsAUrl()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);

    DialogNewProject dialog;
    formChild<QLineEdit>(dialog, "lineEditSiteUrl")->setText(typed);
    DialogAnswerer answerer([](QDialog *) { return int(QDialog::Accepted); });
    formChild<QPushButton>(dialog, "pushButtonGetMetaKeyword")->click();
    QCOMPARE(answerer.dialogs(), shown);
    QCOMPARE(answerer.titles().value(0),
             typed.isEmpty() ? QStringLiteral("Empty URL") : QStringLiteral("Get keywords error"));
    // Accepting the empty keyword list must add nothing, not even a blank line.
    QVERIFY(formChild<QTextEdit>(dialog, "textEditKeywords")->toPlainText().isEmpty());
}

void TestProfileDialogs::keywordMenuClearsTheBox()
{
    DialogNewProject dialog;
    auto *box = formChild<QTextEdit>(dialog, "textEditKeywords");
    box->setPlainText(QStringLiteral("a\nb"));
    MenuAnswerer menus(QStringLiteral("Clear All Keyword"));
    // The signal is emitted directly, so the test needs no real mouse event or shown window. The
    // answerer must already exist, as the menu opens during this call.
    emit box->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(menus.menus(), QList<QStringList>{QStringList{"Clear All Keyword"}});
    QVERIFY(box->toPlainText().isEmpty());
}

// Checks the state of an untouched dialog first, then fills it in and saves a picture for a person
// to look at. The picture is not compared with anything; only the saving is checked.
void TestProfileDialogs::newProfileDialogLooksRight()
{
    DialogNewProject dialog;
    QCOMPARE(dialog.engineSelector()->engineTree()->objectName(), QStringLiteral("treeWidgetSearchEngine"));
    QVERIFY(dialog.isUpdateImmediately());
    QVERIFY(dialog.getCheckedEngines().isEmpty());
    formChild<QLineEdit>(dialog, "lineEditSiteUrl")->setText(QStringLiteral("www.shop.example"));
    formChild<QTextEdit>(dialog, "textEditKeywords")->setPlainText(QStringLiteral("red shoes\nblue shoes"));
    auto *areas = dialog.engineSelector()->areaFilter();
    // Choosing an area ticks its engines, taking the count from none to five. The number depends
    // on the program's engine list and changes with it.
    areas->setCurrentIndex(areas->findText(QStringLiteral("United Kingdom")));
    QCOMPARE(dialog.getCheckedEngines().size(), 5);
    dialog.show();
    // The window has to be exposed before it is grabbed, so that the picture shows it laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QDir::current().absoluteFilePath(QStringLiteral("tst_profiledialogs_new.png"))));
}

void TestProfileDialogs::duplicationListsTheSourceKeywords()
{
    // The keywords point at their profile through its URL in pro_id, not through a number. Engines
    // are stored as one comma-separated string, which sourceEngines() hands back as a list. The
    // rows must be in place before the dialog is built, since its combo box is checked right after
    // construction.
    for (const char *sql : {"INSERT INTO projects(pro_url, create_time, engines) VALUES('a.example', '', "
                            "'Google_USA_English,Bing_USA_English')",
                            "INSERT INTO projects(pro_url, create_time, engines) VALUES('b.example', '', "
                            "'Yahoo_Japan_English')",
                            "INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('a.example', '', 'red')",
                            "INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('a.example', '', 'blue')",
                            "INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('b.example', '', 'green')"})
        QVERIFY(m_db->exec(QLatin1String(sql)));

    DialogDuplicateProfile dialog;
    auto *combo = formChild<QComboBox>(dialog, "comboBoxFromProfile");
    auto *list = formChild<QListWidget>(dialog, "listWidgetSelectKeywords");
    QCOMPARE(combo->count(), 2);
    // The second argument limits the result to ticked items. The order is that of insertion, red
    // before blue, not alphabetical.
    QCOMPARE(itemsOf(list, true), QStringList({"red", "blue"}));
    QCOMPARE(dialog.sourceProfile(), QStringLiteral("a.example"));
    QCOMPARE(dialog.sourceEngines(), QStringList({"Google_USA_English", "Bing_USA_English"}));

    // Another source replaces the list, all ticked again.
    list->item(0)->setCheckState(Qt::Unchecked);
    combo->setCurrentIndex(1);
    QCOMPARE(itemsOf(list, true), QStringList{"green"});
    QCOMPARE(dialog.sourceEngines(), QStringList{"Yahoo_Japan_English"});
    // Going back reloads the list from the source, so "red", unticked before the switch, is ticked
    // again. Ticks are not remembered per profile.
    combo->setCurrentIndex(0);
    QCOMPARE(itemsOf(list, true), QStringList({"red", "blue"}));

    formChild<QPushButton>(dialog, "pushButtonUnselectAll")->click();
    QCOMPARE(itemsOf(list, true), QStringList());
    formChild<QPushButton>(dialog, "pushButtonSelectAll")->click();
    QCOMPARE(itemsOf(list, true), QStringList({"red", "blue"}));

    formChild<QTextEdit>(dialog, "textEditNewProfilesUrl")
        ->setPlainText(QStringLiteral("copy1.example\ncopy2.example"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QDir::current().absoluteFilePath(QStringLiteral("tst_profiledialogs_dup.png"))));
}

void TestProfileDialogs::duplicationOkChecks_data()
{
    QTest::addColumn<QString>("urls");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("profileUrls");

    // Both inputs are missing here, and the URL box is the single one expected.
    QTest::newRow("no URL, checked first") << "" << false << "Empty Profiles URL" << QStringList();
    QTest::newRow("no keyword ticked") << "x.example" << false << "Empty Keywords" << QStringList();
    // Neither trimmed nor checked here; the duplication skips empty ones.
    QTest::newRow("line breaks only") << "\n\n" << true << "" << QStringList{""};
    // The text splits into four lines: "x.example" twice, "x.example " with a blank, and an empty
    // one after the last break. Dropping exact repeats leaves three.
    QTest::newRow("repeats dropped, a blank makes another") << "x.example\nx.example\nx.example \n"
                                                            << true << "" << QStringList{"x.example", "x.example ", ""};
}

void TestProfileDialogs::duplicationOkChecks()
{
    QFETCH(QString, urls);
    QFETCH(bool, ticked);
    QFETCH(QString, box);
    QFETCH(QStringList, profileUrls);

    // One profile with one keyword is enough: the dialog opens on it with "red" ticked, so the
    // unticked rows have to press the button that clears the ticks.
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('a.example', '')")));
    QVERIFY(m_db->exec(
        QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('a.example', '', 'red')")));
    DialogDuplicateProfile dialog;
    formChild<QTextEdit>(dialog, "textEditNewProfilesUrl")->setPlainText(urls);
    if (!ticked)
        formChild<QPushButton>(dialog, "pushButtonUnselectAll")->click();
    DialogAnswerer answerer;
    formChild<QPushButton>(dialog, "pushButtonOK")->click();

    QCOMPARE(answerer.titles(), box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(dialog.result(), box.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    // The lists are compared for accepted rows only; for a refusal the title and the result are
    // what counts.
    if (box.isEmpty()) {
        QCOMPARE(dialog.profileUrls(), profileUrls);
        QCOMPARE(dialog.keywords(), QStringList{"red"});
    }
}

// With no stored profile the combo box has no current entry, and the getters must cope with that
// by returning empty values. A URL is typed so that the first OK check passes and the keyword
// check is the one that refuses.
void TestProfileDialogs::duplicationWithoutProfiles()
{
    DialogDuplicateProfile dialog;
    QCOMPARE(formChild<QComboBox>(dialog, "comboBoxFromProfile")->count(), 0);
    QCOMPARE(formChild<QListWidget>(dialog, "listWidgetSelectKeywords")->count(), 0);
    QCOMPARE(dialog.sourceEngines(), QStringList());
    QCOMPARE(dialog.sourceProfile(), QString());
    formChild<QTextEdit>(dialog, "textEditNewProfilesUrl")->setPlainText(QStringLiteral("x.example"));
    DialogAnswerer answerer;
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(answerer.titles(), QStringList{"Empty Keywords"});
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestProfileDialogs)
#include "tst_profiledialogs.moc"

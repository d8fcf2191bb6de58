// The keyword dialogs: the add-keywords wizard and its source pages, the
// combination dialog, the rank-range removal list and the several-profiles
// dialog. None of them writes; the tests check what they hand back.

#include "dialogs/DialogAddToMultipleProfiles.h"
#include "dialogs/DialogKeywordsCombine.h"
#include "dialogs/DialogRemoveKeywordByRankRange.h"
#include "dialogs/WizardAddKeywords.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/NewRecords.h"
#include "support/DialogAnswerer.h"
#include "support/FormChild.h"
#include "support/OpenFileAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/WidgetTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

// Searches one page rather than the whole wizard, because object names repeat between pages:
// "textEditKeywords" is on both Manual and File, "listWidgetKeywords" on both Profile and
// Finished. The id must belong to an existing page, since the result of page() is dereferenced
// unchecked.
template<typename T> T *pageChild(QWizard *wizard, int id, const char *name)
{
    return formChild<T>(*wizard->page(id), name);
}

// The two engines given to each stored profile, joined by commas. The rank test splits this text
// and relies on there being exactly two entries.
const QString kEntries = QStringLiteral("Google_USA_English,Bing_USA_English");

} // namespace

// Each test gets a new database from init() and fills it through addProfile(). The wizard tests
// then reach their source page through walk(), while the other dialogs are driven directly.
class TestKeywordDialogs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wizardLeavesOutRepeatsAndKnownKeywords_data();
    void wizardLeavesOutRepeatsAndKnownKeywords();
    void wizardExtraInfoOnlyFromTheFilePage();
    void wizardFileImport();
    void wizardFileImportRefusals_data();
    void wizardFileImportRefusals();
    void wizardProfilePage();
    void wizardEmptyPagesRefuse();
    void wizardUpdateChoice();
    void wizardLooksRight();

    void combination_data();
    void combination();
    void combineChecksAndProfileChoice();

    void rankRange_data();
    void rankRange();
    void rankRangeWithoutProfile();

    void severalProfiles();
    void severalProfilesOkChecks_data();
    void severalProfilesOkChecks();

private:
    // The two helpers are plain private methods and not slots, so QtTest does not run them as
    // tests.
    void addProfile(const QString &url, const QStringList &keywords);
    // Runs the wizard from the intro page through the given source page.
    void walk(WizardAddKeywords &wizard, const char *radio);

    // Lives from init() to cleanup(). The dialogs are local to the tests and so are gone before it
    // is.
    std::unique_ptr<RankDbFixture> m_db;
};

void TestKeywordDialogs::init()
{
    m_db = std::make_unique<RankDbFixture>();
    // Fails a test on a warning with either of these texts. QtTest drops the pattern after each
    // test function, which is why it is set here.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName|no child")));
}

void TestKeywordDialogs::cleanup()
{
    m_db.reset();
}

// Stores a profile and its keywords. The keyword rows point to their profile by its URL, kept in
// pro_id, so both inserts have to use the same text. An empty list stores just the profile.
void TestKeywordDialogs::addProfile(const QString &url, const QStringList &keywords)
{
    QVERIFY(m_db->exec(QStringLiteral("INSERT INTO projects(pro_url, create_time, engines) VALUES(?, '', ?)"),
                       {url, kEntries}));
    // Inserted in list order, which the several-profiles test expects to get back as "red\nblue".
    for (const QString &keyword : keywords)
        QVERIFY(m_db->exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, '', ?)"),
                           {url, keyword}));
}

// The wizard must have its profile URL before this is called, as every caller does.
void TestKeywordDialogs::walk(WizardAddKeywords &wizard, const char *radio)
{
    // A QWizard enters its start page when it is first shown; before that there is no current page
    // and next() would do nothing.
    wizard.show();
    // The radio button decides which source page next() goes to, so it is set first.
    pageChild<QRadioButton>(&wizard, WizardAddKeywords::Intro, radio)->setChecked(true);
    wizard.next();
}

void TestKeywordDialogs::wizardLeavesOutRepeatsAndKnownKeywords_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("list");

    // The first of the repeated lines keeps its place, so the order typed is the order returned.
    QTest::newRow("repeats once") << "new\nnew\nother" << QStringList{"new", "other"};
    // Typed lines are trimmed, so an indented repeat is a repeat.
    QTest::newRow("trimmed lines, blank ones dropped") << "  new \n\n   \nnew" << QStringList{"new"};
    // Letter case counts: the profile has "red shoes", so "shoes" goes but "Red Shoes" stays as a
    // new keyword.
    QTest::newRow("known keywords left out") << "shoes\nnew\nRed Shoes" << QStringList{"new", "Red Shoes"};
    // A list that ends up empty does not stop the wizard here; the finish page still opens, with
    // no rows.
    QTest::newRow("all known") << "shoes\nred shoes" << QStringList();
    // A comma splits nothing on the manual page, and markup is kept as plain text.
    QTest::newRow("commas, quotes, markup and other scripts stay whole")
        << "a, b\n\"q\" #1\n<b>x</b>\n東京" << QStringList{"a, b", "\"q\" #1", "<b>x</b>", "東京"};
    QTest::newRow("a keyword of 10,000 characters")
        << QString(10000, QLatin1Char('k')) << QStringList{QString(10000, QLatin1Char('k'))};
}

void TestKeywordDialogs::wizardLeavesOutRepeatsAndKnownKeywords()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, list);
    // A URL with a scheme and a port: taken whole, not cut at a colon.
    const QString url = QStringLiteral("http://shop.example:8080");
    addProfile(url, {"shoes", "red shoes"});
    // Another profile already has "new", yet the rows expect it in the result: only the wizard's
    // own profile decides what is known.
    addProfile(QStringLiteral("other.example"), {"new"});

    WizardAddKeywords wizard;
    wizard.setWindowTitle(QStringLiteral("Add New Keywords For Profile: ") + url);
    wizard.setProfileUrl(url);
    walk(wizard, "radioButtonManual");
    pageChild<QTextEdit>(&wizard, WizardAddKeywords::Manual, "textEditKeywords")->setPlainText(typed);
    DialogAnswerer answerer;
    // Leaving the source page is what builds the list. The finish page then shows the same entries
    // in the same order.
    wizard.next();
    QCOMPARE(wizard.keywordsList(), list);
    QCOMPARE(wizard.currentId(), int(WizardAddKeywords::Finished));
    QCOMPARE(itemsOf(pageChild<QListWidget>(&wizard, WizardAddKeywords::Finished, "listWidgetKeywords")), list);
    QVERIFY(!wizard.isImportExtraInfo());
    // Without extra info there is nothing to cut off, so both lists have the same length.
    QCOMPARE(wizard.keywordsWithoutExtraInfo().size(), list.size());
}

void TestKeywordDialogs::wizardExtraInfoOnlyFromTheFilePage()
{
    addProfile(QStringLiteral("shop.example"), {"shoes"});
    WizardAddKeywords wizard;
    wizard.setProfileUrl(QStringLiteral("shop.example"));
    walk(wizard, "radioButtonFile");
    // With this box ticked, the text after a comma is a note on the keyword and no longer part of
    // it.
    pageChild<QCheckBox>(&wizard, WizardAddKeywords::File, "checkBoxExtraInfo")->setChecked(true);
    pageChild<QTextEdit>(&wizard, WizardAddKeywords::File, "textEditKeywords")
        ->setPlainText(QStringLiteral("shoes, best seller, ignored\nboots ,winter\nboots ,winter"));
    wizard.next();
    // A known keyword with a note stays: its note is still to be stored.
    QCOMPARE(wizard.keywordsList(), QStringList({"shoes, best seller, ignored", "boots ,winter"}));
    // The keyword is what stands before the first comma, trimmed: "boots ,winter" gives "boots".
    // The list above keeps the whole lines, and the repeated boots line is dropped there.
    QCOMPARE(wizard.keywordsWithoutExtraInfo(), QStringList({"shoes", "boots"}));
    QVERIFY(wizard.isImportExtraInfo());

    // Back to the intro page and typed instead: the ticked box no longer
    // applies, so typed commas stay part of the keyword.
    wizard.back();
    // Two steps back: from the finish page to the file page, then to the intro page.
    wizard.back();
    QCOMPARE(wizard.currentId(), int(WizardAddKeywords::Intro));
    pageChild<QRadioButton>(&wizard, WizardAddKeywords::Intro, "radioButtonManual")->setChecked(true);
    wizard.next();
    pageChild<QTextEdit>(&wizard, WizardAddKeywords::Manual, "textEditKeywords")
        ->setPlainText(QStringLiteral("cheap, fast shoes"));
    wizard.next();
    // Read as extra info this would have been the keyword "cheap" with a note.
    QCOMPARE(wizard.keywordsList(), QStringList{"cheap, fast shoes"});
    QVERIFY(!wizard.isImportExtraInfo());
}

// Imports two files in turn, with a cancelled and a failed choice between them, and follows the
// text from the file to the final keyword list.
void TestKeywordDialogs::wizardFileImport()
{
    addProfile(QStringLiteral("shop.example"), {});
    const QString first = m_db->env().filePath(QStringLiteral("first.txt"));
    const QString second = m_db->env().filePath(QStringLiteral("second.txt"));
    QFile file(first);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written without text mode, so the bytes stay as given. The lone byte E9 is not valid UTF-8
    // and has to be read as a Latin-1 "é". The leading <html> would show if the text were ever
    // taken as rich text.
    file.write("<html><b>x</b>\r\n\r\n   caf\xE9  \r\nplain\r\n");
    file.close();
    QFile other(second);
    QVERIFY(other.open(QIODevice::WriteOnly));
    // The first three bytes are the UTF-8 byte order mark, which must not end up in front of
    // "only".
    other.write("\xEF\xBB\xBFonly\n");
    other.close();

    WizardAddKeywords wizard;
    wizard.setProfileUrl(QStringLiteral("shop.example"));
    walk(wizard, "radioButtonFile");
    auto *text = pageChild<QTextEdit>(&wizard, WizardAddKeywords::File, "textEditKeywords");
    auto *import = pageChild<QPushButton>(&wizard, WizardAddKeywords::File, "pushButtonImport");
    {
        // The braces end each answerer's life before the next step sets up its own.
        OpenFileAnswerer chooser(first);
        import->click();
    }
    // The import turns "\r\n" into line breaks, trims each line and drops the final break, but
    // keeps the blank line.
    QCOMPARE(text->toPlainText(), QString::fromUtf8("<html><b>x</b>\n\ncafé\nplain"));
    {
        // A cancelled choice and a missing file leave the text as it is.
        OpenFileAnswerer cancel{QString()};
        import->click();
        OpenFileAnswerer missing(m_db->env().filePath(QStringLiteral("missing.txt")));
        import->click();
    }
    QCOMPARE(text->toPlainText(), QString::fromUtf8("<html><b>x</b>\n\ncafé\nplain"));
    {
        OpenFileAnswerer chooser(second);
        import->click();
    }
    // A second import replaces the earlier text instead of adding to it.
    QCOMPARE(text->toPlainText(), QStringLiteral("only"));
    text->setPlainText(QString::fromUtf8("<html><b>x</b>\n\ncafé\nplain"));
    wizard.next();
    // The blank line goes only here, when the page is left, giving three keywords from four lines.
    QCOMPARE(wizard.keywordsList(), QStringList({"<html><b>x</b>", QString::fromUtf8("café"), "plain"}));
}

void TestKeywordDialogs::wizardFileImportRefusals_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("size"); // grown to this with spaces
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    // An empty file is no error: it opens no box and replaces "before" with nothing.
    QTest::newRow("empty file") << QByteArray() << qint64(0) << ""
                                << "";
    // The length of 14 is given because the data contains zero bytes, and without it the array
    // would end at the first of them.
    QTest::newRow("binary file") << QByteArray("GIF89a\x01\0\x01\0\0\0\0;", 14) << qint64(0) << "is not a text file."
                                 << "before";
    // The qint64 factor makes the product, 52,428,800 bytes, a 64-bit number. That is above the 16
    // MB limit, and the refusal names the size.
    QTest::newRow("50 MB file") << QByteArray("big\n") << qint64(50) * 1024 * 1024
                                << "is too large for a keyword list (more than 16 MB)."
                                << "before";
}

void TestKeywordDialogs::wizardFileImportRefusals()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, size);
    QFETCH(QString, box);
    QFETCH(QString, text);
    addProfile(QStringLiteral("shop.example"), {});
    // The angle brackets in the name make escaping visible: unescaped, the message would read
    // "<list>" as a tag.
    const QString path = m_db->env().filePath(QStringLiteral("<list>.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    if (size > 0)
        QVERIFY(file.resize(size));
    // Closed before the import, so that everything written has reached the file.
    file.close();

    WizardAddKeywords wizard;
    wizard.setProfileUrl(QStringLiteral("shop.example"));
    walk(wizard, "radioButtonFile");
    auto *edit = pageChild<QTextEdit>(&wizard, WizardAddKeywords::File, "textEditKeywords");
    // A known text tells the outcomes apart: a refusal leaves "before", an accepted empty file
    // clears it.
    edit->setPlainText(QStringLiteral("before"));
    DialogAnswerer answerer;
    {
        OpenFileAnswerer chooser(path);
        pageChild<QPushButton>(&wizard, WizardAddKeywords::File, "pushButtonImport")->click();
    }
    QCOMPARE(edit->toPlainText(), text);
    if (box.isEmpty()) {
        QCOMPARE(answerer.texts(), QStringList());
    } else {
        QCOMPARE(answerer.titles(), QStringList{"Import Keywords From File"});
        // The file's name is escaped.
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("The file <b>%1</b> ").arg(path.toHtmlEscaped()) + box});
    }
}

// Takes keywords over from another profile, leaving out those the wizard's own profile has.
void TestKeywordDialogs::wizardProfilePage()
{
    const QString own = QStringLiteral("https://own.example:443");
    addProfile(own, {"b", "shared"});
    // Of these five, "shared" and "b" are also in the own profile and drop out. "B" is a different
    // keyword and stays, which leaves "B", "Zed" and "a".
    addProfile(QStringLiteral("z.example"), {"shared", "b", "B", "a", "Zed"});
    addProfile(QStringLiteral("y.example"), {"y1"});

    WizardAddKeywords wizard;
    wizard.setProfileUrl(own);
    walk(wizard, "radioButtonProfile");
    auto *combo = pageChild<QComboBox>(&wizard, WizardAddKeywords::Profile, "comboBoxProfile");
    auto *list = pageChild<QListWidget>(&wizard, WizardAddKeywords::Profile, "listWidgetKeywords");
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered.append(combo->itemText(i));
    // The own profile is not offered as a source, which leaves two of the three.
    QVERIFY(!offered.contains(own));
    QCOMPARE(offered.size(), 2);
    // Picked by its text, so the test does not depend on the order of the offers.
    combo->setCurrentText(QStringLiteral("z.example"));
    // Sorted by character code, capitals first; case tells keywords apart.
    QCOMPARE(itemsOf(list, true), QStringList({"B", "Zed", "a"}));
    // Row 1 is "Zed"; an unticked row is left out of the result.
    list->item(1)->setCheckState(Qt::Unchecked);
    wizard.next();
    QCOMPARE(wizard.keywordsList(), QStringList({"B", "a"}));

    // Entering again refills the list, all ticked.
    wizard.back();
    // Without rows the loop below would untick nothing and the refusal would prove little.
    QVERIFY(list->count() > 0);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Unchecked);
    DialogAnswerer answerer;
    // With nothing ticked the page refuses to be left, so the wizard stays where it is.
    wizard.next();
    QCOMPARE(answerer.texts(), QStringList{"Please select the keywords first!"});
    QCOMPARE(wizard.currentId(), int(WizardAddKeywords::Profile));
}

// Each block builds a new wizard on one source page and tries to leave it with nothing usable.
void TestKeywordDialogs::wizardEmptyPagesRefuse()
{
    addProfile(QStringLiteral("only.example"), {"kept"});
    {
        // No other profile: nothing offered.
        WizardAddKeywords wizard;
        wizard.setProfileUrl(QStringLiteral("only.example"));
        walk(wizard, "radioButtonProfile");
        QCOMPARE(pageChild<QComboBox>(&wizard, WizardAddKeywords::Profile, "comboBoxProfile")->count(), 0);
        DialogAnswerer answerer;
        wizard.next();
        QCOMPARE(answerer.titles(), QStringList{"Empty Keywords"});
        QCOMPARE(wizard.currentId(), int(WizardAddKeywords::Profile));
    }
    {
        WizardAddKeywords wizard;
        wizard.setProfileUrl(QStringLiteral("only.example"));
        walk(wizard, "radioButtonFile");
        pageChild<QTextEdit>(&wizard, WizardAddKeywords::File, "textEditKeywords")
            ->setPlainText(QStringLiteral(" \n "));
        // Blanks and breaks alone are refused on the file page, whereas the manual page lets them
        // pass.
        DialogAnswerer answerer;
        wizard.next();
        QCOMPARE(answerer.texts(), QStringList{"Please import the keywords first!"});
    }
    {
        WizardAddKeywords wizard;
        wizard.setProfileUrl(QStringLiteral("only.example"));
        walk(wizard, "radioButtonManual");
        auto *text = pageChild<QTextEdit>(&wizard, WizardAddKeywords::Manual, "textEditKeywords");
        DialogAnswerer answerer;
        // The manual page stops only a text that is really empty.
        wizard.next();
        QCOMPARE(answerer.texts(), QStringList{"Please enter the keywords first!"});
        // Blanks pass the page but give nothing to finish with; so does a
        // list of known keywords.
        text->setPlainText(QStringLiteral("  \n kept "));
        wizard.next();
        QCOMPARE(wizard.currentId(), int(WizardAddKeywords::Finished));
        // The last page has no next one, but QWizard still validates the page on next(), and that
        // check reports the empty list.
        wizard.next();
        // The message from the empty manual page is still recorded, so only the last text is
        // compared.
        QCOMPARE(answerer.texts().last(), QStringLiteral("Please add the keywords first!"));
        QVERIFY(wizard.isVisible());
        QCOMPARE(wizard.currentId(), int(WizardAddKeywords::Finished));
    }
}

// The update choice is taken over when the wizard is accepted and does not follow the box while it
// is open.
void TestKeywordDialogs::wizardUpdateChoice()
{
    addProfile(QStringLiteral("shop.example"), {});
    WizardAddKeywords wizard;
    wizard.setProfileUrl(QStringLiteral("shop.example"));
    walk(wizard, "radioButtonManual");
    pageChild<QTextEdit>(&wizard, WizardAddKeywords::Manual, "textEditKeywords")->setPlainText(QStringLiteral("x"));
    wizard.next();
    QVERIFY(wizard.isUpdateImmediately());
    pageChild<QCheckBox>(&wizard, WizardAddKeywords::Finished, "checkBoxUpdate")->setChecked(false);
    // The box is already unticked, yet the answer is still the default of true until accept().
    QVERIFY(wizard.isUpdateImmediately());
    wizard.accept();
    QCOMPARE(wizard.result(), int(QDialog::Accepted));
    QVERIFY(!wizard.isUpdateImmediately());
}

void TestKeywordDialogs::wizardLooksRight()
{
    addProfile(QStringLiteral("shop.example"), {});
    WizardAddKeywords wizard;
    wizard.setProfileUrl(QStringLiteral("shop.example"));
    wizard.setWindowTitle(QStringLiteral("Add New Keywords For Profile: shop.example"));
    walk(wizard, "radioButtonFile");
    pageChild<QTextEdit>(&wizard, WizardAddKeywords::File, "textEditKeywords")
        ->setPlainText(QStringLiteral("red shoes, summer\nblue shoes"));
    // Lets pending layout and paint events run, so the picture and the label heights below come
    // from the finished layout.
    QCoreApplication::processEvents();
    wizard.grab().save(QStringLiteral("keywordwizard-file.png"));
    // The whole subtitle shows: its label is as tall as its lines need.
    int subTitles = 0;
    // The subtitle label belongs to QWizard and is not on the page itself, so it is found by its
    // text among all the visible labels.
    for (const QLabel *label : wizard.findChildren<QLabel *>()) {
        if (label->isVisible() && label->text() == wizard.currentPage()->subTitle()) {
            ++subTitles;
            // heightForWidth() gives the height the wrapped text needs at the label's present
            // width; a lower label would cut off lines.
            QVERIFY(label->height() >= label->heightForWidth(label->width()));
        }
    }
    // Exactly one match shows that the loop did find and measure the label.
    QCOMPARE(subTitles, 1);
    wizard.next();
    QCOMPARE(wizard.currentPage()->subTitle(),
             QStringLiteral("These are the keywords you want to add, please make sure they are right."));
    wizard.grab().save(QStringLiteral("keywordwizard-finish.png"));
}

void TestKeywordDialogs::combination_data()
{
    QTest::addColumn<QString>("group1");
    QTest::addColumn<QString>("group2");
    QTest::addColumn<QString>("result");

    // Each line of group 1 is joined by a blank with each line of group 2, so 3 and 2 lines give 6
    // results.
    QTest::newRow("group 1 varies slowest") << "a\nb\nc"
                                            << "x\ny"
                                            << "a x\na y\nb x\nb y\nc x\nc y";
    // "cheap " keeps its own blank and gets the joining one too, which makes two before "shoes".
    QTest::newRow("blanks kept, empty lines skipped") << "cheap \n\n"
                                                      << "\nshoes"
                                                      << "cheap  shoes";
    QTest::newRow("repeats kept") << "a\na"
                                  << "x"
                                  << "a x\na x";
    // Line breaks count as entered text, so no box complains; with no line to combine the result
    // is empty.
    QTest::newRow("breaks only") << "\n\n"
                                 << "x"
                                 << "";
}

void TestKeywordDialogs::combination()
{
    QFETCH(QString, group1);
    QFETCH(QString, group2);
    QFETCH(QString, result);
    DialogKeywordsCombine dialog;
    // The old text must be gone afterwards, even in the row whose combination is empty.
    formChild<QTextEdit>(dialog, "textEditCombineResults")->setPlainText(QStringLiteral("old"));
    formChild<QTextEdit>(dialog, "textEditGroup1")->setPlainText(group1);
    formChild<QTextEdit>(dialog, "textEditGroup2")->setPlainText(group2);
    DialogAnswerer answerer;
    formChild<QPushButton>(dialog, "pushButtonCombine")->click();
    QCOMPARE(answerer.dialogs(), QStringList());
    QCOMPARE(formChild<QTextEdit>(dialog, "textEditCombineResults")->toPlainText(), result);
}

// Goes from the refusals for missing input to a refused and then a confirmed choice of profile.
void TestKeywordDialogs::combineChecksAndProfileChoice()
{
    DialogKeywordsCombine dialog;
    dialog.setProfileList({"a.example", "<b>b</b>.example"});
    auto *results = formChild<QTextEdit>(dialog, "textEditCombineResults");
    {
        // Three clicks give three texts, so each click stops at its first complaint: with both
        // groups empty only group 1 is named.
        DialogAnswerer answerer;
        formChild<QPushButton>(dialog, "pushButtonCombine")->click();
        formChild<QTextEdit>(dialog, "textEditGroup1")->setPlainText(QStringLiteral("a"));
        formChild<QPushButton>(dialog, "pushButtonCombine")->click();
        formChild<QPushButton>(dialog, "pushButtonAddToProfile")->click();
        QCOMPARE(answerer.texts(), QStringList({"Keywords group1 is still empty, please enter your keywords first!",
                                                "Keywords group2 is still empty, please enter your keywords first!",
                                                "Please make sure the combine results is not empty!"}));
    }
    formChild<QTextEdit>(dialog, "textEditGroup2")->setPlainText(QStringLiteral("x\ny"));
    formChild<QPushButton>(dialog, "pushButtonCombine")->click();
    // An edit of the results after combining is what gets added.
    results->setPlainText(results->toPlainText() + QStringLiteral("\nhand made"));

    QStringList offered;
    int boxAnswer = QMessageBox::No;
    // Called for each dialog shown; the value returned is the answer it gets. The profile chooser
    // is set to its second offer and accepted, and any other dialog gets boxAnswer. That is
    // captured by reference, so changing it later changes the answer.
    DialogAnswerer answerer([&](QDialog *shown) {
        if (auto *choice = qobject_cast<QInputDialog *>(shown)) {
            offered = choice->comboBoxItems();
            choice->setTextValue(offered.value(1));
            return int(QDialog::Accepted);
        }
        return boxAnswer;
    });
    formChild<QPushButton>(dialog, "pushButtonAddToProfile")->click();
    // The chooser lists the names as plain text, while the question below is markup and has the
    // name escaped.
    QCOMPARE(offered, QStringList({"a.example", "<b>b</b>.example"}));
    QCOMPARE(
        answerer.texts().last(),
        QStringLiteral("Are you sure you want to add these keywords to profile: <b>&lt;b&gt;b&lt;/b&gt;.example</b>"));
    // Answering No leaves the dialog unaccepted and hands back no keywords.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.keywords().isEmpty());

    boxAnswer = QMessageBox::Yes;
    formChild<QPushButton>(dialog, "pushButtonAddToProfile")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.profileName(), QStringLiteral("<b>b</b>.example"));
    // Two combinations, "a x" and "a y", and the line added by hand, read from the edited results.
    QCOMPARE(dialog.keywords(), QStringList({"a x", "a y", "hand made"}));

    formChild<QPushButton>(dialog, "pushButtonClearAll")->click();
    QVERIFY(results->toPlainText().isEmpty());
}

// A rank of 0 means not found and counts as beyond any limit. The listed keywords keep the order
// of the profile.
void TestKeywordDialogs::rankRange_data()
{
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QStringList>("listed");

    // Ranks per keyword on its two entries.
    QTest::newRow("100 means not found") << 100 << QStringList({"unfound", "half", "<i>never</i>"});
    // "deep" ranks 95 and 2: one entry past the limit is enough, so it is listed at 90 but not at
    // 100. "half" with 4 and 0 is listed at both because of its 0.
    QTest::newRow("90") << 90 << QStringList({"deep", "unfound", "half", "<i>never</i>"});
    // Even here "failed" is missing: its -1 on both entries is neither a found rank nor a
    // not-found one.
    QTest::newRow("0 lists every found or unfound")
        << 0 << QStringList({"top", "deep", "unfound", "half", "<i>never</i>"});
}

void TestKeywordDialogs::rankRange()
{
    QFETCH(int, threshold);
    QFETCH(QStringList, listed);
    const QString url = QStringLiteral("shop.example");
    const QList<QPair<QString, QPair<int, int>>> ranks{{"top", {1, 3}},      {"deep", {95, 2}},
                                                       {"unfound", {0, 0}},  {"half", {4, 0}},
                                                       {"failed", {-1, -1}}, {"<i>never</i>", {0, 0}}};
    QStringList names;
    for (const auto &rank : ranks)
        names.append(rank.first);
    addProfile(url, names);
    KeywordProject profile;
    profile.setUrl(url);
    for (const auto &rank : ranks) {
        // The keyword gets one engine item for each entry, here two, in the order of kEntries; the
        // ranks below are set by that position.
        Keyword *keyword = NewRecords::makeKeyword(url, rank.first, kEntries.split(QLatin1Char(',')), &profile);
        keyword->getEngineItems().at(0)->nupRank = rank.second.first;
        keyword->getEngineItems().at(1)->nupRank = rank.second.second;
        profile.addKeyword(keyword);
    }

    DialogRemoveKeywordByRankRange dialog;
    auto *spin = formChild<QSpinBox>(dialog, "spinBoxRank");
    // The limit starts at 100. In that row setValue() changes nothing and emits no signal, so the
    // list has to be filled by setProfile() already.
    QCOMPARE(spin->value(), 100);
    dialog.setProfile(&profile);
    QCOMPARE(formChild<QLabel>(dialog, "labelIntro")->text(),
             QStringLiteral("Remove keywords for profile: <b>shop.example</b>"));
    spin->setValue(threshold);
    // The same names are expected from the method and in the visible list.
    QCOMPARE(dialog.keywordsToRemove(), listed);
    QCOMPARE(itemsOf(formChild<QListWidget>(dialog, "listWidgetKeywords")), listed);
}

void TestKeywordDialogs::rankRangeWithoutProfile()
{
    DialogRemoveKeywordByRankRange dialog;
    // Changes the limit before any profile is set, which the dialog has to take without one.
    formChild<QSpinBox>(dialog, "spinBoxRank")->setValue(50);
    KeywordProject empty;
    empty.setUrl(QStringLiteral("<b>x</b>"));
    dialog.setProfile(&empty);
    QVERIFY(dialog.keywordsToRemove().isEmpty());
    // The label shows markup, so a URL containing tags has to appear escaped.
    QVERIFY(formChild<QLabel>(dialog, "labelIntro")->text().contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;")));
    dialog.show();
    dialog.grab().save(QStringLiteral("rankrange.png"));
}

// Copies one profile's keywords to the ticked profiles. The text starts with the first profile's
// keywords, and every profile starts ticked.
void TestKeywordDialogs::severalProfiles()
{
    addProfile(QStringLiteral("a.example"), {"red", "blue"});
    addProfile(QStringLiteral("b.example"), {"green"});
    DialogAddToMultipleProfiles dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Keywords to Multiple Profiles"));
    auto *combo = formChild<QComboBox>(dialog, "comboBoxProfile");
    auto *text = formChild<QTextEdit>(dialog, "textEditSelectedKeywords");
    auto *list = formChild<QListWidget>(dialog, "listWidgetSelectProfiles");
    QCOMPARE(text->toPlainText(), QStringLiteral("red\nblue"));
    QCOMPARE(itemsOf(list, true), QStringList({"a.example", "b.example"}));

    // Another source replaces typed text; the ticks stay.
    text->setPlainText(QStringLiteral("typed"));
    list->item(0)->setCheckState(Qt::Unchecked);
    // Choosing the second source fills in its keywords and leaves a.example unticked.
    combo->setCurrentIndex(1);
    QCOMPARE(text->toPlainText(), QStringLiteral("green"));
    QCOMPARE(itemsOf(list, true), QStringList{"b.example"});
    formChild<QPushButton>(dialog, "pushButtonSelectAll")->click();
    QCOMPARE(itemsOf(list, true), QStringList({"a.example", "b.example"}));

    text->setPlainText(QStringLiteral(" pad \ngreen\n\ngreen"));
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Only the empty line is dropped. Unlike in the wizard, outer blanks and repeats are handed
    // back as typed.
    QCOMPARE(dialog.keywords(), QStringList({" pad ", "green", "green"}));
    QCOMPARE(dialog.profiles(), QStringList({"a.example", "b.example"}));
    dialog.show();
    dialog.grab().save(QStringLiteral("severalprofiles.png"));
}

// The keywords are checked before the profiles and the first failure ends the check, so each row
// expects a single box.
void TestKeywordDialogs::severalProfilesOkChecks_data()
{
    QTest::addColumn<bool>("withProfile");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("untick");
    QTest::addColumn<QString>("box");

    // Both are missing here, and only the keywords are reported.
    QTest::newRow("no profile at all") << false << "" << false << "Keywords are Empty";
    QTest::newRow("no profile, keywords typed") << false << "x" << false << "Profiles are Empty";
    // Lines of nothing but blanks count as empty, although a keyword keeps the blanks around it.
    QTest::newRow("blanks and breaks") << true << "  \n \n" << false << "Keywords are Empty";
    QTest::newRow("keywords before profiles") << true << "" << true << "Keywords are Empty";
    QTest::newRow("none ticked") << true << "x" << true << "Profiles are Empty";
}

void TestKeywordDialogs::severalProfilesOkChecks()
{
    QFETCH(bool, withProfile);
    QFETCH(QString, typed);
    QFETCH(bool, untick);
    QFETCH(QString, box);
    if (withProfile)
        addProfile(QStringLiteral("a.example"), {"red"});
    DialogAddToMultipleProfiles dialog;
    // Overwrites the "red" that comes in from a.example, so a row with an empty text really has no
    // keywords.
    formChild<QTextEdit>(dialog, "textEditSelectedKeywords")->setPlainText(typed);
    // Unticks through the dialog's own button, which covers that button as well.
    if (untick)
        formChild<QPushButton>(dialog, "pushButtonUnselectAll")->click();
    DialogAnswerer answerer;
    formChild<QPushButton>(dialog, "pushButtonOK")->click();
    QCOMPARE(answerer.titles(), QStringList{box});
    // A refused OK must not accept the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestKeywordDialogs)
#include "tst_keyworddialogs.moc"

// The main window's profile import and export commands on a generated rank
// database: ".pd" export and import with their messages and the reload, the
// CSV export, and the CSV or text import with its dialog, rows and tree.

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "dialogs/DialogExportProfileData.h"
#include "dialogs/DialogImportProfileFromFile.h"
#include "dialogs/EngineSelector.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/TextFileDecoder.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/EngineChoice.h"
#include "support/OpenFileAnswerer.h"
#include "support/TestEnvironment.h"
#include "support/UpdateRunHarness.h"
#include "support/UrlCatcher.h"
#include "support/WidgetTexts.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTreeWidget>

#include <memory>

namespace {

// Two profiles of three keywords on two entries, three days of history.
const RankFixtureGenerator::Size kSize{2, 3, 2, 3, 0, 0};

// Counts from zero; kSize makes two profiles, so 0 and 1 are the ones that exist in the database.
QString profile(int p)
{
    return RankFixtureGenerator::profileUrl(p);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Opening for writing cuts an existing file to nothing, so the bytes replace what was there. A
    // short write counts as a failure, just like a file that does not open.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What the file dialog answers: "" cancels, "<missing>" names no file,
// "<large>" a file one byte over the list imports' cap (sparse: no memory),
// any other name a file of these bytes.
QString answerPath(const TestEnvironment &env, const QString &file, const QByteArray &bytes)
{
    // A null path is what a cancelled file dialog gives back.
    if (file.isEmpty())
        return QString();
    const bool missing = file == QLatin1String("<missing>");
    const bool large = file == QLatin1String("<large>");
    // "<missing>" becomes a path in the test folder that is not created, so the folder exists and
    // only the file is absent.
    const QString path = env.filePath(missing ? QStringLiteral("none") : large ? QStringLiteral("large.csv") : file);
    if (!missing && !writeBytes(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    // The bytes are written first and the file is then stretched to the cap plus one, so it begins
    // like a good list and only its size can be the reason for refusing it. Failures here end the
    // program, because a helper that returns a value cannot use QVERIFY.
    if (large && !QFile::resize(path, TextFileDecoder::kMaxListFileBytes + 1))
        qFatal("cannot grow %s", qPrintable(path));
    return path;
}

QStringList urlsOf(const QList<KeywordProject *> &projects)
{
    QStringList urls;
    // Keeps the order of the list, so comparisons with the result check the order of the profiles
    // too.
    for (const KeywordProject *project : projects)
        urls.append(project->getUrl());
    return urls;
}

// A new profile with enough keywords and rank rows to need many pages.
QByteArray largeProfileData()
{
    QByteArray text = "BEGIN TRANSACTION;\r\ninsert or ignore into projects (\"pro_url\", \"create_time\") values "
                      "('big.example', '2024-01-01(10:00:00)');\r\n";
    // The long page address is what makes the rows heavy: 19 characters of prefix and 200 of
    // padding, 219 bytes for each rank row.
    const QByteArray page = "http://big.example/" + QByteArray(200, 'p');
    // 60 keywords with 4 days each give 240 rank rows, and their page addresses alone take 240 *
    // 219 = 52560 bytes. profileDataImportFailsWhole() sets this against room for four more pages,
    // so the file cannot fit.
    for (int k = 0; k < 60; ++k) {
        const QByteArray keyword = "keyword " + QByteArray::number(k);
        text += "insert or ignore into keywords (\"pro_id\", \"create_time\", \"keyword_name\") values "
                "('big.example', '2024-01-01 10:00:00', '" +
                keyword + "');\r\n";
        // The day goes into nup_time as a single digit after "0", which gives four rows of
        // different dates and holds up to day 9.
        for (int day = 1; day <= 4; ++day) {
            text += "insert or ignore into engines (\"keyword_id\", \"engine_name\", \"language\", \"nup_rank\", "
                    "\"nup_url\", \"nup_time\", \"pro_url\") values ('" +
                    keyword + "', 'Google', 'USA_English', '3', '" + page + "', '2024-01-0" + QByteArray::number(day) +
                    " 10:00:00', 'big.example');\r\n";
        }
    }
    // The closing COMMIT matches the BEGIN TRANSACTION at the top, so the text frames its rows as
    // one transaction.
    return text + "COMMIT;\r\n";
}

// Boxes are answered with `button`; any other dialog is rejected.
DialogAnswerer::Answer boxesAnswered(QMessageBox::StandardButton button = QMessageBox::Ok)
{
    // The button is captured by value, because the returned function is called long after this one
    // has ended. The 0 for other dialogs equals QDialog::Rejected.
    return [button](QDialog *dialog) { return qobject_cast<QMessageBox *>(dialog) ? int(button) : 0; };
}

// The import dialog with these entries chosen and OK pressed; boxes get Ok.
DialogAnswerer::Answer importWith(const QStringList &entries)
{
    // One function answers everything the import opens. A box that comes up while OK is being
    // handled, such as "Selection Error", arrives here as a second, nested call and gets Ok.
    return [entries](QDialog *dialog) {
        auto *import = qobject_cast<DialogImportProfileFromFile *>(dialog);
        if (!import)
            return qobject_cast<QMessageBox *>(dialog) ? int(QMessageBox::Ok) : 0;
        // The entries must be checked before OK is pressed, since the click runs the dialog's own
        // check of the selection.
        EngineChoice::check(import->engineSelector()->engineTree(), entries);
        import->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        // Hands back what the dialog decided. If OK was turned down the result is still 0, so the
        // dialog closes as rejected.
        return import->result();
    };
}

} // namespace

class TestImportExportCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void profileDataRoundTrip();
    void profileDataImportMessages_data();
    void profileDataImportMessages();
    void profileDataImportFailsWhole_data();
    void profileDataImportFailsWhole();
    void csvExport();
    void csvImport();
    void csvImportChangesNothing_data();
    void csvImportChangesNothing();

private:
    MainWindow &openGenerated();
    void trigger(const char *action);

    // Holds both the rank database and the window opened on it, so dropping it ends a test's whole
    // setup.
    std::unique_ptr<UpdateRunHarness> m_harness;
};

void TestImportExportCommands::init()
{
    m_harness = std::make_unique<UpdateRunHarness>();
}

void TestImportExportCommands::cleanup()
{
    // The harness goes first and the worker pool is waited for afterwards, so that no task of this
    // test runs on into the next one.
    m_harness.reset();
    KeywordCheckService::threadPool()->waitForDone();
}

MainWindow &TestImportExportCommands::openGenerated()
{
    // Ends the program on failure, because QVERIFY returns without a value and cannot be used in a
    // method that returns a reference.
    if (!m_harness->generate(kSize))
        qFatal("the rank database was not written");
    return m_harness->open();
}

void TestImportExportCommands::trigger(const char *action)
{
    // Needs an open window. The command runs inside this call, dialogs included, so the answerers
    // must exist beforehand, and the results can be compared as soon as it returns.
    m_harness->window().findChild<QAction *>(QLatin1String(action))->trigger();
}

// All profiles out to a file, part of them lost, and the file read back: the
// rows are as before and the window shows them again.
void TestImportExportCommands::profileDataRoundTrip()
{
    MainWindow &window = openGenerated();
    RankDbFixture &db = m_harness->db();
    // The yardstick of the whole test: these rows must be the same again after export, loss and
    // import.
    const QStringList before = db.travellingRows();
    const QString folder = db.env().filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    {
        // Fills in the folder and presses OK in the export dialog, while message boxes get Cancel.
        // The answerer lives only to the end of this block, so it is gone before those of the
        // import are created.
        DialogAnswerer answerer([&folder](QDialog *dialog) {
            auto *exporter = qobject_cast<DialogExportProfileData *>(dialog);
            if (!exporter)
                return int(QMessageBox::Cancel);
            exporter->findChild<QLineEdit *>(QStringLiteral("lineEditExportTo"))->setText(folder);
            exporter->findChild<QPushButton *>(QStringLiteral("pushButtonOk"))->click();
            // The click has already run the export dialog's handler, so this passes on whether the
            // dialog accepted the folder.
            return exporter->result();
        });
        trigger("action_Export_Profile");
        QCOMPARE(answerer.titles(), QStringList({"Export Profiles as PD File", "Exporting Completed"}));
    }
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pd")});
    // Exactly one file is expected for all profiles; its name is not known beforehand, so the path
    // for the import is taken from the listing.
    QCOMPARE(files.size(), 1);
    QVERIFY2(files.first().startsWith(QLatin1String("All Profiles")), qPrintable(files.first()));
    const QString path = QDir(folder).filePath(files.first());

    // Profile 1 is removed from all three tables, so the import has to bring back a whole profile
    // and not just add to one.
    QVERIFY(db.exec(QStringLiteral("DELETE FROM engines WHERE pro_url = ?"), {profile(1)}));
    QVERIFY(db.exec(QStringLiteral("DELETE FROM keywords WHERE pro_id = ?"), {profile(1)}));
    QVERIFY(db.exec(QStringLiteral("DELETE FROM projects WHERE pro_url = ?"), {profile(1)}));
    // Profile 0 loses only two rank rows, which tests filling gaps in a profile that still exists.
    // The rows are picked by a subquery, as SQLite in its usual build takes no LIMIT on a DELETE.
    QVERIFY(db.exec(QStringLiteral("DELETE FROM engines WHERE rowid IN (SELECT rowid FROM engines WHERE pro_url = ? "
                                   "LIMIT 2)"),
                    {profile(0)}));
    // Makes sure something was really lost; otherwise an import that does nothing would pass the
    // comparisons below.
    QVERIFY(db.travellingRows() != before);

    for (int round = 0; round < 2; ++round) {
        // The second time every row is there already: nothing changes.
        OpenFileAnswerer files(path);
        DialogAnswerer answerer(boxesAnswered());
        trigger("action_Import_Profile");
        QCOMPARE(files.asked(), QList<QStringList>{QStringList({"Choose Profile Data File", QDir::homePath(),
                                                                "Profile Data (*.pd *.PD);;All Files (*)"})});
        QCOMPARE(answerer.titles(), QStringList({"Import Profiles From PD File", "Import Finished"}));
        // The last text belongs to the closing box, because the information box comes before the
        // file is chosen.
        QCOMPARE(answerer.texts().last(), QStringLiteral("Import data successfully!"));
        QCOMPARE(db.travellingRows(), before);
        QCOMPARE(urlsOf(window.projectList()), QStringList({profile(0), profile(1)}));
        QCOMPARE(topItems(m_harness->tree()), QStringList({profile(0), profile(1)}));
        // The keyword rows were deleted along with the profile, so three keywords here show that
        // the window has read the lists again.
        QCOMPARE(window.projectList().at(1)->getKeywords().size(), kSize.keywords);
    }
}

void TestImportExportCommands::profileDataImportMessages_data()
{
    QTest::addColumn<QString>("file"); // "" cancels, "<missing>" names no file
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("text"); // of the last box
    QTest::addColumn<QStringList>("added");

    // The information box comes first in each case, cancelled ones too, so it leads all the
    // expected title lists.
    const QString info = QStringLiteral("Import Profiles From PD File");
    QTest::newRow("cancelled") << "" << QByteArray() << QStringList{info} << QString() << QStringList();
    QTest::newRow("missing file") << "<missing>" << QByteArray() << QStringList({info, "Invalid Data File"})
                                  << "Import data error, please choose a valid profile data file!" << QStringList();
    // A file without content ends like a cancelled choice: no box follows the first one and
    // nothing is stored.
    QTest::newRow("empty file") << "empty.pd" << QByteArray() << QStringList{info} << QString() << QStringList();
    // What is refused is counted, what is good goes in.
    QTest::newRow("hostile file")
        << "hostile.pd"
        << QByteArray("BEGIN TRANSACTION;\r\nDROP TABLE engines;\r\n"
                      "insert or ignore into projects (\"pro_url\", \"create_time\") values ('new.com', 't');\r\n"
                      "insert or ignore into projects (\"pro_url\") values ('") +
               profile(0).toUtf8() + "');\r\nCOMMIT;\r\n"
        << QStringList({info, "Import Finished"})
        << "1 row(s) stored, 1 already present; 1 statement(s) skipped and 0 row(s) refused." << QStringList{"new.com"};
    // A quote that never closes: reading stops at the statement cap and the
    // rows before it are not kept either.
    QTest::newRow("unclosed quote")
        << "unclosed.pd"
        << QByteArray("insert or ignore into projects (\"pro_url\", \"create_time\") values ('new.com', 't');\r\n"
                      "insert or ignore into projects (\"pro_url\") values ('other.com);\r\n") +
               QByteArray(2 * 1024 * 1024, 'x')
        << QStringList({info, "Invalid Data File"}) << "Import data error, please choose a valid profile data file!"
        << QStringList();
}

void TestImportExportCommands::profileDataImportMessages()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, titles);
    QFETCH(QString, text);
    QFETCH(QStringList, added);

    MainWindow &window = openGenerated();
    RankDbFixture &db = m_harness->db();
    // The file is written before the window's command runs; for the cancelled row the path is a
    // null string.
    const QString path = answerPath(db.env(), file, bytes);
    const QStringList before = db.travellingRows();
    OpenFileAnswerer files(path);
    DialogAnswerer answerer(boxesAnswered());
    trigger("action_Import_Profile");
    QCOMPARE(answerer.titles(), titles);
    // Rows without a text expect no box after the first. In the hostile row the counts come from
    // its three statements between BEGIN and COMMIT: new.com is stored, the known profile is
    // already present, and DROP TABLE is the one skipped.
    if (!text.isEmpty())
        QCOMPARE(answerer.texts().last(), text);
    // The rank rows must be complete in each case, which also shows that the DROP TABLE of the
    // hostile file was not carried out.
    QCOMPARE(db.value(QStringLiteral("SELECT COUNT(*) FROM engines")).toLongLong(),
             RankFixtureGenerator(kSize).rankRowCount());
    QCOMPARE(urlsOf(window.projectList()), QStringList({profile(0), profile(1)}) + added);
    // The hostile file adds a profile, so only the cases that add nothing can be compared row by
    // row.
    if (added.isEmpty())
        QCOMPARE(db.travellingRows(), before);
}

void TestImportExportCommands::profileDataImportFailsWhole_data()
{
    // "full" is produced by a page limit in the test itself; the other two values are passed on to
    // BlockedWrites as the way in which to block.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");

    QTest::newRow("database full") << "full"
                                   << "the database or the disk is full.";
    QTest::newRow("read-only") << "read-only"
                               << "the database file is read-only.";
    QTest::newRow("locked by another program") << "locked"
                                               << "another program is using the database file.";
}

// A file the database cannot take to its end leaves nothing behind, and the
// box says so.
void TestImportExportCommands::profileDataImportFailsWhole()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);

    MainWindow &window = openGenerated();
    RankDbFixture &db = m_harness->db();
    const QString path = answerPath(db.env(), QStringLiteral("big.pd"), largeProfileData());
    // Taken before writing is blocked, so that it shows the state the failed import has to leave
    // behind.
    const QStringList before = db.snapshot();
    std::unique_ptr<DbSeams::BlockedWrites> blocked;
    if (failure == QLatin1String("full")) {
        // Room for a few pages more: the file runs out part-way.
        const int pages = db.value(QStringLiteral("PRAGMA page_count")).toInt();
        // A query that fails gives 0 here, and the limit computed from it would then say nothing
        // about the real size of the file.
        QVERIFY(pages > 0);
        // With 100 pages in use, for example, the limit becomes 104. The import can therefore
        // start to write and fails part-way, which is the case where rows already written must be
        // taken back.
        QVERIFY(db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 4)));
    } else {
        blocked = std::make_unique<DbSeams::BlockedWrites>(db.db()->database(), db.path(), failure);
        // Without this check a block that did not take hold would show up only as an import that
        // unexpectedly succeeds.
        QVERIFY(blocked->isBlocked());
    }

    OpenFileAnswerer files(path);
    DialogAnswerer answerer(boxesAnswered());
    trigger("action_Import_Profile");
    QCOMPARE(answerer.titles(), QStringList({"Import Profiles From PD File", "Import Failed"}));
    // Only a part of the text is compared, as the reason is embedded in a longer message.
    QVERIFY2(answerer.texts().last().contains(reason), qPrintable(answerer.texts().last()));
    // Ends the block before the snapshot is read, so that a lock cannot get in the way of the
    // comparison. In the "full" case the pointer is null and this does nothing.
    blocked.reset();
    QCOMPARE(db.snapshot(), before);
    QCOMPARE(urlsOf(window.projectList()), QStringList({profile(0), profile(1)}));
}

void TestImportExportCommands::csvExport()
{
    MainWindow &window = openGenerated();
    RankDbFixture &db = m_harness->db();
    // A keyword the list cannot tell apart from two stays as it is.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('Zed.com', 't'), ('a.org', "
                                   "'t')")));
    // The keyword "b, c" contains the separator and is expected in the file without quotes, so the
    // line of a.org reads "a.org,a,b, c".
    QVERIFY(db.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES('a.org', 't', "
                                   "'b, c'), ('a.org', 't', 'a')")));
    const QString path = db.env().filePath(QStringLiteral("list.csv"));
    // Takes the request to open a folder, so that the test can check the address and no file
    // manager starts.
    UrlCatcher urls;
    {
        OpenFileAnswerer files(path, OpenFileAnswerer::Save);
        // Open is the answer that makes the closing box ask for the folder.
        DialogAnswerer answerer(boxesAnswered(QMessageBox::Open));
        trigger("actionExport_Profile_To_File");
        QCOMPARE(files.asked(), QList<QStringList>{QStringList({"Export Profiles to File", QDir::currentPath(),
                                                                "CSV File (*.csv *.CSV);;All Files (*)"})});
        QCOMPARE(answerer.titles(), QStringList({"Export Profiles as CSV File", "Export Finished"}));
    }
    // The folder that holds the file is opened, not the file itself.
    QCOMPARE(urls.opened, QList<QUrl>{QUrl::fromLocalFile(db.env().path())});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Every profile in code-point order of the URL, keywords sorted the same way.
    QByteArray expected = "Zed.com,\na.org,a,b, c\n";
    for (int p = 0; p < 2; ++p) {
        // getKeywordNames() follows the order of the list in the window, while the export sorts,
        // so the names are sorted here before they are joined.
        QStringList keywords = window.projectList().at(p)->getKeywordNames();
        keywords.sort();
        expected += (profile(p) + QLatin1Char(',') + keywords.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
    }
    QByteArrayList lines = file.readAll().split('\n');
    // The text ends with a line break, so splitting leaves an empty last piece: "x\ny\n" gives
    // "x", "y" and "". It is removed on both sides.
    lines.removeLast();
    // Both sides are sorted before the comparison, so it covers the content of each line and the
    // order of the keywords within it, not the order of the lines.
    std::sort(lines.begin(), lines.end());
    QByteArrayList expectedLines = expected.split('\n');
    expectedLines.removeLast();
    std::sort(expectedLines.begin(), expectedLines.end());
    QCOMPARE(lines, expectedLines);

    // A folder that is not there: the file is not written and no box follows.
    {
        OpenFileAnswerer files(db.env().filePath(QStringLiteral("missing/list.csv")), OpenFileAnswerer::Save);
        DialogAnswerer answerer(boxesAnswered(QMessageBox::Open));
        trigger("actionExport_Profile_To_File");
        QCOMPARE(answerer.titles(), QStringList{"Export Profiles as CSV File"});
    }
    // Still the one address from the first export: a failed one opens no folder.
    QCOMPARE(urls.opened.size(), 1);
}

// New profiles from a Windows-1252 list: keywords once each, a rank row per
// keyword and chosen entry, the entry list, the tree and the indices.
void TestImportExportCommands::csvImport()
{
    MainWindow &window = openGenerated();
    RankDbFixture &db = m_harness->db();
    const QString path = db.env().filePath(QStringLiteral("list.txt"));
    // The byte E9 is an e with an acute accent in Windows-1252 and is not valid UTF-8 in this
    // place. The slash and the space after new.com have to be dropped, the repeated keyword counts
    // once, and the third line adds "c kw" to the profile of the first. zz.org comes without a
    // keyword.
    QVERIFY(writeBytes(path, "new.com/ ,caf\xE9,a kw,caf\xE9\r\nzz.org\r\nnew.com,c kw\r\n"));
    // The expected order of the stored list, Google before Bing. The dialog below is given the two
    // the other way round, so the order must come from the program and not from the choice.
    const QStringList entries{"Google_Japan_Japanese", "Bing_USA_English"};
    OpenFileAnswerer files(path);
    DialogAnswerer answerer(importWith({"Bing_USA_English", "Google_Japan_Japanese"}));
    trigger("actionImport_Profile_From_File");
    QCOMPARE(files.asked(), QList<QStringList>{QStringList({"Select File", QDir::currentPath(),
                                                            "CSV Files (*.csv *.CSV);;Text Files (*.txt *.TXT)"})});
    // dialogs() lists both the box and the import dialog, while titles() below has the box alone.
    QCOMPARE(answerer.dialogs(), QStringList({"QMessageBox", "DialogImportProfileFromFile"}));
    // No message at the end.
    QCOMPARE(answerer.titles(), QStringList{"Import Profiles From CSV/TXT File"});

    const QString cafe = QStringLiteral("caf\u00E9");
    // Ordered by rowid, which shows that keywords are stored in the order of the file and not
    // sorted.
    QCOMPARE(db.texts(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id = 'new.com' ORDER BY rowid")),
             QStringList({cafe, "a kw", "c kw"}));
    // 3 keywords on 2 entries give 6 rows, each with rank 0 as nothing has been checked yet. "c
    // kw" comes before the accented word because a space sorts before the letter a.
    QCOMPARE(
        db.texts(QStringLiteral("SELECT keyword_id || '|' || engine_name || '|' || language || '|' || nup_rank FROM "
                                "engines WHERE pro_url = 'new.com' ORDER BY keyword_id, engine_name")),
        QStringList({"a kw|Bing|USA_English|0", "a kw|Google|Japan_Japanese|0", "c kw|Bing|USA_English|0",
                     "c kw|Google|Japan_Japanese|0", cafe + "|Bing|USA_English|0", cafe + "|Google|Japan_Japanese|0"}));
    // Both profiles get the chosen list, zz.org too, although it has no keyword and so no rank
    // rows.
    QCOMPARE(db.texts(QStringLiteral("SELECT engines FROM projects WHERE pro_url IN ('new.com', 'zz.org') ORDER BY "
                                     "pro_url")),
             QStringList({entries.join(QLatin1Char(',')), entries.join(QLatin1Char(','))}));

    const QList<KeywordProject *> &projects = window.projectList();
    QCOMPARE(urlsOf(projects), QStringList({profile(0), profile(1), "new.com", "zz.org"}));
    const QList<Keyword *> keywords = projects.at(2)->getKeywords();
    QCOMPARE(keywords.size(), 3);
    for (int k = 0; k < keywords.size(); ++k) {
        QCOMPARE(keywords.at(k)->getEngineItems().size(), 2);
        for (const EngineItem *item : keywords.at(k)->getEngineItems()) {
            // The new profiles are appended behind the two generated ones, so new.com has index 2
            // without a restart or a full reload being needed to number it.
            QCOMPARE(item->profileIndex, 2);
            QCOMPARE(item->keywordIndex, k);
        }
    }
    QTreeWidget *tree = m_harness->tree();
    QCOMPARE(topItems(tree), QStringList({profile(0), profile(1), "new.com", "zz.org"}));
    // The last profile of the file becomes the current one and is expanded.
    QCOMPARE(tree->currentItem(), tree->topLevelItem(3));
    QVERIFY(tree->topLevelItem(3)->isExpanded());
    QCOMPARE(tree->topLevelItem(2)->childCount(), 3);
}

void TestImportExportCommands::csvImportChangesNothing_data()
{
    QTest::addColumn<QString>("file"); // "" cancels, "<missing>" names no file
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries"); // chosen in the dialog
    QTest::addColumn<QStringList>("titles");

    const QString info = QStringLiteral("Import Profiles From CSV/TXT File");
    // A valid choice for the rows that must fail for another reason, so that "Selection Error"
    // cannot hide it.
    const QStringList usa{"Google_USA_English"};
    QTest::newRow("cancelled") << "" << QByteArray() << usa << QStringList{info};
    QTest::newRow("missing file") << "<missing>" << QByteArray() << usa << QStringList({info, "Invalid File"});
    // The content would be a good list; answerPath() makes the file too large, so only the size
    // check can refuse it.
    QTest::newRow("over the cap") << "<large>" << QByteArray("good.com,k\n") << usa
                                  << QStringList({info, "Invalid File"});
    // The file is good and the entry list empty, so OK is pressed in the dialog with nothing
    // checked.
    QTest::newRow("no engine") << "list.csv" << QByteArray("good.com,k") << QStringList()
                               << QStringList({info, "Selection Error"});
    // One known profile refuses the whole list.
    QTest::newRow("known profile") << "list.csv"
                                   << "good.com,k\n" + profile(1).toUtf8() + ",k" << usa
                                   << QStringList({info, "Profile Exist"});
    // The second profile cannot be written: the first goes too.
    QTest::newRow("write fails") << "list.csv" << QByteArray("good.com,k\nbad.com,k") << usa
                                 << QStringList({info, "Import Profiles Failed"});
}

void TestImportExportCommands::csvImportChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, titles);

    // Generates and opens in two steps, unlike openGenerated(), so that the trigger is in the
    // database before the window opens it.
    QVERIFY(m_harness->generate(kSize));
    RankDbFixture &db = m_harness->db();
    // Lets every profile through except bad.com. In SQLite, RAISE(ABORT) undoes only the failing
    // statement and leaves an open transaction standing, so good.com, written just before,
    // disappears only if the import rolls back as a whole.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON projects WHEN NEW.pro_url = 'bad.com' "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    MainWindow &window = m_harness->open();
    const QString path = answerPath(db.env(), file, bytes);
    // Taken after the trigger is created and before the command, so any row the import leaves
    // behind shows as a difference.
    const QStringList before = db.travellingRows();
    OpenFileAnswerer files(path);
    DialogAnswerer answerer(importWith(entries));
    trigger("actionImport_Profile_From_File");
    QCOMPARE(answerer.titles(), titles);
    if (file == QLatin1String("<large>")) {
        // "Invalid File" is also the title for a missing file, so the text is compared to tell the
        // two apart. The path is escaped because the message is HTML.
        QCOMPARE(answerer.texts().last(),
                 QStringLiteral("The file <b>%1</b> is too large for a profile list (more than 16 MB).")
                     .arg(path.toHtmlEscaped()));
    }
    QCOMPARE(db.travellingRows(), before);
    // The window must not show a refused profile either: its list and the tree keep the two
    // generated ones.
    QCOMPARE(urlsOf(window.projectList()), QStringList({profile(0), profile(1)}));
    QCOMPARE(topItems(m_harness->tree()), QStringList({profile(0), profile(1)}));
}

QTEST_MAIN(TestImportExportCommands)
#include "tst_importexportcommands.moc"

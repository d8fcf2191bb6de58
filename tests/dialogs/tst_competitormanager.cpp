/*
 * Checks the competitor manager dialog against a rank database built anew for each test, with
 * 2024-03-31 handed in as its date. Where a test needs data, it stores a profile and rank rows
 * through m_db first, then builds the dialog and reads the outcome from tableModel(), from child
 * widgets found by object name, or from the database itself. Competitor results travel as one text
 * per rank row, which rivalResult() builds and the dialog takes apart into table cells and
 * calendar marks. Clicks that open modal dialogs need a DialogAnswerer alive beforehand, because
 * the click does not return until they are answered.
 */
#include "dialogs/DialogCompetitorManager.h"
#include "model/Keyword.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/FormChild.h"
#include "support/RankDbFixture.h"
#include "support/WidgetTexts.h"
#include "views/KeywordsSummaryTable.h"
#include "views/MyCalendar.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

namespace {

// The ampersand makes the plain and the HTML form of this URL differ: messages must show
// "?a&amp;b", so a profile name put into the markup unescaped fails the comparison.
const QString kShop = QStringLiteral("http://shop.example/?a&b");
const QString kBooks = QStringLiteral("http://books.example/");
const QString kRival = QStringLiteral("http://rival.example/");
const QString kOther = QStringLiteral("http://other.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
const QDate kToday(2024, 3, 31);
// Must stay on the same day as kToday, because rows are written with the text and days are
// selected with the date. The same holds for kPastAt and kPast.
const QString kTodayAt = QStringLiteral("2024-03-31 09:00:00");
const QDate kPast(2024, 3, 20);
const QString kPastAt = QStringLiteral("2024-03-20 09:00:00");

QString rivalResult(const QString &rank)
{
    return kRival + QStringLiteral("( # )") + rank;
}

// Every column needs a header item, since the item is dereferenced without a check.
QStringList headerOf(const QStandardItemModel *model)
{
    QStringList texts;
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->horizontalHeaderItem(column)->text();
    return texts;
}

// The cells of the keyword's row, column 0 first; "-" for a column without
// a cell.
QStringList rowOf(const QStandardItemModel *model, const QString &keyword)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row, 0)->text() != keyword)
            continue;
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            // item() returns null for a cell that was never set, which is not the same as an item
            // with empty text; "-" keeps the two apart in comparisons.
            const QStandardItem *item = model->item(row, column);
            cells << (item ? item->text() : QStringLiteral("-"));
        }
        return cells;
    }
    // An unknown keyword gives an empty list, so a comparison with an expected row fails instead
    // of crashing.
    return {};
}

// Returns null both for a keyword without a row and for a column without an item. The model keeps
// ownership, so the pointer must be fetched again after the table is refilled.
const QStandardItem *cellOf(const QStandardItemModel *model, const QString &keyword, int column)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row, 0)->text() == keyword)
            return model->item(row, column);
    }
    return nullptr;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and again for each data row,
// so no row sees what another one stored.
class TestCompetitorManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cells_data();
    void cells();
    void pairsSitUnderTheirOwnEntry();
    void updateIcons_data();
    void updateIcons();
    void groupModeLeavesGroupedKeywordsOut();
    void addCompetitor_data();
    void addCompetitor();
    void removeCompetitor();
    void calendarMarksEveryCompetitorDay();
    void calendarMarksFollowWrites_data();
    void calendarMarksFollowWrites();
    void noProfile();
    void rendered();

private:
    // Owned here and replaced for each run. The dialogs are locals of the test functions, so they
    // are gone before cleanup() destroys the database.
    std::unique_ptr<DatedRankDbFixture> m_db;
};

void TestCompetitorManager::init()
{
    m_db = std::make_unique<DatedRankDbFixture>(kToday);
}

void TestCompetitorManager::cleanup()
{
    // Runs after a failed check too, as QVERIFY and QCOMPARE only return from the test function.
    m_db.reset();
}

// Each row stores one rank and one result text, then states the expected own cell and competitor
// cell. The own rank's colour changes after 10 and after 30: 10 is green, 11 and 30 are
// yellow-green, 31 is orange, while 0 and -1 stay white.
void TestCompetitorManager::cells_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("results");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<QString>("theirs");

    const QColor green(62, 238, 87);
    const QColor yellowGreen(218, 242, 55);
    const QColor orange(241, 169, 44);
    const QColor white(Qt::white);
    QTest::newRow("top ten") << 10 << rivalResult("7") << "10" << green << false << "7";
    QTest::newRow("11, results empty") << 11 << ""
                                       << "11" << yellowGreen << false << "Not in 100";
    QTest::newRow("30, another competitor only") << 30 << kOther + "( # )2"
                                                 << "30" << yellowGreen << false << "Not in 100";
    // The competitor is named but has no rank part, so its cell is empty; "Not in 100" is for a
    // competitor that the text does not name at all.
    QTest::newRow("31, competitor without separator") << 31 << kRival << "31" << orange << false << "";
    // Only the own rank is translated: its 0 becomes "Not in 100", while the competitor's 0 is
    // shown as stored. The next row does the same with -1 and "Update Failed".
    QTest::newRow("not found, competitor at 0") << 0 << rivalResult("0") << "Not in 100" << white << false << "0";
    QTest::newRow("failed, competitor failed") << -1 << rivalResult("-1") << "Update Failed" << white << true << "-1";
    QTest::newRow("rank that is no number") << 5 << rivalResult("abc") << "5" << green << false << "abc";
    // The stored text holds rival with 3, other with 1 and rival with 9, in that order, and 9 is
    // what the cell shows.
    QTest::newRow("named twice: the last wins")
        << 5 << rivalResult("3") + "," + kOther + "( # )1," + rivalResult("9") << "5" << green << false << "9";
    QTest::newRow("letter case tells competitors apart") << 5 << "HTTP://RIVAL.EXAMPLE/( # )4"
                                                         << "5" << green << false << "Not in 100";
    // The entry splits at "( # )" into the URL, "6" and "8"; the part right after the URL is the
    // rank.
    QTest::newRow("a third part is ignored") << 5 << rivalResult("6( # )8") << "5" << green << false << "6";
}

void TestCompetitorManager::cells()
{
    QFETCH(int, rank);
    QFETCH(QString, results);
    QFETCH(QString, own);
    QFETCH(QColor, background);
    QFETCH(bool, notice);
    QFETCH(QString, theirs);

    QVERIFY(m_db->addProfile(kBooks, {kGoogle}, {"k"}, {kRival}));
    QVERIFY(m_db->addRankRow(kBooks, "k", kGoogle, kTodayAt, rank, results));
    // The rank row has to be stored before this line, since the table is read right after
    // construction without any refresh.
    DialogCompetitorManager dialog;
    const QStandardItemModel *model = dialog.tableModel();
    QCOMPARE(rowOf(model, "k"), (QStringList{"k", own, theirs}));
    const QStandardItem *ownCell = cellOf(model, "k", 1);
    QCOMPARE(ownCell->background().color(), background);
    QCOMPARE(!ownCell->icon().isNull(), notice);
    // A cell with the notice icon is left-aligned, one without it is centred. The competitor's
    // cell is centred in both cases.
    QCOMPARE(ownCell->textAlignment(), notice ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    QCOMPARE(cellOf(model, "k", 2)->textAlignment(), Qt::AlignCenter);
}

void TestCompetitorManager::pairsSitUnderTheirOwnEntry()
{
    // Bing before Google in the profile's list; Caffeine has no column.
    QVERIFY(m_db->addProfile(kBooks, {kBing, QStringLiteral("Caffeine_USA_English"), kGoogle, kYahoo},
                             {"both", "bing only"}, {kRival}));
    // "both" gets rows on Google, Bing and Caffeine but none on Yahoo. Its expected row therefore
    // has two "-" cells in the middle, and the 8 stored for Caffeine appears nowhere.
    QVERIFY(m_db->addRankRow(kBooks, "both", kGoogle, kTodayAt, 3, rivalResult("4")));
    QVERIFY(m_db->addRankRow(kBooks, "both", kBing, kTodayAt, 5, rivalResult("6")));
    QVERIFY(m_db->addRankRow(kBooks, "both", QStringLiteral("Caffeine_USA_English"), kTodayAt, 8));
    QVERIFY(m_db->addRankRow(kBooks, "bing only", kBing, kTodayAt, 12, rivalResult("2")));
    // Counted before the dialog exists, so the comparison at the end covers only records that
    // filling the table left behind as children of SqlDb.
    const int recordsBefore = SqlDb::instance()->findChildren<Keyword *>().size();

    DialogCompetitorManager dialog;
    const QStandardItemModel *model = dialog.tableModel();
    // Google, Yahoo, Bing, whatever the profile's order.
    QCOMPARE(headerOf(model), (QStringList{"Keywords", "google.com (en)", "compe", "yahoo.com (en)", "compe",
                                           "bing.com (en)", "compe"}));
    QCOMPARE(rowOf(model, "both"), (QStringList{"both", "3", "4", "-", "-", "5", "6"}));
    QCOMPARE(rowOf(model, "bing only"), (QStringList{"bing only", "-", "-", "-", "-", "12", "2"}));
    QVERIFY(!model->horizontalHeaderItem(1)->icon().isNull());
    QVERIFY(model->horizontalHeaderItem(2)->icon().isNull());
    // A competitor's column is as wide as its header or its ranks, no wider.
    const QTableView *table = dialog.table();
    // QTableView declares sizeHintForColumn() protected while its base class has it public, so the
    // call goes through the base. It is virtual, so the table's own version still runs.
    const int ranks = static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(2);
    QCOMPARE(table->columnWidth(2), qMax(ranks, table->horizontalHeader()->sectionSizeHint(2)));
    // Column 5 is Bing's own rank column, and unlike a competitor's column it has a minimum width.
    QVERIFY(dialog.table()->columnWidth(5) >= 105);
    // The rebuild's records are gone once the table is filled.
    QCOMPARE(SqlDb::instance()->findChildren<Keyword *>().size(), recordsBefore);
}

// The times are handed out in order to Google, Bing and Yahoo, while the profile lists only the
// first two. Two rows therefore make a complete day, and a third makes the day partial.
void TestCompetitorManager::updateIcons_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QString>("icon");

    QTest::newRow("today, every entry") << kToday << QStringList{kTodayAt, kTodayAt} << ":allUpdated.png";
    QTest::newRow("a past day, complete") << kPast << QStringList{kPastAt, kPastAt} << ":noUpdated.png";
    // 2024-03-21 has no rank rows, and the expected icon is the one a complete current day gets,
    // not the one for a complete past day.
    QTest::newRow("a day without rows") << kPast.addDays(1) << QStringList{} << ":allUpdated.png";
    // A row on an entry the profile no longer lists counts in the total.
    QTest::newRow("today, with a row of a dropped entry")
        << kToday << QStringList{kTodayAt, kTodayAt, kTodayAt} << ":partialUpdated.png";
}

void TestCompetitorManager::updateIcons()
{
    QFETCH(QDate, day);
    QFETCH(QStringList, times);
    QFETCH(QString, icon);

    QVERIFY(m_db->addProfile(kBooks, {kGoogle, kBing}, {"k"}, {kRival}));
    // Yahoo is the dropped entry and is reached only by the data row with three times. A data row
    // must not hold more times than this list has entries.
    const QStringList entries{kGoogle, kBing, kYahoo};
    for (int i = 0; i < times.size(); ++i)
        QVERIFY(m_db->addRankRow(kBooks, "k", entries[i], times[i], 4, rivalResult("1")));
    DialogCompetitorManager dialog;
    formChild<MyCalendar>(dialog, "calendarWidget")->setSelectedDate(day);
    const QStandardItem *cell = cellOf(dialog.tableModel(), "k", 0);
    QVERIFY(cell);
    // QIcon has no comparison of its own, so both icons are rendered at the same size and their
    // pixels compared.
    QCOMPARE(cell->icon().pixmap(16).toImage(), QIcon(icon).pixmap(16).toImage());
}

void TestCompetitorManager::groupModeLeavesGroupedKeywordsOut()
{
    QVERIFY(m_db->addProfile(kBooks, {kGoogle}, {"loose", "grouped"}, {kRival}));
    QVERIFY(m_db->db()->addGroup(kBooks, "G"));
    QVERIFY(m_db->db()->setKeywordGroup(kBooks, "grouped", "G"));
    QVERIFY(m_db->addRankRow(kBooks, "loose", kGoogle, kTodayAt, 2));
    QVERIFY(m_db->addRankRow(kBooks, "grouped", kGoogle, kTodayAt, 2));

    DialogCompetitorManager plain;
    QCOMPARE(plain.tableModel()->rowCount(), 2);
    // Set on the shared options instance between the two constructions: the first dialog has
    // already been filled with both keywords, the second reads the option while it is built.
    ProgramOptions::instance()->setIsEnableGroupEngineMode(true);
    DialogCompetitorManager grouped;
    QCOMPARE(grouped.tableModel()->rowCount(), 1);
    // value(1) yields an empty string if the keyword has no row, so the check fails without an
    // out-of-range access.
    QCOMPARE(rowOf(grouped.tableModel(), "loose").value(1), "2");
}

// "stored" is the competitor list expected afterwards, both in the database and in the combo box.
// An empty "box" means that no message follows the input dialog.
void TestCompetitorManager::addCompetitor_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("box");

    const QStringList start{kRival};
    const QString duplicate = "This competitor URL already exist, please enter a new one!";
    // Stored results use both texts as separators, so a URL containing either could not be read
    // back as one competitor.
    const QString separator = "A competitor URL can not hold \",\" or \"( # )\", please enter another one!";
    // The prefix has 20 characters, so the URL is exactly 2,000 long and must be stored uncut.
    const QString longUrl = "http://long.example/" + QString(1980, QLatin1Char('a'));
    QTest::newRow("new URL, trimmed") << false << QString("  http://new.example/ ")
                                      << QStringList{kRival, "http://new.example/"} << "";
    QTest::newRow("cancelled") << true << QString() << start << "";
    // Nothing is left after trimming, which ends the command without a message, just like a
    // cancelled input.
    QTest::newRow("blanks only") << false << QString("   ") << start << "";
    QTest::newRow("stored one, padded") << false << QString(" " + kRival + " ") << start << duplicate;
    // The duplicate check ignores letter case, although the lookup of a competitor's rank in
    // cells() depends on it.
    QTest::newRow("stored one in other letters") << false << QString("HTTP://Rival.Example/") << start << duplicate;
    QTest::newRow("holding the list separator")
        << false << QString("http://a.example/,http://b.example/") << start << separator;
    QTest::newRow("holding the rank separator") << false << QString("http://a.example/( # )3") << start << separator;
    QTest::newRow("2,000 characters") << false << QString(longUrl) << QStringList{kRival, longUrl} << "";
}

void TestCompetitorManager::addCompetitor()
{
    QFETCH(bool, cancelled);
    QFETCH(QString, typed);
    QFETCH(QStringList, stored);
    QFETCH(QString, box);

    QVERIFY(m_db->addProfile(kShop, {kGoogle}, {"k"}, {kRival}));
    DialogCompetitorManager dialog;
    // Serves both dialogs a click can open: the input dialog gets the text or a cancel, and the
    // message box that may follow gets OK.
    DialogAnswerer answerer([&](QDialog *shown) {
        if (auto *input = qobject_cast<QInputDialog *>(shown)) {
            if (cancelled)
                return int(QDialog::Rejected);
            // The text is entered before the accepting result is returned, because the dialog
            // closes on that result.
            input->setTextValue(typed);
            return int(QDialog::Accepted);
        }
        return int(QMessageBox::Ok);
    });
    formChild<QPushButton>(dialog, "pushButtonAddCompetitor")->click();

    QCOMPARE(answerer.titles().value(0), "Add Competitor URL");
    // The profile URL is shown as written, not read as markup.
    QCOMPARE(answerer.texts().value(0),
             "Please enter the competitor URL for profile <b>http://shop.example/?a&amp;b</b>");
    // value(1) is an empty string when no second dialog appeared. The size check after it tells
    // that apart from a box without text.
    QCOMPARE(answerer.texts().value(1), box);
    QCOMPARE(answerer.dialogs().size(), box.isEmpty() ? 1 : 2);
    QCOMPARE(m_db->db()->getCompetitors(kShop), stored);
    QCOMPARE(itemsOf(formChild<QComboBox>(dialog, "comboBoxCompetitorUrl")), stored);
}

// Takes a profile with two competitors down to none in four clicks: refused, confirmed, confirmed
// for the last one, and a final click with nothing left to remove.
void TestCompetitorManager::removeCompetitor()
{
    QVERIFY(m_db->addProfile(kShop, {kGoogle}, {"k"}, {kRival, kOther}));
    QVERIFY(m_db->addRankRow(kShop, "k", kGoogle, kTodayAt, 3, QString(rivalResult("4") + "," + kOther + "( # )9")));
    DialogCompetitorManager dialog;
    auto *competitors = formChild<QComboBox>(dialog, "comboBoxCompetitorUrl");
    auto *remove = formChild<QPushButton>(dialog, "pushButtonRemoveCompetitor");
    QCOMPARE(rowOf(dialog.tableModel(), "k"), (QStringList{"k", "3", "4"}));

    QMessageBox::StandardButton answer = QMessageBox::No;
    // The lambda holds a reference to "answer", so assigning Yes later changes the reply without a
    // second answerer.
    DialogAnswerer answerer([&answer](QDialog *) { return int(answer); });
    remove->click();
    QCOMPARE(answerer.texts().value(0), "Are you sure you want to remove this competitor URL: " + kRival);
    QCOMPARE(m_db->db()->getCompetitors(kShop), (QStringList{kRival, kOther}));

    answer = QMessageBox::Yes;
    remove->click();
    QCOMPARE(m_db->db()->getCompetitors(kShop), QStringList{kOther});
    QCOMPARE(itemsOf(competitors), QStringList{kOther});
    // The next competitor is current and the table shows it.
    QCOMPARE(rowOf(dialog.tableModel(), "k"), (QStringList{"k", "3", "9"}));

    // The answer is still Yes. With the last competitor gone the table loses its columns as well
    // as its rows.
    remove->click();
    QCOMPARE(m_db->db()->getCompetitors(kShop), QStringList{});
    QCOMPARE(dialog.tableModel()->rowCount(), 0);
    QCOMPARE(dialog.tableModel()->columnCount(), 0);
    // The results stay, and so do the calendar's marks.
    QCOMPARE(m_db->texts("SELECT compe FROM engines"), QStringList{rivalResult("4") + "," + kOther + "( # )9"});
    QCOMPARE(formChild<MyCalendar>(dialog, "calendarWidget")->getDates(), QStringList{"2024-03-31"});

    // No question this time, only a notice. The answerer has collected the boxes of the earlier
    // clicks too, hence last().
    remove->click();
    QCOMPARE(answerer.titles().last(), "Remove Competitor URL");
    QCOMPARE(answerer.texts().last(), "There is no competitor URL in profile <b>http://shop.example/?a&amp;b</b>!");
}

// The profile has no competitors, so a mark depends only on a row having a result text. 20 March
// counts through a competitor the profile does not list, 21 March has an empty text and stays
// unmarked, and the two rows of 22 March give one date.
void TestCompetitorManager::calendarMarksEveryCompetitorDay()
{
    QVERIFY(m_db->addProfile(kBooks, {kGoogle}, {"k"}, {}));
    QVERIFY(m_db->addRankRow(kBooks, "k", kGoogle, kPastAt, 3, QString(kOther + "( # )1")));
    QVERIFY(m_db->addRankRow(kBooks, "k", kGoogle, "2024-03-21 10:00:00", 3, ""));
    QVERIFY(m_db->addRankRow(kBooks, "k", kGoogle, "2024-03-22 10:00:00", 3, rivalResult("2")));
    QVERIFY(m_db->addRankRow(kBooks, "k", kBing, "2024-03-22 11:00:00", 3, rivalResult("2")));

    DialogCompetitorManager dialog;
    // No competitor: no table and no header, yet the days are marked.
    QCOMPARE(dialog.tableModel()->columnCount(), 0);
    QCOMPARE(formChild<MyCalendar>(dialog, "calendarWidget")->getDates(), (QStringList{"2024-03-20", "2024-03-22"}));
}

void TestCompetitorManager::calendarMarksFollowWrites_data()
{
    QTest::addColumn<bool>("ownConnection");

    QTest::newRow("a result the program stores") << true;
    QTest::newRow("a row another connection writes") << false;
}

// Both profiles have the same keyword, engine and competitor but different days, so a mark taken
// from the wrong profile shows up at once.
void TestCompetitorManager::calendarMarksFollowWrites()
{
    QFETCH(bool, ownConnection);
    QVERIFY(m_db->addProfile(kShop, {kGoogle}, {"k"}, {kRival}));
    QVERIFY(m_db->addProfile(kBooks, {kGoogle}, {"k"}, {kRival}));
    QVERIFY(m_db->addRankRow(kShop, "k", kGoogle, kPastAt, 3, rivalResult("2")));
    QVERIFY(m_db->addRankRow(kBooks, "k", kGoogle, "2024-03-25 10:00:00", 3, rivalResult("2")));
    DialogCompetitorManager dialog;
    auto *calendar = formChild<MyCalendar>(dialog, "calendarWidget");
    auto *profiles = formChild<QComboBox>(dialog, "comboBoxProfile");
    profiles->setCurrentText(kShop);
    // Starting on the past day makes the later selection of kToday a move to another day.
    calendar->setSelectedDate(kPast);
    QCOMPARE(calendar->getDates(), QStringList{"2024-03-20"});

    // A day gains a competitor result while the dialog is open: the next
    // click marks it.
    if (ownConnection) {
        QVERIFY(m_db->addRankRow(kShop, "k", kGoogle, kTodayAt, 3, rivalResult("5")));
    } else {
        // Writes to the same database file through a separate connection and around SqlDb, so the
        // new mark can only come from looking at the database again.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_db->path());
        QVERIFY(other.open());
        QSqlQuery insert(other);
        // The entry Google_USA_English is spread over two columns here, engine name and language,
        // and the competitor result goes into compe.
        insert.prepare(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, nup_rank, "
                                      "nup_time, pro_url, compe) VALUES('k', 'Google', 'USA_English', 0, 3, ?, ?, ?)"));
        insert.addBindValue(kTodayAt);
        insert.addBindValue(kShop);
        insert.addBindValue(rivalResult("5"));
        QVERIFY(insert.exec());
        // The statement is finished before the connection closes, and the handle is dropped before
        // removeDatabase(), which warns about a connection still in use.
        insert.finish();
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other"));
    }
    calendar->setSelectedDate(kToday);
    QCOMPARE(calendar->getDates(), (QStringList{"2024-03-20", "2024-03-31"}));
    // The same selection also refills the table, so the row just written must show with both
    // ranks.
    QCOMPARE(rowOf(dialog.tableModel(), "k"), (QStringList{"k", "3", "5"}));

    // Another profile has days of its own; back again, the first one's.
    profiles->setCurrentText(kBooks);
    QCOMPARE(calendar->getDates(), QStringList{"2024-03-25"});
    profiles->setCurrentText(kShop);
    QCOMPARE(calendar->getDates(), (QStringList{"2024-03-20", "2024-03-31"}));
}

// With an empty database Add does nothing, while Remove still shows its notice, with an empty
// profile name. One answerer records both clicks, so its list has to be empty after the first.
void TestCompetitorManager::noProfile()
{
    DialogCompetitorManager dialog;
    DialogAnswerer answerer;
    formChild<QPushButton>(dialog, "pushButtonAddCompetitor")->click();
    QVERIFY(answerer.dialogs().isEmpty());
    formChild<QPushButton>(dialog, "pushButtonRemoveCompetitor")->click();
    QCOMPARE(answerer.texts(), QStringList{"There is no competitor URL in profile <b></b>!"});
    QCOMPARE(formChild<QComboBox>(dialog, "comboBoxProfile")->count(), 0);
    QCOMPARE(dialog.tableModel()->rowCount(), 0);
}

// Saves a picture for inspection by eye. Nothing is compared, so the test fails only if storing
// the rows, showing the window or writing the file fails.
void TestCompetitorManager::rendered()
{
    QVERIFY(m_db->addProfile(kBooks, {kGoogle, kBing}, {"blue shoes", "red shoes", "green hats"}, {kRival}));
    const int ranks[] = {3, 0, -1, 15, 42, 8};
    const QString theirs[] = {"2", "-1", "Not", "0", "7", "30"};
    const char *keywords[] = {"blue shoes", "red shoes", "green hats"};
    // i / 2 picks the keyword and i % 2 the engine. For i = 3 that is "red shoes" on Bing with
    // rank 15 and the competitor at 0.
    for (int i = 0; i < 6; ++i) {
        // "Not" is a marker of this test and is not stored: it leaves the result text empty, so
        // the competitor is not named.
        const QString results = theirs[i] == "Not" ? QString() : rivalResult(theirs[i]);
        QVERIFY(m_db->addRankRow(kBooks, keywords[i / 2], i % 2 ? kBing : kGoogle, kTodayAt, ranks[i], results));
    }
    DialogCompetitorManager dialog;
    dialog.resize(1000, 520);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(QDir::current().absoluteFilePath(QStringLiteral("tst_competitormanager.png"))));
}

// The Q_OBJECT class is defined in this source file, so its generated moc code must be included
// after it; otherwise the meta-object is missing at link time.
QTEST_MAIN(TestCompetitorManager)
#include "tst_competitormanager.moc"

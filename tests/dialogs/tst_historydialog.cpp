#include "dialogs/DialogDetail.h"
#include "dialogs/DialogProfileManager.h"
#include "dialogs/RangeButtonStyles.h"
#include "dialogs/RankRowsModel.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/LogFolder.h"
#include "model/RowStatement.h"
#include "model/SqlDb.h"
#include "support/ChartLines.h"
#include "support/LongTexts.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"
#include "support/TestScreens.h"
#include "support/WidgetTexts.h"
#include "views/ChartScene.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <sqlite3.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

// The bytes the program's own containers hold, counted at every allocation,
// so a test can tell what a step needed at its peak, to the byte, however
// busy the machine.
namespace {
std::atomic<qint64> heapNow{0};
std::atomic<qint64> heapPeak{0};

void *counted(std::size_t size)
{
    void *memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    const qint64 now = heapNow += qint64(malloc_usable_size(memory));
    qint64 peak = heapPeak;
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return memory;
}

void released(void *memory) noexcept
{
    if (!memory)
        return;
    heapNow -= qint64(malloc_usable_size(memory));
    std::free(memory);
}
} // namespace

void *operator new(std::size_t size)
{
    return counted(size);
}
void *operator new[](std::size_t size)
{
    return counted(size);
}
void operator delete(void *memory) noexcept
{
    released(memory);
}
void operator delete[](void *memory) noexcept
{
    released(memory);
}
void operator delete(void *memory, std::size_t) noexcept
{
    released(memory);
}
void operator delete[](void *memory, std::size_t) noexcept
{
    released(memory);
}

namespace {

const QString kSite = QStringLiteral("http://a.example/?q=<b>&x=\"1\"");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kGoogleUk = QStringLiteral("Google_United Kingdom_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");

QTreeWidgetItem *findItem(QTreeWidget *tree, const QString &text)
{
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The range buttons shown as chosen.
QStringList highlighted(const QDialog &dialog)
{
    QStringList names;
    for (const char *name : {"toolButtonSevenDays", "toolButtonOneMonth", "toolButtonThreeMonths",
                             "toolButtonSixMonths", "toolButtonOneYear"}) {
        if (dialog.findChild<QToolButton *>(QLatin1String(name))->styleSheet() == rangeButtonHighlightStyle())
            names << QLatin1String(name);
    }
    return names;
}

QStringList column(const QAbstractItemModel *model, int column)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts.append(model->index(row, column).data().toString());
    return texts;
}

// The rows shown from `first` on, as storedRows() gives them.
QStringList shownRows(const QAbstractItemModel *model, int first = 0)
{
    QStringList rows;
    for (int row = first; row < model->rowCount(); ++row) {
        QStringList cells;
        for (const int column : {0, 5, 2, 4})
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(QLatin1Char(' ')));
    }
    return rows;
}

// The steps SQLite's machine takes for the statements that end on the
// connection while it lives: what a read costs in rows passed over, whatever
// the machine's speed.
class SqliteSteps
{
public:
    explicit SqliteSteps(const QSqlDatabase &db)
        : m_db(RowStatement::handleOf(db))
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_PROFILE, &SqliteSteps::ended, this);
    }
    ~SqliteSteps() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    SqliteSteps(const SqliteSteps &) = delete;
    SqliteSteps &operator=(const SqliteSteps &) = delete;

    // The steps since the last call.
    qint64 take() { return std::exchange(m_steps, 0); }

private:
    static int ended(unsigned, void *self, void *statement, void *)
    {
        static_cast<SqliteSteps *>(self)->m_steps +=
            sqlite3_stmt_status(static_cast<sqlite3_stmt *>(statement), SQLITE_STMTSTATUS_VM_STEP, 1);
        return 0;
    }

    sqlite3 *m_db;
    qint64 m_steps = 0;
};

// A batch's steps are bounded by its rows and, the first time, by the
// catalogue entries it starts from: never by the other rows of the profile or
// of the file, nor by the entries it does not read from.
constexpr qint64 kStepsPerRow = 200;
constexpr qint64 kStepsPerEntry = 400;

// Reads the model on to its end as a view scrolling down does, checking each
// batch against `expected` (the selection's rows in the shell's order, as
// storedRows() gives them): the first screen and every batch hold the next
// rows of it, each batch a full one but the last, and no batch takes SQLite
// more steps than its rows (and at first the `entries` it starts from)
// allow. `steps` counts from before the first batch.
void readsInBatches(QAbstractItemModel *model, const QStringList &expected, SqliteSteps &steps, int entries)
{
    const int batch = RankRowsModel::kBatchRows;
    const int total = int(expected.size());
    const qint64 bound = kStepsPerRow * batch;
    const qint64 firstSteps = steps.take();
    QCOMPARE(model->rowCount(), std::min(batch, total));
    QCOMPARE(shownRows(model), expected.mid(0, model->rowCount()));
    QVERIFY2(firstSteps <= bound + kStepsPerEntry * entries,
             qPrintable(QStringLiteral("%1 steps for the first batch").arg(firstSteps)));
    while (model->canFetchMore(QModelIndex())) {
        const int before = model->rowCount();
        model->fetchMore(QModelIndex());
        const qint64 taken = steps.take();
        const QStringList read = shownRows(model, before);
        QVERIFY2(read.size() == std::min(batch, total - before),
                 qPrintable(QStringLiteral("%1 rows after %2 of %3").arg(read.size()).arg(before).arg(total)));
        QCOMPARE(read, expected.mid(before, read.size()));
        QVERIFY2(taken <= bound,
                 qPrintable(QStringLiteral("%1 steps for the batch after %2 rows").arg(taken).arg(before)));
    }
    QCOMPARE(model->rowCount(), total);
}

} // namespace

class TestHistoryDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensOnTheFirstKeyword();
    void engineChoiceAcrossSelections_data();
    void engineChoiceAcrossSelections();
    void rankSortsNumerically();
    void headerSortOrdersEveryRow_data();
    void headerSortOrdersEveryRow();
    void rowsSavedDuringTheReadShowOnce_data();
    void rowsSavedDuringTheReadShowOnce();
    void profileItemShowsItsRowsLazily();
    void largeProfileNewestFirst();
    void largeProfileAmongOthersRows_data();
    void largeProfileAmongOthersRows();
    void largeProfileFullBatches_data();
    void largeProfileFullBatches();
    void entriesOfOddValues_data();
    void entriesOfOddValues();
    void rowsWithoutTimeInBatches_data();
    void rowsWithoutTimeInBatches();
    void sortWithTimesOfAnotherForm_data();
    void sortWithTimesOfAnotherForm();
    void sortWithAFewEmptyTimes_data();
    void sortWithAFewEmptyTimes();
    void sortShowsTheFirstRowsOfTheNewOrder();
    void rowsOfOneTimeAcrossBatches();
    void logStaysBoundedWhileOpen();
    void firstProfileWithoutKeywords();
    void noProfile();
    void rowClickShowsOneEntry();
    void rangeButtons_data();
    void rangeButtons();
    void longKeywordLeavesRanksInView_data();
    void longKeywordLeavesRanksInView();
    void rankBesideLongTexts_data();
    void rankBesideLongTexts();
    void cutKeywordTipWithinTheScreen_data();
    void cutKeywordTipWithinTheScreen();
    void draggedColumnStaysAcrossBatches();
    void rendered();

private:
    void addProfile(const QString &url, const QStringList &keywords);
    void addRow(const QString &keyword, const QString &entry, const QString &time, int rank);
    void saveRow(const QString &keyword, const QString &time, int rank);
    // A thousand more rows of "both", ten minutes apart: more than the table reads at first.
    void addLongHistory();
    // The dialog as the History command opens it.
    void open(DialogDetail &dialog);
    // Shows the dialog with the stored rows of `item` on every engine; false
    // when it never showed.
    bool showRows(DialogDetail &dialog, QTreeWidgetItem *item);
    // The stored rows of the condition as "time rank keyword area", in the
    // order of the SQL terms given.
    QStringList storedRows(const QString &condition, const QVariantList &values, const QString &order) const;

    QTreeWidget *tree(DialogDetail &dialog) const
    {
        return dialog.findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
    }
    QComboBox *engines(DialogDetail &dialog) const
    {
        return dialog.findChild<QComboBox *>(QStringLiteral("comboBoxEngine"));
    }
    QTableView *table(DialogDetail &dialog) const
    {
        return dialog.findChild<QTableView *>(QStringLiteral("tableViewDetail"));
    }

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    std::unique_ptr<QObject> m_load;
    QList<KeywordProject *> m_projects;
};

void TestHistoryDialog::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
    // Stored out of character-code order; "<b>" must stay text.
    addProfile(kSite, {"yahoo", "both", "Zgoogle", "no rows", "<b>bold"});
    addRow("Zgoogle", kGoogle, "2024-03-30 10:00:00", 2);
    addRow("Zgoogle", kGoogle, "2024-03-29 10:00:00", -1);
    addRow("Zgoogle", kGoogle, "2024-03-28 10:00:00", 0);
    addRow("Zgoogle", kGoogleUk, "2024-03-30 10:00:00", 1);
    addRow("both", kGoogle, "2024-03-30 09:00:00", 5);
    addRow("both", kYahoo, "2024-03-30 09:00:00", 7);
    addRow("both", kYahoo, "2024-03-29 09:00:00", 8);
    addRow("yahoo", kYahoo, "2024-03-30 08:00:00", 12);
}

void TestHistoryDialog::cleanup()
{
    m_projects.clear();
    m_load.reset();
    m_clock.reset();
    m_db.reset();
}

void TestHistoryDialog::addProfile(const QString &url, const QStringList &keywords)
{
    KeywordProject project;
    project.setUrl(url);
    QVERIFY(m_db->db()->addProject(&project));
    QVERIFY(m_db->db()->setProfileEngines(url, QStringList{kGoogle, kGoogleUk, kYahoo}.join(QLatin1Char(','))));
    if (!keywords.isEmpty())
        QVERIFY(m_db->db()->addKeywords(keywords, url));
}

void TestHistoryDialog::addRow(const QString &keyword, const QString &entry, const QString &time, int rank)
{
    QVERIFY(m_db->addRankRow(kSite, keyword, entry, time, rank));
}

void TestHistoryDialog::saveRow(const QString &keyword, const QString &time, int rank)
{
    // As a run saves a check: the day's row takes the new time and rank.
    EngineItem item(time, nullptr);
    item.profileUrl = kSite;
    item.keyword = keyword;
    item.engineName = QStringLiteral("Google");
    item.language = QStringLiteral("USA_English");
    item.nupRank = rank;
    QVERIFY(m_db->db()->saveRankRecord(&item));
}

void TestHistoryDialog::addLongHistory()
{
    for (int i = 0; i < 1000; ++i)
        addRow(
            "both", kGoogle,
            QDateTime(QDate(2023, 1, 1), QTime(7, 0)).addSecs(i * 600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
            3);
}

void TestHistoryDialog::open(DialogDetail &dialog)
{
    SqlDb *db = m_db->db();
    m_load = std::make_unique<QObject>();
    m_projects = db->getAllProjects(m_load.get());
    for (int i = 0; i < m_projects.size(); ++i)
        m_projects[i]->setKeywords(db->loadKeywords(m_projects[i]->getUrl(), i, m_load.get()));
    dialog.setProjects(m_projects);
    dialog.setProfileUrls(db->getProfileUrls());
    dialog.setChartMaxRank(50);
}

bool TestHistoryDialog::showRows(DialogDetail &dialog, QTreeWidgetItem *item)
{
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return false;
    tree(dialog)->setCurrentItem(item);
    engines(dialog)->setCurrentIndex(0);
    return true;
}

QStringList TestHistoryDialog::storedRows(const QString &condition, const QVariantList &values,
                                          const QString &order) const
{
    return m_db->texts(QStringLiteral("SELECT ifnull(nup_time, '') || ' ' || nup_rank || ' ' || keyword_id || ' ' || "
                                      "ifnull(language, '') FROM engines WHERE %1 ORDER BY %2")
                           .arg(condition, order),
                       values);
}

void TestHistoryDialog::opensOnTheFirstKeyword()
{
    DialogDetail dialog;
    open(dialog);
    QTreeWidgetItem *profile = tree(dialog)->topLevelItem(0);
    QCOMPARE(profile->text(0), kSite);
    QStringList keywords;
    for (int i = 0; i < profile->childCount(); ++i)
        keywords.append(profile->child(i)->text(0));
    QCOMPARE(keywords, (QStringList{"<b>bold", "Zgoogle", "both", "no rows", "yahoo"}));
    auto *info = dialog.findChild<QTableWidget *>(QStringLiteral("tableWidgetProfilesInfo"));
    QCOMPARE(info->item(0, 0)->text(), kSite);
    QCOMPARE(info->item(0, 1)->text(), QStringLiteral("5"));
    QCOMPARE(dialog.findChild<QGroupBox *>(QStringLiteral("groupBoxProfilesInfo"))->title(),
             QStringLiteral("Profile Information:"));

    // The first keyword has no rows: the first fill finds no engines.
    QCOMPARE(tree(dialog)->currentItem()->text(0), QStringLiteral("<b>bold"));
    QCOMPARE(table(dialog)->model()->rowCount(), 0);
    QCOMPARE(table(dialog)->model()->columnCount(), 7);
    const QString title = dialog.findChild<QLabel *>(QStringLiteral("labelProKeywordInfo"))->text();
    QCOMPARE(title, QStringLiteral("(<b>%1</b>) %2").arg(kSite.toHtmlEscaped(), QStringLiteral("&lt;b&gt;bold")));

    tree(dialog)->setCurrentItem(findItem(tree(dialog), QStringLiteral("Zgoogle")));
    QCOMPARE(engines(dialog)->currentText(), QStringLiteral("Google"));
    QCOMPARE(table(dialog)->model()->rowCount(), 4);
    QCOMPARE(dialog.chartScene()->maxRank(), 50);
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2024, 2, 29));

    // After a language change the title waits for the next refresh.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("labelProKeywordInfo"))->text().isEmpty());
    engines(dialog)->setCurrentIndex(0);
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("labelProKeywordInfo"))->text().isEmpty());
}

void TestHistoryDialog::engineChoiceAcrossSelections_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("choice"); // chosen by the user on the first item
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("rows");

    const QStringList googleOnly{"All", "Google"};
    const QStringList both{"All", "Google", "Yahoo"};
    QTest::newRow("Yahoo, then Google rows only") << "both"
                                                  << "Yahoo"
                                                  << "Zgoogle" << googleOnly << "Google" << 4;
    QTest::newRow("Google kept on Google and Yahoo") << "Zgoogle"
                                                     << ""
                                                     << "both" << both << "Google" << 1;
    QTest::newRow("Google, then Yahoo rows only") << "Zgoogle"
                                                  << ""
                                                  << "yahoo" << QStringList{"All", "Yahoo"} << "All" << 1;
    QTest::newRow("Yahoo kept on Yahoo rows only") << "both"
                                                   << "Yahoo"
                                                   << "yahoo" << QStringList{"All", "Yahoo"} << "Yahoo" << 1;
    QTest::newRow("All stays All") << "both"
                                   << "All"
                                   << "Zgoogle" << googleOnly << "All" << 4;
    QTest::newRow("a keyword without rows keeps the list") << "both"
                                                           << "Yahoo"
                                                           << "no rows" << both << "Yahoo" << 0;
    QTest::newRow("the profile with Yahoo chosen") << "both"
                                                   << "Yahoo" << kSite << both << "Yahoo" << 3;
    QTest::newRow("the profile with All chosen") << "both"
                                                 << "All" << kSite << both << "All" << 8;
}

void TestHistoryDialog::engineChoiceAcrossSelections()
{
    QFETCH(QString, first);
    QFETCH(QString, choice);
    QFETCH(QString, then);
    QFETCH(QStringList, entries);
    QFETCH(QString, chosen);
    QFETCH(int, rows);

    DialogDetail dialog;
    open(dialog);
    tree(dialog)->setCurrentItem(findItem(tree(dialog), first));
    if (!choice.isEmpty())
        engines(dialog)->setCurrentIndex(engines(dialog)->findText(choice));
    tree(dialog)->setCurrentItem(findItem(tree(dialog), then));

    QCOMPARE(itemsOf(engines(dialog)), entries);
    QCOMPARE(engines(dialog)->currentText(), chosen);
    const QAbstractItemModel *model = table(dialog)->model();
    QCOMPARE(model->rowCount(), rows);
    if (chosen != QLatin1String("All")) {
        for (const QString &engine : column(model, 3))
            QCOMPARE(engine, chosen);
    }
}

void TestHistoryDialog::rankSortsNumerically()
{
    addRow("Zgoogle", kGoogle, "2024-03-27 10:00:00", 10);
    DialogDetail dialog;
    open(dialog);
    tree(dialog)->setCurrentItem(findItem(tree(dialog), QStringLiteral("Zgoogle")));
    engines(dialog)->setCurrentIndex(0);
    QAbstractItemModelTester tester(table(dialog)->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Newest first until a header is clicked.
    QCOMPARE(column(table(dialog)->model(), 0),
             (QStringList{"2024-03-30 10:00:00", "2024-03-30 10:00:00", "2024-03-29 10:00:00", "2024-03-28 10:00:00",
                          "2024-03-27 10:00:00"}));
    table(dialog)->sortByColumn(5, Qt::AscendingOrder);
    QCOMPARE(column(table(dialog)->model(), 5), (QStringList{"-1", "0", "1", "2", "10"}));
    // Texts in the user's order.
    table(dialog)->sortByColumn(4, Qt::DescendingOrder);
    const QStringList areas = column(table(dialog)->model(), 4);
    for (int i = 1; i < areas.size(); ++i)
        QVERIFY(QString::localeAwareCompare(areas.at(i - 1), areas.at(i)) >= 0);
    QVERIFY(areas.contains(QStringLiteral("United Kingdom_English")));
}

void TestHistoryDialog::headerSortOrdersEveryRow_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("Rank ascending") << 5 << Qt::AscendingOrder;
    QTest::newRow("Rank descending") << 5 << Qt::DescendingOrder;
    QTest::newRow("Update Date ascending") << 0 << Qt::AscendingOrder;
    QTest::newRow("Update Date descending") << 0 << Qt::DescendingOrder;
    QTest::newRow("Keyword ascending") << 2 << Qt::AscendingOrder;
    QTest::newRow("Keyword descending") << 2 << Qt::DescendingOrder;
}

// The rows that come first in a column's order lie among the oldest, far past
// the first screen: a header click shows them first, and reading on goes on
// in that order to the last row, rows of one value newest first. Rows added
// before their first check have no time, and an older version's row a time of
// another form.
void TestHistoryDialog::headerSortOrdersEveryRow()
{
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    const QDateTime first(QDate(2023, 1, 1), QTime(7, 0));
    const QStringList oldestKeywords{"Banana", "apple", "cherry"};
    const int oldestRanks[] = {1, -1, 100, 0};
    QVERIFY(m_db->db()->database().transaction());
    for (int i = 0; i < 1000; ++i) {
        const QString keyword = i < oldestKeywords.size() ? oldestKeywords.at(i) : QStringLiteral("k%1").arg(i % 40);
        addRow(keyword, kGoogle, first.addSecs(i * 600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
               i < 4 ? oldestRanks[i] : 2 + (i * 37) % 97);
    }
    addRow("k7", kGoogle, "", 5);
    addRow("k7", kYahoo, "", 5);
    addRow("k8", kGoogle, "2023-1-9 7:00", 5);
    QVERIFY(m_db->db()->database().commit());

    DialogDetail dialog;
    open(dialog);
    QVERIFY(showRows(dialog, tree(dialog)->topLevelItem(0)));
    QAbstractItemModel *model = table(dialog)->model();
    QVERIFY(model->canFetchMore(QModelIndex()));

    // Every stored row, in the order asked.
    struct Stored
    {
        QString time;
        QString keyword;
        qint64 rank = 0;
        qint64 id = 0;
    };
    QList<Stored> stored;
    QSqlQuery query(m_db->db()->database());
    QVERIFY(query.exec(QStringLiteral("SELECT nup_time, keyword_id, nup_rank, id FROM engines")));
    while (query.next())
        stored.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toLongLong(),
                       query.value(3).toLongLong()});
    const auto compareKeys = [&](const Stored &left, const Stored &right) {
        if (sortColumn == 5)
            return left.rank < right.rank ? -1 : (right.rank < left.rank ? 1 : 0);
        if (sortColumn == 2)
            return QString::localeAwareCompare(left.keyword, right.keyword);
        return QString::compare(left.time, right.time);
    };
    std::sort(stored.begin(), stored.end(), [&](const Stored &left, const Stored &right) {
        const int key = compareKeys(left, right);
        if (key != 0)
            return order == Qt::AscendingOrder ? key < 0 : key > 0;
        const int time = QString::compare(left.time, right.time);
        if (sortColumn == 0 && order == Qt::AscendingOrder)
            return time != 0 ? time < 0 : left.id < right.id;
        return time != 0 ? time > 0 : left.id > right.id;
    });
    QStringList expected;
    QStringList expectedTimes;
    for (const Stored &row : stored) {
        expected.append(sortColumn == 5 ? QString::number(row.rank) : sortColumn == 2 ? row.keyword : row.time);
        expectedTimes.append(row.time);
    }
    QCOMPARE(expected.size(), 1003);

    table(dialog)->sortByColumn(sortColumn, order);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QStringList firstScreen = column(model, sortColumn);
    QVERIFY(!firstScreen.isEmpty());
    QVERIFY2(firstScreen.size() < 1000, qPrintable(QString::number(firstScreen.size())));
    QCOMPARE(firstScreen, expected.mid(0, firstScreen.size()));
    QCOMPARE(column(model, 0), expectedTimes.mid(0, firstScreen.size()));
    if (sortColumn == 5 && order == Qt::AscendingOrder)
        QCOMPARE(firstScreen.mid(0, 3), (QStringList{"-1", "0", "1"}));
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QCOMPARE(column(model, sortColumn), expected);
    QCOMPARE(column(model, 0), expectedTimes);
    QCOMPARE(table(dialog)->horizontalHeader()->sortIndicatorSection(), sortColumn);
}

void TestHistoryDialog::rowsSavedDuringTheReadShowOnce_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::newRow("newest first") << -1;
    QTest::newRow("by rank") << 5;
}

// A run saves checks of the day while History shows the profile: a row not
// read yet moves to its new time and rank, past the place the reading has
// reached, and a row read before moves on below it. Read to the end, the
// table shows every row once, in the order it shows.
void TestHistoryDialog::rowsSavedDuringTheReadShowOnce()
{
    QFETCH(int, sortColumn);
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    const QDateTime morning(QDate(2024, 3, 31), QTime(0, 0));
    QStringList keywords;
    for (int i = 0; i < 600; ++i) {
        keywords.append(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')));
        addRow(keywords.constLast(), kGoogle, morning.addSecs(i * 60).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
               1 + i % 50);
    }

    DialogDetail dialog;
    open(dialog);
    tree(dialog)->setCurrentItem(tree(dialog)->topLevelItem(0));
    engines(dialog)->setCurrentIndex(0);
    if (sortColumn >= 0)
        table(dialog)->sortByColumn(sortColumn, Qt::AscendingOrder);
    QAbstractItemModel *model = table(dialog)->model();
    QVERIFY(model->canFetchMore(QModelIndex()));
    QVERIFY(model->rowCount() < 600);

    // Every check saved again at 11:00, the oldest first, each with a rank
    // that moves it across the place the reading has reached.
    for (int i = 0; i < 600; ++i)
        saveRow(keywords.at(i), morning.addSecs(11 * 3600 + i).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                i % 2 == 0 ? 60 - i % 50 : -1);
    model->fetchMore(QModelIndex());
    // It reads on to the end as it checks the model.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());

    QStringList shown = column(model, 2);
    QCOMPARE(shown.size(), 600);
    shown.sort();
    QCOMPARE(shown, keywords);
    const QStringList order = column(model, sortColumn < 0 ? 0 : sortColumn);
    for (int row = 1; row < order.size(); ++row) {
        const bool inOrder =
            sortColumn < 0 ? order.at(row - 1) >= order.at(row) : order.at(row - 1).toInt() <= order.at(row).toInt();
        QVERIFY2(inOrder,
                 qPrintable(QStringLiteral("row %1: %2 after %3").arg(row).arg(order.at(row), order.at(row - 1))));
    }
}

void TestHistoryDialog::profileItemShowsItsRowsLazily()
{
    addLongHistory();
    DialogDetail dialog;
    open(dialog);
    QVERIFY(showRows(dialog, tree(dialog)->topLevelItem(0)));
    QVERIFY(dialog.findChild<QFrame *>(QStringLiteral("graphFrame"))->isHidden());
    QAbstractItemModel *model = table(dialog)->model();
    // Only a first batch is read; the rest comes as the view scrolls.
    QVERIFY2(model->rowCount() < 1008, qPrintable(QString::number(model->rowCount())));
    QVERIFY(model->canFetchMore(QModelIndex()));
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QCOMPARE(model->rowCount(), 1008);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("2024-03-30 10:00:00"));
}

// A run saves as fast as it can while History shows a long profile and the
// user scrolls through it: the log keeps to its bound, the run's closing fold
// folds it in whole with History still open, and the saves after History
// closes keep the log in bound too.
void TestHistoryDialog::logStaysBoundedWhileOpen()
{
    addLongHistory();
    const QString log = m_db->path() + QStringLiteral("-wal");
    // The log's header, and per page a frame header and the page.
    const qint64 bound =
        32 + (LogFolder::kBoundPages + 50) * (24 + m_db->value(QStringLiteral("PRAGMA page_size")).toLongLong());
    auto dialog = std::make_unique<DialogDetail>();
    open(*dialog);
    QVERIFY(showRows(*dialog, tree(*dialog)->topLevelItem(0)));
    QAbstractItemModel *model = table(*dialog)->model();
    QVERIFY(model->canFetchMore(QModelIndex()));

    const int saves = 6000;
    qint64 largest = 0;
    for (int i = 0; i < saves; ++i) {
        if (i == saves / 4)
            model->fetchMore(QModelIndex());
        if (i == saves / 2) {
            QVERIFY2(largest <= bound, qPrintable(QStringLiteral("%1 bytes of log").arg(largest)));
            QVERIFY(m_db->db()->foldLog());
            // Read on to the end past the newer saves: every row once, the
            // newer saves too, newest first.
            while (model->canFetchMore(QModelIndex()))
                model->fetchMore(QModelIndex());
            const QStringList times = column(model, 0);
            QCOMPARE(times.size(), 1008 + saves / 2);
            for (int row = 1; row < times.size(); ++row)
                QVERIFY(times.at(row - 1) >= times.at(row));
            // Closed as the History command ends it.
            dialog->close();
            dialog.reset();
        }
        EngineItem item(QStringLiteral("2024-03-31 10:00:00"), nullptr);
        item.profileUrl = kSite;
        item.keyword = QStringLiteral("keyword %1").arg(i);
        item.engineName = QStringLiteral("Google");
        item.language = QStringLiteral("USA_English");
        item.nupRank = i;
        QVERIFY(m_db->db()->saveRankRecord(&item));
        largest = std::max(largest, QFileInfo(log).size());
    }
    QVERIFY2(largest <= bound, qPrintable(QStringLiteral("%1 bytes of log").arg(largest)));
    QVERIFY(m_db->db()->foldLog());
}

void TestHistoryDialog::largeProfileNewestFirst()
{
    // A profile of many rows; a second profile's rows lie between its own.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects")));
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    const RankFixtureGenerator generator({2, 30, 2, 400, 0, 0});
    QString error;
    QVERIFY2(generator.write(m_db->db()->database(), &error), qPrintable(error));
    const QString url = RankFixtureGenerator::profileUrl(1);
    const int total = m_db->value(QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=?"), {url}).toInt();
    QVERIFY(total > 20000);

    DialogDetail dialog;
    open(dialog);
    QVERIFY(showRows(dialog, findItem(tree(dialog), url)));
    QAbstractItemModel *model = table(dialog)->model();
    QVERIFY(model->rowCount() < total);
    const QStringList times = column(model, 0);
    QCOMPARE(times.first(),
             m_db->value(QStringLiteral("SELECT max(nup_time) FROM engines WHERE pro_url=?"), {url}).toString());
    for (int i = 1; i < times.size(); ++i)
        QVERIFY(times.at(i - 1) >= times.at(i));
    for (const QString &profile : column(model, 1))
        QCOMPARE(profile, url);

    // Sorted by a header, such a profile too shows the first of all its rows first.
    table(dialog)->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(model->index(0, 0).data().toString(),
             m_db->value(QStringLiteral("SELECT min(nup_time) FROM engines WHERE pro_url=?"), {url}).toString());
    table(dialog)->sortByColumn(5, Qt::DescendingOrder);
    QCOMPARE(model->index(0, 5).data().toLongLong(),
             m_db->value(QStringLiteral("SELECT max(nup_rank) FROM engines WHERE pro_url=?"), {url}).toLongLong());
    table(dialog)->sortByColumn(-1, Qt::AscendingOrder);
    QCOMPARE(column(model, 0).first(), times.first());

    // Read on to the end: every row of the profile once.
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QCOMPARE(model->rowCount(), total);
    const QStringList allTimes = column(model, 0);
    const QStringList keywords = column(model, 2);
    const QStringList names = column(model, 3);
    const QStringList areas = column(model, 4);
    QSet<QStringList> rows;
    for (int i = 0; i < total; ++i) {
        QVERIFY(i == 0 || allTimes.at(i - 1) >= allTimes.at(i));
        rows.insert({allTimes.at(i), keywords.at(i), names.at(i), areas.at(i)});
    }
    QCOMPARE(rows.size(), total);
}

void TestHistoryDialog::largeProfileAmongOthersRows_data()
{
    QTest::addColumn<bool>("young");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QString>("engine");
    QTest::newRow("young, newest first") << true << -1 << Qt::AscendingOrder << "All";
    QTest::newRow("young, date ascending") << true << 0 << Qt::AscendingOrder << "All";
    QTest::newRow("young, date descending") << true << 0 << Qt::DescendingOrder << "All";
    QTest::newRow("young, Google, date ascending") << true << 0 << Qt::AscendingOrder << "Google";
    QTest::newRow("old, newest first") << false << -1 << Qt::AscendingOrder << "All";
    QTest::newRow("old, date ascending") << false << 0 << Qt::AscendingOrder << "All";
    QTest::newRow("old, Google, newest first") << false << -1 << Qt::AscendingOrder << "Google";
}

// A profile of many rows, whose rows lie beyond thousands of other profiles'
// rows in the order asked: younger than all of them, or older. Its first rows
// show first, and reading on gives every row of it in order.
void TestHistoryDialog::largeProfileAmongOthersRows()
{
    QFETCH(bool, young);
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QString, engine);
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects")));
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    const QDate today(2024, 3, 31);
    const RankFixtureGenerator profile({1, 40, 3, 170, 0, 0, 0}, young ? today : today.addYears(-1));
    const RankFixtureGenerator others({2, 30, 2, 40, 0, 0, 1}, young ? today.addDays(-170) : today);
    QString error;
    // Older rows first, as the years leave them.
    for (const RankFixtureGenerator *rows : young ? QList{&others, &profile} : QList{&profile, &others})
        QVERIFY2(rows->write(m_db->db()->database(), &error), qPrintable(error));
    const QString url = RankFixtureGenerator::profileUrl(0);
    QVERIFY(m_db->value(QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=?"), {url}).toInt() > 20000);

    QString condition = QStringLiteral("pro_url=?");
    QVariantList values{url};
    if (engine != QLatin1String("All")) {
        condition += QStringLiteral(" AND engine_name=?");
        values.append(engine);
    }
    const QString direction = sortColumn == 0 && order == Qt::AscendingOrder ? "ASC" : "DESC";
    const QStringList expected = storedRows(condition, values, QStringLiteral("nup_time %1, id %1").arg(direction));

    DialogDetail dialog;
    open(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    tree(dialog)->setCurrentItem(findItem(tree(dialog), url));
    engines(dialog)->setCurrentIndex(engines(dialog)->findText(engine));
    QAbstractItemModel *model = table(dialog)->model();
    if (sortColumn >= 0)
        table(dialog)->sortByColumn(sortColumn, order);
    QVERIFY(model->rowCount() < expected.size());
    SqliteSteps steps(m_db->db()->database());
    readsInBatches(model, expected, steps, 0);
}

void TestHistoryDialog::largeProfileFullBatches_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QString>("engine");
    QTest::newRow("small share, newest first") << "share" << -1 << Qt::AscendingOrder << "All";
    QTest::newRow("small share, Google, newest first") << "share" << -1 << Qt::AscendingOrder << "Google";
    QTest::newRow("small share, date ascending") << "share" << 0 << Qt::AscendingOrder << "All";
    QTest::newRow("small share, Google, date descending") << "share" << 0 << Qt::DescendingOrder << "Google";
    QTest::newRow("days between blocks, newest first") << "blocks" << -1 << Qt::AscendingOrder << "All";
    QTest::newRow("days between blocks, Google, date ascending") << "blocks" << 0 << Qt::AscendingOrder << "Google";
    QTest::newRow("70 entries, newest first") << "entries" << -1 << Qt::AscendingOrder << "All";
    QTest::newRow("70 entries, date ascending") << "entries" << 0 << Qt::AscendingOrder << "All";
    QTest::newRow("all 438 entries, newest first") << "all entries" << -1 << Qt::AscendingOrder << "All";
    QTest::newRow("all 438 entries, date ascending") << "all entries" << 0 << Qt::AscendingOrder << "All";
}

// A large profile whose rows are for some days a small share of the file's
// rows, checked together with many other profiles, or whose days lie between
// blocks of thousands of other profiles' rows, or a profile checked on more
// catalogue entries than one statement merges: each batch, scroll after
// scroll, holds a full batch of its rows (or what is left of them), in order,
// whatever lies between them.
void TestHistoryDialog::largeProfileFullBatches()
{
    QFETCH(QString, layout);
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QString, engine);
    const QDate today(2024, 3, 31);
    QString error;
    // The profile's rows and the others' alone.
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects")));
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    const QString url = RankFixtureGenerator::profileUrl(0);
    if (layout == QLatin1String("blocks")) {
        // 2,000 checks a day from 08:00, and every day from 12:00 a block of
        // 4,500 checks of another profile.
        const RankFixtureGenerator profile({1, 200, 10, 11, 0, 0, 0}, today);
        QVERIFY2(profile.write(m_db->db()->database(), &error), qPrintable(error));
        QVERIFY2(RankFixtureGenerator::writeNoonBlocks(m_db->db()->database(), QStringLiteral("www.other.example.com"),
                                                       4500, &error),
                 qPrintable(error));
        // Rows of an entry without an area or an engine stay in their places.
        QVERIFY(
            m_db->exec(QStringLiteral("UPDATE engines SET language = NULL WHERE pro_url=? AND id % 97 = 0"), {url}));
        QVERIFY(
            m_db->exec(QStringLiteral("UPDATE engines SET engine_name = NULL WHERE pro_url=? AND id % 89 = 0"), {url}));
    } else if (layout == QLatin1String("share")) {
        // 200 checks a day; for three days in the middle, each beside a
        // hundred other profiles' checks of the same time.
        const RankFixtureGenerator profile({1, 40, 5, 101, 0, 0, 0}, today);
        QVERIFY2(profile.write(m_db->db()->database(), &error), qPrintable(error));
        QVERIFY(m_db->exec(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
                "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, pro_url) "
                "SELECT keyword_id, engine_name, language, nup_rank, '', nup_time, 'www.other' || i || "
                "'.example.com' FROM engines CROSS JOIN n WHERE nup_time BETWEEN ? AND ?"),
            {today.addDays(-52).toString(Qt::ISODate), today.addDays(-49).toString(Qt::ISODate)}));
    } else if (layout == QLatin1String("entries")) {
        const RankFixtureGenerator profile({1, 10, 70, 3, 0, 0, 0}, today);
        QVERIFY2(profile.write(m_db->db()->database(), &error), qPrintable(error));
    } else {
        const RankFixtureGenerator profile({1, 2, 438, 12, 0, 0, 0}, today);
        QVERIFY2(profile.write(m_db->db()->database(), &error), qPrintable(error));
        QCOMPARE(profile.entries().size(), 438);
    }
    if (layout == QLatin1String("share") || layout == QLatin1String("blocks"))
        QVERIFY(m_db->value(QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=?"), {url}).toInt() > 20000);
    const bool all = engine == QLatin1String("All");
    const QString condition = all ? QStringLiteral("pro_url=?") : QStringLiteral("pro_url=? AND engine_name=?");
    const QVariantList values = all ? QVariantList{url} : QVariantList{url, engine};
    const QStringList expected =
        storedRows(condition, values,
                   sortColumn == 0 && order == Qt::AscendingOrder ? QStringLiteral("nup_time ASC, id ASC")
                                                                  : QStringLiteral("nup_time DESC, id DESC"));
    const int entries =
        m_db->value(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT engine_name, language FROM engines WHERE "
                                   "%1)")
                        .arg(condition),
                    values)
            .toInt();

    // As the profile item reads them, from the first batch on.
    SqliteSteps steps(m_db->db()->database());
    {
        RankRowsModel rows(condition, values, false, nullptr, true);
        if (sortColumn >= 0) {
            steps.take();
            rows.sort(sortColumn, order);
        }
        readsInBatches(&rows, expected, steps, entries);
    }
    // The window opens on the chart of the first keyword, a line per entry.
    if (QTest::currentTestFailed() || layout == QLatin1String("all entries"))
        return;

    // And in the window, scroll after scroll.
    DialogDetail dialog;
    open(dialog);
    tree(dialog)->setCurrentItem(findItem(tree(dialog), url));
    engines(dialog)->setCurrentIndex(engines(dialog)->findText(engine));
    QAbstractItemModel *model = table(dialog)->model();
    if (sortColumn >= 0)
        table(dialog)->sortByColumn(sortColumn, order);
    steps.take();
    readsInBatches(model, expected, steps, entries);
}

void TestHistoryDialog::entriesOfOddValues_data()
{
    // Per row i of 3,000, three rows to a time: its engine and area.
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("area");
    const QList<std::pair<const char *, std::pair<QString, QString>>> files{
        {"area in Latin-1 bytes",
         {"'Google'", "CASE i % 3 WHEN 0 THEN CAST(X'4DFC6E6368656E' AS TEXT) WHEN 1 THEN CAST(X'436166E9' AS TEXT) "
                      "ELSE 'USA_English' END"}},
        {"engine in Latin-1 bytes",
         {"CASE i % 3 WHEN 0 THEN CAST(X'47FC676C65' AS TEXT) WHEN 1 THEN 'Google' ELSE CAST(X'59E1686F6F' AS TEXT) "
          "END",
          "'USA_English'"}},
        {"area NULL beside ''",
         {"CASE WHEN i % 6 < 3 THEN 'Google' ELSE 'Yahoo' END",
          "CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'USA_English' END"}},
        {"engine NULL beside ''",
         {"CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'Google' END",
          "CASE i % 6 WHEN 5 THEN 'UK_English' ELSE 'USA_English' END"}},
        {"area as a blob",
         {"'Google'", "CASE i % 3 WHEN 0 THEN X'5553415F456E676C697368' WHEN 1 THEN 'USA_English' ELSE 'UK_English' "
                      "END"}},
    };
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    const QList<std::pair<const char *, std::pair<int, Qt::SortOrder>>> orders{
        {"newest first", {-1, Qt::AscendingOrder}},
        {"date ascending", {0, Qt::AscendingOrder}},
        {"date descending", {0, Qt::DescendingOrder}}};
    for (const auto &[file, entry] : files) {
        for (const auto &[name, order] : orders) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(file), QLatin1String(name))))
                << entry.first << entry.second << order.first << order.second;
        }
    }
}

// A profile's entries whose engine or area is stored as another program may
// have left it: in bytes that are not UTF-8, as a blob, NULL beside ''. Each
// entry's rows show in their places from the first screen on.
void TestHistoryDialog::entriesOfOddValues()
{
    QFETCH(QString, engine);
    QFETCH(QString, area);
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    QVERIFY(m_db->exec(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                       "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, pro_url) "
                       "SELECT 'k' || (i % 40), %1, %2, i, '', "
                       "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 3 * 10) || ' minutes'), ? FROM n")
            .arg(engine, area),
        {kSite}));
    const QString direction = sortColumn == 0 && order == Qt::AscendingOrder ? "ASC" : "DESC";
    const QStringList expected =
        storedRows(QStringLiteral("pro_url=?"), {kSite}, QStringLiteral("nup_time %1, id %1").arg(direction));
    QCOMPARE(expected.size(), 3000);

    SqliteSteps steps(m_db->db()->database());
    RankRowsModel model(QStringLiteral("pro_url=?"), {kSite}, false, nullptr, true);
    if (sortColumn >= 0) {
        steps.take();
        model.sort(sortColumn, order);
    }
    readsInBatches(&model, expected, steps, 6);
}

void TestHistoryDialog::rowsWithoutTimeInBatches_data()
{
    QTest::addColumn<bool>("keyword");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<Qt::SortOrder>("order");
    for (const bool keyword : {false, true}) {
        const QString item = keyword ? QStringLiteral("keyword") : QStringLiteral("profile");
        QTest::newRow(qPrintable(item + QStringLiteral(", newest first"))) << keyword << -1 << Qt::AscendingOrder;
        QTest::newRow(qPrintable(item + QStringLiteral(", date ascending"))) << keyword << 0 << Qt::AscendingOrder;
        QTest::newRow(qPrintable(item + QStringLiteral(", date descending"))) << keyword << 0 << Qt::DescendingOrder;
    }
}

// A file whose rank table does not declare the time NOT NULL, as older files
// may not, with a profile of more rows without a time than a batch holds:
// those rows too are read a batch at a time, in the place SQLite gives NULL,
// at a cost their own rows set, not a newer profile's many rows without a
// time.
void TestHistoryDialog::rowsWithoutTimeInBatches()
{
    QFETCH(bool, keyword);
    QFETCH(int, sortColumn);
    QFETCH(Qt::SortOrder, order);
    const QString file = m_db->env().path() + QStringLiteral("/older.db");
    QVERIFY(RankDbFixture::writeFile(
        file, {QStringLiteral("CREATE TABLE engines(id INTEGER PRIMARY KEY AUTOINCREMENT, keyword_id VARCHAR(100) "
                              "NOT NULL, engine_name VARCHAR(10), language VARCHAR(20), lup_rank INTEGER, lup_url "
                              "VARCHAR(100), lup_time VARCHAR(20), nup_rank INTEGER, nup_url VARCHAR(100), nup_time "
                              "VARCHAR(20), pro_url VARCHAR(100))"),
               // 3,000 rows on three entries, every fifth without a time.
               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                              "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, "
                              "pro_url) SELECT 'k' || (i % 2), CASE i % 3 WHEN 0 THEN 'Yahoo' ELSE 'Google' END, "
                              "CASE i % 3 WHEN 1 THEN 'UK_English' ELSE 'USA_English' END, i, '', CASE WHEN i % 5 = 0 "
                              "THEN NULL ELSE strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i / 3 * 10) || "
                              "' minutes') END, '") +
                   kSite + QStringLiteral("' FROM n"),
               // A newer profile's 40,000 rows, half of them without a time.
               QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
                              "INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_url, nup_time, "
                              "pro_url) SELECT 'n' || (i % 2), 'Google', 'USA_English', i, '', CASE WHEN i % 2 = 0 "
                              "THEN NULL ELSE strftime('%Y-%m-%d %H:%M:%S', '2024-02-01', '+' || i || ' minutes') "
                              "END, 'https://newer.example/' FROM n")}));
    QVERIFY(m_db->reopen(file));
    const QString condition = keyword ? QStringLiteral("pro_url=? AND keyword_id=?") : QStringLiteral("pro_url=?");
    const QVariantList values = keyword ? QVariantList{kSite, QStringLiteral("k0")} : QVariantList{kSite};
    const QString direction = sortColumn == 0 && order == Qt::AscendingOrder ? "ASC" : "DESC";
    const QStringList expected = storedRows(condition, values, QStringLiteral("nup_time %1, id %1").arg(direction));
    QVERIFY(m_db->value(QStringLiteral("SELECT count(*) FROM engines WHERE %1 AND nup_time IS NULL").arg(condition),
                        values)
                .toInt() > RankRowsModel::kBatchRows);

    SqliteSteps steps(m_db->db()->database());
    RankRowsModel model(condition, values, false, nullptr, !keyword);
    if (sortColumn >= 0) {
        steps.take();
        model.sort(sortColumn, order);
    }
    readsInBatches(&model, expected, steps, 3);
}

void TestHistoryDialog::sortWithTimesOfAnotherForm_data()
{
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::newRow("Rank ascending") << Qt::AscendingOrder;
    QTest::newRow("Rank descending") << Qt::DescendingOrder;
}

// Half the rows hold a time in another form than "yyyy-MM-dd hh:mm:ss", as an
// older version or an import left them: some falling between usual times of
// one day, some after all of them, some repeated. A click on "Rank" orders
// rows of one rank newest first by their time texts, as the shell does.
void TestHistoryDialog::sortWithTimesOfAnotherForm()
{
    QFETCH(Qt::SortOrder, order);
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    const QDateTime first(QDate(2023, 1, 1), QTime(7, 0));
    const QStringList forms{"yyyy-MM-dd hh:mm:ss.z", "yyyy-MM-ddThh:mm:ss", "yyyy-M-d h:mm", "yyyy/MM/dd hh:mm:ss",
                            "yyyy-MM-dd hh:mm:ss 'ü'"};
    QVERIFY(m_db->db()->database().transaction());
    for (int i = 0; i < 1200; ++i) {
        const QDateTime time = first.addSecs(i / 3 * 1800);
        const QString text = i % 2 == 0 ? time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                        : time.addMSecs(i % 10 * 100).toString(forms.at(i / 2 % forms.size()));
        addRow(QStringLiteral("k%1").arg(i % 40), i % 3 == 0 ? kGoogle : kYahoo, text, i % 7 - 1);
    }
    QVERIFY(
        m_db->addRankRow(kSite, QStringLiteral("k1"), kGoogle, QString(QLatin1String("")), QString(QLatin1String(""))));
    QVERIFY(m_db->db()->database().commit());
    const QString direction = order == Qt::AscendingOrder ? "ASC" : "DESC";
    const QStringList expected =
        storedRows(QStringLiteral("pro_url=?"), {kSite},
                   QStringLiteral("ifnull(nup_rank, -9223372036854775807) %1, nup_time DESC, id DESC").arg(direction));

    DialogDetail dialog;
    open(dialog);
    tree(dialog)->setCurrentItem(tree(dialog)->topLevelItem(0));
    engines(dialog)->setCurrentIndex(0);
    QAbstractItemModel *model = table(dialog)->model();
    table(dialog)->sortByColumn(5, order);
    QVERIFY(model->rowCount() < expected.size());
    QCOMPARE(shownRows(model), expected.mid(0, model->rowCount()));
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    QCOMPARE(shownRows(model), expected);
}

void TestHistoryDialog::sortWithAFewEmptyTimes_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::newRow("Rank") << 5;
    QTest::newRow("Keyword") << 2;
}

// A few rows with an empty time, as adding keywords to several profiles
// leaves them: a click on a header needs no more memory for the other rows
// than it needs without them, and orders them as the shell does.
void TestHistoryDialog::sortWithAFewEmptyTimes()
{
    QFETCH(int, sortColumn);
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects")));
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines")));
    const RankFixtureGenerator generator({1, 50, 10, 40, 0, 0, 0});
    QString error;
    QVERIFY2(generator.write(m_db->db()->database(), &error), qPrintable(error));
    const QString url = RankFixtureGenerator::profileUrl(0);
    const int empty =
        m_db->value(QStringLiteral("SELECT count(*) FROM engines WHERE pro_url=? AND nup_time=''"), {url}).toInt();
    QVERIFY(empty > 0 && empty < 200);
    const QString column = sortColumn == 5 ? QStringLiteral("ifnull(nup_rank, -9223372036854775807)")
                                           : QStringLiteral("ifnull(keyword_id, '')");

    const auto clickPeak = [&] {
        RankRowsModel rows(QStringLiteral("pro_url=?"), {url}, false, nullptr, true);
        const qint64 before = heapNow;
        heapPeak = before;
        rows.sort(sortColumn, Qt::AscendingOrder);
        const qint64 peak = heapPeak - before;
        if (sortColumn == 5) {
            while (rows.canFetchMore(QModelIndex()))
                rows.fetchMore(QModelIndex());
            const QStringList expected =
                storedRows(QStringLiteral("pro_url=?"), {url}, column + QStringLiteral(" ASC, nup_time DESC, id DESC"));
            if (shownRows(&rows) != expected)
                return qint64(-1);
        }
        return peak;
    };
    const qint64 withEmpty = clickPeak();
    QVERIFY2(withEmpty > 0, "the rows show in another order than the shell's");
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM engines WHERE nup_time=''")));
    const qint64 without = clickPeak();
    QVERIFY(without > 0);
    QVERIFY2(withEmpty <= without + without / 50,
             qPrintable(QStringLiteral("%1 bytes at the click with %2 empty times, %3 without them")
                            .arg(withEmpty)
                            .arg(empty)
                            .arg(without)));
}

// Clicked while scrolled down, a header shows the first rows of its order,
// and only the batch they come in is read.
void TestHistoryDialog::sortShowsTheFirstRowsOfTheNewOrder()
{
    addLongHistory();
    DialogDetail dialog;
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(900, 700);
    open(dialog);
    QVERIFY(showRows(dialog, tree(dialog)->topLevelItem(0)));
    QTableView *view = table(dialog);
    QAbstractItemModel *model = view->model();
    const int batch = model->rowCount();
    QVERIFY(batch < 1008);
    // Down past the first batch, as the user scrolls.
    view->scrollToBottom();
    QTRY_VERIFY(model->rowCount() > batch);
    view->scrollToBottom();
    QVERIFY(view->rowAt(view->viewport()->height() - 1) > batch / 2);

    QHeaderView *header = view->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(5) + header->sectionSize(5) / 2, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), 5);
    QCOMPARE(view->rowAt(0), 0);
    QCOMPARE(model->index(0, 5).data().toString(), QStringLiteral("-1"));
    // Whatever the view asks for once it has laid itself out again.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCOMPARE(view->rowAt(0), 0);
    QCOMPARE(model->rowCount(), batch);
}

// Rows of one time go on past the end of a batch: none is read twice or left out.
void TestHistoryDialog::rowsOfOneTimeAcrossBatches()
{
    QStringList keywords;
    for (int i = 0; i < 700; ++i) {
        keywords.append(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')));
        addRow(keywords.constLast(), kGoogle, "2024-03-30 09:00:00", i);
    }
    DialogDetail dialog;
    open(dialog);
    tree(dialog)->setCurrentItem(tree(dialog)->topLevelItem(0));
    engines(dialog)->setCurrentIndex(engines(dialog)->findText(QStringLiteral("Google")));
    QAbstractItemModel *model = table(dialog)->model();
    QVERIFY(model->canFetchMore(QModelIndex()));
    while (model->canFetchMore(QModelIndex()))
        model->fetchMore(QModelIndex());
    const QStringList times = column(model, 0);
    QStringList shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        if (times.at(row) == QLatin1String("2024-03-30 09:00:00"))
            shown.append(model->index(row, 2).data().toString());
    }
    // The newest saved first.
    QCOMPARE(shown.first(), keywords.constLast());
    shown.sort();
    QCOMPARE(shown, QStringList{QStringLiteral("both")} + keywords);
}

void TestHistoryDialog::firstProfileWithoutKeywords()
{
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM keywords")));
    DialogDetail dialog;
    open(dialog);
    QCOMPARE(tree(dialog)->currentItem(), tree(dialog)->topLevelItem(0));
    QVERIFY(dialog.findChild<QFrame *>(QStringLiteral("graphFrame"))->isHidden());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelProKeywordInfo"))->text(),
             QStringLiteral("(<b>%1</b>) Profile Average Trends").arg(kSite.toHtmlEscaped()));
    // The profile's stored rows, for Google (present, so chosen).
    QCOMPARE(engines(dialog)->currentText(), QStringLiteral("Google"));
    QCOMPARE(table(dialog)->model()->rowCount(), 5);
}

void TestHistoryDialog::noProfile()
{
    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects")));
    DialogDetail dialog;
    open(dialog);
    QCOMPARE(tree(dialog)->topLevelItemCount(), 0);
    QCOMPARE(engines(dialog)->count(), 0);
    QVERIFY(!table(dialog)->model());
    dialog.findChild<QToolButton *>(QStringLiteral("toolButtonOneYear"))->click();
    QVERIFY(dialog.chartScene()->lines().isEmpty());
}

void TestHistoryDialog::rowClickShowsOneEntry()
{
    DialogDetail dialog;
    open(dialog);
    dialog.resize(1000, 700);
    QVERIFY(showRows(dialog, findItem(tree(dialog), QStringLiteral("Zgoogle"))));
    const auto visible = [&] { return visibleLineEntries(dialog.chartScene()); };
    // Every entry of the profile has a line, Yahoo's without points.
    QCOMPARE(visible(), (QStringList{kGoogle, kGoogleUk, kYahoo}));

    // Row 0: the United Kingdom check (same time, stored later) or the USA one.
    QTableView *view = table(dialog);
    const QModelIndex first = view->model()->index(0, 0);
    const QString entry =
        view->model()->index(0, 3).data().toString() + QLatin1Char('_') + view->model()->index(0, 4).data().toString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(first).center());
    QCOMPARE(visible(), QStringList{entry});
    // A new refresh shows every line again.
    engines(dialog)->setCurrentIndex(1);
    QCOMPARE(visible(), (QStringList{kGoogle, kGoogleUk, kYahoo}));
}

void TestHistoryDialog::rangeButtons_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("from");

    QTest::newRow("7d") << QDate(2024, 3, 5) << "toolButtonSevenDays" << 0 << QDate(2024, 2, 28);
    QTest::newRow("1m from 31 March") << QDate(2024, 3, 31) << "toolButtonOneMonth" << 1 << QDate(2024, 2, 29);
    QTest::newRow("3m from 31 May") << QDate(2024, 5, 31) << "toolButtonThreeMonths" << 2 << QDate(2024, 2, 29);
    QTest::newRow("6m from 31 August") << QDate(2023, 8, 31) << "toolButtonSixMonths" << 3 << QDate(2023, 2, 28);
    QTest::newRow("1y from 29 February") << QDate(2024, 2, 29) << "toolButtonOneYear" << 4 << QDate(2023, 2, 28);
}

void TestHistoryDialog::rangeButtons()
{
    QFETCH(QDate, today);
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(QDate, from);

    m_clock->setNow(QDateTime(today, QTime(9, 0)));
    DialogDetail dialog;
    open(dialog);
    // The period shown is the button shown as chosen: one month on opening.
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonOneMonth"});
    tree(dialog)->setCurrentItem(findItem(tree(dialog), QStringLiteral("Zgoogle")));
    dialog.findChild<QToolButton *>(button)->click();
    QCOMPARE(dialog.chartScene()->chartRange(), kind);
    QCOMPARE(dialog.chartScene()->fromDate(), from);
    QCOMPARE(dialog.chartScene()->toDate(), today);
    QCOMPARE(highlighted(dialog), QStringList{button});
    // Another keyword shows its one-month chart again.
    tree(dialog)->setCurrentItem(findItem(tree(dialog), QStringLiteral("both")));
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonOneMonth"});
}

void TestHistoryDialog::longKeywordLeavesRanksInView_data()
{
    QTest::addColumn<QString>("keyword");
    for (const auto &[name, keyword] : LongTexts::wideKeywords())
        QTest::newRow(name) << keyword;
}

void TestHistoryDialog::longKeywordLeavesRanksInView()
{
    QFETCH(QString, keyword);
    QVERIFY(m_db->db()->addKeywords({keyword}, kSite));
    addRow(keyword, kGoogle, "2024-03-30 10:00:00", 4);
    DialogDetail dialog;
    open(dialog);
    // Maximised, as it opens.
    QVERIFY(showRows(dialog, findItem(tree(dialog), keyword)));
    QTableView *view = table(dialog);
    const QHeaderView *header = view->horizontalHeader();
    const int keywordColumn = header->logicalIndex(2);
    const int rankColumn = header->logicalIndex(5);
    QCOMPARE(view->model()->headerData(rankColumn, Qt::Horizontal).toString(), QStringLiteral("Rank"));
    const auto widths = [&] {
        return QStringLiteral("keyword column %1 wide, rank column's end %2 past its start, in a table %3 wide")
            .arg(view->columnWidth(keywordColumn))
            .arg(view->columnViewportPosition(rankColumn) + view->columnWidth(rankColumn) -
                 view->columnViewportPosition(keywordColumn))
            .arg(view->viewport()->width());
    };
    // The keyword and the rank of its row show together.
    QVERIFY2(view->columnViewportPosition(rankColumn) + view->columnWidth(rankColumn) -
                     view->columnViewportPosition(keywordColumn) <=
                 view->viewport()->width(),
             qPrintable(widths()));
    QCOMPARE(QTextDocumentFragment::fromHtml(toolTipOf(view, view->model()->index(0, keywordColumn))).toPlainText(),
             keyword);

    // In a smaller window the keyword column takes at most half the table.
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(760, 560);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QVERIFY2(view->columnWidth(keywordColumn) <= view->viewport()->width() / 2, qPrintable(widths()));
}

void TestHistoryDialog::rankBesideLongTexts_data()
{
    QTest::addColumn<bool>("band");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("entry");
    for (const auto &[name, keyword] : LongTexts::wideKeywords()) {
        QTest::addRow("history, %s", name) << false << keyword << kGoogle;
        QTest::addRow("rank band, %s", name) << true << keyword << kGoogle;
    }
    // The catalogue's longest area, as a profile on every entry shows it.
    const QString longArea = QStringLiteral("Google_Saint Vincent and the Grenadines_English");
    const QString keyword = LongTexts::wideKeywords().first().second;
    QTest::newRow("history, a long area") << false << keyword << longArea;
    QTest::newRow("rank band, a long area") << true << keyword << longArea;
}

void TestHistoryDialog::rankBesideLongTexts()
{
    QFETCH(bool, band);
    QFETCH(QString, keyword);
    QFETCH(QString, entry);
    // A profile of 30 characters whose row found a page of a long address.
    const QString profile = QStringLiteral("https://www.garden-hoses.shop/");
    addProfile(profile, {keyword});
    QVERIFY(m_db->addRankRow(profile, keyword, entry, "2024-03-30 10:00:00", 4));
    QVERIFY(m_db->exec(
        QStringLiteral("UPDATE engines SET nup_url = ? WHERE keyword_id = ?"),
        {QStringLiteral("http://www.garden-hoses.shop/reels/retractable-wall-mount-hose-reel-100ft"), keyword}));

    // Both open maximised.
    std::unique_ptr<QDialog> dialog;
    QTableView *view = nullptr;
    if (band) {
        auto manager = std::make_unique<DialogProfileManager>();
        manager->show();
        emit manager->chartScene()->showTopKeywordsData(profile, entry, QDate(2024, 3, 30));
        view = qobject_cast<QTableView *>(manager->findChild<QTabWidget *>()->currentWidget());
        dialog = std::move(manager);
    } else {
        auto history = std::make_unique<DialogDetail>();
        open(*history);
        QVERIFY(showRows(*history, findItem(tree(*history), keyword)));
        view = table(*history);
        dialog = std::move(history);
    }
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(view && view->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(view->model()->rowCount(), 1);

    // The row's date and rank show whole, without a sideways scroll.
    const QHeaderView *header = view->horizontalHeader();
    const int dateColumn = header->logicalIndex(0);
    const int rankColumn = header->logicalIndex(5);
    QCOMPARE(view->model()->headerData(rankColumn, Qt::Horizontal).toString(), QStringLiteral("Rank"));
    const int left = view->columnViewportPosition(dateColumn);
    const int right = view->columnViewportPosition(rankColumn) + view->columnWidth(rankColumn);
    QVERIFY2(left >= 0 && right <= view->viewport()->width(),
             qPrintable(QStringLiteral("date from %1, rank to %2 in a table %3 wide; columns %4")
                            .arg(left)
                            .arg(right)
                            .arg(view->viewport()->width())
                            .arg([view] {
                                QStringList widths;
                                for (int column = 0; column < view->model()->columnCount(); ++column)
                                    widths << QString::number(view->columnWidth(column));
                                return widths.join(QLatin1Char(' '));
                            }())));
    for (const int column : {dateColumn, rankColumn})
        QCOMPARE(toolTipOf(view, view->model()->index(0, column)), QString());
    // The long texts it cuts, the keyword among them, show whole in their tips.
    QVERIFY(!toolTipOf(view, view->model()->index(0, header->logicalIndex(2))).isEmpty());
    for (const int place : {1, 2, 4, 6}) {
        const QModelIndex cell = view->model()->index(0, header->logicalIndex(place));
        const QString tip = toolTipOf(view, cell);
        if (!tip.isEmpty())
            QCOMPARE(QTextDocumentFragment::fromHtml(tip).toPlainText(), cell.data().toString());
    }
}

void TestHistoryDialog::cutKeywordTipWithinTheScreen_data()
{
    QTest::addColumn<QString>("keyword");
    for (const auto &[name, keyword] : LongTexts::wideKeywords())
        QTest::newRow(name) << keyword;
    QTest::newRow("markup and double spaces") << QStringLiteral("<b>bold</b> &amp;  ") + LongTexts::veryLongKeyword();
}

void TestHistoryDialog::cutKeywordTipWithinTheScreen()
{
    QFETCH(QString, keyword);
    QVERIFY(m_db->db()->addKeywords({keyword}, kSite));
    addRow(keyword, kGoogle, "2024-03-30 10:00:00", 4);
    DialogDetail dialog;
    open(dialog);
    QVERIFY(showRows(dialog, findItem(tree(dialog), keyword)));
    QTableView *view = table(dialog);
    QVERIFY(!toolTipOf(view, view->model()->index(0, view->horizontalHeader()->logicalIndex(2))).isEmpty());
    const QString shortfall = tipFallsShortOf(keyword);
    QVERIFY2(shortfall.isEmpty(), qPrintable(shortfall));
}

void TestHistoryDialog::draggedColumnStaysAcrossBatches()
{
    addLongHistory();
    DialogDetail dialog;
    open(dialog);
    QVERIFY(showRows(dialog, findItem(tree(dialog), QStringLiteral("both"))));
    QTableView *view = table(dialog);
    QHeaderView *header = view->horizontalHeader();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // As a drag of the column's edge resizes it.
    const int keywordColumn = header->logicalIndex(2);
    header->resizeSection(keywordColumn, view->viewport()->width() / 3);
    const auto widths = [view] {
        QList<int> all;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            all.append(view->columnWidth(column));
        return all;
    };
    const QList<int> before = widths();

    // Scrolled down to the end, a batch at a time.
    const int first = view->model()->rowCount();
    for (int scroll = 0; scroll < 20 && view->model()->canFetchMore(QModelIndex()); ++scroll) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QVERIFY(!view->model()->canFetchMore(QModelIndex()));
    QVERIFY(view->model()->rowCount() > first);
    // The dragged width stays, and no column widens: the row numbers' wider
    // header leaves the table a little narrower.
    const QList<int> after = widths();
    QCOMPARE(after.at(keywordColumn), before.at(keywordColumn));
    for (int column = 0; column < after.size(); ++column)
        QVERIFY2(
            after.at(column) <= before.at(column),
            qPrintable(
                QStringLiteral("column %1 from %2 to %3").arg(column).arg(before.at(column)).arg(after.at(column))));

    // And in a smaller window.
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(760, 560);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(view->columnWidth(keywordColumn), before.at(keywordColumn));
}

void TestHistoryDialog::rendered()
{
    DialogDetail dialog;
    open(dialog);
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(1100, 650);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    tree(dialog)->setCurrentItem(findItem(tree(dialog), QStringLiteral("Zgoogle")));
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("DialogDetail.png"));
    QVERIFY(dialog.grab().save(path));
    qInfo("Rendered to %s", qPrintable(path));
}

// Maximised on a screen as large as users' smaller ones.
POLLWICK_TEST_MAIN_ON_SCREENS(TestHistoryDialog, {{QStringLiteral("screen"), QRect(0, 0, 1024, 768)}})
#include "tst_historydialog.moc"

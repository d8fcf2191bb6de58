// The summary table's cells and view: the sort rules of its items, the cell
// rules of one engine result, the keyword cell's update icon, and the frozen
// keyword column (width signals, header presses, cursor moves).
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"
#include "views/KeywordsSummaryTable.h"
#include "views/SummaryCells.h"
#include "views/SummaryTableItem.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

namespace {

const QString kNoCell = QStringLiteral("<none>");

// The cells of one row: `text` in `column` (none for kNoCell), made the way
// `throughSetItemText` says, and the row's number as "#n" in the other
// column, which tells rows of equal texts apart.
QList<QStandardItem *> rowCells(const QString &text, bool throughSetItemText, int column, int row)
{
    QList<QStandardItem *> cells(2, nullptr);
    cells[1 - column] = new SummaryTableItem(QStringLiteral("#%1").arg(row));
    if (text != kNoCell) {
        SummaryTableItem *item = nullptr;
        if (throughSetItemText) {
            item = new SummaryTableItem(QString());
            item->setItemText(text);
        } else {
            item = new SummaryTableItem(text);
        }
        cells[column] = item;
    }
    return cells;
}

// A model whose column 0 is headed `keywordHeader` and whose `column` holds
// the texts.
std::unique_ptr<QStandardItemModel> columnModel(const QString &keywordHeader, const QStringList &texts,
                                                bool throughSetItemText, int column = 1)
{
    auto model = std::make_unique<QStandardItemModel>(int(texts.size()), 2);
    model->setHorizontalHeaderItem(0, new QStandardItem(keywordHeader));
    model->setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("rank")));
    for (int row = 0; row < texts.size(); ++row) {
        const QList<QStandardItem *> cells = rowCells(texts.at(row), throughSetItemText, column, row);
        for (int c = 0; c < cells.size(); ++c) {
            if (cells.at(c))
                model->setItem(row, c, cells.at(c));
        }
    }
    return model;
}

QStringList columnTexts(const QStandardItemModel &model, int column)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row, column).data().toString());
    return texts;
}

} // namespace

class TestSummaryTable : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void itemSortValue_data();
    void itemSortValue();
    void sortOrder_data();
    void sortOrder();

    void rankCell_data();
    void rankCell();
    void changeCell_data();
    void changeCell();
    void updateIcon_data();
    void updateIcon();

    void widthSignals_data();
    void widthSignals();
    void frozenViewFollows();
    void headerPressSelectsNothing();
    void oneSortArrow();
    void cursorLeavesFrozenColumn();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestSummaryTable::init()
{
    m_env = std::make_unique<TestEnvironment>();
    ProgramOptions::instance()->load();
}

void TestSummaryTable::cleanup()
{
    m_env.reset();
}

void TestSummaryTable::itemSortValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("throughSetItemText");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("number") << "12" << false << 12 << "12";
    QTest::newRow("addition ignored through setItemText") << "12 (+3)" << true << 12 << "12 (+3)";
    QTest::newRow("addition counts when constructed") << "12 (+3)" << false << 0 << "12 (+3)";
    QTest::newRow("rise") << "+5" << true << 5 << "+5";
    QTest::newRow("fall") << "-3" << true << -3 << "-3";
    QTest::newRow("not found") << "Not in 100" << false << 1000 << "Not in 100";
    QTest::newRow("failed") << "Update Failed" << false << 0 << "Update Failed";
    QTest::newRow("previous check missing") << "X" << true << 0 << "X";
    QTest::newRow("empty best rank") << "" << false << 0 << "";
}

void TestSummaryTable::itemSortValue()
{
    QFETCH(QString, text);
    QFETCH(bool, throughSetItemText);
    QFETCH(int, value);
    QFETCH(QString, shown);

    SummaryTableItem item(throughSetItemText ? QString() : text);
    if (throughSetItemText)
        item.setItemText(text);
    QCOMPARE(item.sortValue(), value);
    QCOMPARE(item.text(), shown);
}

void TestSummaryTable::sortOrder_data()
{
    QTest::addColumn<QString>("keywordHeader");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sorted");

    QTest::newRow("rank column ascending")
        << "Keywords" << 1 << int(Qt::AscendingOrder) << QStringList{"3", "Not in 100", "Update Failed", "1"}
        << QStringList{"Update Failed", "1", "3", "Not in 100"};
    QTest::newRow("rank column descending")
        << "Keywords" << 1 << int(Qt::DescendingOrder) << QStringList{"3", "Not in 100", "Update Failed", "1"}
        << QStringList{"Not in 100", "3", "1", "Update Failed"};
    QTest::newRow("changes with additions")
        << "Keywords" << 1 << int(Qt::AscendingOrder) << QStringList{"+5 (x)", "-3", "X", "12 (+3)", "0"}
        << QStringList{"-3", "X", "0", "+5 (x)", "12 (+3)"};
    QTest::newRow("keyword column by text")
        << "Keywords" << 0 << int(Qt::AscendingOrder) << QStringList{"shoes", "10 boots", "9 boots", "apple"}
        << QStringList{"10 boots", "9 boots", "apple", "shoes"};
    QTest::newRow("keyword column headed dif sorts by number")
        << "dif" << 0 << int(Qt::AscendingOrder) << QStringList{"10", "9", "-2", "100"}
        << QStringList{"-2", "9", "10", "100"};
    // Equal ranks keep their order either way; rows without a cell go last.
    const QStringList ties{"3", kNoCell, "Not in 100", "3", "", "1", kNoCell, "3", "X"};
    QTest::newRow("ties and missing cells ascending") << "Keywords" << 1 << int(Qt::AscendingOrder) << ties
                                                      << QStringList{"", "X", "1", "3", "3", "3", "Not in 100", "", ""};
    QTest::newRow("ties and missing cells descending")
        << "Keywords" << 1 << int(Qt::DescendingOrder) << ties
        << QStringList{"Not in 100", "3", "3", "3", "1", "", "X", "", ""};
    QTest::newRow("keyword column descending with ties")
        << "Keywords" << 0 << int(Qt::DescendingOrder) << QStringList{"shoe", "boot", kNoCell, "shoe", "apple", "boot"}
        << QStringList{"shoe", "shoe", "boot", "boot", "apple", ""};
}

void TestSummaryTable::sortOrder()
{
    QFETCH(QString, keywordHeader);
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sorted);

    const bool changes = QByteArray(QTest::currentDataTag()).startsWith("changes");
    auto model = columnModel(keywordHeader, texts, changes, column);
    QAbstractItemModelTester tester(model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->sort(column, Qt::SortOrder(order));
    QCOMPARE(columnTexts(*model, column), sorted);

    // Rows sorted before they go into a model come out in the model's order,
    // equal texts included.
    QList<QList<QStandardItem *>> rows;
    for (int row = 0; row < texts.size(); ++row)
        rows.append(rowCells(texts.at(row), changes, column, row));
    SummaryTableItem::sortRows(rows, column, Qt::SortOrder(order), keywordHeader);
    QStringList rowOrder;
    for (const QList<QStandardItem *> &cells : std::as_const(rows)) {
        rowOrder.append(cells.at(1 - column)->text());
        qDeleteAll(cells);
    }
    QCOMPARE(rowOrder, columnTexts(*model, 1 - column));
}

void TestSummaryTable::rankCell_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("changeDisplay");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("background"); // invalid: none
    QTest::addColumn<bool>("notice");
    QTest::addColumn<int>("alignment");

    const int centre = int(Qt::AlignCenter);
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const QColor green(62, 238, 87), yellow(218, 242, 55), orange(241, 169, 44);
    QTest::newRow("1") << 1 << false << "1" << green << false << centre;
    QTest::newRow("10") << 10 << false << "10" << green << false << centre;
    QTest::newRow("11") << 11 << false << "11" << yellow << false << centre;
    QTest::newRow("30") << 30 << false << "30" << yellow << false << centre;
    QTest::newRow("31") << 31 << false << "31" << orange << false << centre;
    QTest::newRow("not found") << 0 << false << "Not in 100" << QColor(Qt::white) << false << centre;
    QTest::newRow("failed") << -1 << false << "Update Failed" << QColor(Qt::white) << true << left;
    QTest::newRow("change display: 5") << 5 << true << "5" << QColor() << false << centre;
    QTest::newRow("change display: failed") << -1 << true << "Update Failed" << QColor() << false << centre;
}

void TestSummaryTable::rankCell()
{
    QFETCH(int, rank);
    QFETCH(bool, changeDisplay);
    QFETCH(QString, text);
    QFETCH(QColor, background);
    QFETCH(bool, notice);
    QFETCH(int, alignment);

    std::unique_ptr<SummaryTableItem> cell(SummaryCells::rankCell(rank, 100, changeDisplay));
    QCOMPARE(cell->text(), text);
    const QVariant brush = cell->data(Qt::BackgroundRole);
    QCOMPARE(brush.isValid() ? brush.value<QBrush>().color() : QColor(), background);
    QCOMPARE(!cell->icon().isNull(), notice);
    QCOMPARE(int(cell->textAlignment()), alignment);
    QCOMPARE(cell->toolTip(), rank == -1 ? QStringLiteral("Click here to see why") : QString());
}

void TestSummaryTable::changeCell_data()
{
    QTest::addColumn<int>("rank");       // R
    QTest::addColumn<int>("previous");   // L
    QTest::addColumn<int>("comparison"); // P
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour"); // invalid: the default
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("sortValue");

    const QColor red(Qt::red), green(Qt::green), black(Qt::black);
    QTest::newRow("unchanged 5") << 5 << 5 << 5 << "0" << QColor() << false << 0;
    QTest::newRow("worse 8 to 12") << 12 << 8 << 8 << "-4" << red << true << -4;
    QTest::newRow("better 9 to 3") << 3 << 9 << 9 << "+6" << green << true << 6;
    QTest::newRow("dropped out from 40") << 0 << 40 << 40 << "-60" << red << true << -60;
    QTest::newRow("newly found, previous 0 gives X") << 7 << 0 << 0 << "X" << black << true << 0;
    QTest::newRow("period day with rank 0") << 7 << 4 << 0 << "+93" << green << true << 93;
    QTest::newRow("period day without a row") << 7 << 4 << -1 << "0" << black << false << 0;
    QTest::newRow("period day without a row, previous 0") << 7 << 0 << -1 << "X" << black << true << 0;
    QTest::newRow("failed now") << -1 << 5 << 5 << "0" << black << false << 0;
    QTest::newRow("failed before") << 5 << -1 << -1 << "X" << black << true << 0;
    QTest::newRow("period: better than that day") << 3 << 20 << 10 << "+7" << green << true << 7;
}

void TestSummaryTable::changeCell()
{
    QFETCH(int, rank);
    QFETCH(int, previous);
    QFETCH(int, comparison);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    QFETCH(int, sortValue);

    std::unique_ptr<SummaryTableItem> cell(SummaryCells::changeCell(rank, previous, comparison, 100));
    QCOMPARE(cell->text(), text);
    const QVariant brush = cell->data(Qt::ForegroundRole);
    QCOMPARE(brush.isValid() ? brush.value<QBrush>().color() : QColor(), colour);
    QCOMPARE(cell->font().bold(), bold);
    QCOMPARE(cell->sortValue(), sortValue);
    QCOMPARE(int(cell->textAlignment()), int(Qt::AlignRight | Qt::AlignVCenter));
}

void TestSummaryTable::updateIcon_data()
{
    QTest::addColumn<int>("updated");
    QTest::addColumn<int>("all");
    QTest::addColumn<QString>("icon");

    QTest::newRow("all") << 3 << 3 << ":allUpdated.png";
    QTest::newRow("some") << 1 << 3 << ":partialUpdated.png";
    QTest::newRow("none") << 0 << 3 << ":noUpdated.png";
    QTest::newRow("no results at all") << 0 << 0 << ":allUpdated.png";
    QTest::newRow("more than all") << 4 << 3 << "";
}

void TestSummaryTable::updateIcon()
{
    QFETCH(int, updated);
    QFETCH(int, all);
    QFETCH(QString, icon);

    const QString path = SummaryCells::updateIconPath(updated, all);
    QCOMPARE(path, icon);
    if (!path.isEmpty())
        QVERIFY(!QIcon(path).pixmap(16).isNull());
}

void TestSummaryTable::widthSignals_data()
{
    QTest::addColumn<bool>("extraInfo");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("keywordSignals");
    QTest::addColumn<int>("extraSignals");

    QTest::newRow("keyword column") << false << 0 << 1 << 0;
    QTest::newRow("column 1 without extra info") << false << 1 << 0 << 0;
    QTest::newRow("column 1 with extra info") << true << 1 << 0 << 1;
    QTest::newRow("column 3") << true << 3 << 0 << 0;
}

void TestSummaryTable::widthSignals()
{
    QFETCH(bool, extraInfo);
    QFETCH(int, column);
    QFETCH(int, keywordSignals);
    QFETCH(int, extraSignals);

    ProgramOptions::instance()->setIsShowExtraInfoInSummaryTable(extraInfo);
    QStandardItemModel model(3, 5);
    KeywordsSummaryTable table(&model);
    QSignalSpy keyword(&table, &KeywordsSummaryTable::keywordColumnWidthChanged);
    QSignalSpy extra(&table, &KeywordsSummaryTable::extraInfoColumnWidthChanged);

    table.setColumnWidth(column, 123);
    QCOMPARE(keyword.count(), keywordSignals);
    QCOMPARE(extra.count(), extraSignals);
    if (keywordSignals)
        QCOMPARE(keyword.constFirst().constFirst().toInt(), 123);
    if (extraSignals)
        QCOMPARE(extra.constFirst().constFirst().toInt(), 123);
    // Setting the frozen view's own widths reports nothing.
    table.setFrozenKeywordColumnWidth(50);
    table.setFrozenExtraInfoColumnWidth(60);
    QCOMPARE(keyword.count(), keywordSignals);
    QCOMPARE(extra.count(), extraSignals);
}

void TestSummaryTable::frozenViewFollows()
{
    QStandardItemModel model(30, 6);
    KeywordsSummaryTable table(&model);
    table.resize(300, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    // Only column 0 shows in the frozen view, also for columns added later.
    for (int column = 1; column < 6; ++column)
        QVERIFY(table.frozenView->isColumnHidden(column));
    QVERIFY(!table.frozenView->isColumnHidden(0));
    model.insertColumns(6, 2);
    table.setColumnWidth(0, 90);
    QVERIFY(table.frozenView->isColumnHidden(7));
    QCOMPARE(table.frozenView->columnWidth(0), 90);
    QCOMPARE(table.frozenView->width(), 90);

    table.setRowHeight(4, 41);
    QCOMPARE(table.frozenView->rowHeight(4), 41);
    table.verticalScrollBar()->setValue(60);
    QCOMPARE(table.frozenView->verticalScrollBar()->value(), 60);
    // Both views share one selection.
    QCOMPARE(table.frozenView->selectionModel(), table.selectionModel());

    // One column: nothing to hide.
    QStandardItemModel single(2, 1);
    KeywordsSummaryTable narrow(&single);
    QVERIFY(!narrow.frozenView->isColumnHidden(0));
}

void TestSummaryTable::headerPressSelectsNothing()
{
    QStandardItemModel model(3, 4);
    for (int row = 0; row < 3; ++row)
        model.setItem(row, 2, new SummaryTableItem(QString::number(3 - row)));
    KeywordsSummaryTable table(&model);
    table.setSortingEnabled(true);
    table.resize(400, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    QHeaderView *header = table.horizontalHeader();
    const QPoint section(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    QVERIFY(table.selectionModel()->selectedIndexes().isEmpty());
    // The click sorts by that column.
    QCOMPARE(header->sortIndicatorSection(), 2);
    QCOMPARE(model.index(0, 2).data().toString(), header->sortIndicatorOrder() == Qt::AscendingOrder ? "1" : "3");
}

namespace {

// The sort arrows the user sees, as "column order": the frozen view's header
// covers the table's keyword column and shows that column alone.
QStringList shownArrows(const KeywordsSummaryTable &table)
{
    QStringList arrows;
    const QHeaderView *header = table.horizontalHeader();
    const QHeaderView *frozen = table.frozenView->horizontalHeader();
    const auto arrow = [](const QHeaderView *h) {
        return QStringLiteral("%1 %2").arg(h->sortIndicatorSection()).arg(h->sortIndicatorOrder());
    };
    if (header->isSortIndicatorShown() && header->sortIndicatorSection() > 0)
        arrows << arrow(header);
    if (frozen->isSortIndicatorShown() && frozen->sortIndicatorSection() == 0)
        arrows << arrow(frozen);
    return arrows;
}

} // namespace

void TestSummaryTable::oneSortArrow()
{
    QStandardItemModel model(3, 3);
    const QStringList keywords{"boots", "coats", "apples"};
    for (int row = 0; row < 3; ++row) {
        model.setItem(row, 0, new SummaryTableItem(keywords.at(row)));
        model.setItem(row, 1, new SummaryTableItem(QString::number(row + 1)));
    }
    model.setHorizontalHeaderLabels({"Keywords", "rank", "dif"});
    KeywordsSummaryTable table(&model);
    table.setSortingEnabled(true);
    table.resize(400, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    const auto click = [](QHeaderView *header, int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    QHeaderView *header = table.horizontalHeader();
    QHeaderView *keywordHeader = table.frozenView->horizontalHeader();
    QCOMPARE(shownArrows(table).size(), 1);

    click(header, 1);
    QCOMPARE(shownArrows(table), QStringList{QStringLiteral("1 %1").arg(header->sortIndicatorOrder())});

    // The keyword column's header sorts the table and takes the arrow.
    click(keywordHeader, 0);
    QVERIFY(table.selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(shownArrows(table), QStringList{QStringLiteral("0 %1").arg(Qt::AscendingOrder)});
    QCOMPARE(columnTexts(model, 0), (QStringList{"apples", "boots", "coats"}));
    QCOMPARE(table.chosenSortColumn(), 0);
    click(keywordHeader, 0);
    QCOMPARE(shownArrows(table), QStringList{QStringLiteral("0 %1").arg(Qt::DescendingOrder)});
    QCOMPARE(columnTexts(model, 0), (QStringList{"coats", "boots", "apples"}));
    QCOMPARE(table.chosenSortOrder(), Qt::DescendingOrder);

    click(header, 1);
    QCOMPARE(shownArrows(table), QStringList{QStringLiteral("1 %1").arg(header->sortIndicatorOrder())});
    QCOMPARE(table.chosenSortColumn(), 1);
}

void TestSummaryTable::cursorLeavesFrozenColumn()
{
    QStandardItemModel model(5, 12);
    KeywordsSummaryTable table(&model);
    table.resize(300, 200);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    for (int column = 0; column < 12; ++column)
        table.setColumnWidth(column, 80);

    // Column 1 lies partly under the frozen column after a sideways scroll.
    table.horizontalScrollBar()->setValue(40);
    table.setCurrentIndex(model.index(2, 2));
    table.horizontalScrollBar()->setValue(40);
    QTest::keyClick(&table, Qt::Key_Left);
    QCOMPARE(table.currentIndex().column(), 1);
    QCOMPARE(table.visualRect(table.currentIndex()).left(), table.frozenView->columnWidth(0));

    // Moving to column 0 scrolls nothing.
    const int before = table.horizontalScrollBar()->value();
    QTest::keyClick(&table, Qt::Key_Left);
    QCOMPARE(table.currentIndex().column(), 0);
    QCOMPARE(table.horizontalScrollBar()->value(), before);
}

QTEST_MAIN(TestSummaryTable)
#include "tst_summarytable.moc"

// The history dialogs' sort model and the date-marking calendar.
#include "model/SqlDb.h"
#include "support/RankDbFixture.h"
#include "views/HistorySortProxyModel.h"
#include "views/MyCalendar.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSqlQueryModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// A model of one column of values in column `column` (the others empty).
std::unique_ptr<QStandardItemModel> columnModel(int column, const QVariantList &values)
{
    auto model = std::make_unique<QStandardItemModel>(int(values.size()), 4);
    for (int row = 0; row < values.size(); ++row)
        model->setData(model->index(row, column), values.at(row));
    return model;
}

QVariantList columnOf(const QAbstractItemModel &model, int column)
{
    QVariantList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, column)));
    return values;
}

QDateTime at(const char *text)
{
    return QDateTime::fromString(QLatin1String(text), Qt::ISODate);
}

// The calendar's day cells that are painted as marked: filled green.
int markedCells(MyCalendar &calendar)
{
    auto *view = calendar.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    if (!view)
        return -1;
    const QImage image = view->viewport()->grab().toImage();
    const QAbstractItemModel *model = view->model();
    int marked = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QRect cell = view->visualRect(model->index(row, column));
            if (cell.isValid() && QColor(image.pixel(cell.topLeft() + QPoint(2, 2))) == QColor(Qt::green))
                ++marked;
        }
    }
    return marked;
}

} // namespace

class TstHistoryWidgets : public QObject
{
    Q_OBJECT

private slots:
    void sorting_data();
    void sorting();
    void filtering_data();
    void filtering();
    void sortingQueriedRankRows();
    void calendarMarksListedDays();
};

void TstHistoryWidgets::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QVariantList>("ascending");

    QTest::newRow("ranks as 64-bit integers: numbers")
        << 3 << QVariantList{qlonglong(100), qlonglong(9), qlonglong(10), qlonglong(-1)}
        << QVariantList{qlonglong(-1), qlonglong(9), qlonglong(10), qlonglong(100)};
    QTest::newRow("numbers as text: text")
        << 3 << QVariantList{QStringLiteral("100"), QStringLiteral("9"), QStringLiteral("10")}
        << QVariantList{QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("9")};
    QTest::newRow("stored times: chronological")
        << 2
        << QVariantList{QStringLiteral("2024-06-02 10:00:00"), QStringLiteral("2023-12-31 23:59:59"),
                        QStringLiteral("2024-06-02 09:00:00")}
        << QVariantList{QStringLiteral("2023-12-31 23:59:59"), QStringLiteral("2024-06-02 09:00:00"),
                        QStringLiteral("2024-06-02 10:00:00")};
    QTest::newRow("date-times") << 2 << QVariantList{at("2024-06-02T10:00:00"), at("2024-01-05T08:00:00")}
                                << QVariantList{at("2024-01-05T08:00:00"), at("2024-06-02T10:00:00")};
    QTest::newRow("column 1: by the address word")
        << 1
        << QVariantList{QStringLiteral("zed <b@x.com>"), QStringLiteral("amy <c@y.com>"), QStringLiteral("bob a@z.com"),
                        QStringLiteral("a plain text")}
        << QVariantList{QStringLiteral("a plain text"), QStringLiteral("bob a@z.com"), QStringLiteral("zed <b@x.com>"),
                        QStringLiteral("amy <c@y.com>")};
    QTest::newRow("column 0: whole texts")
        << 0
        << QVariantList{QStringLiteral("zed <b@x.com>"), QStringLiteral("amy <c@y.com>"), QStringLiteral("bob a@z.com")}
        << QVariantList{QStringLiteral("amy <c@y.com>"), QStringLiteral("bob a@z.com"),
                        QStringLiteral("zed <b@x.com>")};
}

void TstHistoryWidgets::sorting()
{
    QFETCH(int, column);
    QFETCH(QVariantList, values);
    QFETCH(QVariantList, ascending);

    auto source = columnModel(column, values);
    HistorySortProxyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setDynamicSortFilter(true);
    proxy.setSourceModel(source.get());
    proxy.sort(column, Qt::AscendingOrder);
    QCOMPARE(columnOf(proxy, column), ascending);
}

void TstHistoryWidgets::filtering_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDate>("minimum");
    QTest::addColumn<QDate>("maximum");
    QTest::addColumn<QStringList>("shown"); // column 0 of the rows shown

    QTest::newRow("no filter: every row")
        << QString() << QDate() << QDate()
        << QStringList{QStringLiteral("red shoes"), QStringLiteral("blue hats"), QStringLiteral("green socks")};
    QTest::newRow("a match in column 0 or 1")
        << QStringLiteral("shoes|Bing") << QDate() << QDate()
        << QStringList{QStringLiteral("red shoes"), QStringLiteral("green socks")};
    QTest::newRow("no match anywhere") << QStringLiteral("boots") << QDate() << QDate() << QStringList{};
    QTest::newRow("the minimum day itself is out")
        << QString() << QDate(2024, 6, 2) << QDate() << QStringList{QStringLiteral("green socks")};
    QTest::newRow("the maximum day itself is out")
        << QString() << QDate() << QDate(2024, 6, 2) << QStringList{QStringLiteral("red shoes")};
    QTest::newRow("both bounds") << QString() << QDate(2024, 6, 1) << QDate(2024, 6, 3)
                                 << QStringList{QStringLiteral("blue hats")};
}

void TstHistoryWidgets::filtering()
{
    QFETCH(QString, pattern);
    QFETCH(QDate, minimum);
    QFETCH(QDate, maximum);
    QFETCH(QStringList, shown);

    QStandardItemModel source(0, 3);
    const QList<QStringList> rows{
        {QStringLiteral("red shoes"), QStringLiteral("Google"), QStringLiteral("2024-06-01 10:00:00")},
        {QStringLiteral("blue hats"), QStringLiteral("Yahoo"), QStringLiteral("2024-06-02 23:59:59")},
        {QStringLiteral("green socks"), QStringLiteral("Bing"), QStringLiteral("2024-06-03 00:00:00")}};
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : row)
            items.append(new QStandardItem(text));
        source.appendRow(items);
    }
    HistorySortProxyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setDynamicSortFilter(true);
    proxy.setSourceModel(&source);
    proxy.setFilterRegularExpression(pattern);
    proxy.setFilterMinimumDate(minimum);
    proxy.setFilterMaximumDate(maximum);
    QStringList texts;
    for (const QVariant &value : columnOf(proxy, 0))
        texts.append(value.toString());
    QCOMPARE(texts, shown);
}

void TstHistoryWidgets::sortingQueriedRankRows()
{
    // As the history dialogs feed it: rank rows read by a query model, whose
    // SQLite driver gives ranks as 64-bit integers.
    RankDbFixture fixture;
    const QString url = QStringLiteral("www.a.com");
    for (const auto &row :
         {qMakePair(QStringLiteral("2024-06-01 10:00:00"), 10), qMakePair(QStringLiteral("2024-06-02 10:00:00"), 100),
          qMakePair(QStringLiteral("2024-06-03 10:00:00"), 9)})
        QVERIFY(
            fixture.addRankRow(url, QStringLiteral("k"), QStringLiteral("Google_USA_English"), row.first, row.second));
    QSqlQueryModel source;
    source.setQuery(QStringLiteral("SELECT keyword_id, engine_name, nup_time, nup_rank FROM engines ORDER BY id"),
                    fixture.db()->database());
    QCOMPARE(source.rowCount(), 3);
    HistorySortProxyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    proxy.setDynamicSortFilter(true);
    proxy.setSourceModel(&source);
    proxy.sort(3, Qt::DescendingOrder);
    QCOMPARE(columnOf(proxy, 3), (QVariantList{qlonglong(100), qlonglong(10), qlonglong(9)}));
    proxy.sort(2, Qt::AscendingOrder);
    QCOMPARE(columnOf(proxy, 3), (QVariantList{qlonglong(10), qlonglong(100), qlonglong(9)}));
}

void TstHistoryWidgets::calendarMarksListedDays()
{
    MyCalendar calendar;
    calendar.setFirstDayOfWeek(Qt::Monday);
    calendar.setSelectedDate(QDate(2024, 5, 15));
    calendar.resize(400, 300);
    calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calendar));
    QCOMPARE(markedCells(calendar), 0);

    // May 2024 shows 29 April to 9 June. Marked: 10 May and the neighbouring
    // months' 29 April and 2 June; not the selected 15 May, not a day written
    // without leading zeros, not a day off the page.
    calendar.setDates({QStringLiteral("2024-05-10"), QStringLiteral("2024-05-15"), QStringLiteral("2024-04-29"),
                       QStringLiteral("2024-06-02"), QStringLiteral("2024-5-20"), QStringLiteral("2024-08-01")});
    QCOMPARE(markedCells(calendar), 3);
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("tst_historywidgets_calendar.png"));
    QVERIFY(calendar.grab().save(path));
    qInfo("Calendar rendered to %s", qPrintable(path));

    // Once another day is selected, the listed one shows its mark.
    calendar.setSelectedDate(QDate(2024, 5, 16));
    QCOMPARE(markedCells(calendar), 4);

    calendar.setDates({});
    QCOMPARE(markedCells(calendar), 0);
}

QTEST_MAIN(TstHistoryWidgets)
#include "tst_historywidgets.moc"

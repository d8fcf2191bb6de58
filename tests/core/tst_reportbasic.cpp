// The basic PDF report's layout: column widths, captions, where each result
// of a keyword row lands, the change texts and the index table's counts.

#include "core/Report.h"
#include "core/ReportLayout.h"

#include <QTest>

class TestReportBasic : public QObject
{
    Q_OBJECT

private slots:
    void entryColumns_data();
    void entryColumns();
    void captions();
    void cellSlots_data();
    void cellSlots();
    void changeText_data();
    void changeText();
    void indexArithmetic();
};

void TestReportBasic::entryColumns_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("width");
    QTest::newRow("none: keyword column alone") << 0 << 0;
    QTest::newRow("one") << 1 << 451;
    QTest::newRow("two") << 2 << 225;
    QTest::newRow("seven") << 7 << 64;
    QTest::newRow("twenty-five") << 25 << 18;
}

void TestReportBasic::entryColumns()
{
    QFETCH(int, entries);
    QFETCH(int, width);
    QCOMPARE(ReportLayout::basicEntryColumnWidth(ReportLayout::kA4Width, entries), width);
}

void TestReportBasic::captions()
{
    const QStringList six{"Google", "Bing", "Yahoo", "Ask", "AOL", "Google UK"};
    QCOMPARE(ReportLayout::basicDetailCaptions("Keyword", six), QStringList{"Keyword"} + six);
    QCOMPARE(ReportLayout::basicDetailCaptions("Term", six + QStringList{"Bing UK"}),
             (QStringList{"Term", "#1", "#2", "#3", "#4", "#5", "#6", "#7"}));
    QCOMPARE(ReportLayout::basicDetailCaptions("Keyword", {}), QStringList{"Keyword"});
}

void TestReportBasic::cellSlots_data()
{
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("cells");
    QTest::newRow("one per entry") << QList<int>{1, 2, 3} << QList<int>{0, 1, 2};
    QTest::newRow("first entry without result") << QList<int>{2, 3} << QList<int>{1, 2};
    QTest::newRow("gap in the middle") << QList<int>{1, 3} << QList<int>{0, 2};
    QTest::newRow("two days, no gap") << QList<int>{1, 1, 2, 2} << QList<int>{0, 1, 2, 3};
    // The second day of a jumped-to entry takes the next cell, not the same.
    QTest::newRow("two days after a gap") << QList<int>{2, 2, 3} << QList<int>{1, 2, 3};
    QTest::newRow("entry not listed takes the next cell") << QList<int>{1, 0, 3} << QList<int>{0, 1, 2};
    QTest::newRow("no results") << QList<int>{} << QList<int>{};
}

void TestReportBasic::cellSlots()
{
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, cells);
    QCOMPARE(ReportLayout::basicCellSlots(columns), cells);
}

void TestReportBasic::changeText_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("lastRank");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");
    const QColor none;
    QTest::newRow("up 4") << 8 << 12 << 12 << "+4" << QColor(Qt::green);
    QTest::newRow("down 4") << 12 << 8 << 8 << "-4" << QColor(Qt::red);
    QTest::newRow("same rank") << 7 << 7 << 7 << QString() << none;
    QTest::newRow("newly found after 0") << 5 << 0 << 0 << "X" << QColor(Qt::black);
    QTest::newRow("earlier failed") << 5 << -1 << -1 << QString() << none;
    QTest::newRow("lost from the results") << 0 << 40 << 40 << "-60" << QColor(Qt::red);
    QTest::newRow("newest failed") << -1 << 40 << 40 << QString() << none;
    // Against a day without a row (read as 0): found now counts from 100.
    QTest::newRow("days ago without row") << 5 << 0 << 9 << "+95" << QColor(Qt::green);
    QTest::newRow("days ago, own earlier 0") << 5 << 0 << 0 << "X" << QColor(Qt::black);
    QTest::newRow("days ago, own earlier failed") << 5 << 3 << -1 << "X" << QColor(Qt::black);
}

void TestReportBasic::changeText()
{
    QFETCH(int, rank);
    QFETCH(int, earlier);
    QFETCH(int, lastRank);
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const ReportLayout::ChangeText change =
        ReportLayout::basicChangeText(ReportCore::computeChange(rank, earlier), lastRank);
    QCOMPARE(change.text, text);
    if (!text.isEmpty())
        QCOMPARE(change.color, color);
}

void TestReportBasic::indexArithmetic()
{
    // 20 entries fit above the lower rule of an A4 index page, 29 on a page
    // that continues the table from the top.
    QCOMPARE(ReportLayout::basicIndexRowsFitting(ReportLayout::kBasicIndexTop, ReportLayout::kA4Height), 20);
    QCOMPARE(ReportLayout::basicIndexRowsFitting(ReportLayout::kBasicDetailTop, ReportLayout::kA4Height), 29);
    QCOMPARE(ReportLayout::basicIndexRowsFitting(900, 1000), 1);
    QCOMPARE(ReportLayout::basicNotInTop100(25, 3, 4, 5), 13);
    // More rows in the bands than keywords (keywords removed since): not negative.
    QCOMPARE(ReportLayout::basicNotInTop100(2, 3, 0, 0), 0);
}

QTEST_MAIN(TestReportBasic)
#include "tst_reportbasic.moc"

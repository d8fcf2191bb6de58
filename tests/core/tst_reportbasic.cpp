// The basic PDF report's layout: column widths, captions, where each result
// of a keyword row lands, the change texts and the index table's counts.

#include "catalogue/CatalogueLookups.h"
#include "catalogue/EngineCatalogue.h"
#include "core/Report.h"
#include "core/ReportLayout.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/LongTexts.h"
#include "support/ModalBoxAnswerer.h"
#include "support/PdfFile.h"
#include "support/RankDbFixture.h"
#include "support/ReportFixture.h"
#include "support/TestClock.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kSite = QStringLiteral("http://basic.test/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_United Kingdom_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
const QDate kDay(2015, 4, 13);

using Row = ReportFixture::Row;

QString keywordName(int i)
{
    return QStringLiteral("kw%1").arg(i, 2, 10, QLatin1Char('0'));
}

bool hasWord(const QString &text, const QString &word)
{
    return text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(word))));
}

QString outputPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// A keyword's rank on an entry and the rank before it: the ranks 1, 9, 10,
// 99, 100 and not found, the changes +99, -99, none and "X".
struct RankCase
{
    int rank;
    int previous;
    QString change;
};
const QList<RankCase> kRankCases{{1, 100, "+99"}, {9, 9, ""},      {10, 0, "X"},
                                 {99, 99, ""},    {100, 1, "-99"}, {0, 1, "-99"}};
// Keyword k (from 0) on entry e (from 0) shows case (k + e) % 6: every entry
// column holds every case.
const RankCase &rankCase(int keyword, int entry)
{
    return kRankCases.at((keyword + entry) % kRankCases.size());
}

// The height of the words of an 8-point text, about 9 points: a number
// drawn smaller is no longer read at a glance.
constexpr qreal kLegibleHeight = 9;

// Empty when `box` (device pixels) holds `text` as one word, or nothing for
// an empty text, whole inside it and read at a glance; else what is wrong.
QString oneWordIn(const QList<PdfFile::Word> &words, const QRectF &box, const QString &text)
{
    QStringList read;
    for (const PdfFile::Word &word : PdfFile::wordsIn(words, box)) {
        read << word.text;
        if (word.box.height() < kLegibleHeight)
            return QStringLiteral("\"%1\" is %2 points high").arg(word.text).arg(word.box.height());
    }
    if (read != (text.isEmpty() ? QStringList() : QStringList{text}))
        return QStringLiteral("\"%1\" read for \"%2\"").arg(read.join(QLatin1String(" | ")), text);
    return PdfFile::wholeIn(words, box, text);
}

} // namespace

class TestReportBasic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entryColumns_data();
    void entryColumns();
    void entryBlocks_data();
    void entryBlocks();
    void captions();
    void cellSlots_data();
    void cellSlots();
    void changeText_data();
    void changeText();
    void indexArithmetic();
    void monthlyWindows_data();
    void monthlyWindows();
    void monthlyPlacement();
    void monthlyPages();

    void indexAndDetailPages();
    void pageCounts_data();
    void pageCounts();
    void detailCells_data();
    void detailCells();
    void monthlyBlocks_data();
    void monthlyBlocks();
    void monthlyTallPage();
    void longTextsStayWhole_data();
    void longTextsStayWhole();
    void ranksStayWhole_data();
    void ranksStayWhole();
    void unwritableFolder();
    void groupReports_data();
    void groupReports();
    void groupReportFailures();

private:
    QString folder() const { return m_db->env().filePath(QStringLiteral("reports")); }
    void configure(Report &report);
    // Groups "Brand" (alpha), "Products" (beta) and "a/b" (delta); gamma in none.
    void addGroupedProfile();
    // Every cell of the detail pages under its entry's caption, each once.
    void checkDetailCells(const QList<PdfFile::Page> &pages, int pageWidth, const QStringList &keywords, int entries);
    // Every cell of each keyword's lines on the monthly page, in entry order.
    void checkMonthlyCells(const QList<PdfFile::Page> &pages, const QStringList &keywords, int entries);

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    QObject m_owner;
};

void TestReportBasic::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(kDay, QTime(18, 0)));
    QVERIFY(QDir().mkpath(folder()));
    ProgramOptions *options = ProgramOptions::instance();
    options->setKprfText(QStringLiteral("Keyword Position Report For"));
    options->setIsEnableGroupEngineMode(false);
    options->setAddMoreDataInReportForMonthsAgo(false);
    options->setIsUseSimpleNameForAutoReport(false);
}

void TestReportBasic::cleanup()
{
    qDeleteAll(m_owner.children());
    m_clock.reset();
    m_db.reset();
}

void TestReportBasic::configure(Report &report)
{
    report.setProfile(ReportFixture::loadProfile(kSite, &m_owner));
    report.setDateRange(kDay, kDay);
    report.setRankRange(0, 100);
    report.setReportExportDir(folder());
}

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

void TestReportBasic::entryBlocks_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("perBlock");
    QTest::addColumn<int>("blocks");
    QTest::addColumn<int>("width");
    QTest::newRow("none") << 794 << 0 << 0 << 1 << 0;
    QTest::newRow("one: one table") << 794 << 1 << 1 << 1 << 451;
    QTest::newRow("seven: one table") << 794 << 7 << 7 << 1 << 64;
    QTest::newRow("eight: 4 + 4") << 794 << 8 << 4 << 2 << 112;
    QTest::newRow("twelve: 6 + 6") << 794 << 12 << 6 << 2 << 75;
    QTest::newRow("25: 7 + 7 + 7 + 4") << 794 << 25 << 7 << 4 << 64;
    QTest::newRow("the whole catalogue") << 794 << 438 << 7 << 63 << 64;
    // The monthly page, 800 points wide.
    QTest::newRow("monthly, eleven: one line") << 1067 << 11 << 11 << 1 << 65;
    QTest::newRow("monthly, 25: 9 + 9 + 7") << 1067 << 25 << 9 << 3 << 80;
}

// Up to the entries whose columns keep 64 pixels, one table as ever; past
// that, tables of as many columns as the tables need, each column the same.
void TestReportBasic::entryBlocks()
{
    QFETCH(int, pageWidth);
    QFETCH(int, entries);
    QFETCH(int, perBlock);
    QFETCH(int, blocks);
    QFETCH(int, width);
    const ReportLayout::BasicBlocks layout = ReportLayout::basicBlocks(pageWidth, entries);
    QCOMPARE(layout.perBlock, perBlock);
    QCOMPARE(layout.count, blocks);
    QCOMPARE(layout.columnWidth, width);
    int total = 0;
    for (int b = 0; b < blocks; ++b)
        total += layout.entriesIn(b, entries);
    QCOMPARE(total, entries);
    if (entries == 0)
        return;
    QCOMPARE(layout.place(0), qMakePair(0, 0));
    QCOMPARE(layout.place(entries - 1), qMakePair(blocks - 1, entries - 1 - (blocks - 1) * perBlock));
    // A later day's cell past the last entry stays in the last table.
    QCOMPARE(layout.place(entries + 1), qMakePair(blocks - 1, entries + 1 - (blocks - 1) * perBlock));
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

void TestReportBasic::monthlyWindows_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("back");
    QTest::addColumn<QDate>("first");
    QTest::newRow("the period itself") << QDate(2015, 4, 13) << 0 << QDate(2015, 4, 13);
    QTest::newRow("31 March to February") << QDate(2015, 3, 31) << 1 << QDate(2015, 2, 28);
    QTest::newRow("leap February") << QDate(2016, 3, 31) << 1 << QDate(2016, 2, 29);
    QTest::newRow("over the year's turn") << QDate(2016, 1, 31) << 2 << QDate(2015, 11, 30);
    QTest::newRow("eleven months back") << QDate(2016, 12, 31) << 11 << QDate(2016, 1, 31);
}

void TestReportBasic::monthlyWindows()
{
    QFETCH(QDate, start);
    QFETCH(int, back);
    QFETCH(QDate, first);
    // Both ends move from the period as set, not from the previous block.
    QCOMPARE(ReportLayout::monthlyBlockWindow(start, start, back), qMakePair(first, first));
    QCOMPARE(ReportLayout::monthlyBlockWindow(start, start.addDays(1), back).second, start.addDays(1).addMonths(-back));
}

void TestReportBasic::monthlyPlacement()
{
    // Two rows, then a block without rows, then one row. The counter counts
    // every title like a row of 42, so the block after an empty one starts
    // lower than the empty block's title alone would need.
    const ReportLayout::MonthlyPlacement placement = ReportLayout::monthlyPlacement({2, 0, 1});
    QCOMPARE(placement.titleBaselines, (QList<int>{180, 306, 336}));
    QCOMPARE(placement.rowTops, (QList<QList<int>>{{180, 234}, {}, {336}}));
    QCOMPARE(placement.bottom, 378);
    // Titles only: stacked 30 apart.
    QCOMPARE(ReportLayout::monthlyPlacement({0, 0}).titleBaselines, (QList<int>{180, 210}));
    QCOMPARE(ReportLayout::monthlyPlacement({0, 0}).bottom, 210);
    // Two keywords of three lines each: the first keyword's lines follow each
    // other, the gap comes before the second keyword.
    const ReportLayout::MonthlyPlacement lines = ReportLayout::monthlyPlacement({6}, 3);
    QCOMPARE(lines.rowTops, (QList<QList<int>>{{180, 222, 264, 318, 360, 402}}));
    QCOMPARE(lines.bottom, 444);
}

void TestReportBasic::monthlyPages()
{
    // A layout that fits: one page as tall as the single-page rule gives.
    const ReportLayout::MonthlyPlacement small = ReportLayout::monthlyPlacement({2, 0, 1});
    const QList<ReportLayout::MonthlyPage> one = ReportLayout::monthlyPages(small);
    QCOMPARE(one.size(), 1);
    QCOMPARE(one.first().offset, 0);
    QCOMPARE(one.first().height, 378 + 30);
    QCOMPARE(ReportLayout::monthlyPages(ReportLayout::monthlyPlacement({})).first().height, 180);

    // Pages of at most 1,000 pixels: no row or title is cut, no page is
    // taller, a title stays with its first row, every row is on some page.
    for (const QList<int> &blocks : {QList<int>{60, 60, 60}, QList<int>{0, 30, 0, 0, 45}, QList<int>{21, 1, 21, 1}}) {
        const ReportLayout::MonthlyPlacement placement = ReportLayout::monthlyPlacement(blocks);
        const QList<ReportLayout::MonthlyPage> pages = ReportLayout::monthlyPages(placement, 1000);
        QVERIFY(pages.size() > 1);
        const auto pageOf = [&pages](int y) {
            int p = 0;
            while (p + 1 < pages.size() && y >= pages.at(p + 1).from)
                ++p;
            return p;
        };
        for (const auto &page : pages)
            QVERIFY(page.height <= 1000);
        for (int b = 0; b < blocks.size(); ++b) {
            const int titleTop = placement.titleBaselines.at(b) - 30;
            const int p = pageOf(titleTop);
            QVERIFY(titleTop - pages.at(p).offset >= 0);
            if (blocks.at(b) > 0)
                QCOMPARE(pageOf(placement.rowTops.at(b).first()), p);
            for (const int top : placement.rowTops.at(b)) {
                const auto &page = pages.at(pageOf(top));
                QVERIFY(top - page.offset >= 100);
                QVERIFY2(top + 42 - page.offset <= page.height - 30, qPrintable(QString::number(top)));
            }
        }
    }
}

void TestReportBasic::indexAndDetailPages()
{
    // 25 keywords on three entries: Google ranks 1 to 25 (each 4 up since
    // the check before), Bing 40 for all, Yahoo not found for the first five.
    QStringList names;
    for (int i = 1; i <= 25; ++i)
        names << keywordName(i);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, names));
    const QString time = kDay.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
    for (int i = 1; i <= 25; ++i) {
        QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keywordName(i), kGoogle, time, i, i + 4, ""}));
        QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keywordName(i), kBing, time, 40, 40, ""}));
        if (i <= 5)
            QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keywordName(i), kYahoo, time, 0, 0, ""}));
    }
    // A row of the day after stays out of the counts.
    QVERIFY(ReportFixture::addRow(
        *m_db, kSite, Row{keywordName(1), kGoogle, kDay.addDays(1).toString("yyyy-MM-dd 00:00:00"), 1, 1, ""}));

    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    // One keyword not selected: the index still counts it, the details skip it.
    names.removeOne(keywordName(3));
    report.setKeywords(names);
    QVERIFY(report.doBasicKeywordsExport());
    QCOMPARE(answerer.count(), 0);
    const QString file = report.getExportFile();
    QCOMPARE(QFileInfo(file).dir().path(), folder());
    QVERIFY2(QFileInfo(file).fileName().contains(QLatin1String("(Basic)")), qPrintable(file));

    // Index page, a full detail page of 20 rows, a page of the last four.
    QCOMPARE(PdfFile::pageCount(file), 3);
    const QString index = PdfFile::pageText(file, 1);
    // The title wraps rather than running off the page.
    QVERIFY2(index.simplified().contains(QStringLiteral("Keyword Position Report For http://basic.test/")),
             qPrintable(index));
    QVERIFY(index.contains(QStringLiteral("Keyword Position Overview (2015-04-13)")));
    const auto rowOf = [&index](const QString &entry) {
        const QString line = index.split(QLatin1Char('\n')).filter(engineDisplayName(entry)).value(0);
        return line.mid(line.indexOf(engineDisplayName(entry)) + engineDisplayName(entry).size()).simplified();
    };
    QCOMPARE(rowOf(kGoogle), QStringLiteral("10 15 0 0"));
    QCOMPARE(rowOf(kBing), QStringLiteral("0 0 25 0"));
    QCOMPARE(rowOf(kYahoo), QStringLiteral("0 0 0 25"));

    const QString first = PdfFile::pageText(file, 2);
    const QString last = PdfFile::pageText(file, 3);
    for (const QString &caption : {engineDisplayName(kGoogle), engineDisplayName(kBing)})
        QVERIFY(first.contains(caption));
    QVERIFY(hasWord(first, keywordName(21)));
    QVERIFY(!hasWord(first, keywordName(3)));
    QVERIFY(!hasWord(first, keywordName(22)));
    QVERIFY(hasWord(first, QStringLiteral("+4")));
    for (int i = 22; i <= 25; ++i)
        QVERIFY(hasWord(last, keywordName(i)));
    QVERIFY(!hasWord(last, keywordName(21)));
    PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportbasic_index.png")));
    PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportbasic_details.png")));
}

void TestReportBasic::pageCounts_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("keywords");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("lastDetailCaption");
    // Where that caption's column lies on the last page: its position after
    // the keyword column and its width.
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<int>("columnWidth");
    QTest::newRow("no entries: keyword column alone") << 0 << 2 << 0 << 2 << "Keyword" << 0 << 0;
    QTest::newRow("no keywords: index and an empty grid") << 1 << 0 << 0 << 2 << "" << 0 << 0;
    QTest::newRow("six entries are named") << 6 << 1 << 0 << 2 << "" << 0 << 0;
    QTest::newRow("seven entries are numbered") << 7 << 1 << 0 << 2 << "#7" << 6 << 64;
    // Past seven entries the columns go on in tables of their own, 7 + 7 + 6.
    QTest::newRow("twenty entries fill the index page") << 20 << 1 << 0 << 4 << "#20" << 5 << 64;
    // 7 + 7 + 7 + 4.
    QTest::newRow("index of 25 entries continues on a page") << 25 << 1 << 0 << 6 << "#25" << 3 << 64;
    QTest::newRow("several days: index without table") << 1 << 21 << 2 << 3 << "" << 0 << 0;
}

void TestReportBasic::pageCounts()
{
    QFETCH(int, entries);
    QFETCH(int, keywords);
    QFETCH(int, days);
    QFETCH(int, pages);
    QFETCH(QString, lastDetailCaption);
    QFETCH(int, lastColumn);
    QFETCH(int, columnWidth);
    QStringList names;
    for (int i = 1; i <= keywords; ++i)
        names << keywordName(i);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, names + QStringList{"spare"}));
    const QString time = kDay.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
    for (int e = 1; e <= entries; ++e) {
        const QString entry = QStringLiteral("Google_Area%1_English").arg(e);
        QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"spare", entry, time, e, e, ""}));
    }
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setDateRange(kDay, kDay.addDays(days));
    report.setKeywords(names);
    QVERIFY(report.doBasicKeywordsExport());
    const QString file = report.getExportFile();
    QCOMPARE(PdfFile::pageCount(file), pages);
    const QString index = PdfFile::pageText(file, 1);
    QCOMPARE(index.contains(QLatin1String("In Top 10")), days == 0);
    const QString details = PdfFile::pageText(file, pages);
    QVERIFY(hasWord(details, QStringLiteral("Keyword")));
    if (!lastDetailCaption.isEmpty()) {
        // Whole in its own column.
        const QRectF column =
            entries == 0 ? QRectF(70, 120, 203, 30) : QRectF(273 + columnWidth * lastColumn, 120, columnWidth, 30);
        QCOMPARE(PdfFile::wholeIn(PdfFile::words(file, pages), column, lastDetailCaption), QString());
    } else {
        QVERIFY(!hasWord(details, QStringLiteral("#1")));
    }
    if (entries == 25) {
        // The entries past the twentieth are listed on the next page, under
        // the table's header again.
        const QString more = PdfFile::pageText(file, 2);
        QVERIFY(more.contains(QLatin1String("In Top 10")));
        QVERIFY(more.contains(QLatin1String("#21: ")) && more.contains(QLatin1String("#25: ")));
        QVERIFY(!index.contains(QLatin1String("#21: ")) && index.contains(QLatin1String("#20: ")));
        PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportbasic_indexmore.png")));
    }
}

void TestReportBasic::detailCells_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("hidden");
    QTest::addColumn<bool>("block");
    QTest::newRow("as stored") << "" << QStringList{"alpha", "+4", "40", "beta", "X"} << QStringList{} << true;
    QTest::newRow("rank outside the band") << "band" << QStringList{"alpha", "8", "+4"} << QStringList{"40"} << true;
    QTest::newRow("colour blocks hidden") << "no blocks" << QStringList{"+4"} << QStringList{} << false;
    QTest::newRow("group engine mode leaves grouped out")
        << "groups" << QStringList{"alpha", "+4"} << QStringList{"beta"} << true;
    // No row seven days before: compared with "not found", own earlier 0 still "X".
    QTest::newRow("seven days ago without row") << "dif" << QStringList{"+92", "X"} << QStringList{"+4"} << true;
}

void TestReportBasic::detailCells()
{
    QFETCH(QString, mode);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, hidden);
    QFETCH(bool, block);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"alpha", "beta"}));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE keywords SET groupname=? WHERE keyword_name=?"), {"Brand", "beta"}));
    const QString time = kDay.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
    QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"alpha", kGoogle, time, 8, 12, ""}));
    QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"alpha", kBing, time, 40, 40, ""}));
    QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"beta", kGoogle, time, 5, 0, ""}));
    ProgramOptions::instance()->setIsEnableGroupEngineMode(mode == QLatin1String("groups"));

    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords({"alpha", "beta"});
    if (mode == QLatin1String("band"))
        report.setRankRange(1, 30);
    report.setHideColorBlockInTable(mode == QLatin1String("no blocks"));
    if (mode == QLatin1String("dif"))
        report.setDifValue(7);
    QVERIFY(report.doBasicKeywordsExport());
    const QString file = report.getExportFile();
    const QString details = PdfFile::pageText(file, 2);
    for (const QString &text : shown)
        QVERIFY2(hasWord(details, text), qPrintable(text + QLatin1Char('\n') + details));
    for (const QString &text : hidden)
        QVERIFY2(!hasWord(details, text), qPrintable(text + QLatin1Char('\n') + details));
    // The rank block of alpha on Google: green, or the page's white.
    const QString png = m_db->env().filePath(QStringLiteral("details.png"));
    QVERIFY(PdfFile::renderPage(file, 2, png));
    const QColor cell = QImage(png).pixelColor(70 + 203 + 10, 150 + 10);
    QCOMPARE(cell == QColor(Qt::white), !block);
}

void TestReportBasic::monthlyBlocks_data()
{
    QTest::addColumn<int>("months");
    QTest::addColumn<bool>("keywords");
    QTest::newRow("the period alone") << 0 << true;
    QTest::newRow("one month back from 31 March") << 1 << true;
    QTest::newRow("no keywords: the titles alone") << 1 << false;
}

void TestReportBasic::monthlyBlocks()
{
    QFETCH(int, months);
    QFETCH(bool, keywords);
    const QDate day(2015, 3, 31);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, keywords ? QStringList{"alpha", "beta"} : QStringList{}));
    QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"alpha", kGoogle, "2015-03-31 10:00:00", 3, 3, ""}));
    // The block one month back is the last day of February.
    QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"alpha", kGoogle, "2015-02-28 10:00:00", 9, 9, ""}));
    ProgramOptions::instance()->setAddMoreDataInReportForMonthsAgo(true);
    ProgramOptions::instance()->setMonthsAgoForAddMoreData(months);
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setDateRange(day, day);
    report.setKeywords({"alpha", "beta"});
    QVERIFY(report.doBasicKeywordsExport());
    const QString file = report.getExportFile();
    QCOMPARE(PdfFile::pageCount(file), 1);
    const QSizeF size = PdfFile::pageSize(file);
    QVERIFY2(qAbs(size.width() - 800) < 2, qPrintable(QString::number(size.width())));
    // Two rows of a block and its title are wholly on the page; no index.
    // Without keywords a small page of the stacked titles.
    const int blocks = months + 1;
    const int rows = keywords ? 2 : 0;
    QVERIFY2(size.height() * 96 / 72 >= 150 + blocks * (30 + rows * 42), qPrintable(QString::number(size.height())));
    if (!keywords)
        QVERIFY2(size.height() * 96 / 72 <= 150 + blocks * 30 + 60, qPrintable(QString::number(size.height())));
    const QString text = PdfFile::pageText(file, 1);
    QVERIFY(!text.contains(QLatin1String("In Top 10")));
    QVERIFY(text.contains(QLocale().toString(day, QStringLiteral("MMM yyyy"))));
    QCOMPARE(text.contains(QLocale().toString(QDate(2015, 2, 28), QStringLiteral("MMM yyyy"))), months == 1);
    QCOMPARE(hasWord(text, QStringLiteral("9")), months == 1 && keywords);
    QCOMPARE(text.count(QLatin1String("beta")), keywords ? blocks : 0);
    if (keywords)
        PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportbasic_monthly%1.png").arg(months)));
}

void TestReportBasic::monthlyTallPage()
{
    // 60 keywords in 12 monthly blocks: taller than 14,400 points on one page.
    QStringList names;
    for (int i = 1; i <= 60; ++i)
        names << keywordName(i);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, names));
    QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keywordName(60), kGoogle, "2015-04-13 10:00:00", 3, 3, ""}));
    ProgramOptions::instance()->setAddMoreDataInReportForMonthsAgo(true);
    ProgramOptions::instance()->setMonthsAgoForAddMoreData(11);
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords(names);
    QVERIFY(report.doBasicKeywordsExport());
    const QString file = report.getExportFile();
    const int pages = PdfFile::pageCount(file);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
    QStringList titles;
    for (int b = 0; b <= 11; ++b)
        titles << QLocale().toString(kDay.addMonths(-b), QStringLiteral("MMM yyyy"));
    QString all;
    qreal total = 0;
    for (int p = 1; p <= pages; ++p) {
        const QSizeF size = PdfFile::pageSize(file, p);
        QVERIFY(qAbs(size.width() - 800) < 2);
        QVERIFY2(size.height() <= 14400, qPrintable(QString::number(size.height())));
        total += size.height();
        const QString text = PdfFile::pageText(file, p);
        // A page that goes on with a block opens with that block's month.
        const QString first = text.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        QVERIFY2(titles.contains(first), qPrintable(first));
        all += text;
    }
    QVERIFY(total > 14400);
    // Every keyword once per block, the block titles once each, nothing cut.
    for (const QString &name : {keywordName(1), keywordName(31), keywordName(60)})
        QCOMPARE(all.count(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name))), 12);
    QCOMPARE(all.count(QLocale().toString(QDate(2014, 5, 13), QStringLiteral("MMM yyyy"))), 1);
    QVERIFY(hasWord(all, QStringLiteral("3")));
    PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportbasic_monthlymore.png")));
}

void TestReportBasic::longTextsStayWhole_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("picture");
    QTest::newRow("long site") << "http://www.alpha-shop.example/garden-furniture/outdoor-living-and-patio/"
                               << "garden furniture sets for small balconies"
                               << "long";
    // 119 and 65 characters: whole on the lines their boxes have room for.
    QTest::newRow("address with a query")
        << LongTexts::kQueryAddress << LongTexts::kLongTailKeyword.toUpper() << "query";
}

// A long site and six entries, one of a long name, in columns of 75 pixels:
// the title, the overview, every caption and cell read whole in their boxes.
void TestReportBasic::longTextsStayWhole()
{
    QFETCH(QString, site);
    QFETCH(QString, keyword);
    QFETCH(QString, picture);
    const QStringList entries{
        "Yahoo_Malaysia_Malay", "Google_United Kingdom_English", kBing, kYahoo, "AOL_United Kingdom_English", kGoogle};
    QVERIFY(ReportFixture::addProfile(*m_db, site, {keyword}));
    const QString time = kDay.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
    for (int e = 0; e < entries.size(); ++e)
        QVERIFY(ReportFixture::addRow(*m_db, site, Row{keyword, entries.at(e), time, 100 - e, 12, ""}));
    Report report;
    configure(report);
    report.setProfile(ReportFixture::loadProfile(site, &m_owner));
    report.setKeywords({keyword});
    QVERIFY(report.doBasicKeywordsExport());
    const QString file = report.getExportFile();
    PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportbasic_%1_index.png").arg(picture)));
    PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportbasic_%1_details.png").arg(picture)));
    QCOMPARE(PdfFile::pageCount(file), 2);
    QCOMPARE(PdfFile::offPage(file), QString());
    const int w = report.getPageWidth();

    const QList<PdfFile::Word> index = PdfFile::words(file, 1);
    // The title above the overview band.
    QCOMPARE(PdfFile::wholeIn(index, QRectF(70, 120, w - 139, 150),
                              QStringLiteral("Keyword Position Report For %1").arg(site.trimmed())),
             QString());
    QCOMPARE(
        PdfFile::wholeIn(index, QRectF(70, 270, w - 139, 30), QStringLiteral("Keyword Position Overview (2015-04-13)")),
        QString());
    qreal x = 70;
    for (const auto &[caption, width] : {std::pair<QString, int>{"Search Engine", 253},
                                         {"In Top 10", 100},
                                         {"In Top 30", 100},
                                         {"In Top 100", 100},
                                         {"Not In 100", 100}}) {
        QCOMPARE(PdfFile::wholeIn(index, QRectF(x, 370, width, 30), caption), QString());
        x += width;
    }
    const QList<PdfFile::Word> details = PdfFile::words(file, 2);
    QCOMPARE(PdfFile::wholeIn(details, QRectF(70, 120, 203, 30), QStringLiteral("Keyword")), QString());
    QCOMPARE(PdfFile::wholeIn(details, QRectF(70, 150, 203, 42), keyword), QString());
    const int c = ReportLayout::basicEntryColumnWidth(w, static_cast<int>(entries.size()));
    for (int e = 0; e < entries.size(); ++e) {
        const QString name = engineDisplayName(entries.at(e));
        QVERIFY(!name.isEmpty());
        QCOMPARE(
            PdfFile::wholeIn(index, QRectF(70, 400 + 30 * e, 253, 30), QStringLiteral("#%1: %2").arg(e + 1).arg(name)),
            QString());
        QCOMPARE(PdfFile::wholeIn(details, QRectF(273 + c * e, 120, c, 30), name), QString());
        // The rank and its change, each in its half of the column.
        const qreal half = c / 2;
        QCOMPARE(PdfFile::wholeIn(details, QRectF(273 + c * e, 150, c - half, 42), QString::number(100 - e)),
                 QString());
        QCOMPARE(PdfFile::wholeIn(details, QRectF(273 + c * e + half, 150, c - half - 3, 42),
                                  QString::number(12 - (100 - e))),
                 QString());
    }
}

void TestReportBasic::ranksStayWhole_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("entries");
    const int all = static_cast<int>(searchEngineList().size());
    for (const int n : {1, 6, 9, 12, 25, all})
        QTest::addRow("%d entries", n) << "pages" << n;
    for (const int n : {12, 25, all})
        QTest::addRow("monthly, %d entries", n) << "monthly" << n;
    QTest::addRow("group report, 25 entries") << "group" << 25;
}

// However many entries a profile has, every rank and change reads whole, at
// a size read at a glance, in its own cell.
void TestReportBasic::ranksStayWhole()
{
    QFETCH(QString, layout);
    QFETCH(int, entries);
    const QStringList list = searchEngineList().mid(0, entries);
    QStringList names;
    for (int k = 1; k <= kRankCases.size(); ++k)
        names << keywordName(k);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, names));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE projects SET engines=?, groupname='Brand' WHERE pro_url=?"),
                       {list.join(QLatin1Char(',')), kSite}));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE keywords SET groupname='Brand'")));
    const QString time = kDay.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
    QVERIFY(m_db->exec(QStringLiteral("BEGIN")));
    for (int k = 0; k < names.size(); ++k) {
        for (int e = 0; e < entries; ++e) {
            const RankCase &rc = rankCase(k, e);
            QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{names.at(k), list.at(e), time, rc.rank, rc.previous, ""}));
        }
    }
    QVERIFY(m_db->exec(QStringLiteral("COMMIT")));
    ProgramOptions::instance()->setAddMoreDataInReportForMonthsAgo(layout == QLatin1String("monthly"));
    ProgramOptions::instance()->setMonthsAgoForAddMoreData(0);

    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords(names);
    QVERIFY(layout == QLatin1String("group") ? report.doBasicGroupReport() : report.doBasicKeywordsExport());
    const QString file = report.getExportFile();
    QVERIFY(QFileInfo::exists(file));
    QCOMPARE(answerer.count(), 0);
    const int pages = PdfFile::pageCount(file);
    PdfFile::renderPage(file, pages,
                        outputPath(QStringLiteral("tst_reportbasic_ranks_%1%2.png").arg(layout).arg(entries)));
    QCOMPARE(PdfFile::offPage(file), QString());
    const QList<PdfFile::Page> read = PdfFile::pages(file);
    QCOMPARE(read.size(), pages);
    if (layout == QLatin1String("monthly"))
        checkMonthlyCells(read, names, entries);
    else
        checkDetailCells(read, report.getPageWidth(), names, entries);
}

void TestReportBasic::checkDetailCells(const QList<PdfFile::Page> &pages, int pageWidth, const QStringList &keywords,
                                       int entries)
{
    QSet<QPair<int, int>> cells;
    for (int p = 1; p <= pages.size(); ++p) {
        const QList<PdfFile::Word> &words = pages.at(p - 1).words;
        if (!PdfFile::wholeIn(words, QRectF(70, 120, 203, 30), QStringLiteral("Keyword")).isEmpty())
            continue;
        // The entries' columns, by the captions "#1", "#2"... over them; up to
        // six entries the captions are their names, in columns of (w - 343) / n.
        QMap<int, qreal> middles;
        if (entries <= 6) {
            const qreal c = (pageWidth - 343) / entries;
            for (int e = 0; e < entries; ++e)
                middles.insert(e, 273 + c * e + c / 2);
        } else {
            static const QRegularExpression number(QStringLiteral("^#(\\d+)$"));
            for (const PdfFile::Word &caption : PdfFile::wordsIn(words, QRectF(273, 120, pageWidth - 273, 30))) {
                const QRegularExpressionMatch match = number.match(caption.text);
                QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("page %1: caption %2").arg(p).arg(caption.text)));
                middles.insert(match.captured(1).toInt() - 1, caption.box.center().x() * 96 / 72);
            }
        }
        QVERIFY2(!middles.isEmpty(), qPrintable(QStringLiteral("page %1").arg(p)));
        const int c = middles.size() > 1
                          ? qRound((middles.last() - middles.first()) / (middles.lastKey() - middles.firstKey()))
                          : qRound(2 * (middles.first() - 273));
        const int half = c / 2;
        for (const PdfFile::Word &name : PdfFile::wordsIn(words, QRectF(70, 150, 203, 42 * 20))) {
            const int k = static_cast<int>(keywords.indexOf(name.text));
            QVERIFY2(k >= 0, qPrintable(name.text));
            const int top = 150 + 42 * static_cast<int>((name.box.center().y() * 96 / 72 - 150) / 42);
            for (auto it = middles.cbegin(); it != middles.cend(); ++it) {
                const int e = it.key();
                const int left = qRound(it.value() - c / 2.0);
                const QString where = QStringLiteral("page %1, %2, entry %3").arg(p).arg(name.text).arg(e + 1);
                if (entries > 6)
                    QCOMPARE(PdfFile::wholeIn(words, QRectF(left, 120, c, 30), QStringLiteral("#%1").arg(e + 1)),
                             QString());
                const RankCase &rc = rankCase(k, e);
                const QString rank = oneWordIn(words, QRectF(left, top, c - half, 42), QString::number(rc.rank));
                QVERIFY2(rank.isEmpty(), qPrintable(where + QLatin1String(": ") + rank));
                const QString change = oneWordIn(words, QRectF(left + half, top, c - half - 3, 42), rc.change);
                QVERIFY2(change.isEmpty(), qPrintable(where + QLatin1String(": ") + change));
                QVERIFY2(!cells.contains({k, e}), qPrintable(where + QLatin1String(" twice")));
                cells.insert({k, e});
            }
        }
    }
    QCOMPARE(cells.size(), keywords.size() * entries);
}

void TestReportBasic::checkMonthlyCells(const QList<PdfFile::Page> &pages, const QStringList &keywords, int entries)
{
    // Each keyword's cells in reading order over its lines, the lines in page
    // order, from the top.
    QList<QStringList> read(keywords.size());
    for (const PdfFile::Page &page : pages) {
        const QList<PdfFile::Word> &words = page.words;
        const qreal height = page.size.height() * 96 / 72;
        for (const PdfFile::Word &name : PdfFile::wordsIn(words, QRectF(70, 0, 203, height))) {
            const int k = static_cast<int>(keywords.indexOf(name.text));
            if (k < 0)
                continue;
            const qreal middle = name.box.center().y() * 96 / 72;
            const QList<PdfFile::Word> line = PdfFile::wordsIn(words, QRectF(273, middle - 21, 2000, 42));
            for (int i = 0; i < line.size(); ++i) {
                const PdfFile::Word &word = line.at(i);
                read[k] << word.text;
                QVERIFY2(word.box.height() >= kLegibleHeight, qPrintable(word.text));
                // Each whole and apart from the next.
                if (i + 1 < line.size())
                    QVERIFY2(word.box.right() <= line.at(i + 1).box.left() + 0.5,
                             qPrintable(word.text + QLatin1Char(' ') + line.at(i + 1).text));
            }
        }
    }
    for (int k = 0; k < keywords.size(); ++k) {
        QStringList expected;
        for (int e = 0; e < entries; ++e) {
            const RankCase &rc = rankCase(k, e);
            expected << QString::number(rc.rank);
            if (!rc.change.isEmpty())
                expected << rc.change;
        }
        QCOMPARE(read.at(k), expected);
    }
}

void TestReportBasic::unwritableFolder()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"alpha"}));
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setReportExportDir(DbSeams::pathUnderRegularFile(m_db->env().path(), QStringLiteral("reports")));
    QVERIFY(!report.doBasicKeywordsExport());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().value(0).title, QStringLiteral("Invalid File Name!"));
    QVERIFY(!QFileInfo::exists(report.getExportFile()));
}

void TestReportBasic::addGroupedProfile()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"alpha", "beta", "gamma", "delta"}));
    QVERIFY(
        m_db->exec(QStringLiteral("UPDATE projects SET groupname=? WHERE pro_url=?"), {"Brand#Products#a/b#", kSite}));
    const QList<QPair<QString, QString>> members{{"alpha", "Brand"}, {"beta", "Products"}, {"delta", "a/b"}};
    for (const auto &member : members)
        QVERIFY(m_db->exec(QStringLiteral("UPDATE keywords SET groupname=? WHERE keyword_name=?"),
                           {member.second, member.first}));
    const QString time = kDay.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
    for (const QString &keyword : QStringList{"alpha", "beta", "gamma", "delta"})
        QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keyword, kGoogle, time, 7, 7, ""}));
}

void TestReportBasic::groupReports_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("one file per group") << "";
    // Each group keeps its own file although the names are short.
    QTest::newRow("simple names") << "simple";
    QTest::newRow("monthly layout") << "monthly";
    QTest::newRow("group engine mode: no rows") << "groups";
}

void TestReportBasic::groupReports()
{
    QFETCH(QString, mode);
    addGroupedProfile();
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsUseSimpleNameForAutoReport(mode == QLatin1String("simple"));
    options->setAddMoreDataInReportForMonthsAgo(mode == QLatin1String("monthly"));
    options->setMonthsAgoForAddMoreData(0);
    options->setIsEnableGroupEngineMode(mode == QLatin1String("groups"));
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    QVERIFY(report.doBasicGroupReport());
    QCOMPARE(answerer.count(), 0);

    // Three files right in the folder; "a/b" made no sub-folder.
    const QStringList files = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(files.size(), 3);
    const QMap<QString, QString> rows{
        {"(Basic-Brand)", "alpha"}, {"(Basic-Products)", "beta"}, {"(Basic-a_b)", "delta"}};
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QStringList matching = files.filter(it.key());
        QCOMPARE(matching.size(), 1);
        const QString file = QDir(folder()).filePath(matching.first());
        QVERIFY(QFileInfo(file).isFile());
        const int pages = PdfFile::pageCount(file);
        QCOMPARE(pages, mode == QLatin1String("monthly") ? 1 : 2);
        const QString text = PdfFile::pageText(file, pages);
        if (pages == 2) {
            // Every group's index page is the overview of the whole profile:
            // all four keywords at rank 7 on Google.
            const QString index = PdfFile::pageText(file, 1);
            const QString line = index.split(QLatin1Char('\n')).filter(engineDisplayName(kGoogle)).value(0);
            QVERIFY2(line.simplified().endsWith(QLatin1String(" 4 0 0 0")), qPrintable(line));
        }
        // Only the group's own keyword; gamma has no group and no file.
        for (const QString &keyword : QStringList{"alpha", "beta", "gamma", "delta"}) {
            const bool shown = keyword == it.value() && mode != QLatin1String("groups");
            QVERIFY2(hasWord(text, keyword) == shown, qPrintable(keyword + QLatin1Char('\n') + text));
        }
    }
    QVERIFY(report.getExportFile().contains(QLatin1String("(Basic-a_b)")));
}

void TestReportBasic::groupReportFailures()
{
    ModalBoxAnswerer answerer;
    {
        // No groups: no file, no message, the export file as it was.
        QVERIFY(ReportFixture::addProfile(*m_db, QStringLiteral("http://plain.test/"), {"solo"}));
        Report report;
        report.setProfile(ReportFixture::loadProfile(QStringLiteral("http://plain.test/"), &m_owner));
        report.setDateRange(kDay, kDay);
        report.setReportExportDir(folder());
        QVERIFY(report.doBasicGroupReport());
        QVERIFY(report.getExportFile().isEmpty());
        QVERIFY(QDir(folder()).isEmpty());
        QCOMPARE(answerer.count(), 0);
    }
    // A folder that cannot hold files: every group fails, one message names them all.
    addGroupedProfile();
    Report report;
    configure(report);
    report.setReportExportDir(DbSeams::pathUnderRegularFile(m_db->env().path(), QStringLiteral("reports")));
    QVERIFY(!report.doBasicGroupReport());
    QCOMPARE(answerer.count(), 1);
    const auto box = answerer.boxes().value(0);
    QCOMPARE(box.title, QStringLiteral("Invalid File Name!"));
    for (const QString &group : QStringList{"Brand", "Products", "a/b"})
        QVERIFY2(box.text.contains(group), qPrintable(box.text));
    QVERIFY(!QFileInfo::exists(report.getExportFile()));
}

QTEST_MAIN(TestReportBasic)
#include "tst_reportbasic.moc"

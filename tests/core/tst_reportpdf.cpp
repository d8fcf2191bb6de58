// The PDF reports as files a reader opens: the profile PDF with its table
// pages, the quick report's page sizes and titles, the page furniture's
// footer, texts that stay whole in their boxes, and what happens when a PDF
// cannot be written. Files are read back with poppler-utils; one page of
// each kind is rendered next to the test.

#include "catalogue/CatalogueLookups.h"
#include "core/KeywordReferences.h"
#include "core/PictureBands.h"
#include "core/Report.h"
#include "core/ReportLayout.h"
#include "model/EngineItem.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/LongTexts.h"
#include "support/ModalBoxAnswerer.h"
#include "support/PdfFile.h"
#include "support/RankDbFixture.h"
#include "support/ReportFixture.h"
#include "support/TestClock.h"

#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kSite = QStringLiteral("http://pdf.test/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_United Kingdom_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
// A site and an engine whose names are longer than the boxes were measured for.
const QString kLongSite = QStringLiteral("http://www.alpha-shop.example/garden-furniture/outdoor-living-and-patio/");
const QString kLongEngine = QStringLiteral("Yahoo_Malaysia_Malay");
const QString kLongKeyword = QStringLiteral("garden furniture sets for small balconies");
const QString kLongUrl =
    QStringLiteral("http://www.alpha-shop.example/garden-furniture/outdoor-living-and-patio/balcony-sets.html");

using Row = ReportFixture::Row;
using ReportLayout::Column;

QString rowTime(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00:00");
}

// Whole words only: "beta" must not match inside another text.
bool hasWord(const QString &text, const QString &word)
{
    return text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(word))));
}

QString outputPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString withoutSpaces(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

class TestReportPdf : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutArithmetic();
    void periodWord_data();
    void periodWord();
    void quickPageSize_data();
    void quickPageSize();
    void quickSiteText_data();
    void quickSiteText();
    void footerLines_data();
    void footerLines();
    void tableGridColumns_data();
    void tableGridColumns();
    void fittedText_data();
    void fittedText();

    void profilePdfPaging_data();
    void profilePdfPaging();
    void weekAndMonthChanges();
    void tableRowsAndReferencesAsSingleReads();
    void quickProfileAndGroupReports();
    void quickKeywordReport();
    void quickPictureReadWhole_data();
    void quickPictureReadWhole();
    void longTextsStayWhole_data();
    void longTextsStayWhole();
    void quickReportTitlesStayWhole();
    void unwritableTargets_data();
    void unwritableTargets();

private:
    void configure(Report &report, const QDate &start, const QDate &end);
    QString folder() const { return m_db->env().filePath(QStringLiteral("reports")); }
    QString pictures() const { return m_db->env().filePath(QStringLiteral("pictures")); }

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    QObject m_owner;
};

void TestReportPdf::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2015, 4, 30), QTime(18, 0)));
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(QDir().mkpath(pictures()));
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(false);
    ProgramOptions::instance()->setCompanyName(QStringLiteral("Acme Ranks"));
    ProgramOptions::instance()->setCompanyAddress(QStringLiteral("  1 Long Road  "));
    ProgramOptions::instance()->setAddressText(QStringLiteral("Address"));
}

void TestReportPdf::cleanup()
{
    ProgramOptions::instance()->setCompanyLogo(QString());
    qDeleteAll(m_owner.children());
    m_clock.reset();
    m_db.reset();
}

void TestReportPdf::configure(Report &report, const QDate &start, const QDate &end)
{
    report.setProfile(ReportFixture::loadProfile(kSite, &m_owner));
    report.setTopRankLimit(100);
    report.setDateRange(start, end);
    report.setRankRange(0, 100);
    report.setExportFormat(QStringLiteral("pdf"));
    report.setReportExportDir(folder());
    report.setQuickPictureFolder(pictures());
}

void TestReportPdf::layoutArithmetic()
{
    // The URL cell follows the week and month columns; a line is 42 high.
    QCOMPARE(ReportLayout::rankCell(1, Column::Keyword, false, 793), QRectF(70, 152, 150, 42));
    QCOMPARE(ReportLayout::rankCell(20, Column::Rank, false, 793).bottom(), 992.0);
    QCOMPARE(ReportLayout::rankCell(1, Column::Url, false, 793).left(), 325.0);
    QCOMPARE(ReportLayout::rankCell(1, Column::Url, true, 793), QRectF(395, 152, 793 - 71 - 395 + 1, 42));
    // The quick-print footer lies lower on the larger page.
    QCOMPARE(ReportLayout::footerTop(1123, false), 1028.0);
    QCOMPARE(ReportLayout::footerTop(400, true), 1123 - 100 + 15 * 1123 / 100.0);
    // Chart period kinds: a week, a month, three months, six months.
    for (const auto &[days, kind] : {std::pair{7, 0}, {8, 1}, {31, 1}, {32, 2}, {93, 2}, {94, 3}, {400, 3}})
        QCOMPARE(ReportLayout::chartRangeKind(days), kind);
}

void TestReportPdf::periodWord_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("word");
    QTest::newRow("same day") << 0 << "Weekly";
    QTest::newRow("7") << 7 << "Weekly";
    QTest::newRow("8") << 8 << "Monthly";
    QTest::newRow("31") << 31 << "Monthly";
    QTest::newRow("32") << 32 << "Quarterly";
    QTest::newRow("93") << 93 << "Quarterly";
    QTest::newRow("94") << 94 << "Yearly";
    QTest::newRow("365") << 365 << "Yearly";
    QTest::newRow("366") << 366 << "Weekly";
    QTest::newRow("end before start") << -3 << "Weekly";
}

void TestReportPdf::periodWord()
{
    QFETCH(int, days);
    QFETCH(QString, word);
    Report report;
    const QDate start(2016, 1, 1);
    report.setDateRange(start, start.addDays(days));
    QCOMPARE(report.periodWord(), word);
}

void TestReportPdf::quickPageSize_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QSizeF>("paper");
    QTest::newRow("600 x 400") << QSize(600, 400) << QSize(794, 1123) << QSizeF(675, 955);
    QTest::newRow("1001 x 1001") << QSize(1001, 1001) << QSize(1121, 1221) << QSizeF(953, 1038);
    QTest::newRow("missing picture") << QSize() << QSize(794, 1123) << QSizeF(675, 955);
}

void TestReportPdf::quickPageSize()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, page);
    QFETCH(QSizeF, paper);
    QCOMPARE(ReportLayout::quickPageSize(picture), page);
    QCOMPARE(ReportLayout::quickPaperPoints(picture), paper);
}

void TestReportPdf::quickSiteText_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("site");
    QTest::newRow("capital scheme, final slash") << " HTTP://Shop.test/ "
                                                 << "Shop.test";
    QTest::newRow("two slashes lose one") << "http://shop.test//"
                                          << "shop.test/";
    QTest::newRow("https kept") << "https://shop.test/a"
                                << "https://shop.test/a";
}

void TestReportPdf::quickSiteText()
{
    QFETCH(QString, url);
    QFETCH(QString, site);
    QCOMPARE(ReportLayout::quickSiteText(url), site);
    QCOMPARE(ReportLayout::quickPeriodText(QDate(2015, 4, 1), QDate(2015, 4, 1)), QStringLiteral("2015-04-01"));
    QCOMPARE(ReportLayout::quickPeriodText(QDate(2015, 4, 1), QDate(2015, 4, 9)),
             QStringLiteral("2015-04-01 To 2015-04-09"));
}

void TestReportPdf::footerLines_data()
{
    QTest::addColumn<QString>("addressLabel");
    QTest::addColumn<QString>("telLabel");
    QTest::addColumn<QString>("telephone");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("labels as stored") << "Address"
                                      << "Tel"
                                      << "555 01"
                                      << QStringList{"Address: 1 Long Road", "Tel: 555 01", "e-mail: a@b.test"};
    QTest::newRow("another label") << "Office"
                                   << "Phone"
                                   << "" << QStringList{"Office: 1 Long Road", "Phone: ", "e-mail: a@b.test"};
    QTest::newRow("cleared labels use the plain forms")
        << ""
        << ""
        << "" << QStringList{"Address: 1 Long Road", "Tel: ", "e-mail: a@b.test"};
}

void TestReportPdf::footerLines()
{
    QFETCH(QString, addressLabel);
    QFETCH(QString, telLabel);
    QFETCH(QString, telephone);
    QFETCH(QStringList, lines);
    ProgramOptions *options = ProgramOptions::instance();
    options->setAddressText(addressLabel);
    options->setTelText(telLabel);
    options->setCompanyTelephone(telephone);
    options->setCompanyEmail(QStringLiteral("a@b.test"));
    Report report;
    QCOMPARE(report.footerLines(), lines);
}

void TestReportPdf::tableGridColumns_data()
{
    QTest::addColumn<bool>("weekMonth");
    QTest::addColumn<int>("verticalRules");
    QTest::newRow("without week and month") << false << 5;
    QTest::newRow("with week and month") << true << 7;
}

// Counts the grid's vertical rules on a picture: columns of dark pixels that
// run the table's height.
void TestReportPdf::tableGridColumns()
{
    QFETCH(bool, weekMonth);
    QFETCH(int, verticalRules);
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(weekMonth);
    QImage page(794, 1123, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        Report report;
        report.drawRankTableGrid(&painter);
        // The grid's thin pen stays set.
        QCOMPARE(painter.pen().widthF(), 0.1);
    }
    int rules = 0;
    for (int x = 60; x < 740; ++x) {
        bool whole = true;
        for (int y = 160; y < 990 && whole; y += 7)
            whole = qGray(page.pixel(x, y)) < 255;
        rules += whole ? 1 : 0;
    }
    QCOMPARE(rules, verticalRules);
}

void TestReportPdf::fittedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<qreal>("widthShare"); // of the text's width at its size
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QString>("outcome");
    const QString date = QStringLiteral("2026-12-16");
    const QString url = QStringLiteral("http://www.alpha-shop.example/garden/furniture/outdoor");
    QTest::newRow("fits as it is") << date << 10.0 << 1.05 << 42.0 << "same";
    QTest::newRow("smaller on one line") << date << 10.0 << 0.85 << 42.0 << "smaller";
    QTest::newRow("a title keeps 60 % of its size")
        << "http://www.alpha-shop.example Report" << 25.0 << 0.8 << 81.0 << "smaller";
    QTest::newRow("two lines between words")
        << "garden furniture sets for small balconies" << 10.0 << 0.5 << 42.0 << "two lines";
    QTest::newRow("lines inside a word") << url << 10.0 << 0.5 << 42.0 << "lines";
    // A keyword cell of the basic report holds a third line at 9 points.
    QTest::newRow("a third line before eliding")
        << "Wholesale Outdoor Wicker Garden Furniture Manufacturers Worldwide" << 10.0 << 0.36 << 42.0 << "three lines";
    QTest::newRow("elided past the lines the box holds") << url << 10.0 << 0.12 << 42.0 << "elided";
    QTest::newRow("elided on the one line there is room for") << url << 10.0 << 0.5 << 15.0 << "elided";
    // Never "10" over "0", never an empty box: a number goes smaller.
    QTest::newRow("a number is never broken") << "100" << 10.0 << 0.5 << 42.0 << "whole number";
    QTest::newRow("a number is never elided") << "-99" << 10.0 << 0.1 << 42.0 << "whole number";
    QTest::newRow("a letter is never left out") << "X" << 10.0 << 0.2 << 42.0 << "whole number";
}

// The one way report texts go into their boxes: smaller, then on the lines
// the box holds, then elided in the middle, a number never cut; what is
// drawn always fits the box.
void TestReportPdf::fittedText()
{
    QFETCH(QString, text);
    QFETCH(qreal, points);
    QFETCH(qreal, widthShare);
    QFETCH(qreal, height);
    QFETCH(QString, outcome);
    QImage device(10, 10, QImage::Format_ARGB32_Premultiplied);
    QFont font;
    font.setPointSizeF(points);
    const QSizeF box(QFontMetricsF(font, &device).horizontalAdvance(text) * widthShare, height);
    const ReportLayout::FittedText fitted = ReportLayout::fitText(text, font, box, &device);

    QVERIFY(fitted.pointSize <= points);
    if (outcome != QLatin1String("whole number"))
        QVERIFY(fitted.pointSize >= ReportLayout::fitFloor(points));
    QCOMPARE(ReportLayout::fitFloor(points), std::max(7.0, points * 0.6));
    QFont drawn(font);
    drawn.setPointSizeF(fitted.pointSize);
    const QFontMetricsF metrics(drawn, &device);
    QVERIFY(!fitted.lines.isEmpty());
    QVERIFY(fitted.lines.size() * metrics.height() <= box.height() + 0.01);
    for (const QString &line : fitted.lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= box.width() + 0.01, qPrintable(line));

    if (outcome == QLatin1String("same")) {
        QCOMPARE(fitted.pointSize, points);
        QCOMPARE(fitted.lines, QStringList{text});
    } else if (outcome == QLatin1String("smaller")) {
        QVERIFY(fitted.pointSize < points);
        QCOMPARE(fitted.lines, QStringList{text});
    } else if (outcome == QLatin1String("whole number")) {
        QCOMPARE(fitted.lines, QStringList{text});
    } else if (outcome != QLatin1String("elided")) {
        const QMap<QString, int> lines{{"two lines", 2}, {"three lines", 3}};
        if (lines.contains(outcome))
            QCOMPARE(fitted.lines.size(), lines.value(outcome));
        else
            QVERIFY(fitted.lines.size() > 1);
        QCOMPARE(withoutSpaces(fitted.lines.join(QString())), withoutSpaces(text));
    } else {
        QCOMPARE(fitted.pointSize, ReportLayout::fitFloor(points));
        const QString shown = fitted.lines.join(QString());
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY(shown.startsWith(text.left(4)));
        QVERIFY(shown.endsWith(text.right(4)));
    }
}

void TestReportPdf::profilePdfPaging_data()
{
    QTest::addColumn<int>("googleRows");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("lastPageDay");
    // Rows are "alpha" for 12 days, then "beta"; Bing has 3 rows, Yahoo none.
    QTest::newRow("20 rows fill one page") << 20 << 1 + 1 + 1 << "2015-04-08";
    QTest::newRow("the 21st row opens a page") << 21 << 1 + 2 + 1 << "2015-04-09";
}

void TestReportPdf::profilePdfPaging()
{
    QFETCH(int, googleRows);
    QFETCH(int, pages);
    QFETCH(QString, lastPageDay);
    const QDate start(2015, 4, 1);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"alpha", "beta"}));
    for (int i = 0; i < googleRows; ++i) {
        const QString keyword = i < 12 ? QStringLiteral("alpha") : QStringLiteral("beta");
        const QDate day = start.addDays(i < 12 ? i : i - 12);
        QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keyword, kGoogle, rowTime(day), 3, 0, "http://pdf.test/g"}));
    }
    for (int i = 0; i < 3; ++i)
        QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"alpha", kBing, rowTime(start.addDays(i)), 7, 0, ""}));
    // Outside the period: no page for Yahoo.
    QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{"alpha", kYahoo, rowTime(start.addDays(-5)), 1, 0, ""}));

    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    const QString logoFile = QDir(pictures()).filePath(QStringLiteral("logo.png"));
    QVERIFY(logo.save(logoFile));
    ProgramOptions::instance()->setCompanyLogo(logoFile);

    ModalBoxAnswerer answerer;
    Report report;
    configure(report, start, start.addDays(11));
    report.setInsertAverageRank(true);
    QVERIFY(report.exportProfileToPdf());
    QCOMPARE(answerer.count(), 0);
    const QString file = report.getExportFile();
    QCOMPARE(QFileInfo(file).dir().path(), folder());
    QVERIFY(file.endsWith(QLatin1String(".pdf")));
    QCOMPARE(report.getPageWidth(), 793);
    QCOMPARE(report.getPageHeight(), 1123);

    QCOMPARE(PdfFile::pageCount(file), pages);
    // The logo on every page and the chart: the logo is stored once.
    const QStringList images = PdfFile::imageObjects(file);
    QCOMPARE(images.size(), pages + 1);
    QCOMPARE(QSet<QString>(images.cbegin(), images.cend()).size(), 2);
    const QSizeF a4 = PdfFile::pageSize(file);
    QVERIFY2(qAbs(a4.width() - 595) < 2 && qAbs(a4.height() - 842) < 2, qPrintable(QString::number(a4.width())));

    const QString first = PdfFile::pageText(file, 1);
    QVERIFY(first.contains(QStringLiteral("%1 Report").arg(kSite)));
    QVERIFY(first.contains(QStringLiteral("Average Rank Chart")));
    QVERIFY(first.contains(QStringLiteral("Acme Ranks")));
    QVERIFY(first.contains(QStringLiteral("Address: 1 Long Road")));

    const QString google = engineDisplayName(kGoogle);
    const QString second = PdfFile::pageText(file, 2);
    QVERIFY(second.contains(google));
    for (const char *header : {"Keyword", "Date", "Rank", "URL"})
        QVERIFY(hasWord(second, QLatin1String(header)));
    QVERIFY(!hasWord(second, QStringLiteral("WC")));
    // A run of one keyword shows it once.
    QCOMPARE(second.count(QStringLiteral("alpha")), 1);
    QVERIFY(hasWord(second, QStringLiteral("beta")));
    QVERIFY(second.contains(QStringLiteral("http://pdf.test/g")));

    const QString googleLast = PdfFile::pageText(file, pages - 1);
    QVERIFY(googleLast.contains(google));
    QVERIFY(googleLast.contains(lastPageDay));
    if (googleRows == 21) {
        // Line 1 of the new page continues "beta": its keyword cell stays empty.
        QVERIFY(!hasWord(googleLast, QStringLiteral("beta")));
        QVERIFY(!googleLast.contains(QStringLiteral("2015-04-08")));
    }
    const QString bing = PdfFile::pageText(file, pages);
    QVERIFY(bing.contains(engineDisplayName(kBing)));
    QVERIFY(!bing.contains(google));
    QCOMPARE(bing.count(QStringLiteral("2015-04-0")), 3);
    QVERIFY(!bing.contains(engineDisplayName(kYahoo)));

    if (googleRows == 21) {
        QVERIFY(PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportpdf_summary.png"))));
        QVERIFY(PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportpdf_table.png"))));
    }
}

// Each row compares with the ranks a week and a month before its own day.
void TestReportPdf::weekAndMonthChanges()
{
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(true);
    const QDate day(2015, 4, 12);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"dropped", "steady"}));
    for (const Row &row : {
             Row{"dropped", kGoogle, rowTime(day), 0, 0, "http://pdf.test/d"},
             Row{"dropped", kGoogle, rowTime(day.addDays(-7)), 5, 0, ""},
             Row{"steady", kGoogle, rowTime(day), 3, 0, "http://pdf.test/s"},
             Row{"steady", kGoogle, rowTime(day.addDays(-7)), 3, 0, ""},
             Row{"steady", kGoogle, rowTime(day.addMonths(-1)), 9, 0, ""},
         })
        QVERIFY(ReportFixture::addRow(*m_db, kSite, row));

    Report report;
    configure(report, day, day);
    QVERIFY(report.exportProfileToPdf());
    const QString file = report.getExportFile();
    QCOMPARE(PdfFile::pageCount(file), 2);
    const QStringList lines = PdfFile::pageText(file, 2).split(QLatin1Char('\n'));
    const auto lineOf = [&lines](const QString &keyword) {
        for (const QString &line : lines) {
            if (line.contains(keyword))
                return line.simplified();
        }
        return QString();
    };
    QVERIFY(hasWord(PdfFile::pageText(file, 2), QStringLiteral("WC")));
    // Not found after rank 5: -95; no rank a month before: an empty cell.
    QCOMPARE(lineOf(QStringLiteral("dropped")), QStringLiteral("dropped 2015-04-12 0 -95 http://pdf.test/d"));
    // The same rank: 0; rank 9 a month before: a rise of 6.
    QCOMPARE(lineOf(QStringLiteral("steady")), QStringLiteral("steady 2015-04-12 3 0 6 http://pdf.test/s"));
}

// The table reads its rows a keyword at a time and each keyword's week and
// month references in one read: the rows, their order and every reference
// are those of the one read per entry and the look-up per cell.
void TestReportPdf::tableRowsAndReferencesAsSingleReads()
{
    const QDate first(2024, 3, 1);
    const QDate last(2024, 3, 31);
    const QStringList keywords{"a_b", "Alpha", "alpha", "only before"};
    const QStringList clocks{"00:00:00", "23:59:59", "10:00:00"};
    // From January into April, with gaps; every third day a second row at
    // midnight written after the first, so row ids run against the times; a
    // keyword written last day first; a failed check and a NULL rank.
    for (qsizetype k = 0; k < keywords.size(); ++k) {
        for (const QString &entry : {kGoogle, kBing}) {
            const int days = int(QDate(2024, 1, 20).daysTo(QDate(2024, 4, 2)));
            for (int i = 0; i <= days; ++i) {
                const int d = k == 1 ? days - i : i;
                const QDate day = QDate(2024, 1, 20).addDays(d);
                if ((d * 7 + int(k)) % 5 == 0 || (k == 3 && day >= first))
                    continue;
                const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
                const QVariant rank = d % 23 == 0 ? QVariant() : QVariant(d % 17 == 0 ? -1 : (d * 13 + int(k)) % 40);
                QVERIFY(
                    m_db->addRankRow(kSite, keywords.at(k), entry, date + QLatin1Char(' ') + clocks.at(d % 3), rank));
                if (d % 3 == 1)
                    QVERIFY(m_db->addRankRow(kSite, keywords.at(k), entry, date + QStringLiteral(" 00:00:00"), d % 9));
            }
        }
    }
    // Inside the period by its text, on no day that reads.
    QVERIFY(m_db->addRankRow(kSite, QStringLiteral("Alpha"), kGoogle, QStringLiteral("2024-03-1x 10:00:00"), 4));
    // Another profile's rows in the same windows.
    QVERIFY(m_db->addRankRow(QStringLiteral("http://other.test/"), QStringLiteral("alpha"), kGoogle,
                             QStringLiteral("2024-02-25 00:00:00"), 1));

    SqlDb *db = SqlDb::instance();
    const QString from = first.toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = last.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    KeywordReferences references = KeywordReferences::forDays(first, last.addDays(1));
    QObject owner;
    int compared = 0;
    int found = 0;
    for (const QString &entry : {kGoogle, kBing, kYahoo}) {
        QStringList rows;
        for (const QString &keyword : db->getEntryKeywordsInRange(kSite, from, to, entry)) {
            for (const EngineItem *row : db->getKeywordEntryRecordsInRange(kSite, keyword, from, to, entry, &owner)) {
                rows << QStringList{row->keyword, row->nupTime, QString::number(row->nupRank), row->nupUrl}.join('|');
                const QString time = KeywordReferences::referenceTime(
                    QDate::fromString(row->nupTime.section(QLatin1Char(' '), 0, 0), QStringLiteral("yyyy-MM-dd")));
                const int week =
                    db->getRankWeekAgo(row->profileUrl, row->keyword, row->engineName, row->language, time);
                const int month =
                    db->getRankMonthAgo(row->profileUrl, row->keyword, row->engineName, row->language, time);
                QCOMPARE(references.weekAgo(row, time), week);
                QCOMPARE(references.monthAgo(row, time), month);
                ++compared;
                found += (week != -1) + (month != -1);
            }
        }
        QStringList whole;
        for (const EngineItem *row : db->getEngineRecordsInRange(kSite, from, to, entry, &owner))
            whole << QStringList{row->keyword, row->nupTime, QString::number(row->nupRank), row->nupUrl}.join('|');
        QCOMPARE(rows, whole);
    }
    // Both answers occur often: the comparisons are not of empty cells.
    QVERIFY2(found > compared && found < 2 * compared, qPrintable(QStringLiteral("%1 of %2").arg(found).arg(compared)));
}

void TestReportPdf::quickProfileAndGroupReports()
{
    QVERIFY(ReportFixture::addProfile(*m_db, QStringLiteral("HTTP://Quick.test/"), {"q"}));
    QImage table(600, 400, QImage::Format_RGB32);
    table.fill(QColor(200, 230, 255));
    QVERIFY(table.save(QDir(pictures()).filePath(QStringLiteral("quickprint_p.png"))));

    ModalBoxAnswerer answerer;
    Report report;
    report.setProfile(ReportFixture::loadProfile(QStringLiteral("HTTP://Quick.test/"), &m_owner));
    report.setDateRange(QDate(2015, 4, 30), QDate(2015, 4, 30));
    report.setReportExportDir(folder());
    report.setQuickPictureFolder(pictures());
    QVERIFY(report.doQuickProfilePrint(table.size()));
    const QString file = report.getQuickPrintFile();
    QCOMPARE(QFileInfo(file).dir().path(), folder());
    QCOMPARE(PdfFile::pageCount(file), 1);
    QCOMPARE(PdfFile::pageSize(file), QSizeF(675, 955));
    QCOMPARE(report.getPageWidth(), 600);
    const QString text = PdfFile::pageText(file, 1);
    QVERIFY2(text.simplified().contains(QStringLiteral("Profile: Quick.test Report Generated: 2015-04-30")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Acme Ranks")));
    // The footer lies on the larger page, above its bottom edge.
    QVERIFY(text.contains(QStringLiteral("Address: 1 Long Road")));
    QVERIFY(PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportpdf_quick_profile.png"))));

    // A group whose picture is missing still gets its page, under its own name.
    report.setGroupName(QStringLiteral("shoes"));
    report.setDateRange(QDate(2015, 4, 1), QDate(2015, 4, 30));
    QVERIFY(report.doQuickGroupPrint(table.size()));
    const QString groupFile = report.getQuickPrintFile();
    QVERIFY(groupFile != file);
    QVERIFY(QFileInfo(groupFile).fileName().contains(QStringLiteral("shoes")));
    QCOMPARE(PdfFile::pageSize(groupFile), QSizeF(675, 955));
    QVERIFY(PdfFile::pageText(groupFile, 1)
                .simplified()
                .contains(QStringLiteral("Report Generated: 2015-04-01 To 2015-04-")));
    QCOMPARE(answerer.count(), 0);
}

void TestReportPdf::quickKeywordReport()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"red shoes"}));
    QImage chart(600, 400, QImage::Format_RGB32);
    chart.fill(QColor(255, 230, 200));
    QVERIFY(chart.save(QDir(pictures()).filePath(QStringLiteral("quickprint.png"))));
    Report report;
    configure(report, QDate(2015, 4, 1), QDate(2015, 4, 30));
    report.setQuickPrint(true);
    report.setKeywordName(QStringLiteral("red shoes"));
    QVERIFY(report.doQuickKeywordPrint(QStringLiteral(" red shoes ")));
    const QString file = report.getQuickPrintFile();
    QVERIFY(QFileInfo(file).fileName().contains(QStringLiteral("red shoes")));
    // 675 x 955 points at 96 dots per inch.
    QCOMPARE(report.getPageWidth(), 900);
    QCOMPARE(report.getPageHeight(), 1273);
    const QString text = PdfFile::pageText(file, 1);
    QVERIFY(text.contains(QStringLiteral("red shoes")));
    // The footer is on this page too, under the bottom rule.
    QVERIFY(text.contains(QStringLiteral("Address: 1 Long Road")));
    QVERIFY(PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportpdf_quick_keyword.png"))));
}

void TestReportPdf::quickPictureReadWhole_data()
{
    QTest::addColumn<QSize>("size"); // of the picture; empty for a file that is none
    QTest::addColumn<bool>("cut");   // the file ends halfway
    // The second size is over the toolkit's limit of an image read whole.
    for (const QSize &size : {QSize(600, 400), QSize(4000, 9000)}) {
        QTest::addRow("%dx%d, whole", size.width(), size.height()) << size << false;
        QTest::addRow("%dx%d, cut short", size.width(), size.height()) << size << true;
    }
    QTest::newRow("no picture") << QSize() << false;
}

// The profile's quick report is written whatever its picture, and says
// whether its page holds the whole picture.
void TestReportPdf::quickPictureReadWhole()
{
    QFETCH(QSize, size);
    QFETCH(bool, cut);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"q"}));
    const QString path = QDir(pictures()).filePath(QStringLiteral("quickprint_p.png"));
    if (size.isEmpty()) {
        QFile text(path);
        QVERIFY(text.open(QIODevice::WriteOnly));
        QVERIFY(text.write("no picture\n") > 0);
    } else {
        QVERIFY(PictureBands::write(path, size, [](QImage &band, int top) {
            band.fill(QColor::fromHsv(top % 360, 200, 230));
        }));
    }
    if (cut) {
        QFile file(path);
        QVERIFY(file.resize(file.size() / 2));
    }
    ModalBoxAnswerer answerer;
    Report report;
    configure(report, QDate(2015, 4, 30), QDate(2015, 4, 30));
    report.setQuickPrint(true);
    QVERIFY(report.doQuickProfilePrint(size));
    QCOMPARE(report.quickPictureWhole(), !size.isEmpty() && !cut);
    QCOMPARE(PdfFile::pageCount(report.getQuickPrintFile()), 1);
    QCOMPARE(answerer.count(), 0);
}

void TestReportPdf::longTextsStayWhole_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("picture");
    QTest::newRow("long site and keyword") << kLongSite << kLongKeyword << "long";
    // 119 and 65 characters: whole on the lines their boxes have room for.
    QTest::newRow("address with a query") << LongTexts::kQueryAddress << LongTexts::kLongTailKeyword << "query";
}

// A long site, a long engine name, keyword and result URL, and long company
// details: every title, header, date and cell reads whole inside its own
// box, and the average-rank chart lies between the page frame's margins.
void TestReportPdf::longTextsStayWhole()
{
    QFETCH(QString, site);
    QFETCH(QString, keyword);
    QFETCH(QString, picture);
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsAddWeekMonthColumnForAutoReport(true);
    const QString company = QStringLiteral("Alpha Shop Garden Furniture and Outdoor Living Consultants");
    const QString address = QStringLiteral("Unit 4, The Old Sawmill Business Park, 1200 Long Road, "
                                           "Little Hampton-on-the-Water, West Sussex BN17 5AB, United Kingdom");
    options->setCompanyName(company);
    options->setCompanyAddress(address);
    const QString longName = engineDisplayName(kLongEngine);
    QVERIFY2(longName.size() >= 20, qPrintable(longName));
    const QDate start(2026, 12, 14);
    QVERIFY(ReportFixture::addProfile(*m_db, site, {keyword}));
    QStringList days;
    for (int i = 0; i < 3; ++i) {
        days << start.addDays(i).toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY(ReportFixture::addRow(*m_db, site,
                                      Row{keyword, kLongEngine, rowTime(start.addDays(i)), 12 + i, 0, kLongUrl}));
    }
    Report report;
    configure(report, start, start.addDays(2));
    report.setProfile(ReportFixture::loadProfile(site, &m_owner));
    report.setInsertAverageRank(true);
    QVERIFY(report.exportProfileToPdf());
    const QString file = report.getExportFile();
    PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportpdf_%1_summary.png").arg(picture)));
    PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportpdf_%1_table.png").arg(picture)));
    QCOMPARE(PdfFile::pageCount(file), 2);
    const int w = report.getPageWidth();
    QCOMPARE(PdfFile::offPage(file), QString());

    const QList<PdfFile::Word> first = PdfFile::words(file, 1);
    QCOMPARE(PdfFile::wholeIn(first, QRectF(70, 120, w - 139, 81), QStringLiteral("%1 Report").arg(site)), QString());
    // The header and the footer's first line between the page's margins.
    QCOMPARE(PdfFile::wholeIn(first, QRectF(50, 0, w - 105, 96), company), QString());
    QCOMPARE(PdfFile::wholeIn(first, QRectF(50, ReportLayout::footerTop(1123, false), w - 105, 15),
                              QStringLiteral("Address: %1").arg(address)),
             QString());
    // The chart's picture: between the frame's margins, its aspect kept.
    const QRectF margins = PdfFile::points(QRectF(50, 0, w - 100, 1123));
    QRectF chart;
    for (const QRectF &image : PdfFile::imageBoxes(file, 1)) {
        QVERIFY2(margins.adjusted(-0.5, 0, 0.5, 0).contains(image),
                 qPrintable(QStringLiteral("%1 to %2").arg(image.left()).arg(image.right())));
        if (image.width() > chart.width())
            chart = image;
    }
    QVERIFY2(chart.width() > margins.width() - 2, qPrintable(QString::number(chart.width())));
    QVERIFY(qAbs(chart.width() / chart.height() - 800.0 / 350.0) < 0.02);
    QVERIFY(qAbs(chart.top() - 260 * 0.75) < 1);

    const QList<PdfFile::Word> table = PdfFile::words(file, 2);
    QCOMPARE(PdfFile::wholeIn(table, QRectF(70, 102, w - 140, 29), longName), QString());
    const QList<std::pair<QString, QRectF>> headers{
        {"Keyword", QRectF(69, 131, 151, 20)}, {"Date", QRectF(220, 131, 70, 20)}, {"Rank", QRectF(290, 131, 35, 20)},
        {"WC", QRectF(325, 131, 35, 20)},      {"MC", QRectF(360, 131, 35, 20)},   {"URL", QRectF(395, 131, 328, 20)}};
    for (const auto &[header, box] : headers)
        QCOMPARE(PdfFile::wholeIn(table, box, header), QString());
    QCOMPARE(PdfFile::wholeIn(table, ReportLayout::rankCell(1, Column::Keyword, true, w), keyword), QString());
    for (int line = 1; line <= 3; ++line) {
        QCOMPARE(PdfFile::wholeIn(table, ReportLayout::rankCell(line, Column::Date, true, w), days.at(line - 1)),
                 QString());
        QCOMPARE(PdfFile::wholeIn(table, ReportLayout::rankCell(line, Column::Url, true, w), kLongUrl), QString());
    }
}

// The quick report's title line and the keyword report's title keep every
// character on the page, above the picture.
void TestReportPdf::quickReportTitlesStayWhole()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kLongSite, {kLongKeyword}));
    QImage picture(600, 400, QImage::Format_RGB32);
    picture.fill(QColor(200, 230, 255));
    QVERIFY(picture.save(QDir(pictures()).filePath(QStringLiteral("quickprint_p.png"))));
    QVERIFY(picture.save(QDir(pictures()).filePath(QStringLiteral("quickprint.png"))));
    Report report;
    configure(report, QDate(2026, 12, 16), QDate(2026, 12, 16));
    report.setProfile(ReportFixture::loadProfile(kLongSite, &m_owner));
    QVERIFY(report.doQuickProfilePrint(picture.size()));
    const QString profileFile = report.getQuickPrintFile();
    QCOMPARE(PdfFile::offPage(profileFile), QString());
    // The room right of the margin of the page the picture sizes, above it.
    const int room = ReportLayout::quickPageSize(picture.size()).width() - 100;
    QCOMPARE(
        PdfFile::wholeIn(
            PdfFile::words(profileFile, 1), QRectF(50, 96, room, 54),
            QStringLiteral("Profile: %1 Report Generated: 2026-12-16").arg(ReportLayout::quickSiteText(kLongSite))),
        QString());
    PdfFile::renderPage(profileFile, 1, outputPath(QStringLiteral("tst_reportpdf_long_quick_profile.png")));

    const QString keyword = kLongKeyword + QStringLiteral(" with cushions and a parasol in teak");
    report.setKeywordName(QStringLiteral("long"));
    QVERIFY(report.doQuickKeywordPrint(keyword));
    const QString keywordFile = report.getQuickPrintFile();
    QCOMPARE(PdfFile::offPage(keywordFile), QString());
    QCOMPARE(PdfFile::wholeIn(PdfFile::words(keywordFile, 1), QRectF(50, 120, report.getPageWidth() - 99, 51), keyword),
             QString());
    PdfFile::renderPage(keywordFile, 1, outputPath(QStringLiteral("tst_reportpdf_long_quick_keyword.png")));
}

void TestReportPdf::unwritableTargets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("underFile"); // else a name a folder holds
    for (const char *kind : {"profile", "quick profile", "quick keyword"}) {
        QTest::addRow("%s, folder under a file", kind) << QString::fromLatin1(kind) << true;
        QTest::addRow("%s, name taken by a folder", kind) << QString::fromLatin1(kind) << false;
    }
}

void TestReportPdf::unwritableTargets()
{
    QFETCH(QString, kind);
    QFETCH(bool, underFile);
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, {"k"}));
    ModalBoxAnswerer answerer;
    Report report;
    configure(report, QDate(2015, 4, 1), QDate(2015, 4, 30));
    if (underFile)
        report.setReportExportDir(DbSeams::pathUnderRegularFile(m_db->env().path(), QStringLiteral("reports")));
    else
        report.setKeywordName(QString(300, QLatin1Char('k'))); // cut to fit a name
    QString taken;
    if (!underFile) {
        // Named as a quick report: whatever the kind, only the mode counts.
        report.setQuickPrint(true);
        if (kind == QLatin1String("quick profile"))
            report.setGroupName(QString(300, QLatin1Char('g')));
        taken = report.getReportFileName(QStringLiteral("PDF"), QString());
        QVERIFY(QDir().mkpath(taken));
    }
    bool written = true;
    if (kind == QLatin1String("profile")) {
        written = report.exportProfileToPdf();
    } else if (kind == QLatin1String("quick profile")) {
        written = report.doQuickProfilePrint(QSize(600, 400));
    } else {
        report.setQuickPrint(true);
        written = report.doQuickKeywordPrint(QStringLiteral("k"));
    }
    QVERIFY(!written);
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().value(0).title, QStringLiteral("Invalid File Name!"));
    if (!underFile)
        QCOMPARE(report.getExportFile(), taken);
    QVERIFY(!QFileInfo(report.getExportFile()).isFile());
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             underFile ? QStringList() : QStringList{QFileInfo(taken).fileName()});
}

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"

// The graphic PDF report: its index page, two charts a page for the chosen
// keywords, the chart's period kind and rank depth, and one file per group.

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

const QString kSite = QStringLiteral("http://graphic.test/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_United Kingdom_English");
const QDate kStart(2015, 4, 1);
const QDate kEnd(2015, 4, 12);

using Row = ReportFixture::Row;

bool hasWord(const QString &text, const QString &word)
{
    return text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1(\\s|$)").arg(QRegularExpression::escape(word))));
}

QString outputPath(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

} // namespace

class TestReportGraphic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void periodKinds_data();
    void periodKinds();
    void rankDepth();

    void chartPages_data();
    void chartPages();
    void indexPage();
    void chartPictures();
    void longTextsStayWhole_data();
    void longTextsStayWhole();
    void groupReport();
    void unwritableFolder();

private:
    QString folder() const { return m_db->env().filePath(QStringLiteral("reports")); }
    // alpha, beta, gamma and delta with Google and Bing ranks over the period;
    // groups "A" (alpha, beta) and "a/b" (gamma); delta in none.
    void addProfile();
    void configure(Report &report);
    QImage renderedChartPage(int topRankLimit, bool hideLegend, const QString &name);

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    QObject m_owner;
};

void TestReportGraphic::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(kEnd, QTime(18, 0)));
    QVERIFY(QDir().mkpath(folder()));
    ProgramOptions::instance()->setIsUseSimpleNameForAutoReport(false);
    ProgramOptions::instance()->setResultDepth(100);
}

void TestReportGraphic::cleanup()
{
    qDeleteAll(m_owner.children());
    m_clock.reset();
    m_db.reset();
}

void TestReportGraphic::addProfile()
{
    const QStringList keywords{"alpha", "beta", "gamma", "delta"};
    QVERIFY(ReportFixture::addProfile(*m_db, kSite, keywords));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE projects SET groupname=?, color=? WHERE pro_url=?"),
                       {"A#a/b#", QStringLiteral("%1:#ff0000,%2:#0000ff:x,").arg(kGoogle, kBing), kSite}));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE keywords SET groupname='A' WHERE keyword_name IN ('alpha', 'beta')")));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE keywords SET groupname='a/b' WHERE keyword_name='gamma'")));
    for (int k = 0; k < keywords.size(); ++k) {
        for (QDate day = kStart; day <= kEnd; day = day.addDays(3)) {
            const QString time = day.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
            const int rank = 5 + k * 10 + day.day() % 4;
            QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keywords.at(k), kGoogle, time, rank, rank, ""}));
            QVERIFY(ReportFixture::addRow(*m_db, kSite, Row{keywords.at(k), kBing, time, rank + 20, rank, ""}));
        }
    }
}

void TestReportGraphic::configure(Report &report)
{
    report.setProfile(ReportFixture::loadProfile(kSite, &m_owner));
    report.setDateRange(kStart, kEnd);
    report.setRankRange(0, 100);
    report.setReportExportDir(folder());
}

void TestReportGraphic::periodKinds_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("word");
    QTest::newRow("7 days") << 7 << 0 << "Weekly";
    QTest::newRow("8 days") << 8 << 1 << "Monthly";
    QTest::newRow("100 days") << 100 << 3 << "Yearly";
    QTest::newRow("178 days") << 178 << 3 << "Yearly";
    QTest::newRow("179 days") << 179 << 4 << "Yearly";
    QTest::newRow("400 days") << 400 << 4 << "Weekly";
    QTest::newRow("end before start") << -3 << 0 << "Weekly";
}

void TestReportGraphic::periodKinds()
{
    QFETCH(int, days);
    QFETCH(int, kind);
    QFETCH(QString, word);
    QCOMPARE(ReportLayout::graphicChartRangeKind(days), kind);
    Report report;
    report.setDateRange(kStart, kStart.addDays(days));
    QCOMPARE(report.periodWord(), word);
}

void TestReportGraphic::rankDepth()
{
    QCOMPARE(ReportLayout::graphicRankDepth(30, 100), 30);
    // No depth chosen: the result depth, never a scale of 0.
    QCOMPARE(ReportLayout::graphicRankDepth(0, 50), 50);
    QCOMPARE(ReportLayout::graphicRankDepth(-1, 50), 50);
    QCOMPARE(ReportLayout::graphicRankDepth(0, 0), 100);
}

void TestReportGraphic::chartPages_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QList<QStringList>>("pages");
    QTest::newRow("three keywords: two charts, then one")
        << QStringList{"gamma", "alpha", "beta"} << QList<QStringList>{{"alpha", "beta"}, {"gamma"}};
    QTest::newRow("no keywords: one empty chart page") << QStringList{} << QList<QStringList>{{}};
    // Only the stored text, letter case included, gets a chart.
    QTest::newRow("gone and differently cased keywords get no slot")
        << QStringList{"Alpha", "omega", "delta"} << QList<QStringList>{{"delta"}};
    QTest::newRow("four keywords fill two pages")
        << QStringList{"alpha", "beta", "gamma", "delta"} << QList<QStringList>{{"alpha", "beta"}, {"gamma", "delta"}};
}

void TestReportGraphic::chartPages()
{
    QFETCH(QStringList, chosen);
    QFETCH(QList<QStringList>, pages);
    addProfile();
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords(chosen);
    QVERIFY(report.doGraphicKeywordsExport());
    QCOMPARE(answerer.count(), 0);
    const QString file = report.getExportFile();
    QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("(Graphic)graphic_test_(2015-04-01 To 2015-04-12).pdf"));
    QCOMPARE(PdfFile::pageCount(file), 1 + pages.size());
    const QSizeF size = PdfFile::pageSize(file, 2);
    QVERIFY(qAbs(size.width() - 595) < 2 && qAbs(size.height() - 842) < 2);
    for (int p = 0; p < pages.size(); ++p) {
        const QString text = PdfFile::pageText(file, p + 2);
        for (const QString &keyword : QStringList{"alpha", "beta", "gamma", "delta", "Alpha", "omega"})
            QVERIFY2(hasWord(text, keyword) == pages.at(p).contains(keyword), qPrintable(keyword + '\n' + text));
        // Every chart page has its furniture.
        QVERIFY2(text.contains(QLatin1String("Tel:")), qPrintable(text));
    }
}

void TestReportGraphic::indexPage()
{
    addProfile();
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords({"alpha"});
    QVERIFY(report.doGraphicKeywordsExport());
    const QString file = report.getExportFile();
    const QString text = PdfFile::pageText(file, 1).simplified();
    QVERIFY2(text.contains(QLatin1String("http://graphic.test/")), qPrintable(text));
    QVERIFY(text.contains(QLatin1String("Monthly Report")));
    // The day before the start date opens the date line.
    QVERIFY2(text.contains(QLatin1String("2015-03-31 To 2015-04-12")), qPrintable(text));
    QVERIFY(hasWord(text, kGoogle));
    QVERIFY(text.contains(kBing));
    QVERIFY(!text.contains(QLatin1String("alpha")));

    const QString png = outputPath(QStringLiteral("tst_reportgraphic_index.png"));
    QVERIFY(PdfFile::renderPage(file, 1, png));
    const QImage page(png);
    // The first colour square, red, at ((w - 150) / 2, 520).
    const QColor square = page.pixelColor((report.getPageWidth() - 150) / 2 + 8, 528);
    QVERIFY2(square.red() > 200 && square.green() < 60 && square.blue() < 60, qPrintable(square.name()));
    QVERIFY(PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportgraphic_charts.png"))));
}

QImage TestReportGraphic::renderedChartPage(int topRankLimit, bool hideLegend, const QString &name)
{
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords({"alpha"});
    report.setTopRankLimit(topRankLimit);
    report.setHideColorBlockInGraph(hideLegend);
    if (!report.doGraphicKeywordsExport())
        return {};
    const QString png = m_db->env().filePath(name);
    if (!PdfFile::renderPage(report.getExportFile(), 2, png))
        return {};
    // The chart's part of the page: below the title, above the footer.
    return QImage(png).copy(0, 135, report.getPageWidth(), 350);
}

void TestReportGraphic::chartPictures()
{
    addProfile();
    ProgramOptions::instance()->setResultDepth(50);
    const QImage chosen50 = renderedChartPage(50, false, QStringLiteral("depth50.png"));
    const QImage none = renderedChartPage(0, false, QStringLiteral("depthnone.png"));
    const QImage chosen100 = renderedChartPage(100, false, QStringLiteral("depth100.png"));
    const QImage hidden = renderedChartPage(50, true, QStringLiteral("hidden.png"));
    QVERIFY(!chosen50.isNull() && !none.isNull() && !chosen100.isNull() && !hidden.isNull());
    // Without a chosen depth the scale is the result depth's.
    QCOMPARE(none, chosen50);
    QVERIFY(chosen100 != chosen50);
    // Hiding the legend changes the chart; the index page keeps its own legend.
    QVERIFY(hidden != chosen50);
}

void TestReportGraphic::longTextsStayWhole_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<QString>("name");
    QTest::newRow("long site and keywords")
        << "http://www.alpha-shop.example/garden-furniture/outdoor-living-and-patio/"
        << QStringList{"garden furniture sets for small balconies with cushions and a parasol in teak",
                       "outdoor-living-and-patio-furniture-sets-for-small-balconies-and-roof-terraces"}
        << "long";
    // 119 characters with a query: whole on the lines the title has room for.
    QTest::newRow("address with a query")
        << LongTexts::kQueryAddress << QStringList{LongTexts::kLongTailKeyword, "teak"} << "query";
}

// A long site and long keywords: the index page's title and each chart's
// title read whole in their boxes, and the charts lie between the page
// frame's margins, their aspect kept.
void TestReportGraphic::longTextsStayWhole()
{
    QFETCH(QString, site);
    QFETCH(QStringList, keywords);
    QFETCH(QString, name);
    QVERIFY(ReportFixture::addProfile(*m_db, site, keywords));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE projects SET color=? WHERE pro_url=?"),
                       {QStringLiteral("Yahoo_Malaysia_Malay:#ff0000,"), site}));
    for (const QString &keyword : keywords) {
        for (QDate day = kStart; day <= kEnd; day = day.addDays(3))
            QVERIFY(ReportFixture::addRow(
                *m_db, site, Row{keyword, "Yahoo_Malaysia_Malay", day.toString("yyyy-MM-dd 10:00:00"), 12, 12, ""}));
    }
    Report report;
    configure(report);
    report.setProfile(ReportFixture::loadProfile(site, &m_owner));
    report.setKeywords(keywords);
    QVERIFY(report.doGraphicKeywordsExport());
    const QString file = report.getExportFile();
    PdfFile::renderPage(file, 1, outputPath(QStringLiteral("tst_reportgraphic_%1_index.png").arg(name)));
    PdfFile::renderPage(file, 2, outputPath(QStringLiteral("tst_reportgraphic_%1_charts.png").arg(name)));
    QCOMPARE(PdfFile::pageCount(file), 2);
    QCOMPARE(PdfFile::offPage(file), QString());
    const int w = report.getPageWidth();
    // The site above the period word, which reads whole below it.
    const QList<PdfFile::Word> index = PdfFile::words(file, 1);
    QCOMPARE(PdfFile::wholeIn(index, QRectF(70, 120, w - 139, 135), site), QString());
    QCOMPARE(PdfFile::wholeIn(index, QRectF(70, 255, w - 139, 50), QStringLiteral("Monthly Report")), QString());

    const QList<PdfFile::Word> charts = PdfFile::words(file, 2);
    const QRectF margins = PdfFile::points(QRectF(50, 0, w - 100, 1123));
    const QList<QRectF> images = PdfFile::imageBoxes(file, 2);
    QCOMPARE(images.size(), 2);
    for (int slot = 0; slot < 2; ++slot) {
        const int top = slot * ReportLayout::kChartSlotStep;
        QCOMPARE(PdfFile::wholeIn(charts, QRectF(70, 105 + top, w - 140, 30), keywords.at(slot)), QString());
        const QRectF chart = images.at(slot);
        QVERIFY2(margins.adjusted(-0.5, 0, 0.5, 0).contains(chart),
                 qPrintable(QStringLiteral("%1 to %2").arg(chart.left()).arg(chart.right())));
        QVERIFY(chart.width() > margins.width() - 2);
        QVERIFY(qAbs(chart.width() / chart.height() - 800.0 / 350.0) < 0.02);
        QVERIFY(qAbs(chart.top() - (135 + top) * 0.75) < 1);
    }
}

void TestReportGraphic::groupReport()
{
    addProfile();
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords({"delta"});
    QVERIFY(report.doGraphicGroupReport());
    QCOMPARE(answerer.count(), 0);
    // "A#a/b#": two files right in the folder; delta has no group and no chart.
    const QStringList files = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(files, (QStringList{"(Graphic-A)graphic_test_(2015-04-01 To 2015-04-12).pdf",
                                 "(Graphic-a_b)graphic_test_(2015-04-01 To 2015-04-12).pdf"}));
    const QString first = PdfFile::pageText(QDir(folder()).filePath(files.at(0)), 2);
    QVERIFY(hasWord(first, QStringLiteral("alpha")) && hasWord(first, QStringLiteral("beta")));
    QVERIFY(!hasWord(first, QStringLiteral("gamma")) && !hasWord(first, QStringLiteral("delta")));
    const QString second = PdfFile::pageText(QDir(folder()).filePath(files.at(1)), 2);
    QVERIFY(hasWord(second, QStringLiteral("gamma")) && !hasWord(second, QStringLiteral("delta")));
    QCOMPARE(report.getExportFile(), QDir(folder()).filePath(files.at(1)));
}

void TestReportGraphic::unwritableFolder()
{
    addProfile();
    ModalBoxAnswerer answerer;
    Report report;
    configure(report);
    report.setKeywords({"alpha"});
    report.setReportExportDir(DbSeams::pathUnderRegularFile(m_db->env().path(), QStringLiteral("reports")));
    QVERIFY(!report.doGraphicKeywordsExport());
    QCOMPARE(answerer.count(), 1);
    QCOMPARE(answerer.boxes().value(0).title, QStringLiteral("Invalid File Name!"));
    QVERIFY(!QFileInfo::exists(report.getExportFile()));
    // The group report names both groups in its one message.
    QVERIFY(!report.doGraphicGroupReport());
    QCOMPARE(answerer.count(), 2);
    const QString text = answerer.boxes().value(1).text;
    QVERIFY2(text.contains(QLatin1String("A, a/b")), qPrintable(text));
}

QTEST_MAIN(TestReportGraphic)
#include "tst_reportgraphic.moc"

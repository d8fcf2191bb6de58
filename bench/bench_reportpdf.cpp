// The PDF reports of one profile of 250 keywords x 5 entries checked daily for
// 180 days, in a file beside four more profiles of that size (1.1 million rank
// rows). Offscreen; figures are best and median of the runs, and each run of a
// report alternates with a run of its anchor, so a loaded machine slows both
// alike.
//   pdf_report_28days, pdf_report_180days
//       the PDF in a chosen encoding with the week and month columns (a
//       summary page, then 20 table lines a page: 1,751 and 11,251 pages),
//       beside Qt writing as many pages of plain text (20 lines of the same
//       six cells, nothing else): the ratio of their processor times, and the
//       peak memory of both at the two page counts, which should not follow
//       the pages;
//   graphic_pdf_month, graphic_pdf_90days, graphic_pdf_180days
//       the graphic PDF of all 250 keywords (a chart of 5 lines each, two a
//       page): twice the days should cost at most 2.2 times the time, and 180
//       days less than 15 s.
//
//   bench_reportpdf [--file PATH] [--runs N] [name...]
//       PATH a file of that size (make_rank_fixture PATH --profiles 5
//       --keywords 250 --entries 5 --days 180), else one is written; only the
//       named figures.

#include "BenchTools.h"
#include "OffscreenProgram.h"
#include "core/Report.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/PdfFile.h"
#include "support/RankFixtureGenerator.h"
#include "support/ReportFixture.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace BenchTools;

namespace {

constexpr double kGraphicTargetMs = 15000;
constexpr double kDoublingTarget = 2.2;

QStringList g_only;

bool wanted(const char *name)
{
    return g_only.isEmpty() || g_only.contains(QLatin1String(name));
}

struct Runs
{
    QList<double> ms;
    QList<double> processorMs;
    double peak = 0;
};

// One run of the call, its wall and processor time and the peak memory it
// reached from what was left before it.
bool measureOnce(Runs &runs, const std::function<bool()> &call)
{
    malloc_trim(0);
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    const double processorBefore = threadProcessorMs();
    if (!call())
        return false;
    runs.processorMs.append(threadProcessorMs() - processorBefore);
    runs.ms.append(elapsedMs(timer));
    runs.peak = std::max(runs.peak, peakMb());
    return true;
}

void printRuns(const QByteArray &name, const Runs &runs)
{
    print(QByteArray(name + "_best").constData(), best(runs.ms), "ms");
    print(QByteArray(name + "_median").constData(), median(runs.ms), "ms");
    print(QByteArray(name + "_processor_best").constData(), best(runs.processorMs), "ms");
    print(QByteArray(name + "_processor_median").constData(), median(runs.processorMs), "ms");
    print(QByteArray(name + "_peak").constData(), runs.peak, "MB");
}

// Qt's own cost of the pages: the same printer, as many A4 pages, each with 20
// lines of the six cells of a report line drawn as centred text.
bool writePlainPages(const QString &file, int pages)
{
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setResolution(96);
    printer.setFullPage(true);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setOutputFileName(file);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int lefts[] = {70, 220, 290, 325, 360, 395, 723};
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            printer.newPage();
        for (int line = 0; line < 20; ++line) {
            const int n = page * 20 + line;
            const QString cells[] = {QStringLiteral("keyword %1").arg(n % 250),
                                     QStringLiteral("2024-06-%1").arg(n % 28 + 1, 2, 10, QLatin1Char('0')),
                                     QString::number(n % 100),
                                     QString::number(n % 7 - 3),
                                     QString::number(n % 11 - 5),
                                     QStringLiteral("https://www.example-%1.com/page/%2.html").arg(n % 5).arg(n)};
            for (int c = 0; c < 6; ++c)
                painter.drawText(QRectF(lefts[c], 152 + 42 * line, lefts[c + 1] - lefts[c], 42),
                                 Qt::AlignCenter | Qt::TextWordWrap, cells[c]);
        }
    }
    return painter.end();
}

} // namespace

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Loaded);
    TestEnvironment &env = program.env();
    const QStringList arguments = QCoreApplication::arguments();
    int runCount = scaled(3, 1);
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--file"))
            ++i;
        else if (arguments.at(i) == QLatin1String("--runs"))
            runCount = std::max(1, arguments.value(++i).toInt());
        else if (!arguments.at(i).startsWith(QLatin1String("--")))
            g_only << arguments.at(i);
    }
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsAddWeekMonthColumnForAutoReport(true);
    options->setIsUseSimpleNameForAutoReport(false);

    const RankFixtureGenerator::Size size{scaled(5, 2), scaled(250, 10), 5, scaled(180, 40), 2, 2};
    const QString path = rankDatabase(arguments, env, QStringLiteral("reportpdf.db"), size);
    if (path.isEmpty())
        return 1;
    if (!SqlDb::createInstance(path)->isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }
    const RankFixtureGenerator generator(size);
    const QDate lastDay = generator.lastDay();
    const QString url = RankFixtureGenerator::profileUrl(0);
    QObject owner;
    KeywordProject *profile = ReportFixture::loadProfile(url, &owner);
    const QStringList keywords = SqlDb::instance()->getKeywordNames(url);
    const QString folder = env.filePath(QStringLiteral("reports"));
    QDir().mkpath(folder);
    const QString plainFile = env.filePath(QStringLiteral("plain.pdf"));

    struct Period
    {
        const char *name;
        int days;
    };
    QList<double> reportPeaks;
    QList<double> plainPeaks;
    for (const Period &period : {Period{"pdf_report_28days", 28}, Period{"pdf_report_180days", 180}}) {
        if (!wanted(period.name))
            continue;
        Runs report;
        Runs plain;
        int pages = 0;
        for (int run = 0; run < runCount; ++run) {
            Report pdf;
            pdf.setProfile(profile);
            pdf.setDateRange(lastDay.addDays(1 - period.days), lastDay);
            pdf.setRankRange(0, 100);
            pdf.setExportFormat(QStringLiteral("pdf"));
            pdf.setReportExportDir(folder);
            if (!measureOnce(report, [&pdf] { return pdf.exportProfileToPdf(); })) {
                std::fprintf(stderr, "%s: export failed\n", period.name);
                return 1;
            }
            if (run == 0)
                pages = PdfFile::pageCount(pdf.getExportFile());
            QFile::remove(pdf.getExportFile());
            if (!measureOnce(plain, [&] { return writePlainPages(plainFile, pages); })) {
                std::fprintf(stderr, "%s: plain pages failed\n", period.name);
                return 1;
            }
            QFile::remove(plainFile);
        }
        const QByteArray name(period.name);
        print(QByteArray(name + "_pages").constData(), pages, "pages");
        printRuns(name, report);
        printRuns(name + "_qt_plain_pages", plain);
        print(QByteArray(name + "_vs_qt_plain_pages").constData(), best(report.processorMs) / best(plain.processorMs),
              "x");
        reportPeaks << report.peak;
        plainPeaks << plain.peak;
    }
    if (reportPeaks.size() == 2) {
        // Flat memory: the 6.4 times as many pages need no more.
        print("pdf_report_peak_180days_vs_28days", reportPeaks.at(1) / reportPeaks.at(0), "x");
        print("qt_plain_pages_peak_180days_vs_28days", plainPeaks.at(1) / plainPeaks.at(0), "x");
    }

    struct Graphic
    {
        const char *name;
        QDate start;
    };
    QHash<QByteArray, double> graphicBest;
    for (const Graphic &graphic :
         {Graphic{"graphic_pdf_month", lastDay.addMonths(-1).addDays(1)},
          Graphic{"graphic_pdf_90days", lastDay.addDays(-89)}, Graphic{"graphic_pdf_180days", lastDay.addDays(-179)}}) {
        if (!wanted(graphic.name))
            continue;
        Runs runs;
        int pages = 0;
        for (int run = 0; run < runCount; ++run) {
            Report pdf;
            pdf.setProfile(profile);
            pdf.setDateRange(graphic.start, lastDay);
            pdf.setRankRange(0, 100);
            pdf.setTopRankLimit(100);
            pdf.setReportExportDir(folder);
            pdf.setKeywords(keywords);
            pdf.setDifValue(-1);
            if (!measureOnce(runs, [&pdf] { return pdf.doGraphicKeywordsExport(); })) {
                std::fprintf(stderr, "%s: export failed\n", graphic.name);
                return 1;
            }
            if (run == 0)
                pages = PdfFile::pageCount(pdf.getExportFile());
            QFile::remove(pdf.getExportFile());
        }
        const QByteArray name(graphic.name);
        print(QByteArray(name + "_days").constData(), graphic.start.daysTo(lastDay) + 1, "days");
        print(QByteArray(name + "_pages").constData(), pages, "pages");
        printRuns(name, runs);
        graphicBest.insert(name, best(runs.processorMs));
    }
    const double month = graphicBest.value("graphic_pdf_month");
    const double quarter = graphicBest.value("graphic_pdf_90days");
    const double half = graphicBest.value("graphic_pdf_180days");
    if (quarter > 0 && half > 0) {
        print("graphic_pdf_180days_vs_90days", half / quarter, "x");
        print("graphic_pdf_180days_vs_90days_target", kDoublingTarget, "x");
    }
    if (month > 0 && half > 0)
        print("graphic_pdf_180days_vs_month", half / month, "x");
    if (half > 0) {
        print("graphic_pdf_180days_target", kGraphicTargetMs, "ms");
        print("graphic_pdf_180days_vs_target", half / kGraphicTargetMs, "x");
    }
    SqlDb::destroyInstance();
    return 0;
}

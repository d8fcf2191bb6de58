// The PDF of one profile in a chosen encoding: 100 keywords x 5 entries x 31
// days (15,500 rank rows, about 780 table pages) with the week and month
// columns. Best of three runs in all and per page, with the peak memory of a
// three-day run beside it, so a growth with the page count shows. Offscreen;
// the machine these figures come from is shared, so take them as rough.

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

using namespace BenchTools;

int main(int argc, char *argv[])
{
    BenchTools::OffscreenProgram program(argc, argv, BenchTools::StartOptions::Loaded);
    TestEnvironment &env = program.env();
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(true);

    const RankFixtureGenerator::Size size{1, 100, 5, 31, 0, 0};
    const QString path = makeRankDatabase(env, QStringLiteral("reportpdf.db"), size);
    if (path.isEmpty())
        return 1;
    SqlDb::createInstance(path);
    const RankFixtureGenerator generator(size);
    QObject owner;
    KeywordProject *profile = ReportFixture::loadProfile(RankFixtureGenerator::profileUrl(0), &owner);
    const QString folder = env.filePath(QStringLiteral("reports"));
    QDir().mkpath(folder);

    // The same profile over three days and over the whole month: about a
    // tenth of the pages, then all of them. The peak should not follow.
    struct Run
    {
        const char *name;
        QDate start;
    };
    const Run runs[] = {{"pdf_encoding_3days", generator.lastDay().addDays(-2)},
                        {"pdf_encoding", generator.firstDay()}};
    for (const Run &run : runs) {
        double best = -1;
        double bestCpu = -1;
        double peak = 0;
        int pages = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            resetPeak();
            Report report;
            report.setProfile(profile);
            report.setDateRange(run.start, generator.lastDay());
            report.setRankRange(0, 100);
            report.setExportFormat(QStringLiteral("pdf"));
            report.setReportExportDir(folder);
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = threadProcessorMs();
            if (!report.exportProfileToPdf()) {
                printText(run.name, QStringLiteral("export failed"));
                return 1;
            }
            const double ms = elapsedMs(timer);
            const double cpu = threadProcessorMs() - cpuBefore;
            best = best < 0 ? ms : std::min(best, ms);
            bestCpu = bestCpu < 0 ? cpu : std::min(bestCpu, cpu);
            peak = std::max(peak, peakMb());
            pages = PdfFile::pageCount(report.getExportFile());
        }
        const QByteArray name(run.name);
        print(QByteArray(name + "_rows").constData(),
              double(size.keywords) * size.entries * (run.start.daysTo(generator.lastDay()) + 1), "rows");
        print(QByteArray(name + "_pages").constData(), pages, "pages");
        print(QByteArray(name + "_report").constData(), best, "ms");
        print(QByteArray(name + "_per_page").constData(), pages > 0 ? best / pages : 0, "ms");
        // Processor time of this thread: what the report costs apart from the
        // machine's load.
        print(QByteArray(name + "_cpu").constData(), bestCpu, "ms");
        print(QByteArray(name + "_peak").constData(), peak, "MB");
    }
    // The shell reading the month's rows, for scale: the rest is drawing.
    const QString select = QStringLiteral("SELECT keyword_id, engine_name, language, nup_rank, nup_url, nup_time "
                                          "FROM engines WHERE pro_url = %1 ORDER BY nup_time;")
                               .arg(literal(RankFixtureGenerator::profileUrl(0)));
    print("pdf_encoding_shell_rows", shellMs(path, select), "ms");
    return 0;
}

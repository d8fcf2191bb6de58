// The graphic PDF report: an index page with the site, the period and the
// profile's engine colours, then the rank chart of each report keyword, two
// a page, drawn by an off-screen chart scene.

#include "Report.h"

#include "ReportBusy.h"
#include "ReportLayout.h"
#include "ReportTrace.h"
#include "model/Keyword.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "views/ChartScene.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

bool Report::doGraphicKeywordsExport()
{
    POLLWICK_REPORT_TRACE("doGraphicKeywordsExport");
    return exportPdf(QStringLiteral("Graphic"), &Report::writeGraphicPdf);
}

bool Report::doGraphicGroupReport()
{
    POLLWICK_REPORT_TRACE("doGraphicGroupReport");
    return writeGroupReports(GroupReport::Graphic, [this] { return writeGraphicPdf(); });
}

bool Report::writeGraphicPdf()
{
    return writeA4Pdf([this](QPainter *painter, QPrinter *) { drawGraphicKeywordsIndexPage(painter); },
                      [this](QPainter *painter, QPrinter *printer) { drawKeywordChartPages(painter, printer); });
}

void Report::drawGraphicKeywordsIndexPage(QPainter *painter)
{
    POLLWICK_REPORT_TRACE("drawGraphicKeywordsIndexPage");
    drawPageFrame(painter);
    drawLogoAndName(painter);
    painter->save();
    const int w = pageWidth;
    const QString url = profile ? profile->getUrl().trimmed() : QString();

    painter->setFont(reportFont(painter, 25, QFont::Bold));
    const QRectF periodLine(70, 190, w - 139, 181);
    // A site of several lines keeps clear of the period word's line.
    const qreal periodTop = periodLine.center().y() - QFontMetricsF(painter->font(), painter->device()).height() / 2;
    ReportLayout::drawFittedText(
        painter, ReportLayout::centredAbove(QRectF(70, 120, w - 139, 181), periodTop - ReportLayout::kTitleGap),
        Qt::AlignCenter | Qt::TextWordWrap, tr("%1").arg(url));
    painter->setPen(Qt::blue);
    ReportLayout::drawFittedText(painter, periodLine, Qt::AlignCenter, tr("%1 Report").arg(periodWord()));
    painter->setFont(reportFont(painter, 13, QFont::Bold));
    // The day before the start, as the report has always printed it.
    ReportLayout::drawFittedText(
        painter, QRectF(70, 290, w - 139, 181), Qt::AlignCenter,
        tr("%1   To   %2").arg(startDate.addDays(-1).toString(dateFormat), endDate.toString(dateFormat)));

    // The engine colours: "entry:colour" pairs; the colour is all after the first ":".
    const QStringList colors =
        profile ? SqlDb::instance()->getProfileColors(profile->getUrl()).split(QLatin1Char(','), Qt::SkipEmptyParts)
                : QStringList();
    painter->setFont(reportFont(painter, 13, QFont::Normal));
    const int x = (w - 150) / 2;
    for (int k = 0; k < colors.size(); ++k) {
        POLLWICK_REPORT_TRACE("drawGraphicKeywordsIndexPage");
        const int y = 520 + 25 * k;
        const QString &pair = colors.at(k);
        painter->fillRect(QRect(x, y, 16, 16), QColor::fromString(pair.section(QLatin1Char(':'), 1)));
        painter->drawText(QPointF(x + 25, y + 14), pair.section(QLatin1Char(':'), 0, 0));
    }
    painter->restore();
}

void Report::drawKeywordChartPages(QPainter *painter, QPrinter *printer)
{
    POLLWICK_REPORT_TRACE("drawKeywordChartPages");
    ChartScene scene;
    scene.setMaxRank(ReportLayout::graphicRankDepth(topRankLimit, ProgramOptions::instance()->getResultDepth()));
    scene.setChartRange(ReportLayout::graphicChartRangeKind(ReportLayout::days(startDate, endDate)));
    scene.setSceneSize(ReportLayout::kChartSize);
    scene.setFont(QFont(QStringLiteral("Tahoma"), 9));
    if (!profile)
        return;

    QObject owner;
    int slot = 0;
    for (Keyword *keyword : loadReportKeywords(startDate, endDate, false, &owner)) {
        m_busy->step();
        const QString name = keyword->getName();
        scene.clear();
        scene.generateKeywordData(keyword, startDate, endDate, rankTop, rankBottom);
        if (hideColorBlockInGraph)
            scene.hideLegend();
        chartImage = scene.toImage();
        if (slot == ReportLayout::kChartsPerPage) {
            printer->newPage();
            drawPageFrame(painter);
            drawLogoAndName(painter);
            slot = 0;
        }
        painter->save();
        painter->setFont(reportFont(painter, 13, QFont::Bold));
        const int top = slot * ReportLayout::kChartSlotStep;
        // Left-aligned at (70, 105), no wider than the page's margins and
        // above its chart.
        ReportLayout::drawFittedText(painter, QRectF(70, 105 + top, pageWidth - 140, 30), Qt::AlignLeft | Qt::AlignTop,
                                     name);
        // Between the frame's margins: the 800-pixel picture is wider than A4.
        painter->drawImage(ReportLayout::chartRect(chartImage.size(), pageWidth, 135 + top), chartImage);
        painter->restore();
        ++slot;
    }
}

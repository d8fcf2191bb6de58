// The PDF reports' page furniture and the PDF of one profile in a chosen
// encoding: a summary page, then per catalogue entry pages of 20 table lines.

#include "Report.h"

#include "KeywordReferences.h"
#include "ReportBusy.h"
#include "ReportLayout.h"
#include "ReportTrace.h"
#include "catalogue/CatalogueLookups.h"
#include "model/EngineItem.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "views/ChartScene.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

QFont Report::reportFont(const QPainter *painter, int points, QFont::Weight weight)
{
    QFont font(painter->font().family());
    font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

bool Report::exportPdf(const QString &label, bool (Report::*write)())
{
    m_busy->begin();
    exportFormat = QStringLiteral("pdf");
    exportFile = getReportFileName(QStringLiteral("PDF"), label);
    const bool written = (this->*write)();
    m_busy->end();
    if (!written)
        warnInvalidFile(tr("File name is invalid, can not create the file <b>%1</b>, please set a valid file!"));
    return written;
}

bool Report::writeA4Pdf(const std::function<void(QPainter *, QPrinter *)> &firstPage,
                        const std::function<void(QPainter *, QPrinter *)> &nextPages)
{
    // The text encoding setting is kept for older files; Qt paints Unicode.
    auto printer = makePagePrinter(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!beginPdf(painter, *printer))
        return false;
    firstPage(&painter, printer.get());
    printer->newPage();
    drawPageFrame(&painter);
    drawLogoAndName(&painter);
    nextPages(&painter, printer.get());
    return finishPdf(painter);
}

std::unique_ptr<QPrinter> Report::makePagePrinter(const QPageSize &size)
{
    auto printer = makePdfPrinter(size);
    const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
    pageWidth = page.width();
    pageHeight = page.height();
    return printer;
}

std::unique_ptr<QPrinter> Report::makePdfPrinter(const QPageSize &size) const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    // The same page on every screen: the coordinates are 96-dpi pixels.
    printer->setResolution(ReportLayout::kResolution);
    printer->setFullPage(true);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(size);
    printer->setOutputFileName(exportFile);
    return printer;
}

bool Report::beginPdf(QPainter &painter, QPrinter &printer)
{
    if (!reportPathInFolder() || !painter.begin(&printer)) {
        qCWarning(lcReport).noquote() << "Cannot open PDF report file" << exportFile;
        return false;
    }
    return true;
}

bool Report::finishPdf(QPainter &painter)
{
    const bool ended = !painter.isActive() || painter.end();
    const QFileInfo file(exportFile);
    if (ended && file.isFile() && file.size() > 0) {
        qCInfo(lcReport).noquote() << "Report written:" << exportFile;
        return true;
    }
    qCWarning(lcReport).noquote() << "PDF report file not complete:" << exportFile;
    return false;
}

void Report::drawPageFrame(QPainter *painter)
{
    qreal w = pageWidth;
    qreal h = pageHeight;
    if (quickPrint) {
        w = std::max<qreal>(w, ReportLayout::kA4Width);
        h = std::max<qreal>(h, ReportLayout::kA4Height);
    }
    painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const qreal margin = ReportLayout::kFrameMargin;
    painter->drawLine(QPointF(margin, 100), QPointF(w - margin, 100));
    painter->drawLine(QPointF(margin, h - 100), QPointF(w - margin, h - 100));
}

void Report::drawLogoAndName(QPainter *painter)
{
    POLLWICK_REPORT_TRACE("drawLogoAndName");
    ProgramOptions *options = ProgramOptions::instance();
    qreal w = pageWidth;
    qreal h = pageHeight;
    if (quickPrint) {
        w = std::max<qreal>(w, ReportLayout::kA4Width);
        h = std::max<qreal>(h, ReportLayout::kA4Height);
    }
    painter->setFont(reportFont(painter, 22, QFont::Bold));

    const QString logoFile = options->getCompanyLogo();
    if (!m_logoRead || logoFile != m_logoFile) {
        m_logo = logoFile.isEmpty() ? QImage() : QImage(logoFile);
        if (m_logo.height() > 95)
            m_logo = m_logo.scaled(m_logo.width(), 95, Qt::KeepAspectRatio, Qt::FastTransformation);
        m_logoFile = logoFile;
        m_logoRead = true;
    }
    if (!m_logo.isNull()) {
        const int logoHeight = std::min(m_logo.height(), 95);
        painter->drawImage(QPointF(50, 95 - logoHeight), m_logo);
    }

    // The name ends at w - 55 with its bottom on y = 95; a long one keeps
    // clear of the logo and the page's left margin.
    const QString name = options->getCompanyName().trimmed();
    const qreal nameLeft = ReportLayout::kFrameMargin + (m_logo.isNull() ? 0 : m_logo.width() + 10);
    const qreal th = QFontMetricsF(painter->font(), painter->device()).height();
    ReportLayout::drawFittedText(painter, QRectF(nameLeft, 95 - th, w - 55 - nameLeft, th),
                                 Qt::AlignRight | Qt::AlignVCenter, name);

    painter->setFont(reportFont(painter, 10, QFont::Normal));
    const int lh = painter->fontMetrics().height();
    const qreal lineHeight = QFontMetricsF(painter->font(), painter->device()).height();
    const qreal y0 = ReportLayout::footerTop(h, quickPrint && !m_footerAtPageFoot);
    const QStringList lines = footerLines();
    for (int i = 0; i < lines.size(); ++i) {
        const QRectF box(ReportLayout::kFrameMargin, y0 + i * lh, w - 55 - ReportLayout::kFrameMargin, lineHeight);
        ReportLayout::drawFittedText(painter, box, Qt::AlignRight | Qt::AlignTop, lines.at(i));
    }
}

QStringList Report::footerLines() const
{
    ProgramOptions *options = ProgramOptions::instance();
    const auto line = [](const QString &label, const QString &plain, const QString &value) {
        return label.isEmpty() ? plain.arg(value) : tr("%1: %2").arg(label, value);
    };
    return {line(options->getAddressText(), tr("Address: %1"), options->getCompanyAddress().trimmed()),
            line(options->getTelText(), tr("Tel: %1"), options->getCompanyTelephone()),
            line(options->getEmailText(), tr("e-mail: %1"), options->getCompanyEmail())};
}

void Report::drawRankTableGrid(QPainter *painter)
{
    const bool weekMonth = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();
    painter->setPen(QPen(Qt::black, 0.1));
    for (int i = 0; i <= ReportLayout::kLinesPerPage; ++i)
        painter->drawLine(QPointF(70, 152 + 42 * i), QPointF(723, 152 + 42 * i));

    painter->save();
    painter->fillRect(QRectF(69, 131, 723 - 69 + 1, 151 - 131 + 1), Qt::lightGray);
    std::vector<std::pair<QString, std::pair<int, int>>> headers{
        {tr("Keyword"), {69, 220}}, {tr("Date"), {220, 290}}, {tr("Rank"), {290, 325}}};
    if (weekMonth) {
        headers.push_back({tr("WC"), {325, 360}});
        headers.push_back({tr("MC"), {360, 395}});
    }
    headers.push_back({tr("URL"), {headers.back().second.second, 723}});
    for (const auto &header : headers) {
        const auto &[left, right] = header.second;
        ReportLayout::drawFittedText(painter, ReportLayout::textRoom(QRectF(left, 131, right - left, 20)),
                                     Qt::AlignCenter, header.first);
    }
    painter->restore();

    QList<int> xs{70, 220, 290, 325};
    if (weekMonth)
        xs << 360 << 395;
    xs << 723;
    for (int x : xs)
        painter->drawLine(QPointF(x, 152), QPointF(x, 992));
}

void Report::drawProfileSummaryPage(QPainter *painter)
{
    const qreal w = pageWidth;
    painter->save();
    painter->setFont(reportFont(painter, 25, QFont::Bold));
    ReportLayout::drawFittedText(painter, QRectF(70, 120, w - 139, 81), Qt::AlignCenter,
                                 tr("%1 Report").arg(profile ? profile->getUrl().trimmed() : QString()));
    if (insertAverageRank) {
        painter->setFont(reportFont(painter, 20, QFont::Bold));
        ReportLayout::drawFittedText(painter, QRectF(70, 220, w - 139, 31), Qt::AlignCenter,
                                     QStringLiteral("Average Rank Chart"));
        // Between the frame's margins: the 800-pixel picture is wider than A4.
        painter->drawImage(ReportLayout::chartRect(ReportLayout::kChartSize, pageWidth, 260), chartImage);
    }
    painter->restore();
}

void Report::drawTable(QPainter *painter, QPointF origin, const QStringList &headers, const QList<int> &widths,
                       int tableWidth, int rowHeight, int rowCount)
{
    POLLWICK_REPORT_TRACE("drawTable");
    painter->save();
    const int x = static_cast<int>(origin.x());
    const int y = static_cast<int>(origin.y());
    const int height = rowHeight * rowCount + 30;
    painter->drawRect(x, y, tableWidth, height);
    painter->fillRect(QRectF(origin.x(), origin.y(), tableWidth, 30), QColor(QStringLiteral("#333399")));
    for (int i = 0; i < rowCount; ++i) {
        const qreal rowY = origin.y() + 30 + i * rowHeight;
        painter->drawLine(QPointF(origin.x(), rowY), QPointF(origin.x() + tableWidth, rowY));
    }
    painter->setFont(reportFont(painter, 10, QFont::Normal));
    qreal right = origin.x();
    for (const QString &header : headers) {
        // Equal headers share the first one's width.
        const int width = widths.value(static_cast<int>(headers.indexOf(header)));
        const qreal left = right;
        right += width;
        painter->setPen(Qt::black);
        painter->drawLine(QPointF(right, origin.y()), QPointF(right, origin.y() + height));
        painter->setPen(Qt::white);
        ReportLayout::drawFittedText(painter, ReportLayout::textRoom(QRectF(left, origin.y(), width, 30)),
                                     Qt::AlignCenter, header);
    }
    painter->restore();
}

bool Report::exportProfileToPdf()
{
    m_busy->begin();
    ChartScene scene;
    scene.setChartRange(ReportLayout::chartRangeKind(ReportLayout::days(startDate, endDate)));
    scene.setSceneSize(QSize(800, 350));
    scene.setFont(QFont(QStringLiteral("Tahoma"), 9));
    if (insertAverageRank && profile) {
        scene.generateProfileAverageData(profile->getUrl().trimmed(), startDate, endDate, rankTop, rankBottom);
        chartImage = scene.toImage();
    }
    exportFile = getReportFileName(QStringLiteral("PDF"), QString());
    const bool written = pdfEncodingModeExport();
    m_busy->end();
    if (!written)
        warnInvalidFile(tr("File name is invalid, can not create the file <b>%1</b>, please set a valid file!"));
    return written;
}

bool Report::pdfEncodingModeExport()
{
    // The text encoding setting is kept for older files; Qt paints Unicode.
    auto printer = makePagePrinter(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!beginPdf(painter, *printer))
        return false;
    drawPageFrame(&painter);
    drawLogoAndName(&painter);
    drawProfileSummaryPage(&painter);

    SqlDb *db = SqlDb::instance();
    const QString url = profile ? profile->getUrl() : QString();
    const bool weekMonth = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();
    const QString from = startDate.toString(kDayFormat);
    const QString to = endDate.addDays(1).toString(kDayFormat);
    // Each row compares with midnight of its own day. The rows come a
    // keyword at a time, and so do the references: memory stays the same
    // however many pages the table fills.
    KeywordReferences references = KeywordReferences::forDays(startDate, endDate.addDays(1));
    // The days of the period: each reads once.
    QHash<QString, QString> referenceTimes;
    // A keyword's rows mostly repeat their URL: its width is measured once a
    // run, and once a page, as a page sets its font anew.
    QString measuredUrl;
    bool urlMeasured = false;
    bool urlTooWide = false;

    int line = 1;
    const QStringList entries = profile ? db->getProfileEngines(url) : QStringList();
    for (const QString &entry : entries) {
        POLLWICK_REPORT_TRACE("pdfEncodingModeExport");
        const QString title = engineDisplayName(entry);
        // Every entry that has rows starts a page.
        bool entryStarted = false;
        QString previousKeyword;
        for (const QString &keyword : db->getEntryKeywordsInRange(url, from, to, entry)) {
            QObject owner;
            for (const EngineItem *row : db->getKeywordEntryRecordsInRange(url, keyword, from, to, entry, &owner)) {
                m_busy->step();
                if (!entryStarted || line > ReportLayout::kLinesPerPage) {
                    printer->newPage();
                    drawTablePage(&painter, title);
                    entryStarted = true;
                    line = 1;
                    urlMeasured = false;
                }
                if (row->keyword != previousKeyword) {
                    drawCell(&painter, line, ReportLayout::Column::Keyword, weekMonth, row->keyword);
                    previousKeyword = row->keyword;
                }
                const QString day = row->nupTime.section(QLatin1Char(' '), 0, 0);
                drawCell(&painter, line, ReportLayout::Column::Date, weekMonth, day);
                drawCell(&painter, line, ReportLayout::Column::Rank, weekMonth, QString::number(row->nupRank));
                if (weekMonth) {
                    auto referenceTime = referenceTimes.constFind(day);
                    if (referenceTime == referenceTimes.cend())
                        referenceTime = referenceTimes.insert(
                            day, KeywordReferences::referenceTime(QDate::fromString(day, kDayFormat)));
                    painter.save();
                    QFont bold = painter.font();
                    bold.setWeight(QFont::Bold);
                    painter.setFont(bold);
                    drawChange(&painter, line, ReportLayout::Column::WeekChange, row->nupRank,
                               references.weekAgo(row, *referenceTime));
                    drawChange(&painter, line, ReportLayout::Column::MonthChange, row->nupRank,
                               references.monthAgo(row, *referenceTime));
                    painter.restore();
                }
                const QRectF urlCell = ReportLayout::textRoom(
                    ReportLayout::rankCell(line, ReportLayout::Column::Url, weekMonth, pageWidth));
                if (!urlMeasured || row->nupUrl != measuredUrl) {
                    urlTooWide = painter.fontMetrics().horizontalAdvance(row->nupUrl) > urlCell.width();
                    measuredUrl = row->nupUrl;
                    urlMeasured = true;
                }
                ReportLayout::drawFittedText(&painter, urlCell,
                                             (urlTooWide ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter) |
                                                 Qt::TextWordWrap,
                                             tr("%1").arg(row->nupUrl));
                ++line;
            }
        }
    }
    return finishPdf(painter);
}

void Report::drawTablePage(QPainter *painter, const QString &title)
{
    drawPageFrame(painter);
    drawLogoAndName(painter);
    drawRankTableGrid(painter);
    painter->save();
    painter->setFont(reportFont(painter, 15, QFont::Bold));
    // Left-aligned at (70, 102), as wide as the table and above its header.
    ReportLayout::drawFittedText(painter, QRectF(70, 102, pageWidth - 140, 29), Qt::AlignLeft | Qt::AlignTop,
                                 tr("%1").arg(title));
    painter->restore();
}

void Report::drawCell(QPainter *painter, int line, ReportLayout::Column column, bool weekMonth, const QString &text)
{
    ReportLayout::drawFittedText(painter,
                                 ReportLayout::textRoom(ReportLayout::rankCell(line, column, weekMonth, pageWidth)),
                                 Qt::AlignCenter | Qt::TextWordWrap, tr("%1").arg(text));
}

void Report::drawChange(QPainter *painter, int line, ReportLayout::Column column, int rank, int earlier)
{
    const int change = computeChange(rank, earlier);
    painter->setPen(change > 0 ? Qt::green : change < 0 ? Qt::red : Qt::black);
    drawCell(painter, line, column, true, earlier == -1 ? QString() : QString::number(change));
}

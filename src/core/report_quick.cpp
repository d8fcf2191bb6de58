// The quick report: one PDF page around a picture of what the main window
// shows (a summary table, or a keyword's rank chart).

#include "Report.h"

#include "PictureBands.h"
#include "ReportBusy.h"
#include "ReportLayout.h"
#include "ReportTrace.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

// The page stores a picture as JPEG, which holds at most this many pixels a
// side: a larger picture goes on in tiles.
constexpr int kTileSide = 65500;

QPageSize quickPageSize(const QSize &picture)
{
    // ExactMatch: a size near a standard paper is not snapped to it.
    return QPageSize(ReportLayout::quickPaperPoints(picture), QPageSize::Point, QString(), QPageSize::ExactMatch);
}

// The size the page is made for: none for a missing picture.
QSize pictureSize(const QString &path)
{
    const QSize size = PictureBands::size(path);
    return size.isEmpty() ? QSize(0, 0) : size;
}

// Draws the picture at `path` with its top-left corner at `at`, each of its
// pixels `xScale` page pixels wide, a band at a time; false when it could
// not be read whole.
bool drawPicture(QPainter *painter, const QString &path, QPointF at, qreal xScale)
{
    return PictureBands::read(path, [&](const QImage &band, int top) {
        for (int y = 0; y < band.height(); y += kTileSide) {
            for (int x = 0; x < band.width(); x += kTileSide) {
                const QRect tile(x, y, std::min(kTileSide, band.width() - x), std::min(kTileSide, band.height() - y));
                const QRectF box(at.x() + x * xScale, at.y() + top + y, tile.width() * xScale, tile.height());
                if (tile == band.rect())
                    painter->drawImage(box, band);
                else if (band.depth() == 32) // the band's own pixels, not a copy of them
                    painter->drawImage(box, QImage(band.constScanLine(tile.y()) + tile.x() * 4, tile.width(),
                                                   tile.height(), band.bytesPerLine(), band.format()));
                else
                    painter->drawImage(box, band.copy(tile));
            }
        }
    });
}

} // namespace

QString Report::quickPicturePath(const QString &name) const
{
    const QString folder = m_quickPictureFolder.isEmpty() ? Platform::privateTempFolder() : m_quickPictureFolder;
    return folder + QLatin1Char('/') + name;
}

bool Report::doQuickProfilePrint(QSize picture)
{
    quickPrint = true;
    pageWidth = picture.width();
    pageHeight = picture.height();
    return doQuickPrint();
}

bool Report::doQuickGroupPrint(QSize picture)
{
    return doQuickProfilePrint(picture);
}

bool Report::doQuickPrint()
{
    POLLWICK_REPORT_TRACE("doQuickPrint");
    m_busy->begin();
    QCoreApplication::processEvents();
    exportFormat = QStringLiteral("pdf");
    const QString site = ReportLayout::quickSiteText(profile ? profile->getUrl() : QString());
    const QString period = ReportLayout::quickPeriodText(startDate, endDate);
    exportFile = getReportFileName(QStringLiteral("PDF"), QStringLiteral("Quick"));
    // A missing group picture leaves the page empty rather than showing the profile's.
    const QString path = quickPicturePath(groupName.isEmpty() ? QStringLiteral("quickprint_p.png")
                                                              : QStringLiteral("quickprint_g.png"));
    const QSize picture = pictureSize(path);
    auto printer = makePdfPrinter(quickPageSize(picture));
    const QSize page = ReportLayout::quickPageSize(picture);
    QPainter painter;
    bool written = false;
    m_quickPictureWhole = false;
    if (beginPdf(painter, *printer)) {
        drawLogoAndName(&painter);
        const QString title = tr("Profile: %1    Report Generated: %2").arg(site, period);
        QFont font(painter.font().family());
        font.setPointSize(18);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 255));
        // Its baseline at (50, 130) at 18 points; a title too wide for the
        // room right of the margin gets smaller, down to 10 points, and
        // then takes a second line above, clear of the header and the
        // picture.
        const qreal bottom = 130 + QFontMetricsF(font, painter.device()).descent();
        ReportLayout::drawFittedText(&painter, QRectF(50, 100, page.width() - 100, bottom - 100),
                                     Qt::AlignLeft | Qt::AlignBottom, title, 10);
        m_quickPictureWhole = drawPicture(&painter, path, QPointF(50, 150), 1);
        written = finishPdf(painter);
    }
    m_busy->end();
    if (!written)
        warnInvalidFile(tr("File name is invalid, can not create the file <b>%1</b>, please set a valid file!"));
    return written;
}

bool Report::doQuickKeywordPrint(const QString &keyword)
{
    m_busy->begin();
    QCoreApplication::processEvents();
    exportFormat = QStringLiteral("pdf");
    exportFile = getReportFileName(QStringLiteral("PDF"), QString());
    const QString path = quickPicturePath(QStringLiteral("quickprint.png"));
    const QSize picture = pictureSize(path);
    auto printer = makePagePrinter(quickPageSize(picture));
    QPainter painter;
    bool written = false;
    m_quickPictureWhole = false;
    if (beginPdf(painter, *printer)) {
        // This page is the printer's own, so its footer sits above the bottom rule.
        m_footerAtPageFoot = true;
        drawPageFrame(&painter);
        drawLogoAndName(&painter);
        m_footerAtPageFoot = false;
        const qreal w = pageWidth;
        QFont font(painter.font().family());
        font.setPointSize(20);
        font.setWeight(QFont::Bold);
        painter.setFont(font);
        ReportLayout::drawFittedText(&painter, QRectF(50, 120, w - 99, 51), Qt::AlignCenter | Qt::TextWordWrap,
                                     tr("%1").arg(keyword.trimmed()));
        // Stretched or squeezed to the page's inner width; its height kept.
        if (!picture.isEmpty())
            m_quickPictureWhole = drawPicture(&painter, path, QPointF(50, 180), (w - 99) / picture.width());
        written = finishPdf(painter);
    }
    m_busy->end();
    if (!written)
        warnInvalidFile(tr("File name is invalid, can not create the file <b>%1</b>, please set a valid file!"));
    return written;
}

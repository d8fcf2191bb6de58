#pragma once

#include <QDate>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

// The arithmetic of the PDF reports' pages, apart from any painter so tests
// can check it. Coordinates are device pixels of a printer at 96 dots per
// inch, origin at the page's top-left corner.
namespace ReportLayout {

// The printers of the PDF reports draw at this resolution on every screen.
constexpr int kResolution = 96;
// A4 as the furniture assumes it at least in quick-print mode.
constexpr int kA4Width = 794;
constexpr int kA4Height = 1123;
// Table lines per page of the PDF in a chosen encoding.
constexpr int kLinesPerPage = 20;

// Days from `start` to `end` (negative when the end lies before).
int days(const QDate &start, const QDate &end);
// The chart period kind of a report period: 0 a week, 1 a month, 2 three
// months, 3 six months.
int chartRangeKind(int days);

// The quick report's page in device pixels (W, H) for a picture of `picture`
// pixels, and its paper size in points: 15 % of each side taken off, cut to
// whole points.
QSize quickPageSize(const QSize &picture);
QSizeF quickPaperPoints(const QSize &picture);
// The site of a quick report's title: trimmed, every "http://" taken out
// whatever its case, and one final "/" dropped.
QString quickSiteText(const QString &url);
// "start To end", or the one day, as "yyyy-MM-dd".
QString quickPeriodText(const QDate &start, const QDate &end);

// Cells of line n (1 to 20) of the rank table.
enum class Column { Keyword, Date, Rank, WeekChange, MonthChange, Url };
QRectF rankCell(int line, Column column, bool weekMonth, int pageWidth);

// The first footer line's top: 5 below the bottom rule, or in quick-print
// mode further down the larger page.
qreal footerTop(qreal pageHeight, bool quickPrint);

} // namespace ReportLayout

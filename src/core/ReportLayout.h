#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPaintDevice;
class QPainter;

// The arithmetic of the PDF reports' pages, apart from any painter so tests
// can check it, and the one way their texts go into fixed boxes.
// Coordinates are device pixels of a printer at 96 dots per inch, origin at
// the page's top-left corner.
namespace ReportLayout {

// The printers of the PDF reports draw at this resolution on every screen.
constexpr int kResolution = 96;
// A4 as the furniture assumes it at least in quick-print mode.
constexpr int kA4Width = 794;
constexpr int kA4Height = 1123;
// The page frame's rules run this far in from the page's sides.
constexpr int kFrameMargin = 50;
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

// Every text of a report page that has a box of its own goes in whole, as
// the boxes were measured for a narrower font than most systems have: a text
// wider than its box is drawn smaller, down to a floor; then on as many lines
// as the box holds at the largest size that holds them (broken between
// words, else after the marks of an address, else anywhere in a word too
// long for a line), down to the same floor; only then, at the floor, elided
// in the middle with "…" on the lines the box holds. Never cut at a
// character, never broken or elided inside a number, never empty: a number,
// or a text of which not even "…" fits, goes whole on one line below the
// floor.
struct FittedText
{
    qreal pointSize = 0;
    QStringList lines;
};
// The smallest size a text of `pointSize` is drawn at: 60 % of it, at least
// 7 points (never more than the size itself).
qreal fitFloor(qreal pointSize);
// `text` in `font` fitted to `box`, measured on `device`; `floorPoints` 0
// takes fitFloor of the font's size. With `wrap` (a box that breaks its
// text between words) two lines at the font's own size come first.
FittedText fitText(const QString &text, const QFont &font, const QSizeF &box, QPaintDevice *device,
                   qreal floorPoints = 0, bool wrap = false);
// Draws `text` fitted to `box` in the painter's font and pen: `flags` are
// drawText's alignment, and Qt::TextWordWrap for `wrap`. The painter's font
// is left as it was.
void drawFittedText(QPainter *painter, const QRectF &box, int flags, const QString &text, qreal floorPoints = 0);

// The room for the text of a table cell: off the rules on either side, so
// neighbouring texts never run together.
QRectF textRoom(const QRectF &cell);
// The part of `box` about its middle that ends at `bottom`: a text centred
// in it stands where it stood in `box`, clear of what begins at `bottom`.
QRectF centredAbove(const QRectF &box, qreal bottom);
// What keeps a title of several lines apart from the text or band below.
constexpr int kTitleGap = 8;

// The first footer line's top: 5 below the bottom rule, or in quick-print
// mode further down the larger page.
qreal footerTop(qreal pageHeight, bool quickPrint);

// The basic PDF report: an index page of band counts per catalogue entry,
// then detail pages of 20 keyword rows with one column per entry, in as many
// tables as the entries' columns need.
constexpr int kBasicLeft = 70;
constexpr int kBasicIndexTop = 370;
constexpr int kBasicIndexRowHeight = 30;
constexpr int kBasicDetailTop = 120;
constexpr int kBasicDetailRowHeight = 42;
constexpr int kBasicDetailRows = 20;
constexpr int kBasicKeywordWidth = 203;
// Up to this many entries the detail captions are the entries' names.
constexpr int kBasicNamedEntries = 6;

// Width of each entry column of the detail table: (w - 343) / n in whole
// pixels; 0 without entries (the table then holds the keyword column alone).
int basicEntryColumnWidth(int pageWidth, int entries);
// The narrowest entry column, (w - 343) / 7 on A4: its halves hold "100"
// and "+99" at about their 10 points, clear of each other.
constexpr int kBasicMinEntryWidth = 64;
// The entry columns of the detail rows in blocks. While (w - 343) / n leaves
// each of the n columns kBasicMinEntryWidth, the n entries are one block;
// past that they go in b = ceil(n / f) blocks, f the columns of that width
// the row has room for, of ceil(n / b) entries each (the last block the
// rest), each column (w - 343) / ceil(n / b) wide. Each block is a table of
// its own with the keyword column again.
struct BasicBlocks
{
    int perBlock = 0;
    int count = 1;
    int columnWidth = 0;
    // The block of a row's cell `slot` (counted from 0 over all blocks) and
    // its column there; cells past the last block's columns stay in the last
    // block, further right.
    QPair<int, int> place(int slot) const;
    // The entries of block `block` of `entries`.
    int entriesIn(int block, int entries) const;
};
BasicBlocks basicBlocks(int pageWidth, int entries);
// Captions of the detail table: the keyword caption, then the entries' names,
// or "#1", "#2"... from seven entries on.
QStringList basicDetailCaptions(const QString &keywordCaption, const QStringList &entryNames);
// Catalogue entries whose index rows fit between `top` (the caption row's
// top) and the page's lower rule; at least one.
int basicIndexRowsFitting(int top, int pageHeight);
// The index page's last column: the keywords in none of the three bands,
// never below 0 (rows of keywords removed since count in the bands).
int basicNotInTop100(int keywords, int top10, int top30, int top100);

// The change text of a detail cell: empty when nothing is drawn.
struct ChangeText
{
    QString text;
    QColor color;
};
// `change` against the earlier rank the cell compares with; `lastRank` the
// result's own earlier rank: when that is 0 or -1 the text is "X".
ChangeText basicChangeText(int change, int lastRank);
// Where the results of one keyword row are drawn: for each result's column
// (1-based position of its entry in the profile's list, 0 when not listed)
// the slot counted from 0 after the keyword column. A result moves right to
// its entry's column; results that follow take the next free slots.
QList<int> basicCellSlots(const QList<int> &columns);

// The basic PDF's monthly layout: block b shows the period moved back b
// calendar months (a day the month lacks becomes its last day).
QPair<QDate, QDate> monthlyBlockWindow(const QDate &start, const QDate &end, int monthsBack);
// Where the blocks go, given the rows each block draws: a title's baseline
// 30 below the cursor, its first row at the baseline, later rows from a
// counter that counts titles like rows of 42. `bottom` is the lowest pixel
// drawn, so the page can end a margin below it. A keyword drawn over
// `linesPerRow` lines keeps them together: the gap the counter leaves after a
// block's first row follows the first keyword's last line.
struct MonthlyPlacement
{
    QList<int> titleBaselines;
    QList<QList<int>> rowTops;
    int bottom = 0;
};
MonthlyPlacement monthlyPlacement(const QList<int> &rowsPerBlock, int linesPerRow = 1);
// PDF readers clip pages taller than 14,400 points (19,200 pixels).
constexpr int kMaxPdfPagePixels = 19200;
// The pages of the monthly layout, each no taller than `maxHeight`: page p
// holds what starts at or below `from` (and above the next page's `from`),
// drawn `offset` higher, on a page `height` high. A page ends before a row
// or a title that would not fit; a title stays with its first row. A
// continuation page shows its first item where the first page shows its
// first title. One page for a layout that fits.
struct MonthlyPage
{
    int from = 0;
    int offset = 0;
    int height = 0;
};
QList<MonthlyPage> monthlyPages(const MonthlyPlacement &placement, int maxHeight = kMaxPdfPagePixels);

// Where a chart picture goes on a page `pageWidth` wide with its top at
// `top`: between the page frame's margins, its aspect kept.
QRectF chartRect(const QSize &picture, int pageWidth, qreal top);

// The graphic PDF report: two 800 x 350 charts a page, 470 apart.
constexpr int kChartsPerPage = 2;
constexpr int kChartSlotStep = 470;
constexpr QSize kChartSize{800, 350};
// Its chart period kind: as chartRangeKind, then 3 up to 178 days and 4 (a
// year) from 179 days on.
int graphicChartRangeKind(int days);
// The largest rank of its charts: the chosen depth, or the result depth when
// none was chosen, so no chart gets a scale without ranks.
int graphicRankDepth(int chosen, int resultDepth);

} // namespace ReportLayout

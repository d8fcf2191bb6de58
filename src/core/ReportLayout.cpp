#include "ReportLayout.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Sizes are tried in half points; measures compare with a little slack so a
// text that just fits is not made smaller by rounding.
constexpr qreal kStep = 0.5;
constexpr qreal kSlack = 0.01;
// Below the floor a text that may not be cut goes smaller in finer steps, to
// a size a reader can still zoom into.
constexpr qreal kFineStep = 0.25;
constexpr qreal kMinPoints = 1;

QFont sized(const QFont &font, qreal points)
{
    QFont font2(font);
    font2.setPointSizeF(points);
    return font2;
}

// Where a text may break onto its next line, from the most to the least
// readable: between words; also after the marks that join the parts of
// addresses and names; anywhere in a word too long for a line. Never inside
// a number: "100" broken after "10" reads as ten.
enum class Breaks { Words, Marks, Anywhere };

// Whether `a` and `b` belong to one number: digits, a sign or "#" before a
// digit, a separator between digits, a "%" after one.
bool inNumber(QChar a, QChar b)
{
    static const QString before = QStringLiteral("+-#$.,:\u2212\u00B1\u20AC\u00A3");
    static const QString after = QStringLiteral(".,:%");
    if (b.isDigit())
        return a.isDigit() || before.contains(a);
    return a.isDigit() && after.contains(b);
}

// A text that is one number and nothing else, such as "100", "-99", "#12".
bool isNumber(const QString &text)
{
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        digit = digit || text.at(i).isDigit();
        if (i > 0 && !inNumber(text.at(i - 1), text.at(i)))
            return false;
    }
    return digit;
}

// A zero-width space is a place to break, and is taken out of the lines
// again.
const QChar kBreak(0x200B);

// `text` with a place to break after each mark, or in every word wider than
// `width` between any two characters, outside numbers.
QString withBreaks(const QString &text, Breaks breaks, const QFontMetricsF &metrics, qreal width)
{
    if (breaks == Breaks::Words)
        return text;
    static const QString marks = QStringLiteral("./_?&=");
    QString laid;
    laid.reserve(text.size() * 2);
    if (breaks == Breaks::Marks) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            laid += text.at(i);
            if (marks.contains(text.at(i)) && i + 1 < text.size() && !text.at(i + 1).isSpace() &&
                !(i > 0 && inNumber(text.at(i - 1), text.at(i)) && inNumber(text.at(i), text.at(i + 1))))
                laid += kBreak;
        }
        return laid;
    }
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype word = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QString part = text.mid(word, i - word);
        if (metrics.horizontalAdvance(part) <= width + kSlack) {
            laid += part;
        } else {
            for (qsizetype j = word; j < i; ++j) {
                if (j > word && !inNumber(text.at(j - 1), text.at(j))) {
                    graphemes.setPosition(j);
                    if (graphemes.isAtBoundary())
                        laid += kBreak;
                }
                laid += text.at(j);
            }
        }
        if (i < text.size())
            laid += text.at(i);
        word = i + 1;
    }
    return laid;
}

// The lines `text` breaks into at `width`; empty when it takes more than
// `maxLines` or a line stays wider.
QStringList wrapped(const QString &text, const QFont &font, qreal width, QPaintDevice *device, int maxLines,
                    Breaks breaks)
{
    const QString laid = withBreaks(text, breaks, QFontMetricsF(font, device), width);
    QTextLayout layout(laid, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    bool fits = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines || line.naturalTextWidth() > width + kSlack) {
            fits = false;
            break;
        }
        lines << laid.mid(line.textStart(), line.textLength()).remove(kBreak).trimmed();
    }
    layout.endLayout();
    return fits ? lines : QStringList();
}

// The lines of `metrics`' height that `box` holds.
int linesIn(const QSizeF &box, const QFontMetricsF &metrics)
{
    return static_cast<int>((box.height() + kSlack) / metrics.height());
}

} // namespace

namespace ReportLayout {

int days(const QDate &start, const QDate &end)
{
    return static_cast<int>(start.daysTo(end));
}

int chartRangeKind(int days)
{
    if (days <= 7)
        return 0;
    if (days <= 31)
        return 1;
    if (days <= 93)
        return 2;
    return 3;
}

QSize quickPageSize(const QSize &picture)
{
    const int width = std::max(0, picture.width());
    const int height = std::max(0, picture.height());
    return {std::max(width + 120, kA4Width), std::max(height + 220, kA4Height)};
}

QSizeF quickPaperPoints(const QSize &picture)
{
    const QSize page = quickPageSize(picture);
    const int cutWidth = static_cast<int>(page.width() * 0.15);
    const int cutHeight = static_cast<int>(page.height() * 0.15);
    return QSizeF(page.width() - cutWidth, page.height() - cutHeight);
}

QString quickSiteText(const QString &url)
{
    QString site = url.trimmed();
    site.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    if (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString quickPeriodText(const QDate &start, const QDate &end)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    if (start == end)
        return start.toString(format);
    return QStringLiteral("%1 To %2").arg(start.toString(format), end.toString(format));
}

QRectF rankCell(int line, Column column, bool weekMonth, int pageWidth)
{
    const qreal top = 110 + 42 * line;
    const qreal height = 42;
    qreal left = 0;
    qreal right = 0;
    switch (column) {
    case Column::Keyword:
        left = 70;
        right = 219;
        break;
    case Column::Date:
        left = 220;
        right = 289;
        break;
    case Column::Rank:
        left = 290;
        right = 324;
        break;
    case Column::WeekChange:
        left = 325;
        right = 359;
        break;
    case Column::MonthChange:
        left = 360;
        right = 394;
        break;
    case Column::Url:
        left = weekMonth ? 395 : 325;
        right = pageWidth - 71;
        break;
    }
    return QRectF(left, top, right - left + 1, height);
}

qreal fitFloor(qreal pointSize)
{
    return std::min(pointSize, std::max<qreal>(7, pointSize * 0.6));
}

FittedText fitText(const QString &text, const QFont &font, const QSizeF &box, QPaintDevice *device, qreal floorPoints,
                   bool wrap)
{
    QFont base(font);
    if (base.pointSizeF() <= 0 && device)
        base.setPointSizeF(base.pixelSize() * 72.0 / device->logicalDpiY());
    const qreal size = base.pointSizeF();
    const QFontMetricsF own(base, device);
    const qreal advance = own.horizontalAdvance(text);
    if (text.isEmpty() || (advance <= box.width() + kSlack && own.height() <= box.height() + kSlack))
        return {size, {text}};
    // A box that wraps its text between words keeps doing so at its size.
    if (wrap && linesIn(box, own) >= 2) {
        const QStringList lines = wrapped(text, base, box.width(), device, linesIn(box, own), Breaks::Words);
        if (!lines.isEmpty())
            return {size, lines};
    }

    const qreal floor = std::min(size, floorPoints > 0 ? floorPoints : fitFloor(size));
    // One line, smaller: widths grow about in step with the size, so the
    // search starts near the size that fits.
    qreal start = size - kStep;
    if (advance > box.width())
        start = std::min(start, std::floor(size * box.width() / advance / kStep) * kStep + kStep);
    for (qreal points = start; points >= floor - kSlack; points -= kStep) {
        const QFontMetricsF metrics(sized(base, points), device);
        if (metrics.horizontalAdvance(text) <= box.width() + kSlack && metrics.height() <= box.height() + kSlack)
            return {points, {text}};
    }
    // On as many lines as the box holds, at the largest size that holds
    // them, broken where it reads best.
    for (const Breaks breaks : {Breaks::Words, Breaks::Marks, Breaks::Anywhere}) {
        for (qreal points = size; points >= floor - kSlack; points -= kStep) {
            const QFont font2 = sized(base, points);
            const int room = linesIn(box, QFontMetricsF(font2, device));
            if (room < 2)
                continue;
            const QStringList lines = wrapped(text, font2, box.width(), device, room, breaks);
            if (!lines.isEmpty())
                return {points, lines};
        }
    }
    // Elided in the middle at the floor, on the lines the box has room for;
    // a number is never cut, and an elision must leave some of the text.
    const QFont smallest = sized(base, floor);
    const QFontMetricsF metrics(smallest, device);
    static const QString ellipsis(QChar(0x2026));
    QStringList best{metrics.elidedText(text, Qt::ElideMiddle, box.width())};
    const int room = linesIn(box, metrics);
    if (room >= 2) {
        qreal fits = box.width();
        qreal tooWide = room * box.width();
        for (int i = 0; i < 12; ++i) {
            const qreal width = (fits + tooWide) / 2;
            const QStringList lines = wrapped(metrics.elidedText(text, Qt::ElideMiddle, width), smallest, box.width(),
                                              device, room, Breaks::Anywhere);
            if (lines.isEmpty()) {
                tooWide = width;
            } else {
                best = lines;
                fits = width;
            }
        }
    }
    const QString shown = best.join(QString());
    const bool narrowEnough = std::all_of(best.cbegin(), best.cend(), [&](const QString &line) {
        return metrics.horizontalAdvance(line) <= box.width() + kSlack;
    });
    if (narrowEnough && !isNumber(text) && !shown.isEmpty() && shown != ellipsis)
        return {floor, best};
    // Whole on one line below the floor: a cut number or an empty box tells
    // the reader something false.
    qreal points = floor * std::min(box.width() / metrics.horizontalAdvance(text), box.height() / metrics.height());
    points = std::clamp(std::floor(points / kFineStep) * kFineStep, kMinPoints, floor);
    for (; points > kMinPoints; points -= kFineStep) {
        const QFontMetricsF smaller(sized(base, points), device);
        if (smaller.horizontalAdvance(text) <= box.width() + kSlack && smaller.height() <= box.height() + kSlack)
            break;
    }
    return {points, {text}};
}

void drawFittedText(QPainter *painter, const QRectF &box, int flags, const QString &text, qreal floorPoints)
{
    const QFont font = painter->font();
    const bool wrap = (flags & Qt::TextWordWrap) != 0;
    // A report repeats its texts in boxes of a few sizes (the days of the
    // period, a keyword's URL): each is fitted once.
    thread_local QHash<QString, FittedText> fits;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(font.key())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(floorPoints)
                            .arg(wrap)
                            .arg(painter->device() ? painter->device()->logicalDpiY() : 0)
                            .arg(text);
    auto cached = fits.constFind(key);
    if (cached == fits.cend()) {
        if (fits.size() > 1000)
            fits.clear();
        cached = fits.insert(key, fitText(text, font, box.size(), painter->device(), floorPoints, wrap));
    }
    const FittedText &fitted = *cached;
    // The lines are measured to fit; clipping would only cut what overhangs.
    const int drawFlags = (flags & ~Qt::TextWordWrap) | Qt::TextDontClip;
    if (fitted.lines.size() == 1 && fitted.pointSize == font.pointSizeF()) {
        painter->drawText(box, drawFlags, fitted.lines.constFirst());
        return;
    }
    painter->setFont(sized(font, fitted.pointSize));
    painter->drawText(box, drawFlags, fitted.lines.join(QLatin1Char('\n')));
    painter->setFont(font);
}

QRectF textRoom(const QRectF &cell)
{
    return cell.adjusted(1, 0, -1, 0);
}

QRectF centredAbove(const QRectF &box, qreal bottom)
{
    const qreal half = std::clamp<qreal>(bottom - box.center().y(), 0, box.height() / 2);
    return QRectF(box.left(), box.center().y() - half, box.width(), 2 * half);
}

QRectF chartRect(const QSize &picture, int pageWidth, qreal top)
{
    const qreal width = pageWidth - 2 * kFrameMargin;
    const qreal height = picture.width() > 0 ? width * picture.height() / picture.width() : 0;
    return QRectF(kFrameMargin, top, width, height);
}

qreal footerTop(qreal pageHeight, bool quickPrint)
{
    if (!quickPrint)
        return pageHeight - 95;
    const qreal h = std::max<qreal>(pageHeight, kA4Height);
    return h - 100 + 15 * h / 100;
}

int basicEntryColumnWidth(int pageWidth, int entries)
{
    if (entries <= 0)
        return 0;
    return (pageWidth - kBasicKeywordWidth - 140) / entries;
}

QPair<int, int> BasicBlocks::place(int slot) const
{
    const int block = perBlock > 0 ? std::min(slot / perBlock, count - 1) : 0;
    return {block, slot - block * perBlock};
}

int BasicBlocks::entriesIn(int block, int entries) const
{
    return std::clamp(entries - block * perBlock, 0, perBlock);
}

BasicBlocks basicBlocks(int pageWidth, int entries)
{
    if (entries <= 0)
        return {};
    const int fit = std::max(1, (pageWidth - kBasicKeywordWidth - 140) / kBasicMinEntryWidth);
    BasicBlocks blocks;
    blocks.count = (entries + fit - 1) / fit;
    // As many columns in each block as the blocks need, so the last is
    // not left with a few.
    blocks.perBlock = (entries + blocks.count - 1) / blocks.count;
    blocks.count = (entries + blocks.perBlock - 1) / blocks.perBlock;
    blocks.columnWidth = basicEntryColumnWidth(pageWidth, blocks.perBlock);
    return blocks;
}

QStringList basicDetailCaptions(const QString &keywordCaption, const QStringList &entryNames)
{
    QStringList captions{keywordCaption};
    if (entryNames.size() <= kBasicNamedEntries)
        return captions + entryNames;
    for (int i = 1; i <= entryNames.size(); ++i)
        captions << QCoreApplication::translate("Report", "#%1").arg(i);
    return captions;
}

int basicIndexRowsFitting(int top, int pageHeight)
{
    const int room = pageHeight - 100 - top - kBasicIndexRowHeight;
    return std::max(1, room / kBasicIndexRowHeight);
}

int basicNotInTop100(int keywords, int top10, int top30, int top100)
{
    return std::max(0, keywords - top10 - top30 - top100);
}

ChangeText basicChangeText(int change, int lastRank)
{
    if (change == 0)
        return {};
    if (lastRank == 0 || lastRank == -1)
        return {QStringLiteral("X"), QColor(Qt::black)};
    if (change > 0)
        return {QStringLiteral("+%1").arg(change), QColor(Qt::green)};
    return {QString::number(change), QColor(Qt::red)};
}

QList<int> basicCellSlots(const QList<int> &columns)
{
    QList<int> cells;
    cells.reserve(columns.size());
    int next = 0;
    for (const int column : columns) {
        // A result jumps right to its entry's column over the empty cells of
        // entries without a result; never back onto a cell already drawn.
        const int slot = std::max(next, column - 1);
        cells << slot;
        next = slot + 1;
    }
    return cells;
}

QPair<QDate, QDate> monthlyBlockWindow(const QDate &start, const QDate &end, int monthsBack)
{
    return {start.addMonths(-monthsBack), end.addMonths(-monthsBack)};
}

MonthlyPlacement monthlyPlacement(const QList<int> &rowsPerBlock, int linesPerRow)
{
    MonthlyPlacement placement;
    int cursor = kBasicDetailTop + 30;
    int counter = 0;
    for (const int rows : rowsPerBlock) {
        ++counter;
        cursor += 30;
        placement.titleBaselines << cursor;
        placement.bottom = std::max(placement.bottom, cursor);
        QList<int> tops;
        for (int row = 0; row < rows; ++row) {
            ++counter;
            tops << cursor;
            placement.bottom = std::max(placement.bottom, cursor + kBasicDetailRowHeight);
            if (row + 1 < linesPerRow)
                cursor += kBasicDetailRowHeight;
            else
                cursor = kBasicDetailTop + 30 + kBasicDetailRowHeight * counter;
        }
        placement.rowTops << tops;
    }
    return placement;
}

QList<MonthlyPage> monthlyPages(const MonthlyPlacement &placement, int maxHeight)
{
    // What may not be cut: a title with its first row, or a row.
    struct Item
    {
        int top;
        int bottom;
    };
    QList<Item> items;
    for (qsizetype b = 0; b < placement.titleBaselines.size(); ++b) {
        const int baseline = placement.titleBaselines.at(b);
        const QList<int> &rows = placement.rowTops.value(b);
        items << Item{baseline - 30, rows.isEmpty() ? baseline : rows.first() + kBasicDetailRowHeight};
        for (qsizetype r = 1; r < rows.size(); ++r)
            items << Item{rows.at(r), rows.at(r) + kBasicDetailRowHeight};
    }
    // The first page's first title lies 150 below its top edge; a margin of
    // 30 below the lowest pixel; a page never shorter than the first title.
    static constexpr int firstTop = kBasicDetailTop + 30;
    static constexpr int margin = 30;
    QList<MonthlyPage> pages{MonthlyPage{0, 0, 0}};
    int bottom = 0;
    const auto close = [&pages, &bottom] {
        pages.last().height = std::max(bottom - pages.last().offset, firstTop) + margin;
    };
    for (const Item &item : std::as_const(items)) {
        if (bottom > 0 && item.bottom - pages.last().offset + margin > maxHeight) {
            close();
            pages << MonthlyPage{item.top, item.top - firstTop, 0};
        }
        bottom = std::max(bottom, item.bottom);
    }
    close();
    return pages;
}

int graphicChartRangeKind(int days)
{
    if (days <= 93)
        return chartRangeKind(days);
    return days <= 178 ? 3 : 4;
}

int graphicRankDepth(int chosen, int resultDepth)
{
    if (chosen > 0)
        return chosen;
    return resultDepth > 0 ? resultDepth : 100;
}

} // namespace ReportLayout

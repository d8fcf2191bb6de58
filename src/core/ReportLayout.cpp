#include "ReportLayout.h"

#include <QCoreApplication>

#include <algorithm>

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

MonthlyPlacement monthlyPlacement(const QList<int> &rowsPerBlock)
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

// The basic PDF report: an index page with, per catalogue entry, how many of
// the profile's keywords ranked in each band that day, then detail pages of
// 20 keyword rows with a coloured rank and its change per entry, the entries
// in further tables when one page is too narrow for their columns.

#include "Report.h"

#include "ReportBusy.h"
#include "ReportLayout.h"
#include "ReportTrace.h"
#include "catalogue/CatalogueLookups.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QSet>

#include <cmath>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QString orDefault(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

bool Report::doBasicKeywordsExport()
{
    POLLWICK_REPORT_TRACE("doBasicKeywordsExport");
    return exportPdf(QStringLiteral("Basic"), &Report::writeBasicPdf);
}

bool Report::doBasicGroupReport()
{
    POLLWICK_REPORT_TRACE("doBasicGroupReport");
    return writeGroupReports(GroupReport::Basic, [this] { return writeBasicPdf(); });
}

bool Report::writeBasicPdf()
{
    if (ProgramOptions::instance()->getAddMoreDataInReportForMonthsAgo())
        return doBasicKeywordsAddMoreDataExport();
    return writeA4Pdf([this](QPainter *painter, QPrinter *printer) { drawBasicIndexPage(painter, printer); },
                      [this](QPainter *painter, QPrinter *printer) { drawBasicKeywordsDetails(painter, printer); });
}

void Report::drawBasicIndexPage(QPainter *painter, QPrinter *printer)
{
    POLLWICK_REPORT_TRACE("drawBasicIndexPage");
    ProgramOptions *options = ProgramOptions::instance();
    drawPageFrame(painter);
    drawLogoAndName(painter);
    painter->save();
    const int w = pageWidth;
    const QString url = profile ? profile->getUrl().trimmed() : QString();

    painter->setFont(reportFont(painter, 25, QFont::Bold));
    const QString title = options->getKprfText().isEmpty() ? tr("Keyword Position Report for %1").arg(url)
                                                           : tr("%1 %2").arg(options->getKprfText(), url);
    const QRectF titleBox(ReportLayout::kBasicLeft, 120, w - 139, 181);
    const QRectF band(ReportLayout::kBasicLeft, 270, w - 139, 30);
    const bool overview = startDate == endDate && profile;
    // A title of several lines keeps clear of the overview band.
    ReportLayout::drawFittedText(
        painter, overview ? ReportLayout::centredAbove(titleBox, band.top() - ReportLayout::kTitleGap) : titleBox,
        Qt::AlignCenter | Qt::TextWordWrap, title);
    if (!overview) {
        painter->restore();
        return;
    }

    painter->save();
    painter->setFont(reportFont(painter, 15, QFont::Bold));
    painter->fillRect(band, QColor(QStringLiteral("#333399")));
    painter->setPen(Qt::white);
    ReportLayout::drawFittedText(painter, band, Qt::AlignLeft | Qt::AlignVCenter,
                                 tr("%2 (%1)").arg(startDate.toString(kDayFormat),
                                                   orDefault(options->getKpoText(), tr("Keyword Position Overview"))));
    painter->restore();

    const QStringList captions{orDefault(options->getSeText(), QStringLiteral("Search Engine")),
                               orDefault(options->getInTop10Text(), QStringLiteral("In Top 10")),
                               orDefault(options->getInTop30Text(), QStringLiteral("In Top 30")),
                               orDefault(options->getInTop100Text(), QStringLiteral("In Top 100")),
                               orDefault(options->getNotInTop100Text(), QStringLiteral("Not In 100"))};
    const QList<int> widths{253, 100, 100, 100, 100};

    SqlDb *db = SqlDb::instance();
    const QString profileUrl = profile->getUrl();
    const QStringList entries = db->getProfileEngines(profileUrl);
    const int keywordCount = static_cast<int>(db->getKeywordNames(profileUrl).size());
    const QString from = startDate.toString(kDayFormat);
    const QString to = endDate.addDays(1).toString(kDayFormat);

    // A table longer than the page continues on the next one, header again.
    int top = ReportLayout::kBasicIndexTop;
    int k = 0;
    while (k < entries.size() || k == 0) {
        const int rows =
            std::min<int>(ReportLayout::basicIndexRowsFitting(top, pageHeight), static_cast<int>(entries.size()) - k);
        drawTable(painter, QPointF(ReportLayout::kBasicLeft, top), captions, widths, w - 139,
                  ReportLayout::kBasicIndexRowHeight, std::max(rows, 0));
        painter->setFont(reportFont(painter, 10, QFont::Normal));
        painter->setPen(Qt::black);
        for (int row = 0; row < rows; ++row, ++k) {
            const QString &entry = entries.at(k);
            const int top10 = db->countKeywordsByRankRange(profileUrl, entry, from, to, 1, 10);
            const int top30 = db->countKeywordsByRankRange(profileUrl, entry, from, to, 11, 30);
            const int top100 = db->countKeywordsByRankRange(profileUrl, entry, from, to, 31, 100);
            const QStringList cells{
                tr("#%1: ").arg(k + 1) + engineDisplayName(entry), QString::number(top10), QString::number(top30),
                QString::number(top100),
                QString::number(ReportLayout::basicNotInTop100(keywordCount, top10, top30, top100))};
            qreal x = ReportLayout::kBasicLeft;
            const qreal y = top + ReportLayout::kBasicIndexRowHeight * (row + 1);
            for (int j = 0; j < cells.size(); ++j) {
                ReportLayout::drawFittedText(
                    painter, ReportLayout::textRoom(QRectF(x, y, widths.at(j), ReportLayout::kBasicIndexRowHeight)),
                    Qt::AlignCenter, cells.at(j));
                x += widths.at(j);
            }
        }
        if (k >= entries.size())
            break;
        printer->newPage();
        drawPageFrame(painter);
        drawLogoAndName(painter);
        top = ReportLayout::kBasicDetailTop;
    }
    painter->restore();
}

void Report::drawBasicKeywordsDetails(QPainter *painter, QPrinter *printer)
{
    POLLWICK_REPORT_TRACE("drawBasicKeywordsDetails");
    ProgramOptions *options = ProgramOptions::instance();
    SqlDb *db = SqlDb::instance();
    const QString url = profile ? profile->getUrl() : QString();
    const QStringList entries = db->getProfileEngines(url);
    const int n = static_cast<int>(entries.size());
    QStringList names;
    for (const QString &entry : entries)
        names << engineDisplayName(entry);
    const QStringList captions =
        ReportLayout::basicDetailCaptions(orDefault(options->getKeywordText(), QStringLiteral("Keyword")), names);
    const ReportLayout::BasicBlocks blocks = ReportLayout::basicBlocks(pageWidth, n);
    const int c = blocks.columnWidth;
    // Each block of entries is a table of its own, the keyword column first.
    const auto drawGrid = [&](int block) {
        const int columns = blocks.entriesIn(block, n);
        QList<int> widths{ReportLayout::kBasicKeywordWidth};
        for (int i = 0; i < columns; ++i)
            widths << c;
        const int tableWidth = columns == blocks.perBlock && columns > 0
                                   ? pageWidth - 140
                                   : ReportLayout::kBasicKeywordWidth + c * columns;
        drawTable(painter, QPointF(ReportLayout::kBasicLeft, ReportLayout::kBasicDetailTop),
                  captions.mid(0, 1) + captions.mid(1 + block * blocks.perBlock, columns), widths, tableWidth,
                  ReportLayout::kBasicDetailRowHeight, ReportLayout::kBasicDetailRows);
    };
    if (!profile) {
        drawGrid(0);
        return;
    }

    QObject owner;
    const QList<Keyword *> keywords = loadReportKeywords(startDate, endDate, true, &owner);
    const QHash<QString, int> columns = entryColumns(entries);
    const int top = ReportLayout::kBasicDetailTop + 30;
    const int h = ReportLayout::kBasicDetailRowHeight;
    const qsizetype rows = ReportLayout::kBasicDetailRows;
    // Twenty keywords a page, their pages once per block of entries.
    for (qsizetype first = 0; first < keywords.size() || first == 0; first += rows) {
        const QList<Keyword *> page = keywords.mid(first, rows);
        QList<QList<BasicCell>> cells;
        for (Keyword *keyword : page)
            cells << basicCells(keyword, columns);
        for (int block = 0; block < blocks.count; ++block) {
            if (first > 0 || block > 0) {
                printer->newPage();
                drawPageFrame(painter);
                drawLogoAndName(painter);
            }
            drawGrid(block);
            painter->save();
            for (qsizetype r = 0; r < page.size(); ++r)
                drawBasicRow(painter, page.at(r)->getName(), cells.at(r), blocks, block, top + h * r);
            painter->restore();
        }
    }
}

QHash<QString, int> Report::entryColumns(const QStringList &entries)
{
    QHash<QString, int> columns;
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        columns.insert(entries.at(i), static_cast<int>(i) + 1);
    return columns;
}

QList<Report::BasicCell> Report::basicCells(Keyword *keyword, const QHash<QString, int> &columns)
{
    SqlDb *db = SqlDb::instance();
    // Every row of the period: a later day of an entry takes the next cell.
    const QList<EngineItem *> items = keyword->getEffectiveRankRows();
    QList<int> places;
    places.reserve(items.size());
    for (const EngineItem *item : items)
        places << columns.value(item->engineName + QLatin1Char('_') + item->language);
    const QList<int> cellSlots = ReportLayout::basicCellSlots(places);
    QList<BasicCell> cells;
    cells.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        m_busy->step();
        const EngineItem *item = items.at(i);
        if (item->nupRank < rankTop || item->nupRank > rankBottom)
            continue;
        int earlier = item->lupRank;
        if (difValue != -1) {
            earlier = db->getRankDaysAgo(item->profileUrl, item->keyword, item->engineName, item->language,
                                         item->nupTime, difValue);
            if (earlier == -2)
                earlier = 0;
        }
        cells << BasicCell{cellSlots.at(i), item->nupRank,
                           ReportLayout::basicChangeText(computeChange(item->nupRank, earlier), item->lupRank)};
    }
    return cells;
}

void Report::drawBasicRow(QPainter *painter, const QString &name, const QList<BasicCell> &cells,
                          const ReportLayout::BasicBlocks &blocks, int block, qreal y)
{
    const int h = ReportLayout::kBasicDetailRowHeight;
    const int c = blocks.columnWidth;
    const int half = c / 2;
    const QFont normal = reportFont(painter, 10, QFont::Normal);
    const QFont bold = reportFont(painter, 10, QFont::Bold);
    painter->setFont(normal);
    painter->setPen(Qt::black);
    ReportLayout::drawFittedText(
        painter, ReportLayout::textRoom(QRectF(ReportLayout::kBasicLeft, y, ReportLayout::kBasicKeywordWidth, h)),
        Qt::AlignCenter, name);
    if (c <= 0)
        return;
    for (const BasicCell &cell : cells) {
        const QPair<int, int> place = blocks.place(cell.slot);
        if (place.first != block)
            continue;
        const qreal x = ReportLayout::kBasicLeft + ReportLayout::kBasicKeywordWidth + c * place.second;
        if (!hideColorBlockInTable)
            painter->fillRect(QRectF(x + 1, y + 0.5, c - half - 1, 40.5), rankColor(cell.rank));
        painter->setFont(normal);
        painter->setPen(Qt::black);
        ReportLayout::drawFittedText(painter, ReportLayout::textRoom(QRectF(x, y, c - half, h)), Qt::AlignCenter,
                                     QString::number(cell.rank));
        if (cell.change.text.isEmpty())
            continue;
        painter->setFont(bold);
        painter->setPen(cell.change.color);
        ReportLayout::drawFittedText(painter, QRectF(x + half, y, c - half - 3, h), Qt::AlignRight | Qt::AlignVCenter,
                                     cell.change.text);
    }
}

bool Report::doBasicKeywordsAddMoreDataExport()
{
    POLLWICK_REPORT_TRACE("doBasicKeywordsAddMoreDataExport");
    ProgramOptions *options = ProgramOptions::instance();
    SqlDb *db = SqlDb::instance();
    const QString url = profile ? profile->getUrl() : QString();
    const QStringList entries = db->getProfileEngines(url);
    const int months = std::max(0, options->getMonthsAgoForAddMoreData());
    const auto pageSize = [](int pixels) {
        const qreal points = std::ceil(pixels * 72.0 / ReportLayout::kResolution);
        return QPageSize(QSizeF(800, points), QPageSize::Point, QString(), QPageSize::ExactMatch);
    };
    // The page's width, which sets the columns, does not follow its height.
    auto printer = makePagePrinter(pageSize(ReportLayout::kA4Height));
    const ReportLayout::BasicBlocks lines = ReportLayout::basicBlocks(pageWidth, static_cast<int>(entries.size()));

    // Every block is read first: the page is as tall as what is drawn.
    QObject owner;
    QList<QDate> firstDays;
    QList<QList<Keyword *>> blocks;
    QList<int> rowsPerBlock;
    for (int b = 0; b <= months && profile; ++b) {
        const auto window = ReportLayout::monthlyBlockWindow(startDate, endDate, b);
        const QList<Keyword *> rows = loadReportKeywords(window.first, window.second, true, &owner);
        firstDays << window.first;
        blocks << rows;
        // A keyword with more entries than a line has columns for goes on
        // over further lines, its text again on each.
        rowsPerBlock << static_cast<int>(rows.size()) * lines.count;
    }
    const ReportLayout::MonthlyPlacement placement = ReportLayout::monthlyPlacement(rowsPerBlock, lines.count);
    // As tall as what is drawn, in pages PDF readers show whole.
    const QList<ReportLayout::MonthlyPage> pages = ReportLayout::monthlyPages(placement);
    printer->setPageSize(pageSize(pages.first().height));
    pageHeight = printer->pageRect(QPrinter::DevicePixel).toRect().height();
    QPainter painter;
    if (!beginPdf(painter, *printer))
        return false;
    const QFont title = reportFont(&painter, 13, QFont::Bold);
    int p = 0;
    // Moves to the page of what starts at y; answers y on that page.
    const auto onPage = [&](int y) {
        while (p + 1 < pages.size() && y >= pages.at(p + 1).from) {
            ++p;
            printer->setPageSize(pageSize(pages.at(p).height));
            printer->newPage();
        }
        return y - pages.at(p).offset;
    };
    const auto drawTitle = [&](int b, qreal baseline) {
        painter.save();
        painter.setFont(title);
        painter.setPen(QColor(QStringLiteral("#0000ff")));
        // In the user's language, as the month names of the system were.
        painter.drawText(QPointF(ReportLayout::kBasicLeft, baseline),
                         QLocale().toString(firstDays.at(b), QStringLiteral("MMM yyyy")));
        painter.restore();
    };
    const QHash<QString, int> columns = entryColumns(entries);
    for (int b = 0; b < blocks.size(); ++b) {
        // The title's line starts 30 above its baseline.
        drawTitle(b, onPage(placement.titleBaselines.at(b) - 30) + 30);
        for (int r = 0; r < blocks.at(b).size(); ++r) {
            Keyword *keyword = blocks.at(b).at(r);
            const QList<BasicCell> cells = basicCells(keyword, columns);
            for (int line = 0; line < lines.count; ++line) {
                const int before = p;
                const int y = onPage(placement.rowTops.at(b).at(r * lines.count + line));
                // A block going on over a page break names its month again.
                if (p != before)
                    drawTitle(b, y - 30);
                drawBasicRow(&painter, keyword->getName(), cells, lines, line, y);
            }
        }
    }
    return finishPdf(painter);
}

QList<Keyword *> Report::loadReportKeywords(const QDate &from, const QDate &to, bool ungroupedOnly, QObject *owner)
{
    if (!profile)
        return {};
    SqlDb *db = SqlDb::instance();
    const QString url = profile->getUrl();
    const QSet<QString> selected(reportKeywords.cbegin(), reportKeywords.cend());
    QSet<QString> ungrouped;
    const bool groupEngineMode = ungroupedOnly && ProgramOptions::instance()->getIsEnableGroupEngineMode();
    if (groupEngineMode) {
        const QStringList list = db->getUngroupedKeywords(url);
        ungrouped = QSet<QString>(list.cbegin(), list.cend());
    }
    // Only the report's keywords read their rows: a group's report of a
    // large profile reads its group, not the profile.
    QList<Keyword *> keywords;
    const QString first = from.toString(kDayFormat);
    const QString last = to.toString(kDayFormat) + QStringLiteral(" 23:59:59");
    SqlDb::ReadSession session(db);
    for (Keyword *keyword : db->loadProfileKeywords(url, owner)) {
        const QString name = keyword->getName();
        if (!selected.contains(name) || (groupEngineMode && !ungrouped.contains(name)))
            continue;
        keyword->setEngineItems(db->getKeywordRecordsInRange(url, name, first, last, owner));
        keywords << keyword;
    }
    return keywords;
}

// The chart scene's state, layout, frame painting, image export and event
// handling; the series generators are in chartscene_series.cpp.
#include "ChartScene.h"

#include "ChartEngineColor.h"
#include "ChartEngineSign.h"
#include "ChartSupport.h"
#include "KeywordLine.h"
#include "KeywordNode.h"
#include "catalogue/ChartRange.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/ProgramOptions.h"

#include <QFontMetrics>
#include <QGraphicsSceneContextMenuEvent>
#include <QPainter>

#include <cmath>

using ChartSupport::nearest;
using ChartSupport::truncated;

namespace {

constexpr int kLeftBand = 40;
constexpr int kBottomBand = 40;
constexpr int kTopMargin = 20;
constexpr int kRightMargin = 20;
constexpr int kDayInset = 20; // day 0 lies this far right of the left band
constexpr QSize kDateLabelSize(70, 15);
constexpr QSize kRankLabelSize(20, 15);
constexpr int kLegendGap = 4; // below the legend's last row
// Room for the legend's rows: this share of the height above the date band,
// and never so much that the plot keeps less than kMinPlot pixels.
constexpr int kLegendShare = 3;
constexpr int kMinPlot = 40;

} // namespace

ChartScene::ChartScene(QObject *parent)
    : QGraphicsScene(parent)
{
    // Every point moves on each resize: an index would be rebuilt each time.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    QFont font = ChartSupport::tahomaFont();
    font.setPointSize(9);
    setFont(font);

    m_toDate = Clock::today();
    m_fromDate = monthsBefore(m_toDate, 1);
    m_dayCount = m_fromDate.daysTo(m_toDate) + 1;
    runLayout(false);

    auto *watermark = new ChartEngineSign;
    addItem(watermark);
    m_watermark = watermark;
    auto *legend = new ChartEngineColor;
    addItem(legend);
    m_legend = legend;
    placeDecorations();
    initPalettes();
}

ChartScene::~ChartScene()
{
    m_lines.clear();
}

void ChartScene::setChartRange(int kind)
{
    m_chartRange = kind;
}

void ChartScene::setMaxRank(int rank)
{
    m_maxRank = rank;
    setDateRange(m_fromDate, m_toDate);
    update();
}

void ChartScene::setDateRange(const QDate &from, const QDate &to)
{
    m_fromDate = from;
    m_toDate = to;
    m_dayCount = from.isValid() && to.isValid() ? from.daysTo(to) + 1 : 0;
    runLayout();
}

void ChartScene::setSceneSize(const QSize &size)
{
    m_sceneSize = size;
    m_sceneBounds = QRectF(0, 0, size.width(), size.height());
    setSceneRect(m_sceneBounds);
    if (m_legend)
        m_legend->setWidth(size.width());
    relayout();
}

void ChartScene::relayout()
{
    runLayout();
    placeDecorations();
    for (KeywordLine *line : lines())
        adjustLine(line);
    placeRankNumbers();
    update();
}

void ChartScene::placeDecorations()
{
    // The watermark stands on the plot just above the date axis, the legend
    // below the date labels and the caption.
    const qreal left = m_sceneBounds.x() + 45;
    if (m_watermark)
        m_watermark->setPos(left, m_origin.y() - 20);
    if (m_legend)
        m_legend->setPos(left, m_origin.y() + kBottomBand);
}

int ChartScene::legendBand() const
{
    if (!m_legend || !m_legend->isVisible())
        return 0;
    const int rows = m_legend->shownRowCount();
    return rows > 0 ? rows * m_legend->rowHeight() + kLegendGap : 0;
}

void ChartScene::runLayout(bool inset)
{
    const double x = m_sceneBounds.x();
    const double y = m_sceneBounds.y();
    const double w = m_sceneBounds.width();
    const double h = m_sceneBounds.height();
    m_rankSpan = m_maxRank - m_minRank;
    if (m_legend) {
        const double room =
            qMin((h - kBottomBand) / kLegendShare, h - kBottomBand - kTopMargin - kTopMargin - kMinPlot - kLegendGap);
        m_legend->setMaxRows(qMax(0, truncated(room) / m_legend->rowHeight()));
    }
    const int bottomBand = kBottomBand + legendBand();
    m_plotTopLeft = QPoint(nearest(x) + (inset ? kLeftBand : 0), nearest(y) + kTopMargin);
    m_origin = QPoint(truncated(x + kLeftBand + kDayInset), truncated(h - bottomBand));
    // An empty period or scale has no step: no division by zero, no infinite
    // coordinate.
    m_yStep = m_rankSpan > 0 ? (h - bottomBand - kTopMargin - kTopMargin) / m_rankSpan : 0.0;
    m_xStep = m_dayCount > 0 ? (w - kLeftBand - kDayInset - kRightMargin) / double(m_dayCount) : 0.0;
}

void ChartScene::placeRankNumbers()
{
    const QList<KeywordLine *> all = lines();
    if (!ProgramOptions::instance()->getIsShowRankNumberInGraph()) {
        for (KeywordLine *line : all) {
            for (KeywordNode *node : line->nodes())
                node->clearRankLabel();
        }
        return;
    }
    // Taken places by cells of a grid, so each number looks only at its
    // neighbours.
    constexpr qreal kCell = 32;
    QHash<QPair<int, int>, QList<QRectF>> taken;
    const auto cells = [](const QRectF &rect, const auto &visit) {
        for (int cx = int(std::floor(rect.left() / kCell)); cx <= int(std::floor(rect.right() / kCell)); ++cx) {
            for (int cy = int(std::floor(rect.top() / kCell)); cy <= int(std::floor(rect.bottom() / kCell)); ++cy)
                visit(QPair<int, int>(cx, cy));
        }
    };
    const auto isFree = [&](const QRectF &rect) {
        bool free = true;
        cells(rect, [&](const QPair<int, int> &cell) {
            for (const QRectF &other : taken.value(cell))
                free = free && !other.intersects(rect);
        });
        return free;
    };
    const auto take = [&](const QRectF &rect) {
        cells(rect, [&](const QPair<int, int> &cell) { taken[cell].append(rect); });
    };

    // The points stay clear: a number must not hide another line's point.
    // (A point off the scene, of a layout without room, gets no number.)
    QList<KeywordNode *> nodes;
    for (KeywordLine *line : all) {
        if (!line->isVisible())
            continue;
        for (KeywordNode *node : line->nodes()) {
            if (!m_sceneBounds.contains(node->pos())) {
                node->setRankLabel(QRectF());
                continue;
            }
            nodes.append(node);
            take(QRectF(node->pos() - QPointF(4, 4), QSizeF(8, 8)));
        }
    }
    const QFontMetrics metrics(font());
    const QRectF plot(m_plotTopLeft.x(), 0, m_sceneBounds.width() - m_plotTopLeft.x(), m_origin.y());
    for (KeywordNode *node : std::as_const(nodes)) {
        if (node->rank() == 0) {
            node->setRankLabel(QRectF());
            continue;
        }
        const qreal w = metrics.horizontalAdvance(QString::number(node->rank()));
        const qreal h = metrics.height();
        // Above the point, below it, right of it, left of it.
        const std::array<QRectF, 4> places{QRectF(-w / 2, -4 - h, w, h), QRectF(-w / 2, 4, w, h),
                                           QRectF(5, -h / 2, w, h), QRectF(-5 - w, -h / 2, w, h)};
        QRectF chosen;
        for (const QRectF &place : places) {
            const QRectF inScene = place.translated(node->pos());
            if (plot.contains(inScene) && isFree(inScene)) {
                take(inScene);
                chosen = place;
                break;
            }
        }
        node->setRankLabel(chosen);
    }
}

bool ChartScene::layoutUsable() const
{
    return m_dayCount > 0 && m_rankSpan > 0;
}

void ChartScene::adjustLine(KeywordLine *line) const
{
    line->adjustNodes(m_origin.x(), m_origin.y(), m_plotTopLeft.x(), m_plotTopLeft.y(), m_xStep, m_yStep);
}

QList<KeywordLine *> ChartScene::lines() const
{
    QList<KeywordLine *> alive;
    for (const QPointer<KeywordLine> &line : m_lines) {
        if (line)
            alive.append(line);
    }
    return alive;
}

ChartEngineSign *ChartScene::watermark() const
{
    return m_watermark;
}

ChartEngineColor *ChartScene::legend() const
{
    return m_legend;
}

QImage ChartScene::toImage()
{
    if (!m_sceneSize.isValid() || m_sceneSize.isEmpty())
        return QImage();
    QImage image(m_sceneSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    render(&painter, QRectF(image.rect()), m_sceneBounds, Qt::IgnoreAspectRatio);
    painter.end();
    return image;
}

void ChartScene::hideLegend()
{
    if (m_legend)
        m_legend->hide();
    relayout();
}

void ChartScene::showEngineLine(const QString &entry)
{
    QStringList shown;
    for (KeywordLine *line : lines()) {
        line->setVisible(line->engineKey() == entry);
        if (line->isVisible())
            shown.append(m_legendNames.value(line));
    }
    if (m_watermark)
        m_watermark->setText(entry.section(QLatin1Char('_'), 0, 0));
    // One line needs no legend; the lines of several profiles on the entry
    // keep theirs, or they could not be told apart.
    if (m_legend) {
        m_legend->showOnly(shown);
        m_legend->setVisible(shown.size() > 1);
    }
    relayout();
}

void ChartScene::showAllEngineLines()
{
    for (KeywordLine *line : lines())
        line->setVisible(true);
    if (m_watermark)
        m_watermark->setText(QString(QLatin1String("")));
    if (m_legend) {
        m_legend->showOnly({});
        m_legend->show();
    }
    relayout();
}

bool ChartScene::isDayMarked(const QDate &day) const
{
    switch (m_chartRange) {
    case int(ChartRange::SevenDays):
        return true;
    case int(ChartRange::OneMonth):
        return day.dayOfWeek() == Qt::Monday;
    case int(ChartRange::ThreeMonths):
    case int(ChartRange::SixMonths):
    case int(ChartRange::OneYear):
        return day.day() == 1;
    default:
        return false;
    }
}

bool ChartScene::isRankLabelled(int rank) const
{
    if (m_maxRank < 51)
        return rank % 5 == 0;
    return rank % 10 == 0 || rank == 5;
}

QList<int> ChartScene::dateLabelDays() const
{
    QList<int> days;
    if (m_xStep <= 0)
        return days;
    for (qint64 i = 0; i < m_dayCount; ++i) {
        if (isDayMarked(m_fromDate.addDays(i)))
            days.append(int(i));
    }
    return days;
}

QRect ChartScene::dateLabelRect(int day) const
{
    return dateLabelRect(day, QFontMetrics(font()));
}

QRect ChartScene::dateLabelRect(int day, const QFontMetrics &metrics) const
{
    // The date's own width where the family is wider than the box's 70 pixels.
    const int width = std::max(kDateLabelSize.width(), metrics.horizontalAdvance(dateText(day)));
    const int height = std::max(kDateLabelSize.height(), metrics.height());
    const int at = truncated(m_origin.x() + day * m_xStep);
    return QRect(at - width / 2, m_origin.y() + 5, width, height);
}

QString ChartScene::dateText(int day) const
{
    return m_fromDate.addDays(day).toString(QStringLiteral("MM/dd/yyyy"));
}

QList<int> ChartScene::dateTextDays() const
{
    const QList<int> labelled = dateLabelDays();
    const QFontMetrics metrics(font());
    QList<QRect> boxes;
    boxes.reserve(labelled.size());
    for (int day : labelled)
        boxes.append(dateLabelRect(day, metrics));
    // The least step that leaves a character's width between written dates;
    // every step-th date from the first keeps them evenly spaced.
    const int gap = metrics.averageCharWidth();
    qsizetype step = 1;
    for (; step < labelled.size(); ++step) {
        bool apart = true;
        for (qsizetype i = step; apart && i < labelled.size(); i += step)
            apart = boxes.at(i - step).right() + gap < boxes.at(i).left();
        if (apart)
            break;
    }
    QList<int> written;
    for (qsizetype i = 0; i < labelled.size(); i += step) {
        const QRect &box = boxes.at(i);
        if (box.left() >= m_sceneBounds.left() && box.left() + box.width() <= m_sceneBounds.right())
            written.append(labelled.at(i));
    }
    return written;
}

QList<int> ChartScene::verticalGridDays() const
{
    QList<int> days;
    if (m_xStep <= 0 || m_yStep <= 0)
        return days;
    for (qint64 i = 0; i <= m_dayCount; ++i) {
        if (isDayMarked(m_fromDate.addDays(i)))
            days.append(int(i));
    }
    return days;
}

QList<int> ChartScene::rankLabels() const
{
    QList<int> ranks;
    if (m_yStep <= 0)
        return ranks;
    for (int r = m_minRank; r <= m_maxRank; ++r) {
        if (isRankLabelled(r))
            ranks.append(r);
    }
    return ranks;
}

QList<int> ChartScene::rankNumbers() const
{
    const QList<int> labelled = rankLabels();
    const int height = QFontMetrics(font()).height() + 1;
    QList<int> kept;
    // Round tens first, then the fives between them where there is room.
    for (const bool tens : {true, false}) {
        for (int r : labelled) {
            if ((r % 10 == 0) != tens)
                continue;
            bool room = true;
            for (int other : std::as_const(kept))
                room = room && std::abs(r - other) * m_yStep >= height;
            if (room)
                kept.append(r);
        }
    }
    std::sort(kept.begin(), kept.end());
    return kept;
}

QList<int> ChartScene::dashedGridRanks() const
{
    QList<int> ranks;
    if (m_xStep <= 0 || m_yStep <= 0)
        return ranks;
    for (int r = m_minRank; r <= m_maxRank; ++r) {
        if (r == 10)
            continue;
        const bool dashed = r == 5 || (m_maxRank < 51 ? r % 5 == 0 : r % 10 == 0);
        if (dashed)
            ranks.append(r);
    }
    return ranks;
}

bool ChartScene::hasGreenLine() const
{
    return m_xStep > 0 && m_yStep > 0 && m_minRank <= 10 && 10 <= m_maxRank;
}

void ChartScene::drawBackground(QPainter *painter, const QRectF &)
{
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The scale's numbers are measured in the scene's font.
    painter->setFont(font());
    const double x = m_sceneBounds.x();
    const double y = m_sceneBounds.y();
    const double w = m_sceneBounds.width();
    const double h = m_sceneBounds.height();

    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_backgroundColor, Qt::SolidPattern));
    painter->drawRect(QRect(0, 0, truncated(w), truncated(h)));
    painter->setBrush(QBrush(m_bandColor, Qt::SolidPattern));
    painter->drawRect(QRect(0, 0, kLeftBand, m_sceneSize.height()));

    // "Rank" reads upwards along the left band, beside the plot's middle.
    painter->setPen(Qt::black);
    const int c = m_origin.y() / 2;
    painter->save();
    painter->translate(12, c);
    painter->rotate(-90);
    painter->translate(-12, -c);
    painter->drawText(QPoint(12, c), tr("Rank"));
    painter->restore();

    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_bandColor, Qt::SolidPattern));
    painter->drawRect(QRect(nearest(x), m_origin.y(), m_sceneSize.width(), nearest(y + h) - m_origin.y()));
    painter->setPen(Qt::black);
    painter->drawText(QPoint((m_sceneSize.width() - kBottomBand) / 2, m_origin.y() + kBottomBand - 5), tr("Date"));
    painter->setBrush(Qt::NoBrush);

    // Date scale.
    painter->setPen(QPen(QBrush(m_dateAxisColor), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i : dateLabelDays()) {
        const int at = truncated(m_origin.x() + i * m_xStep);
        painter->drawLine(at, m_origin.y(), at, m_origin.y() + 5);
    }
    // Every labelled day keeps its tick; dates that would touch are left out.
    const QFontMetrics dateMetrics(font());
    for (int i : dateTextDays())
        painter->drawText(dateLabelRect(i, dateMetrics), Qt::AlignCenter, dateText(i));

    // Rank scale.
    painter->setPen(QPen(QBrush(m_rankAxisColor), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int r : rankLabels()) {
        const int at = truncated(r * m_yStep + kTopMargin);
        painter->drawLine(35, at, kLeftBand, at);
    }
    for (int r : rankNumbers()) {
        painter->drawText(QRect(35 - kRankLabelSize.width(), truncated(r * m_yStep + kTopMargin - 7),
                                kRankLabelSize.width(), kRankLabelSize.height()),
                          Qt::AlignRight | Qt::AlignVCenter, QString::number(r));
    }

    // Grid.
    const QPen dashed(QBrush(m_gridColor), 0.5, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(dashed);
    for (int i : verticalGridDays()) {
        const int at = truncated(m_origin.x() + i * m_xStep);
        painter->drawLine(at, m_origin.y(), at, truncated(y));
    }
    const int right = truncated(x + w);
    for (int r : dashedGridRanks()) {
        const int at = truncated(r * m_yStep + kTopMargin);
        painter->drawLine(m_plotTopLeft.x(), at, right, at);
    }
    if (hasGreenLine()) {
        painter->setPen(QPen(QBrush(Qt::green), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const int at = truncated(10 * m_yStep + kTopMargin);
        painter->drawLine(m_plotTopLeft.x(), at, right, at);
    }
    painter->restore();
}

void ChartScene::drawForeground(QPainter *, const QRectF &)
{}

// The chart is for looking: presses, double clicks and keys reach no item.
void ChartScene::mousePressEvent(QGraphicsSceneMouseEvent *)
{}

void ChartScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsScene::mouseReleaseEvent(event);
}

void ChartScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *)
{}

void ChartScene::keyPressEvent(QKeyEvent *)
{}

void ChartScene::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // Offered to the items under the pointer; where none takes it, it stays
    // not accepted and the view passes it on to its parent.
    event->ignore();
    QGraphicsScene::contextMenuEvent(event);
}

void ChartScene::updateNoteInDb(const QString &note, const QString &profileUrl, const QString &keyword,
                                const QString &engineName, const QString &area, const QString &updateTime)
{
    SqlDb::instance()->updateRankNote(note, profileUrl, keyword, engineName, area, updateTime);
}

// The chart scene's state, layout, frame painting, image export and event
// handling; the series generators are in chartscene_series.cpp.
#include "ChartScene.h"

#include "ChartEngineColor.h"
#include "ChartEngineSign.h"
#include "ChartSupport.h"
#include "KeywordLine.h"
#include "catalogue/ChartRange.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QPainter>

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
    placeDecorations();
    if (m_legend)
        m_legend->setWidth(size.width());
    runLayout();
    for (const QPointer<KeywordLine> &line : std::as_const(m_lines)) {
        if (line)
            adjustLine(line);
    }
}

void ChartScene::placeDecorations()
{
    const qreal left = m_sceneBounds.x() + 45;
    const qreal bottom = m_sceneBounds.y() + m_sceneBounds.height();
    if (m_watermark)
        m_watermark->setPos(left, bottom - 60);
    if (m_legend)
        m_legend->setPos(left, bottom - 55);
}

void ChartScene::runLayout(bool inset)
{
    const double x = m_sceneBounds.x();
    const double y = m_sceneBounds.y();
    const double w = m_sceneBounds.width();
    const double h = m_sceneBounds.height();
    m_rankSpan = m_maxRank - m_minRank;
    m_plotTopLeft = QPoint(nearest(x) + (inset ? kLeftBand : 0), nearest(y) + kTopMargin);
    m_origin = QPoint(truncated(x + kLeftBand + kDayInset), truncated(h - kBottomBand));
    // An empty period or scale has no step: no division by zero, no infinite
    // coordinate.
    m_yStep = m_rankSpan > 0 ? (h - kBottomBand - kTopMargin - kTopMargin) / m_rankSpan : 0.0;
    m_xStep = m_dayCount > 0 ? (w - kLeftBand - kDayInset - kRightMargin) / double(m_dayCount) : 0.0;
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
    update();
}

void ChartScene::showEngineLine(const QString &entry)
{
    for (KeywordLine *line : lines())
        line->setVisible(line->engineKey() == entry);
    if (m_watermark)
        m_watermark->setText(entry.section(QLatin1Char('_'), 0, 0));
    if (m_legend)
        m_legend->hide();
    update();
}

void ChartScene::showAllEngineLines()
{
    for (KeywordLine *line : lines())
        line->setVisible(true);
    if (m_watermark)
        m_watermark->setText(QString(QLatin1String("")));
    if (m_legend)
        m_legend->show();
    update();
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
    const double x = m_sceneBounds.x();
    const double y = m_sceneBounds.y();
    const double w = m_sceneBounds.width();
    const double h = m_sceneBounds.height();

    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_backgroundColor, Qt::SolidPattern));
    painter->drawRect(QRect(0, 0, truncated(w), truncated(h)));
    painter->setBrush(QBrush(m_bandColor, Qt::SolidPattern));
    painter->drawRect(QRect(0, 0, kLeftBand, m_sceneSize.height()));

    // "Rank" reads upwards along the left band.
    painter->setPen(Qt::black);
    const int c = (m_sceneSize.height() - kBottomBand) / 2;
    painter->save();
    painter->translate(12, c);
    painter->rotate(-90);
    painter->translate(-12, -c);
    painter->drawText(QPoint(12, c), tr("Rank"));
    painter->restore();

    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_bandColor, Qt::SolidPattern));
    painter->drawRect(QRect(nearest(x), nearest(y + h) - kBottomBand, m_sceneSize.width(), kBottomBand));
    painter->setPen(Qt::black);
    painter->drawText(QPoint((m_sceneSize.width() - kBottomBand) / 2, m_sceneSize.height() - 5), tr("Date"));
    painter->setBrush(Qt::NoBrush);

    // Date scale.
    painter->setPen(QPen(QBrush(m_dateAxisColor), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int i : dateLabelDays()) {
        const int at = truncated(m_origin.x() + i * m_xStep);
        painter->drawLine(at, m_origin.y(), at, m_origin.y() + 5);
        painter->drawText(QRect(truncated(m_origin.x() + i * m_xStep - kDateLabelSize.width() / 2), m_origin.y() + 5,
                                kDateLabelSize.width(), kDateLabelSize.height()),
                          Qt::AlignCenter, m_fromDate.addDays(i).toString(QStringLiteral("MM/dd/yyyy")));
    }

    // Rank scale.
    painter->setPen(QPen(QBrush(m_rankAxisColor), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    for (int r : rankLabels()) {
        const int at = truncated(r * m_yStep + kTopMargin);
        painter->drawLine(35, at, kLeftBand, at);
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

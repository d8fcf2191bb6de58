#include "KeywordLine.h"

#include "ChartSupport.h"
#include "KeywordNode.h"
#include "model/Keyword.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVarLengthArray>

using ChartSupport::truncated;

KeywordLine::KeywordLine(QGraphicsItem *parent)
    : QGraphicsObject(parent)
{
    setAcceptHoverEvents(true);
}

KeywordLine::~KeywordLine() = default;

void KeywordLine::setDateRange(const QDate &from, const QDate &to)
{
    m_from = from;
    m_to = to;
}

void KeywordLine::setRankRange(int lowest, int highest)
{
    m_lowestRank = lowest;
    m_highestRank = highest;
}

void KeywordLine::setKeyword(Keyword *keyword)
{
    m_keyword = keyword;
}

Keyword *KeywordLine::keyword() const
{
    return m_keyword;
}

void KeywordLine::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void KeywordLine::addNode(KeywordNode *node)
{
    m_nodes.append(node);
    prepareGeometryChange();
    const QPointF at = node->pos();
    const QRectF around(at.x() - m_width, at.y() - m_width, 2 * m_width, 2 * m_width);
    m_pathBounds = m_pathBounds.isNull() ? around : m_pathBounds.united(around);
}

void KeywordLine::clearNodes()
{
    m_nodes.clear();
    updateBounds();
}

void KeywordLine::adjustNodes(int originX, int originY, int plotLeft, int plotTop, qreal xStep, qreal yStep)
{
    m_originX = originX;
    m_originY = originY;
    m_plotLeft = plotLeft;
    m_plotTop = plotTop;
    m_xStep = xStep;
    m_yStep = yStep;
    for (KeywordNode *node : std::as_const(m_nodes)) {
        const int x = truncated(double(m_from.daysTo(node->date())) * xStep + originX);
        const int rank = node->rank() == 0 ? m_highestRank + 1 : node->rank();
        const int y = truncated(plotTop + double(rank) * yStep);
        node->setPos(x, y);
    }
    updateBounds();
    update();
}

QPainterPath KeywordLine::path() const
{
    QPainterPath path;
    if (m_nodes.isEmpty())
        return path;
    path.moveTo(m_nodes.first()->pos());
    for (qsizetype i = 1; i < m_nodes.size(); ++i)
        path.lineTo(m_nodes.at(i)->pos());
    return path;
}

void KeywordLine::updateBounds()
{
    prepareGeometryChange();
    // Square caps reach half the width past the ends.
    const qreal margin = m_width;
    m_pathBounds = m_nodes.isEmpty() ? QRectF() : path().boundingRect().adjusted(-margin, -margin, margin, margin);
}

QRectF KeywordLine::boundingRect() const
{
    const QRectF own(0, 0, m_size.width(), m_size.height());
    return m_pathBounds.isNull() ? own : own.united(m_pathBounds);
}

QPainterPath KeywordLine::shape() const
{
    QPainterPath shape;
    shape.addRect(QRectF(0, 0, m_size.width(), m_size.height()));
    return shape;
}

void KeywordLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->setPen(QPen(QBrush(m_color), m_width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::transparent);
    if (m_nodes.isEmpty())
        return;
    // Stroked by the pen, segment by segment: filling the outline of the whole
    // stroke cost more than the points' own work once a line zig-zags through
    // months of days.
    QVarLengthArray<QPointF, 400> points;
    points.reserve(m_nodes.size());
    for (const KeywordNode *node : std::as_const(m_nodes))
        points.append(node->pos());
    painter->drawPolyline(points.constData(), int(points.size()));
}

QVariant KeywordLine::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return QGraphicsObject::itemChange(change, value);
}

void KeywordLine::mousePressEvent(QGraphicsSceneMouseEvent *)
{}

void KeywordLine::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    update();
    QGraphicsObject::mouseReleaseEvent(event);
}

void KeywordLine::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    event->ignore();
    QGraphicsObject::mouseDoubleClickEvent(event);
}

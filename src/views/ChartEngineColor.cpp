#include "ChartEngineColor.h"

#include "ChartSupport.h"
#include "ColorItem.h"

#include <QFontMetrics>
#include <QPainter>

ChartEngineColor::ChartEngineColor(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_font(ChartSupport::tahomaFont())
{
    m_font.setPointSize(10);
    setFlag(ItemSendsGeometryChanges);
}

ChartEngineColor::~ChartEngineColor() = default;

void ChartEngineColor::addColorItem(const QString &name, const QColor &color)
{
    for (const ColorItem *entry : std::as_const(m_entries)) {
        if (entry->name() == name)
            return;
    }
    auto *entry = new ColorItem(this);
    entry->setColor(color);
    entry->setName(name);
    m_entries.append(entry);
    arrange();
    update();
}

bool ChartEngineColor::containsColorItem(const QString &name, const QColor &color) const
{
    for (const ColorItem *entry : m_entries) {
        if (entry->name() == name && entry->color() == color)
            return true;
    }
    return false;
}

void ChartEngineColor::clearColorItems()
{
    qDeleteAll(m_entries);
    m_entries.clear();
    arrange();
    update();
}

void ChartEngineColor::setWidth(int width)
{
    m_size.setWidth(width);
    arrange();
    update();
}

void ChartEngineColor::placeAt(qreal x, qreal y)
{
    setPos(x + 20, y - 40);
    update();
}

QVariant ChartEngineColor::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged)
        arrange();
    return QGraphicsObject::itemChange(change, value);
}

void ChartEngineColor::arrange()
{
    prepareGeometryChange();
    // The room to the right edge of the scene, which is as wide as the legend.
    const int room = m_size.width() - int(pos().x()) - 20;
    const QFontMetrics metrics(m_font);
    const int top = (m_size.height() - m_swatchSize.height()) / 2;
    QList<int> rows;
    QList<int> lefts;
    int x = 0;
    int row = 0;
    m_extent = 0;
    for (const ColorItem *entry : std::as_const(m_entries)) {
        const int width = m_swatchSize.width() + 5 + metrics.horizontalAdvance(entry->name());
        if (x > 0 && room > 0 && x + width > room) {
            x = 0;
            ++row;
        }
        rows.append(row);
        lefts.append(x);
        m_extent = qMax(m_extent, x + width);
        x += width + 10;
    }
    m_rowCount = row + 1;
    // The first row on top, the last one in the legend's own strip.
    m_places.clear();
    for (qsizetype i = 0; i < rows.size(); ++i)
        m_places.append(QPoint(lefts.at(i), top - (m_rowCount - 1 - rows.at(i)) * m_size.height()));
}

QRect ChartEngineColor::swatchRect(int entry) const
{
    if (entry < 0 || entry >= m_places.size())
        return QRect();
    return QRect(m_places.at(entry), m_swatchSize);
}

QRectF ChartEngineColor::boundingRect() const
{
    const int rowsAbove = (m_rowCount - 1) * m_size.height();
    return QRectF(0, -rowsAbove, qMax(m_size.width(), m_extent), m_size.height() + rowsAbove);
}

void ChartEngineColor::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_entries.isEmpty())
        return;
    painter->setFont(m_font);
    const QFontMetrics metrics(m_font);
    const int top = (m_size.height() - m_swatchSize.height()) / 2;
    for (qsizetype i = 0; i < m_entries.size() && i < m_places.size(); ++i) {
        const ColorItem *entry = m_entries.at(i);
        const QPoint place = m_places.at(i);
        const int rowTop = place.y() - top;
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(entry->color(), Qt::SolidPattern));
        painter->drawRect(QRect(place, m_swatchSize));
        painter->setPen(Qt::black);
        painter->setBrush(Qt::NoBrush);
        const int textLeft = place.x() + m_swatchSize.width() + 5;
        painter->drawText(QRect(textLeft, rowTop, metrics.horizontalAdvance(entry->name()), metrics.height()),
                          Qt::AlignLeft, entry->name());
    }
}

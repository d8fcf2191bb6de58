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
    update();
}

void ChartEngineColor::setWidth(int width)
{
    prepareGeometryChange();
    m_size.setWidth(width);
    update();
}

void ChartEngineColor::placeAt(qreal x, qreal y)
{
    setPos(x + 20, y - 40);
    update();
}

QRectF ChartEngineColor::boundingRect() const
{
    return QRectF(0, 0, m_size.width(), m_size.height());
}

void ChartEngineColor::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_entries.isEmpty())
        return;
    painter->setFont(m_font);
    const QFontMetrics metrics(m_font);
    const int top = (m_size.height() - m_swatchSize.height()) / 2;
    int x = 0;
    for (const ColorItem *entry : std::as_const(m_entries)) {
        const int textWidth = metrics.horizontalAdvance(entry->name());
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(entry->color(), Qt::SolidPattern));
        painter->drawRect(QRect(x, top, m_swatchSize.width(), m_swatchSize.height()));
        painter->setPen(Qt::black);
        painter->setBrush(Qt::NoBrush);
        x += m_swatchSize.width();
        painter->drawText(QRect(x + 5, 0, textWidth, metrics.height()), Qt::AlignLeft, entry->name());
        x += 5 + textWidth + 10;
    }
}

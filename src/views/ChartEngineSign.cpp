#include "ChartEngineSign.h"

#include "ChartSupport.h"

#include <QPainter>
#include <QPainterPath>

ChartEngineSign::ChartEngineSign(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_font(ChartSupport::tahomaFont())
{
    m_font.setPixelSize(m_size.width() / 2);
}

ChartEngineSign::~ChartEngineSign() = default;

void ChartEngineSign::setText(const QString &text)
{
    m_text = text;
    update();
}

void ChartEngineSign::placeAt(qreal x, qreal y)
{
    setPos(x + 20, y - 40);
    update();
}

QRectF ChartEngineSign::boundingRect() const
{
    return QRectF(0, 0, m_size.width(), m_size.height());
}

void ChartEngineSign::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_text.isEmpty())
        return;
    painter->setPen(Qt::NoPen);
    painter->setBrush(QBrush(m_color, Qt::SolidPattern));
    QPainterPath path;
    path.addText(0, 0, m_font, m_text);
    painter->fillPath(path, painter->brush());
}

#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QSize>
#include <QString>

// The chart's watermark: an engine name in very large translucent letters,
// empty while the chart shows all its lines. The letters stand on the item's
// top edge (the baseline is its origin) and rise above its bounding rectangle;
// a long name is drawn whole.
class ChartEngineSign final : public QGraphicsObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartEngineSign)

public:
    explicit ChartEngineSign(QGraphicsItem *parent = nullptr);
    ~ChartEngineSign() override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QSize size() const { return m_size; }
    QColor color() const { return m_color; }
    QFont font() const { return m_font; }
    // Moves the item to (x + 20, y - 40).
    void placeAt(qreal x, qreal y);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QString m_text{QLatin1String("")};
    QSize m_size{190, 60};
    QColor m_color{132, 196, 193, 100};
    QFont m_font;
};

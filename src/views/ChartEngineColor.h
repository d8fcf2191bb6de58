#pragma once

#include <QFont>
#include <QGraphicsObject>
#include <QList>
#include <QSize>

class ColorItem;

// The chart's colour legend: a strip naming every line of the chart beside a
// swatch of its colour, in the order the lines were added. A name is listed
// once: adding it again (even in another colour) changes nothing.
//
// Entries that would run past the right edge of the scene (as wide as the
// legend) wrap into further rows, which stack upwards from the legend's own
// strip near the bottom of the scene, first row on top: every entry stays
// readable. A single entry wider than the room runs on.
class ChartEngineColor final : public QGraphicsObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartEngineColor)

public:
    explicit ChartEngineColor(QGraphicsItem *parent = nullptr);
    ~ChartEngineColor() override;

    void addColorItem(const QString &name, const QColor &color);
    QList<ColorItem *> colorItems() const { return m_entries; }
    int count() const { return int(m_entries.size()); }
    bool containsColorItem(const QString &name, const QColor &color) const;
    void clearColorItems();

    // The width follows the scene's; the height stays 15.
    void setWidth(int width);
    QSize size() const { return m_size; }
    QFont font() const { return m_font; }
    // Moves the item to (x + 20, y - 40).
    void placeAt(qreal x, qreal y);

    // Rows the entries take (1 without entries), and where an entry's swatch
    // lies in item coordinates.
    int rowCount() const { return m_rowCount; }
    QRect swatchRect(int entry) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void arrange();

    QList<ColorItem *> m_entries; // children of this object
    QSize m_size{600, 15};
    QSize m_swatchSize{10, 10};
    QFont m_font;
    // Top left of each entry's swatch row and its x, from arrange().
    QList<QPoint> m_places;
    int m_rowCount = 1;
    int m_extent = 0; // right end of the widest row
};

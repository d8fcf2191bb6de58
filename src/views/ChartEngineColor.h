#pragma once

#include <QFont>
#include <QGraphicsObject>
#include <QList>
#include <QSize>
#include <QStringList>

class ColorItem;
class QFontMetrics;

// The chart's colour legend: a strip naming every line of the chart beside a
// swatch of its colour, in the order the lines were added. A name is listed
// once: adding it again (even in another colour) changes nothing.
//
// The chart places it below its date axis, outside the plot. Entries that
// would run past the right edge of the scene (as wide as the legend) wrap
// into further rows below the first; a single entry wider than the room is
// shortened to it (its parts give way as ElidedNames::fit shortens names, so
// "(Google_USA_English)" stays whole after a long address) and named whole in
// the legend's tool tip. The chart gives it the rows it has room for; entries
// past them are left out and counted ("+3 more") at the end of the last row.
class ChartEngineColor final : public QGraphicsObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartEngineColor)

public:
    explicit ChartEngineColor(QGraphicsItem *parent = nullptr);
    ~ChartEngineColor() override;

    // The format and parts, when given, are how the name was made (ColorItem).
    void addColorItem(const QString &name, const QColor &color, const QString &format = QString(),
                      const QStringList &parts = QStringList());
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

    // Rows the entries take (1 without entries), how far apart rows lie, and
    // where an entry's swatch lies in item coordinates (a null rectangle for
    // an entry left out).
    int rowCount() const { return m_rowCount; }
    int rowHeight() const { return m_rowHeight; }
    // Rows painted: rowCount() up to the limit of setMaxRows, 0 while no
    // entry is listed.
    int shownRowCount() const;
    QRect swatchRect(int entry) const;
    // Only the entries of these names are listed; all of them for an empty list.
    void showOnly(const QStringList &names);
    // Rows past this many are left out (-1: no limit; 0 leaves all out).
    void setMaxRows(int rows);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void arrange();
    void markLeftOut(int room, const QFontMetrics &metrics);

    QList<ColorItem *> m_entries; // children of this object
    QSize m_size{600, 15};
    QSize m_swatchSize{10, 10};
    QFont m_font;
    // Each entry's swatch and name as painted, from arrange(); a null swatch
    // for an entry left out.
    QList<QRect> m_swatches;
    QStringList m_paintedNames;
    QStringList m_shownNames;
    int m_maxRows = -1;
    int m_rowCount = 1;
    bool m_anyListed = false;
    int m_rowHeight = 15;
    int m_extent = 0; // right end of the widest row
    // The count of entries left out, and where it stands.
    QString m_more;
    QRect m_moreRect;
};

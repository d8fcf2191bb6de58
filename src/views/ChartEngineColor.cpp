#include "ChartEngineColor.h"

#include "ChartSupport.h"
#include "ColorItem.h"
#include "ElidedNames.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>

ChartEngineColor::ChartEngineColor(QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_font(ChartSupport::tahomaFont())
{
    m_font.setPointSize(10);
    setFlag(ItemSendsGeometryChanges);
}

ChartEngineColor::~ChartEngineColor() = default;

void ChartEngineColor::addColorItem(const QString &name, const QColor &color, const QString &format,
                                    const QStringList &parts)
{
    for (const ColorItem *entry : std::as_const(m_entries)) {
        if (entry->name() == name)
            return;
    }
    auto *entry = new ColorItem(this);
    entry->setColor(color);
    entry->setName(name);
    entry->setParts(format, parts);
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

void ChartEngineColor::showOnly(const QStringList &names)
{
    m_shownNames = names;
    arrange();
    update();
}

void ChartEngineColor::setMaxRows(int rows)
{
    if (rows == m_maxRows)
        return;
    m_maxRows = rows;
    arrange();
    update();
}

void ChartEngineColor::arrange()
{
    prepareGeometryChange();
    // The room to the right edge of the scene, which is as wide as the legend.
    const int room = m_size.width() - int(pos().x()) - 20;
    const QFontMetrics metrics(m_font);
    // Rows as far apart as the text needs, at least the strip's height.
    m_rowHeight = qMax(m_size.height(), metrics.height() + 1);
    const int top = (m_size.height() - m_swatchSize.height()) / 2;
    int x = 0;
    int row = 0;
    bool any = false;
    m_extent = 0;
    m_swatches.clear();
    m_paintedNames.clear();
    QStringList shortened;
    for (const ColorItem *entry : std::as_const(m_entries)) {
        QString name = entry->name();
        const int nameRoom = room - m_swatchSize.width() - 5;
        if (room > 0 && metrics.horizontalAdvance(name) > nameRoom) {
            const bool parted = !entry->parts().isEmpty();
            name = ElidedNames::fit(parted ? entry->format() : QStringLiteral("%1"),
                                    parted ? entry->parts() : QStringList{name}, nameRoom,
                                    [&metrics](const QString &text) { return metrics.horizontalAdvance(text); });
            shortened.append(entry->name());
        }
        m_paintedNames.append(name);
        if (!m_shownNames.isEmpty() && !m_shownNames.contains(entry->name())) {
            m_swatches.append(QRect());
            continue;
        }
        const int width = m_swatchSize.width() + 5 + metrics.horizontalAdvance(name);
        if (x > 0 && room > 0 && x + width > room) {
            x = 0;
            ++row;
        }
        any = true;
        if (m_maxRows >= 0 && row >= m_maxRows) {
            m_swatches.append(QRect());
            continue;
        }
        m_swatches.append(QRect(QPoint(x, top + row * m_rowHeight), m_swatchSize));
        m_extent = qMax(m_extent, x + width);
        x += width + 10;
    }
    m_rowCount = any ? row + 1 : 1;
    m_anyListed = any;
    setToolTip(shortened.isEmpty() ? QString() : Qt::convertFromPlainText(shortened.join(QLatin1Char('\n'))));
    markLeftOut(room, metrics);
}

void ChartEngineColor::markLeftOut(int room, const QFontMetrics &metrics)
{
    // Entries past the last row are counted at its end, so none goes missing
    // unnoticed; the row's last entries make way when the count needs room.
    m_more.clear();
    m_moreRect = QRect();
    int leftOut = 0;
    int last = -1;
    for (int i = 0; i < m_swatches.size(); ++i) {
        const bool listed = m_shownNames.isEmpty() || m_shownNames.contains(m_entries.at(i)->name());
        if (listed && m_swatches.at(i).isNull())
            ++leftOut;
        else if (!m_swatches.at(i).isNull())
            last = i;
    }
    if (leftOut == 0 || last < 0)
        return;
    while (true) {
        const QRect swatch = m_swatches.at(last);
        const int x = swatch.x() + m_swatchSize.width() + 5 + metrics.horizontalAdvance(m_paintedNames.at(last)) + 10;
        const QString more = tr("+%1 more").arg(leftOut);
        const int width = metrics.horizontalAdvance(more);
        int previous = last - 1;
        while (previous >= 0 && m_swatches.at(previous).isNull())
            --previous;
        const bool sameRow = previous >= 0 && m_swatches.at(previous).y() == swatch.y();
        if (room <= 0 || x + width <= room || !sameRow) {
            m_more = more;
            m_moreRect = QRect(x, swatch.y() - (m_size.height() - m_swatchSize.height()) / 2, width, metrics.height());
            m_extent = qMax(m_extent, x + width);
            return;
        }
        m_swatches[last] = QRect();
        ++leftOut;
        last = previous;
    }
}

int ChartEngineColor::shownRowCount() const
{
    if (!m_anyListed)
        return 0;
    return m_maxRows >= 0 ? qMin(m_rowCount, m_maxRows) : m_rowCount;
}

QRect ChartEngineColor::swatchRect(int entry) const
{
    return m_swatches.value(entry);
}

QRectF ChartEngineColor::boundingRect() const
{
    const int rows = qMax(1, shownRowCount());
    return QRectF(0, 0, qMax(m_size.width(), m_extent), m_size.height() + (rows - 1) * m_rowHeight);
}

void ChartEngineColor::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_entries.isEmpty())
        return;
    painter->setFont(m_font);
    const QFontMetrics metrics(m_font);
    const int top = (m_size.height() - m_swatchSize.height()) / 2;
    for (qsizetype i = 0; i < m_entries.size() && i < m_swatches.size(); ++i) {
        const ColorItem *entry = m_entries.at(i);
        const QString &name = m_paintedNames.at(i);
        const QRect swatch = m_swatches.at(i);
        if (swatch.isNull())
            continue;
        const int rowTop = swatch.top() - top;
        painter->setPen(Qt::NoPen);
        painter->setBrush(QBrush(entry->color(), Qt::SolidPattern));
        painter->drawRect(swatch);
        painter->setPen(Qt::black);
        painter->setBrush(Qt::NoBrush);
        const int textLeft = swatch.right() + 1 + 5;
        painter->drawText(QRect(textLeft, rowTop, metrics.horizontalAdvance(name), metrics.height()), Qt::AlignLeft,
                          name);
    }
    if (!m_more.isEmpty()) {
        painter->setPen(Qt::darkGray);
        painter->drawText(m_moreRect, Qt::AlignLeft, m_more);
    }
}

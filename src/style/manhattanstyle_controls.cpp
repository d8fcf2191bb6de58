// Control elements on panels: tool-bar and menu-bar backgrounds, menu-bar
// items, the size grip and the combo-box label.
#include "ManhattanStyle.h"

#include "PanelStyle.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>

using namespace PanelStyle;

void ManhattanStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (!isPanelWidget(widget)) {
        baseStyle()->drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
    case CE_ToolBar:
        drawToolBar(option, painter, widget);
        break;
    case CE_MenuBarEmptyArea: {
        paintMenuBarGradient(painter, option->rect, option->rect);
        painter->save();
        painter->setPen(panelBorderColor());
        painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
        painter->restore();
        break;
    }
    case CE_MenuBarItem:
        drawMenuBarItem(option, painter, widget);
        break;
    case CE_SizeGrip: {
        painter->save();
        // White at a tenth of full opacity, so the grip lightens whatever background is already
        // there.
        QColor line(Qt::white);
        line.setAlphaF(0.1);
        const QRect r = option->rect;
        const int x = r.x();
        const int y = r.y();
        const int w = r.width();
        const int h = r.height();
        const int sw = qMin(w, h);
        // The grip sits in the bottom-right square.
        if (h > w)
            painter->translate(0, h - w);
        else
            painter->translate(w - h, 0);
        painter->setPen(line);
        // In a 16-pixel square at the origin, left to right, the lines run from (0, 16) to (16,
        // 0), then (4, 16) to (16, 4), and so on to (12, 16) to (16, 12), each shorter and nearer
        // the corner. Right to left mirrors the slant.
        for (int i = 0; i < 4; ++i) {
            if (option->direction == Qt::RightToLeft)
                painter->drawLine(x, y + 4 * i, x + sw - 4 * i, sw);
            else
                painter->drawLine(x + 4 * i, sw, sw, y + 4 * i);
        }
        painter->restore();
        break;
    }
    case CE_ComboBoxLabel:
        drawComboBoxLabel(option, painter, widget);
        break;
    default:
        baseStyle()->drawControl(element, option, painter, widget);
        break;
    }
}

// One gradient runs across the whole window, so tool bars anywhere in it line
// up. The cache entry only records that this size was painted once: the bar is
// painted afresh every time, through an off-screen pixmap the first time.
void ManhattanStyle::drawToolBar(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const QRect rect = option->rect;
    if (rect.isEmpty())
        return;
    // A new size or a new base colour makes a new key, so the next paint goes through a pixmap
    // again.
    const QString key = QString::asprintf("mh_toolbar %d %d %d", rect.width(), rect.height(),
                                          static_cast<int>(panelBaseColor().rgba()));
    const QWidget *window = widget->window();
    // The window's rectangle in the tool bar's own coordinates. For a bar at (0, 30) in an 800 by
    // 600 window it starts at (0, -30), so the bar shows the part of the gradient that belongs 30
    // pixels down.
    QRect span(-widget->mapTo(window, QPoint(0, 0)), window->size());

    QPixmap cached;
    const bool firstPaint = !QPixmapCache::find(key, &cached);
    // Declared before its painter, so the painter is destroyed first on every way out.
    QPixmap pixmap;
    QPainter pixmapPainter;
    QPainter *target = painter;
    QRect area = rect;
    if (firstPaint) {
        // A new pixmap has undefined contents, so the gradient has to cover the whole of area.
        pixmap = QPixmap(rect.size());
        pixmapPainter.begin(&pixmap);
        target = &pixmapPainter;
        area = QRect(QPoint(0, 0), rect.size());
        // The pixmap's origin is the corner of rect, so the span must move by the same amount as
        // area, or the first paint would show another part of the gradient than later ones.
        span.translate(-rect.topLeft());
    }

    const bool horizontal = option->state & State_Horizontal;
    if (horizontal)
        paintToolBarGradientH(target, span, area);
    else
        paintToolBarGradientV(target, span, area);

    // On later paints target is the caller's painter, which must get its own pen back.
    const QPen pen = target->pen();
    target->setPen(panelBorderColor());
    const QColor light(255, 255, 255, 40);
    if (horizontal) {
        // A widget without this property reads as false: the dark line goes to the bottom edge and
        // the light one to the top. With it, the dark line is at the top and the light one just
        // below.
        if (widget->property("topBorder").toBool()) {
            target->drawLine(area.topLeft(), area.topRight());
            target->setPen(light);
            target->drawLine(area.topLeft() + QPoint(0, 1), area.topRight() + QPoint(0, 1));
        } else {
            target->drawLine(area.bottomLeft(), area.bottomRight());
            target->setPen(light);
            target->drawLine(area.topLeft(), area.topRight());
        }
    } else {
        target->drawLine(area.topLeft(), area.bottomLeft());
        target->drawLine(area.topRight(), area.bottomRight());
    }
    target->setPen(pen);

    if (firstPaint) {
        // Painting on the pixmap has to end before it is drawn and put in the cache.
        pixmapPainter.end();
        painter->drawPixmap(rect.topLeft(), pixmap);
        QPixmapCache::insert(key, pixmap);
    }
}

void ManhattanStyle::drawMenuBarItem(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return;
    painter->save();
    const QRect r = item->rect;
    // Selected alone is not enough: an item gets the highlight only while it is also sunken.
    const bool active = (item->state & State_Selected) && (item->state & State_Sunken);
    const bool enabled = item->state & State_Enabled;
    QColor outline = panelBorderColor().lighter(120);

    paintMenuBarGradient(painter, r, r);

    // The text colour is changed in a copy, since the caller's option is const.
    QStyleOptionMenuItem plain = *item;
    plain.palette.setBrush(QPalette::ButtonText, enabled ? QColor(Qt::black) : QColor(Qt::gray));
    // The qualified call skips this class's own drawControl, which would lead straight back here
    // and never end.
    QCommonStyle::drawControl(CE_MenuBarItem, &plain, painter, widget);

    if (active) {
        QLinearGradient highlight(r.topLeft(), r.bottomLeft());
        highlight.setColorAt(0, panelBaseColor().lighter(120));
        highlight.setColorAt(1, panelBaseColor().lighter(130));
        // This fill covers the text just drawn by QCommonStyle, which is why the label is drawn
        // again below.
        painter->fillRect(r.adjusted(1, 1, -1, 0), highlight);

        painter->setPen(QPen(outline, 0));
        painter->drawLine(r.left(), r.top() + 1, r.left(), r.bottom());
        painter->drawLine(r.right(), r.top() + 1, r.right(), r.bottom());
        painter->drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
        // The lines stop one pixel short of the top corners, and the corner points are fainter, so
        // the outline looks slightly rounded.
        outline.setAlpha(60);
        painter->setPen(QPen(outline, 0));
        painter->drawPoint(r.topLeft());
        painter->drawPoint(r.topRight());

        int alignment = Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        // When the style says shortcuts are not underlined, the ampersand is still taken out of
        // the text but no underline appears.
        if (!styleHint(SH_UnderlineShortcut, item, widget))
            alignment |= Qt::TextHideMnemonic;
        QPalette palette = item->palette;
        // The text goes down twice, first as a shadow one pixel lower and then as the face on top.
        // A disabled item uses gray for both.
        palette.setBrush(QPalette::Text, enabled ? QColor(0, 0, 0, 60) : QColor(Qt::gray));
        drawItemText(painter, r.translated(0, 1), alignment, palette, enabled, item->text, QPalette::Text);
        palette.setBrush(QPalette::Text, enabled ? QColor(Qt::white) : QColor(Qt::gray));
        drawItemText(painter, r, alignment, palette, enabled, item->text, QPalette::Text);
    }
    painter->restore();
}

void ManhattanStyle::drawComboBoxLabel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (!combo)
        return;
    QRect editRect = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
    QPalette palette = combo->palette;
    const bool enabled = combo->state & State_Enabled;

    if (!combo->currentIcon.isNull()) {
        const QPixmap pixmap =
            combo->currentIcon.pixmap(combo->iconSize, enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
        const int iconWidth = combo->iconSize.width();
        // The icon gets 4 pixels more than its width at the leading edge: a 16-pixel icon takes
        // 20, and the text rectangle below moves by the same 20, to the left in a right-to-left
        // box.
        const QRect iconRect = alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter,
                                           QSize(iconWidth + 4, editRect.height()), editRect);
        if (combo->editable)
            painter->fillRect(iconRect, palette.brush(QPalette::Base));
        drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
        if (combo->direction == Qt::RightToLeft)
            editRect.translate(-iconWidth - 4, 0);
        else
            editRect.translate(iconWidth + 4, 0);
        editRect.adjust(0, 0, -13, 0);
    }

    // Shortened only here, because an icon changes the width left for the text.
    const QString text = combo->fontMetrics.elidedText(combo->currentText, Qt::ElideRight, editRect.width());
    const Qt::Alignment alignment = visualAlignment(combo->direction, Qt::AlignLeft | Qt::AlignVCenter);
    // The shadow must be drawn before the face. Both use the ButtonText role of a local palette,
    // so the colour is switched between the two calls and the caller's palette stays as it was.
    palette.setBrush(QPalette::ButtonText, QColor(0, 0, 0, 70));
    drawItemText(painter, editRect.translated(0, 1), alignment, palette, enabled, text, QPalette::ButtonText);
    palette.setBrush(QPalette::ButtonText, panelForegroundColor());
    drawItemText(painter, editRect, alignment, palette, enabled, text, QPalette::ButtonText);
}

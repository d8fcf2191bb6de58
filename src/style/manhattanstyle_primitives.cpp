// Primitive elements on panels: tool-button panels with their cross-fades,
// line edits, arrows, tool-bar handles and separators.
#include "ManhattanStyle.h"

#include "ManhattanStylePrivate.h"
#include "PanelStyle.h"
#include "Transition.h"
#include "platform/Clock.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QStyleOption>

using namespace PanelStyle;

namespace {

// Only a change in these bits starts a fade; a change of press, focus or enabled state alone does
// not.
constexpr int kFadeMask = QStyle::State_On | QStyle::State_MouseOver;
constexpr int kFadeInMs = 75;
// Leaving a button (or toggling it under the pointer) fades slower.
constexpr int kFadeOutMs = 150;

// Paints a frame of the panel into an image of the option rectangle's size.
template<typename Paint> QImage paintFrame(const QStyleOption &option, Paint paint)
{
    // Transition::blendFrames mixes 32-bit pixels channel by channel, which is right for
    // translucent pixels only if they are premultiplied.
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; the panel paints translucent shades, so it must start
    // fully transparent.
    image.fill(0);
    QPainter painter(&image);
    // Lets the callback draw at the option's own coordinates although the image starts at (0, 0).
    painter.translate(-option.rect.topLeft());
    paint(&painter);
    return image;
}

} // namespace

void ManhattanStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (!isPanelWidget(widget)) {
        baseStyle()->drawPrimitive(element, option, painter, widget);
        return;
    }
    // This runs before the drawing below, so the same paint already shows the first step of a new
    // fade. Frames with AnimationFrameFlag are left out because startToolButtonFade paints them
    // through this method; without the test it would call itself again and overwrite the recorded
    // state.
    if (element == PE_PanelButtonTool && widget && !(option->state & AnimationFrameFlag))
        startToolButtonFade(option, widget);

    switch (element) {
    case PE_PanelButtonTool:
        drawToolButtonPanel(option, painter, widget);
        break;
    case PE_PanelLineEdit: {
        painter->save();
        const QRect filled = option->rect.adjusted(1, 1, -1, -1);
        // A textured Base brush then starts its pattern at the field's corner instead of at the
        // painter's origin.
        painter->setBrushOrigin(filled.topLeft());
        painter->fillRect(filled, option->palette.brush(QPalette::Base));
        const QImage &frame = (option->state & State_Enabled) ? d->lineEditImage : d->lineEditDisabledImage;
        if (!frame.isNull())
            drawBorderImage(frame, painter, option->rect, 2, 2, 2, 2);
        if (option->state & (State_HasFocus | State_MouseOver)) {
            QColor highlight = panelBaseColor();
            // Focus wins over hover when both are set, with twice the opacity.
            highlight.setAlpha((option->state & State_HasFocus) ? 100 : 50);
            painter->setPen(QPen(highlight, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
            painter->setBrush(Qt::NoBrush);
            // A rectangle drawn with a one-pixel pen reaches one pixel beyond its width, hence -2
            // on the far sides. In a field 100 wide the outline runs from column 1 to column 98,
            // one pixel in on both sides.
            painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
        }
        painter->restore();
        break;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
        drawArrow(element, option, painter);
        break;
    case PE_IndicatorToolBarHandle: {
        // Dots in two staggered columns (rows on a vertical bar), counted from
        // the handle's own corner.
        painter->save();
        const QRect r = option->rect;
        QPainterPath path;
        if (option->state & State_Horizontal) {
            // A handle 30 pixels high gives dots at y = 6, 12 and 18, as the loop stops below 22.
            for (int y = 6; y < r.height() - 8; y += 6)
                path.addRect(2, y, 2, 2);
        } else {
            for (int x = 6; x < r.width() - 8; x += 6)
                path.addRect(x, 2, 2, 2);
        }
        QColor light = panelBaseColor();
        light.setAlphaF(0.4);
        QColor dark = panelBorderColor();
        dark.setAlphaF(0.4);
        painter->setPen(Qt::NoPen);
        painter->translate(r.topLeft());
        painter->fillPath(path, light);
        // The translations add up, so the four passes lie at offsets 0, 1, 3 and 4 both across and
        // down. Each light dot gets a dark one a pixel further, and the second pair makes the
        // staggered column.
        painter->translate(1, 1);
        painter->fillPath(path, dark);
        painter->translate(2, 2);
        painter->fillPath(path, light);
        painter->translate(1, 1);
        painter->fillPath(path, dark);
        painter->restore();
        break;
    }
    case PE_IndicatorToolBarSeparator: {
        const QPen pen = painter->pen();
        const QRect r = option->rect;
        QColor line = panelBorderColor();
        line.setAlpha(100);
        painter->setPen(line);
        if (option->state & State_Horizontal) {
            const int x = r.left() + r.width() / 2;
            painter->drawLine(x, r.bottom() - 6, x, r.top() + 6);
        } else {
            // Without State_Horizontal the line takes its colour from the option's palette,
            // replacing the panel border colour set above.
            painter->setPen(option->palette.window().color().darker(110));
            const int y = r.top() + r.height() / 2;
            painter->drawLine(r.left() + 6, y, r.right() - 6, y);
        }
        painter->setPen(pen);
        break;
    }
    default:
        baseStyle()->drawPrimitive(element, option, painter, widget);
        break;
    }
}

// Every paint records the state and size; a change of hover or on state
// at an unchanged size starts a fade from what was on screen to the new look.
void ManhattanStyle::startToolButtonFade(const QStyleOption *option, const QWidget *widget) const
{
    // The last state and rectangle are kept as properties on the widget itself, and setting them
    // needs a non-const pointer.
    QWidget *target = const_cast<QWidget *>(widget);
    // Both old values must be read before they are overwritten below. A missing property reads as
    // 0 and as a null rectangle.
    const int oldState = widget->property("_q_stylestate").toInt();
    const QRect oldRect = widget->property("_q_stylerect").toRect();
    const QRect newRect = widget->rect();
    const int newState = int(option->state);
    target->setProperty("_q_stylestate", newState);
    target->setProperty("_q_stylerect", newRect);

    bool fade = ((oldState ^ newState) & kFadeMask) != 0;
    // A widget painted for the first time reads the null rectangle, so it
    // never fades; a resized one stops fading.
    if (oldRect != newRect) {
        fade = false;
        d->animator.removeAnimation(widget);
    }
    if (!fade)
        return;

    Animation *running = d->animator.findAnimation(widget);
    QStyleOption frameOption = *option;
    // The start frame shows the old state. The flag makes drawToolButtonPanel draw it plainly,
    // without looking up an animation.
    frameOption.state = QStyle::State::fromInt(oldState) | AnimationFrameFlag;
    auto *transition = new Transition;
    transition->widget = target;
    transition->startImage = paintFrame(frameOption, [&](QPainter *painter) {
        // If a fade is still under way, its present mixture becomes the start image, so a pointer
        // that enters and leaves quickly causes no jump. It has to be painted before it is removed
        // below.
        if (running)
            running->paint(painter, &frameOption);
        else
            drawPrimitive(PE_PanelButtonTool, &frameOption, painter, widget);
    });
    if (running)
        d->animator.removeAnimation(widget);
    // The end image, duration and start time are filled in after this call, but still before
    // drawToolButtonPanel looks the transition up for the paint now in progress.
    d->animator.addAnimation(transition);

    frameOption.state = QStyle::State::fromInt(newState) | AnimationFrameFlag;
    transition->endImage = paintFrame(
        frameOption, [&](QPainter *painter) { drawPrimitive(PE_PanelButtonTool, &frameOption, painter, widget); });
    transition->duration = (oldState & State_MouseOver) ? kFadeOutMs : kFadeInMs;
    // Set last, so the time spent painting the two frames is not taken off the fade.
    transition->startTime = Clock::now().time();
}

void ManhattanStyle::drawToolButtonPanel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    // An unflagged paint shows the running animation if there is one. Flagged frames must skip it:
    // while endImage is being painted, the lookup would find the new transition, which has no end
    // image yet and would draw nothing.
    if (!(option->state & AnimationFrameFlag)) {
        if (Animation *animation = d->animator.findAnimation(widget)) {
            animation->paint(painter, option);
            return;
        }
    }
    const QPen pen = painter->pen();
    painter->setPen(QColor(0, 0, 0, 30));
    const QRect r = option->rect;
    // Pressed or on takes precedence over hover, so such a button is darkened even under the
    // pointer.
    if (option->state & (State_Sunken | State_On)) {
        painter->fillRect(r, QColor(0, 0, 0, 40));
        // The top line stops one pixel short at both ends because the side lines cover the
        // corners; a translucent pen going over them twice would leave them darker.
        painter->drawLine(r.left() + 1, r.top(), r.right() - 1, r.top());
        painter->drawLine(r.topLeft(), r.bottomLeft());
        painter->drawLine(r.topRight(), r.bottomRight());
    } else if ((option->state & State_Enabled) && (option->state & State_MouseOver)) {
        painter->fillRect(r, QColor(255, 255, 255, 37));
    }
    painter->setPen(pen);
}

void ManhattanStyle::drawArrow(PrimitiveElement element, const QStyleOption *option, QPainter *painter) const
{
    const QRect r = option->rect;
    if (r.width() <= 1 || r.height() <= 1)
        return;
    const int size = qMin(r.width(), r.height());
    // The key holds what the picture depends on: state, direction, size and palette. The position
    // is left out, so equal arrows in different places share one pixmap.
    const QString key =
        QString::asprintf("%s-%s-%d-%d-%d-%lld", "$qt_ia", metaObject()->className(), int(option->state), int(element),
                          size, static_cast<long long>(option->palette.cacheKey()));
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        // s is the size rounded down to an even number, so m is its exact middle. Size 9 gives
        // border 1, s = 8 and m = 4, and the down arrow has the points (1, 4), (4, 7) and (7, 4).
        const int border = size / 5;
        const int s = 2 * (size / 2);
        const int m = s / 2;
        QImage image(s, s, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter imagePainter(&image);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        imagePainter.translate(0.5, 0.5);

        QPolygon arrow;
        switch (element) {
        case PE_IndicatorArrowDown:
            arrow << QPoint(border, m) << QPoint(m, s - border) << QPoint(s - border, m);
            break;
        case PE_IndicatorArrowUp:
            arrow << QPoint(border, m) << QPoint(m, border) << QPoint(s - border, m);
            break;
        case PE_IndicatorArrowLeft:
            arrow << QPoint(border, m) << QPoint(m, border) << QPoint(m, s - border);
            break;
        default:
            arrow << QPoint(s - border, m) << QPoint(m, border) << QPoint(m, s - border);
            break;
        }

        int shiftX = 0;
        int shiftY = 0;
        if (option->state & State_Sunken) {
            shiftX = pixelMetric(PM_ButtonShiftHorizontal);
            shiftY = pixelMetric(PM_ButtonShiftVertical);
        }
        const QPoint centre = arrow.boundingRect().center();
        // Centres the arrow and adds the press offset. The size 9 down arrow has its centre at (4,
        // 5), so unpressed it moves by (-1, -2).
        imagePainter.translate(m - centre.x() - 1 + shiftX, m - centre.y() - 1 + shiftY);

        if (option->state & State_Enabled) {
            const QColor shadow(0, 0, 0, 100);
            const QColor face(255, 255, 255, 210);
            // The shadow is drawn one pixel lower; the matching step back puts the face on top of
            // it in the right place.
            imagePainter.translate(0, 1);
            imagePainter.setPen(shadow);
            imagePainter.setBrush(shadow);
            imagePainter.drawPolygon(arrow);
            imagePainter.translate(0, -1);
            imagePainter.setPen(face);
            imagePainter.setBrush(face);
            imagePainter.drawPolygon(arrow);
        } else {
            const QColor mid = option->palette.color(QPalette::Mid);
            imagePainter.setPen(mid);
            imagePainter.setBrush(mid);
            imagePainter.drawPolygon(arrow);
        }
        imagePainter.end();
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    // Centres the square picture in a longer rectangle: at 12 by 9 it starts (12 - 9) / 2 = 1
    // pixel in.
    painter->drawPixmap(r.x() + (r.width() - size) / 2, r.y() + (r.height() - size) / 2, pixmap);
}

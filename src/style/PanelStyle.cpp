/*
 * Derives the panel colours from one shared base colour and paints gradients and nine-piece
 * pictures with them. Each public gradient painter passes its fill function to paintGradient,
 * which handles the pixmap cache, and the fill function asks for the derived colours as it runs.
 * Changing the base colour therefore needs no reset: the next paint computes new colours and looks
 * under a new cache key. The base colour has no lock, which is why all of this belongs on the GUI
 * thread.
 */
#include "PanelStyle.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>

namespace PanelStyle {

namespace {

// Set before main runs, so the first paint already has it.
QColor g_baseColor(QStringLiteral("#39679F"));

// An HSV component times a factor, as a float, clamped to 0..255 and truncated.
int scaled(int component, float factor)
{
    // With the default base colour's value of 159, a factor of 1.3 gives 206.7 and so 206, and 0.7
    // gives 111. A component of 200 times 1.3 would be 260 and is held at 255, as QColor::fromHsv
    // rejects larger values.
    const float product = component * factor;
    if (product > 255.0f)
        return 255;
    if (product < 0.0f)
        return 0;
    return static_cast<int>(product);
}

QColor fromBase(float saturationFactor, float valueFactor)
{
    // A grey base colour reports a hue of -1, which fromHsv accepts, so it yields greys. The base
    // colour's alpha is dropped: the result is opaque.
    int hue = 0;
    int saturation = 0;
    int value = 0;
    g_baseColor.getHsv(&hue, &saturation, &value);
    return QColor::fromHsv(hue, scaled(saturation, saturationFactor), scaled(value, valueFactor), 255);
}

using GradientFill = void (*)(QPainter *painter, const QRect &spanRect, const QRect &fillRect);

// The cache entry records that this size was painted; the gradient is filled
// again on every paint, straight onto the painter once the entry exists.
void paintGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect, GradientFill fill)
{
    // An empty size would make a null pixmap, on which no painter can begin.
    if (clipRect.isEmpty())
        return;
    const QString key = gradientCacheKey(spanRect, clipRect);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        fill(painter, spanRect, clipRect);
        return;
    }
    QPixmap pixmap(clipRect.size());
    {
        // The inner scope ends this painter before the pixmap is drawn and copied into the cache.
        QPainter pixmapPainter(&pixmap);
        fill(&pixmapPainter, spanRect, QRect(QPoint(0, 0), clipRect.size()));
    }
    painter->drawPixmap(clipRect.topLeft(), pixmap);
    QPixmapCache::insert(key, pixmap);
}

void fillMenuBar(QPainter *painter, const QRect &spanRect, const QRect &fillRect)
{
    // The default base colour (57, 103, 159) at 25 percent gives 14 + 183, 25 + 183 and 39 + 183,
    // so (197, 208, 222).
    const QColor menu = blendColors(panelBaseColor(), QColor(244, 244, 244), 25);
    QLinearGradient gradient(spanRect.topLeft(), spanRect.bottomLeft());
    gradient.setColorAt(0, menu.lighter(112));
    gradient.setColorAt(1, menu);
    painter->fillRect(fillRect, gradient);
}

void fillToolBarH(QPainter *painter, const QRect &spanRect, const QRect &fillRect)
{
    const QColor lighter = panelLighterColor();
    // The vertical gradient runs over the filled rectangle, while the translucent shade below runs
    // across the whole span, darkening both ends and brightest at 70% of the width. The shade must
    // be painted second, since the first fill would cover it.
    QLinearGradient gradient(fillRect.topLeft(), fillRect.bottomLeft());
    gradient.setColorAt(0, lighter.lighter(120));
    // A bar of the usual 24 pixels gets a sharp glass edge at 40%.
    if (fillRect.height() == 24) {
        gradient.setColorAt(0.4, lighter);
        gradient.setColorAt(0.401, panelBaseColor());
    }
    gradient.setColorAt(1, panelDarkerColor());
    painter->fillRect(fillRect, gradient);

    QColor highlight = lighter.lighter(130);
    highlight.setAlpha(100);
    QLinearGradient shade(spanRect.topLeft(), spanRect.topRight());
    shade.setColorAt(0, QColor(0, 0, 0, 30));
    shade.setColorAt(0.7, highlight);
    shade.setColorAt(1, QColor(0, 0, 0, 40));
    painter->fillRect(fillRect, shade);
}

void fillToolBarV(QPainter *painter, const QRect &spanRect, const QRect &fillRect)
{
    // Runs from right to left: lighter at the right edge, darker at the left.
    QLinearGradient gradient(spanRect.topRight(), spanRect.topLeft());
    gradient.setColorAt(0, panelLighterColor());
    gradient.setColorAt(0.301, panelBaseColor());
    gradient.setColorAt(1, panelDarkerColor());
    painter->fillRect(fillRect, gradient);

    // The painter belongs to the caller, so its pen is put back after the line.
    const QPen pen = painter->pen();
    painter->setPen(QColor(255, 255, 255, 80));
    // QRect::right() is the last column inside the rectangle, so the line sits one pixel in from
    // the edge: x = 22 for a width of 24 starting at 0.
    painter->drawLine(fillRect.right() - 1, fillRect.top(), fillRect.right() - 1, fillRect.bottom());
    painter->setPen(pen);
}

} // namespace

QColor panelBaseColor()
{
    return g_baseColor;
}

QColor panelLighterColor()
{
    return fromBase(1.0f, 1.3f);
}

QColor panelDarkerColor()
{
    return fromBase(1.1f, 0.7f);
}

QColor panelBorderColor()
{
    int hue = 0;
    int saturation = 0;
    int value = 0;
    g_baseColor.getHsv(&hue, &saturation, &value);
    // Integer division: a value of 159 becomes 79.
    return QColor::fromHsv(hue, saturation, value / 2, 255);
}

QColor panelForegroundColor()
{
    return QColor(Qt::white);
}

QColor blendColors(const QColor &first, const QColor &second, int percent)
{
    // Both shares are truncated before they are added, so blending 255 with 255 at 50 percent
    // gives 127 + 127 = 254. The percentage is not clamped and must lie in 0..100.
    const int rest = 100 - percent;
    QColor result = first;
    result.setRed(first.red() * percent / 100 + second.red() * rest / 100);
    result.setGreen(first.green() * percent / 100 + second.green() * rest / 100);
    result.setBlue(first.blue() * percent / 100 + second.blue() * rest / 100);
    return result;
}

void setPanelBaseColor(const QColor &color)
{
    if (!color.isValid() || color == g_baseColor)
        return;
    // Set before the updates are requested, so that the paints they lead to read the new colour.
    g_baseColor = color;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->update();
}

qreal panelFontSize()
{
    return 7.5;
}

// Inactive windows get white at half its value. The disabled group keeps the caller's colours.
QPalette panelTextPalette(const QPalette &palette)
{
    QPalette result = palette;
    const QColor white(Qt::white);
    result.setColor(QPalette::Active, QPalette::Text, white);
    result.setColor(QPalette::Active, QPalette::WindowText, white);
    result.setColor(QPalette::Inactive, QPalette::Text, white.darker(200));
    result.setColor(QPalette::Inactive, QPalette::WindowText, white.darker(200));
    return result;
}

QString gradientCacheKey(const QRect &spanRect, const QRect &clipRect)
{
    // An opaque default colour prints as a negative int: "mh_toolbar 800 24 800 24 -13015137". The
    // key tells neither which gradient was painted nor where, so a menu bar and a tool bar of one
    // size share an entry. That works only because a hit runs the caller's own fill; drawing the
    // cached pixmap would need a fuller key.
    return QString::asprintf("mh_toolbar %d %d %d %d %d", spanRect.width(), spanRect.height(), clipRect.width(),
                             clipRect.height(), static_cast<int>(panelBaseColor().rgb()));
}

void paintMenuBarGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect)
{
    paintGradient(painter, spanRect, clipRect, fillMenuBar);
}

void paintToolBarGradientH(QPainter *painter, const QRect &spanRect, const QRect &clipRect)
{
    paintGradient(painter, spanRect, clipRect, fillToolBarH);
}

void paintToolBarGradientV(QPainter *painter, const QRect &spanRect, const QRect &clipRect)
{
    paintGradient(painter, spanRect, clipRect, fillToolBarV);
}

void drawBorderImage(const QImage &image, QPainter *painter, const QRect &rect, int left, int top, int right,
                     int bottom)
{
    const int w = image.width();
    const int h = image.height();
    const int x = rect.x();
    const int y = rect.y();
    const int r = rect.right();
    const int b = rect.bottom();
    // Goes to zero or below when the margins use up the rectangle; the stretched pieces then count
    // as empty and are skipped, while the corners are still drawn at full size.
    const int midWidth = rect.width() - left - right;
    const int midHeight = rect.height() - top - bottom;
    // QPainter reads an empty source as "the rest of the image"; an empty
    // piece is simply not there.
    auto piece = [&](const QRect &target, const QRect &source) {
        if (!target.isEmpty() && !source.isEmpty())
            painter->drawImage(target, image, source);
    };

    if (top > 0) {
        piece(QRect(x + left, y, midWidth, top), QRect(left, 0, w - left - right, top));
        if (left > 0)
            piece(QRect(x, y, left, top), QRect(0, 0, left, top));
        // The + 1 makes up for QRect::right() being the last pixel inside: for x = 0, width 100
        // and a margin of 5, the piece starts at 99 - 5 + 1 = 95.
        if (right > 0)
            piece(QRect(r - right + 1, y, right, top), QRect(w - right, 0, right, top));
    }
    if (left > 0)
        piece(QRect(x, y + top, left, midHeight), QRect(0, top, left, h - top - bottom));
    piece(QRect(x + left, y + top, midWidth, midHeight), QRect(left, top, w - left - right, h - top - bottom));
    if (right > 0)
        piece(QRect(r - right + 1, y + top, right, midHeight), QRect(w - right, top, right, h - top - bottom));
    if (bottom > 0) {
        piece(QRect(x + left, b - bottom + 1, midWidth, bottom), QRect(left, h - bottom, w - left - right, bottom));
        if (left > 0)
            piece(QRect(x, b - bottom + 1, left, bottom), QRect(0, h - bottom, left, bottom));
        if (right > 0)
            piece(QRect(r - right + 1, b - bottom + 1, right, bottom), QRect(w - right, h - bottom, right, bottom));
    }
}

} // namespace PanelStyle

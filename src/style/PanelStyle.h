#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class QImage;
class QPainter;
class QRect;

// The look of the animated style's panels: one process-wide base colour and
// the colours derived from it, the menu-bar and tool-bar gradients, and a
// picture stretched in nine pieces. Everything here runs on the GUI thread.
//
// The derived colours are computed anew from the base colour on every call,
// so a change of the base colour shows everywhere on the next paint.
namespace PanelStyle {

// The base colour, "#39679F" until setPanelBaseColor changes it.
QColor panelBaseColor();
// Value times 1.3 (clamped), hue and saturation kept.
QColor panelLighterColor();
// Saturation times 1.1 and value times 0.7 (both clamped), hue kept.
QColor panelDarkerColor();
// Value halved, hue and saturation kept.
QColor panelBorderColor();
// White: the text colour on panels.
QColor panelForegroundColor();

// A copy of the first colour (alpha kept) whose red, green and blue are
// first * percent / 100 + second * (100 - percent) / 100, in integers.
QColor blendColors(const QColor &first, const QColor &second, int percent);

// An invalid colour or the current one changes nothing; otherwise every
// top-level widget repaints with the new colour.
void setPanelBaseColor(const QColor &color);

// For widgets that put text on panels.
qreal panelFontSize();
QPalette panelTextPalette(const QPalette &palette);

// "mh_toolbar <span width> <span height> <clip width> <clip height> <base rgb>".
// The gradient painters keep an entry under it only as a record that this size
// was painted once with this base colour: they fill the clip rectangle on
// every paint and never draw the cached pixmap.
QString gradientCacheKey(const QRect &spanRect, const QRect &clipRect);

// Each fills clipRect, with the gradient laid out over spanRect.
void paintMenuBarGradient(QPainter *painter, const QRect &spanRect, const QRect &clipRect);
void paintToolBarGradientH(QPainter *painter, const QRect &spanRect, const QRect &clipRect);
void paintToolBarGradientV(QPainter *painter, const QRect &spanRect, const QRect &clipRect);

// Draws the image into rect in nine pieces; the margins keep their size and
// only the edges and the centre stretch. Margins of 0 draw the centre alone.
void drawBorderImage(const QImage &image, QPainter *painter, const QRect &rect, int left, int top, int right,
                     int bottom);

} // namespace PanelStyle

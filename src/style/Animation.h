#pragma once

#include <QImage>
#include <QPointer>
#include <QTime>
#include <QWidget>

class QPainter;
class QStyleOption;

// One running animation of a widget, owned by a StyleAnimator. Its creator
// fills the fields; the animator drops it once running is false or the widget
// is gone, disabled, hidden or minimised.
class Animation
{
public:
    virtual ~Animation() = default;

    // Paints the frame that belongs to now into the option's rectangle.
    virtual void paint(QPainter *painter, const QStyleOption *option);

    QTime startTime;
    // Becomes null when the widget is destroyed.
    QPointer<QWidget> widget;
    QImage startImage;
    QImage endImage;
    // Receives the blended frame; reused for every frame.
    QImage blendImage;
    bool running = true;
};

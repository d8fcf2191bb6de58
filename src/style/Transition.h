#pragma once

#include "Animation.h"

class QRect;

// A cross-fade from startImage to endImage over duration milliseconds. Both
// images have one size and the premultiplied 32-bit format. The time of day
// comes from the program's clock; a clock that passed midnight restarts the
// fade rather than running it backwards.
class Transition final : public Animation
{
public:
    void paint(QPainter *painter, const QStyleOption *option) override;
    // Blends with the weight progress * 256 (rounded) out of 256, in integers.
    void blendFrames(QPainter *painter, const QRect &rect, double progress);

    int duration = 0;
};

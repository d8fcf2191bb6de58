/*
 * Turns elapsed time into a blend weight and draws the mixed picture. paint works out how far the
 * fade has run and hands that fraction to blendFrames, which mixes startImage and endImage into
 * blendImage and draws the result. Both images must be set before painting, or nothing appears.
 * The paint that clears running still draws, with the end image at full weight.
 */
#include "Transition.h"

#include "platform/Clock.h"

#include <QPainter>
#include <QStyleOption>

#include <cmath>

void Transition::paint(QPainter *painter, const QStyleOption *option)
{
    double progress = 1.0;
    if (duration <= 0) {
        running = false;
    } else {
        const QTime now = Clock::now().time();
        if (now < startTime)
            startTime = now;
        const int elapsed = startTime.msecsTo(now);
        if (elapsed > duration)
            running = false;
        else
            progress = double(elapsed) / duration;
    }
    blendFrames(painter, option->rect, progress);
}

void Transition::blendFrames(QPainter *painter, const QRect &rect, double progress)
{
    if (endImage.isNull() || startImage.isNull())
        return;
    // The copy gives the buffer the right size and format; bits() below detaches it, so endImage
    // keeps its own pixels.
    if (blendImage.isNull())
        blendImage = endImage;

    // Progress 0.5 gives a = 128 and ia = 128. Progress 1.0 gives a = 256 and ia = 0, so the end
    // image comes through exactly.
    const int a = static_cast<int>(std::floor(progress * 256 + 0.5));
    const int ia = 256 - a;
    if (startImage.depth() == 32) {
        const int width = startImage.width();
        const int height = startImage.height();
        const qsizetype stride = startImage.bytesPerLine();
        const uchar *startBits = startImage.constBits();
        const uchar *endBits = endImage.constBits();
        uchar *blendBits = blendImage.bits();
        for (int y = 0; y < height; ++y) {
            const quint32 *start = reinterpret_cast<const quint32 *>(startBits + y * stride);
            const quint32 *end = reinterpret_cast<const quint32 *>(endBits + y * stride);
            quint32 *blend = reinterpret_cast<quint32 *>(blendBits + y * stride);
            for (int x = 0; x < width; ++x) {
                const quint32 s = start[x];
                const quint32 e = end[x];
                // Each 8-bit channel on its own: (s * (256 - a) + e * a) >> 8.
                const quint32 rb = (((s & 0x00ff00ffu) * ia + (e & 0x00ff00ffu) * a) >> 8) & 0x00ff00ffu;
                // Alpha and green are shifted down before multiplying to leave room for the
                // weight; the products land back in the upper bytes, so no shift follows.
                const quint32 ag = (((s >> 8) & 0x00ff00ffu) * ia + ((e >> 8) & 0x00ff00ffu) * a) & 0xff00ff00u;
                blend[x] = rb | ag;
            }
        }
    }
    painter->drawImage(rect, blendImage, QRect(0, 0, blendImage.width(), blendImage.height()));
}

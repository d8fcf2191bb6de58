#pragma once

#include <QImage>
#include <QRect>

// Reading pictures that style tests paint: a clear canvas, the pixel as
// stored (premultiplied), the integer cross-fade of two pixels, and the extent
// of the pixels that pass a test.
namespace PixelProbe {

inline QImage clearImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

inline QRgb stored(const QImage &image, int x, int y)
{
    return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
}

// Each channel (from * (256 - weight) + to * weight) >> 8.
inline QRgb mix(QRgb from, QRgb to, int weight)
{
    auto channel = [weight](int a, int b) { return (a * (256 - weight) + b * weight) >> 8; };
    return qRgba(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)),
                 channel(qAlpha(from), qAlpha(to)));
}

// Within the area (the whole image when null).
template<typename Test> QRect extentWhere(const QImage &image, Test test, const QRect &within = QRect())
{
    const QRect area = within.isNull() ? image.rect() : within;
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (test(stored(image, x, y)))
                extent |= QRect(x, y, 1, 1);
        }
    }
    return extent;
}

// The light faces of arrows and white text; their dark shadows and grey
// lines stay out.
inline QRect lightExtent(const QImage &image, const QRect &within = QRect())
{
    return extentWhere(
        image, [](QRgb p) { return qAlpha(p) > 150 && qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180; }, within);
}

} // namespace PixelProbe

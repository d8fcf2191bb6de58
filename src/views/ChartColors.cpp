#include "ChartColors.h"

#include <QtMath>

#include <array>
#include <cmath>

namespace {

// The sRGB channel as linear light.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &color)
{
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

std::array<double, 3> lab(const QColor &color)
{
    const double r = linear(color.redF());
    const double g = linear(color.greenF());
    const double b = linear(color.blueF());
    // XYZ under D65, relative to the white point.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

// Tries to make up a colour before the best of them is taken as it is.
constexpr int kMadeUpTries = 720;

} // namespace

namespace ChartColors {

double distance(const QColor &a, const QColor &b)
{
    const std::array<double, 3> first = lab(a);
    const std::array<double, 3> second = lab(b);
    return std::hypot(first[0] - second[0], first[1] - second[1], first[2] - second[2]);
}

double contrast(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (qMax(first, second) + 0.05) / (qMin(first, second) + 0.05);
}

QColor readableOn(const QColor &color, const QColor &background, double ratio)
{
    if (!color.isValid() || contrast(color, background) >= ratio)
        return color;
    const bool darken = luminance(background) > 0.18;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    float alpha = 0;
    color.getHslF(&hue, &saturation, &lightness, &alpha);
    // Black and white end the walk, and one of them always reads.
    for (int step = 1; step <= 100; ++step) {
        lightness = darken ? qMax(0.0F, lightness - 0.01F) : qMin(1.0F, lightness + 0.01F);
        const QColor tried = QColor::fromHslF(hue, saturation, lightness, alpha);
        if (contrast(tried, background) >= ratio)
            return tried;
    }
    return darken ? QColor(Qt::black) : QColor(Qt::white);
}

void Chooser::clear()
{
    m_used.clear();
    m_nextHue = 0;
}

void Chooser::reserve(const QColor &color)
{
    if (color.isValid())
        m_used.append(color);
}

bool Chooser::isDistinct(const QColor &color) const
{
    for (const QColor &used : m_used) {
        if (distance(color, used) < kMinDistance)
            return false;
    }
    return true;
}

bool Chooser::fits(const QColor &color) const
{
    return contrast(color, Qt::white) >= kMinLineContrast && isDistinct(color);
}

QColor Chooser::choose(const QList<QColor> &candidates, int *chosen)
{
    for (int i = 0; i < candidates.size(); ++i) {
        if (fits(candidates.at(i))) {
            if (chosen)
                *chosen = i;
            m_used.append(candidates.at(i));
            return candidates.at(i);
        }
    }
    if (chosen)
        *chosen = -1;
    const QColor color = madeUp();
    m_used.append(color);
    return color;
}

QColor Chooser::madeUp()
{
    // Hues a golden angle apart at three lightnesses, all dark enough to show
    // on white; in a crowded chart, the one farthest from the others.
    static const std::array<float, 3> lightnesses{0.40F, 0.27F, 0.52F};
    QColor best;
    double bestDistance = -1;
    for (int tries = 0; tries < kMadeUpTries; ++tries) {
        const int k = m_nextHue++;
        const float hue = float(std::fmod(k * 137.508, 360.0) / 360.0);
        const QColor color = QColor::fromHslF(hue, 0.75F, lightnesses[std::size_t(k / 7) % lightnesses.size()]);
        if (fits(color))
            return color;
        double nearest = 1e9;
        for (const QColor &used : std::as_const(m_used))
            nearest = qMin(nearest, distance(color, used));
        if (nearest > bestDistance) {
            bestDistance = nearest;
            best = color;
        }
    }
    return best;
}

} // namespace ChartColors

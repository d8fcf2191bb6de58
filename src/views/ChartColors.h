#pragma once

#include <QColor>
#include <QList>

// How the rank chart keeps its colours apart and its texts readable on the
// white plot.
//
// The default colours of one chart (the engines' palettes, the colours of
// compared profiles, colours made up past a palette) keep a least distance
// from one another and from the colours a user chose for the chart's lines,
// so two lines never look alike; a palette colour too close to one already in
// the chart is passed over. Distances are CIE76 differences in Lab, which
// follow what the eye sees better than distances of red, green and blue.
namespace ChartColors {

// Least difference between two default colours of one chart: thin lines
// closer than this are taken for one another.
constexpr double kMinDistance = 30.0;
// Least contrast of a default line colour with the white plot: paler lines
// (lime, light yellow) fade into it.
constexpr double kMinLineContrast = 1.9;
// Least contrast of text with the plot, as asked of normal text (WCAG AA).
constexpr double kMinTextContrast = 4.5;

// The CIE76 difference of two colours (0 for equal colours, about 100 from
// black to white).
double distance(const QColor &a, const QColor &b);
// The contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double contrast(const QColor &a, const QColor &b);
// The colour itself when it reads on the background with at least that
// contrast, else the same hue made darker (lighter on a dark background)
// until it does.
QColor readableOn(const QColor &color, const QColor &background = Qt::white, double ratio = kMinTextContrast);

// The colours of one chart, given out one line at a time.
class Chooser
{
public:
    void clear();
    // A colour the chart shows as it is (one the user chose): colours given
    // out later keep away from it.
    void reserve(const QColor &color);
    // Far enough from every colour of the chart so far.
    bool isDistinct(const QColor &color) const;
    // The first candidate that is distinct and shows on the white plot, with
    // its index in `chosen`; without one, a colour made up to be distinct,
    // and -1 in `chosen`. The colour joins the chart's colours.
    QColor choose(const QList<QColor> &candidates, int *chosen = nullptr);
    QList<QColor> used() const { return m_used; }

private:
    bool fits(const QColor &color) const;
    QColor madeUp();

    QList<QColor> m_used;
    int m_nextHue = 0;
};

} // namespace ChartColors

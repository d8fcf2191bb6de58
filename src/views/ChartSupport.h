#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QStringList>

#include <cmath>
#include <limits>

namespace ChartSupport {

// The chart's texts ask for "Tahoma"; where it is not installed the
// application's own family takes its place.
inline QFont tahomaFont()
{
    QFont font = QGuiApplication::font();
    font.setFamilies({QStringLiteral("Tahoma"), font.family()});
    return font;
}

// v converted to an integer toward zero, kept inside the range of int (a
// coordinate of a far-away day) and 0 for a value that is not a number.
inline int truncated(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// The integer nearest to v, kept inside the range of int.
inline int nearest(double v)
{
    return truncated(std::round(v));
}

} // namespace ChartSupport

#pragma once

#include <QStringList>

class ChartScene;

// The catalogue entries of the chart's visible lines, sorted: a line for each
// entry (and profile) a window shows.
QStringList visibleLineEntries(const ChartScene *scene);

#pragma once

#include <QStringList>

class ChartScene;

// The catalogue entries of the chart's visible lines, sorted: a line for each
// entry (and profile) a window shows.
QStringList visibleLineEntries(const ChartScene *scene);

// What is wrong with the dates written under the chart's date axis: one that
// touches the next, reaches past the scene's sides, or breaks the even
// spacing (every n-th labelled day from the first). Empty when all is well.
QStringList crowdedDates(const ChartScene *scene);

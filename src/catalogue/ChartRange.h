#pragma once

#include <QDate>

// The period of a rank chart, shared by the main window, the charts, the
// history windows and the reports; the setting defaultDateRange holds it.
enum class ChartRange : int { SevenDays = 0, OneMonth = 1, ThreeMonths = 2, SixMonths = 3, OneYear = 4 };

// The day `months` calendar months before `day`; the day of the month is
// clamped to the last day of a shorter month (31 March, one month back, is the
// last day of February).
QDate monthsBefore(const QDate &day, int months);

// The first day of the period of that kind which ends on `end` (both days in
// the period): seven days is `end` minus 6 days, the others whole calendar
// months back. Any value outside 0 to 4 counts as one month.
QDate chartRangeStart(int range, const QDate &end);
inline QDate chartRangeStart(ChartRange range, const QDate &end)
{
    return chartRangeStart(int(range), end);
}

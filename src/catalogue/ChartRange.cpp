/*
 * Steps back from the last day of a chart period to its first day, with a case for each kind of
 * period.
 */
#include "ChartRange.h"

QDate monthsBefore(const QDate &day, int months)
{
    // QDate clamps the day to the target month's length.
    return day.addMonths(-months);
}

QDate chartRangeStart(int range, const QDate &end)
{
    switch (range) {
    case int(ChartRange::SevenDays):
        // Both ends count: a period ending 10 March starts on 4 March.
        return end.addDays(-6);
    case int(ChartRange::ThreeMonths):
        return monthsBefore(end, 3);
    case int(ChartRange::SixMonths):
        return monthsBefore(end, 6);
    case int(ChartRange::OneYear):
        return monthsBefore(end, 12);
    // OneMonth has no case of its own and is handled here.
    default:
        return monthsBefore(end, 1);
    }
}

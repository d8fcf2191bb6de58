#pragma once

// The period of a rank chart, shared by the main window, the charts, the
// history windows and the reports; the setting defaultDateRange holds it.
enum class ChartRange : int { SevenDays = 0, OneMonth = 1, ThreeMonths = 2, SixMonths = 3, OneYear = 4 };

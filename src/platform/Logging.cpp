/*
 * Defines the logging categories with their default levels, and the switch that turns debug lines
 * on.
 */
#include "Logging.h"

// The last argument is the lowest level written by default: QtInfoMsg drops only debug lines,
// while QtWarningMsg, used for the dumps, drops information lines too.
Q_LOGGING_CATEGORY(lcPlatform, "pollwick.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "pollwick.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDb, "pollwick.db", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCatalogue, "pollwick.catalogue", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCheck, "pollwick.check", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCheckDump, "pollwick.check.dump", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "pollwick.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReport, "pollwick.report", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReportTrace, "pollwick.report.trace", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "pollwick.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStyle, "pollwick.style", QtInfoMsg)

void Logging::enableDebugLines()
{
    // The later rule wins over the earlier one.
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*.debug=true\npollwick.check.dump.debug=false"));
}

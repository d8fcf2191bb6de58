#include "Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "pollwick.platform")
Q_LOGGING_CATEGORY(lcSettings, "pollwick.settings")
Q_LOGGING_CATEGORY(lcDb, "pollwick.db")
Q_LOGGING_CATEGORY(lcCatalogue, "pollwick.catalogue")
Q_LOGGING_CATEGORY(lcCheck, "pollwick.check")
Q_LOGGING_CATEGORY(lcCheckDump, "pollwick.check.dump", QtWarningMsg)
Q_LOGGING_CATEGORY(lcApp, "pollwick.app")
Q_LOGGING_CATEGORY(lcReport, "pollwick.report")
Q_LOGGING_CATEGORY(lcReportTrace, "pollwick.report.trace")
Q_LOGGING_CATEGORY(lcUpdate, "pollwick.update")
Q_LOGGING_CATEGORY(lcStyle, "pollwick.style")

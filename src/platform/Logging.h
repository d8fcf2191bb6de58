#pragma once

#include <QLoggingCategory>

// One category per area. Their debug lines are off unless asked for (the
// "-debug" switch or QT_LOGGING_RULES): a run of a few hundred checks writes
// megabytes of them, and a program started from the desktop writes its output
// into the user's journal. Information, warnings and errors stay on. Page and
// answer dumps go to lcCheckDump, which "-debug" leaves off; only
// QT_LOGGING_RULES turns it on. No category ever carries a password or key.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcDb)
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
Q_DECLARE_LOGGING_CATEGORY(lcCheck)
Q_DECLARE_LOGGING_CATEGORY(lcCheckDump)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcReport)
// The report generator's trace lines: "file:line: operation" at the start of
// its traced operations (warning level; QT_LOGGING_RULES can turn them off).
Q_DECLARE_LOGGING_CATEGORY(lcReportTrace)
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcStyle)

namespace Logging {

// Turns the debug lines of every category on but the dumps'. Rules given in
// QT_LOGGING_RULES still win over it.
void enableDebugLines();

} // namespace Logging

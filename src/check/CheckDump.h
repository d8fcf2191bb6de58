#pragma once

#include <QString>

// Page and answer dumps of the checks. They go to pollwick.check.dump at debug
// level, which is off unless QT_LOGGING_RULES turns it on, and never carry a
// search-API key: an answer may echo the request that holds one.
namespace CheckDump {

bool enabled();

// The text with every key and application id of the run's options (and, on
// the GUI thread, of the options themselves) replaced by "<key>". Call it only
// when enabled().
QString redacted(QString text);

} // namespace CheckDump

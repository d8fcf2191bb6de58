#pragma once

#include "platform/Logging.h"

#include <cstring>

// The source path from "core/" on, as the trace line names it.
inline const char *reportTraceFile(const char *path)
{
    const char *core = std::strstr(path, "/core/");
    return core ? core + 1 : path;
}

// Writes the trace line of a traced report operation.
#define POLLWICK_REPORT_TRACE(operation)                                                                               \
    qCWarning(lcReportTrace, "%s:%d: %s", reportTraceFile(__FILE__), __LINE__, operation)

#pragma once

#include <QList>

class EngineItem;

// What a rank run reported, in the order the service reported it.
struct CheckRunReport
{
    QList<EngineItem *> reported;
    int finished = 0;
    // Reports that came after the run said it had finished.
    int reportedAfterFinish = 0;
};

// Runs the jobs through a fresh rank checking service, as the main window
// does, and serves events until the run has finished (or the time is up, which
// leaves `finished` at 0), then a little longer to catch late reports.
CheckRunReport runChecks(const QList<EngineItem *> &jobs, int timeoutMs = 60000);

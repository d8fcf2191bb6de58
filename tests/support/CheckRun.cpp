#include "CheckRun.h"

#include "check/KeywordCheckService.h"

#include <QCoreApplication>
#include <QTest>

CheckRunReport runChecks(const QList<EngineItem *> &jobs, int timeoutMs)
{
    CheckRunReport report;
    KeywordCheckService service;
    QObject::connect(&service, &KeywordCheckService::engineItemChanged, &service, [&report](EngineItem *job) {
        report.reported.append(job);
        if (report.finished)
            ++report.reportedAfterFinish;
    });
    QObject::connect(&service, &KeywordCheckService::checkServiceFinished, &service, [&report] { ++report.finished; });
    service.startCheck(jobs);
    if (!QTest::qWaitFor([&report] { return report.finished > 0; }, timeoutMs))
        return report;
    QCoreApplication::processEvents();
    return report;
}

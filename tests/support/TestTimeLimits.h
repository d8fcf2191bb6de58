#pragma once

#include "check/TimeLimit.h"

#include <QList>
#include <QMutex>
#include <QString>

// Time limits that run out only when the test says so. Installed while it
// lives; limits started before keep their real timers.
class TestTimeLimits final : public TimeLimit::Driver
{
public:
    TestTimeLimits();
    ~TestTimeLimits() override;
    TestTimeLimits(const TestTimeLimits &) = delete;
    TestTimeLimits &operator=(const TestTimeLimits &) = delete;

    void started(TimeLimit *limit) override;
    void finished(TimeLimit *limit) override;

    // Limits started so far, and those of them still in use.
    int startedCount() const;
    int runningCount() const;
    // Runs every limit in use out, each on its own thread.
    void expireAll();
    // Only the limits of this kind.
    void expireAll(TimeLimit::Kind kind);
    // Runs out the limits in use with that object name (a check names its
    // limit after its engine entry and keyword).
    void expire(const QString &objectName);

private:
    mutable QMutex m_mutex;
    QList<TimeLimit *> m_running;
    int m_started = 0;
};

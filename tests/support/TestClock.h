/*
 * Replaces the program's clock with a time that the test sets, guarded by a mutex so one thread
 * can read it while another moves it.
 */
#pragma once

#include "platform/Clock.h"

#include <QMutex>
#include <QMutexLocker>

// A clock the test sets and moves; installed while it lives.
class TestClock final : public Clock
{
public:
    explicit TestClock(const QDateTime &now)
        : m_now(now)
    {
        Clock::setInstance(this);
    }
    ~TestClock() override { Clock::setInstance(nullptr); }

    QDateTime currentDateTime() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_now;
    }
    void setNow(const QDateTime &now)
    {
        QMutexLocker lock(&m_mutex);
        m_now = now;
    }
    void advanceSecs(qint64 secs)
    {
        QMutexLocker lock(&m_mutex);
        m_now = m_now.addSecs(secs);
    }
    void advanceDays(qint64 days)
    {
        // Calendar days keep the time of day, so in local time a step over a daylight saving
        // change is not 86400 seconds.
        QMutexLocker lock(&m_mutex);
        m_now = m_now.addDays(days);
    }

private:
    mutable QMutex m_mutex;
    QDateTime m_now;
};

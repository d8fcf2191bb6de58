/*
 * Drives TimeLimit objects by hand instead of by real time. started() and finished() keep the list
 * of limits in use, and the expire functions go through that list and post expire() to the ones
 * they choose. A mutex guards the list and the counter, since limits may belong to other threads.
 */
#include "TestTimeLimits.h"

#include <QMetaObject>
#include <QMutexLocker>

TestTimeLimits::TestTimeLimits()
{
    TimeLimit::setDriver(this);
}

TestTimeLimits::~TestTimeLimits()
{
    TimeLimit::setDriver(nullptr);
}

void TestTimeLimits::started(TimeLimit *limit)
{
    QMutexLocker lock(&m_mutex);
    m_running.append(limit);
    ++m_started;
}

void TestTimeLimits::finished(TimeLimit *limit)
{
    QMutexLocker lock(&m_mutex);
    m_running.removeAll(limit);
}

int TestTimeLimits::startedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_started;
}

int TestTimeLimits::runningCount() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_running.size());
}

void TestTimeLimits::expireAll()
{
    // Held while posting: a limit cannot go away in between, and one that
    // goes away before its event arrives takes the event with it.
    QMutexLocker lock(&m_mutex);
    // Queued even for limits of the calling thread, so expire() runs from the event loop and a
    // finished() called from it does not deadlock on this mutex.
    for (TimeLimit *limit : std::as_const(m_running))
        QMetaObject::invokeMethod(limit, &TimeLimit::expire, Qt::QueuedConnection);
}

void TestTimeLimits::expireAll(TimeLimit::Kind kind)
{
    QMutexLocker lock(&m_mutex);
    for (TimeLimit *limit : std::as_const(m_running)) {
        if (limit->kind() == kind)
            QMetaObject::invokeMethod(limit, &TimeLimit::expire, Qt::QueuedConnection);
    }
}

// A limit stays listed until finished(), so calling this twice before then posts two events. A
// name that matches nothing is ignored.
void TestTimeLimits::expire(const QString &objectName)
{
    QMutexLocker lock(&m_mutex);
    for (TimeLimit *limit : std::as_const(m_running)) {
        if (limit->objectName() == objectName)
            QMetaObject::invokeMethod(limit, &TimeLimit::expire, Qt::QueuedConnection);
    }
}

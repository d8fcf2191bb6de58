/*
 * Simulates time for Timer objects. started() notes when a timer is due on a millisecond counter,
 * and advance() steps that counter from one due time to the next, firing as it goes, until it
 * reaches the target. The mutex guards the entries, the time and the order numbers.
 */
#include "TestTimers.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

TestTimers::TestTimers()
{
    Timer::setDriver(this);
}

TestTimers::~TestTimers()
{
    Timer::setDriver(nullptr);
}

void TestTimers::started(Timer *timer)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append({timer, m_now + qMax(0, timer->interval()), m_order++});
}

void TestTimers::stopped(Timer *timer)
{
    QMutexLocker lock(&m_mutex);
    m_entries.removeIf([timer](const Entry &entry) { return entry.timer == timer; });
}

void TestTimers::advance(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    const qint64 target = m_now + milliseconds;
    // Each round searches afresh, because a firing may add or remove entries. From 0, advance(250)
    // with a 100 ms timer fires it at 100 and 200, leaves it due at 300 and ends at 250.
    for (;;) {
        // The earliest timer due by the target; among equals the one started first.
        qsizetype next = -1;
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            const Entry &entry = m_entries.at(i);
            if (entry.due > target)
                continue;
            if (next < 0 || entry.due < m_entries.at(next).due ||
                (entry.due == m_entries.at(next).due && entry.order < m_entries.at(next).order))
                next = i;
        }
        if (next < 0)
            break;
        Entry &entry = m_entries[next];
        Timer *timer = entry.timer;
        // The entry is brought up to date before the mutex is released; after that the list may
        // change and the reference may no longer be valid.
        m_now = entry.due;
        // A repeating timer's next time; one of no interval still lets time pass.
        entry.due += qMax(1, timer->interval());
        entry.order = m_order++;
        const bool here = timer->thread() == QThread::currentThread();
        // Not held while it fires: the timer's receivers start and stop timers.
        lock.unlock();
        if (here)
            timer->fire();
        else
            QMetaObject::invokeMethod(timer, &Timer::fire, Qt::QueuedConnection);
        lock.relock();
    }
    m_now = target;
}

qint64 TestTimers::now() const
{
    QMutexLocker lock(&m_mutex);
    return m_now;
}

int TestTimers::running(const QString &objectName) const
{
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const Entry &entry : m_entries) {
        if (entry.timer->objectName() == objectName)
            ++count;
    }
    return count;
}

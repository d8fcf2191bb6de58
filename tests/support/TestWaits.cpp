/*
 * Stands in for the program's waits. wait() records the call and returns at once unless its kind
 * is held; then it runs a local event loop until release() has raised that kind's count or the
 * cancel is set. The signals only wake the loop, while the count and the cancel's state decide
 * whether the wait is over.
 */
#include "TestWaits.h"

#include "platform/WaitCancel.h"

#include <QEventLoop>
#include <QMutexLocker>

TestWaits::TestWaits()
{
    Waits::setInstance(this);
}

TestWaits::~TestWaits()
{
    Waits::setInstance(nullptr);
}

void TestWaits::wait(Kind kind, int milliseconds, const WaitCancel *cancel)
{
    const int key = int(kind);
    QMutexLocker lock(&m_mutex);
    m_records.append({kind, milliseconds});
    if (!m_held.contains(key))
        return;
    // Comparing counts, not m_held, lets this wait end even if hold() is called again before the
    // loop wakes.
    const quint64 releases = m_releases.value(key);
    ++m_waiting[key];
    lock.unlock();

    QEventLoop loop;
    // Connected before the state is looked at, so a release or a cancel in
    // between is seen.
    connect(this, &TestWaits::released, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    if (cancel)
        connect(cancel, &WaitCancel::cancelled, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    emit heldWaitStarted(kind);
    bool byCancel = false;
    for (;;) {
        // Looked at first, so a wait both released and cancelled counts as cancelled.
        if (cancel && cancel->isCancelled()) {
            byCancel = true;
            break;
        }
        {
            QMutexLocker check(&m_mutex);
            if (m_releases.value(key) != releases)
                break;
        }
        // A release of another kind also wakes the loop, finds this count unchanged and waits
        // again.
        loop.exec();
    }
    QMutexLocker done(&m_mutex);
    --m_waiting[key];
    if (byCancel)
        ++m_cancelled;
}

void TestWaits::hold(Kind kind)
{
    QMutexLocker lock(&m_mutex);
    m_held.insert(int(kind));
}

void TestWaits::release(Kind kind)
{
    {
        QMutexLocker lock(&m_mutex);
        m_held.remove(int(kind));
        ++m_releases[int(kind)];
    }
    emit released();
}

QList<TestWaits::Record> TestWaits::records() const
{
    QMutexLocker lock(&m_mutex);
    return m_records;
}

int TestWaits::waiting(Kind kind) const
{
    QMutexLocker lock(&m_mutex);
    return m_waiting.value(int(kind));
}

int TestWaits::cancelled() const
{
    QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

#pragma once

#include "platform/Timer.h"

#include <QList>
#include <QMutex>
#include <QString>

// Timers that run on a clock of the test's own: time passes only through
// advance(), which fires every timer that falls due on the way, in the order
// of their times. Installed while it lives; timers started before keep their
// real time.
class TestTimers final : public Timer::Driver
{
public:
    TestTimers();
    ~TestTimers() override;
    TestTimers(const TestTimers &) = delete;
    TestTimers &operator=(const TestTimers &) = delete;

    void started(Timer *timer) override;
    void stopped(Timer *timer) override;

    // Moves the clock on. Timers of the calling thread fire at once, those of
    // other threads through their event loops.
    void advance(int milliseconds);
    qint64 now() const;

    // Timers with that object name running now.
    int running(const QString &objectName) const;

private:
    struct Entry
    {
        Timer *timer;
        qint64 due;
        quint64 order;
    };

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    qint64 m_now = 0;
    quint64 m_order = 0;
};

#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "now" for everything that stamps or compares times, so tests
// can move days. Reads are safe from any thread.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTime() const = 0;

    // Local date and time of the installed clock.
    static QDateTime now();
    static QDate today();

    // Installs a clock (not owned); nullptr goes back to the system clock.
    static void setInstance(Clock *clock);
    static Clock *instance();
};

class SystemClock final : public Clock
{
public:
    QDateTime currentDateTime() const override { return QDateTime::currentDateTime(); }
};

/*
 * Serves the current time through one atomic clock pointer, which starts at the built-in system
 * clock and is never null.
 */
#include "Clock.h"

#include <atomic>

namespace {
SystemClock g_systemClock;
std::atomic<Clock *> g_clock{&g_systemClock};
} // namespace

QDateTime Clock::now()
{
    return g_clock.load()->currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setInstance(Clock *clock)
{
    g_clock.store(clock ? clock : &g_systemClock);
}

Clock *Clock::instance()
{
    return g_clock.load();
}

#include "Waits.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>

namespace {
SystemWaits g_systemWaits;
std::atomic<Waits *> g_waits{&g_systemWaits};
} // namespace

void Waits::waitFor(Kind kind, int milliseconds)
{
    g_waits.load()->wait(kind, milliseconds);
}

void Waits::setInstance(Waits *waits)
{
    g_waits.store(waits ? waits : &g_systemWaits);
}

Waits *Waits::instance()
{
    return g_waits.load();
}

void SystemWaits::wait(Kind, int milliseconds)
{
    // The loop is made first: on a pool thread it brings the event dispatcher
    // that the timer needs.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

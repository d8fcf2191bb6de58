#include "Waits.h"

#include <QDeadlineTimer>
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

void SystemWaits::wait(Kind kind, int milliseconds)
{
    if (kind == Kind::ExportPause) {
        // The window stays responsive: events are served in slices of at most
        // 100 ms until a monotonic deadline, which a change of the wall clock
        // (midnight, daylight saving) neither shortens nor stretches.
        const QDeadlineTimer deadline(milliseconds);
        while (!deadline.hasExpired()) {
            QEventLoop loop;
            QTimer::singleShot(int(qBound(qint64(0), deadline.remainingTime(), qint64(100))), &loop, &QEventLoop::quit);
            loop.exec();
        }
        return;
    }
    // The loop is made first: on a pool thread it brings the event dispatcher
    // that the timer needs.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

#include "Waits.h"

#include "WaitCancel.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>

namespace {
SystemWaits g_systemWaits;
std::atomic<Waits *> g_waits{&g_systemWaits};
} // namespace

void Waits::waitFor(Kind kind, int milliseconds, const WaitCancel *cancel)
{
    g_waits.load()->wait(kind, milliseconds, cancel);
}

void Waits::setInstance(Waits *waits)
{
    g_waits.store(waits ? waits : &g_systemWaits);
}

Waits *Waits::instance()
{
    return g_waits.load();
}

void SystemWaits::wait(Kind kind, int milliseconds, const WaitCancel *cancel)
{
    Q_UNUSED(kind)
    // A negative time would make a deadline that never comes.
    const QDeadlineTimer deadline(qMax(0, milliseconds));
    while (!deadline.hasExpired()) {
        // The loop is made first: on a pool thread it brings the event
        // dispatcher that the timer needs.
        QEventLoop loop;
        if (cancel) {
            // Queued to this thread when the cancel comes from another one.
            QObject::connect(cancel, &WaitCancel::cancelled, &loop, &QEventLoop::quit);
            // Looked at after connecting, so a cancel in between is not missed.
            if (cancel->isCancelled())
                return;
        }
        bool sliceEnded = false;
        QTimer::singleShot(int(qBound(qint64(0), deadline.remainingTime(), qint64(100))), &loop, [&] {
            sliceEnded = true;
            loop.quit();
        });
        loop.exec();
        // Ended otherwise than by its slice: cancelled, or the thread's event
        // loops are being left because the application quits. Every further
        // loop would then return at once, and the wait would spin to its
        // deadline while the program cannot end.
        if (!sliceEnded)
            return;
    }
}

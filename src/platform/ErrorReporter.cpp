/*
 * Passes each report to the installed handler, or logs it as a warning when there is none.
 */
#include "ErrorReporter.h"

#include "Logging.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_mutex;
ErrorReporter::Handler g_handler;
} // namespace

ErrorReporter::Handler ErrorReporter::setHandler(Handler handler)
{
    QMutexLocker lock(&g_mutex);
    Handler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

void ErrorReporter::report(Severity severity, const QString &title, const QString &text)
{
    Handler handler;
    {
        QMutexLocker lock(&g_mutex);
        // Copied so the call happens after unlocking: a handler may then call report() or
        // setHandler() without deadlocking.
        handler = g_handler;
    }
    if (handler) {
        handler(severity, title, text);
        return;
    }
    qCWarning(lcPlatform).noquote() << title << ":" << text;
}

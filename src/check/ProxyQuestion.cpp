/*
 * Passes a question on to the one installed handler, which a mutex guards between setHandler() and
 * ask().
 */
#include "ProxyQuestion.h"

#include "platform/Logging.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex g_mutex;
ProxyQuestion::Handler g_handler;
} // namespace

ProxyQuestion::Handler ProxyQuestion::setHandler(Handler handler)
{
    QMutexLocker lock(&g_mutex);
    Handler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

ProxyQuestion::Answer ProxyQuestion::ask(const QString &title, const QString &text)
{
    Handler handler;
    {
        QMutexLocker lock(&g_mutex);
        // Copied so that the handler runs unlocked: it may take long, or call setHandler() itself
        // without a deadlock.
        handler = g_handler;
    }
    if (handler)
        return handler(title, text);
    qCWarning(lcCheck).noquote() << title << ":" << text << "(nobody to ask; the run is cancelled)";
    return Answer::Cancel;
}

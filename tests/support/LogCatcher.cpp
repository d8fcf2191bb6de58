/*
 * Diverts Qt's messages into one process-wide list, which a mutex guards because any thread may
 * log.
 */
#include "LogCatcher.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex mutex;
QStringList caught;
QtMessageHandler previous = nullptr;

void record(QtMsgType, const QMessageLogContext &, const QString &text)
{
    QMutexLocker lock(&mutex);
    caught.append(text);
}
} // namespace

LogCatcher::LogCatcher()
{
    {
        QMutexLocker lock(&mutex);
        // The list outlives each catcher, so earlier lines go first.
        caught.clear();
    }
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*=true"));
    // There is one slot: a nested catcher would overwrite the original handler with record.
    previous = qInstallMessageHandler(record);
}

LogCatcher::~LogCatcher()
{
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}

QStringList LogCatcher::lines() const
{
    QMutexLocker lock(&mutex);
    return caught;
}

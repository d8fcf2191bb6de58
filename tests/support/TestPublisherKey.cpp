#include "TestPublisherKey.h"

#include "update/UpdateSignature.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// The update check reads it on its own thread.
QMutex g_mutex;
QString g_key;

} // namespace

void TestPublisherKey::set(const QString &base64Key)
{
    QMutexLocker lock(&g_mutex);
    g_key = base64Key;
}

QString UpdateSignature::publisherKey()
{
    QMutexLocker lock(&g_mutex);
    return g_key;
}

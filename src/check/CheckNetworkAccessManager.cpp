#include "CheckNetworkAccessManager.h"

#include <QHostAddress>
#include <QNetworkCookieJar>
#include <QNetworkRequest>
#include <QThreadStorage>

#include <atomic>

namespace {
std::atomic<quint16> g_routedPort{0};
QThreadStorage<CheckNetworkAccessManager *> g_threadManagers;
} // namespace

CheckNetworkAccessManager::CheckNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
    , m_routedPort(g_routedPort.load())
{
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

CheckNetworkAccessManager *CheckNetworkAccessManager::forCurrentThread()
{
    if (!g_threadManagers.hasLocalData())
        g_threadManagers.setLocalData(new CheckNetworkAccessManager);
    return g_threadManagers.localData();
}

void CheckNetworkAccessManager::beginCheck()
{
    // The old store goes with it: the manager is its parent.
    setCookieJar(new QNetworkCookieJar);
    setProxy(QNetworkProxy());
    m_routedPort = g_routedPort.load();
}

void CheckNetworkAccessManager::settleProxy()
{
    if (proxy() == m_cachedProxy && !m_credentialsSeen)
        return;
    // Also ends the network thread, with the connections it held open.
    clearAccessCache();
    m_cachedProxy = proxy();
    m_credentialsSeen = false;
}

void CheckNetworkAccessManager::routeTo(quint16 port)
{
    g_routedPort.store(port);
}

quint16 CheckNetworkAccessManager::routedPort()
{
    return g_routedPort.load();
}

QNetworkReply *CheckNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                        QIODevice *outgoingData)
{
    const QUrl url = request.url();
    if (!url.userInfo().isEmpty())
        m_credentialsSeen = true;
    const QString scheme = url.scheme().toLower();
    // An address without a host fails as it would unrouted; routing must not
    // turn it into one that answers.
    // Loopback addresses already name a local server and stay as they are.
    if (m_routedPort == 0 || url.host().isEmpty() || QHostAddress(url.host()).isLoopback() ||
        url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QNetworkAccessManager::createRequest(op, request, outgoingData);

    QNetworkRequest routed(request);
    QUrl local(url);
    local.setScheme(QStringLiteral("http"));
    local.setHost(QStringLiteral("127.0.0.1"));
    local.setPort(m_routedPort);
    routed.setUrl(local);
    routed.setRawHeader(routedHostHeader, url.host().toUtf8());
    routed.setRawHeader(routedSchemeHeader, scheme.toUtf8());
    return QNetworkAccessManager::createRequest(op, routed, outgoingData);
}

#include "CheckNetworkAccessManager.h"

#include <QHostAddress>
#include <QNetworkRequest>

#include <atomic>

namespace {
std::atomic<quint16> g_routedPort{0};
} // namespace

CheckNetworkAccessManager::CheckNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
    , m_routedPort(g_routedPort.load())
{
    setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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

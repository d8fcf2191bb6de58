#include "FakeEngineServer.h"

#include "Fixtures.h"
#include "check/CheckNetworkAccessManager.h"

#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

QByteArray contentTypeFor(const QString &name)
{
    if (name.endsWith(QLatin1String(".json")))
        return "application/json; charset=utf-8";
    if (name.endsWith(QLatin1String(".xml")))
        return "text/xml; charset=utf-8";
    // The page says its charset itself, as real pages in legacy charsets do.
    return "text/html";
}

QByteArray tlsFile(const QString &name)
{
    QFile file(QStringLiteral(":/tests/tls/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("test certificate file %s cannot be read", qPrintable(name));
    return file.readAll();
}

const QSslCertificate &testCertificate()
{
    static const QSslCertificate certificate(tlsFile(QStringLiteral("server.crt")), QSsl::Pem);
    return certificate;
}

// A manager that trusts the test certificate for the requests it makes.
class TrustingManager final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override
    {
        QNetworkRequest trusted(request);
        QSslConfiguration configuration = trusted.sslConfiguration();
        configuration.addCaCertificate(testCertificate());
        trusted.setSslConfiguration(configuration);
        return QNetworkAccessManager::createRequest(op, trusted, outgoingData);
    }
};

QString withoutPort(const QByteArray &hostHeader)
{
    const QString host = QString::fromLatin1(hostHeader).trimmed();
    const qsizetype colon = host.lastIndexOf(QLatin1Char(':'));
    return colon > 0 && !host.endsWith(QLatin1Char(']')) ? host.left(colon) : host;
}

} // namespace

QByteArray FakeRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QUrl FakeRequest::url() const
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    url.setPath(path);
    url.setQuery(query);
    return url;
}

FakeResponse FakeResponse::page(const QByteArray &body, const QByteArray &contentType)
{
    FakeResponse response;
    response.body = body;
    response.headers.append({"Content-Type", contentType});
    return response;
}

FakeResponse FakeResponse::fixture(const QString &name)
{
    return page(Fixtures::bytes(name), contentTypeFor(name));
}

FakeResponse FakeResponse::error(int status)
{
    FakeResponse response = page("<html><body><h1>" + QByteArray::number(status) + "</h1></body></html>");
    response.status = status;
    return response;
}

FakeResponse FakeResponse::redirect(int status, const QByteArray &location)
{
    FakeResponse response = error(status);
    response.headers.append({"Location", location});
    return response;
}

FakeResponse FakeResponse::withoutResults()
{
    return fixture(QStringLiteral("no-results.html"));
}

FakeResponse FakeResponse::noAnswer()
{
    FakeResponse response;
    response.fault = Fault::NoAnswer;
    return response;
}

FakeResponse FakeResponse::reset()
{
    FakeResponse response;
    response.fault = Fault::Reset;
    return response;
}

FakeResponse FakeResponse::close()
{
    FakeResponse response;
    response.fault = Fault::Close;
    return response;
}

FakeResponse FakeResponse::drip(FakeResponse response, int dripBytes, int intervalMs)
{
    response.fault = Fault::Drip;
    response.dripBytes = qMax(1, dripBytes);
    response.dripIntervalMs = intervalMs;
    return response;
}

FakeResponse FakeResponse::truncate(FakeResponse response, int bodyBytes)
{
    response.fault = Fault::Truncate;
    response.dripBytes = qBound(0, bodyBytes, int(response.body.size()));
    return response;
}

FakeResponse FakeResponse::paced(FakeResponse response, int bodyBytes)
{
    response.fault = Fault::Paced;
    response.dripBytes = qBound(0, bodyBytes, int(response.body.size()));
    return response;
}

FakeResponse FakeResponse::ranged(FakeResponse response)
{
    response.honourRanges = true;
    return response;
}

FakeResponse FakeResponse::withoutLength(FakeResponse response)
{
    response.omitLength = true;
    return response;
}

FakeResponse FakeResponse::generated(qint64 bytes)
{
    FakeResponse response;
    response.headers.append({QByteArray("Content-Type"), QByteArray("application/octet-stream")});
    response.generatedBytes = bytes;
    return response;
}

namespace {

// The part of the body that a "Range: bytes=N-" request asks for.
FakeResponse rangeOf(FakeResponse response, const FakeRequest &request)
{
    const QByteArray range = request.header("Range").trimmed();
    if (!response.honourRanges || response.status != 200 || !range.startsWith("bytes=") || !range.endsWith('-'))
        return response;
    bool ok = false;
    const qsizetype from = range.mid(6, range.size() - 7).toLongLong(&ok);
    const qsizetype size = response.body.size();
    if (!ok || from < 0)
        return response;
    if (from >= size) {
        response.status = 416;
        response.body.clear();
        response.headers.append({"Content-Range", "bytes */" + QByteArray::number(size)});
        return response;
    }
    response.status = 206;
    response.headers.append({"Content-Range", "bytes " + QByteArray::number(from) + '-' + QByteArray::number(size - 1) +
                                                  '/' + QByteArray::number(size)});
    response.body = response.body.mid(from);
    if (response.fault == FakeResponse::Fault::Paced || response.fault == FakeResponse::Fault::Truncate)
        response.dripBytes = qMin(response.dripBytes, int(response.body.size()));
    return response;
}

} // namespace

FakeEngineServer::FakeEngineServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &FakeEngineServer::onNewConnection);
}

FakeEngineServer::~FakeEngineServer()
{
    if (m_routing)
        CheckNetworkAccessManager::routeTo(m_previousRoute);
    if (m_routingDownloads)
        Http::setManagerFactory(m_previousFactory);
}

bool FakeEngineServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool FakeEngineServer::listenTls()
{
    auto *server = new QSslServer(this);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(testCertificate());
    configuration.setPrivateKey(QSslKey(tlsFile(QStringLiteral("server.key")), QSsl::Ec, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    // A connection is ready once its handshake is through.
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &FakeEngineServer::onNewConnection);
    delete m_server;
    m_server = server;
    m_tls = true;
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 FakeEngineServer::port() const
{
    return m_server->serverPort();
}

QUrl FakeEngineServer::url(const QString &pathAndQuery) const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port())
                    .arg(pathAndQuery));
}

void FakeEngineServer::serve(const QString &host, const QString &path, const QUrlQuery &query,
                             const QList<FakeResponse> &responses)
{
    m_routes.append({host.toLower(), path, query, responses, 0});
}

void FakeEngineServer::serve(const QString &host, const QString &path, const FakeResponse &response)
{
    serve(host, path, QUrlQuery(), {response});
}

void FakeEngineServer::routeCheckTraffic()
{
    if (!m_routing)
        m_previousRoute = CheckNetworkAccessManager::routedPort();
    CheckNetworkAccessManager::routeTo(port());
    m_routing = true;
}

void FakeEngineServer::routeDownloaderTraffic()
{
    routeCheckTraffic();
    setDownloaderManager(&FakeEngineServer::routedManager);
}

void FakeEngineServer::setDownloaderManager(Http::ManagerFactory factory)
{
    if (!m_routingDownloads)
        m_previousFactory = Http::managerFactory();
    Http::setManagerFactory(factory);
    m_routingDownloads = true;
}

QNetworkAccessManager *FakeEngineServer::routedManager(QObject *parent)
{
    return new CheckNetworkAccessManager(parent);
}

void FakeEngineServer::trustDownloaderTraffic()
{
    setDownloaderManager(&FakeEngineServer::trustingManager);
}

QNetworkAccessManager *FakeEngineServer::trustingManager(QObject *parent)
{
    return new TrustingManager(parent);
}

int FakeEngineServer::sendPaced(int bytes)
{
    int underWay = 0;
    for (auto it = m_paced.begin(); it != m_paced.end();) {
        QTcpSocket *socket = it->first;
        if (!socket || socket->state() != QAbstractSocket::ConnectedState) {
            it = m_paced.erase(it);
            continue;
        }
        ++underWay;
        const qsizetype count = bytes < 0 ? it->second.size() : qMin(qsizetype(bytes), it->second.size());
        socket->write(it->second.left(count));
        it->second.remove(0, count);
        if (it->second.isEmpty()) {
            socket->disconnectFromHost();
            it = m_paced.erase(it);
        } else {
            ++it;
        }
    }
    return underWay;
}

void FakeEngineServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeEngineServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    FakeRequest request;
    if (!parseRequest(buffer, &request))
        return;
    // One request per connection: what follows it is not read.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    m_requests.append(request);
    emit requestReceived();
    answer(socket, rangeOf(responseFor(request), request));
}

bool FakeEngineServer::parseRequest(QByteArray &buffer, FakeRequest *request) const
{
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return false;
    request->method = requestLine.at(0);
    request->target = requestLine.at(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    const qsizetype bodyLength = request->header("Content-Length").toLongLong();
    if (buffer.size() < headEnd + 4 + bodyLength)
        return false;
    request->body = buffer.mid(headEnd + 4, bodyLength);

    request->absoluteForm = !request->target.startsWith('/');
    const QUrl target = request->absoluteForm ? QUrl::fromEncoded(request->target)
                                              : QUrl::fromEncoded("http://target.invalid" + request->target);
    request->path = target.path();
    request->query = QUrlQuery(target);

    const QByteArray routedHost = request->header(CheckNetworkAccessManager::routedHostHeader);
    if (!routedHost.isEmpty())
        request->host = QString::fromLatin1(routedHost);
    else if (request->absoluteForm)
        request->host = target.host();
    else
        request->host = withoutPort(request->header("Host"));
    request->host = request->host.toLower();

    const QByteArray routedScheme = request->header(CheckNetworkAccessManager::routedSchemeHeader);
    if (!routedScheme.isEmpty())
        request->scheme = QString::fromLatin1(routedScheme);
    else
        request->scheme = request->absoluteForm ? target.scheme()
                          : m_tls               ? QStringLiteral("https")
                                                : QStringLiteral("http");
    return true;
}

FakeResponse FakeEngineServer::responseFor(const FakeRequest &request)
{
    Route *best = nullptr;
    for (Route &route : m_routes) {
        if (route.host != QLatin1String("*") && route.host != request.host)
            continue;
        if (route.path != request.path)
            continue;
        bool matches = true;
        for (const auto &[key, value] : route.query.queryItems(QUrl::FullyDecoded)) {
            if (!request.query.hasQueryItem(key) || request.query.queryItemValue(key, QUrl::FullyDecoded) != value) {
                matches = false;
                break;
            }
        }
        if (matches && (!best || route.query.queryItems().size() >= best->query.queryItems().size()))
            best = &route;
    }
    if ((!best || best->responses.isEmpty()) && m_fallback)
        return m_fallback(request);
    if (!best || best->responses.isEmpty()) {
        FakeResponse missing = FakeResponse::error(404);
        missing.body = "no page for " + request.url().toEncoded();
        return missing;
    }
    const FakeResponse response = best->responses.at(qMin(best->served, int(best->responses.size()) - 1));
    ++best->served;
    return response;
}

void FakeEngineServer::answer(QTcpSocket *socket, const FakeResponse &response)
{
    switch (response.fault) {
    case FakeResponse::Fault::NoAnswer:
        return;
    case FakeResponse::Fault::Reset: {
        // A linger time of zero makes closing send a reset instead of a FIN.
        const linger noLinger{1, 0};
        setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
        socket->abort();
        return;
    }
    case FakeResponse::Fault::Close:
        socket->disconnectFromHost();
        return;
    case FakeResponse::Fault::None:
    case FakeResponse::Fault::Drip:
    case FakeResponse::Fault::Truncate:
    case FakeResponse::Fault::Paced:
        break;
    }

    QByteArray message =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[key, value] : response.headers)
        message += key + ": " + value + "\r\n";
    const qint64 length = response.generatedBytes >= 0 ? response.generatedBytes : response.body.size();
    if (!response.omitLength)
        message += "Content-Length: " + QByteArray::number(length) + "\r\n";
    message += "Connection: close\r\n\r\n";
    if (response.generatedBytes >= 0) {
        socket->write(message);
        stream(socket, response.generatedBytes);
        return;
    }
    if (response.fault == FakeResponse::Fault::Truncate) {
        socket->write(message + response.body.left(response.dripBytes));
        socket->disconnectFromHost();
        return;
    }
    if (response.fault == FakeResponse::Fault::Paced) {
        socket->write(message + response.body.left(response.dripBytes));
        m_paced.append({QPointer<QTcpSocket>(socket), response.body.mid(response.dripBytes)});
        return;
    }
    message += response.body;

    if (response.fault == FakeResponse::Fault::None) {
        socket->write(message);
        socket->disconnectFromHost();
        return;
    }
    auto *timer = new QTimer(socket);
    QPointer<QTcpSocket> guard(socket);
    const auto sent = std::make_shared<qsizetype>(0);
    const auto writeChunk = [this, guard, timer, message, sent, chunk = response.dripBytes] {
        if (!guard)
            return;
        guard->write(message.mid(*sent, chunk));
        *sent += chunk;
        ++m_drippedChunks;
        if (*sent >= message.size()) {
            timer->stop();
            guard->disconnectFromHost();
        }
    };
    connect(timer, &QTimer::timeout, this, writeChunk);
    writeChunk();
    if (guard && guard->state() == QAbstractSocket::ConnectedState)
        timer->start(response.dripIntervalMs);
}

void FakeEngineServer::stream(QTcpSocket *socket, qint64 bytes)
{
    // One period of the pattern, long enough to cut every chunk from it.
    constexpr qsizetype chunk = 64 * 1024;
    QByteArray pattern(chunk + 26, Qt::Uninitialized);
    for (qsizetype i = 0; i < pattern.size(); ++i)
        pattern[i] = FakeResponse::generatedByte(i);
    const auto sent = std::make_shared<qint64>(0);
    const auto fill = [socket, bytes, sent, pattern] {
        // A few chunks ahead of the client, never the whole body in memory.
        while (*sent < bytes && socket->bytesToWrite() < 4 * chunk) {
            const qint64 count = qMin(qint64(chunk), bytes - *sent);
            socket->write(pattern.constData() + *sent % 26, count);
            *sent += count;
        }
        if (*sent >= bytes)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, fill);
    fill();
}

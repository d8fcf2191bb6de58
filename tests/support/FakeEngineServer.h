#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the fake engine server received it.
struct FakeRequest
{
    QByteArray method;
    QByteArray target; // as sent: "/search?q=x", or "http://host/search?q=x" through a proxy
    bool absoluteForm = false;
    QString host;   // the host it was meant for
    QString scheme; // the scheme it was meant for
    QString path;
    QUrlQuery query;
    HeaderList headers;

    // The first header of that name, compared without regard to case.
    QByteArray header(const QByteArray &name) const;
    QUrl url() const;
};

// What the server does with a request.
struct FakeResponse
{
    enum class Fault {
        None,
        NoAnswer, // reads the request and never answers
        Reset,    // reads the request and resets the connection
        Close,    // reads the request and closes the connection without a word
        Drip,     // answers a few bytes at a time
        Truncate, // announces the whole body, sends part of it and closes
    };

    int status = 200;
    HeaderList headers;
    QByteArray body;
    Fault fault = Fault::None;
    int dripBytes = 0; // Drip: bytes at a time; Truncate: bytes of the body sent
    int dripIntervalMs = 0;

    static FakeResponse page(const QByteArray &body, const QByteArray &contentType = "text/html; charset=utf-8");
    // A fixture of tests/check/fixtures, its content type taken from its name.
    static FakeResponse fixture(const QString &name);
    static FakeResponse error(int status);
    static FakeResponse redirect(int status, const QByteArray &location);
    // A 200 page of the ordinary size and make-up that holds no result.
    static FakeResponse withoutResults();
    static FakeResponse noAnswer();
    static FakeResponse reset();
    static FakeResponse close();
    // The response, sent dripBytes at a time every intervalMs.
    static FakeResponse drip(FakeResponse response, int dripBytes, int intervalMs);
    // The response cut off after `bodyBytes` bytes of its body.
    static FakeResponse truncate(FakeResponse response, int bodyBytes);
};

// A search engine on 127.0.0.1 that speaks enough HTTP/1.1 for the checks: it
// answers by host, path and query with fixture pages or faults, and keeps a
// log of every request. The host a request was meant for is read from
// "X-Pollwick-Host" (set by the routed CheckNetworkAccessManager), else from an
// absolute-form target (a request that reached it as a proxy, or through a
// proxy's upstream), else from "Host". Every answer closes its connection.
class FakeEngineServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeEngineServer)

public:
    explicit FakeEngineServer(QObject *parent = nullptr);
    ~FakeEngineServer() override;

    bool listen();
    quint16 port() const;
    // http://127.0.0.1:<port> with the given path and query.
    QUrl url(const QString &pathAndQuery) const;

    // Answers requests for the host ("*": any host) and path whose query holds
    // every item of `query` with the responses in turn; the last one stays.
    // The route with the most query items wins, then the one added last.
    // Anything else gets 404.
    void serve(const QString &host, const QString &path, const QUrlQuery &query, const QList<FakeResponse> &responses);
    void serve(const QString &host, const QString &path, const FakeResponse &response);

    // Answers the requests that no route takes, instead of 404.
    using Handler = std::function<FakeResponse(const FakeRequest &request)>;
    void setFallback(Handler handler) { m_fallback = std::move(handler); }

    // Sends the traffic of CheckNetworkAccessManagers made from now on here,
    // until this server goes away.
    void routeCheckTraffic();

    QList<FakeRequest> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    // Chunks of drip answers written so far.
    int drippedChunks() const { return m_drippedChunks; }

signals:
    void requestReceived();

private:
    struct Route
    {
        QString host;
        QString path;
        QUrlQuery query;
        QList<FakeResponse> responses;
        int served = 0;
    };

    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    bool parseRequest(QByteArray &buffer, FakeRequest *request) const;
    FakeResponse responseFor(const FakeRequest &request);
    void answer(QTcpSocket *socket, const FakeResponse &response);

    QTcpServer *m_server;
    QList<Route> m_routes;
    Handler m_fallback;
    QList<FakeRequest> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    bool m_routing = false;
    quint16 m_previousRoute = 0;
    int m_drippedChunks = 0;
};

#pragma once

#include <QNetworkAccessManager>

// The network access manager of the checks and the one-off search. It never
// follows a redirect by itself: the checks decide which to follow.
//
// Tests route its traffic to a local server: every http and https request then
// goes to http://127.0.0.1:<port> with its path and query unchanged, and names
// the host and scheme it was meant for in the headers below (loopback addresses
// are left alone). Requests that go
// through a proxy are routed the same way, so the proxy forwards them to the
// local server too.
class CheckNetworkAccessManager final : public QNetworkAccessManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckNetworkAccessManager)

public:
    static constexpr char routedHostHeader[] = "X-Pollwick-Host";
    static constexpr char routedSchemeHeader[] = "X-Pollwick-Scheme";

    explicit CheckNetworkAccessManager(QObject *parent = nullptr);

    // Routes the managers made from now on to 127.0.0.1:port; 0 sends them to
    // the hosts they name.
    static void routeTo(quint16 port);
    static quint16 routedPort();

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    quint16 m_routedPort;
};

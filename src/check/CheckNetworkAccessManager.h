#pragma once

#include <QNetworkAccessManager>
#include <QNetworkProxy>

// The network access manager of the checks and the one-off search. It never
// follows a redirect by itself: the checks decide which to follow.
//
// The checks of one pool thread share one manager (forCurrentThread()): a
// manager of its own per check would start and stop a network thread and its
// connections for every check. Each check begins on it with beginCheck() and
// settleProxy(), which leave nothing of the check before in it: no cookie, no
// proxy, no credential, no connection made through another proxy, and the
// routing in force now. The check deletes its own replies when it ends.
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

    // The calling thread's manager for checks, made on first use and deleted
    // when the thread ends.
    static CheckNetworkAccessManager *forCurrentThread();

    // Readies the manager for a new check, before its proxy is chosen: an
    // empty cookie store, a direct connection, the current routing.
    void beginCheck();
    // Once the check's proxy is set (or left direct): when it differs from
    // the one the caches were filled through, or a request carried
    // credentials in its address, the credentials and connections kept from
    // earlier checks are dropped.
    void settleProxy();

    // Routes the managers made from now on, and the checks begun from now on,
    // to 127.0.0.1:port; 0 sends them to the hosts they name.
    static void routeTo(quint16 port);
    static quint16 routedPort();

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    quint16 m_routedPort;
    // The proxy the kept credentials and connections belong to.
    QNetworkProxy m_cachedProxy;
    // A request named a user or password in its address: the manager may
    // keep them for the host.
    bool m_credentialsSeen = false;
};

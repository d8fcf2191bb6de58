#pragma once

#include "FakeEngineServer.h"

#include <QHash>
#include <QStringList>

// The five engines behind the fake engine server: every request that no route
// of the test takes is answered as the engine would, in its page or answer
// form, with the slice of the keyword's ranked results that the request asks
// for (its start, page and count items). Results run out where the list ends:
// later requests get a page of that form without results.
//
// Which form answers depends on what is asked, as with the real engines:
// Google's pages and search interface, Bing's pages and XML interface,
// Yahoo's title pages (the Japanese site's "hd" layout, the British, Taiwanese
// and Hong Kong sites' "yschttl" layout) and XML interface, Ask's pages, and
// AOL's pages (the Japanese and Indian sites show addresses as text).
class SimulatedEngines
{
public:
    enum class Form {
        None,
        GoogleOrganic,
        GoogleApi,
        BingOrganic,
        BingApi,
        YahooTitle,
        YahooHd,
        YahooYschttl,
        YahooApi,
        Ask,
        Aol,
        AolDeleted,
    };

    // Answers the server's unrouted requests while it lives.
    explicit SimulatedEngines(FakeEngineServer &server);
    ~SimulatedEngines();
    SimulatedEngines(const SimulatedEngines &) = delete;
    SimulatedEngines &operator=(const SimulatedEngines &) = delete;

    // The keyword's results, best first.
    void setResults(const QString &keyword, const QStringList &urls);
    // Keywords without a list of their own have this many filler results
    // (100 unless set), none of them any test's site.
    void setFillerCount(int count) { m_fillerCount = count; }

    // `total` filler results with the given ones at their positions (from 1).
    static QStringList ranked(int total, const QList<QPair<int, QString>> &placed);

    static Form formOf(const FakeRequest &request);
    // A page of the form listing the URLs (possibly none), in UTF-8.
    static QByteArray page(Form form, const QStringList &urls);
    static QByteArray contentType(Form form);

    FakeResponse answer(const FakeRequest &request) const;

private:
    QStringList resultsOf(const QString &keyword) const;

    FakeEngineServer &m_server;
    QHash<QString, QStringList> m_results;
    int m_fillerCount = 100;
};

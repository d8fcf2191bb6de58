#pragma once

#include "check/Regex.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class CheckNetworkAccessManager;
class EngineItem;
class KeywordCheckService;
class ProxyItem;
class QEventLoop;
class QNetworkReply;
class QTextCodec;
class TimeLimit;
class WaitCancel;

// The browser names the engines' pages are asked for with. An engine picks its
// page layout by them, and the result patterns were written for those layouts.
inline constexpr char kMsieUserAgent[] =
    "Mozilla/5.0 (compatible; MSIE 7.0; Windows NT 5.2; SV1;GB; SpamBlockerUtility 2.5.81)";
inline constexpr char kAolUserAgent[] =
    "Mozilla/4.0 (compatible; MSIE 7.0; AOL 9.6; AOLBuild 4337.35; Windows NT 6.0; WOW64; GTB5; SLCC1; .NET CLR "
    "2.0.50727; Media Center PC 5.0; .NET CLR 3.5.30729; .NET CLR 3.0.30618)";

// One rank check of one job, as every engine's checker runs it: the engine
// says what to ask for, the frame fetches each answer (following at most one
// redirect) within the check's one time limit, keeps the answers, finds the
// site and the competitors in all of them and writes the outcome into the job.
//
// What it writes is true or a failure, never a guess:
// - a position, when the site stands among the results;
// - 0, when the answers held results and none was the site's;
// - -1 (failed), when an answer did not come whole with status 200, the time
//   ran out, or an answer held no result at all where results were due (a
//   refusal, a captcha or a layout the parser cannot read), unless the site
//   was already found by this check: that position stays.
// In competitor mode each competitor gets its position, 0, or -1 alike; a
// failed check never leaves an earlier check's competitor results behind.
// A cancel of the run ends the check at once as failed; its run reports
// nothing more, so that outcome is never stored.
//
// Lives on the stack of the pool thread that runs the check; everything it
// makes belongs to that thread.
class CheckerFrame final
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Request
    {
        QUrl url;
        // Set before the request is sent, and kept for later requests until
        // set again.
        Headers headers;
        // Set before a redirect target is asked for.
        Headers redirectHeaders;
        // The request and its redirect get a cookie store of their own.
        bool freshCookies = false;
        // The address holds a search-API key, so it is never written out.
        bool carriesKey = false;
        // Results the request asks for: an empty answer after a full one is
        // a refusal, after a short one the end of the engine's results.
        int asked = 10;
    };

    // An engine address from a scheme, a host (a setting or a lookup) and a
    // path.
    static QUrl address(const QString &scheme, const QString &host, const QString &path);

    // Reads the job's inputs, the run's options and the profile's competitors.
    CheckerFrame(KeywordCheckService &service, EngineItem *job);
    // Empties the job's page buffer; unfinished requests are aborted.
    ~CheckerFrame();
    CheckerFrame(const CheckerFrame &) = delete;
    CheckerFrame &operator=(const CheckerFrame &) = delete;

    const QString &keyword() const { return m_keyword; }
    // The area's parts: the country before its first "_", the language after
    // its last one, both trimmed.
    const QString &country() const { return m_country; }
    const QString &language() const { return m_language; }
    int resultDepth() const { return m_resultDepth; }
    bool proxyMode() const { return m_proxyMode; }

    // The check's parser; an engine sets its mode flags before the requests.
    Regex &parser() { return m_parser; }

    // Starts the time limit and chooses the proxy. Before the first request.
    // In proxy mode a check whose entry has no working proxy goes out
    // directly only when the user said so; once its run is cancelled it ends
    // failed without a request.
    void start();

    // Fetches and reads one answer; `last` when the engine asks for nothing
    // after it. False once the check has ended: no further request is sent.
    bool request(const Request &request, bool last);

    bool ended() const { return m_ended; }

private:
    // Sends the request and waits for its answer, the end of the time or the
    // run's cancel.
    QNetworkReply *get(const QUrl &url);
    bool cancelled() const;
    void setHeaders(const Headers &headers);
    // The text of a whole answer, by the charset it declares; `valid` tells
    // whether the decoder used never leaves an unpaired surrogate.
    static QString decoded(QNetworkReply *reply, const QByteArray &bytes, bool &valid);
    // The key a site or competitor URL is compared by.
    static QString siteKeyOf(const QString &url);
    static bool isResultOf(const QString &resultUrl, const QString &key);

    void readCompetitors(bool last, bool foundHere);
    // The competitors in the profile's order: their positions so far, and
    // `missing` for those not found.
    QStringList competitorResults(int missing) const;
    // The request did not bring a whole answer with status 200.
    void failRequest(const QString &reason);
    // Ends the check as failed; a site position this check found stays.
    void fail(const QString &reason);
    void writeRank(int rank, const QString &url);
    QString describe(const QUrl &url, bool carriesKey) const;

    KeywordCheckService &m_service;
    EngineItem *m_job;
    QString m_keyword;
    QString m_country;
    QString m_language;
    QString m_engineKey;
    // The run's cancel, which ends the wait for an answer.
    const WaitCancel *m_cancel = nullptr;
    int m_resultDepth = 0;
    bool m_proxyMode = false;
    bool m_competitorMode = false;
    QStringList m_competitors;
    // Found competitors as stored, with their positions, in the order found.
    QList<QPair<QString, int>> m_foundCompetitors;
    QString m_siteKey;

    // Made in start(), the loop first: it gives the thread its event
    // dispatcher before the limit and the manager need it.
    std::unique_ptr<QEventLoop> m_loop;
    std::unique_ptr<TimeLimit> m_limit;
    // The thread's manager, shared with the checks before and after this one.
    CheckNetworkAccessManager *m_manager = nullptr;
    // This check's replies, deleted when it ends so that none outlives it.
    QList<QNetworkReply *> m_replies;
    QNetworkRequest m_request;
    Regex m_parser;
    ProxyItem *m_proxy = nullptr;

    int m_sent = 0;
    bool m_recorded = false;
    bool m_ended = false;
    qsizetype m_resultsSoFar = 0;
    // The answer before held as many results as its request asked for; the
    // first answer counts as after a full one.
    bool m_previousFull = true;
};

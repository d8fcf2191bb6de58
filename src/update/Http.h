#pragma once

#include "ArrayAvg.h"
#include "CookieController.h"
#include "HttpResponseHeader.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QEventLoop;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class Timer;

// The program's own HTTP client, on QNetworkAccessManager. It does two kinds of
// work, always straight to the server (no proxy):
//
// Page fetches (downloadWebpage, sendPOST, head) wait for their answer and
// return it. Called on the downloader's thread they run a local event loop, so
// a window there stays responsive. Called from another thread, the request is
// started on the downloader's thread and the caller sleeps until that thread
// reports the end; the downloader's thread must be running its event loop.
// The result is the body of a 200 or 206 answer (after redirects), cut at its
// first NUL byte and read as Latin-1, or as UTF-8 when asked. A body larger
// than the page limit (setMaxPageBytes, 16 MiB unless set) is refused: by its
// Content-Length before it comes, and by the bytes received as it comes, the
// transfer ended at once (stop reason 106). Every failure (busy downloader,
// invalid URL, network error, time-out, any other status, redirect limit or
// refused redirect, page limit, cancel, pause) gives an empty text, or for
// head an invalid header; the optional FetchOutcome tells them apart.
// Page fetches emit only downloadStarted() and downloadEvent(int,int).
//
// File downloads (download, resume) return at once with a code and go on in
// the background; the body goes into the file as it arrives. Each ends in
// exactly one of downloadFinished(QFileInfo), downloadPaused(QFileInfo),
// downloadCanceled() (the partial file deleted) or downloadError(int) (no file
// left behind). A failed attempt (network error, time-out, redirect limit,
// refused status or refused redirect) deletes the partial file and starts the
// whole download again 500 ms later, up to the attempt limit (3 attempts in
// all) counted from the caller's download or resume; the restart pause counts
// as busy. A body that ends short of its Content-Length is not retried: code
// 24 (a resumed file is measured against the range start plus that length). A
// resume whose range the server ignores (200) loses the partial file and
// restarts in full only when asked to, or while attempts are left.
//
// Codes of download, resume and downloadError(int):
//   0  started (or, with skip existing, reported finished at once)
//   20 the folder does not exist and cannot be made        (download)
//   21 the file cannot be opened for writing                (download)
//   22 the URL is not http:// or https:// or not valid      (download, resume)
//   23 a transfer (or its restart pause) is under way       (download, resume)
//   24 the body ended short of its Content-Length           (downloadError)
//   25 the file to continue does not exist                  (resume)
//   27 the file to continue cannot be opened for writing    (resume)
//   1 to 9, after the last attempt (downloadError): 1 unspecified error, 2 host
//   not found, 3 connection refused, 4 unexpected close, 5 invalid response,
//   6 wrong content length, 7 aborted (also time-out, redirect limit, refused
//   status), 8 authentication required by the server, 9 by a proxy.
//
// Redirects (301, 302, 303, 307, at most 5 in a row) are followed by the class
// itself: the target is resolved against the URL of the request it answers,
// only http and https are followed and never from https down to http; a POST
// is followed with a GET. Cookies are sent and stored only by the class's own
// CookieController (Set-Cookie of every answer, redirects included). The time-
// out (10 s) runs from the sending of a request and from each arrival of data:
// a transfer that keeps delivering is never cut, a stalled one ends with stop
// reason 104. Sizes are 64-bit inside; the int signals carry values clamped to
// the int range.
//
// A downloader belongs to the thread that made it; call its operations there,
// except the page fetches, cancel and pause, which may be called from any
// thread. Its timers go through the Timer seam, so tests run its time-outs,
// restart pauses and speed samples without waiting.
class Http final : public QObject
{
    Q_OBJECT

public:
    enum Method { Get = 0, Post = 1, Head = 2 };
    // Why a transfer was aborted (getStopReason).
    enum StopReason {
        NotStopped = 100,
        Cancelled = 102,
        Paused = 103,
        TimedOut = 104,
        RedirectLimit = 105,
        TooLarge = 106,
    };
    // The codes of download, resume and downloadError(int), as listed above.
    enum Code {
        Started = 0,
        UnspecifiedError = 1,
        HostNotFound = 2,
        ConnectionRefused = 3,
        UnexpectedClose = 4,
        InvalidResponseHeader = 5,
        WrongContentLength = 6,
        Aborted = 7,
        AuthenticationRequired = 8,
        ProxyAuthenticationRequired = 9,
        FolderNotMade = 20,
        FileNotOpened = 21,
        InvalidUrl = 22,
        Busy = 23,
        ShortBody = 24,
        ResumeFileMissing = 25,
        ResumeFileNotOpened = 27,
    };

    // How a page fetch ended. ok: a 200 or 206 answer arrived whole; status:
    // the last HTTP status received (0 when none); error: the code 1 to 9 (0
    // when none); stopReason: as getStopReason (102 cancelled, 103 paused, 104
    // time-out, 105 redirect limit, 106 page limit). A fetch refused at once (busy downloader,
    // invalid URL) has ok false and everything else at its default.
    struct FetchOutcome
    {
        bool ok = false;
        int status = 0;
        int error = 0;
        int stopReason = NotStopped;
    };

    // With speed measurement, file transfers sample the speed once a second.
    explicit Http(bool speedMeasurement = false, QObject *parent = nullptr);
    // A copy takes over the speed measurement, attempt limit, time-out, pause
    // on destroy, custom headers and the target file's path, and appends
    // copies of the cookies; it keeps its own redirect limit, user agent and
    // skip-existing flag. The QObject part (parent, thread) is not copied.
    Http(const Http &other);
    Http &operator=(const Http &other);
    // Cancels (or, with pause on destroy, pauses) a running transfer and ends
    // every page fetch still waited on from another thread.
    ~Http() override;

    // The User-Agent of every downloader that has none of its own. Set once
    // at start-up, before any request.
    static void setGlobalUserAgent(const QString &userAgent);
    static QString globalUserAgent();

    // Settings, kept from one transfer to the next.
    void setUserAgent(const QString &userAgent) { m_userAgent = userAgent; }
    void setTimeOutOption(int seconds) { m_timeOutMs = seconds * 1000; }
    void setMaxAttempts(int attempts) { m_maxAttempts = attempts; }
    void setMaxRedirects(int redirects) { m_maxRedirects = redirects; }
    // download reports an existing target as finished without a transfer.
    void setSkipExisting(bool skip) { m_skipExisting = skip; }
    void setPauseOnDestroy(bool pause) { m_pauseOnDestroy = pause; }
    // The largest body a page fetch keeps, in bytes.
    void setMaxPageBytes(qint64 bytes) { m_maxPageBytes = bytes; }

    // Custom headers, sent with every request after the fixed ones; one of the
    // same name replaces a fixed header. A value holding "|" is cut there.
    void addHeaderParameter(const QString &name, const QString &value);
    // "a=1<separator>b=2": one header per part, the name before its first "=".
    void addHeaderParameters(const QString &text, const QString &separator);
    void clearHeaderParameters() { m_headers.clear(); }

    // Cookies added by hand belong to the host of the current URL.
    void addCookie(const QString &setCookieText);
    void addCookies(const QString &text, const QString &separator);
    void clearCookies() { m_cookies.clear(); }
    // The stored cookies' full texts joined by the separator.
    QString getCookies(const QString &separator) const;

    // Page fetches: see the top of this file.
    QString downloadWebpage(const QUrl &url, bool utf8 = false, FetchOutcome *outcome = nullptr);
    QString sendPOST(const QUrl &url, const QString &body, bool utf8 = false, FetchOutcome *outcome = nullptr);
    HttpResponseHeader head(const QUrl &url, FetchOutcome *outcome = nullptr);
    // A page fetch with GET whose result is the body's bytes as they came.
    QByteArray downloadPageBytes(const QUrl &url, FetchOutcome *outcome = nullptr);
    // A page body as downloadWebpage gives it: cut at its first NUL byte, read
    // as UTF-8 or Latin-1.
    static QString pageText(const QByteArray &body, bool utf8);

    // Downloads the URL into the folder (made when missing) under the file
    // name: "download.file" when empty, only its last path component, with
    // characters that a file name cannot hold made spaces; with uniqueName a
    // present "x.tar.gz" gives "x(1).tar.gz". Returns a code (see above).
    int download(const QUrl &url, const QString &folder, const QString &fileName, bool uniqueName);
    // Continues the partial file with a Range request from its size; a 206
    // answer goes on from the server's range start (downloadResumed()).
    int resume(const QUrl &url, const QString &filePath, bool restartIfRangeRefused);
    // Stop the running transfer (stop reason 103 or 102), and end at once,
    // with an empty result, the page fetches waited on from other threads.
    // Paused keeps the partial file, cancelled deletes it. From another thread
    // the transfer stops once the downloader's thread gets to it.
    void pause();
    void cancel();
    // Cancels, and from then on refuses every page fetch at once (empty, stop
    // reason 102), from any thread. For an owner about to block until a thread
    // that fetches through this downloader ends: that thread can no longer
    // start a fetch that waits for the owner's thread. Cancel alone ends only
    // the fetches waited on when it is called.
    void shutDown();
    // A request is under way, or a restart is due.
    bool isDownloading() const;

    int getStopReason() const { return m_stopReason; }
    // The code 1 to 9 of the last request, 0 when it had none.
    int getError() const { return m_error; }
    // The target of the last file transfer.
    QFileInfo getFileInfo() const { return m_fileInfo; }
    qint64 getContentLength() const { return m_contentLength; }
    // Bytes per second, the mean of the last 100 one-second samples of this
    // downloader (earlier transfers included), and seconds left at that speed.
    qint64 getSpeed() const { return m_speed; }
    qint64 getTimeRemaining() const { return m_timeRemaining; }

    // The network seam: makes the manager of every downloader made from now
    // on (nullptr: a plain QNetworkAccessManager). Tests route requests to a
    // local server with it.
    using ManagerFactory = QNetworkAccessManager *(*)(QObject *parent);
    static void setManagerFactory(ManagerFactory factory);
    static ManagerFactory managerFactory();

signals:
    // A 200 or 206 answer was accepted, not for a resume (page fetches too).
    void downloadStarted();
    // The file is complete and closed.
    void downloadFinished(const QFileInfo &file);
    // The transfer stopped on pause(); the partial file is written and kept.
    void downloadPaused(const QFileInfo &file);
    // A 206 answer was accepted for a resume.
    void downloadResumed();
    void downloadCanceled();
    // The download failed for good (code 24, or 1 to 9 after the last attempt).
    void downloadError(int code);
    // Bytes done and total (the resumed part included; 0 and 0 when the size
    // is unknown), each time data of an accepted answer arrives.
    void downloadEvent(int done, int total);

private slots:
    void responseHeaderReceived();
    void readReplyData();
    void requestFinished();
    void restartDownloadSignal();
    void timeOutCheckout();
    void speedSample();

private:
    struct RemoteFetch;
    struct PageResult
    {
        QString text;
        QByteArray bytes;
        HttpResponseHeader header;
        FetchOutcome outcome;
    };

    void construct(bool speedMeasurement);
    void takeSettings(const Http &other);
    void initData();
    PageResult fetchPage(Method method, const QUrl &url, const QString &body, bool utf8);
    PageResult fetchHere(Method method, const QUrl &url, const QString &body, bool utf8);
    bool beginPageFetch(Method method, const QUrl &url, const QString &body, bool utf8);
    void startRemoteFetch(const std::shared_ptr<RemoteFetch> &remote, Method method, const QUrl &url,
                          const QString &body, bool utf8);
    void completePageFetch();
    void endRemoteFetches(int stopReason);
    static void deliver(const std::shared_ptr<RemoteFetch> &remote, const PageResult &result);
    void forgetRemote(const std::shared_ptr<RemoteFetch> &remote);

    int startDownload(const QUrl &url, const QString &folder, const QString &fileName, bool uniqueName);
    void beginTransfer(std::unique_ptr<QFile> file, const QUrl &url, bool resuming, bool restartIfRangeRefused);
    void jumpToURL(const QUrl &url);
    bool followRedirect(const QByteArray &location);
    static bool isRedirection(int status);
    void dataReadProgress();
    bool isShutDown() const;
    void dropReply(QNetworkReply *reply);
    void takeData(QNetworkReply *reply);
    void endReply(QNetworkReply *reply);
    void abortRequest(int error);
    void finishRequest(int error);
    void stopTransfer(int reason);
    void rearmTimeOut();
    void startSpeedTimer();
    static int codeOf(int networkError);

    // Settings
    bool m_speedMeasurement = false;
    int m_timeOutMs = 10000;
    int m_maxAttempts = 3;
    int m_maxRedirects = 5;
    bool m_skipExisting = false;
    bool m_pauseOnDestroy = false;
    qint64 m_maxPageBytes = 16 * 1024 * 1024;
    QString m_userAgent;
    QStringList m_headers; // "name|value"
    int m_attempts = 0;

    QNetworkAccessManager *m_manager = nullptr;
    CookieController m_cookies;
    ArrayAvg m_speedAverage{100};
    Timer *m_timeOutTimer = nullptr;
    Timer *m_restartTimer = nullptr;
    Timer *m_speedTimer = nullptr;
    std::unique_ptr<QFile> m_file;
    QFileInfo m_fileInfo;
    QNetworkReply *m_reply = nullptr;
    QUrl m_requestUrl; // of the request under way; redirects resolve against it
    QString m_requestHost;

    // Transfer state, reset by initData
    int m_stopReason = NotStopped;
    QUrl m_currentUrl;
    int m_method = Get;
    QString m_postBody;
    QByteArray m_pageBody;
    int m_requestsSent = 0;
    bool m_resuming = false;
    bool m_restartIfRangeRefused = false;
    bool m_retryRegardless = false;
    qint64 m_contentLength = 0;
    bool m_lengthMissing = false;
    bool m_progressActive = false;
    bool m_headerSeen = false;
    qint64 m_received = 0;
    qint64 m_resumeOffset = 0;
    qint64 m_rangeTotal = 0;
    qint64 m_bytesDone = 0;
    qint64 m_bytesTotal = 0;
    qint64 m_doneAtLastSample = 0;
    qint64 m_speed = 0;
    qint64 m_timeRemaining = 0;
    int m_error = 0;
    HttpResponseHeader m_lastResponse;

    // The page fetch under way: waited on here (loop) or from another thread.
    // It is active from its start until its caller has its result.
    struct PageFetch
    {
        bool active = false;
        bool finished = false;
        bool utf8 = false;
        QEventLoop *loop = nullptr;
        std::shared_ptr<RemoteFetch> remote;
        PageResult result;
    };
    PageFetch m_fetch;

    // Page fetches waited on from other threads and not yet ended.
    mutable QMutex m_remoteMutex;
    QList<std::shared_ptr<RemoteFetch>> m_remoteFetches;
    bool m_shutDown = false;
};

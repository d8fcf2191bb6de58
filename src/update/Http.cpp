#include "Http.h"

#include "platform/Timer.h"
#include "settings/Utilities.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <limits>

namespace {

QMutex g_userAgentMutex;
QString g_globalUserAgent;
std::atomic<Http::ManagerFactory> g_managerFactory{nullptr};

constexpr int kRestartDelayMs = 500;
constexpr int kSpeedSampleMs = 1000;
constexpr qint64 kReadBufferBytes = 1024 * 1024;
// Room made for a page of announced length; beyond it the page grows as it comes.
constexpr qint64 kPageReserveBytes = 64 * 1024 * 1024;

int clampToInt(qint64 value)
{
    return int(qBound(qint64(std::numeric_limits<int>::min()), value, qint64(std::numeric_limits<int>::max())));
}

} // namespace

// A page fetch waited on from another thread: the downloader's thread fills it
// and sets done; cancel, pause and the destructor set done at once.
struct Http::RemoteFetch
{
    QMutex mutex;
    QWaitCondition ended;
    bool done = false;
    PageResult result;
};

Http::Http(bool speedMeasurement, QObject *parent)
    : QObject(parent)
{
    construct(speedMeasurement);
}

Http::Http(const Http &other)
    : QObject()
{
    construct(other.m_speedMeasurement);
    takeSettings(other);
}

Http &Http::operator=(const Http &other)
{
    if (this == &other)
        return *this;
    m_speedMeasurement = other.m_speedMeasurement;
    takeSettings(other);
    return *this;
}

void Http::construct(bool speedMeasurement)
{
    setObjectName(QStringLiteral("Http"));
    m_speedMeasurement = speedMeasurement;
    const ManagerFactory factory = g_managerFactory.load();
    m_manager = factory ? factory(this) : new QNetworkAccessManager(this);
    // The class follows redirects and keeps cookies itself, and talks to the
    // server directly whatever proxy the rest of the program uses.
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    m_manager->setProxy(QNetworkProxy::NoProxy);

    m_timeOutTimer = new Timer(this);
    m_timeOutTimer->setObjectName(QStringLiteral("Http time-out"));
    m_timeOutTimer->setSingleShot(true);
    connect(m_timeOutTimer, &Timer::timeout, this, &Http::timeOutCheckout);
    m_restartTimer = new Timer(this);
    m_restartTimer->setObjectName(QStringLiteral("Http restart"));
    m_restartTimer->setSingleShot(true);
    connect(m_restartTimer, &Timer::timeout, this, &Http::restartDownloadSignal);
    m_speedTimer = new Timer(this);
    m_speedTimer->setObjectName(QStringLiteral("Http speed"));
    connect(m_speedTimer, &Timer::timeout, this, &Http::speedSample);
    initData();
}

void Http::takeSettings(const Http &other)
{
    m_maxAttempts = other.m_maxAttempts;
    m_timeOutMs = other.m_timeOutMs;
    m_pauseOnDestroy = other.m_pauseOnDestroy;
    m_cookies.copyFrom(other.m_cookies);
    m_headers = other.m_headers;
    if (other.m_file)
        m_fileInfo = QFileInfo(other.m_fileInfo.filePath());
}

Http::~Http()
{
    if (m_pauseOnDestroy)
        pause();
    else
        cancel();
    endRemoteFetches(m_pauseOnDestroy ? Paused : Cancelled);
    if (m_reply) {
        // Its end can no longer reach a downloader that is going away.
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
    }
}

void Http::setGlobalUserAgent(const QString &userAgent)
{
    QMutexLocker lock(&g_userAgentMutex);
    g_globalUserAgent = userAgent;
}

QString Http::globalUserAgent()
{
    QMutexLocker lock(&g_userAgentMutex);
    return g_globalUserAgent;
}

void Http::setManagerFactory(ManagerFactory factory)
{
    g_managerFactory.store(factory);
}

Http::ManagerFactory Http::managerFactory()
{
    return g_managerFactory.load();
}

void Http::addHeaderParameter(const QString &name, const QString &value)
{
    m_headers.append(name + QLatin1Char('|') + value);
}

void Http::addHeaderParameters(const QString &text, const QString &separator)
{
    for (const QString &part : text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals < 0)
            addHeaderParameter(QString(), part);
        else
            addHeaderParameter(part.left(equals), part.mid(equals + 1));
    }
}

void Http::addCookie(const QString &setCookieText)
{
    m_cookies.addCookie(setCookieText, m_currentUrl.host());
}

void Http::addCookies(const QString &text, const QString &separator)
{
    for (const QString &part : text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive))
        addCookie(part);
}

QString Http::getCookies(const QString &separator) const
{
    return m_cookies.getCookies(true, separator);
}

void Http::initData()
{
    m_stopReason = NotStopped;
    m_currentUrl = QUrl();
    m_method = Get;
    m_postBody.clear();
    m_pageBody.clear();
    m_requestsSent = 0;
    m_resuming = false;
    m_restartIfRangeRefused = false;
    m_retryRegardless = false;
    m_contentLength = 0;
    m_lengthMissing = false;
    m_progressActive = false;
    m_headerSeen = false;
    m_received = 0;
    m_resumeOffset = 0;
    m_rangeTotal = 0;
    m_bytesDone = 0;
    m_bytesTotal = 0;
    m_doneAtLastSample = 0;
    m_speed = 0;
    m_timeRemaining = 0;
    m_error = 0;
    m_lastResponse = HttpResponseHeader();
}

bool Http::isShutDown() const
{
    QMutexLocker lock(&m_remoteMutex);
    return m_shutDown;
}

bool Http::isDownloading() const
{
    return m_reply || m_restartTimer->isActive();
}

// Page fetches

QString Http::downloadWebpage(const QUrl &url, bool utf8, FetchOutcome *outcome)
{
    const PageResult result = fetchPage(Get, url, QString(), utf8);
    if (outcome)
        *outcome = result.outcome;
    return result.text;
}

QString Http::sendPOST(const QUrl &url, const QString &body, bool utf8, FetchOutcome *outcome)
{
    const PageResult result = fetchPage(Post, url, body, utf8);
    if (outcome)
        *outcome = result.outcome;
    return result.text;
}

HttpResponseHeader Http::head(const QUrl &url, FetchOutcome *outcome)
{
    const PageResult result = fetchPage(Head, url, QString(), false);
    if (outcome)
        *outcome = result.outcome;
    return result.header;
}

Http::PageResult Http::fetchPage(Method method, const QUrl &url, const QString &body, bool utf8)
{
    PageResult refused;
    refused.outcome.stopReason = Cancelled;
    if (QThread::currentThread() == thread()) {
        if (isShutDown())
            return refused;
        return fetchHere(method, url, body, utf8);
    }

    // The request starts on the downloader's thread; this thread sleeps until
    // that thread, or a cancel, pause or the destructor, ends the fetch. After
    // that the downloader is not touched again: it may be gone.
    auto remote = std::make_shared<RemoteFetch>();
    {
        // Looked at and registered in one step, so a shut-down in between
        // cannot leave this thread waiting.
        QMutexLocker lock(&m_remoteMutex);
        if (m_shutDown)
            return refused;
        m_remoteFetches.append(remote);
    }
    QMetaObject::invokeMethod(
        this, [this, remote, method, url, body, utf8] { startRemoteFetch(remote, method, url, body, utf8); },
        Qt::QueuedConnection);
    QMutexLocker lock(&remote->mutex);
    while (!remote->done)
        remote->ended.wait(&remote->mutex);
    return remote->result;
}

Http::PageResult Http::fetchHere(Method method, const QUrl &url, const QString &body, bool utf8)
{
    if (!beginPageFetch(method, url, body, utf8))
        return {};
    QPointer<Http> self(this);
    if (!m_fetch.finished) {
        QEventLoop loop;
        m_fetch.loop = &loop;
        // The fetch keeps its place until its result is taken here, so no
        // other fetch starts in between, not even from events of this loop.
        while (self && !m_fetch.finished)
            loop.exec();
        if (!self)
            return {};
    }
    PageResult result = m_fetch.result;
    m_fetch = PageFetch();
    return result;
}

bool Http::beginPageFetch(Method method, const QUrl &url, const QString &body, bool utf8)
{
    if (isDownloading() || m_fetch.active || !url.isValid())
        return false;
    initData();
    m_file.reset();
    m_fetch = PageFetch();
    m_fetch.active = true;
    m_fetch.utf8 = utf8;
    m_method = method;
    if (method == Post)
        m_postBody = body;
    m_currentUrl = url;
    jumpToURL(url);
    return true;
}

void Http::startRemoteFetch(const std::shared_ptr<RemoteFetch> &remote, Method method, const QUrl &url,
                            const QString &body, bool utf8)
{
    {
        QMutexLocker lock(&remote->mutex);
        if (remote->done)
            return; // cancelled before it could start
    }
    if (!beginPageFetch(method, url, body, utf8)) {
        forgetRemote(remote);
        deliver(remote, PageResult());
        return;
    }
    if (m_fetch.finished) {
        // It ended while it started (redirect limit of less than 0).
        forgetRemote(remote);
        deliver(remote, m_fetch.result);
        m_fetch = PageFetch();
        return;
    }
    m_fetch.remote = remote;
}

void Http::completePageFetch()
{
    PageResult &result = m_fetch.result;
    result.outcome.status = m_lastResponse.statusCode();
    result.outcome.error = m_error;
    result.outcome.stopReason = m_stopReason;
    result.outcome.ok = m_error == 0;
    if (m_error == 0 && m_method != Head) {
        const qsizetype nul = m_pageBody.indexOf('\0');
        const QByteArray text = nul < 0 ? m_pageBody : m_pageBody.left(nul);
        result.text = m_fetch.utf8 ? QString::fromUtf8(text) : QString::fromLatin1(text);
    }
    result.header = m_lastResponse;
    m_pageBody.clear();
    m_fetch.finished = true;

    if (m_fetch.remote) {
        const std::shared_ptr<RemoteFetch> remote = std::move(m_fetch.remote);
        forgetRemote(remote);
        deliver(remote, result);
        m_fetch = PageFetch();
    } else if (m_fetch.loop) {
        m_fetch.loop->quit();
    }
}

void Http::forgetRemote(const std::shared_ptr<RemoteFetch> &remote)
{
    QMutexLocker lock(&m_remoteMutex);
    m_remoteFetches.removeAll(remote);
}

void Http::deliver(const std::shared_ptr<RemoteFetch> &remote, const PageResult &result)
{
    QMutexLocker lock(&remote->mutex);
    if (!remote->done) {
        remote->result = result;
        remote->done = true;
    }
    remote->ended.wakeAll();
}

void Http::endRemoteFetches(int stopReason)
{
    QList<std::shared_ptr<RemoteFetch>> waiting;
    {
        QMutexLocker lock(&m_remoteMutex);
        waiting.swap(m_remoteFetches);
    }
    PageResult stopped;
    stopped.outcome.stopReason = stopReason;
    for (const auto &remote : std::as_const(waiting))
        deliver(remote, stopped);
}

// File transfers

int Http::download(const QUrl &url, const QString &folder, const QString &fileName, bool uniqueName)
{
    if (isDownloading() || m_fetch.active)
        return Busy;
    // Each download a caller starts gets the full number of attempts.
    m_attempts = 0;
    return startDownload(url, folder, fileName, uniqueName);
}

int Http::startDownload(const QUrl &url, const QString &folder, const QString &fileName, bool uniqueName)
{
    // A folder name may hold ":" on this system; nothing is rewritten.
    const QString cleanFolder = QDir::cleanPath(folder);
    if (!isValidUrl(url.toString(), false))
        return InvalidUrl;
    if (!QDir(cleanFolder).exists() && !QDir().mkpath(cleanFolder))
        return FolderNotMade;

    QString name = fileName.isEmpty() ? QStringLiteral("download.file") : fileName;
    name = cleanFileName(QFileInfo(name).fileName(), QStringLiteral(" "));
    QString path = cleanFolder + QLatin1Char('/') + name;
    if (uniqueName)
        path = uniqueFileName(path);

    if (m_skipExisting && QFileInfo::exists(path)) {
        m_fileInfo = QFileInfo(path);
        emit downloadFinished(m_fileInfo);
        return Started;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return FileNotOpened;
    beginTransfer(std::move(file), url, false, false);
    return Started;
}

void Http::beginTransfer(std::unique_ptr<QFile> file, const QUrl &url, bool resuming, bool restartIfRangeRefused)
{
    m_fileInfo = QFileInfo(file->fileName());
    m_file = std::move(file);
    initData();
    m_resuming = resuming;
    m_restartIfRangeRefused = restartIfRangeRefused;
    m_currentUrl = url;
    startSpeedTimer();
    ++m_attempts;
    jumpToURL(url);
}

int Http::resume(const QUrl &url, const QString &filePath, bool restartIfRangeRefused)
{
    if (isDownloading() || m_fetch.active)
        return Busy;
    if (!isValidUrl(url.toString(), false))
        return InvalidUrl;
    if (!QFileInfo::exists(filePath))
        return ResumeFileMissing;
    // Written at the server's range start, which need not be the file's end.
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadWrite) || !file->seek(file->size()))
        return ResumeFileNotOpened;
    m_attempts = 0;
    beginTransfer(std::move(file), url, true, restartIfRangeRefused);
    return Started;
}

void Http::shutDown()
{
    {
        QMutexLocker lock(&m_remoteMutex);
        m_shutDown = true;
    }
    cancel();
}

void Http::pause()
{
    stopTransfer(Paused);
}

void Http::cancel()
{
    stopTransfer(Cancelled);
}

void Http::stopTransfer(int reason)
{
    // A thread waiting for a page must not wait for this thread's events: the
    // thread that cancels may be about to wait for it.
    endRemoteFetches(reason);
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, reason] { stopTransfer(reason); }, Qt::QueuedConnection);
        return;
    }
    if (m_restartTimer->isActive()) {
        // Between two attempts: the partial file is already gone.
        m_restartTimer->stop();
        m_speedTimer->stop();
        m_stopReason = reason;
        if (reason == Cancelled)
            emit downloadCanceled();
        else
            emit downloadPaused(m_fileInfo);
        return;
    }
    if (!m_reply)
        return;
    // What has arrived is kept in a paused file.
    if (reason == Paused && m_progressActive)
        takeData(m_reply);
    if (!m_reply)
        return;
    m_stopReason = reason;
    abortRequest(Aborted);
}

void Http::startSpeedTimer()
{
    if (m_speedMeasurement)
        m_speedTimer->start(kSpeedSampleMs);
}

// Requests

void Http::jumpToURL(const QUrl &url)
{
    if (m_requestsSent > m_maxRedirects) {
        m_stopReason = RedirectLimit;
        finishRequest(Aborted);
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    // The network layer puts Host (with the port when it is not the default)
    // first; the rest in this order.
    const QString agent = m_userAgent.isEmpty() ? globalUserAgent() : m_userAgent;
    if (!agent.isEmpty())
        request.setRawHeader("User-Agent", agent.toUtf8());
    QByteArray postBytes;
    if (m_method == Post) {
        postBytes = m_postBody.toLatin1();
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
        request.setRawHeader("Content-Length", QByteArray::number(postBytes.size()));
    }
    request.setRawHeader("Connection", "Keep-Alive");
    request.setRawHeader("Accept-Ranges", "bytes");
    // No compression: the bytes counted and written are the bytes announced.
    request.setRawHeader("Accept-Encoding", "identity");
    const QString cookies = m_cookies.getCookiesForUrl(url);
    if (!cookies.isEmpty()) {
        request.setRawHeader("Cookie", cookies.toLatin1());
        request.setRawHeader("Cookie2", "$Version=1");
    }
    if (m_resuming && m_file && m_file->isOpen())
        request.setRawHeader("Range", "bytes=" + QByteArray::number(m_file->size()) + '-');
    for (const QString &entry : std::as_const(m_headers)) {
        const QString name = getToken(entry, QStringLiteral("|"), 0);
        // A header line needs a name.
        if (!name.isEmpty())
            request.setRawHeader(name.toLatin1(), getToken(entry, QStringLiteral("|"), 1).toLatin1());
    }

    m_timeOutTimer->stop();
    QNetworkReply *reply = nullptr;
    switch (m_method) {
    case Post:
        reply = m_manager->post(request, postBytes);
        break;
    case Head:
        reply = m_manager->head(request);
        break;
    default:
        reply = m_manager->get(request);
        break;
    }
    // The network thread stops reading from the server while this much waits
    // here, so a large body never piles up in memory twice. A page is kept
    // whole anyway.
    if (m_file)
        reply->setReadBufferSize(kReadBufferBytes);
    m_reply = reply;
    m_requestUrl = url;
    m_headerSeen = false;
    connect(reply, &QNetworkReply::metaDataChanged, this, &Http::responseHeaderReceived);
    connect(reply, &QNetworkReply::readyRead, this, &Http::readReplyData);
    connect(reply, &QNetworkReply::finished, this, &Http::requestFinished);
    m_timeOutTimer->start(m_timeOutMs);

    // A redirect after a POST is followed with a GET without body.
    if (m_method == Post)
        m_method = Get;
    ++m_requestsSent;
    m_requestHost = url.host();
}

bool Http::isRedirection(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307;
}

void Http::responseHeaderReceived()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply || m_headerSeen)
        return;
    m_headerSeen = true;
    rearmTimeOut();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_lastResponse = HttpResponseHeader(status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                                        reply->rawHeaderPairs());

    if (reply->hasRawHeader("Content-Length")) {
        bool ok = false;
        const qint64 length = reply->rawHeader("Content-Length").replace(';', QByteArray()).trimmed().toLongLong(&ok);
        m_contentLength = ok ? length : 0;
        m_lengthMissing = !ok;
    } else {
        m_lengthMissing = true;
    }
    if (m_resuming) {
        const QString range = QString::fromLatin1(reply->rawHeader("Content-Range"));
        m_resumeOffset = copyBetween(range, QStringLiteral("bytes "), QStringLiteral("-")).toLongLong();
        m_rangeTotal = getToken(range, QStringLiteral("/"), 1).toLongLong();
        m_doneAtLastSample = m_resumeOffset;
    }
    // Stored whatever the status, redirects included, as from the host asked.
    const QByteArray setCookies = reply->rawHeader("Set-Cookie");
    if (!setCookies.isEmpty()) {
        for (const QByteArray &value : setCookies.split('\n'))
            m_cookies.addCookie(QString::fromLatin1(value), m_requestHost);
    }

    if (isRedirection(status)) {
        if (followRedirect(reply->rawHeader("Location")))
            return;
    } else if ((status == 200 && !m_resuming) || status == 206) {
        if (m_file)
            m_file->seek(m_resuming ? m_resumeOffset : 0);
        m_progressActive = true;
        if (!m_file && !m_lengthMissing)
            m_pageBody.reserve(qBound(qint64(0), m_contentLength, kPageReserveBytes));
        if (m_resuming)
            emit downloadResumed();
        else
            emit downloadStarted();
        return;
    }
    // Any other status, a range the server ignored, or a refused redirect.
    m_retryRegardless = m_resuming && m_restartIfRangeRefused;
    abortRequest(Aborted);
}

bool Http::followRedirect(const QByteArray &location)
{
    const QUrl target = m_requestUrl.resolved(QUrl(decodePercentEscapes(QString::fromLatin1(location))));
    const QString scheme = target.scheme().toLower();
    const bool fromHttps = m_requestUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (scheme != QLatin1String("https") && (scheme != QLatin1String("http") || fromHttps))
        return false;
    // The redirect's body is no part of the result.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    dropReply(reply);
    jumpToURL(target);
    return true;
}

void Http::dropReply(QNetworkReply *reply)
{
    disconnect(reply, nullptr, this, nullptr);
    // Deleting it stops its request. Not aborted: the network thread may still
    // report an error status, and a reply takes one error only.
    reply->deleteLater();
}

void Http::abortRequest(int error)
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_reply = nullptr;
    dropReply(reply);
    finishRequest(error);
}

void Http::readReplyData()
{
    if (m_reply && sender() == m_reply)
        takeData(m_reply);
}

void Http::takeData(QNetworkReply *reply)
{
    const QByteArray data = reply->readAll();
    if (!m_progressActive || data.isEmpty())
        return;
    rearmTimeOut();
    m_received += data.size();
    if (!m_file) {
        m_pageBody += data;
    } else if (m_file->write(data) != data.size()) {
        // A full disk must not end as a finished download.
        abortRequest(UnspecifiedError);
        return;
    }
    dataReadProgress();
}

void Http::dataReadProgress()
{
    // One report per arrival of data, as the body is read.
    const qint64 total = m_lengthMissing ? 0 : m_contentLength;
    m_bytesTotal = m_rangeTotal != 0 ? m_rangeTotal : total;
    m_bytesDone = total != 0 ? m_received + m_resumeOffset : 0;
    emit downloadEvent(clampToInt(m_bytesDone), clampToInt(m_bytesTotal));
}

void Http::rearmTimeOut()
{
    if (m_reply)
        m_timeOutTimer->start(m_timeOutMs);
}

void Http::timeOutCheckout()
{
    if (!m_reply)
        return;
    m_stopReason = TimedOut;
    abortRequest(Aborted);
}

void Http::requestFinished()
{
    if (m_reply && sender() == m_reply)
        endReply(m_reply);
}

void Http::endReply(QNetworkReply *reply)
{
    if (m_progressActive)
        takeData(reply);
    if (m_reply != reply)
        return; // a failed write ended it already
    int error = codeOf(reply->error());
    // The network layer reports a file body that ends before its
    // Content-Length as a closed connection; it ends as a short body (24).
    if (error == UnexpectedClose && m_file && m_progressActive && !m_lengthMissing && m_received < m_contentLength)
        error = 0;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    finishRequest(error);
}

void Http::finishRequest(int error)
{
    m_timeOutTimer->stop();
    m_error = error;
    if (!m_file) {
        if (m_fetch.active && !m_fetch.finished)
            completePageFetch();
        return;
    }

    // The file is whole on disk, and the downloader idle, before anyone hears
    // of the end: a receiver may start the next transfer at once.
    m_speedTimer->stop();
    m_file->close();
    m_file.reset();
    const QFileInfo target(m_fileInfo.filePath());
    const QString path = target.filePath();
    if (error != 0) {
        if (error == Aborted && m_stopReason == Cancelled) {
            QFile::remove(path);
            emit downloadCanceled();
        } else if (error == Aborted && m_stopReason == Paused) {
            emit downloadPaused(target);
        } else {
            QFile::remove(path);
            if (m_retryRegardless || m_attempts < m_maxAttempts)
                m_restartTimer->start(kRestartDelayMs);
            else
                emit downloadError(error);
        }
        return;
    }
    // A resumed file is whole at the range start plus the length of the part.
    const qint64 expected = (m_resuming ? m_resumeOffset : 0) + m_contentLength;
    if (m_lengthMissing || target.size() >= expected) {
        m_attempts = 0;
        emit downloadFinished(target);
    } else {
        QFile::remove(path);
        emit downloadError(ShortBody);
    }
}

void Http::restartDownloadSignal()
{
    // The whole body again into the same path, after a resume as well.
    const QUrl url = m_currentUrl;
    const QFileInfo target = m_fileInfo;
    const int code = startDownload(url, target.absolutePath(), target.fileName(), false);
    if (code != Started)
        emit downloadError(code);
}

void Http::speedSample()
{
    // Only while an answer is being read.
    if (!m_reply || !m_headerSeen)
        return;
    // Counted on the bytes that came, also when the size is unknown.
    const qint64 done = m_resumeOffset + m_received;
    m_speed = qint64(m_speedAverage.add(float(done - m_doneAtLastSample)));
    m_doneAtLastSample = done;
    if (m_speed != 0)
        m_timeRemaining = qMax(qint64(0), m_bytesTotal - done) / m_speed;
}

int Http::codeOf(int networkError)
{
    switch (QNetworkReply::NetworkError(networkError)) {
    case QNetworkReply::NoError:
        return 0;
    case QNetworkReply::HostNotFoundError:
        return HostNotFound;
    case QNetworkReply::ConnectionRefusedError:
        return ConnectionRefused;
    case QNetworkReply::RemoteHostClosedError:
        return UnexpectedClose;
    case QNetworkReply::OperationCanceledError:
        return Aborted;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolUnknownError:
        return InvalidResponseHeader;
    case QNetworkReply::AuthenticationRequiredError:
        return AuthenticationRequired;
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return ProxyAuthenticationRequired;
    default:
        return UnspecifiedError;
    }
}

#include "CheckerFrame.h"

#include "check/CheckNetworkAccessManager.h"
#include "check/CheckOptions.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "check/SiteKey.h"
#include "check/TimeLimit.h"
#include "model/EngineItem.h"
#include "model/RankSchema.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "platform/WaitCancel.h"

#include <QEventLoop>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QTextCodec>

#include <cstdio>

namespace {

const QLatin1String kCompetitorSeparator("( # )");

// The time format written out by hand: formatting by the format text costs
// more than the rest of a check's bookkeeping.
QString now()
{
    const QDateTime time = Clock::now();
    const QDate date = time.date();
    const QTime clock = time.time();
    if (!time.isValid() || date.year() < 1 || date.year() > 9999)
        return time.toString(RankSchema::timeFormat);
    char text[20];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year(), date.month(), date.day(),
                  clock.hour(), clock.minute(), clock.second());
    return QString::fromLatin1(text, 19);
}

} // namespace

QUrl CheckerFrame::address(const QString &scheme, const QString &host, const QString &path)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(host);
    url.setPath(path);
    return url;
}

CheckerFrame::CheckerFrame(KeywordCheckService &service, EngineItem *job)
    : m_service(service)
    , m_job(job)
    , m_keyword(job->keyword)
    , m_country(job->language.section(QLatin1Char('_'), 0, 0).trimmed())
    , m_language(job->language.section(QLatin1Char('_'), -1, -1).trimmed())
    , m_engineKey(job->engineName + QLatin1Char('_') + job->language)
    , m_cancel(KeywordCheckService::checkCancel())
{
    const CheckOptions &options = KeywordCheckService::runOptions();
    m_resultDepth = options.resultDepth;
    m_proxyMode = options.proxyMode;
    m_competitorMode = options.competitorMode;
    if (m_competitorMode)
        m_competitors = KeywordCheckService::runCompetitors(job->profileUrl);
    m_siteKey = siteKeyOf(job->profileUrl);
}

CheckerFrame::~CheckerFrame()
{
    // Replies still under way are aborted, and every reply is deleted: the
    // next check on this thread's manager never hears of them.
    for (QNetworkReply *reply : std::as_const(m_replies)) {
        QObject::disconnect(reply, nullptr, m_loop.get(), nullptr);
        reply->abort();
        delete reply;
    }
    m_limit.reset();
    m_loop.reset();
    if (!m_job->pageHtml.isNull())
        m_job->pageHtml = QString();
}

void CheckerFrame::start()
{
    m_loop = std::make_unique<QEventLoop>();
    m_limit = std::make_unique<TimeLimit>(TimeLimit::Kind::Check);
    // Names the check it limits, for diagnostics.
    m_limit->setObjectName(m_engineKey + QLatin1Char(' ') + m_keyword);
    QObject::connect(m_limit.get(), &TimeLimit::expired, m_loop.get(), &QEventLoop::quit);
    // Queued here from the thread that cancels.
    if (m_cancel)
        QObject::connect(m_cancel, &WaitCancel::cancelled, m_loop.get(), &QEventLoop::quit);
    m_manager = CheckNetworkAccessManager::forCurrentThread();
    m_manager->beginCheck();
    m_limit->start();

    if (m_proxyMode && KeywordCheckService::isProxiedKey(m_job->profileUrl + QLatin1Char('#') + m_engineKey)) {
        qCDebug(lcCheck).noquote() << m_job->profileUrl << "goes through a proxy on" << m_job->engineName;
        // A run cancelled while the check found no working proxy: nothing
        // goes out, least of all without the proxy.
        if (m_service.applyProxy(m_engineKey, m_manager, &m_proxy) == KeywordCheckService::NoRequest) {
            fail(QStringLiteral("the run was cancelled and no proxy works"));
            return;
        }
    }
    m_manager->settleProxy();
}

QNetworkReply *CheckerFrame::get(const QUrl &url)
{
    m_request.setUrl(url);
    QNetworkReply *reply = m_manager->get(m_request);
    m_replies.append(reply);
    QObject::connect(reply, &QNetworkReply::finished, m_loop.get(), &QEventLoop::quit);
    // A limit that ran out (or a cancel) between two waits ends the next one
    // at once.
    if (!reply->isFinished() && !m_limit->hasExpired() && !cancelled())
        m_loop->exec();
    return reply;
}

bool CheckerFrame::cancelled() const
{
    return m_cancel && m_cancel->isCancelled();
}

void CheckerFrame::setHeaders(const Headers &headers)
{
    for (const auto &[name, value] : headers)
        m_request.setRawHeader(name, value);
}

bool CheckerFrame::request(const Request &request, bool last)
{
    if (m_ended)
        return false;
    if (cancelled()) {
        fail(QStringLiteral("the run was cancelled"));
        return false;
    }
    const int index = m_sent++;
    qCDebug(lcCheck).noquote() << m_engineKey << "request" << index << describe(request.url, request.carriesKey);

    if (request.freshCookies)
        m_manager->setCookieJar(new QNetworkCookieJar);
    setHeaders(request.headers);
    QNetworkReply *reply = get(request.url);

    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (reply->isFinished() && !target.isEmpty()) {
        // Resolved against the address asked for, and only to http or https,
        // never from https down to http.
        const QUrl next = EngineUrl::redirectTarget(request.url, target);
        if (!next.isValid()) {
            failRequest(QStringLiteral("a redirect that is not followed"));
            return false;
        }
        qCDebug(lcCheck).noquote() << m_engineKey << "redirected to" << describe(next, request.carriesKey);
        setHeaders(request.redirectHeaders);
        reply = get(next);
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Not the proxy's fault: it stays in use.
    if (cancelled() && !reply->isFinished()) {
        fail(QStringLiteral("the run was cancelled"));
        return false;
    }
    if (m_limit->hasExpired() && !reply->isFinished()) {
        failRequest(QStringLiteral("the time limit ran out"));
        return false;
    }
    // The error's code, not its text: the text names the address, and with it
    // any key the address carries.
    if (status != 200) {
        failRequest(QStringLiteral("status %1 (network error %2)").arg(status).arg(int(reply->error())));
        return false;
    }
    // A page cut off on the way holds only some of its results.
    if (reply->error() != QNetworkReply::NoError) {
        failRequest(QStringLiteral("an answer that did not arrive whole (network error %1)").arg(int(reply->error())));
        return false;
    }

    // Read at the size already there, the reply hands over its buffer or copies
    // it once; readAll() would grow a buffer of its own, copying on the way.
    QByteArray bytes = reply->read(reply->bytesAvailable());
    if (reply->bytesAvailable() > 0)
        bytes += reply->readAll();
    bool valid = false;
    const QString text = decoded(reply, bytes, valid);
    // The job's page buffer shares the pages the parser keeps: a copy of its
    // own would cost a copy of every page, and sharing while the parser
    // appends would cost a copy of all pages so far.
    if (m_job->pageHtml.isEmpty() || m_job->pageHtml.isSharedWith(m_parser.pages())) {
        m_job->pageHtml = QString();
        m_parser.appendPage(text, valid);
        m_job->pageHtml = m_parser.pages();
    } else {
        m_job->pageHtml += text;
        m_parser.appendPage(text, valid);
    }
    const QString &pages = m_parser.pages();
    const ResultUrlList results = m_parser.getResultUrls(m_job->engineName, pages, m_job->profileUrl);
    const qsizetype total = m_parser.resultCount(m_job->engineName, pages);
    const qsizetype held = total - m_resultsSoFar;
    m_resultsSoFar = total;

    if (held <= 0) {
        if (m_previousFull) {
            fail(QStringLiteral("an answer without results"));
            return false;
        }
        // After a short answer: the engine has nothing more.
        qCDebug(lcCheck).noquote() << m_engineKey << "has no results after" << index << "answers";
        last = true;
    }
    m_previousFull = held >= request.asked;

    bool foundHere = false;
    for (const auto &[position, url] : results) {
        if (isResultOf(url, m_siteKey)) {
            foundHere = true;
            if (!m_recorded) {
                qCDebug(lcCheck).noquote() << m_engineKey << m_job->profileUrl << "found at" << position;
                writeRank(position, url);
                m_recorded = true;
            }
            break;
        }
    }
    if (!foundHere && !m_recorded && last)
        writeRank(0, QString());

    if (m_competitorMode) {
        readCompetitors(last, foundHere);
    } else if (m_recorded) {
        m_ended = true;
    }
    if (last)
        m_ended = true;
    return !m_ended;
}

void CheckerFrame::readCompetitors(bool last, bool foundHere)
{
    for (const QString &competitor : std::as_const(m_competitors)) {
        const auto alreadyFound = [&] {
            for (const auto &found : std::as_const(m_foundCompetitors)) {
                if (found.first.compare(competitor, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        };
        if (m_foundCompetitors.size() >= m_competitors.size() || alreadyFound())
            continue;
        const QString key = siteKeyOf(competitor);
        const ResultUrlList results = m_parser.getResultUrls(m_job->engineName, m_parser.pages(), competitor);
        for (const auto &[position, url] : results) {
            if (isResultOf(url, key)) {
                m_foundCompetitors.append({competitor, position});
                break;
            }
        }
    }

    if (last || m_foundCompetitors.size() == m_competitors.size()) {
        m_job->competitorResults = competitorResults(0);
        if (foundHere)
            m_ended = true;
    }
}

QStringList CheckerFrame::competitorResults(int missing) const
{
    QStringList list;
    for (const QString &competitor : m_competitors) {
        int position = missing;
        for (const auto &found : m_foundCompetitors) {
            if (found.first == competitor) {
                position = found.second;
                break;
            }
        }
        list.append(competitor + kCompetitorSeparator + QString::number(position));
    }
    return list;
}

void CheckerFrame::failRequest(const QString &reason)
{
    // Whatever refused or broke the request, it went through this proxy; no
    // later check uses it until the list is read again.
    if (m_proxy)
        KeywordCheckService::markProxyFailed(m_proxy);
    fail(reason);
}

void CheckerFrame::fail(const QString &reason)
{
    qCDebug(lcCheck).noquote() << m_engineKey << m_keyword << "failed:" << reason;
    m_ended = true;
    if (!m_recorded)
        writeRank(-1, QString());
    // Competitors found before the failure keep their positions; an earlier
    // check's results are never carried over.
    if (m_competitorMode)
        m_job->competitorResults = competitorResults(-1);
    else
        m_job->competitorResults.clear();
}

void CheckerFrame::writeRank(int rank, const QString &url)
{
    m_job->nupRank = rank;
    m_job->nupUrl = url.isNull() ? QLatin1String("") : url;
    m_job->nupTime = now();
}

QString CheckerFrame::decoded(QNetworkReply *reply, const QByteArray &bytes, bool &valid)
{
    // A page that names no charset itself is read by the one its answer's
    // header names; with neither, as Latin-1.
    QTextCodec *fallback = nullptr;
    const QByteArray type = reply->rawHeader("Content-Type").toLower();
    const qsizetype at = type.indexOf("charset=");
    if (at >= 0) {
        QByteArray name = type.mid(at + 8);
        const qsizetype end = name.indexOf(';');
        if (end >= 0)
            name.truncate(end);
        name = name.trimmed();
        if (name.size() >= 2 && (name.startsWith('"') || name.startsWith('\'')))
            name = name.mid(1, name.size() - 2);
        // A look-up by name takes a lock all checks share; an engine names the
        // same charset on every page.
        thread_local QByteArray lastName;
        thread_local QTextCodec *lastCodec = nullptr;
        if (name != lastName || !lastCodec) {
            lastName = name;
            lastCodec = QTextCodec::codecForName(name);
        }
        fallback = lastCodec;
    }
    static QTextCodec *const latin1 = QTextCodec::codecForName("ISO-8859-1");
    if (!fallback)
        fallback = latin1;
    QTextCodec *codec = QTextCodec::codecForHtml(bytes, fallback);
    // UTF-8 turns every broken sequence into a replacement character, and
    // Latin-1 makes no surrogate at all.
    constexpr int kUtf8 = 106;
    constexpr int kLatin1 = 4;
    valid = codec->mibEnum() == kUtf8 || codec->mibEnum() == kLatin1;
    return codec->toUnicode(bytes);
}

QString CheckerFrame::siteKeyOf(const QString &url)
{
    QString key = SiteKey::of(url);
    if (!key.isEmpty() && !key.endsWith(QLatin1Char('/')) && QUrl(key).path().isEmpty())
        key += QLatin1Char('/');
    return key;
}

bool CheckerFrame::isResultOf(const QString &resultUrl, const QString &key)
{
    return resultUrl.contains(key, Qt::CaseInsensitive) && SiteKey::of(resultUrl).startsWith(key);
}

QString CheckerFrame::describe(const QUrl &url, bool carriesKey) const
{
    return (carriesKey ? url.adjusted(QUrl::RemoveQuery) : url).toString();
}

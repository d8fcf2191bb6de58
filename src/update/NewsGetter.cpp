#include "NewsGetter.h"

#include "Http.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTextCodec>

namespace {

// A server that redirects in a circle must not keep the getter fetching.
constexpr int kMaxRedirects = 5;
// The news file is one line or a few; a larger answer is no news file.
constexpr qint64 kMaxNewsBytes = 64 * 1024;

bool isWeb(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

} // namespace

NewsGetter::NewsGetter(QObject *parent)
    : QObject(parent)
{}

NewsGetter::~NewsGetter() = default;

void NewsGetter::fetchNews()
{
    fetchNews(QUrl(ProgramOptions::instance()->getNewsUrl()));
}

void NewsGetter::fetchNews(const QUrl &url)
{
    qCDebug(lcUpdate).noquote() << "News from" << url.toString();
    // The address is a setting: checked as every redirect is.
    if (!isWeb(url)) {
        qCDebug(lcUpdate).noquote() << "News not fetched: its address is not http or https:" << url.toString();
        return;
    }
    if (!m_manager) {
        const Http::ManagerFactory factory = Http::managerFactory();
        m_manager = factory ? factory(this) : new QNetworkAccessManager(this);
        connect(m_manager, &QNetworkAccessManager::finished, this, &NewsGetter::handleReplyData);
    }
    m_redirects = 0;
    request(url);
}

void NewsGetter::request(const QUrl &url)
{
    m_currentUrl = url;
    QNetworkRequest request(url);
    // Redirects are judged here, one by one.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_body.clear();
    m_tooLarge = false;
    m_reply = m_manager->get(request);
    // The body is taken as it comes, and the transfer ended once it is over the
    // limit, so an endless answer cannot fill the memory.
    m_reply->setReadBufferSize(kMaxNewsBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &NewsGetter::takeBody);
    connect(m_reply, &QNetworkReply::readyRead, this, &NewsGetter::takeBody);
}

void NewsGetter::takeBody()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply || m_tooLarge)
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    m_body += reply->readAll();
    if (m_body.size() > kMaxNewsBytes || (length.isValid() && length.toLongLong() > kMaxNewsBytes)) {
        m_tooLarge = true;
        m_body.clear();
        reply->abort();
    }
}

QPair<QString, QString> NewsGetter::lastPair(const QString &text)
{
    static const QRegularExpression pair(QStringLiteral("<title>([^>\"]+)</title>\\s*<link>([^>\"]+)</link>"),
                                         QRegularExpression::CaseInsensitiveOption);
    QPair<QString, QString> last;
    QRegularExpressionMatchIterator it = pair.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        last = {match.captured(1), match.captured(2)};
    }
    return last;
}

void NewsGetter::handleReplyData(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    if (!m_tooLarge)
        m_body += reply->readAll();
    if (m_tooLarge || m_body.size() > kMaxNewsBytes) {
        qCDebug(lcUpdate) << "News not fetched: larger than" << kMaxNewsBytes << "bytes";
        return;
    }
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty()) {
        // Against the address asked for, which a proxy or router may have changed on its way.
        const QUrl next = m_currentUrl.resolved(target);
        const bool downgrade =
            m_currentUrl.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
        if (!isWeb(next) || downgrade || ++m_redirects > kMaxRedirects) {
            qCDebug(lcUpdate).noquote() << "News redirect not followed:" << next.toString();
            return;
        }
        request(next);
        return;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 200) {
        qCDebug(lcUpdate) << "got news content";
        const QByteArray body = m_body;
        const QString text = QTextCodec::codecForHtml(body)->toUnicode(body);
        const QPair<QString, QString> pair = lastPair(text);
        // Only a web address is a link the news button may open.
        const QString link = isWeb(QUrl(pair.second.trimmed())) ? pair.second : QString();
        emit newsGotFinished(pair.first, link);
        return;
    }
    if (reply->error() != QNetworkReply::NoError)
        qCDebug(lcUpdate).noquote() << "News not fetched:" << reply->errorString();
}

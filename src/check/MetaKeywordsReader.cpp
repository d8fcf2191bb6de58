/*
 * Fetches one page and picks the keywords out of its text. Control runs from start() through
 * request() to the signals of the current reply: readBody() ends the read early once the body is
 * full, handleReply() ends it or goes back into request() for a redirect, and the time limit can
 * cut in between. All these ways out meet in end(), and a Pending m_outcome marks the read as
 * still open.
 */
#include "MetaKeywordsReader.h"

#include "CheckNetworkAccessManager.h"
#include "EngineUrl.h"
#include "PageText.h"
#include "TimeLimit.h"
#include "platform/Logging.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

MetaKeywordsReader::MetaKeywordsReader(QObject *parent)
    : QObject(parent)
    , m_manager(new CheckNetworkAccessManager(this))
{}

MetaKeywordsReader::~MetaKeywordsReader()
{
    dropReply();
}

QUrl MetaKeywordsReader::requestUrl(const QString &address)
{
    QString text = address.trimmed();
    if (!text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !text.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        text.prepend(QLatin1String("http://"));
    return QUrl(text, QUrl::TolerantMode);
}

QString MetaKeywordsReader::lastContent(const QString &page)
{
    // The captured text needs at least one character, so an element with empty content does not
    // match and an earlier one keeps its place as the last.
    static const QRegularExpression element(QStringLiteral(R"re(<meta\s+name="keywords"\s+content="([^\\"]+)"[^>]?)re"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
    QString content;
    QRegularExpressionMatchIterator it = element.globalMatch(page);
    while (it.hasNext())
        content = it.next().captured(1);
    return content;
}

QStringList MetaKeywordsReader::splitWords(const QString &content)
{
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList parts;
    // A comma wins over white space: "red shoes, boots" gives "red shoes" and "boots", while "red
    // shoes" alone gives two words.
    if (content.contains(QLatin1Char(',')))
        parts = content.split(QLatin1Char(','), Qt::SkipEmptyParts);
    else if (content.contains(space))
        parts = content.split(space, Qt::SkipEmptyParts);
    else
        parts = QStringList{content};
    QStringList words;
    for (const QString &part : std::as_const(parts)) {
        const QString word = part.trimmed();
        if (!word.isEmpty())
            words.append(word);
    }
    return words;
}

void MetaKeywordsReader::start(const QString &address)
{
    // m_limit is not set back to null at the end, so an object serves one read and later calls do
    // nothing.
    if (m_limit)
        return;
    m_limit = new TimeLimit(TimeLimit::Kind::SitePage, this);
    connect(m_limit, &TimeLimit::expired, this, [this] {
        qCInfo(lcCheck).noquote() << "Meta keywords: no answer in time from" << m_asked.host();
        end(Outcome::Failed);
    });
    m_limit->start();
    request(requestUrl(address));
}

void MetaKeywordsReader::request(const QUrl &url)
{
    dropReply();
    m_asked = url;
    m_body.clear();
    m_reply = m_manager->get(QNetworkRequest(url));
    connect(m_reply, &QNetworkReply::readyRead, this, &MetaKeywordsReader::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &MetaKeywordsReader::handleReply);
}

void MetaKeywordsReader::readBody()
{
    if (!m_reply || m_outcome != Outcome::Pending)
        return;
    // The body of a redirect or an error answer is drained here, so that it never counts as page
    // text.
    if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200) {
        m_reply->readAll();
        return;
    }
    m_body += m_reply->read(maxBodyBytes - m_body.size());
    if (m_body.size() < maxBodyBytes)
        return;
    // The element belongs in the page's head; the rest is not needed.
    m_content = lastContent(PageText::decode(m_body));
    m_words = splitWords(m_content);
    end(Outcome::Page);
}

void MetaKeywordsReader::handleReply()
{
    QNetworkReply *reply = m_reply;
    if (!reply || m_outcome != Outcome::Pending)
        return;

    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!target.isEmpty()) {
        const QUrl next = EngineUrl::redirectTarget(m_asked, target);
        // The count runs over the whole chain: the fifth redirect is still followed, the sixth
        // ends the read.
        if (++m_redirects > maxRedirects || !next.isValid()) {
            qCInfo(lcCheck).noquote() << "Meta keywords: redirect not followed from" << m_asked.host();
            end(Outcome::Failed);
            return;
        }
        request(next);
        return;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status is tested before the error, so a 200 answer that broke off still ends as Page.
    if (status == 200) {
        // A page cut off on the way is read as far as it came.
        m_body += reply->read(maxBodyBytes - m_body.size());
        m_content = lastContent(PageText::decode(m_body));
        m_words = splitWords(m_content);
        end(Outcome::Page);
    } else if (reply->error() != QNetworkReply::NoError) {
        qCInfo(lcCheck).noquote() << "Meta keywords: the request failed:" << reply->errorString();
        end(Outcome::Failed);
    } else {
        end(Outcome::Other);
    }
}

void MetaKeywordsReader::end(Outcome outcome)
{
    if (m_outcome != Outcome::Pending)
        return;
    // Set before the signal, so that a slot on finished() sees the final outcome.
    m_outcome = outcome;
    dropReply();
    if (m_limit) {
        m_limit->disconnect(this);
        // Deleted later because end() may be running inside this object's own expired() signal.
        m_limit->deleteLater();
    }
    emit finished();
}

void MetaKeywordsReader::dropReply()
{
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    if (!reply)
        return;
    // Disconnected before abort(), which emits finished() at once and would otherwise lead back
    // into handleReply().
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

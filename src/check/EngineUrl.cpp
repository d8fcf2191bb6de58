/*
 * Builds the encoded parts of engine addresses and decides which redirect targets are acceptable;
 * a refused target comes back as an empty, invalid QUrl.
 */
#include "EngineUrl.h"

namespace {

const QByteArray kUnreserved = "-._~";

} // namespace

QUrl EngineUrl::withQuery(QUrl url, const QueryItems &items)
{
    QByteArray query;
    for (const auto &[key, value] : items) {
        if (!query.isEmpty())
            query += '&';
        // Encoding key and value separately keeps their own separators from splitting the query: q
        // with "a b&c" becomes q=a%20b%26c.
        query += QUrl::toPercentEncoding(key, kUnreserved) + '=' + QUrl::toPercentEncoding(value, kUnreserved);
    }
    // Strict: the text is already encoded and must go out as it is.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString EngineUrl::pathSegment(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kUnreserved));
}

QUrl EngineUrl::redirectTarget(const QUrl &asked, const QUrl &target)
{
    if (target.isEmpty())
        return {};
    const QUrl resolved = asked.resolved(target);
    const QString scheme = resolved.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    // Tested after resolving, so a target without a scheme has already taken the one of the
    // address asked for and passes.
    if (scheme == QLatin1String("http") && asked.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
        return {};
    if (resolved.host().isEmpty())
        return {};
    return resolved;
}

#include "CookieController.h"

#include <QHostAddress>
#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace {

// Qt keeps the public-suffix list for its own cookie jar and answers from it
// only through the jar's validation: a cookie for ".<domain>" sent by a host
// below that domain is refused exactly when the domain is a public suffix.
class PublicSuffixCheck final : public QNetworkCookieJar
{
public:
    bool isPublicSuffix(const QString &domain) const
    {
        QNetworkCookie probe;
        probe.setDomain(QLatin1Char('.') + domain);
        return !validateCookie(probe, QUrl(QStringLiteral("http://x.") + domain));
    }
};

// A host in lower case without the one trailing dot of its fully qualified
// form: "example.co.uk." names the same site as "example.co.uk", and only the
// latter is on the public-suffix list.
QString bareHost(const QString &host)
{
    QString bare = host.toLower();
    if (bare.endsWith(QLatin1Char('.')))
        bare.chop(1);
    return bare;
}

QString bareDomain(const QString &domain)
{
    QString bare = domain.trimmed();
    if (bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    return bareHost(bare);
}

// The domain-match of RFC 6265 on a bare lower-case domain and host; an
// address is matched only by itself, so "0.1" never reaches 10.0.0.1.
bool bareDomainMatches(const QString &domain, const QString &host, bool hostIsAddress)
{
    if (domain.isEmpty())
        return false;
    if (domain == host)
        return true;
    return !hostIsAddress && host.endsWith(domain) && host.at(host.size() - domain.size() - 1) == QLatin1Char('.');
}

bool isAddress(const QString &host)
{
    return !QHostAddress(host).isNull();
}

} // namespace

bool CookieController::addCookie(const QString &setCookieText, const QString &originHost)
{
    Cookie cookie(setCookieText);
    if (!originHost.isEmpty()) {
        const QString host = bareHost(originHost);
        if (cookie.m_domain.isEmpty()) {
            cookie.m_domain = host;
            cookie.m_hostOnly = true;
        } else {
            if (!domainMatches(cookie.m_domain, host))
                return false;
            const QString domain = bareDomain(cookie.m_domain);
            // A single label ("internal") is no site the public-suffix list
            // need know of: only a sender of that very name may use it.
            if (!domain.contains(QLatin1Char('.')) || PublicSuffixCheck().isPublicSuffix(domain)) {
                if (domain != host)
                    return false;
                cookie.m_domain = host;
                cookie.m_hostOnly = true;
            }
        }
    }
    m_cookies.append(cookie);
    return true;
}

void CookieController::copyFrom(const CookieController &other)
{
    // A copy of the list first: the other store may be this one.
    const QList<Cookie> cookies = other.m_cookies;
    m_cookies.append(cookies);
}

QString CookieController::getCookies(bool fullTexts, const QString &separator) const
{
    QString result;
    for (const Cookie &cookie : m_cookies)
        result += (fullTexts ? cookie.getText() : cookie.getNameValue()) + separator;
    if (!result.isEmpty())
        result.chop(1);
    return result;
}

QString CookieController::getCookiesForUrl(const QUrl &url) const
{
    const QString host = bareHost(url.host());
    const bool hostIsAddress = isAddress(host);
    const QString path = url.path();
    const bool https = url.scheme() == QLatin1String("https");
    QString result;
    for (const Cookie &cookie : m_cookies) {
        if (cookie.isSecure() && !https)
            continue;
        if (cookie.isHostOnly() ? cookie.getDomain() != host
                                : !bareDomainMatches(bareDomain(cookie.getDomain()), host, hostIsAddress))
            continue;
        if (cookie.getPath() != QLatin1String("/") && cookie.getPath() != path)
            continue;
        result += cookie.getNameValue() + QLatin1Char(';');
    }
    return result;
}

bool CookieController::domainMatches(const QString &domain, const QString &host)
{
    const QString sender = bareHost(host);
    return bareDomainMatches(bareDomain(domain), sender, isAddress(sender));
}

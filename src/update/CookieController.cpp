#include "CookieController.h"

#include <QHostAddress>

bool CookieController::addCookie(const QString &setCookieText, const QString &originHost)
{
    Cookie cookie(setCookieText);
    if (cookie.m_domain.isEmpty()) {
        cookie.m_domain = originHost.isEmpty() ? QString() : hostKey(originHost);
    } else if (!originHost.isEmpty() && !domainMatches(cookie.m_domain, originHost)) {
        return false;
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
    const QString key = hostKey(url.host());
    const QString path = url.path();
    QString result;
    for (const Cookie &cookie : m_cookies) {
        QString domain = cookie.getDomain();
        if (domain.isEmpty())
            continue;
        if (!domain.startsWith(QLatin1Char('.')))
            domain.prepend(QLatin1Char('.'));
        if (!key.endsWith(domain))
            continue;
        if (cookie.getPath() != QLatin1String("/") && cookie.getPath() != path)
            continue;
        result += cookie.getNameValue() + QLatin1Char(';');
    }
    return result;
}

QString CookieController::hostKey(const QString &host)
{
    if (host.startsWith(QLatin1String("www.")))
        return host.mid(3);
    if (host.endsWith(QLatin1Char('.')))
        return host;
    return QLatin1Char('.') + host;
}

bool CookieController::domainMatches(const QString &domain, const QString &host)
{
    QString wanted = domain.trimmed().toLower();
    if (wanted.startsWith(QLatin1Char('.')))
        wanted.remove(0, 1);
    const QString sender = host.toLower();
    if (wanted.isEmpty())
        return false;
    if (wanted == sender)
        return true;
    // An address is matched only by itself: "0.1" must not reach 10.0.0.1.
    if (!QHostAddress(sender).isNull())
        return false;
    return sender.endsWith(QLatin1Char('.') + wanted);
}

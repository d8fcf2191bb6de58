#pragma once

#include "Cookie.h"

#include <QList>
#include <QString>
#include <QUrl>

// The in-memory cookie store of one downloader, in the order the cookies came.
// A cookie never replaces an earlier one of the same name: both are sent.
//
// Cookies from servers stay with their site. A cookie without a Domain
// attribute is host-only: it goes back to the exact host that set it. A Domain
// attribute must domain-match the sender (RFC 6265: the host itself, or a host
// that ends with a dot and the domain, never for an IP address) and must not
// be a public suffix such as "org" or "co.uk" (the list Qt's cookie jar
// carries) nor a single label without a dot such as "internal"; such a
// domain that is the sender itself makes the cookie host-only. Anything else
// is dropped, so no server sets cookies for another site. Hosts and domains
// are compared without the trailing dot of a fully qualified name.
//
// Sending: a domain cookie goes to its domain and the hosts below it, a
// host-only cookie to its host; the path must be "/" or equal the request's
// path exactly; a Secure cookie goes over https only.
class CookieController
{
public:
    CookieController() = default;

    // Adds the cookie of a Set-Cookie text sent by the origin host. With an
    // empty origin host the text is the program's own and is taken as it is.
    // Returns false when the cookie was dropped for a foreign Domain.
    bool addCookie(const QString &setCookieText, const QString &originHost);
    // Appends copies of the other store's cookies after the ones held.
    void copyFrom(const CookieController &other);
    void clear() { m_cookies.clear(); }

    // Every cookie's text (full texts) or name and value, each followed by the
    // separator, less the last character of the whole.
    QString getCookies(bool fullTexts, const QString &separator) const;
    // The Cookie header text for a request to the URL ("a=1;b=2;"), empty
    // when no cookie matches.
    QString getCookiesForUrl(const QUrl &url) const;

    QList<Cookie> cookies() const { return m_cookies; }

    // RFC 6265 domain-match of a Domain attribute (a leading dot ignored)
    // against a host, without regard to case.
    static bool domainMatches(const QString &domain, const QString &host);

private:
    QList<Cookie> m_cookies;
};

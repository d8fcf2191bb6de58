#pragma once

#include <QString>

// One cookie as a server sent it in a Set-Cookie header. The attributes are
// the ";"-separated parts after the name and value, found by their whole
// lower-case names ("Path=" is not a path), the first of each name counting;
// the expiry is kept as text only: a cookie lives as long as its store. The
// Secure flag alone is read in any case and with any value, as browsers do,
// so that a cookie meant for https only is never sent in the clear.
class Cookie
{
public:
    explicit Cookie(const QString &setCookieText);

    QString getText() const { return m_text; }
    // The part before the first ";" (the whole text when there is none).
    QString getNameValue() const { return m_nameValue; }
    QString getExpires() const { return m_expires; }
    // The Domain attribute, or, for a cookie without one that came from a
    // server, that server's host (CookieController).
    QString getDomain() const { return m_domain; }
    QString getPath() const { return m_path; }
    bool isSecure() const { return m_secure; }
    // Sent to the host that set it and to no other (no Domain attribute).
    bool isHostOnly() const { return m_hostOnly; }

private:
    friend class CookieController;

    QString m_text;
    QString m_nameValue;
    QString m_expires;
    QString m_domain;
    QString m_path;
    bool m_secure = false;
    bool m_hostOnly = false;
};

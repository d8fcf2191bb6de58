#pragma once

#include <QString>

// One cookie as a server sent it in a Set-Cookie header. The attributes are
// found by their lower-case names anywhere in the text ("Path=" is not a path),
// and the expiry is kept as text only: a cookie lives as long as its store.
class Cookie
{
public:
    explicit Cookie(const QString &setCookieText);

    QString getText() const { return m_text; }
    // The part before the first ";" (the whole text when there is none).
    QString getNameValue() const { return m_nameValue; }
    QString getExpires() const { return m_expires; }
    // The Domain attribute, or, for a cookie without one that came from a
    // server, the host key of that server (CookieController).
    QString getDomain() const { return m_domain; }
    QString getPath() const { return m_path; }

private:
    friend class CookieController;

    QString m_text;
    QString m_nameValue;
    QString m_expires;
    QString m_domain;
    QString m_path;
};

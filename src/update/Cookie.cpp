#include "Cookie.h"

#include <QList>
#include <QStringView>

Cookie::Cookie(const QString &setCookieText)
    : m_text(setCookieText)
{
    // The name and value run to the first ";" whatever they hold: attributes
    // are read after it alone, each by its whole name, so neither a value
    // such as "xdomain=example.org" nor another attribute can pass for one.
    const QList<QStringView> parts = QStringView(setCookieText).split(QLatin1Char(';'));
    m_nameValue = parts.constFirst().toString();
    bool expiresRead = false;
    bool domainRead = false;
    bool pathRead = false;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringView attribute = parts.at(i);
        const qsizetype equals = attribute.indexOf(QLatin1Char('='));
        const QStringView name = (equals < 0 ? attribute : attribute.left(equals)).trimmed();
        // Secure is a flag in any case and whatever value it carries (RFC 6265 5.2.5).
        if (name.compare(QLatin1String("secure"), Qt::CaseInsensitive) == 0) {
            m_secure = true;
            continue;
        }
        if (equals < 0)
            continue;
        const QString value = attribute.mid(equals + 1).toString();
        // The first of each counts.
        if (name == QLatin1String("expires") && !expiresRead) {
            m_expires = value;
            expiresRead = true;
        } else if (name == QLatin1String("domain") && !domainRead) {
            m_domain = value;
            domainRead = true;
        } else if (name == QLatin1String("path") && !pathRead) {
            m_path = value;
            pathRead = true;
        }
    }
}

#include "Cookie.h"

#include "settings/Utilities.h"

Cookie::Cookie(const QString &setCookieText)
    : m_text(setCookieText)
{
    const QString work = setCookieText + QLatin1Char(';');
    const QString semicolon = QStringLiteral(";");
    m_nameValue = getToken(work, semicolon, 0);
    m_expires = copyBetween(work, QStringLiteral("expires="), semicolon);
    m_domain = copyBetween(work, QStringLiteral("domain="), semicolon);
    m_path = copyBetween(work, QStringLiteral("path="), semicolon);

    const QList<QStringView> attributes = QStringView(setCookieText).split(QLatin1Char(';'));
    for (qsizetype i = 1; i < attributes.size() && !m_secure; ++i)
        m_secure = attributes.at(i).trimmed().compare(QLatin1String("secure"), Qt::CaseInsensitive) == 0;
}

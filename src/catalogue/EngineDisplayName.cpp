#include "CatalogueLookups.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The base domain behind every Bing region label. An address, so it is not
// part of the translatable text.
const QLatin1String kBingBaseDomain(".bing.com");

} // namespace

QString engineDisplayName(const QString &entry)
{
    const QChar separator = QLatin1Char('_');
    const QString engine = entry.section(separator, 0, 0);
    const QString country = entry.section(separator, 1, 1);
    // Everything after the second "_", further underscores included.
    const QString language = entry.section(separator, 2, -1);

    QString host;
    if (engine == QLatin1String("Google"))
        host = QLatin1String("google.") + googleDomainForCountry(country);
    else if (engine == QLatin1String("Yahoo"))
        host = yahooHostForCountry(country, language);
    else if (engine == QLatin1String("Bing"))
        host = regionCodeForCountry(country) + kBingBaseDomain;
    else if (engine == QLatin1String("Ask"))
        host = askHostForCountry(country);
    else if (engine == QLatin1String("AOL"))
        host = aolHostForCountry(country);
    else
        return QString();

    QString name = host + QCoreApplication::translate("QObject", " (%1)").arg(languageCode(language));
    // The dots match any character, as labels in reports have always been
    // built: each "search" or "www" goes with the character after it, wherever
    // it stands. Matching with a const expression is thread-safe.
    static const QRegularExpression cleanup(QStringLiteral("(?:((search.)|(www.)))"));
    name.remove(cleanup);
    return name;
}

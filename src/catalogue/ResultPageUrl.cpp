#include "CatalogueLookups.h"

#include "settings/ProgramOptions.h"

#include <initializer_list>
#include <utility>

namespace {

using QueryItem = std::pair<const char *, QString>;

// Ten results a page: the zero-based page that holds the rank. Rounds down, so
// every positive rank, beyond 100 too, lands on its own page.
qint64 pageIndex(int rank)
{
    const qint64 zeroBased = qint64(rank) - 1;
    return zeroBased >= 0 ? zeroBased / 10 : -((-zeroBased + 9) / 10);
}

// Every value fully percent-encoded: a "+" left bare would reach the engine
// as a blank, and "&", "=", "#" or "%" would break the query apart.
QUrl pageUrl(const QString &host, const char *path, std::initializer_list<QueryItem> items)
{
    QString query;
    for (const QueryItem &item : items) {
        if (!query.isEmpty())
            query += QLatin1Char('&');
        query +=
            QLatin1String(item.first) + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(item.second));
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPath(QLatin1String(path));
    url.setQuery(query);
    return url;
}

} // namespace

QUrl resultPageUrl(const QString &engine, const QString &keyword, const QString &country, const QString &language,
                   int rank)
{
    const qint64 page = pageIndex(rank);
    const QString start = QString::number(10 * page);
    const QString first = QString::number(10 * page + 1);
    const QString pageNumber = QString::number(page + 1);
    const ProgramOptions *options = ProgramOptions::instance();

    if (engine == QLatin1String("Google")) {
        const QString host = options->getGoogleResultPageHost() + QLatin1Char('.') + googleDomainForCountry(country);
        return pageUrl(host, "/search",
                       {{"hl", languageCode(language)},
                        {"sa", QStringLiteral("N")},
                        {"as_qdr", QStringLiteral("all")},
                        {"start", start},
                        {"q", keyword}});
    }
    if (engine == QLatin1String("Yahoo")) {
        const QString host = yahooHostForCountry(country, language);
        // No site for this country: an address without a host would open nothing useful.
        if (host.isEmpty())
            return QUrl();
        return pageUrl(host, "/search", {{"ei", QStringLiteral("UTF-8")}, {"b", first}, {"p", keyword}});
    }
    if (engine == QLatin1String("Bing")) {
        return pageUrl(options->getBingWebHost(), "/search",
                       {{"go", QString()},
                        {"form", QStringLiteral("W0FD")},
                        {"mkt", bingMarketCode(country, language)},
                        {"filt", QStringLiteral("all")},
                        {"first", first},
                        {"q", keyword}});
    }
    if (engine == QLatin1String("Ask"))
        return pageUrl(askHostForCountry(country), "/web", {{"page", pageNumber}, {"q", keyword}});
    if (engine == QLatin1String("AOL")) {
        return pageUrl(aolHostForCountry(country), "/aol/search",
                       {{"nt", QStringLiteral("SG2")}, {"page", pageNumber}, {"q", keyword}});
    }
    // Unknown engines, and the old "Caffeine" rows, have no page to open.
    return QUrl();
}

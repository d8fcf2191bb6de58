#include "Regex.h"

#include "CheckDump.h"
#include "ResultPatterns.h"
#include "ResultScanner.h"
#include "SiteKey.h"
#include "platform/Logging.h"

#include <optional>

namespace {

// Links into an engine's own map, image or shopping search.
bool isVerticalLink(const QString &url)
{
    static const QRegularExpression images = ResultPatterns::expression(ResultPatterns::googleImagesLinkPattern());
    return url.contains(googleMapsHostMarker) || url.contains(QLatin1String("/products?q=")) ||
           url.contains(QLatin1String("/images?hl=")) || images.match(url).hasMatch();
}

// The part before the first "/", the whole text when it has none.
QStringView hostPart(QStringView text)
{
    const qsizetype slash = text.indexOf(u'/');
    return slash < 0 ? text : text.first(slash);
}

// A result of the site: it starts like the site, does not merely begin with
// the site's host (a longer host name continuing it with a dot), and has the
// site's host.
bool isResultOfSite(const QString &url, const QString &site)
{
    const QString normalised = SiteKey::stripPrefix(url).toLower();
    if (QStringView(normalised).left(1) != QStringView(site).left(1))
        return false;
    const qsizetype found = normalised.indexOf(site);
    if (found >= 0) {
        const qsizetype after = found + site.size();
        if (after < normalised.size() && normalised.at(after) == u'.')
            return false;
    }
    if (normalised.contains(u'/')) {
        const QStringView resultHost = hostPart(normalised);
        qCDebug(lcCheckDump) << resultHost << "\n" << hostPart(site);
        if (resultHost != hostPart(site))
            return false;
    }
    return true;
}

} // namespace

Regex::Regex(QObject *parent)
    : QObject(parent)
{}

Regex::~Regex() = default;

ResultScanner &Regex::scanner(const QString &pattern)
{
    auto found = m_scanners.find(pattern);
    if (found == m_scanners.end())
        found = m_scanners.emplace(pattern, std::make_unique<ResultScanner>(ResultPatterns::expression(pattern))).first;
    return *found->second;
}

ResultUrlList Regex::getResultUrls(const QString &engine, const QString &text, const QString &siteUrl)
{
    using namespace ResultPatterns;
    if (engine == QLatin1String("Google")) {
        ResultUrlList results = parseResults(googleResultPattern(), text, siteUrl);
        if (googleApiMode)
            results = parseResults(googleApiResultPattern(), text, siteUrl);
        return results;
    }
    if (engine == QLatin1String("Bing")) {
        ResultUrlList results = parseResults(bingResultPattern(), text, siteUrl);
        if (bingApiMode)
            results = parseResults(bingApiResultPattern(), text, siteUrl);
        return results;
    }
    if (engine == QLatin1String("Yahoo")) {
        if (yahooApiMode)
            return parseResults(yahooApiResultPattern(), text, siteUrl);
        if (yahooHdMode)
            return parseResults(yahooHdResultPattern(), text, siteUrl);
        if (yahooYschttlMode)
            return parseResults(yahooYschttlResultPattern(), text, siteUrl);
        return parseResults(yahooTitleResultPattern(), text, siteUrl);
    }
    if (engine == QLatin1String("Ask"))
        return parseResults(askResultPattern(), text, siteUrl);
    if (engine == QLatin1String("AOL"))
        return parseResults(aolAlternative ? aolDeletedResultPattern() : aolResultPattern(), text, siteUrl);
    return {};
}

ResultUrlList Regex::parseResults(const QString &pattern, const QString &text, const QString &siteUrl)
{
    const QString site = SiteKey::of(siteUrl);
    const bool dump = CheckDump::enabled();
    if (dump)
        qCDebug(lcCheckDump) << pattern << " :::::::::::::::::::" << CheckDump::redacted(text);

    const bool adsGiveBack = pattern == ResultPatterns::yahooTitleResultPattern();
    const bool removeAmp = site.contains(u'&');

    // Places and video links list the page's matching headings; the headings
    // are the same for every such link of this call.
    std::optional<QStringList> places;
    std::optional<QStringList> videos;
    const auto linksOfSite = [&](const QString &headingPattern) {
        QStringList links;
        for (const ResultScanner::Match &heading : scanner(headingPattern).scan(text)) {
            if (heading.capture.contains(site, Qt::CaseInsensitive))
                links.append(heading.capture);
        }
        return links;
    };

    ResultUrlList results;
    int position = 0;
    for (const ResultScanner::Match &match : scanner(pattern).scan(text)) {
        ++position;
        QString url = match.url;
        if (dump) {
            qCDebug(lcCheckDump) << url << " :::: " << position;
            qCDebug(lcCheckDump) << pattern << "--------------------------------------------------" << url;
        }
        // A match that does not count takes no position, however many of the
        // reasons below apply to it.
        bool counts = true;
        if (adsGiveBack && url.contains(bingAdsClickHost, Qt::CaseInsensitive))
            counts = false;
        if (removeAmp)
            url.remove(QLatin1String("amp;"), Qt::CaseInsensitive);

        if (isVerticalLink(url)) {
            if (!url.contains(site))
                counts = false;
        } else if (url.contains(QLatin1String("/search?q="))) {
            const QStringList *headings = nullptr;
            if (url.contains(QLatin1String("tbs=plcs"), Qt::CaseInsensitive)) {
                if (!places)
                    places = linksOfSite(ResultPatterns::googleH4ResultPattern());
                headings = &*places;
            } else if (url.contains(QLatin1String("tbs=vid"), Qt::CaseInsensitive)) {
                if (!videos)
                    videos = linksOfSite(ResultPatterns::googleVresultPattern());
                headings = &*videos;
            } else if (url.contains(QLatin1String("tbs=nws"), Qt::CaseInsensitive)) {
                counts = false;
            }
            if (headings) {
                for (const QString &link : *headings)
                    results.append({position, link});
            }
        } else if (url.contains(site, Qt::CaseInsensitive) && isResultOfSite(url, site)) {
            if (dump)
                qCDebug(lcCheckDump) << "result of" << site << "at" << position;
            results.append({position, url});
        }
        if (!counts)
            --position;
    }
    return results;
}

QStringList Regex::getResultUrlsByHost(const QString &host, const QString &text)
{
    using namespace ResultPatterns;
    const auto has = [&](QLatin1String word) { return host.contains(word, Qt::CaseInsensitive); };
    const QString *pattern = nullptr;
    if (has(QLatin1String("google")))
        pattern = &googleResultPattern();
    else if (has(QLatin1String("bing")))
        pattern = &bingResultPattern();
    else if (has(QLatin1String("yahoo")))
        pattern = has(QLatin1String(".jp")) ? &yahooHdResultPattern() : &yahooTitleResultPattern();
    else if (has(QLatin1String("ask")))
        pattern = &askResultPattern();
    else if (has(QLatin1String("aol")))
        pattern =
            has(QLatin1String(".jp")) || has(QLatin1String(".in")) ? &aolDeletedResultPattern() : &aolResultPattern();
    if (!pattern)
        return {};

    QStringList links;
    for (const ResultScanner::Match &match : scanner(*pattern).scan(text))
        links.append(match.capture);
    return links;
}

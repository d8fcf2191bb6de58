#include "Regex.h"

#include "CheckDump.h"
#include "ResultPatterns.h"
#include "SiteKey.h"
#include "platform/Logging.h"

#include <optional>
#include <utility>

namespace {

// Each character of the text case-folded on its own, as a search without
// regard to case compares them, so that a plain search in the folded text finds
// what that search finds in the text, at a fraction of its cost. Null when the
// text holds a surrogate, which that search folds together with its pair.
QString caseFolded(const QString &text)
{
    const auto changes = [](char16_t c) {
        return c < 0x80 ? c >= u'A' && c <= u'Z' : QChar::isSurrogate(c) || QChar::toCaseFolded(char32_t(c)) != c;
    };
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && !changes(text.at(i).unicode()))
        ++i;
    if (i == n)
        return text.isNull() ? QStringLiteral("") : text;
    QString folded = text;
    QChar *data = folded.data();
    for (; i < n; ++i) {
        const char16_t c = data[i].unicode();
        if (QChar::isSurrogate(c))
            return QString();
        data[i] =
            c < 0x80 ? QChar(c >= u'A' && c <= u'Z' ? c + 0x20 : c) : QChar(char16_t(QChar::toCaseFolded(char32_t(c))));
    }
    return folded;
}

// A plain search for a word in a result link. On texts this short a loop
// that compares where the word's first character stands is several times
// quicker than QString::contains(), whose setup outweighs its search; the
// rest is compared in the loop too, as a call per first character found
// would cost more than the comparison.
bool holds(QStringView text, QStringView word)
{
    if (word.isEmpty())
        return true;
    const char16_t *t = text.utf16();
    const char16_t *w = word.utf16();
    const qsizetype size = word.size();
    const qsizetype last = text.size() - size;
    for (qsizetype at = 0; at <= last; ++at) {
        if (t[at] != w[0])
            continue;
        qsizetype k = 1;
        while (k < size && t[at + k] == w[k])
            ++k;
        if (k == size)
            return true;
    }
    return false;
}

// Whether the text holds the word in any letter case, the folded forms by a
// plain search when both have one.
bool containsIgnoringCase(const QString &text, const QString &folded, const QString &word, const QString &foldedWord)
{
    if (!folded.isNull() && !foldedWord.isNull())
        return holds(folded, foldedWord);
    return text.contains(word, Qt::CaseInsensitive);
}

// Links into an engine's own map, image or shopping search.
bool isVerticalLink(const QString &url, const QString &folded)
{
    static const QRegularExpression images = ResultPatterns::expression(ResultPatterns::googleImagesLinkPattern());
    // The image pattern needs "/images" in some letter case; most links do not
    // have it and need no match.
    const bool mayBeImages = folded.isNull() || holds(folded, u"/images");
    return holds(url, googleMapsHostMarker) || holds(url, u"/products?q=") || holds(url, u"/images?hl=") ||
           (mayBeImages && images.match(url).hasMatch());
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

// What a link is, whatever the site: the parser's rules for these kinds do not
// depend on it. Worked out once per match, when the match is found.
enum LinkKind { Organic, Vertical, Places, Video, News, OtherSearch };
constexpr int kKindMask = 0xff;
constexpr int kAdLink = 0x100;

// The folded URL may be null.
int linkKind(const QString &url, const QString &folded)
{
    if (isVerticalLink(url, folded))
        return Vertical;
    if (!holds(url, u"/search?q="))
        return Organic;
    if (url.contains(QLatin1String("tbs=plcs"), Qt::CaseInsensitive))
        return Places;
    if (url.contains(QLatin1String("tbs=vid"), Qt::CaseInsensitive))
        return Video;
    if (url.contains(QLatin1String("tbs=nws"), Qt::CaseInsensitive))
        return News;
    return OtherSearch;
}

// The page buffer of the last check on this thread that no one else holds, for
// the next check to append into: a fresh buffer for every check costs more in
// page faults and in copies as it grows than the parsing of its pages does.
// Buffers larger than the limit (in code units) are let go.
thread_local QString t_spareBuffer;
constexpr qsizetype kSpareBufferLimit = qsizetype(1) << 22;

void describeLink(ResultScanner::Match &match)
{
    match.folded = caseFolded(match.url);
    // The host is its own folded form.
    const bool ad = match.folded.isNull() ? match.url.contains(bingAdsClickHost, Qt::CaseInsensitive)
                                          : holds(match.folded, bingAdsClickHost);
    match.kind = linkKind(match.url, match.folded) | (ad ? kAdLink : 0);
}

} // namespace

Regex::Regex(QObject *parent)
    : QObject(parent)
{}

Regex::~Regex()
{
    if (m_pages.isDetached() && m_pages.capacity() > t_spareBuffer.capacity() &&
        m_pages.capacity() <= kSpareBufferLimit)
        t_spareBuffer = std::move(m_pages);
}

void Regex::appendPage(const QString &page, bool valid)
{
    m_pagesValid = m_pagesValid && (valid || ResultScanner::isValidUtf16(page));
    // The first page is shared, not copied.
    if (m_pages.isNull()) {
        m_pages = page;
        return;
    }
    if (page.isEmpty())
        return;
    const qsizetype size = m_pages.size() + page.size();
    if ((!m_pages.isDetached() || m_pages.capacity() < size) && t_spareBuffer.capacity() >= size &&
        t_spareBuffer.isDetached()) {
        QString buffer = std::exchange(t_spareBuffer, QString());
        buffer.resize(0);
        buffer.append(QStringView(m_pages));
        m_pages = std::move(buffer);
    }
    m_pages.append(page);
}

ResultScanner &Regex::scanner(const QString &pattern)
{
    // A check asks about the same pattern text again and again; the key kept
    // here holds on to that text, so the same data means the same pattern.
    if (m_lastScanner && pattern.constData() == m_lastPattern.constData() && pattern.size() == m_lastPattern.size())
        return *m_lastScanner;
    auto found = m_scanners.find(pattern);
    if (found == m_scanners.end())
        found =
            m_scanners
                .emplace(pattern, std::make_unique<ResultScanner>(ResultPatterns::expression(pattern), describeLink))
                .first;
    m_lastPattern = found->first;
    m_lastScanner = found->second.get();
    return *found->second;
}

const QList<ResultScanner::Match> &Regex::matches(const QString &pattern, const QString &text)
{
    // Sharing the data of the pages kept here means being them: they change
    // only by appendPage().
    const bool ownPages =
        !m_pages.isEmpty() && text.constData() == m_pages.constData() && text.size() == m_pages.size();
    ResultScanner &s = scanner(pattern);
    return ownPages ? s.scanGrowing(text, m_pagesValid) : s.scan(text);
}

const QString *Regex::patternFor(const QString &engine) const
{
    using namespace ResultPatterns;
    if (engine == QLatin1String("Google"))
        return googleApiMode ? &googleApiResultPattern() : &googleResultPattern();
    if (engine == QLatin1String("Bing"))
        return bingApiMode ? &bingApiResultPattern() : &bingResultPattern();
    if (engine == QLatin1String("Yahoo")) {
        if (yahooApiMode)
            return &yahooApiResultPattern();
        if (yahooHdMode)
            return &yahooHdResultPattern();
        if (yahooYschttlMode)
            return &yahooYschttlResultPattern();
        return &yahooTitleResultPattern();
    }
    if (engine == QLatin1String("Ask"))
        return &askResultPattern();
    if (engine == QLatin1String("AOL"))
        return aolAlternative ? &aolDeletedResultPattern() : &aolResultPattern();
    return nullptr;
}

// In an engine's API mode only the answer's own list counts: reading the page
// pattern as well would change nothing but the time taken.
ResultUrlList Regex::getResultUrls(const QString &engine, const QString &text, const QString &siteUrl)
{
    const QString *pattern = patternFor(engine);
    return pattern ? parseResults(*pattern, text, siteUrl) : ResultUrlList();
}

qsizetype Regex::resultCount(const QString &engine, const QString &text)
{
    const QString *pattern = patternFor(engine);
    return pattern ? matches(*pattern, text).size() : 0;
}

ResultUrlList Regex::parseResults(const QString &pattern, const QString &text, const QString &siteUrl)
{
    const QString site = SiteKey::of(siteUrl);
    const bool dump = CheckDump::enabled();
    if (dump)
        qCDebug(lcCheckDump) << pattern << " :::::::::::::::::::" << CheckDump::redacted(text);

    const bool adsGiveBack = pattern == ResultPatterns::yahooTitleResultPattern();
    const bool removeAmp = site.contains(u'&');
    const QString foldedSite = caseFolded(site);

    // Numbers one match and notes what it makes for the site.
    const auto read = [&](const ResultScanner::Match &match, int &position, QList<SiteEntry> &entries) {
        ++position;
        // The match's own link, not a copy: this runs for every link and site.
        const QString *url = &match.url;
        const QString *folded = &match.folded;
        int kind = match.kind;
        if (dump) {
            qCDebug(lcCheckDump) << *url << " :::: " << position;
            qCDebug(lcCheckDump) << pattern << "--------------------------------------------------" << *url;
        }
        // A match that does not count takes no position, however many of the
        // reasons below apply to it.
        bool counts = !(adsGiveBack && (kind & kAdLink));
        QString ampFree;
        QString ampFreeFolded;
        if (removeAmp && url->contains(QLatin1String("amp;"), Qt::CaseInsensitive)) {
            ampFree = *url;
            ampFree.remove(QLatin1String("amp;"), Qt::CaseInsensitive);
            ampFreeFolded = caseFolded(ampFree);
            kind = linkKind(ampFree, ampFreeFolded);
            url = &ampFree;
            folded = &ampFreeFolded;
        }
        switch (kind & kKindMask) {
        case Vertical:
            if (!url->contains(site))
                counts = false;
            break;
        case Places:
        case Video:
            entries.append({position, kind & kKindMask, QString()});
            break;
        case News:
            counts = false;
            break;
        case OtherSearch:
            break;
        default:
            if (containsIgnoringCase(*url, *folded, site, foldedSite) && isResultOfSite(*url, site)) {
                if (dump)
                    qCDebug(lcCheckDump) << "result of" << site << "at" << position;
                entries.append({position, Organic, *url});
            }
        }
        if (!counts)
            --position;
    };

    // The stable matches are read once for each site; the ones after them may
    // still change with the next page and are read at every call.
    const QList<ResultScanner::Match> &found = matches(pattern, text);
    const ResultScanner &source = scanner(pattern);
    SiteResults &stable = m_siteResults[{&source, site}];
    if (dump || stable.generation != source.generation() || stable.consumed > source.stableCount())
        stable = SiteResults{source.generation(), 0, 0, {}};
    for (; stable.consumed < source.stableCount(); ++stable.consumed)
        read(found.at(stable.consumed), stable.position, stable.entries);
    int position = stable.position;
    QList<SiteEntry> recent;
    for (qsizetype i = stable.consumed; i < found.size(); ++i)
        read(found.at(i), position, recent);

    // Places and video links list the matching headings of the whole text.
    std::optional<QStringList> places;
    std::optional<QStringList> videos;
    const auto headingsOfSite = [&](const QString &headingPattern) {
        QStringList links;
        for (const ResultScanner::Match &heading : matches(headingPattern, text)) {
            if (heading.capture.contains(site, Qt::CaseInsensitive))
                links.append(heading.capture);
        }
        return links;
    };
    ResultUrlList results;
    results.reserve(stable.entries.size() + recent.size());
    for (const QList<SiteEntry> *list : {&stable.entries, &recent}) {
        for (const SiteEntry &entry : *list) {
            if (entry.kind == Organic) {
                results.append({entry.position, entry.url});
                continue;
            }
            std::optional<QStringList> &headings = entry.kind == Places ? places : videos;
            if (!headings)
                headings = headingsOfSite(entry.kind == Places ? ResultPatterns::googleH4ResultPattern()
                                                               : ResultPatterns::googleVresultPattern());
            for (const QString &link : std::as_const(*headings))
                results.append({entry.position, link});
        }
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
    for (const ResultScanner::Match &match : matches(*pattern, text))
        links.append(match.capture);
    return links;
}

#include "FileNameFit.h"

#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QTextBoundaryFinder>

#include <limits>
#include <utility>

namespace {

// 64 bits: names of different sites meet by chance only after billions.
constexpr qsizetype kHashDigits = 16;

qsizetype encodedSize(const QString &name)
{
    return QFile::encodeName(name).size();
}

bool fits(const QString &name)
{
    return encodedSize(name) <= FileNameFit::kMaxNameBytes;
}

// The site, cut when needed, and the tag of the URL, within the name's room.
QString tagged(const QString &site, const QString &url, const FileNameFit::NameFor &nameFor)
{
    const QString tail =
        QLatin1Char('~') +
        QString::fromLatin1(
            QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
    const QString whole = nameFor(site + tail);
    if (fits(whole))
        return whole;
    // The longest start of the site whose name fits, cut between whole
    // characters: never within a multi-byte or surrogate pair, nor between a
    // letter and its marks. The room is asked of the name, not reckoned,
    // because a name may fit a part of its own (a keyword) into what the site
    // leaves; a longer start never fits where a shorter one does not.
    QList<qsizetype> ends{0};
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, site);
    for (qsizetype end = characters.toNextBoundary(); end > 0 && end < site.size(); end = characters.toNextBoundary())
        ends.append(end);
    qsizetype low = 0; // the longest known to fit, or the shortest there is
    qsizetype high = ends.size();
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (fits(nameFor(site.left(ends.at(middle)) + tail)))
            low = middle;
        else
            high = middle;
    }
    return nameFor(site.left(ends.at(low)) + tail);
}

} // namespace

QString FileNameFit::fitSite(const QString &site, const QString &url, const NameFor &nameFor)
{
    const QString whole = nameFor(site);
    if (encodedSize(whole) <= kMaxNameBytes)
        return whole;
    return tagged(site, url, nameFor);
}

QString FileNameFit::profileName(const QString &url, const QStringList &oldestFirst, const SiteOf &siteOf,
                                 const NameFor &nameFor)
{
    return ProfileNames(oldestFirst, siteOf).name(url, nameFor);
}

FileNameFit::ProfileNames::ProfileNames(const QStringList &oldestFirst, SiteOf siteOf)
    : m_siteOf(std::move(siteOf))
{
    m_placeOfUrl.reserve(oldestFirst.size());
    for (qsizetype place = 0; place < oldestFirst.size(); ++place) {
        const QString &url = oldestFirst.at(place);
        if (!m_placeOfUrl.contains(url))
            m_placeOfUrl.insert(url, place);
        m_oldestOfSite.try_emplace(m_siteOf(url), place);
    }
}

QString FileNameFit::ProfileNames::name(const QString &url, const NameFor &nameFor) const
{
    const QString site = m_siteOf(url);
    // Names built around sites differ only in them, so comparing the sites
    // is enough; a name cut for its length carries its own URL's tag.
    const auto oldest = m_oldestOfSite.find(site);
    if (oldest != m_oldestOfSite.end() &&
        oldest->second < m_placeOfUrl.value(url, std::numeric_limits<qsizetype>::max()))
        return tagged(site, url, nameFor);
    return fitSite(site, url, nameFor);
}

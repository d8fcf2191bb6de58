#include "FileNameFit.h"

#include <QCryptographicHash>
#include <QFile>

#include <limits>
#include <utility>

namespace {

// 64 bits: names of different sites meet by chance only after billions.
constexpr qsizetype kHashDigits = 16;

qsizetype encodedSize(const QString &name)
{
    return QFile::encodeName(name).size();
}

// The site, cut when needed, and the tag of the URL, within the name's room.
QString tagged(const QString &site, const QString &url, const FileNameFit::NameFor &nameFor)
{
    const QString tail =
        QLatin1Char('~') +
        QString::fromLatin1(
            QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
    // What the name holds besides the site; whole characters only, so no half
    // of a multi-byte or surrogate pair remains.
    const qsizetype frame = encodedSize(nameFor(site)) - encodedSize(site);
    const qsizetype keep = FileNameFit::kMaxNameBytes - frame - encodedSize(tail);
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < site.size()) {
        const qsizetype next = end + (site.at(end).isHighSurrogate() && end + 1 < site.size() ? 2 : 1);
        const qsizetype size = encodedSize(site.mid(end, next - end));
        if (bytes + size > keep)
            break;
        bytes += size;
        end = next;
    }
    return nameFor(site.left(end) + tail);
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

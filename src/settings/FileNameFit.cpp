#include "FileNameFit.h"

#include <QCryptographicHash>
#include <QFile>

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
    const QString site = siteOf(url);
    // Names built around sites differ only in them, so comparing the sites
    // is enough; a name cut for its length carries its own URL's tag.
    for (const QString &other : oldestFirst) {
        if (other == url)
            break;
        if (siteOf(other).compare(site, Qt::CaseInsensitive) == 0)
            return tagged(site, url, nameFor);
    }
    return fitSite(site, url, nameFor);
}

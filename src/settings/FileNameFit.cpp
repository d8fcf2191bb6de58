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

// Where a text may be cut: between code points, or between characters with
// their marks.
enum class CutAt { CodePoint, Character };

// The ends of the text's starts that a cut may leave, shortest first, the
// empty one included and the whole text not.
QList<qsizetype> cutEnds(const QString &text, CutAt at)
{
    QList<qsizetype> ends{0};
    if (at == CutAt::Character) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype end = characters.toNextBoundary(); end > 0 && end < text.size();
             end = characters.toNextBoundary())
            ends.append(end);
        return ends;
    }
    // Never within a surrogate pair.
    for (qsizetype end = 0; end < text.size();) {
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        if (end < text.size())
            ends.append(end);
    }
    return ends;
}

// The text, cut when needed, and the tag of `source`, within the name's room.
QString tagged(const QString &text, const QString &source, const FileNameFit::NameFor &nameFor, CutAt at)
{
    const QString tail =
        QLatin1Char('~') +
        QString::fromLatin1(
            QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256).toHex().left(kHashDigits));
    const QString whole = nameFor(text + tail);
    if (fits(whole))
        return whole;
    // The longest start whose name fits. The room is asked of the name, not
    // reckoned, because a name may fit a part of its own into what the site
    // leaves, or cut its site to make room for one; a longer start never fits
    // where a shorter one does not.
    const QList<qsizetype> ends = cutEnds(text, at);
    qsizetype low = 0; // the longest known to fit, or the shortest there is
    qsizetype high = ends.size();
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (fits(nameFor(text.left(ends.at(middle)) + tail)))
            low = middle;
        else
            high = middle;
    }
    return nameFor(text.left(ends.at(low)) + tail);
}

QString fitted(const QString &text, const QString &source, const FileNameFit::NameFor &nameFor, CutAt at)
{
    const QString whole = nameFor(text);
    if (fits(whole))
        return whole;
    return tagged(text, source, nameFor, at);
}

} // namespace

QString FileNameFit::fitSite(const QString &site, const QString &url, const NameFor &nameFor)
{
    return fitted(site, url, nameFor, CutAt::CodePoint);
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
    return name(url, QString(), QString(), [&](const QString &site, const QString &) { return nameFor(site); });
}

QString FileNameFit::ProfileNames::name(const QString &url, const QString &part, const QString &text,
                                        const NameWith &nameWith) const
{
    const QString site = m_siteOf(url);
    // Names built around sites differ only in them, so comparing the sites
    // is enough; a name cut for its length carries its own URL's tag.
    const auto oldest = m_oldestOfSite.find(site);
    const bool shared = oldest != m_oldestOfSite.end() &&
                        oldest->second < m_placeOfUrl.value(url, std::numeric_limits<qsizetype>::max());
    const auto siteName = [&](const NameFor &nameFor, CutAt at) {
        return shared ? tagged(site, url, nameFor, at) : fitted(site, url, nameFor, at);
    };
    // The part whole, the site cut between code points, as names without a
    // part are: the names already written keep theirs.
    const QString whole =
        siteName([&](const QString &fittedSite) { return nameWith(fittedSite, part); }, CutAt::CodePoint);
    if (fits(whole) || part.isEmpty())
        return whole;
    // A part too long even beside the site's tag alone is cut and tagged, the
    // site kept as far as the part's tag leaves room, both at characters with
    // their marks: the names already written so keep theirs too.
    return siteName(
        [&](const QString &fittedSite) {
            return fitted(
                part, text, [&](const QString &fittedPart) { return nameWith(fittedSite, fittedPart); },
                CutAt::Character);
        },
        CutAt::Character);
}

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

// File names built around a site text (reports, their picture folders, ".pd"
// exports) must fit the file system's 255 bytes per name, counted in the
// encoded name, not in characters, and must not be the name of another
// profile's file.
//
// A name is tagged with "~" and 16 hex digits of the SHA-256 of the profile
// URL as stored. The URL, not the site text made from it, is hashed: cleaning
// makes "a.shop" and "a-shop" one site, and the hash must tell them apart.
// - A name that fits and that no older profile's name equals (in any letter
//   case, as on the file systems that ignore it) is kept as it is.
// - A name that an older profile would also get is tagged: the older profile
//   keeps its name, so adding a profile never renames another's files.
// - A name too long is cut at a character and tagged. When even the tag
//   alone does not fit, the name is returned as short as it gets and the
//   caller's write reports the failure.
// A name may hold a second part (a keyword or a group name): the site is cut
// to make room for it. Only a part that does not fit even beside the site's
// tag alone is cut (at a character with its marks) and tagged with its own
// hash; the site is then kept as far as the part's tag leaves room, cut
// likewise, and the part keeps the room left.
namespace FileNameFit {

constexpr qsizetype kMaxNameBytes = 255;

// Builds the whole name around the site text it is given.
using NameFor = std::function<QString(const QString &)>;
// Builds the whole name around the site text and the second part it is given.
using NameWith = std::function<QString(const QString &site, const QString &part)>;
// The site text that a profile URL gives.
using SiteOf = std::function<QString(const QString &)>;

// `site` is the text made from the profile URL `url`: the name fitted to the
// length alone.
QString fitSite(const QString &site, const QString &url, const NameFor &nameFor);

// The name of profile `url`'s file among the stored profiles `oldestFirst`
// (every stored URL by age; a URL missing from it counts as the newest).
QString profileName(const QString &url, const QStringList &oldestFirst, const SiteOf &siteOf, const NameFor &nameFor);

// profileName for many names of one kind among the same profiles: the site
// text of every URL is made once, here, and each name is then a lookup, not
// a pass over the list.
class ProfileNames
{
public:
    ProfileNames(const QStringList &oldestFirst, SiteOf siteOf);

    QString name(const QString &url, const NameFor &nameFor) const;
    // A name holding a second part `part` made from `text`, which tags it
    // when cut; an empty part is none.
    QString name(const QString &url, const QString &part, const QString &text, const NameWith &nameWith) const;

private:
    // Sites that differ only in letter case are one site.
    struct CaseInsensitiveLess
    {
        bool operator()(const QString &a, const QString &b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
    };

    SiteOf m_siteOf;
    // Each URL's place in the list (the first, were it there twice).
    QHash<QString, qsizetype> m_placeOfUrl;
    // Each site's oldest profile.
    std::map<QString, qsizetype, CaseInsensitiveLess> m_oldestOfSite;
};

} // namespace FileNameFit

#pragma once

#include <QString>

#include <functional>

// File names built around a site text (reports, their picture folders, ".pd"
// exports) must fit the file system's 255 bytes per name, counted in the
// encoded name, not in characters. A name that fits is kept as it is; a longer
// one gets a shorter site: cut at a character and ended by "~" and 16 hex
// digits of the SHA-256 of the profile URL as stored. The URL, not the site
// text made from it, is hashed: cleaning makes "a.shop" and "a-shop" one site,
// and the hash must tell them apart. When even the hash alone does not fit,
// the name is returned as short as it gets and the caller's write reports the
// failure.
namespace FileNameFit {

constexpr qsizetype kMaxNameBytes = 255;

// `site` is the text made from the profile URL `url`; `nameFor` builds the
// whole name around the site it is given.
QString fitSite(const QString &site, const QString &url, const std::function<QString(const QString &)> &nameFor);

} // namespace FileNameFit

#pragma once

#include <QString>

// The one way sites and result URLs are compared: the parser, the engine
// checkers and the one-off results all use it, so a site that one of them finds
// the others find too.
namespace SiteKey {

// The text without a leading "http://" or "https://" and then without a leading
// "www.", both compared without regard to case. Only the start is touched, so
// "mywwwsite.com" and a path holding "www." keep their letters.
QString stripPrefix(const QString &text);

// The key of a site URL: trimmed, lower-cased and without its prefix.
QString of(const QString &url);

} // namespace SiteKey

#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Texts made of fixed words and names put into them (addresses, keywords,
// catalogue entries, profile names), fitted into a width by shortening the
// names, never the fixed words: the longest names give way first, and a
// shortened name keeps its beginning and its end around "…". A long name then
// never asks for more room than a short one.
namespace ElidedNames {

// The format with its %1, %2, ... replaced by the names in one pass, the
// lowest-numbered placeholder by the first name, as QString::arg with several
// arguments does: a "%2" inside a name (an encoded address) stays as it is.
QString fill(const QString &format, const QStringList &names);

// The name cut to `length` characters, "…" included, keeping its beginning
// and end; the name itself when it is not longer.
QString shorten(const QString &name, int length);

// The filled format whose width, as `widthOf` measures it, is at most `width`,
// with the names shortened as little as that needs; with every name down to
// "…" when nothing fits. `escape` is applied to each name after shortening
// (for rich text or mnemonics); none when empty.
using Measure = std::function<int(const QString &)>;
using Escape = std::function<QString(const QString &)>;
QString fit(const QString &format, const QStringList &names, int width, const Measure &widthOf,
            const Escape &escape = {});

// The filled format with every name down to "…": the least room it can take.
QString least(const QString &format, const QStringList &names, const Escape &escape = {});

// The text for a widget that reads "&" as the mark of a shortcut letter (a
// button, a group box, a label with a buddy): every "&" doubled, so it shows
// as typed.
QString mnemonicSafe(const QString &text);

} // namespace ElidedNames

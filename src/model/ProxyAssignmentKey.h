#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A proxy's assignment text (column proxy.engines) names the catalogue
// entries its area serves: keys, each a profile URL, "#" and an entry, joined
// by ",". A URL may hold "," and "#" itself, so each of ",", "#" and "\" in a
// part is written after a "\"; any URL then reads back as it was.
//
// Earlier versions wrote URLs raw, and their texts still read as they meant
// them: split at every ",", the last "#" of a key parting URL and entry, every
// "\" standing for itself (their URLs holding "," were cut apart when written
// and stay lost). So a text of this version that holds a "\" ends in one more
// ",": no earlier text ends so (each ends in an entry), and earlier readers
// drop the empty part it leaves. A text without a "\" reads the same either
// way and is written as before.
//
// A key is written as the text of that key alone, so one that holds a "\"
// ends in "," too.
namespace ProxyAssignmentKey {

struct Parts
{
    QString url;
    QString entry;
    bool operator==(const Parts &other) const { return url == other.url && entry == other.entry; }
};

// The key of one entry of one profile.
QString make(const QString &url, const QString &entry);
// The URL and entry of a key as make writes it; nothing for a part without
// its "#".
std::optional<Parts> parse(const QString &key);
// The keys of a stored assignment text, of this version or an earlier one, in
// order, each as make writes it; empty parts dropped.
QStringList split(const QString &text);
// The assignment text of keys as make writes them.
QString join(const QStringList &keys);

} // namespace ProxyAssignmentKey

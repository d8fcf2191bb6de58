#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// A proxy's assignment text (column proxy.engines) names the catalogue
// entries its area serves: keys, each a profile URL, "#" and an entry, joined
// by ",". A URL may hold "," and "#" itself, so each of ",", "#" and "\" in a
// part is written after a "\"; any URL then reads back as it was. Texts of
// earlier versions hold no such escapes and read as before: a "\" before any
// other character stands for itself, and the last "#" of a key parts URL and
// entry, so their keys of URLs holding "#" read right too (their URLs holding
// "," were cut apart when written and stay lost).
namespace ProxyAssignmentKey {

struct Parts
{
    QString url;
    QString entry;
    bool operator==(const Parts &other) const { return url == other.url && entry == other.entry; }
};

// The key of one entry of one profile.
QString make(const QString &url, const QString &entry);
// The URL and entry of a key; nothing for a part without its "#".
std::optional<Parts> parse(const QString &key);
// The keys of an assignment text, in order, empty parts dropped.
QStringList split(const QString &text);
QString join(const QStringList &keys);

} // namespace ProxyAssignmentKey

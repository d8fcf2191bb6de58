#include "ProxyAssignmentKey.h"

namespace {

const QChar kEscape = QLatin1Char('\\');
const QChar kKeySeparator = QLatin1Char(',');
const QChar kPartSeparator = QLatin1Char('#');

bool isEscaped(QChar c)
{
    return c == kEscape || c == kKeySeparator || c == kPartSeparator;
}

QString escaped(const QString &part)
{
    QString text;
    text.reserve(part.size());
    for (const QChar c : part) {
        if (isEscaped(c))
            text += kEscape;
        text += c;
    }
    return text;
}

// Keys joined as this version writes them: a text holding a "\" gets its
// closing ",".
QString marked(QString text)
{
    if (text.contains(kEscape))
        text += kKeySeparator;
    return text;
}

// The written keys of a text of this version: split at each "," that stands
// for itself, empty parts (the closing "," among them) dropped.
QStringList escapedParts(const QString &text)
{
    QStringList parts;
    QString part;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kEscape && i + 1 < text.size() && isEscaped(text.at(i + 1))) {
            part += c;
            part += text.at(++i);
        } else if (c == kKeySeparator) {
            if (!part.isEmpty())
                parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.isEmpty())
        parts.append(part);
    return parts;
}

// The keys of an earlier version's text, as make writes them.
QStringList rawKeys(const QString &text)
{
    QStringList keys;
    for (const QString &part : text.split(kKeySeparator, Qt::SkipEmptyParts)) {
        const qsizetype separator = part.lastIndexOf(kPartSeparator);
        // A part without "#" assigns nothing and stays so.
        keys.append(separator < 0 ? marked(escaped(part))
                                  : ProxyAssignmentKey::make(part.left(separator), part.mid(separator + 1)));
    }
    return keys;
}

} // namespace

QString ProxyAssignmentKey::make(const QString &url, const QString &entry)
{
    return marked(escaped(url) + kPartSeparator + escaped(entry));
}

std::optional<ProxyAssignmentKey::Parts> ProxyAssignmentKey::parse(const QString &key)
{
    // The last "#" that stands for itself parts the URL from the entry: no
    // entry holds one. A "," that stands for itself closes the key.
    QString text;
    text.reserve(key.size());
    qsizetype separator = -1;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == kEscape && i + 1 < key.size() && isEscaped(key.at(i + 1))) {
            text += key.at(++i);
            continue;
        }
        if (c == kKeySeparator)
            break;
        if (c == kPartSeparator)
            separator = text.size();
        text += c;
    }
    if (separator < 0)
        return std::nullopt;
    return Parts{text.left(separator), text.mid(separator + 1)};
}

QStringList ProxyAssignmentKey::split(const QString &text)
{
    if (!text.endsWith(kKeySeparator))
        return rawKeys(text);
    QStringList keys = escapedParts(text);
    for (QString &key : keys)
        key = marked(key);
    return keys;
}

QString ProxyAssignmentKey::join(const QStringList &keys)
{
    QStringList parts;
    parts.reserve(keys.size());
    for (const QString &key : keys)
        parts += escapedParts(key);
    return marked(parts.join(kKeySeparator));
}

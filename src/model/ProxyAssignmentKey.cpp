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

} // namespace

QString ProxyAssignmentKey::make(const QString &url, const QString &entry)
{
    return escaped(url) + kPartSeparator + escaped(entry);
}

std::optional<ProxyAssignmentKey::Parts> ProxyAssignmentKey::parse(const QString &key)
{
    // The last "#" that stands for itself parts the URL from the entry: no
    // entry holds one, and earlier versions wrote a URL's own "#" as it is.
    QString text;
    text.reserve(key.size());
    qsizetype separator = -1;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key.at(i);
        if (c == kEscape && i + 1 < key.size() && isEscaped(key.at(i + 1))) {
            text += key.at(++i);
            continue;
        }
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
    QStringList keys;
    QString key;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kEscape && i + 1 < text.size() && isEscaped(text.at(i + 1))) {
            key += c;
            key += text.at(++i);
        } else if (c == kKeySeparator) {
            if (!key.isEmpty())
                keys.append(key);
            key.clear();
        } else {
            key += c;
        }
    }
    if (!key.isEmpty())
        keys.append(key);
    return keys;
}

QString ProxyAssignmentKey::join(const QStringList &keys)
{
    return keys.join(kKeySeparator);
}

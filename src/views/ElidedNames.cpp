#include "ElidedNames.h"

#include <QList>

#include <algorithm>

namespace ElidedNames {

namespace {

const QChar kEllipsis(0x2026);

struct Placeholder
{
    qsizetype at;
    qsizetype length;
    int number;
};

QList<Placeholder> placeholders(const QString &format)
{
    QList<Placeholder> found;
    for (qsizetype i = 0; i + 1 < format.size(); ++i) {
        if (format.at(i) != QLatin1Char('%') || !format.at(i + 1).isDigit())
            continue;
        int number = format.at(i + 1).digitValue();
        qsizetype length = 2;
        if (i + 2 < format.size() && format.at(i + 2).isDigit()) {
            number = number * 10 + format.at(i + 2).digitValue();
            length = 3;
        }
        found.append({i, length, number});
        i += length - 1;
    }
    return found;
}

// Every name cut to at most `length` characters, then escaped.
QString filled(const QString &format, const QStringList &names, int length, const Escape &escape)
{
    QStringList shown;
    shown.reserve(names.size());
    for (const QString &name : names) {
        const QString cut = shorten(name, length);
        shown.append(escape ? escape(cut) : cut);
    }
    return fill(format, shown);
}

} // namespace

QString fill(const QString &format, const QStringList &names)
{
    const QList<Placeholder> marks = placeholders(format);
    QList<int> numbers;
    for (const Placeholder &mark : marks) {
        if (!numbers.contains(mark.number))
            numbers.append(mark.number);
    }
    std::sort(numbers.begin(), numbers.end());
    QString text;
    qsizetype from = 0;
    for (const Placeholder &mark : marks) {
        const qsizetype index = numbers.indexOf(mark.number);
        if (index >= names.size())
            continue;
        text += QStringView(format).mid(from, mark.at - from);
        text += names.at(index);
        from = mark.at + mark.length;
    }
    text += QStringView(format).mid(from);
    return text;
}

QString shorten(const QString &name, int length)
{
    if (name.size() <= length)
        return name;
    if (length <= 1)
        return QString(kEllipsis);
    qsizetype head = length / 2;
    qsizetype tail = length - 1 - head;
    // Never half a character made of two code units.
    if (head > 0 && name.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && name.at(name.size() - tail).isLowSurrogate())
        --tail;
    return name.left(head) + kEllipsis + name.right(tail);
}

QString fit(const QString &format, const QStringList &names, int width, const Measure &widthOf, const Escape &escape)
{
    int longest = 0;
    for (const QString &name : names)
        longest = std::max(longest, int(name.size()));
    const QString whole = filled(format, names, longest, escape);
    if (longest <= 1 || widthOf(whole) <= width)
        return whole;
    // The widest text that fits: the names' common length limit, searched.
    QString best = filled(format, names, 1, escape);
    int low = 2;
    int high = longest - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const QString text = filled(format, names, middle, escape);
        if (widthOf(text) <= width) {
            best = text;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return best;
}

QString least(const QString &format, const QStringList &names, const Escape &escape)
{
    return filled(format, names, 1, escape);
}

QString mnemonicSafe(const QString &text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace ElidedNames

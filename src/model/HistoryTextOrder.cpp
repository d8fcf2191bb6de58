/*
 * Orders texts by the locale, after cutting a column 1 text down to its first word around an at
 * sign. compare() serves one pair and places() ranks a whole list; both go through sortText() and
 * the same collator, so their orders agree.
 */
#include "HistoryTextOrder.h"

#include <QCollator>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace {

// The part of a column-1 text that stands for it in sorting: a word of word
// characters and dots around an at sign.
const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(QStringLiteral("([\\w\\.]*@[\\w\\.]*)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// The user's locale order, as QString::localeAwareCompare() gives it.
QCollator &collator()
{
    // One collator per thread, because a QCollator must not be used by two threads at once.
    thread_local QCollator collator;
    return collator;
}

QString sortText(int column, const QString &text)
{
    if (column != 1)
        return text;
    // "Shop name@host (old)" sorts as "name@host"; a text without an at sign sorts whole.
    const QRegularExpressionMatch match = addressPattern().match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

} // namespace

int HistoryTextOrder::compare(int column, const QString &left, const QString &right)
{
    return collator().compare(sortText(column, left), sortText(column, right));
}

std::vector<int> HistoryTextOrder::places(int column, const QStringList &texts)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        keys.push_back(collator().sortKey(sortText(column, text)));
    std::vector<int> sorted(keys.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::sort(sorted.begin(), sorted.end(), [&](int left, int right) { return keys[left].compare(keys[right]) < 0; });
    std::vector<int> places(keys.size());
    int place = 0;
    // Texts b, a, b get places 1, 0, 1: the place rises only where the key changes, so it does not
    // matter in which order the sort leaves equal keys.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0 && keys[sorted[i - 1]].compare(keys[sorted[i]]) != 0)
            ++place;
        places[std::size_t(sorted[i])] = place;
    }
    return places;
}

#pragma once

#include <QLatin1String>
#include <QString>

#include <cstddef>

// Internal to the catalogue lookups: a constant (key, value) table searched in
// order for the first key equal to the whole text.
namespace LookupTable {

struct Row
{
    const char *key;
    const char *value;
};

// The value of the first row whose key equals text, else nullptr.
template<std::size_t N> const char *find(const Row (&rows)[N], const QString &text)
{
    for (const Row &row : rows) {
        if (text == QLatin1String(row.key))
            return row.value;
    }
    return nullptr;
}

// The value of the first matching row, or the fallback.
template<std::size_t N> QString value(const Row (&rows)[N], const QString &text, const char *fallback)
{
    const char *found = find(rows, text);
    return QString::fromLatin1(found ? found : fallback);
}

} // namespace LookupTable

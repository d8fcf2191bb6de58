#include "HistoryTextOrder.h"

#include "platform/Logging.h"

#include <QByteArray>
#include <QCollator>
#include <QHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cstring>
#include <vector>

namespace {

constexpr QLatin1String kText("history_text");
constexpr QLatin1String kProfile("history_profile");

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
    thread_local QCollator collator;
    return collator;
}

QString sortText(int column, const QString &text)
{
    if (column != 1)
        return text;
    const QRegularExpressionMatch match = addressPattern().match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

// A statement that sorts a large profile's rows by a text compares each of
// them with others several times, while a profile holds few distinct texts
// in a column: each text's collation key is made once.
class SortKeys
{
public:
    explicit SortKeys(int column)
        : m_column(column)
    {}

    int compare(const char *left, int leftSize, const char *right, int rightSize)
    {
        // Keys of every result URL of a long history would fill the memory.
        if (m_keys.size() + 2 > kMostKeys) {
            m_index.clear();
            m_keys.clear();
        }
        const std::size_t leftKey = keyOf(left, leftSize);
        const std::size_t rightKey = keyOf(right, rightSize);
        return m_keys[leftKey].compare(m_keys[rightKey]);
    }

private:
    static constexpr std::size_t kMostKeys = 65536;

    std::size_t keyOf(const char *bytes, int size)
    {
        const auto found = m_index.constFind(QByteArray::fromRawData(bytes, size));
        if (found != m_index.cend())
            return *found;
        m_keys.push_back(collator().sortKey(sortText(m_column, QString::fromUtf8(bytes, size))));
        m_index.insert(QByteArray(bytes, size), m_keys.size() - 1);
        return m_keys.size() - 1;
    }

    int m_column;
    QHash<QByteArray, std::size_t> m_index;
    std::vector<QCollatorSortKey> m_keys;
};

template<int Column> int compareStored(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    if (leftSize == rightSize && std::memcmp(left, right, std::size_t(leftSize)) == 0)
        return 0;
    thread_local SortKeys keys(Column);
    return keys.compare(static_cast<const char *>(left), leftSize, static_cast<const char *>(right), rightSize);
}

} // namespace

int HistoryTextOrder::compare(int column, const QString &left, const QString &right)
{
    return collator().compare(sortText(column, left), sortText(column, right));
}

QLatin1String HistoryTextOrder::collation(int column)
{
    return column == 1 ? kProfile : kText;
}

bool HistoryTextOrder::registerOn(sqlite3 *db)
{
    if (!db)
        return false;
    const int text = sqlite3_create_collation_v2(db, kText.data(), SQLITE_UTF8, nullptr, &compareStored<0>, nullptr);
    const int profile =
        sqlite3_create_collation_v2(db, kProfile.data(), SQLITE_UTF8, nullptr, &compareStored<1>, nullptr);
    if (text == SQLITE_OK && profile == SQLITE_OK)
        return true;
    qCWarning(lcDb).noquote() << "Cannot prepare the history tables' order:" << sqlite3_errmsg(db);
    return false;
}

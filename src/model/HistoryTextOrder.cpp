#include "HistoryTextOrder.h"

#include "platform/Logging.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <cstring>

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

QString sortText(int column, const QString &text)
{
    if (column != 1)
        return text;
    const QRegularExpressionMatch match = addressPattern().match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

template<int Column> int compareStored(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    if (leftSize == rightSize && std::memcmp(left, right, std::size_t(leftSize)) == 0)
        return 0;
    return HistoryTextOrder::compare(Column, QString::fromUtf8(static_cast<const char *>(left), leftSize),
                                     QString::fromUtf8(static_cast<const char *>(right), rightSize));
}

} // namespace

int HistoryTextOrder::compare(int column, const QString &left, const QString &right)
{
    return QString::localeAwareCompare(sortText(column, left), sortText(column, right));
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

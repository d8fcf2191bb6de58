/*
 * Runs one prepared SQLite statement directly on the Qt connection's own handle and turns its
 * columns into Qt values. A run goes in a fixed order: bind() ends the previous run and sets the
 * values, next() steps to a row, and only after it returned true may the column readers be called,
 * as they don't check for a row themselves. The text caches live for one run: sharedText() and
 * repeatedText() fill them, and reset() empties them, both before new values are bound and once
 * the rows end. StoredValue carries a value out through stored() and back in through bind() with
 * its SQLite type unchanged.
 */
#include "RowStatement.h"

#include "platform/Logging.h"

#include <QSqlDriver>

#include <algorithm>
#include <cstring>

#include <sqlite3.h>

namespace {

// Slots per column in m_recent; a column's slots lie side by side, so column 2 owns 128 to 191.
constexpr qsizetype kRecent = 64;

bool isAscii(const char *bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

bool StoredValue::isNull() const
{
    return type == SQLITE_NULL;
}

int StoredValue::compare(const StoredValue &other) const
{
    // Integers and reals share a rank, so that 1 and 1.5 are ordered by value and not by type.
    // What is left for the default is a blob, which sorts last.
    const auto rank = [](int kind) {
        switch (kind) {
        case SQLITE_NULL:
            return 0;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return 1;
        case SQLITE_TEXT:
            return 2;
        default:
            return 3;
        }
    };
    const int left = rank(type);
    const int right = rank(other.type);
    if (left != right)
        return left < right ? -1 : 1;
    switch (left) {
    case 0:
        return 0;
    case 1:
        // Two integers are compared as integers because a double holds them exactly only up to
        // 2^53: 9007199254740993 and 9007199254740992 would come out equal. Only a pair with a
        // real in it goes through double.
        if (type == SQLITE_INTEGER && other.type == SQLITE_INTEGER)
            return integer < other.integer ? -1 : (other.integer < integer ? 1 : 0);
        else {
            const double a = type == SQLITE_INTEGER ? double(integer) : real;
            const double b = other.type == SQLITE_INTEGER ? double(other.integer) : other.real;
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    default: {
        // As memcmp, then the shorter first.
        const int common = int(std::min(bytes.size(), other.bytes.size()));
        // The shared length alone is compared first: "ab" against "abc" ties over 2 bytes, and
        // then the shorter one sorts first.
        const int bytesOrder = common > 0 ? std::memcmp(bytes.constData(), other.bytes.constData(), size_t(common)) : 0;
        if (bytesOrder != 0)
            return bytesOrder < 0 ? -1 : 1;
        return bytes.size() < other.bytes.size() ? -1 : (other.bytes.size() < bytes.size() ? 1 : 0);
    }
    }
}

sqlite3 *RowStatement::handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so data() is the address of a sqlite3* and is read
    // through once. The type name checked above is what makes this cast valid.
    return *static_cast<sqlite3 *const *>(handle.data());
}

RowStatement::RowStatement(sqlite3 *db, const QString &statement)
    : m_db(db)
    , m_text(statement)
{
    // A null handle, as handleOf() gives for another driver, leaves m_statement null: isValid() is
    // false, and bind() and next() return false.
    if (!m_db)
        return;
    const QByteArray utf8 = statement.toUtf8();
    // The persistent flag tells SQLite that the statement will be kept and run many times, as
    // SqlDb::runRows() does with it.
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &m_statement,
                           nullptr) != SQLITE_OK) {
        qCWarning(lcDb).noquote() << "Cannot prepare" << statement << ":" << sqlite3_errmsg(m_db);
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

RowStatement::~RowStatement()
{
    // Finalizing null does nothing. The statement has to go before its connection closes, which is
    // why SqlDb's destructor empties its kept statements ahead of db.close().
    sqlite3_finalize(m_statement);
}

bool RowStatement::bind(const QVariantList &values)
{
    if (!m_statement)
        return false;
    // SQLite refuses to bind to a statement that is still in progress, so the last run ends first.
    // A reset keeps the old values; clearing them makes a placeholder that gets no value read as
    // NULL instead of as the previous run's value.
    reset();
    sqlite3_clear_bindings(m_statement);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        int result = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            // SQLite numbers placeholders from 1, the list from 0.
            result = sqlite3_bind_int64(m_statement, i + 1, value.toLongLong());
            break;
        case QMetaType::Double:
            result = sqlite3_bind_double(m_statement, i + 1, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            // A blob read back is bound as the same blob, so it finds its row.
            const QByteArray bytes = value.toByteArray();
            result = sqlite3_bind_blob(m_statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            // The id of a type declared by the program is only assigned at run time, so
            // StoredValue can't be a case label and is tested here.
            if (value.metaType() == QMetaType::fromType<StoredValue>()) {
                result = bindStored(i + 1, *static_cast<const StoredValue *>(value.constData()));
            } else if (value.isNull()) {
                result = sqlite3_bind_null(m_statement, i + 1);
            } else {
                const QString text = value.toString();
                // The length is in bytes, not characters: "abc" passes 6. SQLITE_TRANSIENT makes
                // SQLite copy the text during the call, since the local string is gone before the
                // statement runs.
                result = sqlite3_bind_text16(m_statement, i + 1, text.utf16(), int(text.size() * sizeof(char16_t)),
                                             SQLITE_TRANSIENT);
            }
            break;
        }
        if (result != SQLITE_OK) {
            qCWarning(lcDb).noquote() << "Cannot bind a value of" << m_text << ":" << sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

bool RowStatement::next()
{
    if (!m_statement)
        return false;
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        qCWarning(lcDb).noquote() << "Statement failed:" << m_text << ":" << sqlite3_errmsg(m_db);
    // Ends the read as soon as the rows are used up or a step fails. A further call to next()
    // would run the statement again from its first row with the same values.
    reset();
    return false;
}

void RowStatement::reset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
    // The records keep what they share; the statement keeps nothing of a
    // finished read.
    m_shared = QSet<QString>();
    m_sharedAscii = QHash<QByteArray, QString>();
    // Assigning an empty list also frees the slots, which clear() may keep allocated.
    m_recent = QList<QString>();
    m_last = QList<QString>();
}

int RowStatement::column(QLatin1String name) const
{
    if (!m_statement)
        return -1;
    const int count = sqlite3_column_count(m_statement);
    for (int i = 0; i < count; ++i) {
        // The first match wins. This searches the names on each call, so look an index up once
        // before the row loop; it works before the first next().
        if (name.compare(QLatin1String(sqlite3_column_name(m_statement, i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RowStatement::bindStored(int place, const StoredValue &value)
{
    switch (value.type) {
    case SQLITE_INTEGER:
        return sqlite3_bind_int64(m_statement, place, value.integer);
    case SQLITE_FLOAT:
        return sqlite3_bind_double(m_statement, place, value.real);
    case SQLITE_TEXT:
        // The bytes as they were read, valid UTF-8 or not.
        return sqlite3_bind_text64(m_statement, place, value.bytes.constData(), sqlite3_uint64(value.bytes.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    case SQLITE_BLOB:
        return sqlite3_bind_blob64(m_statement, place, value.bytes.constData(), sqlite3_uint64(value.bytes.size()),
                                   SQLITE_TRANSIENT);
    default:
        return sqlite3_bind_null(m_statement, place);
    }
}

StoredValue RowStatement::stored(int column) const
{
    StoredValue value;
    if (column < 0)
        return value;
    // The type is asked before the value is read, because reading can convert the value and leave
    // its type undefined.
    value.type = sqlite3_column_type(m_statement, column);
    switch (value.type) {
    case SQLITE_INTEGER:
        value.integer = sqlite3_column_int64(m_statement, column);
        break;
    case SQLITE_FLOAT:
        value.real = sqlite3_column_double(m_statement, column);
        break;
    case SQLITE_TEXT:
        // In a UTF-8 file the bytes as stored, unchecked.
        value.bytes = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
        break;
    case SQLITE_BLOB:
        // SQLite returns a null pointer for a blob of no bytes; the array is then empty, and the
        // type still tells it from NULL.
        value.bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
        break;
    default:
        break;
    }
    return value;
}

QVariant RowStatement::variant(int column) const
{
    // As the Qt driver reads a value.
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(m_statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, column);
    case SQLITE_NULL:
        // A variant made from the type alone is null, so bind() turns it back into NULL and not
        // into an empty text.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                          sqlite3_column_bytes(m_statement, column));
    default:
        return text(column);
    }
}

bool RowStatement::asciiText(int column, QByteArrayView *bytes) const
{
    // Numbers are turned away before their bytes are asked for, since SQLite would convert them to
    // text. An empty text passes, with an empty view.
    if (column < 0 || sqlite3_column_type(m_statement, column) != SQLITE_TEXT)
        return false;
    const char *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    const int size = sqlite3_column_bytes(m_statement, column);
    if (!isAscii(data, size))
        return false;
    *bytes = QByteArrayView(data, size);
    return true;
}

QString RowStatement::text(int column) const
{
    if (column < 0)
        return QString();
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_TEXT: {
        // Most stored texts (times, URLs, entries) are ASCII: widened in place,
        // with no converted copy made by SQLite first.
        const char *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const int size = sqlite3_column_bytes(m_statement, column);
        if (isAscii(bytes, size))
            return QString::fromLatin1(bytes, size);
        // Beyond ASCII SQLite converts, as it does for the Qt driver: bytes
        // that are no valid UTF-8 read the same either way.
        const auto *data = static_cast<const QChar *>(sqlite3_column_text16(m_statement, column));
        // SQLite counts bytes here: "é" is 2 bytes in UTF-16, which gives 1 QChar.
        return QString(data, sqlite3_column_bytes16(m_statement, column) / int(sizeof(QChar)));
    }
    default:
        // No endless recursion: variant() calls back into text() only for a text, and that case
        // was handled above.
        return variant(column).toString();
    }
}

int RowStatement::integer(int column) const
{
    if (column < 0)
        return 0;
    if (sqlite3_column_type(m_statement, column) == SQLITE_INTEGER)
        return int(sqlite3_column_int64(m_statement, column));
    // Other types convert as QVariant does: the text '12' gives 12, while NULL and 'abc' give 0.
    return variant(column).toInt();
}

qint64 RowStatement::integer64(int column) const
{
    // No conversion here, unlike integer(): the text '12' gives 0. Use storedInteger() where a
    // stored 0 must be told from no integer.
    if (column < 0 || sqlite3_column_type(m_statement, column) != SQLITE_INTEGER)
        return 0;
    return sqlite3_column_int64(m_statement, column);
}

bool RowStatement::storedInteger(int column, qint64 *value) const
{
    if (column < 0 || sqlite3_column_type(m_statement, column) != SQLITE_INTEGER)
        return false;
    *value = sqlite3_column_int64(m_statement, column);
    return true;
}

// The reference holds only until m_last grows for a higher column or reset() replaces it.
QString &RowStatement::lastOf(int column)
{
    if (column >= m_last.size())
        m_last.resize(column + 1);
    return m_last[column];
}

QString RowStatement::sharedText(int column)
{
    // Most shared texts are ASCII: the row before often holds the same one,
    // else the bytes find it, and no string is made for a text seen before.
    QByteArrayView bytes;
    if (asciiText(column, &bytes) && !bytes.isEmpty()) {
        const QLatin1String latin1(bytes.data(), bytes.size());
        quint32 hash = 2166136261u;
        for (const char byte : bytes)
            hash = (hash ^ quint8(byte)) * 16777619u;
        // With column 2 and a hash that leaves 5, the slot is 2 * 64 + 5 = 133, and the list grows
        // to 192 if it is shorter.
        const qsizetype slot = qsizetype(column) * kRecent + qsizetype(hash % kRecent);
        if (slot >= m_recent.size())
            m_recent.resize((column + 1) * kRecent);
        QString &recent = m_recent[slot];
        // The text itself decides, not the hash: two texts that fall on one slot only displace
        // each other there, and m_sharedAscii still has both.
        if (recent == latin1)
            return recent;
        // The lookup key borrows SQLite's bytes without a copy. The key that is inserted must own
        // its bytes, because SQLite's are gone with the next row.
        auto known = m_sharedAscii.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        if (known == m_sharedAscii.cend())
            known = m_sharedAscii.insert(bytes.toByteArray(), QString(latin1));
        recent = *known;
        return recent;
    }
    // Reached by texts beyond ASCII, empty texts, NULL, numbers, blobs and a negative column;
    // empty results are returned without being kept.
    QString value = text(column);
    if (value.isEmpty())
        return value;
    // A text seen before is returned as the copy kept then; the one just read
    // goes at once, so its memory serves the next row.
    const auto known = m_shared.constFind(value);
    if (known != m_shared.constEnd())
        return *known;
    m_shared.insert(value);
    return value;
}

QVariant RowStatement::sharedValue(int column)
{
    // A missing column gives an invalid variant, which differs from the null text that a stored
    // NULL gives.
    if (column < 0)
        return QVariant();
    if (sqlite3_column_type(m_statement, column) == SQLITE_TEXT)
        return sharedText(column);
    return variant(column);
}

QString RowStatement::repeatedText(int column)
{
    QByteArrayView bytes;
    if (!asciiText(column, &bytes) || bytes.isEmpty())
        return text(column);
    const QLatin1String latin1(bytes.data(), bytes.size());
    QString &last = lastOf(column);
    // Only one text is remembered per column: in A, A, B, A the first two share a buffer and the
    // last A gets a new one. Replacing it leaves earlier records alone, as they hold their own
    // reference to the old buffer.
    if (last != latin1)
        last = QString(latin1);
    return last;
}

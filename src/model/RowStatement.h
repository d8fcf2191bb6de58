#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <QMetaType>

struct sqlite3;
struct sqlite3_stmt;

// A value exactly as SQLite stores it: NULL apart from '', a text's bytes as
// stored (whether or not they are UTF-8), a blob as a blob. Bound again
// (RowStatement::bind), it finds the rows that hold it; compared, it orders
// as SQLite orders a column of the binary collation.
struct StoredValue
{
    // SQLite's fundamental type: SQLITE_NULL (5, the default), SQLITE_INTEGER,
    // SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB.
    int type = 5;
    qint64 integer = 0;
    double real = 0;
    // A text's UTF-8 bytes, or a blob's.
    QByteArray bytes;

    bool isNull() const;
    // Less than 0, 0 or more than 0: NULL first, then numbers by value, texts
    // by their bytes, blobs by theirs.
    int compare(const StoredValue &other) const;
    bool operator==(const StoredValue &other) const { return type == other.type && compare(other) == 0; }
    bool operator!=(const StoredValue &other) const { return !(*this == other); }
};
Q_DECLARE_METATYPE(StoredValue)

// A read-only statement run straight on SQLite's handle of the connection, for
// the loaders that turn thousands of rows into records: it reads a value as
// it is stored, with no row copied into variants first. Values come out as
// the Qt driver gives them (text as SQLite's UTF-16, numbers converted like
// QVariant), so records are the same whichever way they were read.
//
// Only statements of the program's own text are prepared here; every value is
// bound. A failure is logged (lcDb, warning) and reads as no rows.
class RowStatement final
{
public:
    // SQLite's own handle of an open connection; null for another driver.
    static sqlite3 *handleOf(const QSqlDatabase &db);

    RowStatement(sqlite3 *db, const QString &statement);
    ~RowStatement();
    RowStatement(const RowStatement &) = delete;
    RowStatement &operator=(const RowStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    // Resets the statement and binds the values in placeholder order: texts,
    // integers, reals, blobs (byte arrays), null, and stored values as they
    // were stored.
    bool bind(const QVariantList &values);
    // True while there is a row.
    bool next();
    // Ends the current run, so that no statement stays in progress, and forgets
    // the texts it shared.
    void reset();

    // A result column's index by name; -1 when the statement has none.
    int column(QLatin1String name) const;
    // NULL is a null text, '' an empty one.
    QString text(int column) const;
    int integer(int column) const;
    // A row id or other 64-bit number; 0 for a value that is no integer.
    qint64 integer64(int column) const;
    // True, with the value, when the column holds an integer.
    bool storedInteger(int column, qint64 *value) const;
    // Equal texts of one read share one buffer: a history repeats its keyword,
    // profile URL, engine, area and result URLs in row after row, and a row's
    // earlier check time is the time of an earlier row.
    QString sharedText(int column);
    // A text that often repeats the one of the row before (a note of one
    // day's checks) shares that row's buffer; other texts are their own.
    QString repeatedText(int column);
    // The value as stored.
    StoredValue stored(int column) const;
    // A value as the Qt driver reads it; a text shared as sharedText() shares it.
    QVariant sharedValue(int column);
    // The stored bytes of a text value that is all ASCII, valid until the next
    // row, with no string made; false for any other value (read those through
    // text()).
    bool asciiText(int column, QByteArrayView *bytes) const;

private:
    QVariant variant(int column) const;
    int bindStored(int place, const StoredValue &value);
    // The text of the same column in the row before, when it was ASCII.
    QString &lastOf(int column);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QString m_text;
    QSet<QString> m_shared;
    // ASCII texts by their stored bytes, found with no string made.
    QHash<QByteArray, QString> m_sharedAscii;
    // Per column the texts seen lately, by a hash of their bytes: a few
    // profiles' texts alternate from row to row.
    QList<QString> m_recent;
    QList<QString> m_last;
};

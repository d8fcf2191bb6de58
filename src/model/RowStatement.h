#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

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
    // integers, reals, blobs (byte arrays) and null.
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
    // A value as the Qt driver reads it; a text shared as sharedText() shares it.
    QVariant sharedValue(int column);
    // The stored bytes of a text value that is all ASCII, valid until the next
    // row, with no string made; false for any other value (read those through
    // text()).
    bool asciiText(int column, QByteArrayView *bytes) const;

private:
    QVariant variant(int column) const;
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

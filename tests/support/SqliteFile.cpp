/*
 * Runs one SQL statement per call on an SQLite file. select() and exec() each hand a lambda to
 * withConnection(), which opens a connection under a fresh name, and both go through run() to
 * prepare, bind and execute. No connection outlives its call.
 */
#include "SqliteFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace {

template<typename Fn> auto withConnection(const QString &file, Fn fn)
{
    const QString name = QStringLiteral("inspect-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Value-initialised, so a file that does not open gives no rows from select() and false from
    // exec().
    decltype(fn(std::declval<QSqlDatabase &>())) result{};
    {
        // The handle lives in this inner block because removeDatabase() wants every QSqlDatabase
        // of that name gone first; fn's queries have ended by then too.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (db.open())
            result = fn(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql)) {
        qWarning().noquote() << "Cannot prepare" << sql << ":" << query.lastError().text();
        return false;
    }
    // Positional binding: the first value goes to the first placeholder of the statement, and so
    // on.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning().noquote() << "Cannot run" << sql << ":" << query.lastError().text();
        return false;
    }
    return true;
}

} // namespace

QList<QVariantList> SqliteFile::select(const QString &file, const QString &sql, const QVariantList &values)
{
    return withConnection(file, [&](QSqlDatabase &db) {
        QList<QVariantList> rows;
        QSqlQuery query(db);
        if (!run(query, sql, values))
            return rows;
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            rows.append(row);
        }
        return rows;
    });
}

bool SqliteFile::exec(const QString &file, const QString &sql, const QVariantList &values)
{
    return withConnection(file, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        return run(query, sql, values);
    });
}

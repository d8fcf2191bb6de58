#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Reads and writes an SQLite file through a connection of its own, opened and
// removed for each call, so tests can look at what a store wrote or prepare rows
// before the store opens the file.
namespace SqliteFile {

// The rows of a query, each as its values in column order; empty when the file
// cannot be opened or the query fails.
QList<QVariantList> select(const QString &file, const QString &sql, const QVariantList &values = {});
// Runs one statement with bound values; false (and a warning) when it fails.
bool exec(const QString &file, const QString &sql, const QVariantList &values = {});

} // namespace SqliteFile

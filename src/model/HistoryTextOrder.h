#pragma once

#include <QLatin1String>
#include <QString>

struct sqlite3;

// The order of texts in the history tables when the user sorts them by a
// column: the user's locale order, in which a profile text holding a word
// around an at sign ("name@host") goes by that word alone. A table sorted in
// memory and one whose statement reads its rows in that order give the same
// order, because both compare here.
namespace HistoryTextOrder {

// Negative, zero or positive as `left` goes before, with or after `right` in
// the table column `column`.
int compare(int column, const QString &left, const QString &right);

// The name of the collation that orders the texts of table column `column` so
// in a statement, on a connection that registerOn() has prepared.
QLatin1String collation(int column);

// Makes the collations known to the connection. False when SQLite refused;
// the reason is logged.
bool registerOn(sqlite3 *db);

} // namespace HistoryTextOrder

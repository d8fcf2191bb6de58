#pragma once

#include <QHash>
#include <QStringList>

class SqlDb;

// The customised order of the profile list and of each profile's keywords.
namespace ListOrder {

// Stores each profile's position in `profileOrder` as its sort id and, for the
// profile at position i, each keyword's position in keywordOrders[i] as that
// keyword's sort id; a position without an entry keeps its keywords' ids. One
// transaction: false when a write failed, and then nothing is kept.
bool write(SqlDb *db, const QStringList &profileOrder, const QHash<int, QStringList> &keywordOrders);

} // namespace ListOrder

#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The order of texts in the history tables when the user sorts them by a
// column: the user's locale order, in which a profile text holding a word
// around an at sign ("name@host") goes by that word alone. A table sorted in
// memory and one that orders a long history ahead of reading it give the same
// order, because both compare here.
namespace HistoryTextOrder {

// Negative, zero or positive as `left` goes before, with or after `right` in
// the table column `column`.
int compare(int column, const QString &left, const QString &right);

// Each text's place in the column's order (0 first); texts the order holds
// equal share a place. Each text is made ready for comparing once, so a
// history's thousands of result URLs sort fast.
std::vector<int> places(int column, const QStringList &texts);

} // namespace HistoryTextOrder

#pragma once

#include <QColor>
#include <QString>

class SummaryTableItem;

// The cells of one engine result in the summary table, and the keyword cell's
// update icon. Ranks are coded as everywhere: a position from 1, 0 not found
// within the result depth, -1 the check failed.
namespace SummaryCells {

// The rank bands of the summary table: 1 to 10, 11 to 30, everything else.
QColor bandColor(int rank);

// The newest rank R on the result depth N. In the normal display the cell
// gets its band's background; a not-found or failed rank then gets white,
// and a failed one the notice icon, left alignment and its tool tip. The
// change display leaves colours and icon out.
SummaryTableItem *rankCell(int rank, int depth, bool changeDisplay);

// The change of the newest rank R against the comparison rank P, given the
// previous rank L and the result depth N: "-d" in red when it got worse or
// dropped out, "+d" in green when it got better or was newly found, "0" when
// either side failed or nothing changed, and "X" whenever the previous check
// found nothing or failed. Bold unless it reads "0".
SummaryTableItem *changeCell(int rank, int previous, int comparison, int depth);

// The best rank as the database gives it; empty when there is none.
SummaryTableItem *bestCell(const QString &best);

// The extra-information cell, centred.
SummaryTableItem *extraInfoCell(const QString &text);

// The keyword cell's icon for A results updated today out of E: all, some or
// none; empty when A exceeds E.
QString updateIconPath(int updatedToday, int all);

} // namespace SummaryCells

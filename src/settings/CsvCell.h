#pragma once

#include <QString>
#include <QStringView>

// Text cells of the CSV files a person opens in a spreadsheet: the reports
// and the profile list export write theirs through here.
//
// A spreadsheet runs a cell that starts with "=", "+", "-", "@", a tab or a CR
// as a formula, and one that separates cells by ";" (usual where "," is the
// decimal mark) or by tab splits a text there. So a text that starts like a
// formula, or any of whose ";"- or tab-separated parts does, gets a leading
// "'", and a text that holds ",", a double quote, ";", a tab, LF or CR is
// enclosed in double quotes, its own quotes doubled (RFC 4180).
namespace CsvCell {

// True when the text, or a part of it after a ";" or a tab, starts like a
// formula.
bool startsLikeFormula(QStringView text);

// The text enclosed in quotes when it holds a separator, a quote or a line
// break; as it is otherwise. For numbers and other texts that are no formula.
QString quoted(const QString &text);

// A report's text cell: "'" first when it starts like a formula, then quoted.
QString text(const QString &text);

// A cell that is read back with readBack: as text(), and a text that itself
// begins with "'" gets one more, so that no text is mistaken for another.
QString readable(const QString &text);

// The text a readable() cell was written from, for a cell taken out of its
// line whole. A quoted cell is taken out of its quotes only when readable()
// would have quoted what is inside, and a "'" is dropped only when readable()
// would have given it to the rest; any other cell stays as it is.
QString readBack(const QString &cell);

} // namespace CsvCell

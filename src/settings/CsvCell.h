#pragma once

#include <QString>
#include <QStringView>

// Text cells of the CSV files a person opens in a spreadsheet: the reports
// and the profile list export write theirs through here.
//
// A spreadsheet runs a cell that starts with "=", "+", "-", "@", a tab or a CR
// as a formula. One that separates cells by ";" (usual where "," is the
// decimal mark) or by tab splits a text there, and, as it honours a double
// quote only where one starts its cell, also inside the quotes of a later
// column, where it may end a line at a line break too. So every part of a
// text that may start a cell (the text's start, and what follows a ";", a tab,
// an LF or a CR) and starts like a formula gets a "'" before it; in a later
// part that counts past the double quotes it begins with, which such a reader
// drops. A text that holds ",", a double quote, ";", a tab, LF or CR is
// enclosed in double quotes, its own quotes doubled (RFC 4180).
namespace CsvCell {

// The text enclosed in quotes when it holds a separator, a quote or a line
// break; as it is otherwise. For numbers and other texts that are no formula.
QString quoted(const QString &text);

// A report's text cell: "'" before each part that starts like a formula,
// then quoted.
QString text(const QString &text);

// A cell that is read back with readBack: as text(), and a part that itself
// begins with "'" gets one more, so that no text is mistaken for another.
QString readable(const QString &text);

// The text a readable() cell was written from, for a cell taken out of its
// line whole. A quoted cell is taken out of its quotes only when readable()
// would have quoted what is inside, and a "'" that begins a part is dropped
// only when readable() would have put it before the rest of that part, or,
// as earlier exports marked texts, when it begins the text and a later part
// starts like a formula; any other cell stays as it is.
QString readBack(const QString &cell);

} // namespace CsvCell

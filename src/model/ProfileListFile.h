#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QIODevice;
class SqlDb;

// The profile list file of the profile import (CSV or plain text): one profile
// per line, its site URL and then its keywords, all separated by commas. Every
// comma separates fields, also inside double quotes.
//
// The export writes each field as a spreadsheet must show it as text, also
// one that splits it at ";" (CsvCell::readable), and the reader takes such a
// cell back to the text it was written from (CsvCell::readBack): '=1 reads as
// =1, ''x as 'x, "a;'=1" as a;=1, "a;''x" as a;'x, and a cell in double quotes
// that holds ";" or a doubled quote loses its quotes. Cells the export never
// writes ('x, a cell in quotes without ";") read as they are, so hand-written
// files keep their quotes.
//
// Lines end at LF (a CR before it is white space); white space runs inside a
// field become one blank and blank fields are dropped. A U+FEFF that starts a
// line or field (files saved with a mark and joined) is dropped, as the
// database would drop it on storing. The URL is normalised by listUrl. Lines
// naming a URL already listed add their keywords to that first entry, so
// nothing of the file is lost; a keyword already in an entry is not added
// again.
namespace ProfileListFile {

using Entry = QPair<QString, QStringList>; // URL, keywords

// The URL as a list holds it, the same on reading and writing: blanks
// simplified, then every trailing "/" and blank removed, so reading what was
// written gives the same URL again.
QString listUrl(const QString &url);

QList<Entry> parse(const QString &text);

// Writes every profile of the database in the form parse reads, URLs (as
// listUrl gives them) and each profile's keywords sorted by code units, lines
// ended by LF, UTF-8 without a byte-order mark. A field that a spreadsheet
// would take for a formula or split is written as parse takes it, blanks
// simplified, and marked as above; a comma in a URL or keyword still parts it,
// as parse would. A profile whose URL is nothing but slashes and blanks cannot
// be read back and is left out. False when writing failed.
bool write(SqlDb *db, QIODevice *device);

} // namespace ProfileListFile

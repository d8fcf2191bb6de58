#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reads CSV as RFC 4180 writes it: fields separated by commas, a quoted field
// may hold commas, line breaks and doubled quotes, records end in LF or CR LF.
// Strict: a quote inside an unquoted field, text after a closing quote or an
// unclosed quote makes the read fail.
namespace CsvReader {

// The records of UTF-8 text; false with the reason in `error` when the text
// is not well-formed. `separators` are the characters that end a field, as a
// spreadsheet may be told to take ";" or tab besides ",".
bool read(const QByteArray &utf8, QList<QStringList> *records, QString *error = nullptr, QStringView separators = u",");

// The cells a spreadsheet makes of UTF-8 text when told to separate them by
// `separator`. A double quote opens a quoted text only where it starts a cell
// (what follows its closing quote up to the next separator is added as it is);
// anywhere else it is an ordinary character, so a reader that is out of step
// with the writer's quotes splits inside them. Lines end at LF, CR LF or CR
// outside quoted text. Any text can be read so.
QList<QStringList> readAsSpreadsheet(const QByteArray &utf8, QChar separator);

// The cells of `records` that a spreadsheet would take for a formula: those
// that start with "=", "+", "-", "@", a tab or a CR, except whole numbers
// such as "-3".
QStringList formulaCells(const QList<QStringList> &records);

} // namespace CsvReader

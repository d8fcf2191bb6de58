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

} // namespace CsvReader

#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QIODevice;
class SqlDb;

// The profile list file of the profile import (CSV or plain text): one profile
// per line, its site URL and then its keywords, all separated by commas. There
// is no quoting: a double quote is an ordinary character and every comma
// separates fields.
//
// Lines end at LF (a CR before it is white space); white space runs inside a
// field become one blank and blank fields are dropped. The URL is trimmed and
// loses one trailing "/". Lines naming a URL already listed add their keywords
// to that first entry, so nothing of the file is lost; a keyword already in an
// entry is not added again.
namespace ProfileListFile {

using Entry = QPair<QString, QStringList>; // URL, keywords

QList<Entry> parse(const QString &text);

// Writes every profile of the database in the form parse reads, URLs and each
// profile's keywords sorted by code units, lines ended by LF, UTF-8 without a
// byte-order mark. False when writing failed.
bool write(SqlDb *db, QIODevice *device);

} // namespace ProfileListFile

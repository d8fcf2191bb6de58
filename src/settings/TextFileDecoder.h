#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Decodes plain text files that users bring in (keyword lists, profile lists).
// A byte-order mark selects its encoding (UTF-8, UTF-16 or UTF-32, either
// byte order) and is dropped; without one, bytes that are valid UTF-8 are read
// as UTF-8 and anything else as Windows-1252, the code page such files were
// written in on the desktops they come from. Decoding never fails: every byte
// becomes some character, and the result is only ever used as text.
namespace TextFileDecoder {

QString decode(const QByteArray &bytes);

// The decoded text split into lines at line feeds, a carriage return before a
// feed (or a lone one at the end) removed. A final line feed ends the last
// line and adds no empty line.
QStringList lines(const QByteArray &bytes);

enum class ReadResult { Read, Unreadable, TooLarge, NotText };

// Reads a whole file of at most `maxBytes` bytes as lines. A file that holds a
// NUL character once decoded is a binary file, not text. `lines` is set only
// when the answer is Read.
ReadResult readLines(const QString &path, qint64 maxBytes, QStringList *lines);

} // namespace TextFileDecoder

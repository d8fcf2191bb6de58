#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>

class QStringDecoder;
class QTextCodec;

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
// line and adds no empty line. A U+FEFF that starts a line (files saved with
// a mark and joined) is dropped: the database would drop it on storing, and a
// line must compare as it will be stored.
QStringList lines(const QByteArray &bytes);

// The most a list file (keywords, profiles, proxies) may hold: far above any
// real list, while a larger file would take the memory and stall the window.
constexpr qint64 kMaxListFileBytes = 16 * 1024 * 1024;

enum class ReadResult { Read, Unreadable, TooLarge, NotText };

// Reads a whole file of at most `maxBytes` bytes; its size is checked before
// reading, so a huge file is never held in memory. `bytes` is set only when
// the answer is Read (never NotText).
ReadResult readBytes(const QString &path, qint64 maxBytes, QByteArray *bytes);

// Reads a whole file of at most `maxBytes` bytes as lines. A file that holds a
// NUL character once decoded is a binary file, not text. `lines` is set only
// when the answer is Read.
ReadResult readLines(const QString &path, qint64 maxBytes, QStringList *lines);

// Reads a file piece by piece and decodes it as decode() decodes the whole of
// it, so a large file is never held in memory. Without a byte-order mark the
// file is read twice: first only to learn whether all of it is valid UTF-8.
// One decoder runs across all pieces, so a character cut at a piece's end and
// a U+FEFF that starts a piece come out as in the whole; only the mark at the
// start of the file is dropped.
class FileReader
{
public:
    explicit FileReader(const QString &path);
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // False when the file cannot be opened or read.
    bool open();
    // The text of the next piece (about a megabyte of the file); false at the
    // end, or when reading failed.
    bool next(QString *text);
    // Reading stopped before the end of the file.
    bool failed() const { return m_failed; }

private:
    enum class Mode { Marked, Utf8, Windows1252 };

    // The next chunk with what the last one left over; false at the end.
    bool readChunk(QByteArray *chunk);

    QFile m_file;
    Mode m_mode = Mode::Utf8;
    std::unique_ptr<QStringDecoder> m_decoder;
    QTextCodec *m_codec = nullptr;
    QByteArray m_carry;
    bool m_first = true;
    bool m_failed = false;
};

} // namespace TextFileDecoder

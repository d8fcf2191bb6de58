#include "TextFileDecoder.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextCodec>

namespace {

// The encoding a byte-order mark at the start selects.
std::optional<QStringConverter::Encoding> markedEncoding(const QByteArray &bytes)
{
    // encodingForData also guesses UTF-16/32 from zero bytes without a mark;
    // only a real mark may select those.
    const bool hasMark = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                         bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
    return hasMark ? QStringConverter::encodingForData(bytes) : std::nullopt;
}

// The length of `bytes` without a last UTF-8 sequence that may go on in the
// next chunk: a chunk cut there decodes alone as it would in the whole.
qsizetype completeUtf8(const QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype i = size - 1; i >= 0 && i >= size - 4; --i) {
        const auto byte = uchar(bytes.at(i));
        if ((byte & 0xC0) != 0x80)
            return byte < 0x80 ? size : i;
    }
    return size;
}

constexpr qint64 kChunkBytes = 1 << 20;

// The decoder keeps a mark as U+FEFF, and the caller drops the one at the
// start of the file: Qt would drop one at the start of every decode call of a
// stateless decoder, and a second one after the mark is text.
constexpr QStringConverter::Flags kMarkedFlags{QStringConverter::Flag::ConvertInvalidToNull |
                                               QStringConverter::Flag::ConvertInitialBom};

QString withoutLeadingMarks(QString line)
{
    qsizetype marks = 0;
    while (marks < line.size() && line.at(marks) == QChar(QChar::ByteOrderMark))
        ++marks;
    return marks == 0 ? line : line.mid(marks);
}

} // namespace

namespace TextFileDecoder {

QString decode(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> marked = markedEncoding(bytes);
    if (marked) {
        QStringDecoder decoder(*marked, kMarkedFlags);
        QString text = decoder.decode(bytes);
        text.remove(0, 1); // the mark; a U+FEFF after it is text
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    if (QTextCodec *codec = QTextCodec::codecForName("windows-1252"))
        return codec->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}

QStringList lines(const QByteArray &bytes)
{
    QString text = decode(bytes);
    if (text.isEmpty())
        return QStringList();
    QStringList result = text.split(QLatin1Char('\n'));
    if (result.last().isEmpty())
        result.removeLast();
    for (QString &line : result) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line = withoutLeadingMarks(line);
    }
    return result;
}

ReadResult readBytes(const QString &path, qint64 maxBytes, QByteArray *result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    // Checked before reading, so a huge file is never held in memory.
    if (file.size() > maxBytes)
        return ReadResult::TooLarge;
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return ReadResult::Unreadable;
    if (bytes.size() > maxBytes)
        return ReadResult::TooLarge;
    *result = std::move(bytes);
    return ReadResult::Read;
}

ReadResult readLines(const QString &path, qint64 maxBytes, QStringList *result)
{
    QByteArray bytes;
    const ReadResult read = readBytes(path, maxBytes, &bytes);
    if (read != ReadResult::Read)
        return read;
    QStringList text = lines(bytes);
    for (const QString &line : std::as_const(text)) {
        if (line.contains(QChar(0)))
            return ReadResult::NotText;
    }
    *result = std::move(text);
    return ReadResult::Read;
}

FileReader::FileReader(const QString &path)
    : m_file(path)
{}

FileReader::~FileReader() = default;

bool FileReader::readChunk(QByteArray *chunk)
{
    if (m_file.atEnd() && m_carry.isEmpty())
        return false;
    *chunk = m_carry + m_file.read(kChunkBytes);
    m_carry.clear();
    if (m_file.error() != QFileDevice::NoError) {
        m_failed = true;
        return false;
    }
    return !chunk->isEmpty();
}

bool FileReader::open()
{
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const std::optional<QStringConverter::Encoding> marked = markedEncoding(m_file.peek(4));
    if (marked) {
        m_mode = Mode::Marked;
        m_decoder = std::make_unique<QStringDecoder>(*marked, kMarkedFlags);
        return true;
    }

    // Is all of it UTF-8? The text made on the way is dropped.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QByteArray chunk;
    while (!utf8.hasError() && readChunk(&chunk)) {
        const qsizetype cut = m_file.atEnd() ? chunk.size() : completeUtf8(chunk);
        m_carry = chunk.mid(cut);
        // Decoding happens when the result becomes a string.
        const QString dropped = utf8.decode(QByteArrayView(chunk).first(cut));
    }
    if (m_failed || !m_file.seek(0))
        return false;
    m_carry.clear();
    if (utf8.hasError()) {
        m_mode = Mode::Windows1252;
        m_codec = QTextCodec::codecForName("windows-1252");
    } else {
        // Kept across pieces; all of it is valid, so nothing is left over at
        // the end. No mark here, so a U+FEFF at the start is text.
        m_mode = Mode::Utf8;
        m_decoder = std::make_unique<QStringDecoder>(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    }
    return true;
}

bool FileReader::next(QString *text)
{
    QByteArray chunk;
    if (!readChunk(&chunk))
        return false;
    switch (m_mode) {
    case Mode::Marked:
        *text = m_decoder->decode(chunk);
        if (m_first)
            text->remove(0, 1); // the mark
        break;
    case Mode::Utf8:
        *text = m_decoder->decode(chunk);
        break;
    case Mode::Windows1252:
        *text = m_codec ? m_codec->toUnicode(chunk) : QString::fromLatin1(chunk);
        break;
    }
    m_first = false;
    return true;
}

} // namespace TextFileDecoder

#include "TextFileDecoder.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextCodec>

namespace TextFileDecoder {

QString decode(const QByteArray &bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    // encodingForData also guesses UTF-16/32 from zero bytes without a mark;
    // only a real mark may select those.
    const bool hasMark = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
                         bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4));
    if (marked && hasMark) {
        QStringDecoder decoder(*marked, QStringConverter::Flag::ConvertInvalidToNull);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(QChar::ByteOrderMark)))
            text.remove(0, 1);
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
    }
    return result;
}

ReadResult readLines(const QString &path, qint64 maxBytes, QStringList *result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Unreadable;
    // Checked before reading, so a huge file is never held in memory.
    if (file.size() > maxBytes)
        return ReadResult::TooLarge;
    const QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return ReadResult::Unreadable;
    if (bytes.size() > maxBytes)
        return ReadResult::TooLarge;
    QStringList read = lines(bytes);
    for (const QString &line : std::as_const(read)) {
        if (line.contains(QChar(0)))
            return ReadResult::NotText;
    }
    *result = std::move(read);
    return ReadResult::Read;
}

} // namespace TextFileDecoder

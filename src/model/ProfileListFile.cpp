#include "ProfileListFile.h"

#include "SqlDb.h"
#include "platform/Logging.h"
#include "settings/CsvCell.h"

#include <QHash>
#include <QIODevice>
#include <QTextStream>

#include <algorithm>

namespace {

// A field simplified, without the U+FEFF marks (and blanks) it starts with.
QString fieldText(const QString &piece)
{
    QString field = piece.simplified();
    while (field.startsWith(QChar(QChar::ByteOrderMark)))
        field = field.mid(1).simplified();
    return field;
}

// The fields of a text as parse takes them apart, each written as a cell a
// spreadsheet shows as text. A piece that needs nothing of that, and whose
// field neither, stays as it is; any other is written as its field, whose
// blanks parse would simplify anyway, so no tab is left to split it.
QString cells(const QString &text)
{
    QStringList cells;
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString field = fieldText(piece);
        if (field.isEmpty())
            continue;
        const QString cell = CsvCell::readable(field);
        cells.append(cell == field && CsvCell::readable(piece) == piece ? piece : cell);
    }
    return cells.join(QLatin1Char(','));
}

} // namespace

namespace ProfileListFile {

QString listUrl(const QString &url)
{
    QString text = fieldText(url);
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == QLatin1Char('/') || text.at(end - 1) == QLatin1Char(' ')))
        --end;
    text.truncate(end);
    return text;
}

QList<Entry> parse(const QString &text)
{
    QList<Entry> entries;
    QHash<QString, qsizetype> entryOfUrl;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QStringList fields;
        for (const QString &piece : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString field = fieldText(CsvCell::readBack(fieldText(piece)));
            if (!field.isEmpty())
                fields.append(field);
        }
        if (fields.isEmpty())
            continue;
        const QString url = listUrl(fields.takeFirst());
        if (url.isEmpty())
            continue;

        auto found = entryOfUrl.constFind(url);
        if (found == entryOfUrl.constEnd()) {
            found = entryOfUrl.insert(url, entries.size());
            entries.append(Entry(url, QStringList()));
        }
        QStringList &keywords = entries[*found].second;
        for (const QString &keyword : std::as_const(fields)) {
            if (!keywords.contains(keyword))
                keywords.append(keyword);
        }
    }
    return entries;
}

bool write(SqlDb *db, QIODevice *device)
{
    QTextStream out(device);
    out.setEncoding(QStringConverter::Utf8);
    out.setGenerateByteOrderMark(false);
    // (URL as written, URL as stored), in the order of the written URLs.
    QList<QPair<QString, QString>> urls;
    for (const QString &url : db->getProfileUrls()) {
        const QString written = listUrl(url);
        if (!written.isEmpty())
            urls.append({written, url});
    }
    std::sort(urls.begin(), urls.end());
    for (const auto &[written, stored] : std::as_const(urls)) {
        QStringList keywords = db->getKeywordNames(stored);
        std::sort(keywords.begin(), keywords.end());
        out << cells(written) << QLatin1Char(',') << cells(keywords.join(QLatin1Char(','))) << QLatin1Char('\n');
    }
    out.flush();
    if (out.status() != QTextStream::Ok) {
        qCWarning(lcDb).noquote() << "Cannot write the profile list:" << device->errorString();
        return false;
    }
    return true;
}

} // namespace ProfileListFile

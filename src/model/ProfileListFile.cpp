#include "ProfileListFile.h"

#include "SqlDb.h"
#include "platform/Logging.h"

#include <QHash>
#include <QIODevice>
#include <QTextStream>

#include <algorithm>

namespace ProfileListFile {

QList<Entry> parse(const QString &text)
{
    QList<Entry> entries;
    QHash<QString, qsizetype> entryOfUrl;
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QStringList fields;
        for (const QString &piece : line.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString field = piece.simplified();
            if (!field.isEmpty())
                fields.append(field);
        }
        if (fields.isEmpty())
            continue;
        QString url = fields.takeFirst();
        if (url.endsWith(QLatin1Char('/')))
            url.chop(1);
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
    QStringList urls = db->getProfileUrls();
    std::sort(urls.begin(), urls.end());
    for (const QString &url : std::as_const(urls)) {
        QStringList keywords = db->getKeywordNames(url);
        std::sort(keywords.begin(), keywords.end());
        out << url << QLatin1Char(',') << keywords.join(QLatin1Char(',')) << QLatin1Char('\n');
    }
    out.flush();
    if (out.status() != QTextStream::Ok) {
        qCWarning(lcDb).noquote() << "Cannot write the profile list:" << device->errorString();
        return false;
    }
    return true;
}

} // namespace ProfileListFile

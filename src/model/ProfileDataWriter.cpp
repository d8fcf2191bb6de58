#include "ProfileDataWriter.h"

#include "RowStatement.h"
#include "SqlDb.h"
#include "platform/Logging.h"
#include "settings/Utilities.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTextStream>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Writes each result row of one query as a row statement of `table`, the
// values in the order of `columns`. Returns the number of rows written.
int writeRows(QTextStream &out, RowStatement &query, const QString &table, const QStringList &columns)
{
    if (!query.isValid() || columns.isEmpty())
        return 0;
    const QString head = QLatin1String("insert or ignore into ") + table + QLatin1String(" (\"") +
                         columns.join(QLatin1String("\", \"")) + QLatin1String("\") values (");
    std::vector<int> indices;
    indices.reserve(columns.size());
    for (const QString &name : columns) {
        const QByteArray latin = name.toLatin1();
        indices.push_back(query.column(QLatin1String(latin)));
    }
    int written = 0;
    while (query.next()) {
        out << head;
        for (size_t i = 0; i < indices.size(); ++i) {
            if (i > 0)
                out << QLatin1String(", ");
            out << ProfileDataWriter::quoted(query.text(indices[i]));
        }
        out << QLatin1String(");\r\n");
        ++written;
    }
    query.reset();
    return written;
}

// A table's columns as the database names them, without the first (id).
QStringList withoutFirst(QStringList columns)
{
    if (!columns.isEmpty())
        columns.removeFirst();
    return columns;
}

} // namespace

ProfileDataWriter::ProfileDataWriter(const Request &request)
    : m_request(request)
{}

QString ProfileDataWriter::filePath() const
{
    QString base;
    if (m_request.allProfiles) {
        base = QStringLiteral("All Profiles");
    } else {
        // The dots match any character, as the file names of older versions did.
        static const QRegularExpression prefixes(QStringLiteral("(?:http://|www.|http://www.)?"),
                                                 QRegularExpression::CaseInsensitiveOption);
        base = slashesToUnderscores(QString(m_request.selected).remove(prefixes));
    }
    base += QLatin1Char('[') + m_request.start.toString(kDayFormat) + QLatin1String("]-[") +
            m_request.end.toString(kDayFormat) + QLatin1Char(']');
    return QStringLiteral("%1/%2.pd").arg(m_request.folder, base);
}

QStringList ProfileDataWriter::profilesToWrite() const
{
    if (m_request.allProfiles)
        return m_request.profiles;
    return {m_request.selected};
}

QString ProfileDataWriter::startBound() const
{
    return m_request.start.toString(kDayFormat);
}

QString ProfileDataWriter::endBound() const
{
    return m_request.end.addDays(1).toString(kDayFormat);
}

QString ProfileDataWriter::quoted(const QString &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    QString text = value;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

bool ProfileDataWriter::write(SqlDb *db, QIODevice *device, const NoDataInWindow &noDataInWindow) const
{
    QTextStream out(device);
    out.setEncoding(QStringConverter::Utf8);
    out.setGenerateByteOrderMark(false);

    const QStringList projectColumns = withoutFirst(db->getProjectsColumns());
    const QStringList keywordColumns = withoutFirst(db->getKeywordsColumns());
    const QStringList engineColumns = withoutFirst(db->getEnginesColumns());

    sqlite3 *handle = RowStatement::handleOf(db->database());
    RowStatement projects(handle, QStringLiteral("SELECT * FROM projects WHERE pro_url=?"));
    RowStatement keywords(handle, QStringLiteral("SELECT * FROM keywords WHERE pro_id=?"));
    RowStatement allRanks(handle, QStringLiteral("SELECT * FROM engines WHERE pro_url=?"));
    RowStatement windowRanks(handle,
                             QStringLiteral("SELECT * FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=?"));
    const QString start = startBound();
    const QString end = endBound();

    out << QLatin1String("BEGIN TRANSACTION;\r\n");
    for (const QString &url : profilesToWrite()) {
        projects.bind({url});
        writeRows(out, projects, QStringLiteral("projects"), projectColumns);
        keywords.bind({url});
        writeRows(out, keywords, QStringLiteral("keywords"), keywordColumns);

        bool whole = m_request.allProfiles;
        if (!whole) {
            windowRanks.bind({url, start, end});
            if (writeRows(out, windowRanks, QStringLiteral("engines"), engineColumns) == 0) {
                if (noDataInWindow)
                    noDataInWindow(start, end);
                whole = true;
            }
        }
        if (whole) {
            allRanks.bind({url});
            writeRows(out, allRanks, QStringLiteral("engines"), engineColumns);
        }
    }
    out << QLatin1String("COMMIT;\r\n");
    out.flush();
    if (out.status() != QTextStream::Ok) {
        qCWarning(lcDb).noquote() << "Cannot write profile data:" << device->errorString();
        return false;
    }
    return true;
}

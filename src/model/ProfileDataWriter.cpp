#include "ProfileDataWriter.h"

#include "RowStatement.h"
#include "SqlDb.h"
#include "platform/Logging.h"
#include "settings/FileNameFit.h"
#include "settings/Utilities.h"

#include <QIODevice>
#include <QRegularExpression>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Appends a value as quoted() gives it, without a string of its own.
template<typename Text, typename View> void appendQuoted(Text &line, View value)
{
    line += '\'';
    qsizetype from = 0;
    for (qsizetype quote = value.indexOf('\''); quote >= 0; quote = value.indexOf('\'', from)) {
        line += value.sliced(from, quote + 1 - from);
        line += '\'';
        from = quote + 1;
    }
    line += value.sliced(from);
    line += '\'';
}

// UTF-8 text written to the device in blocks; the first failure is kept.
class Output
{
public:
    explicit Output(QIODevice *device)
        : m_device(device)
    {
        m_block.reserve(kBlock + 4096);
    }

    QByteArray &block() { return m_block; }
    // Writes the block once it is full, or with `all` whatever it holds.
    void flush(bool all = false)
    {
        if (m_block.size() < (all ? 1 : kBlock))
            return;
        m_ok = m_ok && m_device->write(m_block) == m_block.size();
        m_block.resize(0); // keeps its capacity
    }
    bool isOk() const { return m_ok; }

private:
    static constexpr qsizetype kBlock = 1 << 16;
    QIODevice *m_device;
    QByteArray m_block;
    bool m_ok = true;
};

// Writes each result row of one query as a row statement of `table`, the
// values in the order of `columns`. Returns the number of rows written.
int writeRows(Output &out, RowStatement &query, const QString &table, const QStringList &columns)
{
    if (!query.isValid() || columns.isEmpty())
        return 0;
    const QByteArray head = (QLatin1String("insert or ignore into ") + table + QLatin1String(" (\"") +
                             columns.join(QLatin1String("\", \"")) + QLatin1String("\") values ("))
                                .toUtf8();
    std::vector<int> indices;
    indices.reserve(columns.size());
    for (const QString &name : columns) {
        const QByteArray latin = name.toLatin1();
        indices.push_back(query.column(QLatin1String(latin)));
    }
    QByteArray &block = out.block();
    int written = 0;
    while (query.next()) {
        block += head;
        for (size_t i = 0; i < indices.size(); ++i) {
            if (i > 0)
                block += ", ";
            // Most values (times, URLs, entries, ranks) are stored ASCII and
            // go out as they are; the rest as the text the reader gets back.
            QByteArrayView ascii;
            if (query.asciiText(indices[i], &ascii)) {
                appendQuoted(block, ascii);
                continue;
            }
            const QString value = query.text(indices[i]);
            if (value.isNull())
                block += "NULL";
            else
                appendQuoted(block, QByteArrayView(value.toUtf8()));
        }
        block += ");\r\n";
        ++written;
        out.flush();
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
    const QString period = QLatin1Char('[') + m_request.start.toString(kDayFormat) + QLatin1String("]-[") +
                           m_request.end.toString(kDayFormat) + QLatin1Char(']');
    const auto nameFor = [&](const QString &site) -> QString { return site + period + QLatin1String(".pd"); };
    if (m_request.allProfiles) {
        const QString all = QStringLiteral("All Profiles");
        return m_request.folder + QLatin1Char('/') + FileNameFit::fitSite(all, all, nameFor);
    }
    const auto siteOf = [](const QString &url) {
        // Only a literal "www." goes: "wwwX" is part of another site's name.
        static const QRegularExpression prefixes(QStringLiteral("(?:http://|www\\.|http://www\\.)?"),
                                                 QRegularExpression::CaseInsensitiveOption);
        return slashesToUnderscores(QString(url).remove(prefixes));
    };
    return m_request.folder + QLatin1Char('/') +
           FileNameFit::profileName(m_request.selected, m_request.oldestFirst, siteOf, nameFor);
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
    QString text;
    appendQuoted(text, QStringView(value));
    return text;
}

bool ProfileDataWriter::write(SqlDb *db, QIODevice *device, const NoDataInWindow &noDataInWindow) const
{
    Output out(device);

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

    out.block() += "BEGIN TRANSACTION;\r\n";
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
    out.block() += "COMMIT;\r\n";
    out.flush(true);
    if (!out.isOk()) {
        qCWarning(lcDb).noquote() << "Cannot write profile data:" << device->errorString();
        return false;
    }
    return true;
}

// The CSV reports: the basic layout with changes, and the rank history.

#include "ReportCore.h"

#include "RankReferences.h"
#include "ReportDays.h"
#include "ReportTrace.h"
#include "model/EngineItem.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/CsvCell.h"
#include "settings/ProgramOptions.h"

#include <QIODevice>

namespace {

// Writes two CSV reports to a device the caller supplies: the basic layout with rank changes, and
// the rank history. Both fetch their records through csvRows, drop ranks outside rankTop to
// rankBottom, and pass cells in column order to a CsvWriter, which joins them into lines and hands
// blocks of UTF-8 to writeAll. A failed write stops the row loop, and the last flush gives the
// result of the whole report.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Lines of fields, each field followed by ",", each line by LF, handed to
// the sink as UTF-8 in blocks; the first failed write ends the output.
class CsvWriter
{
public:
    using Sink = std::function<bool(const QByteArray &)>;

    explicit CsvWriter(Sink sink)
        : m_sink(std::move(sink))
    {}

    // A text cell. Keywords, extra texts, profile and result URLs come from
    // other people's files and from engine pages; a spreadsheet must show
    // them as text, never run them (CsvCell).
    void field(const QString &text) { append(CsvCell::text(text)); }
    // A number or a change ("-3", "N") as it is.
    void number(int value) { this->value(QString::number(value)); }
    // For text the program makes itself, such as "-3" or "N": it is quoted but skips
    // CsvCell::text, which field() uses for outside text.
    void value(const QString &text) { append(CsvCell::quoted(text)); }
    void endLine()
    {
        m_line += QLatin1Char('\n');
        m_buffer += m_line.toUtf8();
        m_line.clear();
        // Checked only after a whole line, so a block can exceed 64 KiB by part of a line but
        // never ends inside one.
        if (m_buffer.size() >= kBlock)
            flush();
    }
    // Needed once more after the last line, since endLine() sends only full blocks. After one
    // failure m_ok stays false and the sink is not called again.
    bool flush()
    {
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_sink(m_buffer);
        // Emptied after a failure too, so lines added later do not pile up.
        m_buffer.clear();
        return m_ok;
    }
    // Turns false only when a block has been refused; lines still in the buffer have not been
    // tried yet.
    bool ok() const { return m_ok; }

private:
    // Adds the cell as it stands, so callers must have quoted it already.
    void append(const QString &cell)
    {
        m_line += cell;
        m_line += QLatin1Char(',');
    }

    static constexpr qsizetype kBlock = 64 * 1024;
    Sink m_sink;
    QString m_line;
    QByteArray m_buffer;
    bool m_ok = true;
};

} // namespace

QList<EngineItem *> ReportCore::csvRows(QObject *owner)
{
    const QString from = startDate.toString(kDayFormat);
    // The day after endDate: an end of 2024-03-31 gives 2024-04-01, so that times during the last
    // day fall before the bound.
    const QString to = endDate.addDays(1).toString(kDayFormat);
    SqlDb *db = SqlDb::instance();
    if (allProfiles)
        return db->getAllRecordsInRange(from, to, owner);
    return db->getProfileRecordsInRange(profile ? profile->getUrl() : QString(), from, to, owner);
}

bool ReportCore::writeBasicCsv(QIODevice *out)
{
    m_error.clear();
    if (!allProfiles)
        POLLWICK_REPORT_TRACE("doExportBasicCSV");
    // Declared before the rows and kept to the end of the method, because the row pointers are
    // used until the last line is written.
    QObject owner;
    const QList<EngineItem *> rows = csvRows(&owner);
    const bool weekMonth = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();
    RankReferences references(startDate);
    CsvWriter csv([this, out](const QByteArray &bytes) { return writeAll(out, bytes); });

    QString site = QStringLiteral("All profiles");
    if (!allProfiles) {
        site = urlWithoutHttp(profile ? profile->getUrl() : QString());
        if (site.endsWith(QLatin1Char('/')))
            site.chop(1);
    }
    csv.field(tr("%1(%2)").arg(site, startDate.toString(kDayFormat)));
    csv.field(QString());
    csv.endLine();

    // The order of these headings must match the order of the cells in the row loop below.
    for (const char *label : {QT_TRANSLATE_NOOP("Report", "Keyword"), QT_TRANSLATE_NOOP("Report", "Search Engine"),
                              QT_TRANSLATE_NOOP("Report", "Area"), QT_TRANSLATE_NOOP("Report", "Rank"),
                              QT_TRANSLATE_NOOP("Report", "Change")})
        csv.field(tr(label));
    // The same two flags decide the optional cells of each row; heading and cells must change
    // together, or the columns shift.
    if (weekMonth) {
        csv.field(tr("Week Change"));
        csv.field(tr("Month Change"));
    }
    POLLWICK_REPORT_TRACE("doExportBasicCSV");
    if (exportExtraInfo)
        csv.field(tr("Extra Info"));
    csv.field(tr("URL"));
    csv.endLine();

    // A reference of -1 means there is no rank to compare with, and the cell reads "N" instead of
    // a number.
    const auto changeSince = [](int current, int reference) {
        return reference == -1 ? QStringLiteral("N") : QString::number(computeChange(current, reference));
    };
    for (const EngineItem *item : rows) {
        // Both ends count: with 1 to 30, rank 30 is written and 31 is not. A rank of -1 is dropped
        // unless rankTop is -1 or lower.
        if (item->nupRank < rankTop || item->nupRank > rankBottom)
            continue;
        csv.field(item->keyword);
        csv.field(item->engineName);
        csv.field(item->language);
        csv.number(item->nupRank);
        csv.number(computeChange(item->nupRank, item->lupRank));
        if (weekMonth) {
            csv.value(changeSince(item->nupRank, references.weekAgo(item)));
            csv.value(changeSince(item->nupRank, references.monthAgo(item)));
        }
        if (exportExtraInfo)
            csv.field(references.extra(item->profileUrl, item->keyword));
        csv.field(item->nupUrl);
        csv.endLine();
        if (!csv.ok())
            break;
    }
    // Sends the lines that did not fill a block, and returns false if an earlier block failed.
    return csv.flush();
}

// Has no title line, unlike the basic report: the headings come first, then one line for each
// record in range.
bool ReportCore::writeRankHistoryCsv(QIODevice *out)
{
    m_error.clear();
    QObject owner;
    const QList<EngineItem *> rows = csvRows(&owner);
    CsvWriter csv([this, out](const QByteArray &bytes) { return writeAll(out, bytes); });
    ReportDays days(dateFormat);
    for (const char *label :
         {QT_TRANSLATE_NOOP("Report", "Update Date"), QT_TRANSLATE_NOOP("Report", "Profile"),
          QT_TRANSLATE_NOOP("Report", "Keyword"), QT_TRANSLATE_NOOP("Report", "Search Engine"),
          QT_TRANSLATE_NOOP("Report", "Area"), QT_TRANSLATE_NOOP("Report", "Rank"), QT_TRANSLATE_NOOP("Report", "URL")})
        csv.field(tr(label));
    csv.endLine();

    for (const EngineItem *item : rows) {
        if (item->nupRank < rankTop || item->nupRank > rankBottom)
            continue;
        csv.field(days.of(item->nupTime));
        csv.field(item->profileUrl);
        csv.field(item->keyword);
        csv.field(item->engineName);
        csv.field(item->language);
        csv.number(item->nupRank);
        csv.field(item->nupUrl);
        csv.endLine();
        if (!csv.ok())
            break;
    }
    return csv.flush();
}

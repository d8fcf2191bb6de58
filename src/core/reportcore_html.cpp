// The HTML report: head pieces, title box, rank tables, and the picture folder
// the document refers to.

#include "ReportCore.h"

#include "RankReferences.h"
#include "ReportDays.h"
#include "catalogue/CatalogueLookups.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QUrl>

namespace {

// Builds the HTML report in htmlText and saves the pictures it refers to. writeHtmlReport joins
// doctype, style, title and body in that order, and the body adds rank tables whose rows come from
// the records of the profile's keywords. While m_htmlStream is set, flushHtml passes the growing
// text to the device between keywords. The rows also collect their countries in flagCountries,
// which copyHtmlResources reads, so the picture folder has to be filled after the body is built.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// The engine logos every report folder gets, whichever engines it shows.
const char *const kEngineLogos[] = {"google", "yahoo", "bing", "ask", "aol"};

// A compiled-in fragment up to its first NUL byte, as Latin-1; nothing when
// it cannot be read.
QString readFragment(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcReport).noquote() << "Cannot read the report fragment" << resource;
        return QString();
    }
    QByteArray bytes = file.readAll();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes);
}

// A file name after the last "/" of a resource path.
QString fileNameOf(const QString &path)
{
    // Without a "/" lastIndexOf gives -1, so mid(0) returns the whole text.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Keeps only the suffix of the logo's own name: "Brand.PNG" becomes "logo.PNG". The document's
// link and the copied file both take their name from here, so they agree.
QString logoFileName(const QString &logo)
{
    const QString suffix = QFileInfo(logo).suffix();
    return suffix.isEmpty() ? QStringLiteral("logo") : QStringLiteral("logo.") + suffix;
}

// Tests the scheme alone, in upper or lower case. Text starting with "javascript:" or "mailto:"
// fails and gets no link.
bool linkable(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

// The translated templates of the rows, read once per table.
struct ReportCore::HtmlParts
{
    QString cell;
    QString engineCell;
    // %1 is the picture's source, %2 the text beside it; used for flags and for rank changes.
    QString imageCell;
    // Uses %1 twice: the address is also the text shown, so it must be escaped before it is filled
    // in.
    QString linkCell;
    QString row;
    QString failed;
    // plus and minus are finished, escaped picture sources rather than templates.
    QString plus;
    QString minus;
    bool weekMonth = false;
};

// The last segment of htmlResourceDir: "/out/site(2024-05-01)" gives "site(2024-05-01)". A path
// ending in "/" would give an empty name.
QString ReportCore::pictureFolderName() const
{
    return htmlResourceDir.mid(htmlResourceDir.lastIndexOf(QLatin1Char('/')) + 1);
}

QString ReportCore::pictureSource(const QString &file) const
{
    // "./" and encoded segments: a folder named after an https site or a URL
    // with "?", "#" or "%" is still read as a folder beside the document.
    const QByteArray keep("()");
    // Folder and file are encoded separately, so the "/" between them is the only one read as a
    // separator. "a#b" becomes "a%23b", while the parentheses around the period stay as they are.
    return QStringLiteral("./") + QString::fromLatin1(QUrl::toPercentEncoding(pictureFolderName(), keep)) +
           QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(file, keep));
}

// Has to be the first step of a document, as it throws away whatever htmlText still holds.
void ReportCore::startHtmlWithDoctype()
{
    htmlText.clear();
    htmlText += readFragment(doctypeResource);
}

void ReportCore::appendHtmlStyle()
{
    htmlText += readFragment(styleResource);
}

// Only stores the title; appendHtmlTitle adds it later. The text also closes the head, so the
// style must be appended before it, and the title must be set before the report is written.
void ReportCore::setHtmlTitle(const QString &title)
{
    htmlTitle = tr("<title>%1</title></head>").arg(title.toHtmlEscaped());
}

void ReportCore::appendHtmlTitle()
{
    htmlText += htmlTitle;
}

void ReportCore::appendHtmlLogo()
{
    if (companyLogo.isEmpty())
        return;
    // The link uses the same logoFileName as the copy made by copyHtmlResources; a change to one
    // name alone would break the picture.
    htmlText += tr("<img src=\"%1\" float=\"top\" align=\"right\" alt=\"Company Logo\"/>")
                    .arg(pictureSource(logoFileName(companyLogo)).toHtmlEscaped());
}

void ReportCore::appendHtmlTitleBox()
{
    htmlText += QLatin1String("<body><div class=\"titlebox\">");
    if (insertLogo)
        appendHtmlLogo();
    const QString url = profile ? profile->getUrl() : QString();
    // Both values go in with one arg call, which does not look for placeholders in the inserted
    // text. With two calls in a row, the "%2" of an address holding "%2F" would be replaced by the
    // period.
    htmlText += tr("<h3>\"%1\" report (%2)</h3>").arg(url.toHtmlEscaped(), periodText(dateFormat));
    htmlText += tr("<h5>Powered by %2 %1</span><br><a href=\"mailto:%3\">%4</a></h5>")
                    .arg(Clock::today().toString(dateFormat), companyName.toHtmlEscaped(), companyEmail.toHtmlEscaped(),
                         companyEmail.toHtmlEscaped());
    htmlText += QLatin1String("</div>");
}

void ReportCore::appendHtmlBody()
{
    // One list for the whole document, so the flags of every table are copied.
    flagCountries.clear();
    // Dropped so that week and month changes are not taken from the references of an earlier
    // document.
    m_references.reset();
    appendHtmlTitleBox();
    if (insertTop10)
        appendHtmlTop10Details();
    if (insertTop30)
        appendHtmlTop30Details();
    if (insertTop50)
        appendHtmlTop50Details();
    // Added whatever the three flags say, so a report has at least this table.
    appendHtmlAllRankDetails();
    htmlText += QLatin1String("</body> </html>");
}

void ReportCore::appendHtmlRankDetails(int fromRank, int toRank)
{
    appendRankTable(fromRank, toRank, false);
}

void ReportCore::appendHtmlAllRankDetails()
{
    appendRankTable(rankTop, rankBottom, true);
}

// The parameter full marks the table over rankTop to rankBottom: it has a heading without numbers,
// reports progress, and is the only one to follow basicHtml.
void ReportCore::appendRankTable(int fromRank, int toRank, bool full)
{
    HtmlParts parts;
    // Translated once here and then reused for each row, as a table can have very many cells.
    parts.cell = tr("<td>%1</td>");
    parts.engineCell = tr("<td><img src=\"%1\"/></td>");
    parts.imageCell = tr("<td><img src=\"%1\"/>%2</td>");
    parts.linkCell = tr("<td><a href=\"%1\">%1</a></td>");
    parts.row = tr("<tr class=\"%1\">");
    parts.failed = tr("Update Failed");
    parts.plus = pictureSource(QStringLiteral("plus.png")).toHtmlEscaped();
    parts.minus = pictureSource(QStringLiteral("minus.png")).toHtmlEscaped();
    parts.weekMonth = ProgramOptions::instance()->getIsAddWeekMonthColumnForAutoReport();

    if (full)
        htmlText += tr("<h2>Keywords rank details</h2>");
    else
        htmlText +=
            tr("<h2>Keywords rank details in %1 - %2:</h2>").arg(QString::number(fromRank), QString::number(toRank));
    htmlText += QLatin1String("<div id='rankdetails'>");
    // The %1 between Change and URL takes both optional headings or nothing. appendRows puts its
    // optional cells at the same place, ruled by the same parts.weekMonth.
    htmlText +=
        tr("<table id=\"currenttable\"> <thead> <tr> <td nowrap=\"nowrap\">Update Date</td> <td "
           "nowrap=\"nowrap\">Keyword</td> <td nowrap=\"nowrap\">Search Engine</td> <td nowrap=\"nowrap\">Area</td> "
           "<td nowrap=\"nowrap\">Current Rank</td> <td nowrap=\"nowrap\">Previous Rank</td> <td "
           "nowrap=\"nowrap\">Change</td> %1 <td nowrap=\"nowrap\">URL</td> </tr> </thead>")
            .arg(parts.weekMonth ? tr("<td nowrap=\"nowrap\">Week Change</td> <td nowrap=\"nowrap\">Month Change</td>")
                                 : QString());
    htmlText += QLatin1String("<tbody>");
    // Stays null for the shorter tables, so progress begins, steps and ends only with the full
    // table, and only if m_progress is set.
    ReportProgress *progress = full ? m_progress : nullptr;
    if (progress)
        progress->begin();
    appendRows(parts, fromRank, toRank, full);
    htmlText += QLatin1String("</tbody> </table> </div>");
    if (progress)
        progress->end();
}

void ReportCore::appendRows(const HtmlParts &parts, int fromRank, int toRank, bool full)
{
    // Without a profile the table keeps its headings and has no rows.
    if (!profile)
        return;
    // The shorter tables show engine and flag pictures even in a basic report.
    const bool basic = full && basicHtml;
    ReportProgress *progress = full ? m_progress : nullptr;
    const QString from = startDate.toString(kDayFormat);
    // One day past the end: a report for 2024-02-29 alone asks from 2024-02-29 to 2024-03-01.
    const QString to = endDate.addDays(1).toString(kDayFormat);
    // Events run between records: a keyword removed meanwhile is passed over.
    QList<QPointer<Keyword>> keywords;
    for (Keyword *keyword : profile->getKeywords())
        keywords.append(keyword);
    // Sources already encoded and escaped, one for each engine and country, so that repeated rows
    // skip the path lookup and the encoding.
    QHash<QString, QString> engineSources;
    QHash<QString, QString> flagSources;
    const QString oddRow = parts.row.arg(QStringLiteral("normal odd"));
    const QString evenRow = parts.row.arg(QStringLiteral("normal even"));
    const QString emptyCell = parts.cell.arg(QString());

    ReportDays days(dateFormat);
    // Counts only keywords with at least one row. Shading therefore alternates by keyword, and one
    // without records in range does not disturb it.
    int shownKeywords = 0;
    for (const QPointer<Keyword> &keyword : std::as_const(keywords)) {
        if (!keyword)
            continue;
        // Lives for one keyword only, so record pointers must not be kept beyond this round.
        QObject owner;
        const QList<EngineItem *> records =
            SqlDb::instance()->getKeywordRecordsInRange(keyword->getProfileUrl(), keyword->getName(), from, to, &owner);
        const QString *rowStart = nullptr;
        for (const EngineItem *record : records) {
            // Comes before the rank filter: progress counts records read, not rows shown.
            if (progress)
                progress->step();
            const int current = record->nupRank;
            if (current < fromRank || current > toRank)
                continue;
            // rowStart stays null until a record passes the filter, which marks the keyword's
            // first visible row even when earlier records were skipped.
            const bool first = !rowStart;
            // The count before the increment decides: 0 gives the odd class, 1 the even one, 2 the
            // odd one again. Later rows of the keyword reuse the choice.
            if (first)
                rowStart = shownKeywords++ % 2 == 0 ? &oddRow : &evenRow;

            const QString &area = record->language;
            // Only the first "_" splits: "US_New York" gives the country "US" and the place "New
            // York". Without "_" the whole text is the country and no place is shown.
            const qsizetype split = area.indexOf(QLatin1Char('_'));
            const QString country = split < 0 ? area : area.left(split);
            QDate day;
            htmlText += *rowStart;
            // A time that cannot be read leaves the cell empty but keeps the row.
            htmlText +=
                parts.cell.arg(RankSchema::readTime(record->nupTime, &day) ? day.toString(dateFormat) : QString());
            // The keyword stands only in its first row; the rows below get an empty cell, so the
            // columns stay in line.
            htmlText += first ? parts.cell.arg(record->keyword.toHtmlEscaped()) : emptyCell;
            if (basic) {
                // The lookup key joins engine and area: "google" and "US_Texas" give
                // "google_US_Texas".
                htmlText +=
                    parts.cell.arg(engineDisplayName(record->engineName + QLatin1Char('_') + area).toHtmlEscaped());
                // value(1) returns an empty text when there is no second piece, so an area of just
                // "US" is no error.
                htmlText += parts.cell.arg(area.split(QLatin1Char('_'), Qt::SkipEmptyParts).value(1).toHtmlEscaped());
            } else {
                auto engine = engineSources.constFind(record->engineName);
                // The iterator is used straight after the lookup, because a later insert into the
                // hash may make it invalid.
                if (engine == engineSources.cend())
                    engine = engineSources.insert(
                        record->engineName,
                        pictureSource(fileNameOf(engineIconPath(record->engineName))).toHtmlEscaped());
                htmlText += parts.engineCell.arg(*engine);
                auto flag = flagSources.constFind(country);
                if (flag == flagSources.cend())
                    flag = flagSources.insert(country,
                                              pictureSource(fileNameOf(countryFlagPath(country))).toHtmlEscaped());
                htmlText += parts.imageCell.arg(*flag, split < 0 ? QString() : area.mid(split + 1).toHtmlEscaped());
            }
            const int previous = record->lupRank;
            // -1 stands for a failed check and is shown in words; 0 is printed as a number.
            htmlText += parts.cell.arg(current == -1 ? parts.failed : QString::number(current));
            htmlText += parts.cell.arg(previous == -1 ? parts.failed : QString::number(previous));
            htmlText += changeCell(parts, current, previous);
            if (parts.weekMonth) {
                htmlText += parts.cell.arg(weekChangeText(record));
                htmlText += parts.cell.arg(monthChangeText(record));
            }
            // Only web addresses become links; anything else a page yielded is shown as text.
            htmlText += linkable(record->nupUrl) ? parts.linkCell.arg(record->nupUrl.toHtmlEscaped())
                                                 : parts.cell.arg(record->nupUrl.toHtmlEscaped());
            htmlText += QLatin1String("</tr>");
            // Noted once per country, for rows that were really written, so that only flags of
            // shown countries are saved.
            if (!flagCountries.contains(country))
                flagCountries.append(country);
        }
        // Called between keywords, so the text held can pass the limit by the rows of one keyword.
        flushHtml();
    }
}

QString ReportCore::changeCell(const HtmlParts &parts, int current, int previous) const
{
    // A failed check on either side has no change to show.
    if (current < 0 || previous < 0)
        return parts.cell.arg(QString());
    if (current == previous)
        return parts.cell.arg(QStringLiteral("0"));
    // The picture carries the direction and the number has no sign: from 3 to 8 shows minus and 5,
    // from 8 to 3 shows plus and 5. Past this block exactly one of the two ranks is 0.
    if (current >= 1 && previous >= 1) {
        return previous < current ? parts.imageCell.arg(parts.minus, QString::number(current - previous))
                                  : parts.imageCell.arg(parts.plus, QString::number(previous - current));
    }
    if (previous == 0)
        return parts.imageCell.arg(parts.plus, QString::number(current));
    return parts.imageCell.arg(parts.minus, QString::number(topRankLimit - previous));
}

QString ReportCore::weekChangeText(const EngineItem *item)
{
    return referenceChange(item, true);
}

QString ReportCore::monthChangeText(const EngineItem *item)
{
    return referenceChange(item, false);
}

// Shared by the week and month columns; the text is empty for a null item.
QString ReportCore::referenceChange(const EngineItem *item, bool week)
{
    if (!item)
        return QString();
    const int old = week ? references().weekAgo(item) : references().monthAgo(item);
    // No reference rank was found: the cell stays empty, where the CSV report writes "N".
    if (old == -1)
        return QString();
    return QString::number(computeChange(item->nupRank, old));
}

bool ReportCore::writeHtmlReport(QIODevice *out, bool basic)
{
    m_error.clear();
    basicHtml = basic;
    // The document goes to the device as it grows: a large report is never
    // held whole, nor twice over as text and bytes.
    HtmlStream stream{out, QStringEncoder(QStringEncoder::Utf8)};
    // Points to a local object, so it must be null again before this method returns; otherwise a
    // later flushHtml would use a stream that is gone.
    m_htmlStream = &stream;
    startHtmlWithDoctype();
    appendHtmlStyle();
    appendHtmlTitle();
    appendHtmlBody();
    m_htmlStream = nullptr;
    // Writes the remainder with a limit of 0, however short it is. The result is also false when
    // an earlier part failed.
    return writeHtmlPart(stream, 0) && stream.ok;
}

// Writes only when htmlText is longer than keep. After a failed write the stream gets nothing
// more, and each later call returns false.
bool ReportCore::writeHtmlPart(HtmlStream &stream, qsizetype keep)
{
    if (!stream.ok || htmlText.size() <= keep)
        return stream.ok;
    stream.ok = writeAll(stream.device, stream.toUtf8(htmlText));
    // Emptied, not freed: the next part reuses the same memory.
    htmlText.resize(0);
    return stream.ok;
}

// Does nothing without a stream, so a document built outside writeHtmlReport stays whole in
// htmlText.
void ReportCore::flushHtml()
{
    // Compared with the length of a QString, so it counts UTF-16 units, 262144 of them, and not
    // bytes of output.
    constexpr qsizetype kPart = 256 * 1024;
    if (m_htmlStream)
        writeHtmlPart(*m_htmlStream, kPart);
}

void ReportCore::copyHtmlResources()
{
    const QDir folder(htmlResourceDir);
    QString reason;
    // Without the folder no picture could be written, so the method logs the reason and stops; the
    // caller gets no result.
    if (!Platform::makeUserFolder(htmlResourceDir, &reason)) {
        qCWarning(lcReport).noquote() << "Cannot create the picture folder" << htmlResourceDir << "-" << reason;
        return;
    }
    // Loads the picture and saves it anew, in the format QImage takes from the target's suffix. A
    // failure is logged and the remaining pictures are still tried.
    const auto save = [&folder](const QString &resource, const QString &name) {
        const QString target = folder.filePath(name);
        const QImage image(resource);
        if (image.isNull() || !image.save(target))
            qCWarning(lcReport).noquote() << "Cannot write the picture" << target << "from" << resource;
    };
    if (!companyLogo.isEmpty()) {
        const QString target = folder.filePath(logoFileName(companyLogo));
        // QFile::copy does not overwrite, so a logo left by an earlier report would make the copy
        // fail.
        QFile::remove(target);
        if (QFile::copy(companyLogo, target)) {
            // A copy of a compiled-in logo would keep its read-only mode.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            qCDebug(lcReport) << "ok";
        } else {
            qCWarning(lcReport).noquote() << "Cannot copy the logo" << companyLogo << "to" << target;
        }
    }
    for (const char *engine : kEngineLogos) {
        const QString name = QLatin1String(engine) + QStringLiteral(".png");
        save(QStringLiteral(":engines/") + name, name);
    }
    // These names must stay the same as those in appendRankTable, whose change cells refer to
    // them.
    save(QStringLiteral(":plus.png"), QStringLiteral("plus.png"));
    save(QStringLiteral(":minus.png"), QStringLiteral("minus.png"));
    // Filled by the rows of the last body built. Each flag is saved under the bare file name that
    // the rows use in their links.
    for (const QString &country : std::as_const(flagCountries)) {
        const QString flag = countryFlagPath(country);
        save(flag, fileNameOf(flag));
    }
}

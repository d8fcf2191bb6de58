#pragma once

#include "ReportProgress.h"
#include "model/KeywordProject.h"
#include "settings/FileNameFit.h"

#include <QColor>
#include <QCoreApplication>
#include <QDate>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <functional>
#include <memory>

class EngineItem;
class QIODevice;
class RankReferences;

// The report generator's settings and everything it writes as text: report
// file names, rank changes and colours, the CSV layouts and the HTML document
// with its picture folder. `Report` adds what needs widgets (message boxes,
// the busy dialog, painting).
//
// What it writes and refuses:
// - Text goes to a QIODevice; a write that fails makes the operation answer
//   false with errorString() set, never a partial success. Files are written
//   through QSaveFile and replace the old file only when complete.
// - A report path whose folder is not the export folder is refused (a group
//   or keyword name holding "/" cannot move a report elsewhere).
// - Texts from the data and the settings are HTML-escaped before they go into
//   markup; CSV fields are quoted as RFC 4180 says, and a text cell that a
//   spreadsheet would take for a formula starts with "'". Nothing read from the
//   database is executed or used as a path beyond the cleaned site and label
//   texts.
// - Ranks: a position, 0 for not found, -1 for a failed check.
//
// GUI thread only: it reads the rank database through SqlDb and the settings
// through ProgramOptions.
class ReportCore
{
    Q_DECLARE_TR_FUNCTIONS(Report)

public:
    // Which report of one keyword group a file belongs to.
    enum class GroupReport { Graphic, Basic };

    ReportCore();
    ~ReportCore();
    ReportCore(const ReportCore &) = delete;
    ReportCore &operator=(const ReportCore &) = delete;

    // Rank change from `earlier` to `current`; positive means the site moved
    // up. A rank not found counts as 100, a failed check gives 0.
    static int computeChange(int current, int earlier);
    // The fill of a rank cell.
    static QColor rankColor(int rank);

    void setGraphPageWidth(int width) { graphPageWidth = width; }
    void setGraphPageHeight(int height) { graphPageHeight = height; }
    void setInsertAverageRank(bool on) { insertAverageRank = on; }
    // 1 "MM-dd-yyyy", 2 "dd-MM-yyyy", any other "yyyy-MM-dd".
    void setDateFormat(int index);
    void setInsertLogo(bool on) { insertLogo = on; }
    void setInsertTop10(bool on) { insertTop10 = on; }
    void setInsertTop30(bool on) { insertTop30 = on; }
    void setInsertTop50(bool on) { insertTop50 = on; }
    void setGroupName(const QString &name) { groupName = name; }
    void setKeywordName(const QString &name) { keywordName = name; }
    void setHideColorBlockInTable(bool on) { hideColorBlockInTable = on; }
    void setHideColorBlockInGraph(bool on) { hideColorBlockInGraph = on; }
    void setQuickPrint(bool on) { quickPrint = on; }
    void setKeywords(const QStringList &keywords) { reportKeywords = keywords; }
    void setCompanyLogo(const QString &logo) { companyLogo = logo; }
    void setCompanyName(const QString &name) { companyName = name; }
    void setCompanyEmail(const QString &email) { companyEmail = email; }
    // Both days included.
    void setDateRange(const QDate &start, const QDate &end);
    void setRankRange(int top, int bottom);
    // "html", "pdf" or "csv": the file's extension.
    void setExportFormat(const QString &format) { exportFormat = format; }
    void setTopRankLimit(int limit) { topRankLimit = limit; }
    void setProfile(KeywordProject *project) { profile = project; }
    void setDifValue(int days) { difValue = days; }

    // Report file names. Set the profile and the period first: the picture
    // folder is named after both. Creates no folder. A name that an older
    // stored profile's file would also get carries a tag of the profile's URL
    // (FileNameFit), so no profile's report replaces another's. What tells the
    // names apart is made once for every stored profile and kept, for every
    // report, until the list of profiles changes.
    void setReportExportDir(const QString &folder);
    // The full path of a report file of the kind ("CSV" has patterns of its
    // own, other kinds only inform) with the label in parentheses. The site
    // of a quick report's name is cut to make room for its keyword or group
    // name, which is cut and tagged itself only where it does not fit even so.
    QString getReportFileName(const QString &kind, const QString &label);
    // The name of one group's graphic or basic PDF: the group name is cleaned
    // like a site text, and fitted as a quick report's is; the label stays in
    // front of a simple name, so the groups of one report never share a file.
    QString getGroupReportFileName(GroupReport report, const QString &group);
    // The file and, as export folder, a folder named like it beside it
    // (created when missing).
    void setExportFile(const QString &path);
    QString getExportFile() const { return exportFile; }
    QString getQuickPrintFile() const { return exportFile; }
    // The folder that receives an HTML report's pictures.
    QString getHtmlResourceDir() const { return htmlResourceDir; }

    // The CSV layouts of the period's rows in the rank band, of the profile
    // or, with allProfiles set, of every profile. UTF-8, LF line ends, a
    // comma after every field.
    bool writeBasicCsv(QIODevice *out);
    bool writeRankHistoryCsv(QIODevice *out);

    // The pieces of the HTML document in htmlText, in the order a writer
    // calls them; each appends, startHtmlWithDoctype empties first.
    void startHtmlWithDoctype();
    void appendHtmlStyle();
    void setHtmlTitle(const QString &title);
    void appendHtmlTitle();
    void appendHtmlLogo();
    void appendHtmlTitleBox();
    void appendHtmlBody();
    void appendHtmlRankDetails(int fromRank, int toRank);
    void appendHtmlTop10Details() { appendHtmlRankDetails(1, 10); }
    void appendHtmlTop30Details() { appendHtmlRankDetails(11, 30); }
    void appendHtmlTop50Details() { appendHtmlRankDetails(31, 50); }
    void appendHtmlAllRankDetails();
    // The change against the rank a week (a month) before the start date;
    // empty when none is stored.
    QString weekChangeText(const EngineItem *item);
    QString monthChangeText(const EngineItem *item);
    const QString &getHtmlText() const { return htmlText; }
    // Builds the whole document (basic form or not) and writes it as UTF-8.
    // Meanwhile the text goes to the device in parts as it grows, so
    // afterwards htmlText holds none of it.
    bool writeHtmlReport(QIODevice *out, bool basic);
    // Creates the picture folder and writes every picture the document names
    // into it: the engine logos, the arrows, the flags and the logo copy.
    // Pictures that cannot be written are logged and passed over.
    void copyHtmlResources();

    // "Weekly", "Monthly", "Quarterly" or "Yearly" by the days of the period
    // (above a year, and for a period ending before it starts, "Weekly").
    QString periodWord() const;

    // Why the last write failed.
    QString errorString() const { return m_error; }

    // The Extra Info column of the basic CSV; the report dialog sets it.
    bool exportExtraInfo = false;

protected:
    // Writes exportFile through `write`, replacing an existing file only when
    // the write succeeded; refuses a path outside the export folder. False
    // with errorString() set on failure.
    bool saveReportFile(const std::function<bool(QIODevice *)> &write);
    // Whether exportFile names a file right in the export folder; when not,
    // errorString() says so.
    bool reportPathInFolder();
    void setError(const QString &error) { m_error = error; }
    // Writes all the bytes, going on after a short write; false with
    // errorString() set when the device refuses.
    bool writeAll(QIODevice *out, const QByteArray &bytes);
    void setProgress(ReportProgress *progress) { m_progress = progress; }

    // The fields of one report, under their stored names.
    int graphPageWidth = 0;
    int graphPageHeight = 0;
    bool insertAverageRank = false;
    bool allProfiles = false;
    QString dateFormat{QStringLiteral("yyyy-MM-dd")};
    bool insertLogo = false;
    bool insertTop10 = false;
    bool insertTop30 = false;
    bool insertTop50 = false;
    QString groupName{QLatin1String("")};
    QString keywordName{QLatin1String("")};
    bool hideColorBlockInTable = false;
    bool hideColorBlockInGraph = false;
    bool quickPrint = false;
    int pageWidth = 0;
    int pageHeight = 0;
    QStringList reportKeywords;
    QString companyLogo{QLatin1String("")};
    QString companyName{QStringLiteral("Pollwick")};
    QString companyEmail;
    QDate startDate;
    QDate endDate;
    int rankTop = 0;
    int rankBottom = 0;
    QString exportFormat;
    QString exportDir{QLatin1String("")};
    QString htmlResourceDir;
    QString htmlText;
    QString doctypeResource{QStringLiteral(":htmldoctype.txt")};
    QString styleResource{QStringLiteral(":htmlstyle.txt")};
    QString htmlTitle{QLatin1String("")};
    int topRankLimit = 100;
    QStringList flagCountries;
    QImage chartImage;
    QString exportFile{QLatin1String("")};
    // Not owned; a profile removed meanwhile reads as none.
    QPointer<KeywordProject> profile;
    int difValue = -1;
    // The full rank table shows engine and area as text (the basic HTML
    // report); set by the HTML writer, never guessed from a path.
    bool basicHtml = false;

private:
    struct HtmlParts;
    // Where a writer sends the document while it is built.
    struct HtmlStream
    {
        QIODevice *device;
        QStringEncoder toUtf8;
        bool ok = true;
    };
    // Writes htmlText out and empties it, once it holds more than `keep`.
    bool writeHtmlPart(HtmlStream &stream, qsizetype keep);
    void flushHtml();
    // The URL trimmed, every "http://" taken out whatever its case.
    static QString urlWithoutHttp(const QString &url);
    // The rows of the period (all profiles' or the profile's), children of `owner`.
    QList<EngineItem *> csvRows(QObject *owner);
    // The path of the name built around the profile's site text and `part`
    // (a keyword or group name made from `text`, or empty), fitted among the
    // stored profiles' names.
    QString buildFileName(const QString &part, const QString &text, const FileNameFit::NameWith &nameWith);
    // The profile's stored URL; empty without a profile.
    QString profileUrl() const;
    // The file's own name around the given site text; `item` is what a quick
    // report's name holds after the site.
    QString buildName(const QString &kind, const QString &label, bool groupLabel, const QString &site,
                      const QString &item);
    void appendRankTable(int fromRank, int toRank, bool full);
    void appendRows(const HtmlParts &parts, int fromRank, int toRank, bool full);
    QString referenceChange(const EngineItem *item, bool week);
    // Week and month references and extra texts of one export, read once per
    // keyword and entry.
    RankReferences &references();
    // The picture folder's own name, and a picture's address from the document.
    QString pictureFolderName() const;
    QString pictureSource(const QString &file) const;
    QString changeCell(const HtmlParts &parts, int current, int previous) const;
    // The period as "start To end", or the one day, in the format.
    QString periodText(const QString &format) const;

    std::unique_ptr<RankReferences> m_references;
    ReportProgress *m_progress = nullptr;
    HtmlStream *m_htmlStream = nullptr;
    QString m_error;
};

#pragma once

#include "ReportCore.h"
#include "ReportLayout.h"

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QSize>

#include <functional>
#include <memory>

class Keyword;
class QIODevice;
class QPageSize;
class QPainter;
class QPrinter;
class ReportBusy;

// The report generator: made for one export (or, by the automatic export, for
// one export per profile in turn), configured by its setters, then given an
// export call; getExportFile() names the file it wrote or meant to write.
//
// Every export answers whether it wrote its file. When it could not, the user
// sees the warning "Invalid File Name!" naming the file (also during an
// unattended automatic export), an existing file of that name is left as it
// was and no picture folder is made. Texts, names and rows come from
// ReportCore; this class adds the boxes, the busy dialog and, for the PDF
// reports, the painting.
class Report final : public QObject, public ReportCore
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Report)

public:
    // The parent hosts the busy dialogs when it is a widget.
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // The basic CSV of the profile (of every profile once allProfiles is set).
    bool doExportBasicCSV();
    bool doExportBasicCSV(QIODevice *out);
    // Sets allProfiles, which stays set, then writes the basic CSV.
    bool exportAllProfilesToBasicCsv();
    // The CSV of the stored ranks of the period.
    bool exportRankHistoryCsv();
    bool exportRankHistoryCsv(QIODevice *out);
    // Sets allProfiles, which stays set, then writes the rank-history CSV.
    bool exportAllProfilesToCsv();

    // The HTML report: one UTF-8 file and beside it the picture folder; the
    // basic form shows engines and areas as text.
    bool exportHtmlReport();
    bool exportHtmlReport(QIODevice *out);
    bool exportBasicHtmlReport();

    // The basic PDF report of one day: an index page of band counts per
    // catalogue entry, then detail pages of 20 keyword rows. A4 at 96 dots
    // per inch. False, after the warning, when the file could not be written.
    bool doBasicKeywordsExport();
    // Its pages, on a painter open on the export's printer: the index page
    // draws its own frame and header and continues a long table on further
    // pages; the detail pages expect the current page's frame and header.
    void drawBasicIndexPage(QPainter *painter, QPrinter *printer);
    void drawBasicKeywordsDetails(QPainter *painter, QPrinter *printer);
    // The monthly layout: the period and the same period 1 to M calendar
    // months earlier, one block each, on one page as tall as the blocks.
    bool doBasicKeywordsAddMoreDataExport();

    // One basic PDF report (or monthly layout) per keyword group of the
    // profile, labelled "Basic-<group>". Writes the groups it can; false,
    // after one message naming the groups that failed, when any failed.
    bool doBasicGroupReport();

    // The graphic PDF report: an index page, then two rank charts a page for
    // the report's keywords. False, after the warning, when the file could
    // not be written.
    bool doGraphicKeywordsExport();
    // One graphic PDF per keyword group, labelled "Graphic-<group>"; false,
    // after one message naming the failed groups, when any failed.
    bool doGraphicGroupReport();
    void drawGraphicKeywordsIndexPage(QPainter *painter);
    void drawKeywordChartPages(QPainter *painter, QPrinter *printer);

    // The PDF of the profile: a first page with its title and, when
    // insertAverageRank is set, its average-rank chart, then per catalogue
    // entry pages of 20 table lines (keyword, day, rank, week and month
    // changes when the setting asks for them, result URL). A4 at 96 dots per
    // inch. False, after the warning, when the file could not be written.
    bool exportProfileToPdf();
    bool pdfEncodingModeExport();

    // The quick report: one page around the picture of a summary table
    // ("quickprint_p.png", or "quickprint_g.png" once a group name is set) or
    // of a keyword's chart ("quickprint.png"), read from the picture folder.
    // The profile and group entry points take the picture's size and set
    // quickPrint; the keyword report needs quickPrint set by the caller.
    // Each answers whether the PDF was written; when not, the warning has
    // been shown. A picture of any size goes on the page whole, a band at a
    // time; one missing or unreadable leaves the page without it or with the
    // part read before the fault, and quickPictureWhole() false.
    bool doQuickProfilePrint(QSize picture);
    bool doQuickGroupPrint(QSize picture);
    bool doQuickPrint();
    bool doQuickKeywordPrint(const QString &keyword);
    // Whether the last quick report's page holds its whole picture.
    bool quickPictureWhole() const { return m_quickPictureWhole; }
    // Where the quick-print pictures lie; the private temporary folder
    // unless set.
    void setQuickPictureFolder(const QString &folder) { m_quickPictureFolder = folder; }
    QString quickPicturePath(const QString &name) const;

    // The page the last PDF drew on, in device pixels (the quick report's
    // profile and group pages store the picture size here).
    int getPageWidth() const { return pageWidth; }
    int getPageHeight() const { return pageHeight; }

    // Page furniture, on a painter open on the export's printer. The frame
    // leaves its pen set, the header its 10-point font, the grid its pen.
    void drawPageFrame(QPainter *painter);
    void drawLogoAndName(QPainter *painter);
    void drawRankTableGrid(QPainter *painter);
    void drawProfileSummaryPage(QPainter *painter);
    void drawTable(QPainter *painter, QPointF origin, const QStringList &headers, const QList<int> &widths,
                   int tableWidth, int rowHeight, int rowCount);
    // The three footer lines as drawn.
    QStringList footerLines() const;

private:
    // A font of the painter's family.
    static QFont reportFont(const QPainter *painter, int points, QFont::Weight weight);
    // Names exportFile with the label, writes it through `write` under the
    // busy dialog; the warning and false when it was not written.
    bool exportPdf(const QString &label, bool (Report::*write)());
    // An A4 PDF at exportFile: the first page (or pages), then further pages
    // that start with frame and header.
    bool writeA4Pdf(const std::function<void(QPainter *, QPrinter *)> &firstPage,
                    const std::function<void(QPainter *, QPrinter *)> &nextPages);
    // A PDF printer at 96 dots per inch, full page, writing exportFile.
    std::unique_ptr<QPrinter> makePdfPrinter(const QPageSize &size) const;
    // The same, with pageWidth and pageHeight set to its page.
    std::unique_ptr<QPrinter> makePagePrinter(const QPageSize &size);
    // False when the file lies outside the export folder or cannot be opened.
    bool beginPdf(QPainter &painter, QPrinter &printer);
    // Ends the painter; true when a whole file lies at exportFile.
    bool finishPdf(QPainter &painter);
    void drawTablePage(QPainter *painter, const QString &title);
    void drawCell(QPainter *painter, int line, ReportLayout::Column column, bool weekMonth, const QString &text);
    void drawChange(QPainter *painter, int line, ReportLayout::Column column, int rank, int earlier);

    // The whole file of a basic (graphic) report at exportFile, for the
    // report's keywords; false when it was not written.
    bool writeBasicPdf();
    // A result's cell of a basic report row: its slot counted over all
    // blocks of entry columns, its rank, its change text.
    struct BasicCell
    {
        int slot;
        int rank;
        ReportLayout::ChangeText change;
    };
    // Each catalogue entry's column, counted from 1.
    static QHash<QString, int> entryColumns(const QStringList &entries);
    // The cells of a keyword's results that the rank range shows.
    QList<BasicCell> basicCells(Keyword *keyword, const QHash<QString, int> &columns);
    // One keyword row at height y: its text, then its cells in block `block`
    // of the entry columns, each a rank block and its change.
    void drawBasicRow(QPainter *painter, const QString &name, const QList<BasicCell> &cells,
                      const ReportLayout::BasicBlocks &blocks, int block, qreal y);
    // The report keywords of the profile, in its keyword order, each with its
    // rank rows of the days `from` to `to`; with `ungroupedOnly` in group
    // engine mode only the keywords outside every group. Children of `owner`.
    QList<Keyword *> loadReportKeywords(const QDate &from, const QDate &to, bool ungroupedOnly, QObject *owner);
    bool writeGraphicPdf();
    // One file per keyword group of the profile through `write`, each with
    // the group's keywords; the groups that failed are named in one warning.
    bool writeGroupReports(GroupReport kind, const std::function<bool()> &write);

    bool exportCsv(bool (ReportCore::*write)(QIODevice *), QIODevice *out);
    bool exportHtml(bool basic, QIODevice *out);
    void warnInvalidFile(const QString &text);

    std::unique_ptr<ReportBusy> m_busy;
    QString m_quickPictureFolder;
    bool m_quickPictureWhole = false;
    // The keyword quick report's page is the printer's own: footer at h - 95.
    bool m_footerAtPageFoot = false;
    // The company logo as the pages draw it, read once per file name: one
    // image drawn on every page is stored once in the PDF.
    QString m_logoFile;
    QImage m_logo;
    bool m_logoRead = false;
};

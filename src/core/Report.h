#pragma once

#include "ReportCore.h"

#include <QObject>

#include <memory>

class QIODevice;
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

    // The basic PDF report; not available in this build: it writes nothing.
    void doBasicKeywordsExport();

private:
    bool exportCsv(bool (ReportCore::*write)(QIODevice *), QIODevice *out);
    bool exportHtml(bool basic, QIODevice *out);
    void warnInvalidFile(const QString &text);

    std::unique_ptr<ReportBusy> m_busy;
};

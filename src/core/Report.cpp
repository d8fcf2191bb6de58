/*
 * Runs the report exports and tells the user when a file could not be written. The CSV and HTML
 * entry points only choose a writer and a target, then meet in one shared routine per format,
 * which sets exportFile and passes the writer either the caller's device or the one from
 * saveReportFile. Group reports loop over the profile's groups instead. The writers take their
 * input from members such as exportFile and reportKeywords, so these must be set before a writer
 * runs.
 */
#include "Report.h"

#include "ReportBusy.h"
#include "ReportTrace.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"

#include <QWidget>

Report::Report(QObject *parent)
    : QObject(parent)
    , m_busy(std::make_unique<ReportBusy>(this))
{
    // Only a bare pointer is passed on; m_busy keeps the ownership.
    setProgress(m_busy.get());
}

Report::~Report() = default;

bool Report::doExportBasicCSV()
{
    return exportCsv(&ReportCore::writeBasicCsv, nullptr);
}

bool Report::doExportBasicCSV(QIODevice *out)
{
    return exportCsv(&ReportCore::writeBasicCsv, out);
}

bool Report::exportAllProfilesToBasicCsv()
{
    // Must be set before the export starts, and is not reset here afterwards.
    allProfiles = true;
    return doExportBasicCSV();
}

bool Report::exportRankHistoryCsv()
{
    return exportCsv(&ReportCore::writeRankHistoryCsv, nullptr);
}

bool Report::exportRankHistoryCsv(QIODevice *out)
{
    return exportCsv(&ReportCore::writeRankHistoryCsv, out);
}

bool Report::exportAllProfilesToCsv()
{
    POLLWICK_REPORT_TRACE("exportAllProfilesToCsv");
    allProfiles = true;
    return exportRankHistoryCsv();
}

bool Report::exportCsv(bool (ReportCore::*write)(QIODevice *), QIODevice *out)
{
    // Set even when the caller supplies a device, because the warning below names this file.
    exportFile = getReportFileName(QStringLiteral("CSV"), QString());
    const auto writeTo = [this, write](QIODevice *device) { return (this->*write)(device); };
    if (out ? writeTo(out) : saveReportFile(writeTo))
        return true;
    warnInvalidFile(tr("File name is invalid, can not write the file <b>%1</b>, please set a valid file name!"));
    return false;
}

bool Report::exportHtmlReport()
{
    return exportHtml(false, nullptr);
}

bool Report::exportHtmlReport(QIODevice *out)
{
    return exportHtml(false, out);
}

bool Report::exportBasicHtmlReport()
{
    return exportHtml(true, nullptr);
}

bool Report::exportHtml(bool basic, QIODevice *out)
{
    exportFile = getReportFileName(QStringLiteral("HTML"), basic ? QStringLiteral("Basic") : QString());
    const auto writeTo = [this, basic](QIODevice *device) { return writeHtmlReport(device, basic); };
    if (!(out ? writeTo(out) : saveReportFile(writeTo))) {
        warnInvalidFile(tr("File name is invalid, can not create the file <b>%1</b>, please set a valid file!"));
        return false;
    }
    // Only beside a document that was written.
    copyHtmlResources();
    return true;
}

void Report::warnInvalidFile(const QString &text)
{
    // Over the window that asked for the report, through the shared box seam.
    showMessageBox(qobject_cast<QWidget *>(parent()), QMessageBox::Warning, tr("Invalid File Name!"),
                   text.arg(boxPath(exportFile).toHtmlEscaped()));
}

bool Report::writeGroupReports(GroupReport kind, const std::function<bool()> &write)
{
    // Paired with end() after the loop; a return added in between would leave the busy state on.
    m_busy->begin();
    exportFormat = QStringLiteral("pdf");
    SqlDb *db = SqlDb::instance();
    const QString url = profile ? profile->getUrl() : QString();
    // Empty names are skipped, so "a##b" gives the groups a and b. Without a profile or groups the
    // loop does not run and the result is true.
    const QStringList groups =
        profile ? db->getProfileGroups(url).split(QLatin1Char('#'), Qt::SkipEmptyParts) : QStringList();
    QStringList failed;
    // A failed group does not stop the run; its name is collected and the next group is written.
    for (const QString &group : groups) {
        exportFile = getGroupReportFileName(kind, group);
        reportKeywords = db->getGroupKeywords(url, group);
        if (!write())
            failed << boxName(group).toHtmlEscaped();
    }
    m_busy->end();
    if (failed.isEmpty())
        return true;
    // One message for the run, naming every group whose file is missing.
    showMessageBox(qobject_cast<QWidget *>(parent()), QMessageBox::Warning, tr("Invalid File Name!"),
                   tr("File name is invalid, can not create the files of the groups <b>%1</b> in the folder "
                      "<b>%2</b>, please set a valid folder!")
                       .arg(failed.join(QStringLiteral(", ")), boxFolder(exportDir).toHtmlEscaped()));
    return false;
}

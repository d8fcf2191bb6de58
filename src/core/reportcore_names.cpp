// Report file names, the export folder and the picture folder of HTML reports.

#include "ReportCore.h"

#include "ReportTrace.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/FileNameFit.h"
#include "settings/ProgramOptions.h"
#include "settings/Utilities.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// Every character of the set becomes "_"; letters, digits, "_" and blanks stay.
QString cleanedForFileName(QString text)
{
    static const QRegularExpression set(QStringLiteral(R"([-`~!@#$%^&*()+=|:;<>?,./{}'"\[\]\\])"));
    return text.replace(set, QStringLiteral("_"));
}

// What may never reach a file name from a label, whatever a translation adds:
// folder separators, NUL, and a leading "." (a hidden file).
QString safeLabel(QString label)
{
    for (QChar &c : label) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull())
            c = QLatin1Char('_');
    }
    if (label.startsWith(QLatin1Char('.')))
        label[0] = QLatin1Char('_');
    return label;
}

} // namespace

QString ReportCore::urlWithoutHttp(const QString &url)
{
    QString text = url.trimmed();
    text.remove(QStringLiteral("http://"), Qt::CaseInsensitive);
    return text;
}

QString ReportCore::periodText(const QString &format) const
{
    if (startDate == endDate)
        return tr("%1").arg(startDate.toString(format));
    return tr("%1 To %2").arg(startDate.toString(format), endDate.toString(format));
}

void ReportCore::setReportExportDir(const QString &folder)
{
    POLLWICK_REPORT_TRACE("setReportExportDir");
    exportDir = folder;
    const QString period = periodText(kDayFormat);
    // The site keeps its dots here: only its slashes would make sub-folders.
    htmlResourceDir = folder + QLatin1Char('/') +
                      profileName([](const QString &url) { return slashesToUnderscores(urlWithoutHttp(url)); },
                                  [&](const QString &part) { return tr("%1(%2)").arg(part, period); });
}

QString ReportCore::getReportFileName(const QString &kind, const QString &label)
{
    return buildFileName(kind, label, false);
}

QString ReportCore::getGroupReportFileName(GroupReport report, const QString &group)
{
    // The group name is cleaned like a site, the label after translation.
    const QString name = cleanedForFileName(group).replace(QChar(0), QLatin1Char('_'));
    const QString label =
        safeLabel(report == GroupReport::Graphic ? tr("Graphic-%1").arg(name) : tr("Basic-%1").arg(name));
    return buildFileName(QStringLiteral("PDF"), label, true);
}

QString ReportCore::buildFileName(const QString &kind, const QString &label, bool groupLabel)
{
    return exportDir + QLatin1Char('/') +
           profileName([](const QString &url) { return cleanedForFileName(urlWithoutHttp(url)); },
                       [&](const QString &part) { return buildName(kind, label, groupLabel, part); });
}

QString ReportCore::profileName(const FileNameFit::SiteOf &siteOf, const FileNameFit::NameFor &nameFor) const
{
    // Read at each name: a profile added or removed meanwhile counts, and a
    // few dozen URLs cost far less than the file they name.
    return FileNameFit::profileName(profile ? profile->getUrl() : QString(),
                                    SqlDb::instance()->getProfileUrlsOldestFirst(), siteOf, nameFor);
}

QString ReportCore::buildName(const QString &kind, const QString &label, bool groupLabel, const QString &site)
{
    const QString labelText = label.isEmpty() ? QString() : tr("(%1)").arg(label);

    if (ProgramOptions::instance()->getIsUseSimpleNameForAutoReport()) {
        // A group's label stays, or each group would replace the one before.
        const QString simple = tr("%1%2.%3").arg(site, startDate.toString(QStringLiteral("MMdd")), exportFormat);
        return (groupLabel ? labelText : QString()) + simple;
    }

    const QString period = periodText(kDayFormat);
    QString name;
    if (quickPrint) {
        POLLWICK_REPORT_TRACE("getReportFileName");
        QString part = site;
        if (!groupName.isEmpty()) {
            POLLWICK_REPORT_TRACE("getReportFileName");
            part = tr("%1_%2").arg(site, groupName);
        } else if (!keywordName.isEmpty()) {
            part = tr("%1_%2").arg(site, keywordName);
        }
        name = tr("%3_%2.%1").arg(exportFormat, tr("%1").arg(startDate.toString(kDayFormat)), part);
    } else {
        name = tr("%3%4(%2).%1").arg(exportFormat, period, labelText, site);
    }
    // CSV files are named after the site or "All profiles", whatever the label.
    if (kind == QLatin1String("CSV"))
        name = tr("%1(%3).%2").arg(allProfiles ? tr("All profiles") : site, exportFormat, period);
    return name;
}

void ReportCore::setExportFile(const QString &path)
{
    exportFile = path;
    const QFileInfo info(path);
    exportDir = info.path() + QLatin1Char('/') + info.completeBaseName();
    if (!QDir().mkpath(exportDir))
        qCWarning(lcReport).noquote() << "Cannot create the export folder" << exportDir;
}

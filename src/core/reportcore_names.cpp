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

#include <optional>
#include <utility>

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

// The names of one kind for the stored profiles, made again only when the
// list of profiles changes: the names of an export of every profile then cost
// time in step with their number. GUI thread only, as SqlDb.
class KeptNames
{
public:
    explicit KeptNames(FileNameFit::SiteOf siteOf)
        : m_siteOf(std::move(siteOf))
    {}

    const FileNameFit::ProfileNames &names()
    {
        // Asked at each name: a profile added, removed or renamed meanwhile
        // counts.
        const SqlDb::ProfileList profiles = SqlDb::instance()->getProfileListOldestFirst();
        if (!m_names || m_version != profiles.version) {
            m_names.emplace(profiles.oldestFirst, m_siteOf);
            m_version = profiles.version;
        }
        return *m_names;
    }

private:
    FileNameFit::SiteOf m_siteOf;
    quint64 m_version = 0;
    std::optional<FileNameFit::ProfileNames> m_names;
};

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
    static KeptNames folders([](const QString &url) { return slashesToUnderscores(urlWithoutHttp(url)); });
    htmlResourceDir = folder + QLatin1Char('/') + folders.names().name(profileUrl(), [&](const QString &part) {
        return tr("%1(%2)").arg(part, period);
    });
}

QString ReportCore::getReportFileName(const QString &kind, const QString &label)
{
    // Only a quick report's name holds its group or keyword.
    const QString item = !quickPrint ? QString() : groupName.isEmpty() ? keywordName : groupName;
    return buildFileName(item, item, [&](const QString &site, const QString &part) {
        return buildName(kind, label, false, site, part);
    });
}

QString ReportCore::getGroupReportFileName(GroupReport report, const QString &group)
{
    // The group name is cleaned like a site, the label after translation.
    const QString name = cleanedForFileName(group).replace(QChar(0), QLatin1Char('_'));
    return buildFileName(name, group, [&](const QString &site, const QString &part) {
        const QString label =
            safeLabel(report == GroupReport::Graphic ? tr("Graphic-%1").arg(part) : tr("Basic-%1").arg(part));
        return buildName(QStringLiteral("PDF"), label, true, site, QString());
    });
}

QString ReportCore::buildFileName(const QString &part, const QString &text, const FileNameFit::NameWith &nameWith)
{
    static KeptNames files([](const QString &url) { return cleanedForFileName(urlWithoutHttp(url)); });
    return exportDir + QLatin1Char('/') + files.names().name(profileUrl(), part, text, nameWith);
}

QString ReportCore::profileUrl() const
{
    return profile ? profile->getUrl() : QString();
}

QString ReportCore::buildName(const QString &kind, const QString &label, bool groupLabel, const QString &site,
                              const QString &item)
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
        if (!groupName.isEmpty())
            POLLWICK_REPORT_TRACE("getReportFileName");
        if (!item.isEmpty())
            part = tr("%1_%2").arg(site, item);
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

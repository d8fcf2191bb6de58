#include "Report.h"

#include "model/KeywordProject.h"
#include "platform/Logging.h"

Report::Report(QObject *parent)
    : QObject(parent)
{}

Report::~Report() = default;

void Report::setProfile(KeywordProject *profile)
{
    m_profile = profile;
}

void Report::setDateRange(const QDate &start, const QDate &end)
{
    m_start = start;
    m_end = end;
}

void Report::setRankRange(int top, int bottom)
{
    m_topRank = top;
    m_bottomRank = bottom;
}

bool Report::exportRankHistoryCsv()
{
    notBuilt("CSV rank history");
    return false;
}

bool Report::exportHtmlReport()
{
    notBuilt("HTML report");
    return false;
}

void Report::doBasicKeywordsExport()
{
    notBuilt("basic PDF report");
}

void Report::notBuilt(const char *what) const
{
    qCInfo(lcReport).noquote() << "No" << what << "written for" << (m_profile ? m_profile->getUrl() : QString())
                               << m_start.toString(m_dateFormat) << "-" << m_end.toString(m_dateFormat)
                               << ": reports are not available in this build";
}

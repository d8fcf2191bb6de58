#include "ReportCore.h"

#include "RankReferences.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QSaveFile>

namespace {

// A rank not found counts against this, whatever the result depth.
constexpr int kNotFoundRank = 100;

} // namespace

ReportCore::ReportCore()
    : companyEmail(ProgramOptions::defaultValue(QStringLiteral("companyEmail")).toString())
{}

ReportCore::~ReportCore() = default;

int ReportCore::computeChange(int current, int earlier)
{
    if (current == -1 || earlier == -1)
        return 0;
    if (current == 0 && earlier > 0)
        return earlier - kNotFoundRank;
    if (earlier == 0 && current > 0)
        return kNotFoundRank - current;
    return earlier - current;
}

QColor ReportCore::rankColor(int rank)
{
    if (rank >= 1 && rank <= 10)
        return QColor(62, 238, 87);
    if (rank >= 11 && rank <= 30)
        return QColor(218, 242, 55);
    if (rank >= 31 && rank <= 100)
        return QColor(241, 169, 44);
    if (rank == -1)
        return QColor(Qt::red);
    return QColor(Qt::white);
}

void ReportCore::setDateFormat(int index)
{
    switch (index) {
    case 1:
        dateFormat = QStringLiteral("MM-dd-yyyy");
        break;
    case 2:
        dateFormat = QStringLiteral("dd-MM-yyyy");
        break;
    default:
        dateFormat = QStringLiteral("yyyy-MM-dd");
        break;
    }
}

void ReportCore::setDateRange(const QDate &start, const QDate &end)
{
    startDate = start;
    endDate = end;
}

void ReportCore::setRankRange(int top, int bottom)
{
    rankTop = top;
    rankBottom = bottom;
}

RankReferences &ReportCore::references()
{
    if (!m_references || m_references->start() != startDate)
        m_references = std::make_unique<RankReferences>(startDate);
    return *m_references;
}

bool ReportCore::writeAll(QIODevice *out, const QByteArray &bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = out->write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            m_error = out->errorString();
            return false;
        }
        done += written;
    }
    return true;
}

bool ReportCore::saveReportFile(const std::function<bool(QIODevice *)> &write)
{
    if (!reportPathInFolder())
        return false;
    QSaveFile file(exportFile);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        qCWarning(lcReport).noquote() << "Cannot open report file" << exportFile << ":" << m_error;
        return false;
    }
    if (!write(&file)) {
        file.cancelWriting();
        qCWarning(lcReport).noquote() << "Cannot write report file" << exportFile << ":" << m_error;
        return false;
    }
    if (!file.commit()) {
        m_error = file.errorString();
        qCWarning(lcReport).noquote() << "Cannot save report file" << exportFile << ":" << m_error;
        return false;
    }
    qCInfo(lcReport).noquote() << "Report written:" << exportFile;
    return true;
}

bool ReportCore::reportPathInFolder()
{
    m_error.clear();
    // The name is built from the site and a label; whatever they hold, the
    // file lands in the export folder itself or nowhere. Checked on the text,
    // before the file system resolves any "..".
    const QString name =
        exportFile.startsWith(exportDir + QLatin1Char('/')) ? exportFile.mid(exportDir.size() + 1) : QString();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name.contains(QChar(0))) {
        m_error = QStringLiteral("the file would lie outside the export folder %1").arg(exportDir);
        qCWarning(lcReport).noquote() << "Report refused:" << exportFile << ":" << m_error;
        return false;
    }
    return true;
}

QString ReportCore::periodWord() const
{
    const qint64 days = startDate.daysTo(endDate);
    if (days <= 7 || days > 365)
        return tr("Weekly");
    if (days <= 31)
        return tr("Monthly");
    if (days <= 93)
        return tr("Quarterly");
    return tr("Yearly");
}

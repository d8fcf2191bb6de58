#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class KeywordProject;

// The report generator: made for one export, configured by its setters, then
// given one export call. Until the reports are built the export calls write
// no file and answer false; the settings are kept so the callers' side can be
// exercised as it will run.
class Report final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Report)

public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    void setProfile(KeywordProject *profile);
    void setTopRankLimit(int limit) { m_topRankLimit = limit; }
    // Both days included.
    void setDateRange(const QDate &start, const QDate &end);
    void setRankRange(int top, int bottom);
    // "csv", "pdf" or "html".
    void setExportFormat(const QString &format) { m_exportFormat = format; }
    void setReportExportDir(const QString &folder) { m_exportDir = folder; }
    void setKeywords(const QStringList &keywords) { m_keywords = keywords; }

    // Each answers whether it wrote its file.
    bool exportRankHistoryCsv();
    bool exportHtmlReport();
    void doBasicKeywordsExport();

    int topRankLimit() const { return m_topRankLimit; }
    QString exportFormat() const { return m_exportFormat; }
    QString exportDir() const { return m_exportDir; }

private:
    void notBuilt(const char *what) const;

    QPointer<KeywordProject> m_profile;
    int m_topRankLimit = 100;
    QDate m_start;
    QDate m_end;
    int m_topRank = 0;
    int m_bottomRank = 100;
    QString m_exportFormat;
    QString m_exportDir;
    QStringList m_keywords;
    QString m_dateFormat = QStringLiteral("yyyy-MM-dd");
};

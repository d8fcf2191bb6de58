#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class KeywordProject;

// The keyword history window over the profiles in memory; it writes nothing.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogDetail final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogDetail)

public:
    explicit DialogDetail(QWidget *parent = nullptr);
    ~DialogDetail() override;

    void setProjects(const QList<KeywordProject *> &projects) { m_projects = projects; }
    void setProfileUrls(const QStringList &urls) { m_profileUrls = urls; }
    void setChartMaxRank(int rank) { m_chartMaxRank = rank; }

    QList<KeywordProject *> projects() const { return m_projects; }
    QStringList profileUrls() const { return m_profileUrls; }
    int chartMaxRank() const { return m_chartMaxRank; }

    int exec() override { return QDialog::Rejected; }

private:
    QList<KeywordProject *> m_projects;
    QStringList m_profileUrls;
    int m_chartMaxRank = 100;
};

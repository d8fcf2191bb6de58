#pragma once

#include "RankTableModels.h"

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QStringList>

class ChartScene;
class ChartView;
class Keyword;
class KeywordProject;
class Ui_DialogDetail;

// The keyword history window: the profiles with their keywords in a tree, and
// for the selected profile or keyword every stored check in one sortable
// table, optionally for one search engine; for a keyword also its rank chart
// over a chosen period, which a row click reduces to that row's catalogue
// entry. It only reads the rank database. The table fetches its rows as the
// user scrolls.
class DialogDetail final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogDetail)

public:
    explicit DialogDetail(QWidget *parent = nullptr);
    ~DialogDetail() override;

    // The profiles in memory that the chart is drawn from; not owned.
    void setProjects(const QList<KeywordProject *> &projects) { m_projects = projects; }
    // Adds profiles to the tree, which shows the first keyword of the first
    // profile (or that profile, when it has none).
    void setProfileUrls(const QStringList &urls);
    // The chart's highest rank; refreshes what is shown.
    void setChartMaxRank(int rank);

    ChartScene *chartScene() const { return m_chartScene; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButtonClose_clicked();
    void showWeekChart();
    void showMonthChart();
    void showThreeMonthsChart();
    void showSixMonthsChart();
    void showYearChart();
    void fillEnginesForKeyword();
    void showHistoryDetail();
    void switchEnginePolt(const QModelIndex &index);
    void setEngineFilter(int index);

private:
    void fillProfileTree();
    void showRangeChart(int range);
    // The period's button shows as chosen, the others as not.
    void highlightRangeButton(int range);
    KeywordProject *findProject(const QString &url) const;
    Keyword *findKeyword(const QString &url, const QString &keyword) const;

    Ui_DialogDetail *ui;
    RankTableModels m_history;
    int m_chartMaxRank = 100;
    QList<KeywordProject *> m_projects;
    QStringList m_profileUrls;
    ChartView *m_chartView = nullptr;
    ChartScene *m_chartScene = nullptr;
};

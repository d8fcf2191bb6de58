#pragma once

#include "RankTableModels.h"

#include <QDate>
#include <QDialog>
#include <array>

class ChartScene;
class ChartView;
class QTableView;
class QToolButton;
class Ui_DialogProfileManager;

// The profile statistics window: every profile under "All Profiles"; for the
// selected profile its creation time, its keyword count and its average-rank
// chart (one line per catalogue entry) over a chosen period with an entry
// filter; and, when an average point's "Refresh Keywords By Rank Range" is
// chosen, that day's rank rows of the point's entry in four rank bands. It
// only reads the rank database and has no control that accepts it.
class DialogProfileManager final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogProfileManager)

public:
    explicit DialogProfileManager(QWidget *parent = nullptr);
    ~DialogProfileManager() override;

    ChartScene *chartScene() const { return m_chartScene; }
    int chartRange() const { return m_chartRange; }

private slots:
    void on_toolButtonIntroduction_clicked();
    void on_toolButtonOneYear_clicked();
    void on_toolButtonSixMonths_clicked();
    void on_toolButtonThreeMonths_clicked();
    void on_toolButtonOneMonth_clicked();
    void on_toolButtonSevenDays_clicked();
    void changeProfileInfo();
    void fillSearchEngines();
    void showSELine(const QString &entry);
    void showKeywordsByRankRange(const QString &profileUrl, const QString &engineId, const QDate &date);

private:
    void fillProfileTree();
    QDate highlightRangeButton(int range);
    QString selectedProfile() const;
    void switchChartRange(int range);
    bool isRoot(const QString &text) const;
    std::array<QToolButton *, 5> rangeButtons() const;

    Ui_DialogProfileManager *ui;
    int m_chartRange = 1;
    ChartView *m_chartView = nullptr;
    ChartScene *m_chartScene = nullptr;
    std::array<QTableView *, 4> m_bandTables{};
    std::array<RankTableModels, 4> m_bandModels{};
};

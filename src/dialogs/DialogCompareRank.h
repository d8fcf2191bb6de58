#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class ChartScene;
class ChartView;
class QToolButton;
class Ui_DialogCompareRank;

// The rank comparison across profiles: a keyword, chosen from a profile's
// list or typed, is looked up in every profile; when at least two hold it,
// they are listed with the catalogue entries they all check (in the first
// profile's order), and one chart shows the keyword's line per profile and
// entry over the chosen period. Choosing an entry reduces the chart to its
// lines. Only reads the rank database.
class DialogCompareRank final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogCompareRank)

public:
    explicit DialogCompareRank(QWidget *parent = nullptr);
    ~DialogCompareRank() override;

    ChartScene *chartScene() const { return m_chartScene; }
    int period() const { return m_period; }

    // The entries every profile of the list holds, in the first one's order.
    static QStringList commonEntries(const QStringList &profileUrls);

private slots:
    void on_toolButtonSevenDays_clicked();
    void on_toolButtonOneYear_clicked();
    void on_toolButtonSixMonths_clicked();
    void on_toolButtonThreeMonths_clicked();
    void on_toolButtonOneMonth_clicked();
    void emitKeywordSelectionChanged(const QString &keyword);
    void emitProfileSelectionChanged(const QString &profileUrl);
    void emitSameProfileChanged(const QString &profileUrl);
    void emitSameEngineChanged(const QString &entry);
    void fillProfilesWithSameKeyword(const QString &keyword);
    void fillEnginesWithProfiles(const QStringList &profileUrls);
    void slotShowLineForSE(int row);

private:
    // Highlights the period's button and returns the period's first day.
    QDate setPeriodButtonStyle(int period);
    void setPeriod(int period);
    std::array<QToolButton *, 5> rangeButtons() const;

    Ui_DialogCompareRank *ui;
    ChartView *m_chartView = nullptr;
    ChartScene *m_chartScene = nullptr;
    QString m_keyword;
    int m_period = 1;
};

#pragma once

#include <QDialog>
#include <QStringList>

class KeywordsSummaryTable;
class QStandardItemModel;
class Ui_DialogCompetitorManager;

// The competitor manager: a profile's competitor URLs (added and removed
// here, stored in the profile's competitor list), a calendar marking the days
// with competitor results, and for the chosen profile, competitor and day a
// table of the profile's rank beside the competitor's rank, one row per
// keyword and a pair of columns per catalogue entry. Only the competitor list
// is written.
class DialogCompetitorManager final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogCompetitorManager)

public:
    explicit DialogCompetitorManager(QWidget *parent = nullptr);
    ~DialogCompetitorManager() override;

    const QStandardItemModel *tableModel() const { return model; }
    KeywordsSummaryTable *table() const { return summaryTable; }

    // The competitor's rank text of one rank row's competitor results: the
    // rank stored for `competitor` (the last matching entry wins), else
    // "Not in <depth>".
    static QString competitorRankText(const QStringList &results, const QString &competitor, int depth);

private slots:
    void on_pushButtonRemoveCompetitor_clicked();
    void on_pushButtonAddCompetitor_clicked();
    void slotDateSelectionChanged();
    void slotProfileSelectionChanged(const QString &profileUrl);
    void slotCompetitorSelectionChanged(const QString &competitorUrl);

private:
    void loadProfiles();
    void loadCompetitors(const QString &profileUrl);
    QStringList loadCompetitorDates();
    // Returns the header's entries in column order (pair k holds entry k).
    QStringList buildTableHeader(const QStringList &entries);
    void loadCompetitorData();

    KeywordsSummaryTable *summaryTable = nullptr;
    QStandardItemModel *model = nullptr;
    Ui_DialogCompetitorManager *ui = nullptr;
    // The marked days as last read, for which profile and at which write
    // stamp: a click on another day reads them again only after a write.
    QStringList m_days;
    QString m_daysProfile;
    std::pair<qint64, qint64> m_daysStamp{-1, -1};
};

#pragma once

#include <QDate>
#include <QSortFilterProxyModel>

// The sort and filter model of the history tables (rank rows read from the
// rank database through a query model: ranks arrive as 64-bit integers, times
// and texts as strings).
//
// Sorting: date-times as date-times, 64-bit integers as numbers (9 before 10),
// everything else as text in the order of HistoryTextOrder.
// Filtering: a row is shown when column 0 or column 1 holds a match of the
// filter expression (an empty one matches every text) and the day in the first
// ten characters of column 2 lies strictly between the minimum and maximum
// dates, each bound applying only when set.
class HistorySortProxyModel final : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistorySortProxyModel)

public:
    explicit HistorySortProxyModel(QObject *parent = nullptr);
    ~HistorySortProxyModel() override;

    // With `inSource`, a sort asks the source model to order its rows, and
    // the rows show in the source's order: a source that reads its rows a
    // batch at a time can only order the rows it has not read yet so.
    void setSortInSource(bool inSource);
    bool sortsInSource() const { return m_sortInSource; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QDate filterMinimumDate() const { return minDate; }
    void setFilterMinimumDate(const QDate &date);
    QDate filterMaximumDate() const { return maxDate; }
    void setFilterMaximumDate(const QDate &date);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool dateInRange(const QDate &date) const;

    QDate minDate;
    QDate maxDate;
    bool m_sortInSource = false;
};

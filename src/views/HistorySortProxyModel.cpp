#include "HistorySortProxyModel.h"

#include "model/HistoryTextOrder.h"

#include <QDateTime>
#include <QMetaType>
#include <QRegularExpression>

HistorySortProxyModel::HistorySortProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{}

HistorySortProxyModel::~HistorySortProxyModel() = default;

void HistorySortProxyModel::setSortInSource(bool inSource)
{
    m_sortInSource = inSource;
}

void HistorySortProxyModel::sort(int column, Qt::SortOrder order)
{
    if (!m_sortInSource || !sourceModel()) {
        QSortFilterProxyModel::sort(column, order);
        return;
    }
    sourceModel()->sort(column, order);
    QSortFilterProxyModel::sort(-1, order);
}

void HistorySortProxyModel::setFilterMinimumDate(const QDate &date)
{
    minDate = date;
    invalidateFilter();
}

void HistorySortProxyModel::setFilterMaximumDate(const QDate &date)
{
    maxDate = date;
    invalidateFilter();
}

bool HistorySortProxyModel::dateInRange(const QDate &date) const
{
    return (!minDate.isValid() || date > minDate) && (!maxDate.isValid() || date < maxDate);
}

bool HistorySortProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QAbstractItemModel *model = sourceModel();
    const QModelIndex first = model->index(sourceRow, 0, sourceParent);
    const QModelIndex second = model->index(sourceRow, 1, sourceParent);
    const QRegularExpression expression = filterRegularExpression();
    const bool matches =
        model->data(first).toString().contains(expression) || model->data(second).toString().contains(expression);
    if (!matches)
        return false;
    if (!minDate.isValid() && !maxDate.isValid())
        return true;
    // The stored time "yyyy-MM-dd hh:mm:ss": its day is its first ten characters.
    const QString time = model->data(model->index(sourceRow, 2, sourceParent)).toString();
    return dateInRange(QDate::fromString(time.left(10), QStringLiteral("yyyy-MM-dd")));
}

bool HistorySortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QVariant leftValue = sourceModel()->data(left);
    const QVariant rightValue = sourceModel()->data(right);
    switch (leftValue.metaType().id()) {
    case QMetaType::QDateTime:
        return leftValue.toDateTime() < rightValue.toDateTime();
    case QMetaType::LongLong:
        return leftValue.toLongLong() < rightValue.toLongLong();
    default:
        return HistoryTextOrder::compare(left.column(), leftValue.toString(), rightValue.toString()) < 0;
    }
}

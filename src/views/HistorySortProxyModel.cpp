#include "HistorySortProxyModel.h"

#include <QDateTime>
#include <QMetaType>
#include <QRegularExpression>

namespace {

// The part of a column-1 text that stands for it in sorting: a word of word
// characters and dots around an at sign.
const QRegularExpression &addressPattern()
{
    static const QRegularExpression pattern(QStringLiteral("([\\w\\.]*@[\\w\\.]*)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QString sortText(const QModelIndex &index, const QVariant &value)
{
    const QString text = value.toString();
    if (index.column() != 1)
        return text;
    const QRegularExpressionMatch match = addressPattern().match(text);
    return match.hasMatch() ? match.captured(1) : text;
}

} // namespace

HistorySortProxyModel::HistorySortProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{}

HistorySortProxyModel::~HistorySortProxyModel() = default;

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
        return QString::localeAwareCompare(sortText(left, leftValue), sortText(right, rightValue)) < 0;
    }
}

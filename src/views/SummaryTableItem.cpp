#include "SummaryTableItem.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <algorithm>

namespace {

const QRegularExpression &additionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\(.*\\)"));
    return pattern;
}

} // namespace

SummaryTableItem::SummaryTableItem(const QString &text)
    : QStandardItem(text)
    , m_sortValue(valueOfText(text))
    , m_sortText(text)
{
    updatePeerKey();
}

SummaryTableItem::SummaryTableItem(int number)
    : QStandardItem(QString::number(number))
    , m_sortValue(number)
{
    updatePeerKey();
}

void SummaryTableItem::setItemText(const QString &text)
{
    m_displayText = text;
    m_sortText = text.contains(QLatin1Char('(')) ? withoutAddition(text) : text;
    m_sortValue = valueOfText(m_sortText);
    setText(text);
}

int SummaryTableItem::valueOfText(const QString &text)
{
    if (text.contains(QCoreApplication::translate("SummaryTableItem", "Not")))
        return 1000;
    return text.toInt();
}

QString SummaryTableItem::withoutAddition(const QString &text)
{
    if (!text.contains(QLatin1Char('(')))
        return text.trimmed();
    QString stripped = text;
    stripped.remove(additionPattern());
    return stripped.trimmed();
}

void SummaryTableItem::setData(const QVariant &value, int role)
{
    QStandardItem::setData(value, role);
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        updatePeerKey();
}

void SummaryTableItem::updatePeerKey()
{
    m_peerText = withoutAddition(text());
    m_peerValue = valueOfText(m_peerText);
}

bool SummaryTableItem::operator<(const QStandardItem &other) const
{
    // The keyword column sorts by text, unless its header says it holds
    // changes. Outside a model there is no header: numbers decide.
    bool byText = false;
    if (other.column() == 0 && model()) {
        const QStandardItem *header = model()->horizontalHeaderItem(0);
        byText = header && header->text() != QLatin1String("dif");
    }
    return lessThan(other, byText);
}

bool SummaryTableItem::lessThan(const QStandardItem &other, bool byText) const
{
    const auto *peer = dynamic_cast<const SummaryTableItem *>(&other);
    const QString otherText = peer ? peer->m_peerText : withoutAddition(other.text());
    if (byText)
        return QString::localeAwareCompare(m_sortText, otherText) < 0;
    const int otherValue = peer ? peer->m_peerValue : valueOfText(otherText);
    return m_sortValue < otherValue;
}

bool SummaryTableItem::lessThan(const QStandardItem &left, const QStandardItem &right, bool byText)
{
    const auto *item = dynamic_cast<const SummaryTableItem *>(&left);
    return item ? item->lessThan(right, byText) : left < right;
}

void SummaryTableItem::sortRows(QList<QList<QStandardItem *>> &rows, int column, Qt::SortOrder order,
                                const QString &keywordHeader)
{
    if (column < 0 || rows.isEmpty() || column >= rows.constFirst().size())
        return;
    const bool byText = column == 0 && keywordHeader != QLatin1String("dif");
    QList<QList<QStandardItem *>> sortable;
    QList<QList<QStandardItem *>> unsortable;
    sortable.reserve(rows.size());
    for (QList<QStandardItem *> &row : rows)
        (row.at(column) ? sortable : unsortable).append(std::move(row));
    if (order == Qt::AscendingOrder) {
        std::stable_sort(sortable.begin(), sortable.end(), [&](const auto &left, const auto &right) {
            return lessThan(*left.at(column), *right.at(column), byText);
        });
    } else {
        std::stable_sort(sortable.begin(), sortable.end(), [&](const auto &left, const auto &right) {
            return lessThan(*right.at(column), *left.at(column), byText);
        });
    }
    sortable.append(unsortable);
    rows = std::move(sortable);
}

#include "SummaryTableItem.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStandardItemModel>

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
    const auto *peer = dynamic_cast<const SummaryTableItem *>(&other);
    const QString otherText = peer ? peer->m_peerText : withoutAddition(other.text());
    const int otherValue = peer ? peer->m_peerValue : valueOfText(otherText);

    // The keyword column sorts by text, unless its header says it holds
    // changes. Outside a model there is no header: numbers decide.
    if (other.column() == 0 && model()) {
        const QStandardItem *header = model()->horizontalHeaderItem(0);
        if (header && header->text() != QLatin1String("dif"))
            return QString::localeAwareCompare(m_sortText, otherText) < 0;
    }
    return m_sortValue < otherValue;
}

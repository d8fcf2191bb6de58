#include "SummaryCells.h"

#include "SummaryTableItem.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>

namespace SummaryCells {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

QColor bandColor(int rank)
{
    if (rank >= 1 && rank <= 10)
        return QColor(62, 238, 87);
    if (rank >= 11 && rank <= 30)
        return QColor(218, 242, 55);
    return QColor(241, 169, 44);
}

SummaryTableItem *rankCell(int rank, int depth, bool changeDisplay)
{
    QString text = QString::number(rank);
    if (rank == 0)
        text = tr("Not in %1").arg(depth);
    else if (rank == -1)
        text = tr("Update Failed");
    auto *cell = new SummaryTableItem(text);
    if (rank == -1)
        cell->setToolTip(tr("Click here to see why"));
    cell->setTextAlignment(Qt::AlignCenter);
    if (changeDisplay)
        return cell;

    cell->setBackground(bandColor(rank));
    if (rank == -1) {
        cell->setBackground(QBrush(Qt::white));
        cell->setIcon(QIcon(QStringLiteral(":notice.png")));
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else if (rank == 0) {
        cell->setBackground(QBrush(Qt::white));
    }
    return cell;
}

SummaryTableItem *changeCell(int rank, int previous, int comparison, int depth)
{
    auto *cell = new SummaryTableItem(QString());
    const int change = rank - comparison;
    QString text = QString::number(change);
    QColor colour;
    if (change > 0 && comparison != 0) {
        text = QLatin1Char('-') + QString::number(change);
        colour = Qt::red;
    } else if (change < 0 && rank == 0) {
        text = QLatin1Char('-') + QString::number(depth - comparison);
        colour = Qt::red;
    } else if (change < 0) {
        text = QLatin1Char('+') + QString::number(-change);
        colour = Qt::green;
    }
    if (comparison == 0 && rank >= 1) {
        text = QLatin1Char('+') + QString::number(depth - rank);
        colour = Qt::green;
    }
    if (comparison == -1 || rank == -1) {
        text = QStringLiteral("0");
        colour = Qt::black;
    }
    if (previous == -1 || previous == 0) {
        text = QStringLiteral("X");
        colour = Qt::black;
    }
    if (colour.isValid())
        cell->setForeground(colour);
    if (text != QLatin1String("0")) {
        QFont font;
        font.setWeight(QFont::Bold);
        cell->setFont(font);
    }
    cell->setItemText(text);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

SummaryTableItem *bestCell(const QString &best)
{
    auto *cell = new SummaryTableItem(best);
    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return cell;
}

SummaryTableItem *extraInfoCell(const QString &text)
{
    auto *cell = new SummaryTableItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

QString updateIconPath(int updatedToday, int all)
{
    if (updatedToday == all)
        return QStringLiteral(":allUpdated.png");
    if (updatedToday > 0 && updatedToday < all)
        return QStringLiteral(":partialUpdated.png");
    if (updatedToday == 0)
        return QStringLiteral(":noUpdated.png");
    return QString();
}

} // namespace SummaryCells

#include "RankTableWidget.h"

#include <QHeaderView>

RankTableWidget::RankTableWidget(QWidget *parent)
    : QTableWidget(parent)
{
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &RankTableWidget::onHeaderClicked);
    keepHeaderFromSelecting();
}

void RankTableWidget::turnSortingOff()
{
    setSortingEnabled(false);
    keepHeaderFromSelecting();
}

void RankTableWidget::keepHeaderFromSelecting()
{
    // (The view makes these connections by their signatures.)
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    disconnect(horizontalHeader(), SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
}

RankTableWidget::~RankTableWidget() = default;

void RankTableWidget::onHeaderClicked(int column)
{
    Q_UNUSED(column)
}

QString RankTableWidget::rankText(int rank, int depth)
{
    if (rank == 0)
        return tr("Not in %1").arg(depth);
    if (rank == -1)
        return tr("Update Failed");
    return QString::number(rank);
}

RankTableWidget::Change RankTableWidget::change(int newest, int previous, int depth)
{
    if (previous == 0 || previous == -1)
        return {QStringLiteral("X"), QString()};
    if (newest == -1)
        return {QStringLiteral("0"), QString()};
    if (newest == 0)
        return {QString::number(depth - previous), QStringLiteral(":minus.png")};
    if (newest > previous)
        return {QString::number(newest - previous), QStringLiteral(":minus.png")};
    if (newest < previous)
        return {QString::number(previous - newest), QStringLiteral(":plus.png")};
    return {QStringLiteral("0"), QString()};
}

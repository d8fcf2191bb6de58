#include "KeywordsSummaryTable.h"

KeywordsSummaryTable::KeywordsSummaryTable(QAbstractItemModel *model)
{
    setModel(model);
    frozenView = new QTableView(this);
    frozenView->setModel(model);
    frozenView->hide();
}

KeywordsSummaryTable::~KeywordsSummaryTable() = default;

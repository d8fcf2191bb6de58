#pragma once

#include <QTableView>

class QAbstractItemModel;

// The summary table of a profile or keyword group, with the keyword column in
// a second view over its left edge that stays while the rest scrolls. Until
// its columns are kept in step it is a plain table over the model.
class KeywordsSummaryTable final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordsSummaryTable)

public:
    explicit KeywordsSummaryTable(QAbstractItemModel *model);
    ~KeywordsSummaryTable() override;

    // The keyword column's view; its owner connects its clicks.
    QTableView *frozenView = nullptr;

signals:
    void keywordColumnWidthChanged(int width);
    void extraInfoColumnWidthChanged(int width);
};

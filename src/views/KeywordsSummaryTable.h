#pragma once

#include <QTableView>

class QAbstractItemModel;

// The summary table of a profile or keyword group. Its keyword column stays in
// place while the other columns scroll sideways: a second view over the same
// model and selection, `frozenView`, shows column 0 over the table's left edge
// and follows the table's column-0 width, row heights and vertical scrolling.
//
// Resizing column 0 reports its width through keywordColumnWidthChanged;
// resizing column 1 reports through extraInfoColumnWidthChanged only while the
// extra-information column is shown (setting isShowExtraInfoInSummaryTable).
class KeywordsSummaryTable final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeywordsSummaryTable)

public:
    explicit KeywordsSummaryTable(QAbstractItemModel *model);
    ~KeywordsSummaryTable() override;

    // Set the frozen view's column 0 or 1 alone; they report nothing.
    void setFrozenKeywordColumnWidth(int width);
    void setFrozenExtraInfoColumnWidth(int width);
    // Gives a column the width its header needs to show its logo beside its
    // whole text with room for the sort arrow, or `atLeast` when that is more.
    void fitColumnToHeader(int column, int atLeast);

    // The keyword column's view; its owner connects its clicks.
    QTableView *frozenView = nullptr;

signals:
    void keywordColumnWidthChanged(int width);
    void extraInfoColumnWidthChanged(int width);

public slots:
    // Header clicks sort in the toolkit's way; nothing is added to that.
    void onHeaderClicked(int column);
    // Sets the table's column 0 and reports the width once more.
    void setKeywordColumnWidth(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void slotCellClicked(const QModelIndex &index);

private:
    void initFrozenColumn();
    void layoutFrozenColumn();
};

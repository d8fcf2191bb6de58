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
//
// The keyword column never covers the table: a width taken from the keywords
// is shown at most half the table wide, so ranks stay in view beside it, and
// any other width (one the user drags) at most three quarters, so its edge
// can be grabbed and some ranks still show. The bound follows the table's
// width as it changes and as it is shown; the width reported is the one asked
// for, which comes back whole when the table grows, and which a table not on
// screen (one painted into a picture) shows. A keyword the column cuts shows
// whole in its tool tip.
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
    // Sizes the keyword column to its keywords and reports that width.
    void fitKeywordColumnToContents();
    // Gives a column the width its header needs to show its logo beside its
    // whole text with room for the sort arrow, or `atLeast` when that is more.
    void fitColumnToHeader(int column, int atLeast);

    // The column and order the user last sorted the rows by, or -1. The
    // header itself moves its sort column along when columns are inserted
    // before it, as each rebuild of the model does; the builder sorts by this.
    int chosenSortColumn() const { return m_chosenSortColumn; }
    Qt::SortOrder chosenSortOrder() const { return m_chosenSortOrder; }

    // The keyword column's view; its owner connects its clicks.
    QTableView *frozenView = nullptr;

signals:
    void keywordColumnWidthChanged(int width);
    void extraInfoColumnWidthChanged(int width);

public slots:
    // Header clicks sort in the toolkit's way; the choice is kept.
    void onHeaderClicked(int column);
    // Sets the table's column 0 and reports the width once more.
    void setKeywordColumnWidth(int width);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);
    void updateSectionHeight(int logicalIndex, int oldSize, int newSize);
    void slotCellClicked(const QModelIndex &index);
    void sortedByKeywordHeader(int column);
    void showSortArrowOnce();

private:
    void initFrozenColumn();
    void layoutFrozenColumn();
    void takeKeywordColumnWidth(int width, bool fromContents);
    int shownKeywordColumnWidth(int width) const;
    void boundKeywordColumn();

    // The keyword column's width as asked for, 0 before any, and whether it
    // was taken from the keywords.
    int m_keywordWidth = 0;
    bool m_keywordWidthFromContents = false;
    // Set while the table itself narrows or widens the keyword column.
    bool m_boundingKeywordColumn = false;
    int m_chosenSortColumn = -1;
    Qt::SortOrder m_chosenSortOrder = Qt::AscendingOrder;
};

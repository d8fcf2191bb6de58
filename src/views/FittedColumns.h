#pragma once

#include <QList>
#include <QObject>

class QAbstractItemView;
class QAbstractScrollArea;
class QHelpEvent;
class QTableView;

// Columns of a table sized to their contents, none wider than half the
// table: one long text (a keyword, an address) leaves the other cells of its
// row in view. The bound follows the table's width as it changes; a width
// the user drags stays theirs. A cell whose text its column cuts shows the
// whole text in its tool tip.
class FittedColumns final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FittedColumns)

public:
    // The table's own, made at the first call; it goes with the table.
    static FittedColumns *of(QTableView *view);

    // Sizes every column to its contents within the bound. A last column
    // that the header stretches is the header's.
    void fit();

    // The widest a column sized to its contents is shown in the view.
    static int widest(const QAbstractScrollArea *view);

    // For a tool-tip event in the view: shows the whole text of the cell
    // under it when the cell cuts it and has no tip of its own. False when
    // there is nothing to show.
    static bool showCutText(const QAbstractItemView *view, const QHelpEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FittedColumns(QTableView *view);
    void bound();
    void sectionResized(int column);

    QTableView *m_view;
    // The width each column's contents asked for at the last fit; 0 for a
    // column the user has sized since.
    QList<int> m_contents;
    bool m_sizing = false;
};

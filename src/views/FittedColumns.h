#pragma once

#include <QList>
#include <QObject>
#include <QSet>

class QAbstractItemView;
class QAbstractScrollArea;
class QHelpEvent;
class QTableView;

// Columns of a table sized to their contents, none wider than half the
// table. The columns of long texts (a keyword, an address) share the room
// the other columns leave after their contents, each down to a readable
// least: a row's short cells (a date, a rank) show together on a small
// screen. The bound follows the table's width as it changes; a width the user
// drags stays theirs and moves no other column. A cell whose text its column
// cuts shows the whole text in its tool tip, wrapped within the screen.
class FittedColumns final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FittedColumns)

public:
    // The table's own, made at the first call; it goes with the table.
    static FittedColumns *of(QTableView *view);

    // Sizes every column to its contents within the bound; the columns of
    // `longTexts` give way as above. A last column that the header stretches
    // is the header's, but takes its share of the room.
    void fit(const QList<int> &longTexts = {});

    // The widest a column sized to its contents is shown in the view.
    static int widest(const QAbstractScrollArea *view);

    // For a tool-tip event in the view: shows the whole text of the cell
    // under it when the cell cuts it and has no tip of its own. False when
    // there is nothing to show.
    static bool showCutText(const QAbstractItemView *view, const QHelpEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr int kLeastCharacters = 12;

    explicit FittedColumns(QTableView *view);
    void bound();
    void sectionResized(int column);
    bool isStretched(int column) const;
    // The narrowest a long text's column gets.
    int least(int column) const;

    QTableView *m_view;
    // The width each column's contents asked for at the last fit.
    QList<int> m_contents;
    QList<int> m_longTexts;
    // The columns the user has sized since.
    QSet<int> m_dragged;
    bool m_sizing = false;
};

#pragma once

#include <QStandardItem>
#include <QString>

// A cell of the summary table: it shows a text and sorts by a number read
// from it, except in the keyword column, which sorts by its text.
//
// The number of a text: the text read as a whole number, 0 when it is none
// ("X", "Update Failed", an empty best rank); 1000 when it holds the
// translated word "Not" (the "Not in %1" cells), so not-found ranks sort
// after every position. A text given through setItemText sorts without its
// parenthesised addition ("12 (+3)" sorts as 12).
//
// A plain QStandardItem: it has no signals, and a summary holds tens of
// thousands of cells. The number each side contributes to a comparison is
// worked out when the text is set, not at each of the n log n comparisons.
class SummaryTableItem final : public QStandardItem
{
public:
    explicit SummaryTableItem(const QString &text);
    explicit SummaryTableItem(int number);

    // Shows `text` and sorts by it without its parenthesised part.
    void setItemText(const QString &text);

    int sortValue() const { return m_sortValue; }
    QString sortText() const { return m_sortText; }
    QString displayText() const { return m_displayText; }

    bool operator<(const QStandardItem &other) const override;

    // Orders rows of cells the way QStandardItemModel::sort orders a model's
    // rows by `column`: stable, by the comparison above, rows without a cell
    // in that column last and in their order. `keywordHeader` is the text
    // the model's column-0 header will have. Sorting the rows before they go
    // into the model spares the views a layout change over every row.
    static void sortRows(QList<QList<QStandardItem *>> &rows, int column, Qt::SortOrder order,
                         const QString &keywordHeader);
    void setData(const QVariant &value, int role = Qt::UserRole + 1) override;

    // The number of a text by the rule above.
    static int valueOfText(const QString &text);
    // The text with everything from its first "(" to its last ")" removed,
    // trimmed.
    static QString withoutAddition(const QString &text);

private:
    // The comparison, with how column 0 compares given.
    bool lessThan(const QStandardItem &other, bool byText) const;
    static bool lessThan(const QStandardItem &left, const QStandardItem &right, bool byText);
    void updatePeerKey();

    int m_sortValue = 0;
    QString m_sortText;
    QString m_displayText;
    // What a comparison reads of this cell when it is the other side: its
    // shown text without the addition, and that text's number.
    QString m_peerText;
    int m_peerValue = 0;
};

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
    void setData(const QVariant &value, int role = Qt::UserRole + 1) override;

    // The number of a text by the rule above.
    static int valueOfText(const QString &text);
    // The text with everything from its first "(" to its last ")" removed,
    // trimmed.
    static QString withoutAddition(const QString &text);

private:
    void updatePeerKey();

    int m_sortValue = 0;
    QString m_sortText;
    QString m_displayText;
    // What a comparison reads of this cell when it is the other side: its
    // shown text without the addition, and that text's number.
    QString m_peerText;
    int m_peerValue = 0;
};

#pragma once

#include <QString>
#include <QTableWidget>

// The detail table of the main window: one row per catalogue entry of the
// keyword shown (search engine, area, current and previous rank, change, best
// rank, update time, found URL). A header click neither sorts the rows nor
// selects a column: the rows keep the order of the keyword's entries.
class RankTableWidget : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankTableWidget)

public:
    explicit RankTableWidget(QWidget *parent = nullptr);
    ~RankTableWidget() override;

    // The text of a rank cell: the position, "Not in %1" with the result
    // depth for 0, "Update Failed" for -1.
    static QString rankText(int rank, int depth);
    // The change from the previous rank to the newest on the result depth:
    // its text and the resource of its icon (empty for none).
    struct Change
    {
        QString text;
        QString icon;
    };
    static Change change(int newest, int previous, int depth);

    // Turns sorting off. The toolkit then lets header presses select columns
    // again; this cuts them off once more.
    void turnSortingOff();

public slots:
    void onHeaderClicked(int column);

private:
    void keepHeaderFromSelecting();
};

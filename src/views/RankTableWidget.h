#pragma once

#include <QTableWidget>

// The detail table of the main window: one row per search engine of the
// current profile or keyword. The rank views fill it.
class RankTableWidget : public QTableWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankTableWidget)

public:
    explicit RankTableWidget(QWidget *parent = nullptr);
    ~RankTableWidget() override;
};

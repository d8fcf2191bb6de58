#pragma once

#include <QWidget>

// The bar above the summary table: comparison period, refresh, quick report
// and the news line. Until those are built it is an empty strip.
class SummaryInfoBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SummaryInfoBar)

public:
    explicit SummaryInfoBar(QWidget *parent = nullptr);
    ~SummaryInfoBar() override;

signals:
    void needRefreshData();
    // The comparison period in days; -1 since the last update.
    void difChanged(int days);
    void quickPrint();
};

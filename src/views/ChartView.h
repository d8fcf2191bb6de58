#pragma once

#include <QGraphicsView>

class ChartScene;

// The view that shows a chart.
class ChartView final : public QGraphicsView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartView)

public:
    explicit ChartView(QWidget *parent = nullptr);
    ~ChartView() override;

    void setChartScene(ChartScene *scene);
    ChartScene *chartScene() const { return m_chartScene; }

private:
    ChartScene *m_chartScene = nullptr;
};

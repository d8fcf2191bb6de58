#pragma once

#include <QGraphicsView>
#include <QPointer>

class ChartScene;

// The view that shows a chart and keeps the scene as large as itself: no
// scroll bars, no background of its own. Every change repaints the whole
// view, since the watermark's letters and the rank numbers reach past their
// items' rectangles.
class ChartView final : public QGraphicsView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartView)

public:
    explicit ChartView(QWidget *parent = nullptr);
    ~ChartView() override;

    void setChartScene(ChartScene *scene);
    ChartScene *chartScene() const { return m_chartScene; }
    // Empties the scene with QGraphicsScene::clear.
    void clearChart();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ChartScene> m_chartScene;
};

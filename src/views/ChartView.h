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
    // Room for a rank scale whose numbers stand apart, the date axis and the
    // legend, in the chart's font: below it the chart would collapse to a
    // strip while the tables beside it keep their rows.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<ChartScene> m_chartScene;
};

#include "ChartView.h"

#include "ChartScene.h"

ChartView::ChartView(QWidget *parent)
    : QGraphicsView(parent)
{}

ChartView::~ChartView() = default;

void ChartView::setChartScene(ChartScene *scene)
{
    m_chartScene = scene;
    setScene(scene);
}

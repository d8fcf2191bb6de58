#include "ChartView.h"

#include "ChartScene.h"

#include <QResizeEvent>

ChartView::ChartView(QWidget *parent)
    : QGraphicsView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setInteractive(true);
    setRenderHints(QPainter::SmoothPixmapTransform);
    setDragMode(QGraphicsView::NoDrag);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    QPalette transparent = palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        transparent.setBrush(group, QPalette::Base, QBrush(Qt::NoBrush));
    setPalette(transparent);
}

ChartView::~ChartView() = default;

void ChartView::setChartScene(ChartScene *scene)
{
    setScene(scene);
    m_chartScene = scene;
}

void ChartView::clearChart()
{
    if (m_chartScene)
        m_chartScene->clear();
}

QSize ChartView::minimumSizeHint() const
{
    const QFontMetrics metrics(m_chartScene ? m_chartScene->font() : font());
    const int frame = 2 * frameWidth();
    return QSize(40 * metrics.averageCharWidth() + frame, 18 * metrics.lineSpacing() + frame);
}

void ChartView::resizeEvent(QResizeEvent *event)
{
    if (m_chartScene)
        m_chartScene->setSceneSize(event->size());
    QGraphicsView::resizeEvent(event);
}

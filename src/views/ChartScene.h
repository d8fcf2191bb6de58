#pragma once

#include <QGraphicsScene>

// The rank-history chart. Until its frame and lines are drawn it stays empty.
class ChartScene final : public QGraphicsScene
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartScene)

public:
    explicit ChartScene(QObject *parent = nullptr);
    ~ChartScene() override;
};

#include "ChartScene.h"

ChartScene::ChartScene(QObject *parent)
    : QGraphicsScene(parent)
{}

ChartScene::~ChartScene() = default;

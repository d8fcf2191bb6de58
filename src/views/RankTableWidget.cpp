#include "RankTableWidget.h"

RankTableWidget::RankTableWidget(QWidget *parent)
    : QTableWidget(parent)
{}

RankTableWidget::~RankTableWidget() = default;

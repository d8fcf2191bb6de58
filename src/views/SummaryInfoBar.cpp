#include "SummaryInfoBar.h"

SummaryInfoBar::SummaryInfoBar(QWidget *parent)
    : QWidget(parent)
{}

SummaryInfoBar::~SummaryInfoBar() = default;

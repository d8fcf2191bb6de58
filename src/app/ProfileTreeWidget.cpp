#include "ProfileTreeWidget.h"

ProfileTreeWidget::ProfileTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{}

ProfileTreeWidget::~ProfileTreeWidget() = default;

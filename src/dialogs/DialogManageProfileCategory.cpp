#include "DialogManageProfileCategory.h"

DialogManageProfileCategory::DialogManageProfileCategory(QWidget *parent)
    : QDialog(parent)
{}

DialogManageProfileCategory::~DialogManageProfileCategory() = default;

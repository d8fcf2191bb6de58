#include "DialogCompareRank.h"

DialogCompareRank::DialogCompareRank(QWidget *parent)
    : QDialog(parent)
{}

DialogCompareRank::~DialogCompareRank() = default;

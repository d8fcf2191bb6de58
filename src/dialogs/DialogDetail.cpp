#include "DialogDetail.h"

DialogDetail::DialogDetail(QWidget *parent)
    : QDialog(parent)
{}

DialogDetail::~DialogDetail() = default;

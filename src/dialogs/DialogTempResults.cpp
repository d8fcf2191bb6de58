#include "DialogTempResults.h"

DialogTempResults::DialogTempResults(QWidget *parent)
    : QDialog(parent)
{}

DialogTempResults::~DialogTempResults() = default;

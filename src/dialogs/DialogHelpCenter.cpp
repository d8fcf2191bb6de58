#include "DialogHelpCenter.h"

DialogHelpCenter::DialogHelpCenter(QWidget *parent)
    : QDialog(parent)
{}

DialogHelpCenter::~DialogHelpCenter() = default;

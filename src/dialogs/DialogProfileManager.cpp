#include "DialogProfileManager.h"

DialogProfileManager::DialogProfileManager(QWidget *parent)
    : QDialog(parent)
{}

DialogProfileManager::~DialogProfileManager() = default;

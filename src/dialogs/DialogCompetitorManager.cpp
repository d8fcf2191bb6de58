#include "DialogCompetitorManager.h"

DialogCompetitorManager::DialogCompetitorManager(QWidget *parent)
    : QDialog(parent)
{}

DialogCompetitorManager::~DialogCompetitorManager() = default;

// Rank update runs and the commands that start them. The runs are not built
// yet: the commands do nothing.

#include "MainWindow.h"

#include <QTimer>

void MainWindow::switchProxyMode(bool on)
{}

void MainWindow::updateEngineItem(EngineItem *item)
{}

void MainWindow::setProgressValue()
{}

void MainWindow::handleCancelForKeywordService()
{}

void MainWindow::on_pushButtonCancelUpdateProfiles_clicked()
{}

void MainWindow::handleKeywordCheckServiceFinished()
{
    // Loads dropped while the run held their records can go once it has
    // been wound up and its last results are stored.
    QTimer::singleShot(0, this, &MainWindow::freeRetiredLoads);
}

void MainWindow::on_actionUpdate_Selected_Keywords_triggered()
{}

void MainWindow::on_actionUpdate_Remained_Keywords_triggered()
{}

void MainWindow::on_actionContinue_Updating_Current_Profile_triggered()
{}

void MainWindow::on_actionUpdate_Group_triggered()
{}

void MainWindow::on_action_Update_Project_triggered()
{}

void MainWindow::on_action_Update_Keyword_Rank_triggered()
{}

void MainWindow::on_actionUpdate_All_Projects_triggered()
{}

void MainWindow::on_actionUpdate_All_Profiles_in_Current_Category_triggered()
{}

void MainWindow::updateProfilesForSingleEngine(SearchEngine engine)
{}

void MainWindow::on_actionAOL_triggered()
{}

void MainWindow::on_actionAsk_triggered()
{}

void MainWindow::on_actionBing_triggered()
{}

void MainWindow::on_actionYahoo_triggered()
{}

void MainWindow::on_actionGoogle_triggered()
{}

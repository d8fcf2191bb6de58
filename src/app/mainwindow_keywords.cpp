// Keyword and keyword group commands. Not built yet: the commands do nothing.

#include "MainWindow.h"

void MainWindow::on_action_Add_Keyword_triggered()
{}

void MainWindow::on_action_Add_Keywords_to_Multiple_Profiles_triggered()
{}

void MainWindow::on_actionKeywords_Combine_triggered()
{}

void MainWindow::on_action_Remove_Keyword_triggered()
{}

void MainWindow::on_actionRemove_Keywords_by_Rank_Range_triggered()
{}

void MainWindow::on_action_Add_a_Group_triggered()
{}

void MainWindow::on_action_Remove_a_Group_triggered()
{}

void MainWindow::on_action_Move_a_Keyword_to_Group_triggered()
{}

void MainWindow::on_actionMove_a_keyword_out_of_Group_triggered()
{}

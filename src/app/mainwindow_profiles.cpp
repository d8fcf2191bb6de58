// Profile commands, their search engines and extra information. Not built
// yet: the commands do nothing.

#include "MainWindow.h"

void MainWindow::on_action_New_Project_triggered()
{}

void MainWindow::on_actionRename_Profile_triggered()
{}

void MainWindow::on_action_Remove_Project_triggered()
{}

void MainWindow::on_actionRemove_All_Projects_triggered()
{}

void MainWindow::on_actionDuplicate_Profile_triggered()
{}

void MainWindow::on_actionAdd_Competitor_URL_triggered()
{}

void MainWindow::on_action_Set_Search_Engine_triggered()
{}

void MainWindow::on_actionSet_Search_Engine_For_Group_triggered()
{}

void MainWindow::on_actionSet_Extra_Information_triggered()
{}

void MainWindow::on_treeWidgetKeyword_doubleClicked(const QModelIndex &index)
{}

void MainWindow::slotEditExtraInfoFinished(QWidget *editor)
{}

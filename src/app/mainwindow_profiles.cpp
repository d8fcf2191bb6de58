// Profile commands, their search engines and extra information, and the
// reload of the profile lists. The commands are not built yet: they do nothing.

#include "MainWindow.h"

#include "model/EngineItem.h"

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

void MainWindow::reloadProjects(ReloadEnd end)
{
    holdResults();
    clearProjects();
    loadProjectsFromDb();
    const bool open = loadHistory(false);
    releaseResults();
    if (open && end == ReloadEnd::LoadingStep)
        finishLoadingStep();
}

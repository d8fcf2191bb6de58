// Loading the profiles and their rank history.

#include "MainWindow.h"

#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"

#include <QProgressDialog>
#include <QTimer>

void MainWindow::loadProjectsFromDb()
{}

void MainWindow::clearProjects()
{
    ui->treeWidgetKeyword->clear();
    projects.clear();
}

void MainWindow::slotLoadData()
{
    loadHistory(true);
}

void MainWindow::refreshDataFromDb()
{
    loadHistory(false);
}

void MainWindow::loadHistory(bool startUp)
{
    emit historyLoadFinished();
    if (startUp) {
        promptNewProfileIfEmpty();
        QTimer::singleShot(50, this, &MainWindow::checkForUpdates);
    }
}

void MainWindow::loadKeywordHistory(KeywordProject *, int, Keyword *, int)
{}

void MainWindow::loadMissingHistory(const QStringList &)
{}

void MainWindow::promptNewProfileIfEmpty()
{
    if (projects.isEmpty())
        ui->action_New_Project->trigger();
}

void MainWindow::setNewKeywordProjectToUi(KeywordProject *)
{}

QProgressDialog *MainWindow::makeProgressDialog(const QString &)
{
    return nullptr;
}

void MainWindow::retire(QObject *owner)
{
    if (owner)
        m_retiredLoads.append(owner);
    freeRetiredLoads();
}

void MainWindow::freeRetiredLoads()
{
    if (isRunActive())
        return;
    for (const QPointer<QObject> &owner : std::as_const(m_retiredLoads))
        delete owner.data();
    m_retiredLoads.clear();
}

bool MainWindow::isRunActive() const
{
    return false;
}

void MainWindow::setProxyListFromDb()
{}

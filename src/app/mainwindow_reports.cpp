// Report commands, the quick report, and profile import and export. Not built
// yet: the commands do nothing.

#include "MainWindow.h"

void MainWindow::on_action_Csv_triggered()
{}

void MainWindow::on_action_PDF_triggered()
{}

void MainWindow::on_action_Export_HTML_triggered()
{}

void MainWindow::on_actionBasicHTML_triggered()
{}

void MainWindow::on_action_BasicCSV_triggered()
{}

void MainWindow::on_toolButtonQuickKeywordPrint_clicked()
{}

void MainWindow::on_action_Export_Profile_triggered()
{}

void MainWindow::on_actionExport_Profile_To_File_triggered()
{}

void MainWindow::on_action_Import_Profile_triggered()
{}

void MainWindow::on_actionImport_Profile_From_File_triggered()
{}

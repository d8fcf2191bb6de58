// The main window's detail, chart and summary views. Not drawn yet: the views
// stay empty.

#include "app/MainWindow.h"

void MainWindow::showKeywordsDetail()
{}

void MainWindow::switchEnginePolt()
{}

void MainWindow::openResultLink(int row, int column)
{}

void MainWindow::openResultPage(int row, int column)
{}

void MainWindow::openWhyUpdateFailed(const QModelIndex &index)
{}

void MainWindow::showCellHoverHand(int row, int column)
{}

void MainWindow::copyToClipboard()
{}

void MainWindow::changeChartRange(ChartRange range)
{}

void MainWindow::on_toolButtonOneYear_clicked()
{}

void MainWindow::on_toolButtonSixMonths_clicked()
{}

void MainWindow::on_toolButtonThreeMonths_clicked()
{}

void MainWindow::on_toolButtonOneMonth_clicked()
{}

void MainWindow::on_toolButtonSevenDays_clicked()
{}

void MainWindow::on_tableWidgetDetail_customContextMenuRequested(const QPoint &point)
{}

void MainWindow::on_actionShow_Hide_best_column_toggled(bool on)
{}

void MainWindow::on_actionShow_Hide_extra_info_column_toggled(bool on)
{}

void MainWindow::on_actionShow_Hide_vertical_header_triggered()
{}

void MainWindow::on_actionShow_rank_number_in_chart_toggled(bool on)
{}

void MainWindow::on_actionSingle_Profile_triggered()
{}

void MainWindow::on_actionAll_Profiles_triggered()
{}

void MainWindow::on_actionProfiles_in_Category_triggered()
{}

void MainWindow::slotShowSummaryChangeValue()
{}

void MainWindow::slotShowSummaryNormalValue()
{}

void MainWindow::gotoKeywordsDetails(const QModelIndex &index)
{}

void MainWindow::slotRefreshDifValueInSummaryTable(int days)
{}

void MainWindow::slotRefreshSummaryTableData()
{}

void MainWindow::slotSetExtraInfoInSummaryTable(const QModelIndex &index)
{}

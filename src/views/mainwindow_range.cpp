// The main window's chart period buttons, its View-menu switches of the rank
// views, the summary refreshes the info bar asks for, the summary table's
// extra-information edit trigger and the scope of the single-engine updates.
// The switches change the options object only; the next save stores them.

#include "app/MainWindow.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "platform/Clock.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"
#include "views/ChartScene.h"
#include "views/KeywordsSummaryTable.h"

#include <QHeaderView>

namespace {

// The pressed state uses the same two colours with the stops swapped, so a held button shows its
// gradient upside down. Both placeholders occur twice, and the two-argument arg() fills every
// occurrence in one pass.
QString rangeButtonStyle(const char *top, const char *bottom)
{
    return QStringLiteral("QToolButton{border: 1px solid #8f8f91;border-radius: 3px;background-color: "
                          "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 %1, stop: 1 %2);}"
                          "QToolButton[popupMode=\"1\"] {padding-right: 20px;}"
                          "QToolButton:pressed {background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: "
                          "0 %2, stop: 1 %1);}")
        .arg(QLatin1String(top), QLatin1String(bottom));
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
const QString &normalRangeStyle()
{
    static const QString style = rangeButtonStyle("#f6f7fa", "#dadbde");
    return style;
}

const QString &highlightedRangeStyle()
{
    static const QString style = rangeButtonStyle("#fff", "#36c");
    return style;
}

} // namespace

// The order is a contract: chartRangeStartDate() uses the numeric value of a ChartRange as the
// index into this list, so a reordering here must match the enum.
QList<QToolButton *> MainWindow::rangeButtons() const
{
    return {ui->toolButtonSevenDays, ui->toolButtonOneMonth, ui->toolButtonThreeMonths, ui->toolButtonSixMonths,
            ui->toolButtonOneYear};
}

// Besides working out the date, this highlights the range's button. It leaves the other buttons as
// they are, so a caller switching ranges must reset them first.
QDate MainWindow::chartRangeStartDate(ChartRange range)
{
    int kind = int(range);
    // The list has five buttons, indexes 0 to 4. A value such as 7 falls back to one month, which
    // keeps at() within bounds and makes the highlight and the date agree.
    if (kind < 0 || kind > 4)
        kind = int(ChartRange::OneMonth);
    rangeButtons().at(kind)->setStyleSheet(highlightedRangeStyle());
    return chartRangeStart(kind, Clock::today());
}

void MainWindow::changeChartRange(ChartRange range)
{
    // The reset has to come before chartRangeStartDate(), or it would wipe the new highlight.
    for (QToolButton *button : rangeButtons())
        button->setStyleSheet(normalRangeStyle());
    const QDate start = chartRangeStartDate(range);
    // Stored ahead of the early returns below, so the choice is kept even when no keyword is
    // selected to draw.
    chartRange = range;

    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (!item || !item->parent())
        return;
    // In the group view a row with a parent can still be a group, which has no single keyword to
    // chart.
    if (isGroupView() && item->data(0, Qt::UserRole).toString() == QLatin1String("group"))
        return;
    Keyword *keyword = currentTreeKeyword();
    if (!keyword)
        return;
    drawKeywordChart(keyword, start);
}

void MainWindow::on_toolButtonOneYear_clicked()
{
    changeChartRange(ChartRange::OneYear);
}

void MainWindow::on_toolButtonSixMonths_clicked()
{
    changeChartRange(ChartRange::SixMonths);
}

void MainWindow::on_toolButtonThreeMonths_clicked()
{
    changeChartRange(ChartRange::ThreeMonths);
}

void MainWindow::on_toolButtonOneMonth_clicked()
{
    changeChartRange(ChartRange::OneMonth);
}

void MainWindow::on_toolButtonSevenDays_clicked()
{
    changeChartRange(ChartRange::SevenDays);
}

void MainWindow::on_actionShow_Hide_best_column_toggled(bool on)
{
    options->setIsShowBestColumnInSummaryTable(on);
    // generateSummaryTable() refills the table only when this index differs from the current
    // profile's, which is never negative there. With profile 3 already shown, a stored 3 would
    // skip the build, while -2 forces it and so brings in the changed columns.
    lastSummaryProfileIndex = -2;
    showKeywordsDetail();
}

void MainWindow::on_actionShow_Hide_extra_info_column_toggled(bool on)
{
    options->setIsShowExtraInfoInSummaryTable(on);
    lastSummaryProfileIndex = -2;
    showKeywordsDetail();
}

void MainWindow::on_actionShow_Hide_vertical_header_triggered()
{
    // The new state comes from the header itself, and the action's check mark is then set to
    // match. setChecked() does not emit triggered, so this slot is not entered again.
    const bool show = !summaryTable->verticalHeader()->isVisible();
    summaryTable->verticalHeader()->setVisible(show);
    ui->actionShow_Hide_vertical_header->setChecked(show);
    options->setIsShowVerticalHeader(show);
    showKeywordsDetail();
}

void MainWindow::on_actionShow_rank_number_in_chart_toggled(bool on)
{
    options->setIsShowRankNumberInGraph(on);
    showKeywordsDetail();
}

void MainWindow::slotRefreshSummaryTableData()
{
    lastSummaryProfileIndex = -2;
    showKeywordsDetail();
}

void MainWindow::slotRefreshDifValueInSummaryTable(int days)
{
    // An unchanged period would give the same differences, so the costly rebuild is skipped.
    if (days == options->getCustomizedDifDays())
        return;
    options->setCustomizedDifDays(days);
    lastSummaryProfileIndex = -2;
    showKeywordsDetail();
}

// Column 1 holds the extra information only while that option is on; otherwise it is the first
// engine's rank column, which must stay read-only.
void MainWindow::slotSetExtraInfoInSummaryTable(const QModelIndex &index)
{
    // Set while the double click is handled, so the same click opens the
    // editor on the extra-information cell.
    if (options->getIsShowExtraInfoInSummaryTable() && index.column() == 1)
        summaryTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    else
        summaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void MainWindow::slotShowSummaryChangeValue()
{
    showChangeValues = true;
    showKeywordsDetail();
}

void MainWindow::slotShowSummaryNormalValue()
{
    showChangeValues = false;
    showKeywordsDetail();
}

void MainWindow::on_actionSingle_Profile_triggered()
{
    // The scope is 0, 1 or 2 across these three slots, and each clears the other two check marks
    // by hand. Clearing them emits no triggered signal, so the other slots do not run and
    // overwrite the scope.
    summaryScope = 0;
    ui->actionAll_Profiles->setChecked(false);
    ui->actionProfiles_in_Category->setChecked(false);
}

void MainWindow::on_actionAll_Profiles_triggered()
{
    summaryScope = 1;
    ui->actionSingle_Profile->setChecked(false);
    ui->actionProfiles_in_Category->setChecked(false);
}

void MainWindow::on_actionProfiles_in_Category_triggered()
{
    summaryScope = 2;
    ui->actionSingle_Profile->setChecked(false);
    ui->actionAll_Profiles->setChecked(false);
}

// Report commands and the quick report. The profile import and export
// commands are in mainwindow_importexport.cpp.

#include "MainWindow.h"

#include "core/PictureBands.h"
#include "core/Report.h"
#include "dialogs/DialogGraphicPdf.h"
#include "dialogs/DialogReportExport.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"
#include "views/KeywordsSummaryTable.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {

// Characters a report file name cannot hold; a backslash stays.
QString cleanedName(const QString &name)
{
    static const QRegularExpression unsafe(QStringLiteral("[/\\:*?<>|\"]"));
    return QString(name).remove(unsafe);
}

// A finished box's text: the report's file name, named after its profile
// and shortened as a long name is, and the folder whole, for the user to
// find it.
QString savedText(const QString &text, const QString &path, const QString &folder)
{
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return text.arg(boxName(file).toHtmlEscaped(), boxFolder(folder).toHtmlEscaped());
}

// The summary's rows, copied in the order the user sees them.
void copyShownRows(const KeywordsSummaryTable *shown, const QStandardItemModel *from, QStandardItemModel *to)
{
    const QHeaderView *rows = shown->verticalHeader();
    for (int visual = 0; visual < from->rowCount(); ++visual) {
        const int row = rows->logicalIndex(visual);
        QList<QStandardItem *> cells;
        cells.reserve(from->columnCount());
        for (int column = 0; column < from->columnCount(); ++column) {
            const QStandardItem *cell = from->item(row, column);
            cells.append(cell ? cell->clone() : new QStandardItem);
        }
        to->appendRow(cells);
    }
}

// The sort arrow as the user sees it, drawn without sorting anything.
void copySortArrow(const QHeaderView *from, QHeaderView *to)
{
    const QSignalBlocker blocker(to);
    to->setSortIndicator(from->sortIndicatorSection(), from->sortIndicatorOrder());
    to->setSortIndicatorShown(from->isSortIndicatorShown());
}

} // namespace

void MainWindow::on_action_Csv_triggered()
{
    runReportCommand(ReportCommand::Csv);
}

void MainWindow::on_action_PDF_triggered()
{
    runReportCommand(ReportCommand::Pdf);
}

void MainWindow::on_action_Export_HTML_triggered()
{
    runReportCommand(ReportCommand::Html);
}

void MainWindow::on_actionBasicHTML_triggered()
{
    runReportCommand(ReportCommand::BasicHtml);
}

void MainWindow::on_action_BasicCSV_triggered()
{
    runReportCommand(ReportCommand::BasicCsv);
}

void MainWindow::on_action_PDF_Basic_triggered()
{
    runPdfReportCommand(QStringLiteral("Basic"));
}

void MainWindow::on_action_PDF_Graphic_triggered()
{
    runPdfReportCommand(QStringLiteral("Graphic"));
}

void MainWindow::runPdfReportCommand(const QString &mode)
{
    DialogGraphicPdf dialog(this);
    // Before the mode: the window title names the profile shown then.
    const int index = currentProfileIndex();
    if (index >= 0 && index < projects.size())
        dialog.setCurrentProfile(projects.at(index)->getUrl());
    dialog.setReportMode(mode);
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    // A group report of a profile without groups writes nothing to announce.
    if (dialog.reportFilePath().isEmpty())
        return;
    announceReport(dialog.reportFilePath(), dialog.exportFolder().trimmed());
}

void MainWindow::runReportCommand(ReportCommand command)
{
    const int index = currentProfileIndex();
    if (projects.isEmpty() || index < 0 || index >= projects.size())
        return;
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->topLevelItem(index);
    // The dialog and its report hold the profile's record while events run.
    const RecordsWalk walk(this);
    const bool basicCsv = command == ReportCommand::BasicCsv;
    DialogReportExport dialog(this);
    dialog.setSaveDir(options->getAutoExportLocation());
    if (command == ReportCommand::Pdf)
        dialog.setReportFormat(QStringLiteral("PDF"));
    else if (command == ReportCommand::Csv || basicCsv)
        dialog.setReportFormat(QStringLiteral("CSV"));
    const QString name = item ? item->text(0) : QString();
    if (command == ReportCommand::BasicHtml)
        dialog.setWindowTitle(tr("%1 - Generate Basic HTML Report").arg(name));
    else if (basicCsv)
        dialog.setWindowTitle(tr("%1 - Generate Basic CSV Report").arg(name));
    else
        dialog.setWindowTitle(tr("%1 - Generate Report").arg(name));
    dialog.setProfile(projects.at(index));
    dialog.setBasicHtmlMode(command == ReportCommand::BasicHtml);
    if (basicCsv) {
        dialog.setBasicMode(true);
        dialog.setBasicCsvLayout();
    }
    if (execDialog(&dialog) != QDialog::Accepted)
        return;

    QString title;
    QString text;
    if (command == ReportCommand::Csv) {
        text = tr("Report <b>%1</b> saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the folder!</p>");
    } else if (basicCsv) {
        title = tr("Basic CSV Report Generate Finished!");
        text = tr("Basic CSV Report <b>%1</b> saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the "
                  "folder!</p>");
    }
    announceReport(dialog.reportFilePath(), dialog.saveDir().trimmed(), title, text);
}

void MainWindow::announceReport(const QString &path, const QString &folder, QString title, QString text)
{
    if (!QFileInfo(path).isFile()) {
        showWriteFileError(path);
        return;
    }
    if (title.isEmpty())
        title = tr("Report Generate Finished!");
    if (text.isEmpty())
        text = tr("Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the folder!</p>");
    if (showMessageBox(this, QMessageBox::Information, title, savedText(text, path, folder),
                       QMessageBox::Open | QMessageBox::Ok, QMessageBox::Open) == QMessageBox::Open)
        openLocalPath(folder);
}

void MainWindow::showWriteFileError(const QString &path)
{
    showMessageBox(this, QMessageBox::Warning, tr("Write File Error"),
                   tr("Pollwick can not write report file to %1!<br><br>Please choose a report export "
                      "folder you can write to.")
                       .arg(boxPath(path).toHtmlEscaped()));
}

void MainWindow::on_toolButtonQuickKeywordPrint_clicked()
{
    const int index = currentProfileIndex();
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (projects.isEmpty() || !item || index < 0 || index >= projects.size())
        return;
    KeywordProject *profile = projects.at(index);
    // The report holds the profile's record while its boxes and its busy
    // dialog let events run; the tree's items may go meanwhile.
    const RecordsWalk walk(this);
    const QString kind = item->data(0, Qt::UserRole).toString();
    const QString itemText = item->text(0);
    const QDate today = Clock::today();
    if (!summaryAllUpdatedToday &&
        showMessageBox(
            this, QMessageBox::Warning, tr("Quick Print"),
            tr("Do you really want to generate Quick Print now?There are still some keywords need to be updated "
               "first, they do not have data on date: %1.")
                    .arg(today.toString(QStringLiteral("yyyy-MM-dd"))) +
                QLatin1String("<br>") +
                tr("If you still want to geneate the report, click \"Yes\" to generate, or click \"No\" to "
                   "cancel."),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    Report report(this);
    report.setCompanyName(options->getCompanyName());
    report.setCompanyEmail(options->getCompanyEmail());
    report.setCompanyLogo(options->getCompanyLogo());
    report.setDateFormat(options->getReportdateformat());
    report.setInsertLogo(options->getIsinsertlogo());
    report.setProfile(profile);
    report.setTopRankLimit(100);
    report.setDateRange(today, today);
    report.setRankRange(0, 100);
    report.setExportFormat(QStringLiteral("pdf"));
    if (options->getAutoExportLocation().isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Set Default Export Folder"),
                       tr("Please set the automatically export folder(Options->Automatic) first"));
        return;
    }
    const QString folder = readyAutoExportFolder();
    if (folder.isEmpty())
        return;
    // The pictures stay private to this user.
    const QString pictures = Platform::privateTempFolder();
    report.setQuickPrint(true);
    report.setReportExportDir(folder);
    report.setQuickPictureFolder(pictures);

    bool written = false;
    bool made = false;
    if (kind == QLatin1String("keyword")) {
        const QDate start = chartRangeStartDate(chartRange);
        QWidget *view = ui->frameDetailView;
        made = PictureBands::write(report.quickPicturePath(QStringLiteral("quickprint.png")), view->size(),
                                   [view](QImage &band, int top) {
                                       view->render(&band, QPoint(), QRegion(0, top, view->width(), band.height()),
                                                    QWidget::DrawWindowBackground | QWidget::DrawChildren);
                                   });
        const QString name = cleanedName(itemText);
        report.setKeywordName(name);
        report.setDateRange(start, today);
        written = report.doQuickKeywordPrint(name);
    } else {
        const bool group = kind == QLatin1String("group");
        const QSize size = renderSummaryPicture(
            report.quickPicturePath(group ? QStringLiteral("quickprint_g.png") : QStringLiteral("quickprint_p.png")),
            profile);
        made = !size.isEmpty();
        report.setHideColorBlockInTable(false);
        if (group) {
            // The stored group is looked up by its own name; only the file name is cleaned.
            report.setGroupName(cleanedName(itemText));
            report.setKeywords(SqlDb::instance()->getGroupKeywords(profile->getUrl(), itemText));
            written = report.doQuickGroupPrint(size);
        } else {
            report.setKeywords(profile->getKeywordNames());
            written = report.doQuickProfilePrint(size);
        }
    }
    if (!written) {
        showWriteFileError(report.getQuickPrintFile());
        return;
    }
    if (!made || !report.quickPictureWhole()) {
        showMessageBox(this, QMessageBox::Warning, tr("Report Incomplete"),
                       savedText(tr("Report <b>%1</b> in folder <b>%2</b> is incomplete!<br><p>The picture of what the "
                                    "window shows could not be made or read, so the report lacks all or part "
                                    "of it.</p>"),
                                 report.getQuickPrintFile(), folder));
        return;
    }
    const QMessageBox::StandardButton answer = showMessageBox(
        this, QMessageBox::Information, tr("Report Generated!"),
        savedText(tr("Report <b>%1</b> was saved in folder <b>%2</b>!<br><p>Click <b>open</b> to view the folder!</p>"),
                  report.getQuickPrintFile(), folder),
        QMessageBox::Ok | QMessageBox::Open, QMessageBox::Open);
    if (answer == QMessageBox::Open)
        openLocalPath(folder);
}

QString MainWindow::readyAutoExportFolder()
{
    const QString folder = readyExportFolder(this, options->getAutoExportLocation());
    // A folder chosen instead serves the next reports too.
    if (!folder.isEmpty() && folder != options->getAutoExportLocation()) {
        options->setAutoExportLocation(folder);
        options->save();
    }
    return folder;
}

QSize MainWindow::renderSummaryPicture(const QString &path, KeywordProject *profile)
{
    const bool extra = options->getIsShowExtraInfoInSummaryTable();
    const bool best = options->getIsShowBestColumnInSummaryTable();
    int keywordWidth = keywordColumnWidth;
    if (keywordWidth <= 0) {
        const QFontMetrics metrics(summaryTable->font());
        keywordWidth = 0;
        for (const QString &name : profile->getKeywordNames())
            keywordWidth = std::max(keywordWidth, metrics.horizontalAdvance(name));
    }
    const int extraWidth = extraInfoColumnWidth > 0 ? extraInfoColumnWidth : 150;
    // The columns as the summary model has them: keyword, extra information,
    // then per entry a rank, a change and a best column as shown. Rank
    // columns keep the on-screen widths, and are never narrower than their
    // header's logo and whole text, however narrow the user made them.
    const int perEntry = best ? 3 : 2;
    const int first = extra ? 2 : 1;

    // A model of its own, filled once the table is made (a new table sorts
    // the model it is given): the picture shows the rows in the user's order
    // and the summary on screen is left as it is.
    QStandardItemModel rows;
    rows.setColumnCount(summaryModel->columnCount());
    for (int column = 0; column < summaryModel->columnCount(); ++column) {
        if (const QStandardItem *header = summaryModel->horizontalHeaderItem(column))
            rows.setHorizontalHeaderItem(column, header->clone());
    }
    KeywordsSummaryTable table(&rows);
    copyShownRows(summaryTable, summaryModel, &rows);
    copySortArrow(summaryTable->horizontalHeader(), table.horizontalHeader());
    copySortArrow(summaryTable->frozenView->horizontalHeader(), table.frozenView->horizontalHeader());
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.verticalHeader()->setVisible(options->getIsShowVerticalHeader());
    int ranksWidth = 0;
    if (extra) {
        table.setColumnWidth(1, extraWidth + 20);
        ranksWidth += extraWidth + 20;
    }
    for (int column = first; column < summaryModel->columnCount(); ++column) {
        if ((column - first) % perEntry != 0)
            table.setColumnWidth(column, 40);
        else
            table.fitColumnToHeader(column, std::max(summaryTable->columnWidth(column), 110));
        ranksWidth += table.columnWidth(column);
    }
    // The keyword column as on screen, yet no wider than the rest of the row
    // or than the user sees it, so a long keyword leaves the page about as
    // wide as the ranks need. A paper has no tool tip: a keyword the column
    // is then too narrow for takes the lines it needs.
    const int asked = keywordWidth + 20;
    const int keywordColumn = std::min(asked, std::max(ranksWidth, summaryTable->frozenView->columnWidth(0) + 20));
    table.setKeywordColumnWidth(keywordColumn);
    int height = 30 * summaryModel->rowCount() + 30;
    for (int row = 0; keywordColumn < asked && row < rows.rowCount(); ++row) {
        if (table.sizeHintForIndex(rows.index(row, 0)).width() <= keywordColumn)
            continue;
        const int oneLine = table.rowHeight(row);
        table.resizeRowToContents(row);
        height += std::max(0, table.rowHeight(row) - oneLine);
        table.setRowHeight(row, std::max(oneLine, table.rowHeight(row)));
    }
    const int width = keywordColumn + ranksWidth + 2 * table.frameWidth() +
                      (table.verticalHeader()->isVisible() ? table.verticalHeader()->sizeHint().width() : 0);
    table.resize(width, height);
    const QSize size(width, height);
    const bool made = PictureBands::write(path, size, [&table, width](QImage &band, int top) {
        table.render(&band, QPoint(), QRegion(0, top, width, band.height()),
                     QWidget::DrawWindowBackground | QWidget::DrawChildren);
    });
    return made ? size : QSize();
}

// The main window's keyword view and its dispatch: which view the tree's
// current item asks for, the keyword chart and the detail table, and the
// slots that react to the detail table and the summary table's keyword column.

#include "app/MainWindow.h"
#include "catalogue/CatalogueLookups.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"
#include "views/ChartScene.h"
#include "views/KeywordsSummaryTable.h"
#include "views/RankTableWidget.h"
#include "views/SummaryInfoBar.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QStandardItemModel>

namespace {

const QLatin1String kGroupKind("group");
const QLatin1String kKeywordKind("keyword");

enum DetailColumn {
    EngineColumn,
    AreaColumn,
    RankColumn,
    PreviousColumn,
    ChangeColumn,
    BestColumn,
    TimeColumn,
    UrlColumn
};

QString kindOf(const QTreeWidgetItem *item)
{
    return item->data(0, Qt::UserRole).toString();
}

QTableWidgetItem *centred(QTableWidgetItem *cell)
{
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

} // namespace

void MainWindow::showKeywordsDetail()
{
    QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (!item)
        return;

    if (!item->parent()) {
        if (kindOf(item) == kGroupKind)
            return;
        const int row = ui->treeWidgetKeyword->indexOfTopLevelItem(item);
        if (row < 0 || row >= projects.size())
            return;
        generateSummaryTable(projects.at(row)->getKeywords());
        lastSummaryProfileIndex = row;
        return;
    }

    if (isGroupView() && kindOf(item) == kGroupKind) {
        const int profileIndex = currentProfileIndex();
        if (profileIndex < 0 || profileIndex >= projects.size())
            return;
        const QStringList names = SqlDb::instance()->getGroupKeywords(item->parent()->text(0), item->text(0));
        QList<Keyword *> keywords;
        for (Keyword *keyword : projects.at(profileIndex)->getKeywords()) {
            for (const QString &name : names) {
                if (keyword->getName().compare(name, Qt::CaseInsensitive) == 0) {
                    keywords.append(keyword);
                    break;
                }
            }
        }
        lastSummaryProfileIndex = -2;
        generateSummaryTable(keywords);
        return;
    }

    if (item->childCount() > 0 || kindOf(item) == kGroupKind)
        return;
    drawKeywordView();
}

void MainWindow::clearRankViews()
{
    lastSummaryProfileIndex = -2;
    summaryModel->clear();
    chartScene->clear();
    ui->tableWidgetDetail->setRowCount(0);
    ui->labelProKeywordInfo->clear();
    ui->lblExtraInfo->clear();
    currentKeywordName.clear();
    // A run's or the version check's line stays.
    if (ui->labelKeyCheckProcess->text() == m_summaryLegend)
        ui->labelKeyCheckProcess->clear();
}

Keyword *MainWindow::currentTreeKeyword() const
{
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    const int profileIndex = currentProfileIndex();
    if (!item || profileIndex < 0 || profileIndex >= projects.size())
        return nullptr;
    const KeywordProject *project = projects.at(profileIndex);
    int keywordIndex = item->parent() ? item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item)) : -1;
    if (isGroupView())
        keywordIndex = project->getKeywordNames().indexOf(item->text(0));
    // A keyword not found by its text, or a list read again in another order,
    // draws nothing.
    const QList<Keyword *> keywords = project->getKeywords();
    if (keywordIndex < 0 || keywordIndex >= keywords.size())
        return nullptr;
    return keywords.at(keywordIndex);
}

void MainWindow::drawKeywordChart(Keyword *keyword, const QDate &start)
{
    const int depth = options->getResultDepth();
    chartScene->clear();
    chartScene->setChartRange(int(chartRange));
    chartScene->setMaxRank(depth);
    chartScene->generateKeywordData(keyword, start, Clock::today(), 0, depth);
}

void MainWindow::drawKeywordView()
{
    infoBar->hide();
    summaryTable->hide();
    summaryFrame->hide();
    ui->graphFrame->show();
    ui->tableWidgetDetail->show();

    RankTableWidget *table = ui->tableWidgetDetail;
    table->turnSortingOff();
    table->setRowCount(0);
    table->clear();
    table->setColumnCount(8);
    table->setHorizontalHeaderLabels({tr("Search Engine"), tr("Area"), tr("Current Rank"), tr("Previous Rank"),
                                      tr("Change"), tr("Best"), tr("Update Time"), tr("URL")});

    Keyword *keyword = currentTreeKeyword();
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    const QTreeWidgetItem *profileItem = ui->treeWidgetKeyword->topLevelItem(currentProfileIndex());
    if (!keyword || !profileItem)
        return;
    const KeywordProject *project = projects.at(currentProfileIndex());

    currentKeywordName = item->text(0);
    ui->labelProKeywordInfo->setNames(tr("(<b>%1</b>-%3) %2"), {profileItem->text(0), currentKeywordName,
                                                                QString::number(project->getKeywords().size())});
    ui->lblExtraInfo->setText(extraInfoLabelText());

    drawKeywordChart(keyword, chartRangeStartDate(chartRange));
    // Queued: a note changed from a point's menu redraws once that menu has
    // returned, not while the point that is being replaced still runs.
    connect(chartScene, &ChartScene::noteReactived, this, &MainWindow::showKeywordsDetail,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));

    const int depth = options->getResultDepth();
    for (const EngineItem *result : keyword->getEffectiveEngineItems()) {
        const int row = table->rowCount();
        table->insertRow(row);
        fillDetailRow(row, result, profileItem->text(0), depth);
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->show();
    table->setToolTip(QStringLiteral("Click on each row will switch to its graph above!"));
    table->horizontalHeader()->setStretchLastSection(true);
}

void MainWindow::fillDetailRow(int row, const EngineItem *item, const QString &profileUrl, int depth)
{
    RankTableWidget *table = ui->tableWidgetDetail;

    auto *engine = centred(new QTableWidgetItem(engineIcon(item->engineName), item->engineName));
    table->setItem(row, EngineColumn, engine);

    // Results stored without an area were checked on the default market.
    const QString area = item->language.isEmpty() ? QStringLiteral("USA_English") : item->language;
    auto *areaCell = centred(new QTableWidgetItem);
    areaCell->setData(Qt::UserRole, area);
    areaCell->setToolTip(area);
    areaCell->setIcon(countryFlagIcon(area.section(QLatin1Char('_'), 0, 0)));
    table->setItem(row, AreaColumn, areaCell);

    const auto rankCell = [depth](int rank, bool current) {
        auto *cell = centred(new QTableWidgetItem(RankTableWidget::rankText(rank, depth)));
        if (current) {
            cell->setBackground(QColor(QStringLiteral("#CDDCEF")));
            cell->setToolTip(tr("Click here to view rank result in browser"));
        }
        if (rank == -1) {
            cell->setIcon(QIcon(QStringLiteral(":notice.png")));
            cell->setBackground(Qt::white);
            cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return cell;
    };
    table->setItem(row, RankColumn, rankCell(item->nupRank, true));
    table->setItem(row, PreviousColumn, rankCell(item->lupRank, false));

    const RankTableWidget::Change change = RankTableWidget::change(item->nupRank, item->lupRank, depth);
    auto *changeCell = new QTableWidgetItem(change.text);
    if (!change.icon.isEmpty())
        changeCell->setIcon(QIcon(change.icon));
    table->setItem(row, ChangeColumn, changeCell);

    // The area as stored: an empty one finds no best rank.
    const QString best = SqlDb::instance()->getBestRank(profileUrl, currentKeywordName,
                                                        item->engineName + QLatin1Char('_') + item->language);
    table->setItem(row, BestColumn, centred(new QTableWidgetItem(best)));
    table->setItem(row, TimeColumn, centred(new QTableWidgetItem(item->nupTime)));
    auto *url = new QTableWidgetItem(item->nupUrl);
    url->setForeground(Qt::blue);
    table->setItem(row, UrlColumn, url);
}

QString MainWindow::extraInfoLabelText()
{
    return QString();
}

void MainWindow::switchEnginePolt()
{
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (!item || !item->parent())
        return;
    const RankTableWidget *table = ui->tableWidgetDetail;
    const int row = table->currentRow();
    if (row < 0 || !table->item(row, EngineColumn) || !table->item(row, AreaColumn))
        return;
    chartScene->showEngineLine(table->item(row, EngineColumn)->text() + QLatin1Char('_') +
                               table->item(row, AreaColumn)->data(Qt::UserRole).toString());
}

void MainWindow::openResultLink(int row, int column)
{
    Q_UNUSED(row)
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (column != UrlColumn || !item || !item->parent())
        return;
    const QTableWidgetItem *cell = ui->tableWidgetDetail->currentItem();
    if (!cell || cell->text().isEmpty())
        return;
    // The address was read from a result page: only a web address opens.
    const QUrl url = strictWebLink(cell->text());
    if (!url.isEmpty())
        openUrl(url.toString());
}

void MainWindow::openResultPage(int row, int column)
{
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    if (column != RankColumn || !item || !item->parent())
        return;
    const RankTableWidget *table = ui->tableWidgetDetail;
    if (!table->item(row, EngineColumn) || !table->item(row, RankColumn) || !table->item(row, AreaColumn))
        return;
    const QString engine = table->item(row, EngineColumn)->text();
    const QString rankText = table->item(row, RankColumn)->text();
    const QStringList area =
        table->item(row, AreaColumn)->data(Qt::UserRole).toString().split(QLatin1Char('_'), Qt::SkipEmptyParts);
    if (area.isEmpty())
        return;
    const int depth = options->getResultDepth();
    const int rank = rankText.toInt();
    if (rankText == RankTableWidget::rankText(0, depth) || rank <= 0)
        return;
    const QUrl page =
        resultPageUrl(engine, currentKeywordName, area.constFirst().trimmed(), area.constLast().trimmed(), rank);
    if (!page.isEmpty())
        openUrl(page.toString());
}

void MainWindow::openWhyUpdateFailed(const QModelIndex &index)
{
    Q_UNUSED(index)
}

void MainWindow::showCellHoverHand(int row, int column)
{
    Q_UNUSED(row)
    const QTreeWidgetItem *item = ui->treeWidgetKeyword->currentItem();
    const bool link = (column == RankColumn || column == UrlColumn) && item && item->parent();
    ui->tableWidgetDetail->setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void MainWindow::copyToClipboard()
{
    const QTableWidgetItem *cell = ui->tableWidgetDetail->currentItem();
    if (!cell || cell->text().isEmpty())
        return;
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setText(cell->text());
}

void MainWindow::on_tableWidgetDetail_customContextMenuRequested(const QPoint &point)
{
    Q_UNUSED(point)
}

void MainWindow::gotoKeywordsDetails(const QModelIndex &index)
{
    if (index.column() != 0 || !ui->graphFrame->isHidden())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    QTreeWidget *tree = ui->treeWidgetKeyword;
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0);
    for (QTreeWidgetItem *item : found) {
        QTreeWidgetItem *current = tree->currentItem();
        QTreeWidgetItem *parent = item->parent();
        if (!parent || !current)
            continue;
        if (current == parent || current == parent->parent()) {
            tree->setCurrentItem(item);
            item->setSelected(true);
            tree->setFocus();
        }
    }
}

/*
 * Shows the stored rank checks of the profile or keyword chosen in a tree. Filling the tree
 * selects an item, and a selection refills the engine list and then runs showHistoryDetail, which
 * resets the chart and builds a new table query. Choosing an engine runs the same method, while
 * the period buttons redraw the chart alone. The table comes from the database but the chart from
 * the KeywordProject objects passed to setProjects, so these must be set before the tree is filled
 * and must outlive their use here.
 */
#include "DialogDetail.h"

#include "RangeButtonStyles.h"
#include "catalogue/CatalogueLookups.h"
#include "catalogue/ChartRange.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/LayoutMinimums.h"
#include "ui_dialogdetail.h"
#include "views/ChartScene.h"
#include "views/ChartView.h"
#include "views/HistorySortProxyModel.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>
#include <array>

namespace {

const QColor kProfileBackground(QStringLiteral("#DDEAFB"));

} // namespace

DialogDetail::DialogDetail(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogDetail)
{
    ui->setupUi(this);
    setModal(true);
    // Done before the dialog is first shown, because changing the flags of a visible widget hides
    // it.
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The chart above the history table.
    ui->splitter->setSizes({507, 350});
    keepLinesVisible(ui->tableViewDetail, 3, 40);

    m_chartScene = new ChartScene(this);
    // The view draws a scene it is merely pointed at, so the two are separate children of the
    // dialog and the destructor deletes them in a fixed order.
    m_chartView = new ChartView(this);
    m_chartView->setChartScene(m_chartScene);
    ui->verticalLayout_5->addWidget(m_chartView);
    setWindowState(Qt::WindowMaximized);

    // A new selection refills the engine list first, so the history is read
    // once, for the entry chosen after the refill.
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, [this] {
        fillEnginesForKeyword();
        showHistoryDetail();
    });
    connect(ui->tableViewDetail, &QTableView::clicked, this, &DialogDetail::switchEnginePolt);
    connect(ui->tableViewDetail, &QTableView::pressed, this, &DialogDetail::switchEnginePolt);
    connect(ui->comboBoxEngine, &QComboBox::currentIndexChanged, this, &DialogDetail::setEngineFilter);
    connect(ui->toolButtonSevenDays, &QToolButton::clicked, this, &DialogDetail::showWeekChart);
    connect(ui->toolButtonOneMonth, &QToolButton::clicked, this, &DialogDetail::showMonthChart);
    connect(ui->toolButtonThreeMonths, &QToolButton::clicked, this, &DialogDetail::showThreeMonthsChart);
    connect(ui->toolButtonSixMonths, &QToolButton::clicked, this, &DialogDetail::showSixMonthsChart);
    connect(ui->toolButtonOneYear, &QToolButton::clicked, this, &DialogDetail::showYearChart);
}

// The view is deleted before the scene it shows. Both are also children of the dialog; deleting
// them here removes them from their parents, so QObject's own cleanup does not delete them twice.
// The projects are borrowed, so clearing the list frees none of them.
DialogDetail::~DialogDetail()
{
    m_projects.clear();
    m_profileUrls.clear();
    delete m_chartView;
    delete m_chartScene;
    delete ui;
}

// Appends to the profiles already held and rebuilds the whole tree: two URLs followed by one more
// give three top-level rows. A URL passed twice is listed twice.
void DialogDetail::setProfileUrls(const QStringList &urls)
{
    if (!urls.isEmpty())
        m_profileUrls += urls;
    fillProfileTree();
}

// The rank is stored first because the selection change below already redraws the chart with it.
// The selection moves to the first keyword of the first profile, if there is one.
void DialogDetail::setChartMaxRank(int rank)
{
    m_chartMaxRank = rank;
    if (QTreeWidgetItem *first = ui->treeWidget->topLevelItem(0); first && first->childCount() > 0)
        ui->treeWidget->setCurrentItem(first->child(0));
    // Called directly because setting an item that is already current emits no selection signal,
    // and the new rank would then not reach the chart.
    showHistoryDetail();
}

void DialogDetail::fillProfileTree()
{
    if (m_profileUrls.isEmpty())
        return;
    QTreeWidget *tree = ui->treeWidget;
    QTableWidget *info = ui->tableWidgetProfilesInfo;
    tree->clear();
    // Dropping the rows this way keeps the column headers.
    info->setRowCount(0);
    const QIcon siteIcon(QStringLiteral(":/website.png"));
    SqlDb *db = SqlDb::instance();
    for (const QString &url : std::as_const(m_profileUrls)) {
        QStringList names = db->getKeywordNames(url);
        // By character code: upper case before lower case.
        std::sort(names.begin(), names.end());

        const int row = info->rowCount();
        info->insertRow(row);
        info->setItem(row, 0, new QTableWidgetItem(siteIcon, url));
        auto *count = new QTableWidgetItem(QString::number(names.size()));
        count->setTextAlignment(Qt::AlignCenter);
        info->setItem(row, 1, count);

        auto *profile = new QTreeWidgetItem(tree, {url});
        profile->setIcon(0, siteIcon);
        profile->setBackground(0, kProfileBackground);
        // The items are made without a parent and added in one call, so the tree handles a single
        // insertion per profile instead of one per keyword. The profile item then owns them.
        QList<QTreeWidgetItem *> children;
        children.reserve(names.size());
        for (const QString &name : std::as_const(names))
            children.append(new QTreeWidgetItem({name}));
        profile->addChildren(children);
    }
    info->resizeColumnsToContents();
    info->horizontalHeader()->setStretchLastSection(true);

    // Making an item current also selects it, which starts the engine refill and the history read.
    // A first profile without keywords is selected itself, so the window still shows its history.
    if (QTreeWidgetItem *first = tree->topLevelItem(0))
        tree->setCurrentItem(first->childCount() > 0 ? first->child(0) : first);
    tree->expandAll();
}

// Lists the engines of the current item: those a keyword was checked with, or those of the whole
// profile when a top-level item is chosen. The user's engine choice is carried over by its text,
// since its position can differ between two lists.
void DialogDetail::fillEnginesForKeyword()
{
    QTreeWidgetItem *item = ui->treeWidget->currentItem();
    if (!item)
        return;
    SqlDb *db = SqlDb::instance();
    QStringList names;
    if (QTreeWidgetItem *parent = item->parent()) {
        names = db->getKeywordDistinctEngineNames(parent->text(0), item->text(0));
        // A keyword without checks keeps the list as it is.
        if (names.isEmpty())
            return;
    } else {
        names = db->getProfileEngineNames(item->text(0));
    }

    QComboBox *box = ui->comboBoxEngine;
    // Read before the box is cleared, which would lose it. If "Yahoo" was chosen and the new names
    // are Google and Bing, the search for it gives -1 and Google at index 1 is taken. A remembered
    // "All" is found at index 0, so it stays chosen. The comparison ignores case.
    const QString remembered = box->currentText();
    {
        // The caller reads the history once, after the refill.
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItem(tr("All"));
        for (const QString &name : std::as_const(names))
            box->addItem(engineIcon(name), name);
        // The entry chosen before when it is still there, else Google, else All.
        int index = box->findText(remembered, Qt::MatchFixedString);
        if (index < 0)
            index = box->findText(QStringLiteral("Google"), Qt::MatchFixedString);
        box->setCurrentIndex(std::max(index, 0));
    }
}

// Rebuilds everything shown for the current item. A keyword gets its chart, put back to one month;
// for a profile the chart frame is hidden. The table is then queried for the item and the chosen
// engine, so the engine list must be up to date before this runs.
void DialogDetail::showHistoryDetail()
{
    QTreeWidgetItem *item = ui->treeWidget->currentItem();
    if (!item)
        return;
    QString url;
    QString keyword;
    const bool isKeyword = item->parent() != nullptr;
    if (QTreeWidgetItem *parent = item->parent()) {
        url = parent->text(0);
        keyword = item->text(0);
        ui->graphFrame->show();
        ui->labelProKeywordInfo->setNames(tr("(<b>%1</b>) %2"), {url, keyword});
        m_chartScene->clear();
        highlightRangeButton(int(ChartRange::OneMonth));
        m_chartScene->setChartRange(int(ChartRange::OneMonth));
        m_chartScene->setMaxRank(m_chartMaxRank);
        // A keyword that is in the database but not among the projects in memory leaves the chart
        // cleared, while the table below still fills.
        if (Keyword *shown = findKeyword(url, keyword)) {
            const QDate today = Clock::today();
            m_chartScene->generateKeywordData(shown, monthsBefore(today, 1), today, 0, m_chartMaxRank);
        }
    } else {
        url = item->text(0);
        ui->labelProKeywordInfo->setNames(tr("(<b>%1</b>) Profile Average Trends"), {url});
        ui->graphFrame->hide();
    }

    // Index 0 is "All"; while the list is empty the engine is the empty text,
    // which matches no row.
    const bool allEngines = ui->comboBoxEngine->currentIndex() == 0;
    // Each placeholder added to the condition needs its value appended in the same step, since
    // they are matched by position. A keyword with one engine chosen gives "pro_url=? AND
    // keyword_id=? AND engine_name=?" with the URL, the keyword and the engine. The keyword_id
    // column is compared with the keyword's text, not with a number.
    QString condition = QStringLiteral("pro_url=?");
    QVariantList values{url};
    if (isKeyword) {
        condition += QStringLiteral(" AND keyword_id=?");
        values.append(keyword);
    }
    if (!allEngines) {
        condition += QStringLiteral(" AND engine_name=?");
        values.append(ui->comboBoxEngine->currentText());
    }
    // A keyword's rows come in time order from its index; a profile's from the
    // profile index, one catalogue entry at a time, so no batch sorts all its
    // rows or passes over other profiles' rows.
    RankTableModels models = RankTableModels::create(condition, values, "DialogDetail", this, false, !isKeyword);
    models.show(ui->tableViewDetail, m_history);
    // Selecting a row from code emits neither clicked nor pressed, so the chart is not reduced to
    // the first row's entry until the user picks a row.
    if (models.sort->rowCount() > 0)
        ui->tableViewDetail->selectRow(0);
}

// Redraws the chart for one period and leaves the table alone. The end date is read once, so the
// start is derived from the same day even around midnight. If the item is not found among the
// projects in memory, the chart stays cleared.
void DialogDetail::showRangeChart(int range)
{
    QTreeWidgetItem *item = ui->treeWidget->currentItem();
    if (!item)
        return;
    m_chartScene->clear();
    highlightRangeButton(range);
    m_chartScene->setChartRange(range);
    const QDate today = Clock::today();
    const QDate from = chartRangeStart(range, today);
    if (QTreeWidgetItem *parent = item->parent()) {
        if (Keyword *keyword = findKeyword(parent->text(0), item->text(0)))
            m_chartScene->generateKeywordData(keyword, from, today, 0, m_chartMaxRank);
    } else if (KeywordProject *project = findProject(item->text(0))) {
        m_chartScene->generateProfileData(project, from, today, 0, m_chartMaxRank);
    }
}

void DialogDetail::highlightRangeButton(int range)
{
    // A button's position is compared with the range value, so this order must follow the values
    // of ChartRange. Range 1 highlights the one-month button; a value outside 0 to 4 highlights
    // none.
    const std::array<QToolButton *, 5> buttons{ui->toolButtonSevenDays, ui->toolButtonOneMonth,
                                               ui->toolButtonThreeMonths, ui->toolButtonSixMonths,
                                               ui->toolButtonOneYear};
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setStyleSheet(int(i) == range ? rangeButtonHighlightStyle() : rangeButtonStyle());
}

// The five period slots differ just in the constant they pass; the drawing and the highlighting
// are shared in showRangeChart.
void DialogDetail::showWeekChart()
{
    showRangeChart(int(ChartRange::SevenDays));
}

void DialogDetail::showMonthChart()
{
    showRangeChart(int(ChartRange::OneMonth));
}

void DialogDetail::showThreeMonthsChart()
{
    showRangeChart(int(ChartRange::ThreeMonths));
}

void DialogDetail::showSixMonthsChart()
{
    showRangeChart(int(ChartRange::SixMonths));
}

void DialogDetail::showYearChart()
{
    showRangeChart(int(ChartRange::OneYear));
}

void DialogDetail::switchEnginePolt(const QModelIndex &index)
{
    // Asked of the view, so the clicked row is looked up in the model in the order shown on
    // screen. Columns 3 and 4 must hold the engine and the area: "Google" and "Paris" select the
    // line named "Google_Paris", and the scene has to name its lines the same way.
    const QAbstractItemModel *model = ui->tableViewDetail->model();
    if (!model || !index.isValid())
        return;
    const QString engine = model->index(index.row(), 3).data().toString();
    const QString area = model->index(index.row(), 4).data().toString();
    m_chartScene->showEngineLine(engine + QLatin1Char('_') + area);
}

// The index is ignored because showHistoryDetail reads the box itself. For a keyword, changing the
// engine therefore also puts the chart back to one month.
void DialogDetail::setEngineFilter(int)
{
    showHistoryDetail();
}

void DialogDetail::on_pushButtonClose_clicked()
{
    close();
}

// Compares the URLs exactly, including case, and returns the first match. Null entries are
// skipped; callers must handle a null result.
KeywordProject *DialogDetail::findProject(const QString &url) const
{
    for (KeywordProject *project : m_projects) {
        if (project && project->getUrl() == url)
            return project;
    }
    return nullptr;
}

// Searches within one profile, because the same keyword text can occur under several. Null means
// that either the profile or the keyword is not in memory.
Keyword *DialogDetail::findKeyword(const QString &url, const QString &keyword) const
{
    KeywordProject *project = findProject(url);
    if (!project)
        return nullptr;
    for (Keyword *candidate : project->getKeywords()) {
        if (candidate && candidate->getName() == keyword)
            return candidate;
    }
    return nullptr;
}

void DialogDetail::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    ui->retranslateUi(this);
    // Filled again at the next history refresh.
    ui->labelProKeywordInfo->clear();
}

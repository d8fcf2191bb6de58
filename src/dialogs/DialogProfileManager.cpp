#include "DialogProfileManager.h"

#include "RangeButtonStyles.h"
#include "RankRowsModel.h"
#include "catalogue/CatalogueLookups.h"
#include "catalogue/ChartRange.h"
#include "catalogue/RankCaptions.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/ProgramOptions.h"
#include "ui_dialogprofilemanager.h"
#include "views/ChartScene.h"
#include "views/ChartView.h"

#include <QApplication>
#include <QHeaderView>
#include <QProgressDialog>
#include <QTableView>
#include <QToolTip>

namespace {

const QString kBandCondition =
    QStringLiteral("pro_url=? AND engine_name=? AND language=? AND nup_time>=? AND nup_time<=? AND ");

struct Band
{
    QString condition;
    int first;
    int second;
    const QString &(*caption)();
    const char *icon;
    const char *title; // before the first refresh
};

// A rank of exactly 100 is in the third band and in the last one.
const std::array<Band, 4> &bands()
{
    static const std::array<Band, 4> list{{
        {QStringLiteral("nup_rank>=? AND nup_rank<=?"), 1, 10, &rankCaptionTop10, ":greenElipse.png",
         QT_TRANSLATE_NOOP("DialogProfileManager", "Rank: 1-10")},
        {QStringLiteral("nup_rank>=? AND nup_rank<=?"), 11, 30, &rankCaptionTop30, ":yellowElipse.png",
         QT_TRANSLATE_NOOP("DialogProfileManager", "Rank: 11-30")},
        {QStringLiteral("nup_rank>=? AND nup_rank<=?"), 31, 100, &rankCaptionTop100, ":orangeElipse.png",
         QT_TRANSLATE_NOOP("DialogProfileManager", "Rank: 31-100")},
        {QStringLiteral("(nup_rank>=? OR nup_rank<=?)"), 100, 0, &rankCaptionNotIn100, nullptr,
         QT_TRANSLATE_NOOP("DialogProfileManager", "Rank: Not in 100")},
    }};
    return list;
}

} // namespace

DialogProfileManager::DialogProfileManager(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogProfileManager)
{
    ui->setupUi(this);
    ui->pushButtonGenerateReport->hide();
    ui->pushButtonRemove->hide();
    ui->pushButtonRename->hide();
    ui->labelCreateDate->setTextFormat(Qt::PlainText);
    ui->labelKeywordsCount->setTextFormat(Qt::PlainText);
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    ui->splitter->setStretchFactor(0, 2);
    ui->splitter->setStretchFactor(1, 6);
    setWindowState(Qt::WindowMaximized);

    connect(ui->treeWidgetProfiles, &QTreeWidget::itemSelectionChanged, this, &DialogProfileManager::changeProfileInfo);
    connect(ui->treeWidgetProfiles, &QTreeWidget::itemSelectionChanged, this, &DialogProfileManager::fillSearchEngines);
    connect(ui->comboBoxSearchEngine, &QComboBox::currentIndexChanged, this,
            [this](int index) { showSELine(ui->comboBoxSearchEngine->itemText(index)); });

    // The chart and the tables exist before the tree can select anything.
    m_chartScene = new ChartScene(this);
    connect(m_chartScene, &ChartScene::showTopKeywordsData, this, &DialogProfileManager::showKeywordsByRankRange);
    m_chartRange = ProgramOptions::instance()->getDefaultDateRange();
    m_chartScene->setChartRange(m_chartRange);
    m_chartView = new ChartView(ui->tabWidgetData);
    m_chartView->setChartScene(m_chartScene);
    for (QTableView *&table : m_bandTables) {
        table = new QTableView(this);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSortingEnabled(true);
    }
    ui->tabWidgetData->addTab(m_chartView, QIcon(QStringLiteral(":report.png")), tr("Avg. Rank"));
    for (size_t i = 0; i < bands().size(); ++i) {
        const Band &band = bands()[i];
        ui->tabWidgetData->addTab(m_bandTables[i], band.icon ? QIcon(QLatin1String(band.icon)) : QIcon(),
                                  tr(band.title));
    }
    ui->tabWidgetData->setCurrentIndex(0);

    fillProfileTree();
    QTreeWidgetItem *root = ui->treeWidgetProfiles->topLevelItem(0);
    ui->treeWidgetProfiles->setCurrentItem(root);
    if (root->childCount() > 0)
        ui->treeWidgetProfiles->setCurrentItem(root->child(0));
}

DialogProfileManager::~DialogProfileManager()
{
    delete m_chartScene;
    delete m_chartView;
    delete ui;
}

void DialogProfileManager::fillProfileTree()
{
    auto *root = new QTreeWidgetItem(ui->treeWidgetProfiles, {tr("All Profiles")});
    root->setBackground(0, QColor(QStringLiteral("#DDEAFB")));
    QList<QTreeWidgetItem *> profiles;
    for (const QString &url : SqlDb::instance()->getProfileUrls())
        profiles.append(new QTreeWidgetItem({url}));
    root->addChildren(profiles);
    ui->treeWidgetProfiles->expandAll();
}

bool DialogProfileManager::isRoot(const QString &text) const
{
    return text == tr("All Profiles");
}

QString DialogProfileManager::selectedProfile() const
{
    const QTreeWidgetItem *root = ui->treeWidgetProfiles->topLevelItem(0);
    const QTreeWidgetItem *item = ui->treeWidgetProfiles->currentItem();
    if (!root || root->childCount() == 0 || !item)
        return QString();
    return item->text(0);
}

void DialogProfileManager::changeProfileInfo()
{
    const QTreeWidgetItem *root = ui->treeWidgetProfiles->topLevelItem(0);
    if (!root || root->childCount() == 0)
        return;
    const QString text = selectedProfile();
    if (text.isNull())
        return;
    if (isRoot(text)) {
        ui->labelCreateDate->hide();
        ui->labelKeywordsCount->setText(tr("Profiles count: %1").arg(root->childCount()));
    } else {
        SqlDb *db = SqlDb::instance();
        ui->labelCreateDate->show();
        ui->labelCreateDate->setText(tr("Create date: %1").arg(db->getProfileCreateTime(text)));
        ui->labelKeywordsCount->setText(tr("Keywords count: %1").arg(db->getProfileKeywordNames(text).size()));
        const QDate from = highlightRangeButton(m_chartRange);
        m_chartScene->clear();
        m_chartScene->generateProfileAverageData(text, from, Clock::today(), 0, 100);
    }
    showSELine(ui->comboBoxSearchEngine->currentText());
}

std::array<QToolButton *, 5> DialogProfileManager::rangeButtons() const
{
    return {ui->toolButtonSevenDays, ui->toolButtonOneMonth, ui->toolButtonThreeMonths, ui->toolButtonSixMonths,
            ui->toolButtonOneYear};
}

QDate DialogProfileManager::highlightRangeButton(int range)
{
    const bool known = range >= int(ChartRange::SevenDays) && range <= int(ChartRange::OneYear);
    rangeButtons()[size_t(known ? range : int(ChartRange::OneMonth))]->setStyleSheet(rangeButtonHighlightStyle());
    return chartRangeStart(range, Clock::today());
}

void DialogProfileManager::switchChartRange(int range)
{
    for (QToolButton *button : rangeButtons())
        button->setStyleSheet(rangeButtonStyle());
    const QDate from = highlightRangeButton(range);
    m_chartRange = range;
    const QString profile = selectedProfile();
    if (profile.isEmpty() || isRoot(profile))
        return;
    const int depth = ProgramOptions::instance()->getResultDepth();
    m_chartScene->clear();
    m_chartScene->setChartRange(range);
    m_chartScene->setMaxRank(depth);
    m_chartScene->generateProfileAverageData(profile, from, Clock::today(), 0, depth);
}

void DialogProfileManager::fillSearchEngines()
{
    const QTreeWidgetItem *root = ui->treeWidgetProfiles->topLevelItem(0);
    const QTreeWidgetItem *item = ui->treeWidgetProfiles->currentItem();
    // The root names no profile: its entry list is always empty.
    if (!root || root->childCount() == 0 || !item || !item->parent())
        return;
    const QStringList entries = SqlDb::instance()->getProfileEngines(item->text(0));
    if (entries.isEmpty())
        return;
    QComboBox *box = ui->comboBoxSearchEngine;
    box->clear();
    box->addItem(QStringLiteral("ALL"));
    for (const QString &entry : entries)
        box->addItem(engineIcon(entry.section(QLatin1Char('_'), 0, 0)), entry);
}

void DialogProfileManager::showSELine(const QString &entry)
{
    if (entry.isEmpty())
        return;
    if (entry == QLatin1String("ALL"))
        m_chartScene->showAllEngineLines();
    else
        m_chartScene->showEngineLine(entry);
}

void DialogProfileManager::showKeywordsByRankRange(const QString &profileUrl, const QString &engineId,
                                                   const QDate &date)
{
    QProgressDialog progress(this, Qt::CustomizeWindowHint);
    progress.setLabelText(tr("Pollwick is refreshing keywords data by rank range now... please wait..."));
    progress.setCancelButton(nullptr);
    progress.setRange(0, 0);
    progress.setWindowModality(Qt::WindowModal);
    progress.setWindowTitle(tr("Refreshing Keywords Data"));
    progress.setAutoClose(true);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    const QString engineName = engineId.section(QLatin1Char('_'), 0, 0);
    const QString area = engineId.section(QLatin1Char('_'), 1);
    for (size_t i = 0; i < bands().size(); ++i) {
        const Band &band = bands()[i];
        // One day and entry hold at most a row per keyword: all are read, so a
        // header click sorts every row and the title counts them all.
        RankTableModels models = RankTableModels::create(
            kBandCondition + band.condition,
            QVariantList{profileUrl, engineName, area, QString(day + QStringLiteral(" 00:00:00")),
                         QString(day + QStringLiteral(" 23:59:59")), band.first, band.second},
            "DialogProfileManager", this, true);
        models.show(m_bandTables[i], m_bandModels[i]);
        ui->tabWidgetData->setTabText(int(i) + 1, tr("%2 (%1) ").arg(day, QString::number(models.rows->rowCount())) +
                                                      band.caption());
    }

    QApplication::restoreOverrideCursor();
    progress.close();
    ui->tabWidgetData->setCurrentIndex(1);
}

void DialogProfileManager::on_toolButtonIntroduction_clicked()
{
    const QPoint corner = ui->toolButtonIntroduction->mapToGlobal(QPoint(0, 0));
    QToolTip::showText(corner,
                       tr("<p style='white-space:pre'><b>Avg.Rank = Total Rank / Total Keywords Count</b><br>'Not in "
                          "100' or 'Update Failed' will be treated as Rank 100"),
                       ui->toolButtonIntroduction, QRect(QPoint(0, 0), QSize(300, 300)));
}

void DialogProfileManager::on_toolButtonOneYear_clicked()
{
    switchChartRange(int(ChartRange::OneYear));
}

void DialogProfileManager::on_toolButtonSixMonths_clicked()
{
    switchChartRange(int(ChartRange::SixMonths));
}

void DialogProfileManager::on_toolButtonThreeMonths_clicked()
{
    switchChartRange(int(ChartRange::ThreeMonths));
}

void DialogProfileManager::on_toolButtonOneMonth_clicked()
{
    switchChartRange(int(ChartRange::OneMonth));
}

void DialogProfileManager::on_toolButtonSevenDays_clicked()
{
    switchChartRange(int(ChartRange::SevenDays));
}

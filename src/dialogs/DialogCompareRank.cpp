#include "DialogCompareRank.h"

#include "RangeButtonStyles.h"
#include "catalogue/CatalogueLookups.h"
#include "catalogue/ChartRange.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "settings/LayoutMinimums.h"
#include "settings/ProgramOptions.h"
#include "ui_dialogcomparerank.h"
#include "views/ChartScene.h"
#include "views/ChartView.h"

#include <QListWidgetItem>
#include <QSet>

DialogCompareRank::DialogCompareRank(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogCompareRank)
{
    ui->setupUi(this);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 6);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->lblKeywordSelected->setTextFormat(Qt::RichText);
    // The note wraps in a narrow window instead of running past its edge.
    keepTextWhole(ui->labelInfo);
    for (QComboBox *box : {ui->comboBoxProfile, ui->comboBoxKeyword}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(20);
    }

    m_chartView = new ChartView(ui->groupBoxKeywordCompare);
    m_chartScene = new ChartScene(this);
    m_chartView->setChartScene(m_chartScene);
    ui->verticalLayout_4->addWidget(m_chartView);
    setWindowState(Qt::WindowMaximized);

    ui->comboBoxProfile->addItems(SqlDb::instance()->getProfileUrls());

    connect(ui->lineEditManuallyEnter, &QLineEdit::textEdited, this, &DialogCompareRank::emitKeywordSelectionChanged);
    connect(ui->comboBoxProfile, &QComboBox::currentIndexChanged, this,
            [this](int index) { emitProfileSelectionChanged(ui->comboBoxProfile->itemText(index)); });
    connect(ui->comboBoxKeyword, &QComboBox::currentIndexChanged, this,
            [this](int index) { emitKeywordSelectionChanged(ui->comboBoxKeyword->itemText(index)); });
    connect(ui->listWidgetProfiles, &QListWidget::currentTextChanged, this, &DialogCompareRank::emitSameProfileChanged);
    connect(ui->listWidgetSEs, &QListWidget::currentTextChanged, this, &DialogCompareRank::emitSameEngineChanged);
    connect(ui->listWidgetSEs, &QListWidget::currentRowChanged, this, &DialogCompareRank::slotShowLineForSE);

    m_period = ProgramOptions::instance()->getDefaultDateRange();
    emitProfileSelectionChanged(ui->comboBoxProfile->currentText());
}

DialogCompareRank::~DialogCompareRank()
{
    // The scene goes first: the view would otherwise be left pointing at it.
    delete m_chartScene;
    delete m_chartView;
    delete ui;
}

std::array<QToolButton *, 5> DialogCompareRank::rangeButtons() const
{
    return {ui->toolButtonSevenDays, ui->toolButtonOneMonth, ui->toolButtonThreeMonths, ui->toolButtonSixMonths,
            ui->toolButtonOneYear};
}

void DialogCompareRank::on_toolButtonSevenDays_clicked()
{
    setPeriod(int(ChartRange::SevenDays));
}

void DialogCompareRank::on_toolButtonOneYear_clicked()
{
    setPeriod(int(ChartRange::OneYear));
}

void DialogCompareRank::on_toolButtonSixMonths_clicked()
{
    setPeriod(int(ChartRange::SixMonths));
}

void DialogCompareRank::on_toolButtonThreeMonths_clicked()
{
    setPeriod(int(ChartRange::ThreeMonths));
}

void DialogCompareRank::on_toolButtonOneMonth_clicked()
{
    setPeriod(int(ChartRange::OneMonth));
}

void DialogCompareRank::emitProfileSelectionChanged(const QString &)
{
    // Clearing a filled box compares the empty text; filling it compares the
    // profile's first keyword.
    ui->comboBoxKeyword->clear();
    ui->comboBoxKeyword->addItems(SqlDb::instance()->getKeywordNames(ui->comboBoxProfile->currentText()));
}

void DialogCompareRank::emitKeywordSelectionChanged(const QString &keyword)
{
    fillProfilesWithSameKeyword(keyword);
}

void DialogCompareRank::emitSameProfileChanged(const QString &)
{}

void DialogCompareRank::emitSameEngineChanged(const QString &)
{}

void DialogCompareRank::fillProfilesWithSameKeyword(const QString &keyword)
{
    m_keyword = keyword;
    ui->listWidgetProfiles->clear();
    ui->listWidgetSEs->clear();
    const QStringList profiles = SqlDb::instance()->getProfilesOfKeyword(keyword);
    if (profiles.size() < 2) {
        ui->lblKeywordSelected->setNames(tr("Keyword \"<b>%1</b>\" does not appear in more that 2 profiles"),
                                         {keyword});
        return;
    }
    ui->lblKeywordSelected->setNames(tr("<b>%1</b>"), {keyword});
    ui->listWidgetProfiles->addItems(profiles);
    fillEnginesWithProfiles(profiles);
}

QStringList DialogCompareRank::commonEntries(const QStringList &profileUrls)
{
    if (profileUrls.isEmpty())
        return {};
    SqlDb *db = SqlDb::instance();
    QList<QSet<QString>> others;
    for (int i = 1; i < profileUrls.size(); ++i) {
        const QStringList entries = db->getProfileEngines(profileUrls[i]);
        others.append(QSet<QString>(entries.cbegin(), entries.cend()));
    }
    QStringList common;
    for (const QString &entry : db->getProfileEngines(profileUrls.first())) {
        bool everywhere = true;
        for (const QSet<QString> &set : std::as_const(others))
            everywhere = everywhere && set.contains(entry);
        if (everywhere)
            common.append(entry);
    }
    return common;
}

void DialogCompareRank::fillEnginesWithProfiles(const QStringList &profileUrls)
{
    ui->listWidgetSEs->clear();
    const QStringList common = commonEntries(profileUrls);
    if (common.isEmpty())
        return;
    auto *all = new QListWidgetItem(QStringLiteral("All"));
    all->setData(Qt::UserRole, QStringLiteral("All"));
    ui->listWidgetSEs->addItem(all);
    for (const QString &entry : common) {
        auto *item = new QListWidgetItem(engineIcon(entry.section(QLatin1Char('_'), 0, 0)), engineDisplayName(entry));
        item->setData(Qt::UserRole, entry);
        ui->listWidgetSEs->addItem(item);
    }
    const QDate from = setPeriodButtonStyle(m_period);
    m_chartScene->clear();
    m_chartScene->generateProfilesForSameKeyword(profileUrls, common, m_keyword, from, Clock::today(), 0,
                                                 ProgramOptions::instance()->getResultDepth());
}

QDate DialogCompareRank::setPeriodButtonStyle(int period)
{
    const bool known = period >= int(ChartRange::SevenDays) && period <= int(ChartRange::OneYear);
    rangeButtons()[size_t(known ? period : int(ChartRange::OneMonth))]->setStyleSheet(rangeButtonHighlightStyle());
    return chartRangeStart(period, Clock::today());
}

void DialogCompareRank::setPeriod(int period)
{
    for (QToolButton *button : rangeButtons())
        button->setStyleSheet(rangeButtonStyle());
    m_period = period;
    emitKeywordSelectionChanged(m_keyword);
}

void DialogCompareRank::slotShowLineForSE(int row)
{
    if (row < 0)
        return;
    const QString entry = ui->listWidgetSEs->item(row)->data(Qt::UserRole).toString();
    if (entry == QLatin1String("All"))
        m_chartScene->showAllEngineLines();
    else
        m_chartScene->showEngineLine(entry);
}

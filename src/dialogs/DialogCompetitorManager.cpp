#include "DialogCompetitorManager.h"

#include "catalogue/CatalogueLookups.h"
#include "model/EffectiveEntries.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/SqlDb.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "settings/ProgramOptions.h"
#include "ui_dialogcompetitormanager.h"
#include "views/KeywordsSummaryTable.h"
#include "views/SummaryCells.h"
#include "views/SummaryTableItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardItemModel>

#include <array>

namespace {

const QString kSeparator = QStringLiteral("( # )");
const QString kDay = QStringLiteral("yyyy-MM-dd");
// How often a rebuild lets the busy dialog and other windows repaint.
constexpr int kEventIntervalMs = 50;

// The URL part of a stored competitor or competitor result: the text before
// the first separator.
QString urlPart(const QString &text)
{
    return text.section(kSeparator, 0, 0);
}

} // namespace

DialogCompetitorManager::DialogCompetitorManager(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogCompetitorManager)
{
    ui->setupUi(this);
    // Long URLs must not widen the window past the screen.
    for (QComboBox *box : {ui->comboBoxProfile, ui->comboBoxCompetitorUrl}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(24);
    }
    ui->calendarWidget->setSelectedDate(Clock::today());

    model = new QStandardItemModel(this);
    summaryTable = new KeywordsSummaryTable(model);
    summaryTable->verticalHeader()->show();
    summaryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->verticalLayoutTable->addWidget(summaryTable);
    ui->verticalFrameTable->setMinimumHeight(200);
    keepTextWhole(ui->labelFeatureDescription);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 4);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowState(Qt::WindowMaximized);

    connect(ui->comboBoxProfile, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotProfileSelectionChanged(ui->comboBoxProfile->itemText(index)); });
    connect(ui->comboBoxCompetitorUrl, &QComboBox::currentIndexChanged, this,
            [this](int index) { slotCompetitorSelectionChanged(ui->comboBoxCompetitorUrl->itemText(index)); });
    connect(ui->calendarWidget, &QCalendarWidget::selectionChanged, this,
            &DialogCompetitorManager::slotDateSelectionChanged);

    loadProfiles();
}

DialogCompetitorManager::~DialogCompetitorManager()
{
    delete summaryTable;
    delete model;
    delete ui;
}

void DialogCompetitorManager::loadProfiles()
{
    ui->comboBoxProfile->clear();
    ui->comboBoxProfile->addItems(SqlDb::instance()->getProfileUrls());
}

void DialogCompetitorManager::loadCompetitors(const QString &profileUrl)
{
    if (profileUrl.isEmpty())
        return;
    ui->comboBoxCompetitorUrl->clear();
    ui->comboBoxCompetitorUrl->addItems(SqlDb::instance()->getCompetitors(profileUrl));
}

QStringList DialogCompetitorManager::loadCompetitorDates()
{
    // The days come from a scan of all the profile's rows; the table of a
    // day comes from a few rows per keyword.
    SqlDb *db = SqlDb::instance();
    const QString profileUrl = ui->comboBoxProfile->currentText();
    const std::pair<qint64, qint64> stamp = db->writeStamp();
    if (stamp.first < 0 || stamp != m_daysStamp || profileUrl != m_daysProfile) {
        m_days = db->getCompetitorDays(profileUrl);
        m_daysProfile = profileUrl;
        m_daysStamp = stamp;
    }
    return m_days;
}

void DialogCompetitorManager::slotDateSelectionChanged()
{
    loadCompetitorData();
}

void DialogCompetitorManager::slotProfileSelectionChanged(const QString &profileUrl)
{
    loadCompetitors(profileUrl);
    loadCompetitorData();
}

void DialogCompetitorManager::slotCompetitorSelectionChanged(const QString &)
{
    loadCompetitorData();
}

void DialogCompetitorManager::on_pushButtonAddCompetitor_clicked()
{
    const QString profileUrl = ui->comboBoxProfile->currentText();
    if (profileUrl.isEmpty())
        return;
    const QString title = tr("Add Competitor URL");
    QString text;
    if (!askText(this, title, tr("Please enter the competitor URL for profile <b>%1</b>"), &text, Qt::RichText,
                 {profileUrl}))
        return;
    text = text.trimmed();
    if (text.isEmpty())
        return;
    // "," separates the stored competitors and "( # )" a competitor from its
    // rank in the stored results: such a URL would come back broken.
    if (text.contains(QLatin1Char(',')) || text.contains(kSeparator)) {
        showMessageBox(this, QMessageBox::Information, title,
                       tr("A competitor URL can not hold \",\" or \"( # )\", please enter another one!"));
        return;
    }
    // Letter case does not tell competitors apart, as in the stored list.
    for (const QString &stored : SqlDb::instance()->getCompetitors(profileUrl)) {
        if (urlPart(stored).compare(text, Qt::CaseInsensitive) == 0) {
            showMessageBox(this, QMessageBox::Information, title,
                           tr("This competitor URL already exist, please enter a new one!"));
            return;
        }
    }
    if (!SqlDb::instance()->addCompetitor(text, profileUrl))
        return;
    ui->comboBoxCompetitorUrl->addItem(text);
}

void DialogCompetitorManager::on_pushButtonRemoveCompetitor_clicked()
{
    const QString profileUrl = ui->comboBoxProfile->currentText();
    const QString competitorUrl = ui->comboBoxCompetitorUrl->currentText();
    const QString title = tr("Remove Competitor URL");
    if (competitorUrl.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, title,
                       tr("There is no competitor URL in profile <b>%1</b>!").arg(boxName(profileUrl).toHtmlEscaped()),
                       QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
        return;
    }
    const QMessageBox::StandardButton answer = showMessageBox(
        this, QMessageBox::Information, title,
        tr("Are you sure you want to remove this competitor URL: %1").arg(boxName(competitorUrl).toHtmlEscaped()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Qt::RichText);
    if (answer != QMessageBox::Yes)
        return;
    if (!SqlDb::instance()->removeCompetitor(competitorUrl, profileUrl))
        return;
    ui->comboBoxCompetitorUrl->removeItem(ui->comboBoxCompetitorUrl->currentIndex());
}

QString DialogCompetitorManager::competitorRankText(const QStringList &results, const QString &competitor, int depth)
{
    QString text = tr("Not in %1").arg(depth);
    for (const QString &result : results) {
        if (urlPart(result) == competitor)
            text = result.section(kSeparator, 1, 1);
    }
    return text;
}

QStringList DialogCompetitorManager::buildTableHeader(const QStringList &entries)
{
    static const std::array<QString, 5> engineOrder{QStringLiteral("Google"), QStringLiteral("Yahoo"),
                                                    QStringLiteral("Bing"), QStringLiteral("Ask"),
                                                    QStringLiteral("AOL")};
    // The dots are wildcards on purpose: the labels lose "www" and "search"
    // with whatever character follows them.
    static const QRegularExpression hostLabels(QStringLiteral("(?:((search.)|(www.)))"));

    std::array<QStringList, 5> names;
    std::array<QStringList, 5> ids;
    for (const QString &entry : entries) {
        const QString engine = entry.section(QLatin1Char('_'), 0, 0);
        const QString country = entry.section(QLatin1Char('_'), 1, 1);
        const QString language = entry.section(QLatin1Char('_'), 2, 2);
        const QString code = languageCode(language);
        QString name;
        size_t group = 0;
        if (engine == engineOrder[0]) {
            name = QStringLiteral("google.") + googleDomainForCountry(country) + tr(" (%1)").arg(code);
            group = 0;
        } else if (engine == engineOrder[1]) {
            name = yahooHostForCountry(country, language) + tr(" (%1)").arg(code);
            group = 1;
        } else if (engine == engineOrder[2]) {
            name = regionCodeForCountry(country) + tr(".bing.com (%1)").arg(code);
            group = 2;
        } else if (engine == engineOrder[3]) {
            name = askHostForCountry(country) + tr(" (%1)").arg(code);
            group = 3;
        } else if (engine == engineOrder[4]) {
            name = aolHostForCountry(country) + tr(" (%1)").arg(code);
            group = 4;
        } else {
            continue;
        }
        names[group].append(name.remove(hostLabels));
        ids[group].append(entry);
    }

    model->clear();
    QStringList columns;
    QStringList headers{tr("Keywords")};
    for (size_t group = 0; group < names.size(); ++group) {
        for (int i = 0; i < names[group].size(); ++i) {
            headers << names[group][i] << QStringLiteral("compe");
            columns << ids[group][i];
        }
    }
    model->setHorizontalHeaderLabels(headers);
    static const std::array<const char *, 5> needles{"google", "yahoo", "bing", "ask", "aol"};
    for (int column = 1; column < headers.size(); ++column) {
        QIcon icon;
        for (size_t i = 0; i < needles.size(); ++i) {
            if (headers[column].contains(QLatin1String(needles[i]))) {
                icon = engineIcon(engineOrder[i]);
                break;
            }
        }
        model->horizontalHeaderItem(column)->setIcon(icon);
    }
    return columns;
}

void DialogCompetitorManager::loadCompetitorData()
{
    summaryTable->setSortingEnabled(false);
    model->clear();
    const QString profileUrl = ui->comboBoxProfile->currentText();
    const QString competitor = ui->comboBoxCompetitorUrl->currentText();
    const QDate day = ui->calendarWidget->selectedDate();
    ui->calendarWidget->setDates(loadCompetitorDates());
    if (profileUrl.isEmpty() || competitor.isEmpty())
        return;
    SqlDb *db = SqlDb::instance();
    const int depth = ProgramOptions::instance()->getResultDepth();

    // Window-modal: while the rebuild lets events run, no change of profile,
    // competitor or day can start another one.
    QProgressDialog progress(this, Qt::CustomizeWindowHint);
    progress.setLabelText(tr("Pollwick is loading data from database now... please wait..."));
    progress.setCancelButton(nullptr);
    progress.setRange(0, 0);
    progress.setWindowModality(Qt::WindowModal);
    progress.setWindowTitle(tr("Loading Data"));
    progress.setAutoClose(true);
    progress.setMinimumDuration(0);
    progress.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // The load's records are freed with this owner once the table is filled.
    QObject records;
    const QList<Keyword *> keywords =
        db->loadKeywordsWithRecords(profileUrl, day.toString(kDay), day.addDays(1).toString(kDay), &records);
    const QStringList ungrouped = db->getUngroupedKeywords(profileUrl);
    const QStringList columns = buildTableHeader(db->getProfileEngines(profileUrl));
    QHash<QString, int> pairOfEntry;
    for (int i = 0; i < columns.size(); ++i)
        pairOfEntry.insert(columns[i], i);
    const bool groupMode = ProgramOptions::instance()->getIsEnableGroupEngineMode();
    const QString today = Clock::today().toString(kDay);
    EffectiveEntries effective(db);
    QElapsedTimer sinceEvents;
    sinceEvents.start();

    for (const Keyword *keyword : keywords) {
        const QList<EngineItem *> items = keyword->getEffectiveEngineItems(&effective);
        qCDebug(lcApp).noquote() << "Competitor table:" << items.size() << "results of" << keyword->getName();
        if (groupMode && !ungrouped.contains(keyword->getName()))
            continue;
        const int row = model->rowCount();
        auto *keywordCell = new SummaryTableItem(keyword->getName());
        model->setItem(row, 0, keywordCell);
        const int total = keyword->getEngineNames().size();
        int updatedToday = 0;
        for (const EngineItem *item : items) {
            if (sinceEvents.elapsed() >= kEventIntervalMs) {
                QCoreApplication::processEvents();
                progress.setValue(0);
                sinceEvents.restart();
            }
            if (item->keyword != keyword->getName() || item->profileUrl != keyword->getProfileUrl())
                continue;
            if (item->nupTime.section(QLatin1Char(' '), 0, 0) == today)
                ++updatedToday;
            // Each pair sits under its own entry's columns; an entry the
            // header has no column for is left out.
            const auto pair = pairOfEntry.constFind(item->engineName + QLatin1Char('_') + item->language);
            if (pair == pairOfEntry.constEnd())
                continue;
            SummaryTableItem *own = SummaryCells::rankCell(item->nupRank, depth, false);
            own->setToolTip(QString());
            auto *theirs = new SummaryTableItem(QString());
            theirs->setItemText(competitorRankText(item->competitorResults, competitor, depth));
            // Centred as the own rank beside it, so the pair reads together.
            theirs->setTextAlignment(Qt::AlignCenter);
            model->setItem(row, 2 * *pair + 1, own);
            model->setItem(row, 2 * *pair + 2, theirs);
        }
        keywordCell->setIcon(QIcon(SummaryCells::updateIconPath(updatedToday, total)));
    }

    QApplication::restoreOverrideCursor();
    progress.close();

    // Sorting first: the header's sort arrow counts in the widths below.
    summaryTable->setSortingEnabled(true);
    summaryTable->resizeColumnToContents(0);
    for (int column = 1; column < model->columnCount(); ++column) {
        // A competitor's rank takes the room of its header or its "Not in"
        // text, not a band of blank beside the own rank.
        if (model->horizontalHeaderItem(column)->text() == QLatin1String("compe"))
            summaryTable->resizeColumnToContents(column);
        else
            summaryTable->fitColumnToHeader(column, 105);
    }
}

#include "MainWindow.h"

#include "app/PopupMessage.h"
#include "app/ScheduleItem.h"
#include "app/ScheduleThread.h"
#include "app/SystemTray.h"
#include "catalogue/ProgramConstants.h"
#include "check/KeywordCheckService.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "platform/Logging.h"
#include "platform/Platform.h"
#include "platform/WaitCancel.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"
#include "update/CheckUpdatesWorker.h"
#include "views/ChartScene.h"
#include "views/ChartView.h"
#include "views/KeywordsSummaryTable.h"
#include "views/SummaryInfoBar.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProgressDialog>
#include <QScreen>
#include <QSettings>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui_MainWindow)
{
    ui->setupUi(this);
    setWindowTitle(windowTitle() + QLatin1Char(' ') + programVersion());
    QCoreApplication::setApplicationVersion(programVersion());

    // The splitter holds the detail table and the chart frame at this point.
    ui->splitter->setSizes({1, 207});

    m_closing = new WaitCancel(this);
    keywordCheckService = new KeywordCheckService(this);
    // The first use of the rank database opens it.
    setProxyListFromDb();
    // The service reports on this thread, so each result is stored as it is
    // reported: before its progress step and before the run's end, never
    // after the end has let its records go.
    connect(keywordCheckService, &KeywordCheckService::engineItemChanged, this, &MainWindow::updateEngineItem);
    connect(keywordCheckService, &KeywordCheckService::checkServiceFinished, this,
            &MainWindow::handleKeywordCheckServiceFinished);
    connect(keywordCheckService, &KeywordCheckService::progressValueChanged, this, &MainWindow::setProgressValue);
    connect(keywordCheckService, &KeywordCheckService::readyToCancelUpdate, this,
            &MainWindow::handleCancelForKeywordService);

    options = ProgramOptions::instance();
    optionsPageIndex = 0;
    options->load();

    // Its slot runs now and, with no current item yet, draws nothing.
    ui->actionShow_rank_number_in_chart->setChecked(options->getIsShowRankNumberInGraph());
    ui->pushButtonCancelUpdateProfiles->hide();
    ui->progressBarKeyCheck->hide();

    chartScene = new ChartScene(this);
    chartView = new ChartView(this);
    chartView->setChartScene(chartScene);
    ui->graphFrame->layout()->addWidget(chartView);

    infoBar = new SummaryInfoBar(this);
    infoBar->setMinimumHeight(20);
    connect(infoBar, &SummaryInfoBar::needRefreshData, this, &MainWindow::slotRefreshSummaryTableData);
    connect(infoBar, &SummaryInfoBar::difChanged, this, &MainWindow::slotRefreshDifValueInSummaryTable);
    connect(infoBar, &SummaryInfoBar::quickPrint, this, &MainWindow::on_toolButtonQuickKeywordPrint_clicked);

    ui->splitter->addWidget(ui->graphFrame);

    summaryModel = new QStandardItemModel(this);
    summaryTable = new KeywordsSummaryTable(summaryModel);
    summaryTable->setMinimumHeight(150);
    connect(summaryTable->frozenView, &QAbstractItemView::clicked, this, &MainWindow::gotoKeywordsDetails);
    connect(summaryTable, &KeywordsSummaryTable::keywordColumnWidthChanged, this,
            &MainWindow::slotSetKeywordColumnWidth);
    connect(summaryTable, &KeywordsSummaryTable::extraInfoColumnWidthChanged, this,
            &MainWindow::slotSetExtraInfoColumnWidth);
    connect(summaryTable, &QAbstractItemView::doubleClicked, this, &MainWindow::slotSetExtraInfoInSummaryTable);
    connect(summaryTable->itemDelegate(), &QAbstractItemDelegate::commitData, this,
            &MainWindow::slotEditExtraInfoFinished);

    auto *summaryLayout = new QVBoxLayout;
    summaryLayout->setSpacing(0);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->addWidget(infoBar);
    summaryLayout->addWidget(summaryTable);
    summaryFrame = new QFrame(this);
    summaryFrame->setMinimumHeight(200);
    summaryFrame->setLayout(summaryLayout);
    summaryFrame->hide();

    // Chart, summary, detail table, top to bottom.
    ui->splitter->addWidget(summaryFrame);
    ui->splitter->addWidget(ui->tableWidgetDetail);
    infoBar->show();
    summaryTable->show();

    createToolBarButtons();
    createTrayIcon();
    createStatusBarButtons();

    readSettings();

    // Before the toggle is connected, so restoring it switches nothing.
    if (options->getIsProxyMode()) {
        proxyModeButton->setChecked(true);
        proxyModeButton->setToolTip(tr("Proxy mode is ON now"));
    }

    chartRange = static_cast<ChartRange>(options->getDefaultDateRange());
    menuBar()->setVisible(true);

    popupMessage = new PopupMessage(this);

    loadProfileCategoryList();
    loadProjectsFromDb();

    updateTarget = -1;

    ui->actionShow_Hide_best_column->setChecked(options->getIsShowBestColumnInSummaryTable());
    ui->actionShow_rank_number_in_chart->setChecked(options->getIsShowRankNumberInGraph());
    ui->actionShow_Hide_vertical_header->setChecked(options->getIsShowVerticalHeader());
    ui->actionShow_Hide_extra_info_column->setChecked(options->getIsShowExtraInfoInSummaryTable());
    summaryTable->verticalHeader()->setVisible(options->getIsShowVerticalHeader());

    connect(ui->tableWidgetDetail, &QTableWidget::itemSelectionChanged, this, &MainWindow::switchEnginePolt);
    connect(ui->tableWidgetDetail, &QTableWidget::cellClicked, this, &MainWindow::openResultLink);
    connect(ui->tableWidgetDetail, &QTableWidget::cellEntered, this, &MainWindow::showCellHoverHand);
    connect(ui->tableWidgetDetail, &QTableWidget::cellClicked, this, &MainWindow::openResultPage);
    connect(ui->treeWidgetKeyword, &QTreeWidget::itemSelectionChanged, this, &MainWindow::showKeywordsDetail);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::trayIconActivated);
    connect(proxyModeButton, &QToolButton::toggled, this, &MainWindow::switchProxyMode);
    connect(ui->actionCopyToClipboard, &QAction::triggered, this, &MainWindow::copyToClipboard);

    ui->treeWidgetKeyword->resizeColumnToContents(0);
    ui->treeWidgetKeyword->resizeColumnToContents(1);

    if (options->getIsLoadLastCategory())
        selectLastCategory();

    lastSummaryProfileIndex = -2;
}

MainWindow::~MainWindow()
{
    // Nothing that still runs may reach the window once its form is gone.
    stopServices();
    freeRetiredLoads();
    // No result is saved from here on: the rank file alone is whole.
    if (SqlDb *db = SqlDb::existingInstance())
        db->foldLog();
    delete ui;
    ui = nullptr;
}

void MainWindow::stopServices()
{
    if (keywordCheckService) {
        keywordCheckService->disconnect(this);
        keywordCheckService->quitService();
        // Waits for the checks under way to end.
        delete keywordCheckService;
        keywordCheckService = nullptr;
    }
    // The list's records go with this window.
    KeywordCheckService::setProxyList({});
    stopScheduler();
    stopUpdateCheck();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The history load runs once the window is on screen and the event loop
    // serves it: never inside the constructor's own work, and never before
    // the window can show what it reads.
    if (!std::exchange(m_historyLoadArmed, true))
        QTimer::singleShot(200, this, &MainWindow::slotLoadData);
}

void MainWindow::SingleApplicationHandleMessage(const QString &message)
{
    Q_UNUSED(message)
}

void MainWindow::readSettings()
{
    const std::unique_ptr<QSettings> settings = Platform::nativeSettings();
    settings->beginGroup(QStringLiteral("mainwindow"));
    // The screen the user works on: the one under the pointer.
    const QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // A first start fills most of that screen; a stored size wins.
    const QSize first = (area.size() * 4 / 5).expandedTo(minimumSizeHint()).boundedTo(area.size());
    const bool maximized = settings->value(QStringLiteral("maximized"), false).toBool();
    // A maximised window's stored size and place are those of the maximised
    // window: its normal size is that of a first start, so leaving the
    // maximised state finds a window that holds its content.
    resize(maximized ? first : settings->value(QStringLiteral("size"), first).toSize());
    QPoint pos = maximized ? QPoint(0, 0) : settings->value(QStringLiteral("pos"), QPoint(0, 0)).toPoint();
    if (pos == QPoint(0, 0))
        pos = QPoint(area.x() + (area.width() - width()) / 2,
                     qMax(area.y(), area.y() + (area.height() - height()) / 2 - 50));
    // A layout stored on a larger screen, or on one no longer there, is
    // brought onto this one.
    placeWindowOnScreen(this, pos, size(), area);
    // Only the state: the window's first show maximises it, once its layouts
    // are final. Shown from here, the minimums that the views set later
    // would resize it, and a resize ends the maximised state.
    if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    menuBar()->setVisible(settings->value(QStringLiteral("menubar"), true).toBool());
    ui->mainToolBar->setVisible(settings->value(QStringLiteral("toolbar"), true).toBool());
    ui->action_Toolbar->setChecked(settings->value(QStringLiteral("actiontoolbar"), true).toBool());
    ui->actionKeywords_In_Group->setChecked(settings->value(QStringLiteral("keywordsgroup"), false).toBool());
    const QVariant splitter = settings->value(QStringLiteral("splitter"));
    if (splitter.isValid())
        ui->splitter->restoreState(splitter.toByteArray());
    const QVariant splitter2 = settings->value(QStringLiteral("splitter2"));
    if (splitter2.isValid())
        ui->splitter_2->restoreState(splitter2.toByteArray());
    settings->endGroup();
}

void MainWindow::writeSettings()
{
    const std::unique_ptr<QSettings> settings = Platform::nativeSettings();
    settings->beginGroup(QStringLiteral("mainwindow"));
    settings->setValue(QStringLiteral("pos"), pos());
    settings->setValue(QStringLiteral("size"), size());
    settings->setValue(QStringLiteral("maximized"), isMaximized());
    settings->setValue(QStringLiteral("splitter"), ui->splitter->saveState());
    settings->setValue(QStringLiteral("splitter2"), ui->splitter_2->saveState());
    settings->setValue(QStringLiteral("menubar"), menuBar()->isVisible());
    settings->setValue(QStringLiteral("toolbar"), ui->mainToolBar->isVisible());
    settings->setValue(QStringLiteral("actiontoolbar"), ui->action_Toolbar->isChecked());
    settings->setValue(QStringLiteral("keywordsgroup"), ui->actionKeywords_In_Group->isChecked());
    settings->endGroup();
    settings->sync();
}

bool MainWindow::canHideToTray() const
{
    // Without a tray there would be no way back to a hidden window.
    return SystemTray::isAvailable();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && isMinimized() && options->getMinimizeToSystemTray() &&
        !options->getScheduleEnabled() && canHideToTray()) {
        // After the state change has been handled, or the hide is undone.
        QTimer::singleShot(0, this, &QWidget::hide);
        event->ignore();
        return;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Closing ends the program: the run and the automatic export stop now,
    // and their pauses with them, so nothing is checked, stored or written
    // after the close and the event loop can end at once.
    m_closing->cancel();
    if (keywordCheckService)
        keywordCheckService->quitService();

    QProgressDialog progress(tr("Pollwick is saving data now... please wait..."), QString(), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoClose(true);
    progress.setWindowFlags(Qt::CustomizeWindowHint);
    progress.show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    // A profile without a stored engine list takes its first keyword's entries.
    SqlDb *db = SqlDb::instance();
    for (KeywordProject *project : std::as_const(projects)) {
        if (!db->getProfileEngineString(project->getUrl()).isEmpty() || project->getKeywords().isEmpty())
            continue;
        const QStringList entries = project->getKeywords().constFirst()->getEngineIds();
        if (!entries.isEmpty())
            db->setProfileEngines(project->getUrl(), entries.join(QLatin1Char(',')));
    }

    if (!QFile::exists(options->getDataFilePath())) {
        options->setDataFilePath(ProgramOptions::defaultDataFilePath());
        options->save();
    }

    if (options->getIsLoadLastCategory()) {
        // The first entry is stored untranslated, as the start-up compares it.
        const QString category =
            isAllProfilesChosen() ? QStringLiteral("All Profiles") : ui->comboBoxProfileCategory->currentText();
        options->setLastCategory(category);
    }

    options->save();
    writeSettings();

    QGuiApplication::restoreOverrideCursor();
    progress.close();

    if (loadingDialog) {
        loadingDialog->cancel();
        loadingDialog->close();
        delete loadingDialog;
    }

    // A check that ends now must not start the scheduler of a closing window.
    stopUpdateCheck();
    trayIcon->hide();
    event->accept();
    // Qt ends the event loop when the last visible window closes; a window
    // hidden in the tray, or one beside another open window, must end it too.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::on_action_Quit_triggered()
{
    close();
}

void MainWindow::trayIconActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        on_actionRestore_Pollwick_triggered();
}

void MainWindow::on_actionRestore_Pollwick_triggered()
{
    show();
    if (windowState() & Qt::WindowMaximized)
        setWindowState(Qt::WindowMaximized);
    else
        setWindowState(Qt::WindowActive);
}

void MainWindow::slotSetKeywordColumnWidth(int width)
{
    if (width > 0)
        keywordColumnWidth = width;
}

void MainWindow::slotSetExtraInfoColumnWidth(int width)
{
    qCDebug(lcApp) << "slot width is :: " << width;
    if (width > 0)
        extraInfoColumnWidth = width;
}

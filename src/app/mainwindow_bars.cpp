// The toolbar's buttons, the status bar's buttons and the tray icon.

#include "MainWindow.h"

#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"

#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

QToolButton *toolButton(QWidget *parent, const char *icon, const QString &text, const QString &toolTip,
                        QMenu *menu = nullptr)
{
    auto *button = new QToolButton(parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setIcon(QIcon(QLatin1String(icon)));
    button->setText(text);
    button->setToolTip(toolTip);
    if (menu)
        button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return button;
}

QMenu *menuOf(QWidget *parent, const QList<QAction *> &actions)
{
    auto *menu = new QMenu(parent);
    for (QAction *action : actions) {
        if (action)
            menu->addAction(action);
        else
            menu->addSeparator();
    }
    return menu;
}

} // namespace

void MainWindow::createToolBarButtons()
{
    QToolBar *bar = ui->mainToolBar;

    bar->addWidget(
        toolButton(this, ":new-pro.png", tr("New"), tr("Create new profile or add new keywords"),
                   menuOf(this, {ui->action_New_Project, ui->action_Add_Keyword, nullptr, ui->action_Add_a_Group})));
    bar->addWidget(toolButton(this, ":remove-pro.png", tr("Remove"), tr("Remove profile or keywords from the list"),
                              menuOf(this, {ui->action_Remove_Project, ui->action_Remove_Keyword})));
    bar->addWidget(toolButton(
        this, ":update.png", tr("Update"), tr("Update profile or keyword rankings"),
        menuOf(this, {ui->action_Update_Project, ui->actionUpdate_All_Projects,
                      ui->actionContinue_Updating_Current_Profile, nullptr, ui->action_Update_Keyword_Rank})));

    proxyModeButton = toolButton(this, ":proxy.png", tr("Proxy Mode"), tr("Proxy mode is OFF now"));
    proxyModeButton->setObjectName(QStringLiteral("proxyModeButton"));
    proxyModeButton->setCheckable(true);
    proxyModeButton->setChecked(false);
    bar->addWidget(proxyModeButton);

    bar->addSeparator();

    QAction *note = bar->addAction(QIcon(QStringLiteral(":note.png")), tr("Note"));
    note->setObjectName(QStringLiteral("toolbarNoteAction"));
    note->setIconText(tr("Note"));
    note->setToolTip(tr("Manage Note"));
    connect(note, &QAction::triggered, this, &MainWindow::on_action_Manage_Note_triggered);

    bar->addWidget(toolButton(this, ":report.png", tr("Report"), tr("Generate report in HTML, CSV or PDF formats"),
                              ui->menu_Report_Export));

    bar->addSeparator();

    bar->addAction(ui->action_Feedback);

    QToolButton *whatsNew = toolButton(this, ":seo.png", tr("What's New"), tr("See what's new with Pollwick"));
    whatsNew->setObjectName(QStringLiteral("whatsNewButton"));
    connect(whatsNew, &QToolButton::clicked, this, &MainWindow::openSeoTipsUrl);
    bar->addWidget(whatsNew);

    QAction *help = bar->addAction(QIcon(QStringLiteral(":help.png")), tr("Help Center"));
    help->setObjectName(QStringLiteral("toolbarHelpCenterAction"));
    help->setIconText(tr("Help Center"));
    help->setToolTip(tr("Help information about feature or general problems"));
    connect(help, &QAction::triggered, this, &MainWindow::on_actionHelp_Center_triggered);

    bar->addWidget(toolButton(this, ":community.png", tr("Community"), tr("Join our online communities!"),
                              menuOf(this, {ui->action_Twitter, ui->actionLinked})));
}

void MainWindow::createStatusBarButtons()
{
    // The caption is a brand word and stays as it is in every language.
    shareButton = new QPushButton(QStringLiteral("Share"), this);
    shareButton->setObjectName(QStringLiteral("shareButton"));
    shareButton->setStyleSheet(tr("QPushButton {font: bold;text-decoration: underline; color: blue}"));
    shareButton->setIcon(QIcon(QStringLiteral(":facebook.png")));
    shareButton->setIconSize(QSize(16, 16));
    shareButton->setFixedHeight(20);
    shareButton->setFlat(true);
    shareButton->setFocusPolicy(Qt::ClickFocus);
    connect(shareButton, &QPushButton::clicked, this, &MainWindow::slotOpenFackbookShareLink);

    scheduleButton = new QPushButton(this);
    scheduleButton->setObjectName(QStringLiteral("scheduleButton"));
    scheduleButton->setStyleSheet(tr("QPushButton {font: bold;}"));
    scheduleButton->setIcon(QIcon(QStringLiteral(":schedule.png")));
    scheduleButton->setIconSize(QSize(16, 16));
    scheduleButton->setFixedHeight(20);
    scheduleButton->setFlat(true);
    scheduleButton->setFocusPolicy(Qt::ClickFocus);
    scheduleButton->setText(scheduleCaption());
    connect(scheduleButton, &QPushButton::clicked, this, &MainWindow::on_action_Schedule_triggered);

    ui->statusBar->addPermanentWidget(shareButton, 0);
    ui->statusBar->addPermanentWidget(scheduleButton, 0);
}

void MainWindow::createTrayIcon()
{
    trayMenu = new QMenu(this);
    trayMenu->addAction(ui->actionRestore_Pollwick);
    trayMenu->addSeparator();
    trayMenu->addAction(ui->action_Options);
    trayMenu->addAction(ui->action_History);
    trayMenu->addAction(ui->action_About);
    trayMenu->addSeparator();
    trayMenu->addAction(ui->action_Quit);
    trayMenu->setDefaultAction(ui->actionRestore_Pollwick);

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setContextMenu(trayMenu);
    trayIcon->setIcon(QIcon(QStringLiteral(":app-icon16.png")));
    trayIcon->setToolTip(windowTitle());
    trayIcon->setVisible(true);
}

void MainWindow::openSeoTipsUrl()
{
    openUrl(options->getBlogUrl());
}

// The dialogs the menus, toolbar and status bar open, and the web pages.

#include "MainWindow.h"

#include "app/ListOrder.h"
#include "dialogs/DialogAbout.h"
#include "dialogs/DialogCompareRank.h"
#include "dialogs/DialogCompetitorManager.h"
#include "dialogs/DialogDetail.h"
#include "dialogs/DialogHelpCenter.h"
#include "dialogs/DialogManageNote.h"
#include "dialogs/DialogOptions.h"
#include "dialogs/DialogProfileManager.h"
#include "dialogs/DialogProxyManage.h"
#include "dialogs/DialogReorderManager.h"
#include "dialogs/DialogTempResults.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"

#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>

void MainWindow::on_action_About_triggered()
{
    DialogAbout dialog(this);
    execDialog(&dialog);
}

void MainWindow::on_actionHelp_Center_triggered()
{
    DialogHelpCenter dialog(this);
    execDialog(&dialog);
}

void MainWindow::on_actionTemp_Results_triggered()
{
    DialogTempResults dialog(this);
    execDialog(&dialog);
}

void MainWindow::on_actionCompetitor_Manager_triggered()
{
    DialogCompetitorManager dialog(this);
    execDialog(&dialog);
}

void MainWindow::on_action_History_triggered()
{
    if (!isVisible())
        on_actionRestore_Pollwick_triggered();
    DialogDetail dialog(this);
    dialog.setProjects(projects);
    dialog.setProfileUrls(SqlDb::instance()->getProfileUrls());
    dialog.setChartMaxRank(options->getResultDepth());
    execDialog(&dialog);
}

void MainWindow::on_action_Manage_Note_triggered()
{
    DialogManageNote dialog(this);
    dialog.setNoteType(QStringLiteral("Profile"));
    dialog.setProfileList(SqlDb::instance()->getProfileUrls());
    if (execDialog(&dialog) == QDialog::Rejected)
        showKeywordsDetail();
}

void MainWindow::on_actionManage_Proxy_triggered()
{
    DialogProxyManage dialog(this);
    dialog.setProfileList(projects);
    execDialog(&dialog);
    // The dialog stores each change at once, so however it was closed the
    // checks get what is stored.
    setProxyListFromDb();
}

void MainWindow::on_action_Profile_Manager_triggered()
{
    DialogProfileManager dialog(this);
    // The window has no control that accepts; an accept would mean the
    // profiles changed, so the tree is read again.
    if (execDialog(&dialog) == QDialog::Accepted)
        reloadProjects();
}

void MainWindow::on_actionKeywords_Compare_triggered()
{
    DialogCompareRank dialog(this);
    execDialog(&dialog);
}

void MainWindow::on_actionManage_Profiles_and_Keywords_Order_in_List_triggered()
{
    DialogReorderManager dialog(this);
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    if (!ListOrder::write(SqlDb::instance(), dialog.profileOrder(), dialog.keywordOrders())) {
        reportWriteFailure(tr("Save Order Failed"),
                           tr("Pollwick could not save the new order of the profiles and keywords."));
        return;
    }
    // The tree shows the new order; the start-up hooks of the loading step
    // stay with the first load of the process.
    if (options->getSortProfileListBy() == 2)
        reloadProjects(ReloadEnd::LoadingStep);
}

void MainWindow::on_action_Options_triggered()
{
    if (!isVisible())
        on_actionRestore_Pollwick_triggered();
    DialogOptions dialog(options, optionsPageIndex, this);
    if (execDialog(&dialog) == QDialog::Accepted) {
        optionsPageIndex = dialog.getCurrentPageIndex();
        options->save();
        scheduleButton->setText(scheduleCaption());
        proxyModeButton->setChecked(options->getIsProxyMode());
        // The scheduler follows the new schedule at once: re-armed, or
        // stopped when scheduling was turned off.
        armScheduler();
    }
    showKeywordsDetail();
}

void MainWindow::on_actionGeneral_triggered()
{
    optionsPageIndex = 0;
    on_action_Options_triggered();
}

void MainWindow::on_actionAutomatic_triggered()
{
    optionsPageIndex = 1;
    on_action_Options_triggered();
}

void MainWindow::on_action_Schedule_triggered()
{
    optionsPageIndex = 2;
    on_action_Options_triggered();
}

void MainWindow::on_actionAPI_Key_triggered()
{
    optionsPageIndex = 3;
    on_action_Options_triggered();
}

void MainWindow::on_action_Report_triggered()
{
    optionsPageIndex = 4;
    on_action_Options_triggered();
}

void MainWindow::on_action_Updates_triggered()
{
    optionsPageIndex = 5;
    on_action_Options_triggered();
}

void MainWindow::on_actionAdvanced_triggered()
{
    optionsPageIndex = 6;
    on_action_Options_triggered();
}

void MainWindow::on_action_Feedback_triggered()
{
    openUrl(options->getFeedbackUrl());
}

void MainWindow::on_action_Online_Help_triggered()
{
    openUrl(options->getOnlineHelpUrl());
}

void MainWindow::on_actionForum_triggered()
{
    openUrl(options->getForumUrl());
}

void MainWindow::on_action_RSS_triggered()
{
    openUrl(options->getRssUrl());
}

void MainWindow::on_action_Twitter_triggered()
{
    openUrl(options->getTwitterUrl());
}

void MainWindow::on_actionMySpace_triggered()
{
    openUrl(options->getMySpaceUrl());
}

void MainWindow::on_actionLinked_triggered()
{
    openUrl(options->getFacebookPageUrl());
}

void MainWindow::on_actionFacebook_triggered()
{
    openUrl(options->getFacebookGroupUrl());
}

void MainWindow::slotOpenFackbookShareLink()
{
    // The share page is a setting, never a translated text: a language pack
    // must not be able to send the browser elsewhere.
    QUrl url(options->getFacebookShareUrl());
    QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("u"))) {
        query.addQueryItem(QStringLiteral("u"), QString::fromLatin1(QUrl::toPercentEncoding(options->getWebsiteUrl())));
        url.setQuery(query);
    }
    openUrl(url.toString(QUrl::FullyEncoded));
}

void MainWindow::slotUrlClicked(const QString &url)
{
    openUrl(url);
}

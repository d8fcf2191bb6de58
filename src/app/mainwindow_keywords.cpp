// Keyword commands.
//
// Adding and removing keywords writes each command's rows in one transaction
// and then reads the profile lists again through reloadProjects, so tree rows,
// list indices and result indices always agree with the loader's order. A run
// under way keeps going: its results are stored by identity after the reload.

#include "MainWindow.h"

#include "dialogs/DialogAddToMultipleProfiles.h"
#include "dialogs/DialogKeywordsCombine.h"
#include "dialogs/DialogRemoveKeywordByRankRange.h"
#include "dialogs/WizardAddKeywords.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/NewRecords.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QSet>
#include <QStatusBar>

// Adds keywords to the current profile and, if the wizard asks for it, checks the new ones at
// once. The profile is carried through by URL, because addKeywordsToProfile reloads the lists and
// earlier indices and pointers no longer hold.
void MainWindow::on_action_Add_Keyword_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    const int c = currentProfileIndex();
    if (!tree->currentIndex().isValid() || tree->topLevelItemCount() == 0 || c < 0 || c >= projects.size())
        return;
    const QString url = projects.at(c)->getUrl();
    WizardAddKeywords wizard(this);
    wizard.setWindowTitle(tr("Add New Keywords For Profile: %1").arg(url));
    wizard.setProfileUrl(url);
    if (execDialog(&wizard) != QDialog::Accepted)
        return;
    const QStringList added = addKeywordsToProfile(url, wizard.keywordsList(), wizard.isImportExtraInfo());
    if (added.isEmpty() && wizard.keywordsList().isEmpty())
        return;
    if (!wizard.isUpdateImmediately())
        return;
    // Looked up again after the reload, which may have moved the profile or left it out.
    const int p = profileIndexOf(url);
    if (p < 0)
        return;
    updateTarget = p;
    if (refuseForProxyArea())
        return;
    // The Keyword objects must come from the reloaded profile; those built while adding belonged
    // to a local owner and are gone. The set holds only names that were new, so keywords the
    // profile already had are not checked again.
    const QSet<QString> wanted(added.cbegin(), added.cend());
    QList<Keyword *> keywords;
    for (Keyword *keyword : projects.at(p)->getKeywords()) {
        if (wanted.contains(keyword->getName()))
            keywords.append(keyword);
    }
    startKeywordCheck(jobsOf(keywords, false));
}

// Splits the entries into names and extra information, stores the new names in one transaction
// with the extras, then reloads. Returns just the names the profile did not have before; the list
// is empty both when nothing was new and when the store failed.
QStringList MainWindow::addKeywordsToProfile(const QString &url, const QStringList &entries, bool extraInfo,
                                             bool combined)
{
    SqlDb *db = SqlDb::instance();
    const QStringList had = db->getKeywordNames(url);
    QSet<QString> known(had.cbegin(), had.cend());
    QStringList added;
    QStringList extraKeywords;
    QStringList extras;
    // With extraInfo, "shoes, red, x" gives the keyword "shoes" and the extra "red"; the third
    // field is dropped. Without it the comma belongs to the keyword, so the whole entry is one
    // name.
    for (const QString &entry : entries) {
        // Combined keywords are taken as the user left them in the result box.
        const QString keyword = extraInfo  ? entry.section(QLatin1Char(','), 0, 0).trimmed()
                                : combined ? entry
                                           : entry.trimmed();
        if (keyword.isEmpty())
            continue;
        // The set starts with the names in the database and grows with the loop, so a name
        // repeated within the entries is also added just once.
        if (!known.contains(keyword)) {
            known.insert(keyword);
            added.append(keyword);
        }
        // Filled for known names too, so an existing keyword can receive extra information. Both
        // lists grow together, and writeExtras relies on index i meaning the same entry in each.
        extraKeywords.append(keyword);
        extras.append(extraInfo ? entry.section(QLatin1Char(','), 1, 1).trimmed() : QString());
    }

    ui->labelKeyCheckProcess->setText(tr("Adding keywords now, please wait..."));
    // Keeps the user from starting another command on the lists during the write. It is undone
    // right after the store, ahead of the failure branch, so both outcomes leave the window
    // usable.
    setEnabled(false);
    QObject owner;
    const QStringList entryList = db->getProfileEngines(url);
    // Must be declared after its owner: locals are destroyed in reverse order, so the profile
    // detaches itself first. The other way round, the owner would try to delete an object on the
    // stack.
    KeywordProject profile(&owner);
    profile.setUrl(url);
    QList<Keyword *> keywords;
    keywords.reserve(added.size());
    for (const QString &keyword : std::as_const(added))
        keywords.append(NewRecords::makeKeyword(url, keyword, entryList, &owner));
    // The extra information goes in the keywords' transaction: all or nothing.
    const auto writeExtras = [&] {
        // Stops at the first extra that cannot be written and hands that failure to the store.
        for (qsizetype i = 0; i < extraKeywords.size(); ++i) {
            if (!db->setKeywordExtra(url, extraKeywords.at(i), extras.at(i)))
                return false;
        }
        return true;
    };
    // Called even if no name is new, since the entries may still bring extra information for
    // keywords the profile already has.
    const bool stored =
        NewRecords::store(db, &profile, keywords, NewRecords::Profile::Existing, QStringList(), {}, writeExtras);
    setEnabled(true);
    if (!stored) {
        ui->labelKeyCheckProcess->setText(QString());
        reportWriteFailure(
            tr("Add Keywords Failed"),
            tr("Pollwick could not add the keywords to the profile <b>%1</b>.").arg(boxName(url).toHtmlEscaped()));
        // Reloads after a failure as well, so the window shows what the database really holds.
        reloadProjects();
        return QStringList();
    }
    // The reload has drawn the current view from the new rows already.
    reloadProjects();
    showKeywordsDetail();
    ui->labelKeyCheckProcess->setText(tr("Adding keywords finished."));
    return added;
}

// Finds a profile by exact URL and returns -1 if there is none. The index is also the profile's
// top-level row in the tree, and holds only until the next reload.
int MainWindow::profileIndexOf(const QString &url) const
{
    for (int i = 0; i < projects.size(); ++i) {
        if (projects.at(i)->getUrl() == url)
            return i;
    }
    return -1;
}

// Hands all chosen profiles to the database in one call instead of going through
// addKeywordsToProfile for each, so a single reload is enough. After a failure the lists stay as
// they are.
void MainWindow::on_action_Add_Keywords_to_Multiple_Profiles_triggered()
{
    DialogAddToMultipleProfiles dialog(this);
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    if (!SqlDb::instance()->addKeywordsToProfiles(dialog.keywords(), dialog.profiles())) {
        reportWriteFailure(tr("Add Keywords Failed"), tr("Pollwick could not add the keywords to the profiles."));
        return;
    }
    reloadProjects();
}

void MainWindow::on_actionKeywords_Combine_triggered()
{
    DialogKeywordsCombine dialog(this);
    dialog.setProfileList(SqlDb::instance()->getProfileUrls());
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    // Found by URL: the database's order and the list's may differ.
    if (profileIndexOf(dialog.profileName()) < 0)
        return;
    // The last argument marks the entries as combined: they are neither trimmed nor split. " red
    // shoes" keeps its leading space and so counts as a different keyword from "red shoes"; only
    // entries of zero length are dropped.
    addKeywordsToProfile(dialog.profileName(), dialog.keywords(), false, true);
}

// Collects the selected names, refuses to empty a profile, asks for confirmation and passes the
// names to removeKeywords. Nothing is changed before the user answers Yes.
void MainWindow::on_action_Remove_Keyword_triggered()
{
    QTreeWidget *tree = ui->treeWidgetKeyword;
    QTreeWidgetItem *current = tree->currentItem();
    if (!tree->currentIndex().isValid() || tree->topLevelItemCount() == 0 || !current)
        return;
    // An item without a parent is a top-level profile row, not a keyword.
    if (!current->parent()) {
        showMessageBox(this, QMessageBox::Information, tr("Not a Keyword"),
                       tr("You are not selecting keywords. Please select the keywords you want to remove."));
        return;
    }
    // In tree order, so the names follow the rows the user sees.
    QList<QTreeWidgetItem *> items;
    if (!selectedKeywordsOfCurrentProfile(tr("Selection Error"),
                                          tr("Please make sure the profile or group item is not selected!"), &items))
        return;
    const int c = currentProfileIndex();
    QStringList names;
    for (const QTreeWidgetItem *item : std::as_const(items))
        names.append(item->text(0));
    // Has to come before the comparison with the profile's size, or the same name selected on two
    // rows would count twice. In a profile of five keywords, four different names may be removed,
    // while five are refused.
    names.removeDuplicates();
    if (names.isEmpty())
        return;
    if (names.size() >= projects.at(c)->getKeywords().size()) {
        showMessageBox(this, QMessageBox::Information, tr("Remove Keyword(s)"),
                       tr("Sorry, if you want to delete all of keywords in profile, please just remove the profile "
                          "directly."));
        return;
    }
    // Plain text, so the names show as typed, one per line.
    QStringList shown;
    // Bounds the height of the message box: 29 names are listed one per line, while from 30 on the
    // question appears without names.
    if (names.size() <= 29) {
        for (const QString &name : std::as_const(names))
            shown.append(boxName(name));
    }
    const QString listed = shown.join(QLatin1Char('\n'));
    if (showMessageBox(this, QMessageBox::Warning, tr("Remove Keywords"),
                       tr("Are you sure you want to remove these keywords:\n%1").arg(listed),
                       QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel, Qt::PlainText) != QMessageBox::Yes)
        return;
    removeKeywords(names);
}

// The dialog works out which keywords fall in the range from the profile it is given; this command
// only confirms and hands the names on.
void MainWindow::on_actionRemove_Keywords_by_Rank_Range_triggered()
{
    const int c = currentProfileIndex();
    if (c < 0 || c >= projects.size())
        return;
    DialogRemoveKeywordByRankRange dialog(this);
    dialog.setProfile(projects.at(c));
    if (execDialog(&dialog) != QDialog::Accepted)
        return;
    // Removal is destructive, so Cancel is the default.
    if (showMessageBox(this, QMessageBox::Information, tr("Remove Keywords"),
                       tr("Are you sure you want to remove these keywords?"), QMessageBox::Yes | QMessageBox::Cancel,
                       QMessageBox::Cancel) != QMessageBox::Yes)
        return;
    removeKeywords(dialog.keywordsToRemove());
}

// Removes the named keywords of the current profile, then reloads and returns to that profile.
// Both removal commands end here, after their own confirmation. Names the profile does not have
// are ignored.
void MainWindow::removeKeywords(const QStringList &names)
{
    const int c = currentProfileIndex();
    if (names.isEmpty() || c < 0 || c >= projects.size())
        return;
    // Copied out before the removal, as the reload replaces the profile it comes from. The URL
    // then serves to find the profile again and to name it in a failure message.
    const QString url = projects.at(c)->getUrl();
    const QSet<QString> wanted(names.cbegin(), names.cend());
    // These pointers belong to the profile list and must not be used after reloadProjects.
    QList<Keyword *> doomed;
    for (Keyword *keyword : projects.at(c)->getKeywords()) {
        if (wanted.contains(keyword->getName()))
            doomed.append(keyword);
    }
    // Starts as true so that having no matching keyword is not reported as a database failure; the
    // reload then still brings the window up to date.
    bool removed = true;
    {
        // A range of 0 to 0 makes the bar a busy indicator, since the removal is one call that
        // reports no steps. The enclosing block closes the dialog before any failure message.
        QProgressDialog progress(tr("Pollwick is removing keywords now, this may take a minute or more time... "
                                    "please wait..."),
                                 QString(), 0, 0, this);
        progress.setWindowTitle(tr("Remove Keywords"));
        progress.setWindowModality(Qt::WindowModal);
        // Set before show, because changing window flags hides a widget that is already visible.
        progress.setWindowFlags(Qt::CustomizeWindowHint);
        progress.show();
        progress.repaint();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        setEnabled(false);
        if (!doomed.isEmpty())
            removed = SqlDb::instance()->removeKeywords(doomed);
        setEnabled(true);
        QGuiApplication::restoreOverrideCursor();
    }
    if (!removed) {
        reportWriteFailure(
            tr("Remove Keywords Failed"),
            tr("Pollwick could not remove the keywords from the profile <b>%1</b>.").arg(boxName(url).toHtmlEscaped()));
        return;
    }
    reloadProjects();
    // The row is searched anew, as the reload may have changed the order; if the profile is not
    // found, the selection stays as the reload left it.
    const int p = profileIndexOf(url);
    if (p >= 0)
        ui->treeWidgetKeyword->setCurrentItem(ui->treeWidgetKeyword->topLevelItem(p));
    // No profile has the index -2, and it also differs from the -1 used for "not found", so the
    // remembered index matches nothing when the details are shown next.
    lastSummaryProfileIndex = -2;
    showKeywordsDetail();
    ui->statusBar->showMessage(tr("Keyword(s) removed!"));
}

/*
 * Previews the profiles parsed from a list file and checks the user's choices when OK is pressed.
 * setFileContent fills both the visible list and m_profiles: the rows serve the keyword preview,
 * while callers get the parsed entries through profiles(). The choice of engines is held by the
 * EngineSelector widget alone and read from it on demand.
 */
#include "DialogImportProfileFromFile.h"

#include "EngineSelector.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "ui_dialogimportprofilefromfile.h"

#include <QEvent>
#include <QTreeWidget>

DialogImportProfileFromFile::DialogImportProfileFromFile(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogImportProfileFromFile)
{
    ui->setupUi(this);
    // Built before the variant is set, so the list keeps its form header
    // until the first choice.
    EngineSelector *block = ui->engineSelector;
    block->buildTree();
    block->setVariant(EngineSelector::Variant::Picker);

    connect(ui->listWidgetProfiles, &QListWidget::itemSelectionChanged, this,
            &DialogImportProfileFromFile::showKeywordsForProfile);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 2);
}

DialogImportProfileFromFile::~DialogImportProfileFromFile()
{
    delete ui;
}

EngineSelector *DialogImportProfileFromFile::engineSelector() const
{
    return ui->engineSelector;
}

// Rows and m_profiles are both appended to, in the same order and without clearing, so a second
// call would add to the first file's profiles.
void DialogImportProfileFromFile::setFileContent(const QString &text)
{
    const QList<ProfileListFile::Entry> entries = ProfileListFile::parse(text);
    for (const ProfileListFile::Entry &entry : entries) {
        auto *item = new QListWidgetItem(entry.first, ui->listWidgetProfiles);
        // Keywords are packed into one string for the preview only: "red shoes" and "blue shoes"
        // become "red shoes,blue shoes", which showKeywordsForProfile splits into two rows again.
        item->setData(Qt::UserRole, entry.second.join(QLatin1Char(',')));
    }
    m_profiles.append(entries);
    if (ui->listWidgetProfiles->count() > 0)
        ui->listWidgetProfiles->setCurrentRow(0);
}

QList<ProfileListFile::Entry> DialogImportProfileFromFile::profiles() const
{
    return m_profiles;
}

QStringList DialogImportProfileFromFile::selectedEngines() const
{
    return ui->engineSelector->checkedEngines();
}

// Clearing comes first, so no keywords of a former row remain when there is no current one. Empty
// parts are skipped: a profile without keywords gives no rows instead of one blank row.
void DialogImportProfileFromFile::showKeywordsForProfile()
{
    ui->listWidgetKeywords->clear();
    const QListWidgetItem *current = ui->listWidgetProfiles->currentItem();
    if (!current)
        return;
    ui->listWidgetKeywords->addItems(
        current->data(Qt::UserRole).toString().split(QLatin1Char(','), Qt::SkipEmptyParts));
}

// setResult changes only the result code and does not show the dialog again. No check returns
// early, so up to three boxes can follow one another, and no later step turns the result back to
// accepted.
void DialogImportProfileFromFile::on_buttonBox_accepted()
{
    // The dialog is closed and accepted already: every check speaks, and any
    // failure leaves it rejected.
    QListWidget *list = ui->listWidgetProfiles;
    if (list->count() == 0) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Profiles"),
                       tr("Please choose a valid file to import profiles!"));
        setResult(QDialog::Rejected);
    }

    QStringList existing;
    SqlDb *db = SqlDb::instance();
    for (int row = 0; row < list->count(); ++row) {
        const QString url = list->item(row)->text();
        // The names go into a rich text box, so they are escaped to show as written.
        if (db->isProjectExist(url))
            existing.append(boxName(url).toHtmlEscaped());
    }
    if (!existing.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Profile Exist"),
                       tr("Please check your profile list, there are some profiles already exist:<br>%1")
                           .arg(existing.join(QLatin1Char(','))),
                       QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
        setResult(QDialog::Rejected);
    }

    if (ui->engineSelector->selectedList()->topLevelItemCount() == 0) {
        showMessageBox(this, QMessageBox::Information, tr("Selection Error"),
                       tr("No search engines selected. Please select the search engines first!"));
        setResult(QDialog::Rejected);
    }
}

void DialogImportProfileFromFile::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

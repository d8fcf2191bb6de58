/*
 * Gathers the choices for duplicating a profile and hands them back through getters. Choosing a
 * source profile reloads the keyword list, and OK validates the input, stores the new URLs and
 * ticked keywords, and accepts. Those two results are copies made at OK, whereas the source and
 * its engines are read from the combo box when asked for, so the caller must fetch them while the
 * dialog still exists.
 */
#include "DialogDuplicateProfile.h"

#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "ui_dialogduplicateprofile.h"

DialogDuplicateProfile::DialogDuplicateProfile(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogDuplicateProfile)
{
    ui->setupUi(this);
    // Connected first, so the first profile added is listed at once.
    connect(ui->comboBoxFromProfile, &QComboBox::currentTextChanged, this, &DialogDuplicateProfile::slotProfileChanged);
    ui->comboBoxFromProfile->addItems(SqlDb::instance()->getProfileUrls());
}

DialogDuplicateProfile::~DialogDuplicateProfile()
{
    delete ui;
}

QStringList DialogDuplicateProfile::sourceEngines() const
{
    if (ui->comboBoxFromProfile->count() == 0)
        return QStringList();
    return SqlDb::instance()->getProfileEngines(ui->comboBoxFromProfile->currentText());
}

QString DialogDuplicateProfile::sourceProfile() const
{
    return ui->comboBoxFromProfile->currentText();
}

// Choosing another source discards the ticks made for the previous one. An empty text leaves the
// list as it is.
void DialogDuplicateProfile::slotProfileChanged(const QString &url)
{
    if (url.isEmpty())
        return;
    QListWidget *list = ui->listWidgetSelectKeywords;
    list->clear();
    for (const QString &keyword : SqlDb::instance()->getKeywordNames(url)) {
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto *item = new QListWidgetItem(keyword, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void DialogDuplicateProfile::tickAll(Qt::CheckState state)
{
    QListWidget *list = ui->listWidgetSelectKeywords;
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(state);
}

void DialogDuplicateProfile::on_pushButtonSelectAll_clicked()
{
    tickAll(Qt::Checked);
}

void DialogDuplicateProfile::on_pushButtonUnselectAll_clicked()
{
    tickAll(Qt::Unchecked);
}

void DialogDuplicateProfile::on_pushButtonOK_clicked()
{
    const QString urls = ui->textEditNewProfilesUrl->toPlainText();
    if (urls.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Profiles URL"),
                       tr("Please enter the profiles URL first!"));
        ui->textEditNewProfilesUrl->setFocus();
        return;
    }
    // Emptied first, so keywords gathered by an earlier OK are not added to again.
    m_keywords.clear();
    const QListWidget *list = ui->listWidgetSelectKeywords;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            m_keywords.append(list->item(row)->text());
    }
    if (m_keywords.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Keywords"), tr("Please select the keywords first!"));
        ui->listWidgetSelectKeywords->setFocus();
        return;
    }
    m_keywords.removeDuplicates();
    // Splitting keeps blank lines, and removing repeats keeps the first of each: "a", "", "b", "a"
    // on four lines become "a", "", "b". Both results are stored before accept, since the caller
    // may read them as soon as the dialog closes.
    m_profileUrls = urls.split(QLatin1Char('\n'));
    m_profileUrls.removeDuplicates();
    accept();
}

void DialogDuplicateProfile::on_pushButtonCancel_clicked()
{
    reject();
}

#include "DialogAddToMultipleProfiles.h"

#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "ui_dialogaddtomultipleprofiles.h"

DialogAddToMultipleProfiles::DialogAddToMultipleProfiles(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogAddToMultipleProfiles)
{
    ui->setupUi(this);
    // Connected first, so the first profile added fills the keyword box at once.
    connect(ui->comboBoxProfile, &QComboBox::currentTextChanged, this,
            &DialogAddToMultipleProfiles::profileSelectionChanged);
    const QStringList urls = SqlDb::instance()->getProfileUrls();
    ui->comboBoxProfile->addItems(urls);
    for (const QString &url : urls) {
        auto *item = new QListWidgetItem(url, ui->listWidgetSelectProfiles);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

DialogAddToMultipleProfiles::~DialogAddToMultipleProfiles()
{
    delete ui;
}

void DialogAddToMultipleProfiles::profileSelectionChanged(const QString &url)
{
    if (url.isEmpty())
        return;
    ui->textEditSelectedKeywords->setPlainText(SqlDb::instance()->getKeywordNames(url).join(QLatin1Char('\n')));
}

void DialogAddToMultipleProfiles::tickAll(Qt::CheckState state)
{
    QListWidget *list = ui->listWidgetSelectProfiles;
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(state);
}

void DialogAddToMultipleProfiles::on_pushButtonSelectAll_clicked()
{
    tickAll(Qt::Checked);
}

void DialogAddToMultipleProfiles::on_pushButtonUnselectAll_clicked()
{
    tickAll(Qt::Unchecked);
}

void DialogAddToMultipleProfiles::on_pushButtonOK_clicked()
{
    const QString text = ui->textEditSelectedKeywords->toPlainText();
    m_keywords = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    m_profiles.clear();
    const QListWidget *list = ui->listWidgetSelectProfiles;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked)
            m_profiles.append(list->item(row)->text());
    }
    if (m_keywords.isEmpty() || text.trimmed().isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Keywords are Empty"),
                       tr("Please select the keywords first!"));
        ui->textEditSelectedKeywords->setFocus();
        return;
    }
    if (m_profiles.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Profiles are Empty"),
                       tr("Please select the profiles first!"));
        ui->listWidgetSelectProfiles->setFocus();
        return;
    }
    accept();
}

void DialogAddToMultipleProfiles::on_pushButtonCancel_clicked()
{
    reject();
}

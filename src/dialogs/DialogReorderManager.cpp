#include "DialogReorderManager.h"

#include "model/SqlDb.h"
#include "settings/LayoutMinimums.h"
#include "settings/ProgramOptions.h"
#include "ui_dialogreordermanager.h"

#include <QListWidget>

namespace {

QStringList texts(const QListWidget *list)
{
    QStringList found;
    found.reserve(list->count());
    for (int i = 0; i < list->count(); ++i)
        found.append(list->item(i)->text());
    return found;
}

} // namespace

DialogReorderManager::DialogReorderManager(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogReorderManager)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 2);
    ui->labelSortNote->setVisible(ProgramOptions::instance()->getSortProfileListBy() != 2);
    keepTextWhole(ui->labelSortNote);
    keepLinesVisible(ui->listWidgetProfilesList, 5, 20);
    keepLinesVisible(ui->listWidgetKeywordsList, 5, 20);
    connect(ui->listWidgetProfilesList, &QListWidget::currentTextChanged, this,
            &DialogReorderManager::profileSelectionChanged);

    SqlDb *db = SqlDb::instance();
    const QStringList urls = db->getProfileUrls();
    ui->listWidgetProfilesList->addItems(urls);
    for (const QString &url : urls)
        m_orders.insert(url, db->getSortedKeywordNames(url));
}

DialogReorderManager::~DialogReorderManager()
{
    delete ui;
}

QStringList DialogReorderManager::profileOrder() const
{
    return texts(ui->listWidgetProfilesList);
}

QHash<int, QStringList> DialogReorderManager::keywordOrders() const
{
    const QStringList urls = profileOrder();
    QHash<int, QStringList> orders;
    for (int i = 0; i < urls.size(); ++i)
        orders.insert(i, m_orders.value(urls.at(i)));
    return orders;
}

void DialogReorderManager::profileSelectionChanged(const QString &url)
{
    if (url.isEmpty())
        return;
    if (!m_shown.isEmpty())
        m_orders.insert(m_shown, texts(ui->listWidgetKeywordsList));
    m_shown = url;
    ui->listWidgetKeywordsList->clear();
    ui->listWidgetKeywordsList->addItems(SqlDb::instance()->getSortedKeywordNames(url));
}

void DialogReorderManager::on_pushButtonOK_clicked()
{
    if (const QListWidgetItem *current = ui->listWidgetProfilesList->currentItem())
        profileSelectionChanged(current->text());
    accept();
}

void DialogReorderManager::on_pushButtonCancel_clicked()
{
    reject();
}

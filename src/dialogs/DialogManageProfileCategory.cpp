#include "DialogManageProfileCategory.h"

#include "WriteFailureBox.h"
#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"
#include "ui_dialogmanageprofilecategory.h"

#include <QHeaderView>
#include <QTableWidget>

#include <set>

namespace {

void fitColumns(QTableWidget *table)
{
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

DialogManageProfileCategory::DialogManageProfileCategory(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_DialogManageProfileCategory)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->splitter->setStretchFactor(0, 2);
    ui->splitter->setStretchFactor(1, 1);
    loadProfiles();
    loadCategories();
    ui->tableWidgetProfileList->setColumnWidth(1, 100);
    keepLinesVisible(ui->tableWidgetProfileList, 6, 30);
    keepLinesVisible(ui->tableWidgetCategoryList, 6, 15);
}

DialogManageProfileCategory::~DialogManageProfileCategory()
{
    delete ui;
}

void DialogManageProfileCategory::loadProfiles()
{
    SqlDb *db = SqlDb::instance();
    QTableWidget *table = ui->tableWidgetProfileList;
    table->clear();
    table->setHorizontalHeaderLabels({tr("Profile"), tr("Category")});
    const QStringList urls = db->getProfileUrls();
    table->setRowCount(int(urls.size()));
    for (int i = 0; i < urls.size(); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(urls.at(i)));
        table->setItem(i, 1, new QTableWidgetItem(db->getProfileCategory(urls.at(i))));
    }
    fitColumns(table);
}

void DialogManageProfileCategory::loadCategories()
{
    SqlDb *db = SqlDb::instance();
    QTableWidget *table = ui->tableWidgetCategoryList;
    table->clear();
    table->setHorizontalHeaderLabels({tr("Category"), tr("Profile Count")});
    const QStringList names = db->getCategories();
    table->setRowCount(int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(names.at(i)));
        table->setItem(i, 1, new QTableWidgetItem(QString::number(db->countProfilesInCategory(names.at(i)))));
    }
    fitColumns(table);
}

QStringList DialogManageProfileCategory::selectedProfiles() const
{
    const QTableWidget *table = ui->tableWidgetProfileList;
    std::set<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    QStringList urls;
    for (const int row : rows) {
        if (const QTableWidgetItem *item = table->item(row, 0))
            urls.append(item->text());
    }
    return urls;
}

void DialogManageProfileCategory::on_toolButtonAddCategory_clicked()
{
    QString name;
    // Blanks alone would store a name that the list then hides.
    if (askText(this, tr("Add Category"), tr("Please enter a category name:"), &name) && !name.trimmed().isEmpty() &&
        !SqlDb::instance()->addCategory(name.trimmed())) {
        showWriteFailure(
            this, tr("Add Category Failed"),
            tr("Pollwick could not add the category <b>%1</b>.").arg(boxName(name.trimmed()).toHtmlEscaped()));
    }
    loadCategories();
}

void DialogManageProfileCategory::on_toolButtonRemoveCategory_clicked()
{
    QTableWidget *table = ui->tableWidgetCategoryList;
    if (table->selectionModel()->selectedIndexes().isEmpty() || table->currentRow() < 0) {
        showMessageBox(this, QMessageBox::Information, tr("Remove Category"), tr("Please select a category first!"));
        return;
    }
    const QTableWidgetItem *item = table->item(table->currentRow(), 0);
    if (!item)
        return;
    const QString name = item->text();
    if (showMessageBox(this, QMessageBox::Information, tr("Remove Category"),
                       tr("Do you really want to remove this category: <b>%1</b> ?").arg(boxName(name).toHtmlEscaped()),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, Qt::RichText) != QMessageBox::Yes)
        return;
    if (!SqlDb::instance()->removeCategoryFromProfiles(name)) {
        showWriteFailure(this, tr("Remove Category Failed"),
                         tr("Pollwick could not remove the category <b>%1</b>.").arg(boxName(name).toHtmlEscaped()));
    }
    loadCategories();
    loadProfiles();
}

void DialogManageProfileCategory::on_pushButtonRemoveFromCategory_clicked()
{
    const QStringList urls = selectedProfiles();
    if (urls.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Remove from Category"),
                       tr("Please select some profiles first!"));
        return;
    }
    if (showMessageBox(this, QMessageBox::Information, tr("Remove from Category"),
                       tr("Do you really want to remove these profiles from category?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!SqlDb::instance()->setProfilesCategory(urls, QString(QLatin1String("")))) {
        showWriteFailure(this, tr("Remove from Category Failed"),
                         tr("Pollwick could not take the profiles out of their categories."));
    }
    loadProfiles();
    loadCategories();
}

void DialogManageProfileCategory::on_pushButtonAddToCategory_clicked()
{
    const QStringList urls = selectedProfiles();
    if (urls.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Add to Category"), tr("Please select some profiles first!"));
        return;
    }
    SqlDb *db = SqlDb::instance();
    const QStringList names = db->getCategories();
    if (names.isEmpty()) {
        showMessageBox(this, QMessageBox::Information, tr("Add to Category"),
                       tr("There are not any categories yet, please add some categories in the right side first!"));
        return;
    }
    QString name;
    if (askItem(this, tr("Add to Category"), tr("Choose a category:"), names, &name) && !name.isEmpty() &&
        !db->setProfilesCategory(urls, name)) {
        showWriteFailure(
            this, tr("Add to Category Failed"),
            tr("Pollwick could not put the profiles into the category <b>%1</b>.").arg(boxName(name).toHtmlEscaped()));
    }
    loadProfiles();
    loadCategories();
}

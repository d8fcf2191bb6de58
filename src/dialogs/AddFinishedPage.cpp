#include "AddFinishedPage.h"

#include "settings/GuiUtilities.h"
#include "settings/LayoutMinimums.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

AddFinishedPage::AddFinishedPage(QWidget *parent)
    : QWizardPage(parent)
    , m_list(new QListWidget(this))
    , m_update(new QCheckBox(tr("Update keyword rankings immediately after being added."), this))
{
    setTitle(tr("Finish adding keywords:"));
    setSubTitle(tr("These are the keywords you want to add, please make sure they are right."));
    m_list->setObjectName(QStringLiteral("listWidgetKeywords"));
    m_list->setAlternatingRowColors(true);
    m_update->setObjectName(QStringLiteral("checkBoxUpdate"));
    m_update->setChecked(true);
    keepLinesVisible(m_list, 5, 20);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(m_update);
}

void AddFinishedPage::initializePage()
{
    m_list->clear();
    m_list->addItems(m_keywords);
}

void AddFinishedPage::cleanupPage()
{
    m_list->clear();
    m_keywords.clear();
}

bool AddFinishedPage::validatePage()
{
    if (m_list->count() == 0) {
        showMessageBox(this, QMessageBox::Information, tr("Empty Keywords"), tr("Please add the keywords first!"));
        return false;
    }
    emit isUpdateImmediatelyChanged(m_update->isChecked());
    return true;
}

#include "DialogReorderManager.h"

#include "model/SqlDb.h"

DialogReorderManager::DialogReorderManager(QWidget *parent)
    : QDialog(parent)
{
    SqlDb *db = SqlDb::instance();
    m_profileOrder = db->getProfileUrls();
    for (int i = 0; i < m_profileOrder.size(); ++i)
        m_keywordOrders.insert(i, db->getSortedKeywordNames(m_profileOrder.at(i)));
}

DialogReorderManager::~DialogReorderManager() = default;

#include "SqlTransaction.h"

#include "platform/Logging.h"

#include <QSqlError>

SqlTransaction::SqlTransaction(QSqlDatabase db)
    : m_db(db)
{
    if (!m_db.isOpen())
        return;
    m_active = m_db.transaction();
    if (!m_active)
        qCWarning(lcDb).noquote() << "Cannot begin a transaction:" << m_db.lastError().text();
}

SqlTransaction::~SqlTransaction()
{
    if (m_active)
        m_db.rollback();
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_db.commit())
        return true;
    qCWarning(lcDb).noquote() << "Commit failed:" << m_db.lastError().text();
    m_db.rollback();
    return false;
}

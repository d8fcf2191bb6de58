/*
 * Ties one database transaction to the life of an object: the constructor begins it, commit() ends
 * it, and the destructor rolls back one still open.
 */
#include "SqlTransaction.h"

#include "platform/Logging.h"

#include <QSqlError>

SqlTransaction::SqlTransaction(QSqlDatabase db)
    : m_db(db)
{
    if (!m_db.isOpen())
        return;
    m_active = m_db.transaction();
    if (!m_active) {
        m_error = m_db.lastError();
        qCWarning(lcDb).noquote() << "Cannot begin a transaction:" << m_error.text();
    }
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
    // Cleared before the attempt, so the destructor adds no second rollback whatever the outcome.
    m_active = false;
    if (m_db.commit())
        return true;
    m_error = m_db.lastError();
    qCWarning(lcDb).noquote() << "Commit failed:" << m_error.text();
    m_db.rollback();
    return false;
}

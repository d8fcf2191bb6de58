#pragma once

#include <QSqlDatabase>

// One transaction on a connection: rolled back unless commit() succeeded, so a
// command that fails half-way leaves the file as it was.
class SqlTransaction final
{
public:
    explicit SqlTransaction(QSqlDatabase db);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    bool isActive() const { return m_active; }
    // False when the transaction never began or the commit failed; both are logged.
    bool commit();

private:
    QSqlDatabase m_db;
    bool m_active = false;
};

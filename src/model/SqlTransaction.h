#pragma once

#include <QSqlDatabase>
#include <QSqlError>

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
    // Why the transaction could not begin or commit.
    QSqlError error() const { return m_error; }

private:
    QSqlDatabase m_db;
    bool m_active = false;
    QSqlError m_error;
};

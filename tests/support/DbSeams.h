#pragma once

#include <QSqlDatabase>
#include <QString>

#include <memory>

// Ways to make a database misbehave that work for root too (CI runs as root, so
// file modes stop nothing).
namespace DbSeams {

// Makes the connection refuse every write.
bool makeReadOnly(QSqlDatabase db);
// How long the connection waits for another's lock before it fails.
bool setBusyTimeout(QSqlDatabase db, int milliseconds);

// A path whose folder cannot be created: it lies under a regular file.
QString pathUnderRegularFile(const QString &folder, const QString &name);

// Holds BEGIN EXCLUSIVE on the file through a second connection while it lives.
class ExclusiveLock
{
public:
    explicit ExclusiveLock(const QString &file);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock &) = delete;
    ExclusiveLock &operator=(const ExclusiveLock &) = delete;
    bool isLocked() const { return m_locked; }

private:
    QString m_connection;
    bool m_locked = false;
};

// Every write on the connection fails while it lives, the way `kind` names:
// "read-only" (query_only) or "locked" (another connection holds BEGIN
// EXCLUSIVE on the file, and this one waits 1 ms for it). Reads still work.
class BlockedWrites
{
public:
    BlockedWrites(QSqlDatabase db, const QString &file, const QString &kind);
    ~BlockedWrites();
    BlockedWrites(const BlockedWrites &) = delete;
    BlockedWrites &operator=(const BlockedWrites &) = delete;
    bool isBlocked() const { return m_blocked; }

private:
    QSqlDatabase m_db;
    std::unique_ptr<ExclusiveLock> m_lock;
    bool m_blocked = false;
};

} // namespace DbSeams

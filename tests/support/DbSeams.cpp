#include "DbSeams.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

bool DbSeams::makeReadOnly(QSqlDatabase db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA query_only=ON"));
}

bool DbSeams::setBusyTimeout(QSqlDatabase db, int milliseconds)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(milliseconds));
}

QString DbSeams::pathUnderRegularFile(const QString &folder, const QString &name)
{
    const QString blocker = folder + QStringLiteral("/not-a-folder");
    QFile file(blocker);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write("x");
    return blocker + QStringLiteral("/sub/") + name;
}

DbSeams::ExclusiveLock::ExclusiveLock(const QString &file)
    : m_connection(QStringLiteral("lock-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(file);
    if (!db.open())
        return;
    QSqlQuery query(db);
    m_locked = query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
}

DbSeams::ExclusiveLock::~ExclusiveLock()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connection);
}

DbSeams::BlockedWrites::BlockedWrites(QSqlDatabase db, const QString &file, const QString &kind)
    : m_db(db)
{
    if (kind == QLatin1String("read-only")) {
        m_blocked = makeReadOnly(db);
    } else if (kind == QLatin1String("locked")) {
        m_lock = std::make_unique<ExclusiveLock>(file);
        m_blocked = m_lock->isLocked() && setBusyTimeout(db, 1);
    }
}

DbSeams::BlockedWrites::~BlockedWrites()
{
    m_lock.reset();
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("PRAGMA query_only=OFF"));
    // The driver's own wait.
    setBusyTimeout(m_db, 5000);
}

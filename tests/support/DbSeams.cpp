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

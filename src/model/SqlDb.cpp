#include "SqlDb.h"

#include "IndexBuild.h"
#include "LogFolder.h"
#include "RankSchema.h"
#include "RowStatement.h"
#include "SqlTransaction.h"
#include "platform/ErrorReporter.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QSqlRecord>

#include <memory>

namespace {
SqlDb *g_instance = nullptr;
SqlDb::UpgradeObserver g_upgradeObserver;
} // namespace

void SqlDb::setUpgradeObserver(UpgradeObserver observer)
{
    g_upgradeObserver = std::move(observer);
}

SqlDb *SqlDb::instance()
{
    if (!g_instance) {
        QString file = ProgramOptions::instance()->getDataFilePath();
        if (file.isEmpty())
            file = ProgramOptions::defaultDataFilePath();
        g_instance = new SqlDb(file);
    }
    return g_instance;
}

SqlDb *SqlDb::createInstance(const QString &path)
{
    destroyInstance();
    g_instance = new SqlDb(path);
    return g_instance;
}

void SqlDb::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

SqlDb *SqlDb::existingInstance()
{
    return g_instance;
}

SqlDb::SqlDb(const QString &filePath, QObject *parent)
    : QObject(parent)
    , path(filePath)
{
    // An older file is upgraded in its own journal mode: in the write-ahead
    // log every page of a new index would be written twice.
    if (openConnection() && createTables())
        useWriteAheadLog();
}

SqlDb::~SqlDb()
{
    // The program keeps its object to the end; this runs for tests and tools,
    // which may open another file afterwards under the same connection name.
    const QString name = db.connectionName();
    m_kept.clear();
    m_keptRows.clear();
    m_logFolder.reset();
    db.close();
    db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

bool SqlDb::openConnection()
{
    if (m_open)
        return true;
    if (!db.isValid())
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(path);

    QString error;
    if (db.open()) {
        // A file that is no SQLite database opens all the same and fails every
        // statement later; find out now, before anything could be written.
        QSqlQuery probe(db);
        if (probe.exec(QStringLiteral("PRAGMA schema_version")) && probe.next()) {
            m_open = true;
            probe.finish();
            return true;
        }
        error = probe.lastError().text();
        probe = QSqlQuery();
        db.close();
    } else {
        error = db.lastError().text();
    }

    qCWarning(lcDb).noquote() << "Cannot open the rank database" << path << ":" << error;
    ErrorReporter::report(ErrorReporter::Severity::Fatal,
                          QCoreApplication::translate("QApplication", "Cannot open database"),
                          QCoreApplication::translate("QApplication", "Unable to establish a database connection.\n"
                                                                      "This program needs SQLite support. \n\n"
                                                                      "Click Cancel to exit."));
    return false;
}

void SqlDb::useWriteAheadLog()
{
    // A rank run commits one save per finished check. With the write-ahead
    // log and NORMAL syncing such a commit costs no fsync of its own, and a
    // process killed at any moment still finds every committed save in the
    // file; only a power loss may take back the newest commits. A file whose
    // folder allows no log beside it stays in its own journal mode.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next() ||
        query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        qCWarning(lcDb).noquote() << "The rank database keeps its own journal mode:" << query.lastError().text();
        return;
    }
    if (!query.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        qCWarning(lcDb).noquote() << "Cannot set the sync mode:" << query.lastError().text();
    m_logFolder = LogFolder::start(RowStatement::handleOf(db), path);
}

void SqlDb::settleLog()
{
    if (m_logFolder)
        m_logFolder->settle();
}

bool SqlDb::foldLog()
{
    if (!m_open)
        return false;
    // A file in another journal mode answers (0, -1, -1): nothing to fold.
    // A fold beside the writer would make this one busy: it ends first.
    const std::unique_lock<std::mutex> paused = m_logFolder ? m_logFolder->pause() : std::unique_lock<std::mutex>();
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next())
        return false;
    if (query.value(QStringLiteral("busy")).toInt() != 0) {
        qCWarning(lcDb).noquote() << "The write-ahead log of" << path << "was folded in only in part:"
                                  << query.value(QStringLiteral("checkpointed")).toInt() << "of"
                                  << query.value(QStringLiteral("log")).toInt() << "pages";
        return false;
    }
    return true;
}

bool SqlDb::createTables()
{
    if (!m_open)
        return false;

    // All steps in one transaction: a file is never left half upgraded. A step
    // that fails (an index over rows that are not unique) is logged and the
    // others still run.
    SqlTransaction transaction(db);
    QSqlQuery query(db);
    for (const RankSchema::TableDef &table : RankSchema::tables()) {
        const bool ok = exec(query, RankSchema::createTableStatement(table));
        qCDebug(lcDb) << "create table" << table.name << ok;
    }

    QHash<QString, QStringList> present;
    for (const RankSchema::AddedColumn &added : RankSchema::addedColumns()) {
        QStringList &columns = present[added.table];
        if (columns.isEmpty()) {
            // Table names come from the schema, never from the file.
            if (exec(query, QLatin1String("PRAGMA table_info(") + added.table + QLatin1Char(')'))) {
                const int nameIndex = query.record().indexOf(QStringLiteral("name"));
                while (query.next())
                    columns.append(query.value(nameIndex).toString());
            }
        }
        if (columns.contains(added.column.name, Qt::CaseInsensitive))
            continue;
        if (exec(query, RankSchema::addColumnStatement(added)))
            columns.append(added.column.name);
    }

    for (const QString &index : RankSchema::droppedIndexes()) {
        const bool ok = exec(query, QLatin1String("DROP INDEX IF EXISTS ") + index);
        qCDebug(lcDb) << "drop index" << index << ok;
    }
    const std::unique_ptr<IndexBuild> build = createIndexes(query);
    query = QSqlQuery();
    const bool committed = transaction.commit();
    if (build && committed)
        build->finish();
    return committed;
}

std::unique_ptr<IndexBuild> SqlDb::createIndexes(QSqlQuery &query)
{
    std::vector<RankSchema::IndexDef> indexes = RankSchema::uniqueIndexes();
    indexes.insert(indexes.end(), RankSchema::lookupIndexes().cbegin(), RankSchema::lookupIndexes().cend());

    // Only an index missing over a table with rows takes time to build.
    QSet<QString> present;
    if (exec(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"))) {
        while (query.next())
            present.insert(query.value(0).toString());
    }
    QHash<QString, qint64> rows;
    int slow = 0;
    for (const RankSchema::IndexDef &index : indexes) {
        if (present.contains(index.name))
            continue;
        if (!rows.contains(index.table)) {
            // The highest row id: as good as a count here, and read at once.
            const bool ok = exec(query, QLatin1String("SELECT MAX(rowid) FROM ") + index.table) && query.next();
            rows.insert(index.table, ok ? query.value(0).toLongLong() : 0);
        }
        if (rows.value(index.table) > 0)
            ++slow;
    }

    std::unique_ptr<IndexBuild> build;
    if (slow > 0) {
        qCInfo(lcDb) << "Building" << slow << "indexes over the rows of the rank database";
        build = std::make_unique<IndexBuild>(db, g_upgradeObserver, slow);
    }
    for (const RankSchema::IndexDef &index : indexes) {
        const qint64 over = present.contains(index.name) ? 0 : rows.value(index.table);
        if (build && over > 0)
            build->beginIndex(over, int(QString(index.columns).count(QLatin1Char(',')) + 1));
        const bool ok = exec(query, RankSchema::createIndexStatement(index));
        qCDebug(lcDb) << "create index" << index.name << ok;
    }
    return build;
}

QStringList SqlDb::getProjectsColumns()
{
    return readColumns(QStringLiteral("SELECT * FROM projects LIMIT 0, 0"));
}

QStringList SqlDb::getKeywordsColumns()
{
    return readColumns(QStringLiteral("SELECT * FROM keywords LIMIT 0, 0"));
}

QStringList SqlDb::getEnginesColumns()
{
    return readColumns(QStringLiteral("SELECT * FROM engines LIMIT 0, 0"));
}

QStringList SqlDb::readColumns(const QString &statement)
{
    QSqlQuery query(db);
    QStringList names;
    if (!exec(query, statement))
        return names;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    return names;
}

bool SqlDb::exec(QSqlQuery &query, const QString &statement, const QVariantList &values) const
{
    // After a failed open the user has been told; stay quiet from then on.
    if (!m_open)
        return false;
    if (!query.prepare(statement)) {
        qCWarning(lcDb).noquote() << "Cannot prepare" << statement << ":" << query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (query.exec())
        return true;
    qCWarning(lcDb).noquote() << "Statement failed:" << statement << ":" << query.lastError().text();
    return false;
}

QString SqlDb::readText(const QString &statement, const QVariantList &values, QLatin1String column)
{
    QSqlQuery query(db);
    if (exec(query, statement, values) && query.next())
        return query.value(query.record().indexOf(column)).toString();
    return QString();
}

QStringList SqlDb::readTexts(const QString &statement, const QVariantList &values, QLatin1String column, bool *ok)
{
    QSqlQuery query(db);
    QStringList texts;
    const bool ran = exec(query, statement, values);
    if (ok)
        *ok = ran;
    if (!ran)
        return texts;
    const int index = query.record().indexOf(column);
    while (query.next())
        texts.append(query.value(index).toString());
    return texts;
}

bool SqlDb::write(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(db);
    return exec(query, statement, values);
}

void SqlDb::compact()
{
    // The deletions are committed; a failed VACUUM only leaves the file larger.
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("VACUUM")))
        qCWarning(lcDb) << "The database file was not compacted";
}

SqlDb::ReadSession::ReadSession(SqlDb *db)
{
    if (!db || !db->m_open)
        return;
    // A statement stopped on its first row keeps the read transaction open;
    // the schema always has a row.
    m_hold = std::make_unique<QSqlQuery>(db->db);
    m_hold->setForwardOnly(true);
    if (!m_hold->exec(QStringLiteral("SELECT name FROM sqlite_master")))
        m_hold.reset();
}

SqlDb::ReadSession::~ReadSession()
{
    if (m_hold)
        m_hold->finish();
}

SqlDb::KeptRun::~KeptRun()
{
    if (m_query)
        m_query->finish();
}

SqlDb::KeptRun SqlDb::runKept(const QString &statement, const QVariantList &values)
{
    if (!m_open)
        return KeptRun();
    auto it = m_kept.find(statement);
    if (it == m_kept.end()) {
        auto query = std::make_unique<QSqlQuery>(db);
        query->setForwardOnly(true);
        if (!query->prepare(statement)) {
            qCWarning(lcDb).noquote() << "Cannot prepare" << statement << ":" << query->lastError().text();
            return KeptRun();
        }
        it = m_kept.emplace(statement, std::move(query)).first;
    }
    QSqlQuery &query = *it->second;
    // By position: a kept statement's earlier values are replaced, not added to.
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return KeptRun(&query);
    qCWarning(lcDb).noquote() << "Statement failed:" << statement << ":" << query.lastError().text();
    query.finish();
    return KeptRun();
}

SqlDb::RowRun::~RowRun()
{
    if (m_statement)
        m_statement->reset();
}

SqlDb::RowRun SqlDb::runRows(const QString &statement, const QVariantList &values)
{
    if (!m_open)
        return RowRun();
    auto it = m_keptRows.find(statement);
    if (it == m_keptRows.end()) {
        auto rows = std::make_unique<RowStatement>(RowStatement::handleOf(db), statement);
        if (!rows->isValid())
            return RowRun();
        it = m_keptRows.emplace(statement, std::move(rows)).first;
    }
    if (!it->second->bind(values))
        return RowRun();
    return RowRun(it->second.get());
}

/*
 * Stores settings as key/value rows in a SQLite table, with a map in front of it. The constructor
 * opens the file, creates the table and enters each stored key in the map without its value;
 * value() fetches a value when it is first asked for. setValue() and remove() change the map first
 * and the table second, while contains() and childKeys() look at the map alone. Keys are relative
 * to the group stack, so each beginGroup() needs its endGroup() before code that expects the outer
 * group runs.
 */
#include "SettingsDatabase.h"

#include "platform/Logging.h"

#include <QDir>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace Core {

namespace {
// Qt registers connections by name for the whole process, and adding a name again replaces the
// earlier connection, so only one SettingsDatabase may be alive at a time.
const QString kConnectionName = QStringLiteral("settings");
}

struct SettingsDatabase::Private
{
    QMap<QString, QVariant> cache; // an invalid value: known key, not loaded yet
    QStringList groups;
    QSqlDatabase db;
    QString filePath;
    bool open = false;

    // Groups "a" and "b" with key "c" give "a/b/c". An empty key gives the group path "a/b"
    // itself, with no slash at the end, which lets remove() take a whole group.
    QString fullKey(const QString &key) const
    {
        QString full = groups.join(QLatin1Char('/'));
        if (!full.isEmpty() && !key.isEmpty())
            full += QLatin1Char('/');
        return full + key;
    }

    bool exec(QSqlQuery &query, const char *what)
    {
        if (query.exec())
            return true;
        // Values are never logged: some rows once held keys in clear.
        qCWarning(lcSettings).noquote() << "Settings database" << what << "failed:" << query.lastError().text();
        return false;
    }
};

SettingsDatabase::SettingsDatabase(const QString &folder, const QString &name, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    QDir dir(folder);
    // SQLite creates a missing file but not a missing folder, so the folder has to be there before
    // open().
    if (!dir.exists())
        dir.mkpath(dir.absolutePath());

    d->filePath = folder;
    if (!d->filePath.endsWith(QLatin1Char('/')))
        d->filePath += QLatin1Char('/');
    d->filePath += name + QStringLiteral(".db");

    d->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
    d->db.setDatabaseName(d->filePath);
    if (!d->db.open()) {
        qWarning() << "Warning: Failed to open settings database at" << d->filePath << "("
                   << d->db.lastError().text() << ")";
        return;
    }

    // The conflict clause lets the plain INSERT in setValue() overwrite an existing key. The
    // columns have no declared type, so SQLite keeps each value in the type it was bound with.
    QSqlQuery create(d->db);
    // A failed prepare leaves only "No query" for exec to report; keep its reason.
    if (!create.prepare(QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key PRIMARY KEY ON CONFLICT REPLACE, value)"))
        || !create.exec()) {
        qWarning() << "Warning: Failed to prepare settings database! (" << create.lastError().text() << ")";
        // A file that is no SQLite database opens, then fails every statement:
        // leave it untouched and keep the settings in memory.
        QSqlQuery probe(d->db);
        // Reading the schema version needs a valid file but writes nothing. If it works although
        // the table could not be created, the store stays open and later statements report their
        // own errors.
        if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
            qWarning() << "Warning: Failed to open settings database at" << d->filePath << "("
                       << probe.lastError().text() << ")";
            d->db.close();
            return;
        }
    }
    d->open = true;

    // If this query fails the map stays empty: contains() then knows none of the stored keys, but
    // value() still finds them, because it asks the table on a miss.
    QSqlQuery keys(d->db);
    if (keys.exec(QStringLiteral("SELECT key FROM settings"))) {
        while (keys.next())
            d->cache.insert(keys.value(0).toString(), QVariant());
    }
}

// removeDatabase() expects that no handle uses the connection any more, so the member handle is
// cleared and Private destroyed first.
SettingsDatabase::~SettingsDatabase()
{
    d->db.close();
    d->db = QSqlDatabase();
    d.reset();
    QSqlDatabase::removeDatabase(kConnectionName);
}

// A group may hold slashes itself: "a/b" is one entry on the stack, and a single endGroup() takes
// it off whole.
void SettingsDatabase::beginGroup(const QString &group)
{
    d->groups.append(group);
}

void SettingsDatabase::endGroup()
{
    if (!d->groups.isEmpty())
        d->groups.removeLast();
}

QString SettingsDatabase::group() const
{
    return d->groups.join(QLatin1Char('/'));
}

QVariant SettingsDatabase::value(const QString &key, const QVariant &defaultValue)
{
    const QString full = d->fullKey(key);
    QVariant result = defaultValue;

    const auto it = d->cache.constFind(full);
    if (it != d->cache.constEnd() && it.value().isValid())
        return it.value();
    if (!d->open)
        return defaultValue;

    QSqlQuery query(d->db);
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    query.addBindValue(full);
    if (d->exec(query, "read") && query.next())
        result = query.value(0);

    d->cache.insert(full, result);
    return result;
}

bool SettingsDatabase::setValue(const QString &key, const QVariant &value)
{
    const QString full = d->fullKey(key);
    d->cache.insert(full, value);
    if (!d->open)
        return false;

    QSqlQuery query(d->db);
    query.prepare(QStringLiteral("INSERT INTO settings VALUES (?, ?)"));
    query.addBindValue(full);
    query.addBindValue(value);
    return d->exec(query, "write");
}

// Removes the key and everything below it: "a/b" takes "a/b" and "a/b/c" but leaves "a/bc". In
// memory the entries go as well, though the answer is false.
bool SettingsDatabase::remove(const QString &key)
{
    const QString full = d->fullKey(key);
    for (auto it = d->cache.begin(); it != d->cache.end();) {
        const QString &k = it.key();
        // The size test must come first: when both are equally long, at(full.size()) would read
        // past the end of the key.
        if (k.startsWith(full) && (k.size() == full.size() || k.at(full.size()) == QLatin1Char('/')))
            it = d->cache.erase(it);
        else
            ++it;
    }
    if (!d->open)
        return false;

    // An exact prefix test: LIKE would ignore letter case and read "_" and "%"
    // as wildcards, removing rows the cache keeps.
    QSqlQuery query(d->db);
    // For "a/b" the first four characters of the row's key are compared with "a/b/": "a/b/c"
    // matches, "a/bc" does not.
    query.prepare(QStringLiteral("DELETE FROM settings WHERE key = ? OR substr(key, 1, length(?) + 1) = ? || '/'"));
    query.addBindValue(full);
    query.addBindValue(full);
    query.addBindValue(full);
    return d->exec(query, "removal");
}

// Only an exact key counts; a group that merely has keys below it is not contained.
bool SettingsDatabase::contains(const QString &key) const
{
    return d->cache.contains(d->fullKey(key));
}

// Lists direct children only, in the sorted order of the map: in group "a", "a/x" gives "x" and
// "a/x/y" is left out.
QStringList SettingsDatabase::childKeys() const
{
    const QString path = group();
    QStringList children;
    for (auto it = d->cache.constBegin(); it != d->cache.constEnd(); ++it) {
        const QString &k = it.key();
        if (path.isEmpty()) {
            if (!k.contains(QLatin1Char('/')))
                children.append(k);
            continue;
        }
        // The slash belongs to the prefix, or group "a" would also pick up "ab/x".
        const QString prefix = path + QLatin1Char('/');
        if (k.startsWith(prefix)) {
            const QString rest = k.mid(prefix.size());
            if (!rest.contains(QLatin1Char('/')))
                children.append(rest);
        }
    }
    return children;
}

bool SettingsDatabase::count()
{
    QSqlQuery query(d->db);
    query.prepare(QStringLiteral("SELECT COUNT(key) FROM settings"));
    if (!query.exec() || !query.next())
        return false;
    return query.value(0).toInt() != 0;
}

// The key is fixed and ignores open groups. A missing row and a failed query both give an empty
// string.
QString SettingsDatabase::dataFilePath()
{
    QSqlQuery query(d->db);
    query.prepare(QStringLiteral("SELECT value FROM settings WHERE key = ?"));
    query.addBindValue(QStringLiteral("configuration/dataFilePath"));
    const bool ran = query.exec();
    qCDebug(lcSettings) << ran;
    if (ran && query.next())
        return query.value(0).toString();
    return QString();
}

bool SettingsDatabase::transaction()
{
    return d->open && d->db.transaction();
}

bool SettingsDatabase::commit()
{
    if (!d->open)
        return false;
    if (d->db.commit())
        return true;
    qCWarning(lcSettings).noquote() << "Settings database commit failed:" << d->db.lastError().text();
    // A commit that fails, for instance on a locked file, can leave the transaction open, and the
    // next transaction() would then fail. The error text is logged before this call can replace
    // it.
    d->db.rollback();
    return false;
}

bool SettingsDatabase::isOpen() const
{
    return d->open;
}

QString SettingsDatabase::filePath() const
{
    return d->filePath;
}

// The returned handle shares the connection, so callers must let go of it before this object is
// destroyed.
QSqlDatabase SettingsDatabase::database() const
{
    return d->db;
}

} // namespace Core

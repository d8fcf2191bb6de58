#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QVariant>

#include <memory>

namespace Core {

// Key/value store behind the options: one SQLite table "settings" with a cache in
// front and keys formed from a stack of groups joined by "/". When the file
// cannot be opened or is no SQLite database the store works in memory only.
class SettingsDatabase : public QObject
{
public:
    SettingsDatabase(const QString &folder, const QString &name, QObject *parent = nullptr);
    ~SettingsDatabase() override;

    void beginGroup(const QString &group);
    void endGroup();
    QString group() const;

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant());
    // False when the value reached only the cache (store in memory only, or the
    // write failed; the reason is logged).
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    bool contains(const QString &key) const;
    QStringList childKeys() const;

    // True when the table holds at least one row.
    bool count();
    // "configuration/dataFilePath" read straight from the table.
    QString dataFilePath();

    // Groups many writes into one transaction; both are no-ops in memory.
    bool transaction();
    bool commit();

    bool isOpen() const;
    QString filePath() const;
    // The connection, for tests that make it read-only or set a busy timeout.
    QSqlDatabase database() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Core

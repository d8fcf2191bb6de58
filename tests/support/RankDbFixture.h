#pragma once

#include "TestClock.h"
#include "TestEnvironment.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class SqlDb;

// A test environment with the process-wide rank database on a fresh file in
// its temporary folder, and plain SQL access for setting up and checking rows.
// Create one per test function (init) and drop it in cleanup.
class RankDbFixture
{
public:
    explicit RankDbFixture(const QString &fileName = QStringLiteral("data.db"));
    ~RankDbFixture();
    RankDbFixture(const RankDbFixture &) = delete;
    RankDbFixture &operator=(const RankDbFixture &) = delete;

    TestEnvironment &env() { return *m_env; }
    SqlDb *db() const { return m_db; }
    QString path() const { return m_path; }
    // Closes the database and opens a file as at a new start: the same one, or
    // another path (absolute, or a name in the temporary folder).
    SqlDb *reopen(const QString &file = QString());
    // Writes a file through a connection of its own (SqliteFile), before the
    // database opens it.
    static bool writeFile(const QString &path, const QStringList &statements);

    // Run on the database's own connection; a failing statement gives no rows
    // and a warning. NULL cells come back as invalid variants.
    QList<QVariantList> rows(const QString &sql, const QVariantList &values = {}) const;
    QVariant value(const QString &sql, const QVariantList &values = {}) const;
    QStringList texts(const QString &sql, const QVariantList &values = {}) const;
    bool exec(const QString &sql, const QVariantList &values = {}) const;

    // Adds a rank row as a check leaves one: the entry split at its first "_",
    // previous rank 0. A '' rank with a '' time makes a row of one made before
    // the first check.
    bool addRankRow(const QString &url, const QString &keyword, const QString &entry, const QString &time,
                    const QVariant &rank = 1, const QVariant &competitors = QVariant()) const;

    // Every row of the seven tables as text, NULL told apart from ''.
    QStringList snapshot() const;
    // Every row of the three tables a profile data file carries, without id,
    // each value as SQLite quotes it (a number, a text and NULL stay apart),
    // prefixed by its table and sorted.
    QStringList travellingRows() const;

    // Adds a profile created "2015-04-12(10:22:33)", checked on the entries in
    // that order, with the keywords and competitors.
    bool addProfile(const QString &url, const QStringList &entries, const QStringList &keywords = {},
                    const QStringList &competitors = {}) const;

private:
    std::unique_ptr<TestEnvironment> m_env;
    QString m_path;
    SqlDb *m_db = nullptr;
};

// The same with the options at their defaults and "now" at noon of the day,
// as the rank history windows' tests start.
class DatedRankDbFixture : public RankDbFixture
{
public:
    explicit DatedRankDbFixture(const QDate &today);

    TestClock &clock() { return m_clock; }

private:
    TestClock m_clock;
};

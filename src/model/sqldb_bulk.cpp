// Commands that write many rows at once: duplicating a profile, adding keywords
// to several profiles and reading a profile data file.
#include "ProfileDataStatement.h"
#include "RankSchema.h"
#include "RowStatement.h"
#include "SqlDb.h"
#include "SqlTransaction.h"
#include "platform/Clock.h"
#include "platform/Logging.h"

#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <memory>

#include <sqlite3.h>

using namespace RankSchema;

namespace {

// False once SQLite has rolled the connection's transaction back by itself.
bool inTransaction(const QSqlDatabase &db)
{
    sqlite3 *handle = RowStatement::handleOf(db);
    // SQLite leaves autocommit mode while a transaction is open, so a zero here means it is still
    // running. A null handle counts as no transaction.
    return handle && !sqlite3_get_autocommit(handle);
}

} // namespace

// Tells errors of the database as a whole from those of a single row. The mask folds extended
// codes into their family: 266 & 0xff is 10, SQLITE_IOERR, hence DiskError. A constraint
// violation, 19, reaches the default and gives None.
SqlDb::StorageFailure SqlDb::storageFailureOf(const QSqlError &error)
{
    bool ok = false;
    // The driver may hand on extended codes; the primary one is the low byte.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    // An error without a numeric code cannot be classed; the 0 that toInt() returns for it must
    // not be taken for a real code.
    if (!ok)
        return StorageFailure::None;
    switch (code) {
    case SQLITE_FULL:
        return StorageFailure::Full;
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_NOMEM:
        return StorageFailure::DiskError;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StorageFailure::Busy;
    case SQLITE_READONLY:
        return StorageFailure::ReadOnly;
    default:
        return StorageFailure::None;
    }
}

// Opens no transaction of its own. It stops at the first refused row and leaves the rows before it
// to the rollback of the caller's transaction.
bool SqlDb::insertEmptyRankRows(const QString &url, const QString &keyword, const QStringList &engines)
{
    // One row per entry that holds no result yet: '' in the rank, URL and time
    // columns, as older versions wrote it.
    const QString empty(QLatin1String(""));
    QSqlQuery query(db);
    for (const QString &entry : engines) {
        // Only the first underscore splits: "abc_en_us" gives engine "abc" and area "en_us". An
        // entry without one is all engine, with an empty area.
        const int split = entry.indexOf(QLatin1Char('_'));
        const QString engine = split < 0 ? entry : entry.left(split);
        const QString area = split < 0 ? empty : entry.mid(split + 1);
        const bool ok = exec(query,
                             QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, lup_rank, lup_url, "
                                            "lup_time, nup_rank, nup_url, nup_time, pro_url) "
                                            "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {keyword, engine, area, empty, empty, empty, empty, empty, empty, url});
        qCDebug(lcDb) << "e insert: " << ok;
        if (!ok)
            return false;
    }
    return true;
}

// Creates a profile for each new URL with the given keywords and entries, taking the group list
// and each keyword's group from sourceUrl. All URLs share one transaction, so a failure at the
// last one also undoes the first.
bool SqlDb::duplicateProfile(const QStringList &newUrls, const QStringList &keywords, const QStringList &engines,
                             const QString &sourceUrl)
{
    const QString groups = getProfileGroups(sourceUrl);
    QStringList entries = engines;
    // A repeated entry would give each keyword two identical rank rows and appear twice in the
    // stored list.
    entries.removeDuplicates();
    const QString empty(QLatin1String(""));

    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // Declared after the transaction and so destroyed before it: on an early return the statement
    // is gone when the rollback runs.
    QSqlQuery query(db);
    for (const QString &typed : newUrls) {
        const QString url = typed.trimmed();
        // Blank and existing URLs are passed over, not treated as errors. A list holding nothing
        // else still commits and returns true.
        if (url.isEmpty() || isProjectExist(url))
            continue;
        const bool created = exec(
            query, QStringLiteral("INSERT INTO projects(pro_url, create_time, engines, groupname) VALUES(?, ?, ?, ?)"),
            {url, Clock::now().toString(profileTimeFormat), entries.join(QLatin1Char(',')),
             groups.isNull() ? empty : groups});
        qCDebug(lcDb) << "profile insert:" << created;
        if (!created)
            return false;
        for (const QString &text : keywords) {
            const QString keyword = text.trimmed();
            if (keyword.isEmpty() || isKeywordExist(keyword, url))
                continue;
            // Looked up under the source profile, whose group list the new profile received above,
            // so the name refers to a group that was copied too.
            const QString group = getKeywordGroup(sourceUrl, keyword);
            const bool added = exec(
                query,
                QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname) VALUES(?, ?, ?, ?)"),
                {url, Clock::now().toString(timeFormat), keyword, group.isNull() ? empty : group});
            qCDebug(lcDb) << "k insert: " << added;
            // Rank rows only under a keyword that exists: no orphans.
            if (!added || !insertEmptyRankRows(url, keyword, entries))
                return false;
        }
    }
    // Drops the last statement first, as SQLite refuses to commit while a write statement is
    // unfinished.
    query = QSqlQuery();
    return transaction.commit();
}

// Adds every keyword to every listed profile, all or nothing. A keyword the profile already has is
// left alone and gets no further rank rows.
bool SqlDb::addKeywordsToProfiles(const QStringList &keywords, const QStringList &urls)
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    for (const QString &url : urls) {
        // Each profile has its own entries, so the rank rows for the same keyword can differ from
        // one profile to the next.
        const QStringList entries = getProfileEngines(url);
        for (const QString &text : keywords) {
            const QString keyword = text.trimmed();
            if (keyword.isEmpty() || isKeywordExist(keyword, url))
                continue;
            const bool added =
                exec(query, QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, ?, ?)"),
                     {url, Clock::now().toString(timeFormat), keyword});
            qCDebug(lcDb) << "k insert: " << added;
            if (!added || !insertEmptyRankRows(url, keyword, entries))
                return false;
        }
    }
    query = QSqlQuery();
    return transaction.commit();
}

bool SqlDb::execStatements(const QStringList &statements, ImportCounts *counts)
{
    ProfileDataList list(statements);
    return execStatements(list, counts);
}

// Imports the source in one transaction. The result is true only if there was a statement, reading
// and commit succeeded and no row failed. False does not always mean nothing was stored: of five
// statements, one frame, one unparsable, one refused and two inserted, the counts are read 5,
// skipped 1, failed 1, inserted 2, and the two rows stay although the result is false.
bool SqlDb::execStatements(ProfileDataSource &source, ImportCounts *counts)
{
    ImportCounts local;
    ImportCounts &count = counts ? *counts : local;
    count = ImportCounts();
    QString text;
    // The first statement is fetched before the transaction begins, so an empty source opens none.
    // The loop below starts with this text and calls next() only after handling it.
    if (!source.next(&text))
        return false;

    // What the transaction holds until its commit.
    ImportCounts pending;
    // Records why the import stopped. The numbers in pending are not copied on this path, since
    // the rollback takes those rows away.
    const auto stop = [&count](StorageFailure failure) {
        count.stopped = failure;
        return false;
    };
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return stop(storageFailureOf(transaction.error()));
    // One prepared insert per table and column list; a file repeats a few.
    std::map<QString, std::unique_ptr<QSqlQuery>> inserts;
    for (bool more = true; more; more = source.next(&text)) {
        ++count.read;
        const QString trimmed = text.trimmed();
        // Counted as read, but in none of the other counters.
        if (trimmed.isEmpty() || ProfileDataStatement::isFrame(trimmed))
            continue;
        const std::optional<ProfileDataStatement> row = ProfileDataStatement::parse(trimmed);
        if (!row) {
            ++count.skipped;
            continue;
        }

        // Table "t" with columns a and b gives "t:a,b". The same columns in another order get
        // their own statement, because values are bound by position.
        const QString key = row->table + QLatin1Char(':') + row->columns.join(QLatin1Char(','));
        auto it = inserts.find(key);
        if (it == inserts.end()) {
            QStringList marks;
            for (qsizetype i = 0; i < row->columns.size(); ++i)
                marks.append(QStringLiteral("?"));
            // Assembled from the program's own table and column names only.
            const QString statement = QLatin1String("INSERT OR IGNORE INTO ") + row->table + QLatin1Char('(') +
                                      row->columns.join(QLatin1String(", ")) + QLatin1String(") VALUES(") +
                                      marks.join(QLatin1String(", ")) + QLatin1Char(')');
            auto prepared = std::make_unique<QSqlQuery>(db);
            if (!prepared->prepare(statement)) {
                qCWarning(lcDb).noquote() << "Cannot prepare" << statement << ":" << prepared->lastError().text();
                ++count.failed;
                // Nothing is stored in the map, so the next row of this shape tries to prepare
                // again and is counted as failed by itself.
                continue;
            }
            it = inserts.emplace(key, std::move(prepared)).first;
        }

        QSqlQuery &query = *it->second;
        for (int i = 0; i < row->values.size(); ++i)
            query.bindValue(i, row->values.at(i));
        if (!query.exec()) {
            // A full or locked file may have ended the transaction already;
            // going on would store the remaining rows one by one, without
            // the profiles and keywords the file held before them.
            const StorageFailure failure = storageFailureOf(query.lastError());
            // An error that is neither a storage failure nor the end of the transaction concerns
            // this row alone, and the import goes on.
            if (failure != StorageFailure::None || !inTransaction(db)) {
                qCWarning(lcDb).noquote() << "profile data: the database took no more rows after" << count.read
                                          << "statements; nothing kept:" << query.lastError().text();
                inserts.clear();
                return stop(failure == StorageFailure::None ? StorageFailure::Other : failure);
            }
            qCWarning(lcDb).noquote() << "Row of" << row->table << "refused:" << query.lastError().text();
            ++count.failed;
        } else if (query.numRowsAffected() > 0) {
            ++pending.inserted;
        } else {
            // OR IGNORE passes over a row that breaks a uniqueness rule without an error; zero
            // affected rows is the only sign of it.
            ++pending.ignored;
        }
    }
    // The map would otherwise live past the commit, with its statements still prepared.
    inserts.clear();
    // next() returns false at the end and on a read error alike; failed() tells them apart.
    // Leaving without a commit rolls back the part already read.
    if (source.failed()) {
        qCWarning(lcDb) << "profile data: reading stopped after" << count.read << "statements; nothing kept";
        return false;
    }
    if (!transaction.commit()) {
        const StorageFailure failure = storageFailureOf(transaction.error());
        return stop(failure == StorageFailure::None ? StorageFailure::Other : failure);
    }
    // Handed to the caller only now, when the rows are really stored.
    count.inserted = pending.inserted;
    count.ignored = pending.ignored;
    qCDebug(lcDb) << "profile data: inserted" << count.inserted << "ignored" << count.ignored << "skipped"
                  << count.skipped << "failed" << count.failed;
    return count.failed == 0;
}

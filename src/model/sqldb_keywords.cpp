// Keyword store: the keywords table and the rank rows that go with a keyword.
#include "Keyword.h"
#include "RankSchema.h"
#include "SqlDb.h"
#include "SqlTransaction.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace RankSchema;

namespace {

// Chooses between the statements of the list readers below: by sort_id when true, otherwise by
// name, or by id inside a group.
bool customisedOrder()
{
    return ProgramOptions::instance()->getSortProfileListBy() == 2;
}

// Keeps the first of equal texts in its place, so the order set by the query survives: b, a, b
// becomes b, a.
QStringList distinct(QStringList list)
{
    list.removeDuplicates();
    return list;
}

} // namespace

bool SqlDb::isKeywordExist(const QString &keyword, const QString &url)
{
    // Kept prepared, as the two below: commands that add keywords ask once
    // per keyword, tens of thousands of times in one transaction.
    const KeptRun run =
        runKept(QStringLiteral("SELECT 1 FROM keywords WHERE pro_id=? AND keyword_name=? LIMIT 1"), {url, keyword});
    // Both parts are needed: the query must have run and must have found a row. False therefore
    // also covers a query that failed.
    return run && run.query().next();
}

// A keyword that exists already is a success, and its row keeps its old creation time. Only the
// keywords table is written; rank rows are not created here.
bool SqlDb::addKeyword(const Keyword *keyword)
{
    if (!keyword)
        return false;
    if (isKeywordExist(keyword->getName(), keyword->getProfileUrl()))
        return true;
    return bool(runKept(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, ?, ?)"),
                        {keyword->getProfileUrl(), keyword->getCreateTime(), keyword->getName()}));
}

// Adds all the texts or, if one insert fails, none. They are stored as given: callers must trim
// them and drop empty ones, which addKeywordsToProfiles() does for itself. An empty list returns
// true once the transaction commits.
bool SqlDb::addKeywords(const QStringList &keywords, const QString &url)
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    for (const QString &keyword : keywords) {
        // Also catches a text listed twice: its first turn wrote the row.
        if (isKeywordExist(keyword, url))
            continue;
        if (!exec(query, QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, ?, ?)"),
                  {url, Clock::now().toString(timeFormat), keyword}))
            return false;
    }
    // Released before the commit, which SQLite refuses while a write statement is unfinished.
    query = QSqlQuery();
    return transaction.commit();
}

bool SqlDb::updateKeyword(const Keyword *keyword)
{
    if (!keyword)
        return false;
    return write(QStringLiteral("UPDATE keywords SET pro_id=?, create_time=?, keyword_name=? WHERE pro_id=? AND "
                                "keyword_name=?"),
                 {keyword->getProfileUrl(), keyword->getCreateTime(), keyword->getName(), keyword->getProfileUrl(),
                  keyword->getName()});
}

// Deletes the keyword and its rank rows in one transaction, so no rank row outlives its keyword.
// The engines table refers to the keyword by its text, which is why the name is bound to
// keyword_id.
bool SqlDb::removeKeyword(const Keyword *keyword)
{
    if (!keyword)
        return false;
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    // "+pro_url": found by keyword through newIndex2, not among all the
    // profile's rows through the profile index.
    const bool ok = exec(query, QStringLiteral("DELETE FROM keywords WHERE pro_id=? AND keyword_name=?"),
                         {keyword->getProfileUrl(), keyword->getName()}) &&
                    exec(query, QStringLiteral("DELETE FROM engines WHERE +pro_url=? AND keyword_id=?"),
                         {keyword->getProfileUrl(), keyword->getName()});
    query = QSqlQuery();
    if (!ok || !transaction.commit())
        return false;
    // Comes after the commit, outside the transaction. Its outcome does not alter the result, as
    // the rows are gone by then.
    compact();
    return true;
}

bool SqlDb::removeKeywords(const QList<Keyword *> &keywords)
{
    // No event runs here: a run's end, its export or a scheduled update must
    // not come in the middle of a removal. The caller shows the progress.
    QVariantList urls;
    // Runs parallel to urls: the same position in both lists describes one keyword, so they must
    // be filled together.
    QVariantList names;
    // The pointers are used unchecked, so the list must not hold null; removeKeyword() does accept
    // one and returns false.
    for (const Keyword *keyword : keywords) {
        urls.append(keyword->getProfileUrl());
        names.append(keyword->getName());
    }
    if (!m_open)
        return false;
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // The query is local to the lambda, so each statement is finished and released before the
    // commit or the rollback.
    const auto deleteBatch = [&](const QString &statement) {
        QSqlQuery query(db);
        if (!query.prepare(statement)) {
            qCWarning(lcDb).noquote() << "Cannot prepare" << statement << ":" << query.lastError().text();
            return false;
        }
        // The binding order follows the question marks: URL first, then name, in both statements.
        query.addBindValue(urls);
        query.addBindValue(names);
        // Runs the statement once per list position: three keywords make three deletions in each
        // table.
        if (query.execBatch())
            return true;
        qCWarning(lcDb).noquote() << "Statement failed:" << statement << ":" << query.lastError().text();
        return false;
    };
    // The keywords go first, then their rank rows; the unary plus again keeps SQLite from using an
    // index on pro_url. An empty list skips both batches, yet still commits, compacts and returns
    // true.
    if (!urls.isEmpty() && (!deleteBatch(QStringLiteral("DELETE FROM keywords WHERE pro_id=? AND keyword_name=?")) ||
                            !deleteBatch(QStringLiteral("DELETE FROM engines WHERE +pro_url=? AND keyword_id=?"))))
        return false;
    if (!transaction.commit())
        return false;
    compact();
    return true;
}

// Counts rows across all profiles, so one text used in two profiles counts twice. A failed query
// gives 0, the same as an empty table.
int SqlDb::getKeywordCount()
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("SELECT COUNT(keyword_name) AS keywords FROM keywords WHERE keyword_name IS NOT "
                                    "NULL")) ||
        !query.next())
        return 0;
    return query.value(query.record().indexOf(QLatin1String("keywords"))).toInt();
}

QString SqlDb::getKeywordGroup(const QString &url, const QString &keyword)
{
    return readText(QStringLiteral("SELECT groupname FROM keywords WHERE pro_id=? AND keyword_name=?"), {url, keyword},
                    Keywords::groupname);
}

// setKeywordsGroup() calls this once per keyword inside its own transaction, so it must not begin
// one itself.
bool SqlDb::setKeywordGroup(const QString &url, const QString &keyword, const QString &group)
{
    return write(QStringLiteral("UPDATE keywords SET groupname=? WHERE pro_id=? AND keyword_name=?"),
                 {group, url, keyword});
}

QString SqlDb::getKeywordExtra(const QString &url, const QString &keyword)
{
    return readText(QStringLiteral("SELECT extra FROM keywords WHERE pro_id=? AND keyword_name=?"), {url, keyword},
                    Keywords::extra);
}

bool SqlDb::setKeywordExtra(const QString &url, const QString &keyword, const QString &extra)
{
    return bool(runKept(QStringLiteral("UPDATE keywords SET extra=? WHERE pro_id=? AND keyword_name=?"),
                        {extra, url, keyword}));
}

// The number matters only while the customised order is on; the other orders do not read it.
bool SqlDb::setKeywordSortId(const QString &url, const QString &keyword, int sortId)
{
    return write(QStringLiteral("UPDATE keywords SET sort_id=? WHERE pro_id=? AND keyword_name=?"),
                 {sortId, url, keyword});
}

// Each text once, in creation order. getProfileKeywordNames() gives one item per row instead,
// repeats included.
QStringList SqlDb::getKeywordNames(const QString &url)
{
    return distinct(getProfileKeywordNames(url));
}

QStringList SqlDb::getProfileKeywordNames(const QString &url)
{
    return readTexts(QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY id"), {url},
                     Keywords::keywordName);
}

// SQLite sorts NULL before any number. Rows with sort id 2 and id 3, NULL and id 7, 1 and id 9
// come out as ids 7, 9, 3. The id settles ties, so the order stays stable.
QStringList SqlDb::getSortedKeywordNames(const QString &url)
{
    // Keywords never reordered (sort id NULL) come first, in creation order.
    const QString statement =
        customisedOrder() ? QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY sort_id, id")
                          : QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? ORDER BY "
                                           "keyword_name, id");
    return distinct(readTexts(statement, {url}, Keywords::keywordName));
}

// Tests for NULL and for the bound text because both occur: addKeywords() names no group when it
// inserts, while removeGroup() overwrites the name with an empty text.
QStringList SqlDb::getUngroupedKeywords(const QString &url)
{
    const QString statement =
        customisedOrder() ? QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND (groupname IS NULL OR "
                                           "groupname=?) ORDER BY sort_id, id")
                          : QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND (groupname IS NULL OR "
                                           "groupname=?) ORDER BY keyword_name, id");
    return distinct(readTexts(statement, {url, QString(QLatin1String(""))}, Keywords::keywordName));
}

// Without the customised order a group lists its keywords by creation, not by name as the two
// readers above do.
QStringList SqlDb::getGroupKeywords(const QString &url, const QString &group)
{
    const QString statement =
        customisedOrder()
            ? QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND groupname=? ORDER BY sort_id, id")
            : QStringLiteral("SELECT keyword_name FROM keywords WHERE pro_id=? AND groupname=? ORDER BY id");
    return distinct(readTexts(statement, {url, group}, Keywords::keywordName));
}

// A profile appears once, at the place of its oldest row with this keyword.
QStringList SqlDb::getProfilesOfKeyword(const QString &keyword)
{
    return distinct(readTexts(QStringLiteral("SELECT pro_id FROM keywords WHERE keyword_name=? ORDER BY id"), {keyword},
                              Keywords::proId));
}

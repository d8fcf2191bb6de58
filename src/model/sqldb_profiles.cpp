// Profile store: the projects table and what removal and renaming touch.
#include "KeywordProject.h"
#include "ProxyAssignmentKey.h"
#include "RankSchema.h"
#include "RowStatement.h"
#include "SqlDb.h"
#include "SqlTransaction.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

using namespace RankSchema;

// Empty parts are dropped but spaces are kept: "a,,b," gives "a" and "b", while "a, b" gives "a"
// and " b". An empty text gives an empty list.
QStringList SqlDb::splitList(const QString &text, QChar separator)
{
    return text.split(separator, Qt::SkipEmptyParts);
}

QStringList SqlDb::entryList(const QString &text)
{
    // An entry listed twice would become two check jobs on the same result.
    QStringList entries = splitList(text, QLatin1Char(','));
    // The first occurrence stays in its place: "x,y,x" becomes "x,y".
    entries.removeDuplicates();
    return entries;
}

// A query that fails also gives false, so the answer does not tell a missing profile from an
// unreadable table.
bool SqlDb::isProjectExist(const QString &url)
{
    QSqlQuery query(db);
    return exec(query, QStringLiteral("SELECT 1 FROM projects WHERE pro_url=? LIMIT 1"), {url}) && query.next();
}

// If the URL is already stored, this returns true and leaves the stored time and count alone;
// updateProject is the call that changes them. A new row gets three columns, and the rest keep the
// table's defaults.
bool SqlDb::addProject(const KeywordProject *project)
{
    if (!project)
        return false;
    if (isProjectExist(project->getUrl()))
        return true;
    return write(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count) VALUES(?, ?, ?)"),
                 {project->getUrl(), project->getCreateTime(), project->getKeywordCount()});
}

// The URL is both the new value and the search key, so this cannot rename a profile; renameProfile
// does that, since other tables refer to the URL too. The count is replaced here, where
// updateKeywordCount adds to it.
bool SqlDb::updateProject(const KeywordProject *project)
{
    if (!project)
        return false;
    return write(QStringLiteral("UPDATE projects SET pro_url=?, create_time=?, keyword_count=? WHERE pro_url=?"),
                 {project->getUrl(), project->getCreateTime(), project->getKeywordCount(), project->getUrl()});
}

// Adds count to the stored number, and a negative count lowers it: 12 stored and -3 passed gives
// 9. The read and the write share one transaction, so the sum rests on the number read here.
bool SqlDb::updateKeywordCount(int count, const QString &url)
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("SELECT keyword_count FROM projects WHERE pro_url=?"), {url}))
        return false;
    // An unknown URL leaves nothing to adjust and counts as success.
    if (!query.next())
        return true;
    const int stored = query.value(query.record().indexOf(Projects::keywordCount)).toInt();
    // Assigning a fresh query releases the finished SELECT before the same row is updated and the
    // transaction ends.
    query = QSqlQuery(db);
    return exec(query, QStringLiteral("UPDATE projects SET keyword_count=? WHERE pro_url=?"), {stored + count, url}) &&
           transaction.commit();
}

// Removes the profile's rows and its proxy assignments as one unit. Each step runs only if the one
// before it succeeded, and no commit follows a failure. A URL without rows is no error, as a
// DELETE may match nothing.
bool SqlDb::removeProject(const KeywordProject *project)
{
    if (!project)
        return false;
    // The URL is what ties the tables together: keywords holds it in pro_id, the other tables
    // cleared here in pro_url, and the proxy table inside its assignment keys.
    const QString url = project->getUrl();
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    // Notes, group entry lists and proxy assignments go too, so a later profile
    // with the same URL does not inherit them.
    const bool ok = exec(query, QStringLiteral("DELETE FROM projects WHERE pro_url =?"), {url}) &&
                    exec(query, QStringLiteral("DELETE FROM keywords WHERE pro_id =?"), {url}) &&
                    exec(query, QStringLiteral("DELETE FROM engines WHERE pro_url =?"), {url}) &&
                    exec(query, QStringLiteral("DELETE FROM note WHERE pro_url=?"), {url}) &&
                    exec(query, QStringLiteral("DELETE FROM groups WHERE pro_url=?"), {url}) &&
                    rewriteProxyAssignments([&url](const QString &key, const ProxyAssignmentKey::Parts &parts) {
                        // An empty result tells rewriteProxyAssignments to drop the key; handing
                        // the key back leaves it as it is.
                        return parts.url == url ? QString() : key;
                    });
    // Releases the last statement so that this query is not still open when the transaction ends.
    query = QSqlQuery();
    if (!ok || !transaction.commit())
        return false;
    // Runs only after the commit. The removal already stands by then, so the result does not
    // depend on this step.
    compact();
    return true;
}

// Proxies themselves stay and only their assignment lists are emptied, because each assignment
// belongs to a profile. The list of category names is not touched either.
bool SqlDb::removeAllProjects()
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QSqlQuery query(db);
    const bool ok =
        exec(query, QStringLiteral("DELETE FROM projects")) && exec(query, QStringLiteral("DELETE FROM keywords")) &&
        exec(query, QStringLiteral("DELETE FROM engines")) && exec(query, QStringLiteral("DELETE FROM note")) &&
        exec(query, QStringLiteral("DELETE FROM groups")) && exec(query, QStringLiteral("UPDATE proxy SET engines=''"));
    query = QSqlQuery();
    if (!ok || !transaction.commit())
        return false;
    compact();
    return true;
}

bool SqlDb::renameProfile(const QString &oldUrl, const QString &newUrl)
{
    // One transaction: a rename that cannot complete leaves every row where it
    // was, instead of merging keywords and history into another profile.
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    // Checked inside the transaction, before the first update. Passing the same URL twice is
    // refused as well when that profile is stored.
    if (isProjectExist(newUrl)) {
        qCWarning(lcDb).noquote() << "Rename refused: the profile" << newUrl << "exists";
        return false;
    }
    QSqlQuery query(db);
    // An UPDATE that matches nothing still succeeds, so the row count is what shows that oldUrl
    // names a profile. Without it, keywords and history could move to a URL that has no row in
    // projects.
    const bool renamed =
        exec(query, QStringLiteral("UPDATE projects SET pro_url=? WHERE pro_url=?"), {newUrl, oldUrl}) &&
        query.numRowsAffected() > 0;
    qCDebug(lcDb) << "1:: " << renamed;
    if (!renamed)
        return false;
    const bool ok = exec(query, QStringLiteral("UPDATE keywords SET pro_id=? WHERE pro_id=?"), {newUrl, oldUrl});
    qCDebug(lcDb) << "2:: " << ok;
    // Starts with ok, so a failed keyword update skips the remaining tables and the commit.
    const bool moved = ok &&
                       exec(query, QStringLiteral("UPDATE engines SET pro_url=? WHERE pro_url=?"), {newUrl, oldUrl}) &&
                       exec(query, QStringLiteral("UPDATE note SET pro_url=? WHERE pro_url=?"), {newUrl, oldUrl}) &&
                       exec(query, QStringLiteral("UPDATE groups SET pro_url=? WHERE pro_url=?"), {newUrl, oldUrl}) &&
                       rewriteProxyAssignments([&](const QString &key, const ProxyAssignmentKey::Parts &parts) {
                           // Only the URL part of the key changes and the entry is carried over.
                           // Keys of other profiles are returned untouched, which keeps their rows
                           // from being rewritten.
                           return parts.url == oldUrl ? ProxyAssignmentKey::make(newUrl, parts.entry) : key;
                       });
    query = QSqlQuery();
    return moved && transaction.commit();
}

// Returns an object in every case: for an unknown URL or a failed query it is a KeywordProject
// with none of the stored values set. Callers must therefore not use a null test to find out
// whether the profile exists.
KeywordProject *SqlDb::getProject(const QString &url, QObject *owner)
{
    auto *project = new KeywordProject(owner);
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("SELECT * FROM projects WHERE pro_url=?"), {url}))
        return project;
    // The statement selects every column, so positions are found by name and do not depend on the
    // column order of the table.
    const QSqlRecord record = query.record();
    const int urlIndex = record.indexOf(Projects::proUrl);
    const int timeIndex = record.indexOf(Projects::createTime);
    const int countIndex = record.indexOf(Projects::keywordCount);
    while (query.next()) {
        project->setUrl(query.value(urlIndex).toString());
        project->setCreateTime(query.value(timeIndex).toString());
        project->setKeywordCount(query.value(countIndex).toInt());
    }
    return project;
}

QString SqlDb::getProfileCreateTime(const QString &url)
{
    return readText(QStringLiteral("SELECT create_time FROM projects WHERE pro_url=?"), {url}, Projects::createTime);
}

// The entries are stored as one comma-separated text, which entryList takes apart. Storing an
// empty text makes getProfileEngines fall back to the rank rows.
bool SqlDb::setProfileEngines(const QString &url, const QString &engines)
{
    return write(QStringLiteral("UPDATE projects SET engines=? WHERE pro_url=?"), {engines, url});
}

// Has no WHERE clause: every profile's own list is overwritten.
bool SqlDb::setAllProfilesEngines(const QString &engines)
{
    return write(QStringLiteral("UPDATE projects SET engines=?"), {engines});
}

// Gives the stored text as it is, without the fallback of getProfileEngines, so an empty result
// shows that the profile has no list of its own.
QString SqlDb::getProfileEngineString(const QString &url)
{
    return readText(QStringLiteral("SELECT engines FROM projects WHERE pro_url=?"), {url}, Projects::engines);
}

QStringList SqlDb::getProfileEngines(const QString &url)
{
    const QString stored = getProfileEngineString(url);
    if (!stored.isEmpty())
        return entryList(stored);

    // No stored list: the entries the profile's rank rows name, in the order
    // of the first row that names each.
    QSqlQuery query(db);
    // MIN(id) is taken for each pair of engine and area: if one pair is in rows 3 and 12 and
    // another in row 7, the first pair comes first.
    QStringList entries;
    if (!exec(query,
              QStringLiteral("SELECT engine_name, language, MIN(id) AS first_id FROM engines WHERE pro_url=? "
                             "GROUP BY engine_name, language ORDER BY first_id"),
              {url}))
        return entries;
    const QSqlRecord record = query.record();
    const int engineIndex = record.indexOf(Engines::engineName);
    const int areaIndex = record.indexOf(Engines::language);
    while (query.next()) {
        const QString entry =
            query.value(engineIndex).toString() + QLatin1Char('_') + query.value(areaIndex).toString();
        // The grouping makes pairs distinct, but not their joined text: "a_b" with "c" and "a"
        // with "b_c" both become "a_b_c". The check keeps such an entry single.
        if (!entries.contains(entry))
            entries.append(entry);
    }
    return entries;
}

// Asks whether any profile still lacks a list. The first one without ends the search with false;
// an empty table gives true.
bool SqlDb::hasProfileEngines()
{
    QSqlQuery query(db);
    const bool ran = exec(query, QStringLiteral("SELECT engines FROM projects"));
    qCDebug(lcDb) << "hasProfileEngines" << ran;
    // A failed read gives the same answer as a table in which no list is missing.
    if (!ran)
        return true;
    const int index = query.record().indexOf(Projects::engines);
    while (query.next()) {
        // toString() turns NULL into an empty string, so a column never set and one set to empty
        // text both count as missing.
        if (query.value(index).toString().isEmpty())
            return false;
    }
    return true;
}

// Integer average of the list lengths, rounded down: lists of 2 and 3 entries give (1 + 2 + 3) / 2
// = 3, and three lists of 2 give 7 / 3 = 2.
int SqlDb::getAverageEngineCount()
{
    const QStringList lists =
        readTexts(QStringLiteral("SELECT engines FROM projects ORDER BY id"), {}, Projects::engines);
    // Keeps the division below from a zero divisor when there are no profiles or the read failed.
    if (lists.isEmpty())
        return 1;
    // The sum starts at 1; the rank checking service uses the result as the
    // size of its delay cycle and divides by it.
    int sum = 1;
    for (const QString &list : lists)
        sum += entryList(list).size();
    // Many empty lists would bring the quotient to 0, as 1 / 3 does for three of them, and qMax
    // lifts that to 1. The cast keeps both arguments of qMax of type int.
    return qMax(1, sum / int(lists.size()));
}

// The text is a comma-separated list of "id:colour" pairs, the form getEngineColor takes apart.
bool SqlDb::setProfileColors(const QString &url, const QString &colors)
{
    return write(QStringLiteral("UPDATE projects SET color=? WHERE pro_url=?"), {colors, url});
}

// All profiles get the colours or none does: the first failure returns before the commit.
bool SqlDb::setProfilesColors(const QStringList &urls, const QString &colors)
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    for (const QString &url : urls) {
        if (!setProfileColors(url, colors))
            return false;
    }
    return transaction.commit();
}

QString SqlDb::getProfileColors(const QString &url)
{
    return readText(QStringLiteral("SELECT color FROM projects WHERE pro_url=?"), {url}, Projects::color);
}

// Searches the profile's colour pairs for one engine. An engine without a pair gives an empty,
// non-null string.
QString SqlDb::getEngineColor(const QString &url, const QString &engineId)
{
    QString color{QLatin1String("")};
    for (const QString &pair : splitList(getProfileColors(url), QLatin1Char(','))) {
        // The loop does not stop at a match, so the last of several pairs for one id wins. The
        // colour is everything after the first colon: "a:x:y" gives "x:y" for "a".
        if (pair.section(QLatin1Char(':'), 0, 0) == engineId)
            color = pair.section(QLatin1Char(':'), 1);
    }
    return color;
}

// Trimmed because the lookups by category compare the whole text: " News " is stored as "News",
// and a name made of spaces becomes the empty category.
bool SqlDb::setProfileCategory(const QString &url, const QString &category)
{
    return write(QStringLiteral("UPDATE projects SET category=? WHERE pro_url=?"), {category.trimmed(), url});
}

// One transaction for the whole selection, so a failure part way does not leave some profiles in
// the new category.
bool SqlDb::setProfilesCategory(const QStringList &urls, const QString &category)
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    for (const QString &url : urls) {
        if (!setProfileCategory(url, category))
            return false;
    }
    return transaction.commit();
}

QString SqlDb::getProfileCategory(const QString &url)
{
    return readText(QStringLiteral("SELECT category FROM projects WHERE pro_url=?"), {url}, Projects::category);
}

// The name is compared exactly as passed, while setProfileCategory stores it trimmed. An empty,
// non-null name finds the profiles that clearCategoryOfProfiles has cleared.
QStringList SqlDb::getProfilesInCategory(const QString &category)
{
    return readTexts(QStringLiteral("SELECT pro_url FROM projects WHERE category=? ORDER BY id"), {category},
                     Projects::proUrl);
}

// Rows with an empty URL are not counted, nor are those with a NULL one, since a comparison with
// NULL is not true in SQL. A failed query gives 0.
int SqlDb::countProfilesInCategory(const QString &category)
{
    QSqlQuery query(db);
    if (!exec(query, QStringLiteral("SELECT COUNT(*) AS profiles FROM projects WHERE category=? AND pro_url<>''"),
              {category}) ||
        !query.next())
        return 0;
    return query.value(query.record().indexOf(QLatin1String("profiles"))).toInt();
}

// Opens no transaction of its own, which lets removeCategoryFromProfiles run it inside the one it
// holds.
bool SqlDb::clearCategoryOfProfiles(const QString &category)
{
    // Cleared, not unset: the profiles are then found under the empty name.
    return write(QStringLiteral("UPDATE projects SET category=? WHERE category=?"),
                 {QString(QLatin1String("")), category});
}

bool SqlDb::setProfileExtra(const QString &url, const QString &extra)
{
    return write(QStringLiteral("UPDATE projects SET extra=? WHERE pro_url=?"), {extra, url});
}

QString SqlDb::getProfileExtra(const QString &url)
{
    return readText(QStringLiteral("SELECT extra FROM projects WHERE pro_url=?"), {url}, Projects::extra);
}

// The number takes effect only when getProfileUrls is set to order by sort_id. Nothing here keeps
// it unique, so two profiles may share one.
bool SqlDb::setProfileSortId(const QString &url, int sortId)
{
    const bool ok = write(QStringLiteral("UPDATE projects SET sort_id=? WHERE pro_url=?"), {sortId, url});
    qCDebug(lcDb) << "setProfileSortId" << ok;
    return ok;
}

QStringList SqlDb::getProfileUrls()
{
    // The row id breaks ties, so equal keys keep the order of creation.
    QString statement;
    // Setting 1 orders by URL, 2 by the stored sort_id, and any other value by creation. With sort
    // ids 5, 2 and 5 on rows 1, 2 and 3, setting 2 gives rows 2, 1, 3.
    switch (ProgramOptions::instance()->getSortProfileListBy()) {
    case 1:
        statement = QStringLiteral("SELECT pro_url FROM projects ORDER BY pro_url, id");
        break;
    case 2:
        statement = QStringLiteral("SELECT pro_url FROM projects ORDER BY sort_id, id");
        break;
    default:
        statement = QStringLiteral("SELECT pro_url FROM projects ORDER BY id");
        break;
    }
    return readTexts(statement, {}, Projects::proUrl);
}

// Takes no account of the user's sort setting, unlike getProfileUrls.
QStringList SqlDb::getProfileUrlsOldestFirst()
{
    return getProfileListOldestFirst().oldestFirst;
}

// Returns the list kept from an earlier call while the stamp shows no change, and reads the table
// otherwise. The version goes up only when the URLs themselves differ, so a caller can compare two
// numbers instead of two lists.
SqlDb::ProfileList SqlDb::getProfileListOldestFirst()
{
    // Process-wide: a list of another file never takes a number seen before.
    static quint64 lastVersion = 0;
    // The list can have changed only when this connection wrote a row (SQLite
    // counts them) or another one committed (the data version). Not kept in a
    // transaction: a rollback would take rows back without a count.
    sqlite3 *handle = RowStatement::handleOf(db);
    // Holds this connection's count of changed rows and the data version. It is taken before the
    // list is read: a change that lands in between makes the next stamp differ, and the list is
    // read again.
    std::optional<QPair<qint64, qint64>> stamp;
    // Autocommit is off while a transaction is open. The stamp then stays empty and the table is
    // read anew.
    if (handle && sqlite3_get_autocommit(handle)) {
        const KeptRun version = runKept(QStringLiteral("PRAGMA data_version"), {});
        if (version && version.query().next())
            stamp = qMakePair(
                sqlite3_total_changes64(handle),
                version.query().value(version.query().record().indexOf(QLatin1String("data_version"))).toLongLong());
    }
    // The first test is needed because two empty optionals compare equal: without it, a missing
    // stamp would match a missing kept stamp and return a list that may be out of date.
    if (stamp && stamp == m_profileListStamp)
        return m_profileList;

    // Tells an empty table from a failed read, which both give an empty list.
    bool read = false;
    const QStringList urls =
        readTexts(QStringLiteral("SELECT pro_url FROM projects ORDER BY id"), {}, Projects::proUrl, &read);
    // Version 0 marks a list that was never filled, so even an empty table gets a number on the
    // first call. A new colour for a profile changes the stamp but not the URLs, and the version
    // stays.
    if (m_profileList.version == 0 || urls != m_profileList.oldestFirst)
        m_profileList = ProfileList{urls, ++lastVersion};
    // A failed read is not kept: the next call tries again.
    m_profileListStamp = read ? stamp : std::nullopt;
    return m_profileList;
}

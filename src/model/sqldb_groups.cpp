// Keyword groups and competitors: lists kept in the profile's row, and the
// per-group entry lists of the groups table.
#include "RankSchema.h"
#include "SqlDb.h"
#include "SqlTransaction.h"
#include "platform/Logging.h"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace RankSchema;

// Returns the names joined by "#", with runs of separators reduced to one: "a##b###c" becomes
// "a#b#c". The other group methods start from this text, so none of them sees the repeated
// separators.
QString SqlDb::getProfileGroups(const QString &url)
{
    static const QRegularExpression repeatedSeparator(QStringLiteral("#{2,}"));
    QString groups =
        readText(QStringLiteral("SELECT groupname FROM projects WHERE pro_url=?"), {url}, Projects::groupname);
    return groups.replace(repeatedSeparator, QStringLiteral("#"));
}

// Compares whole names and minds letter case: "new" is not found in "news#old".
bool SqlDb::isGroupExist(const QString &url, const QString &group)
{
    return splitList(getProfileGroups(url), QLatin1Char('#')).contains(group);
}

// Counts names in the profile's list, not rows of the groups table, so a group without an entry
// list of its own counts too.
int SqlDb::getGroupCount(const QString &url)
{
    return int(splitList(getProfileGroups(url), QLatin1Char('#')).size());
}

// The list is one text column, so adding means reading it, appending and writing it back whole:
// "a#b" and "c" give "a#b#c". A group already listed is a success without a write.
bool SqlDb::addGroup(const QString &url, const QString &group)
{
    // "#" separates the names in the stored list: such a name would come back
    // as several groups, and an empty one not at all.
    if (group.isEmpty() || group.contains(QLatin1Char('#'))) {
        qCWarning(lcDb).noquote() << "Group name refused: it is empty or holds \"#\"";
        return false;
    }
    if (isGroupExist(url, group))
        return true;
    QStringList groups = splitList(getProfileGroups(url), QLatin1Char('#'));
    groups.append(group);
    return write(QStringLiteral("UPDATE projects SET groupname=? WHERE pro_url=?"),
                 {groups.join(QLatin1Char('#')), url});
}

// A group's name is held in three places: the profile's list, its keywords and the groups table.
// They change in one transaction, so no keyword is left pointing to a group that the list has
// lost.
bool SqlDb::removeGroup(const QString &url, const QString &group)
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    QStringList groups = splitList(getProfileGroups(url), QLatin1Char('#'));
    // Does nothing if the name is not listed; the statements below still clear what keywords and
    // the groups table hold under it.
    groups.removeOne(group);
    QSqlQuery query(db);
    // The group's keywords stay in the profile, in no group.
    const bool ok = exec(query, QStringLiteral("UPDATE projects SET groupname=? WHERE pro_url=?"),
                         {groups.join(QLatin1Char('#')), url}) &&
                    exec(query, QStringLiteral("UPDATE keywords SET groupname=? WHERE pro_id=? AND groupname=?"),
                         {QString(QLatin1String("")), url, group}) &&
                    exec(query, QStringLiteral("DELETE FROM groups WHERE pro_url=? AND group_name=?"), {url, group});
    // The outcome is already in ok, so the statement can be released before the commit. If a step
    // failed, commit() is not called and the destructor rolls back.
    query = QSqlQuery();
    return ok && transaction.commit();
}

// Moves all the keywords or none. Whether the group is in the profile's list is not checked here,
// so the caller has to add it first.
bool SqlDb::setKeywordsGroup(const QString &url, const QStringList &keywords, const QString &group)
{
    SqlTransaction transaction(db);
    if (!transaction.isActive())
        return false;
    for (const QString &keyword : keywords) {
        if (!setKeywordGroup(url, keyword, group))
            return false;
    }
    return transaction.commit();
}

bool SqlDb::isGroupEnginesExist(const QString &url, const QString &group)
{
    QSqlQuery query(db);
    // A row means the group has a stored entry list, even an empty one. A query that fails gives
    // false as well.
    return exec(query, QStringLiteral("SELECT 1 FROM groups WHERE pro_url=? AND group_name=? LIMIT 1"), {url, group}) &&
           query.next();
}

// Updates the group's row if there is one and inserts it otherwise, so repeated calls do not pile
// up rows. Both statements take list, URL and group in the same order.
bool SqlDb::setGroupEngines(const QString &url, const QString &group, const QStringList &engines)
{
    const QString list = engines.join(QLatin1Char(','));
    if (isGroupEnginesExist(url, group))
        return write(QStringLiteral("UPDATE groups SET engines=? WHERE pro_url=? AND group_name=?"),
                     {list, url, group});
    return write(QStringLiteral("INSERT INTO groups(engines, pro_url, group_name) VALUES(?, ?, ?)"),
                 {list, url, group});
}

QStringList SqlDb::getGroupEngines(const QString &url, const QString &group)
{
    // The order by id keeps the answer the same from call to call should a group have several
    // rows.
    return entryList(readText(QStringLiteral("SELECT engines FROM groups WHERE pro_url=? AND group_name=? ORDER BY id"),
                              {url, group}, Groups::engines));
}

QStringList SqlDb::getCompetitors(const QString &url)
{
    return splitList(readText(QStringLiteral("SELECT compe FROM projects WHERE pro_url=?"), {url}, Projects::compe),
                     QLatin1Char(','));
}

// Letter case is ignored when looking for a duplicate: with "example.com" stored, adding
// "Example.com" returns true and keeps the stored spelling.
bool SqlDb::addCompetitor(const QString &competitorUrl, const QString &profileUrl)
{
    // "," separates the stored URLs: such a URL would come back in pieces.
    if (competitorUrl.isEmpty() || competitorUrl.contains(QLatin1Char(','))) {
        qCWarning(lcDb).noquote() << "Competitor refused: it is empty or holds \",\"";
        return false;
    }
    QStringList competitors = getCompetitors(profileUrl);
    if (competitors.contains(competitorUrl, Qt::CaseInsensitive))
        return true;
    competitors.append(competitorUrl);
    return write(QStringLiteral("UPDATE projects SET compe=? WHERE pro_url=?"),
                 {competitors.join(QLatin1Char(',')), profileUrl});
}

bool SqlDb::removeCompetitor(const QString &competitorUrl, const QString &profileUrl)
{
    QStringList competitors = getCompetitors(profileUrl);
    // A URL that is not in the list counts as removed already, and nothing is written.
    if (!competitors.contains(competitorUrl, Qt::CaseInsensitive))
        return true;
    // Found regardless of letter case, removed only when written the same.
    competitors.removeOne(competitorUrl);
    return write(QStringLiteral("UPDATE projects SET compe=? WHERE pro_url=?"),
                 {competitors.join(QLatin1Char(',')), profileUrl});
}

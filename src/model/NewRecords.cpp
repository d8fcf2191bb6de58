/*
 * Builds profiles and keywords as object trees in memory and writes them to the database in one
 * transaction per call. makeProfile() and makeKeyword() touch no database; their results can go to
 * store() or storeProfiles(), which both write rows through writeProfile(). storeEntryChoice()
 * fills its rank rows from plain texts, without Keyword objects. In each store function an early
 * return leaves the transaction uncommitted, which is how a failed statement undoes the rows
 * before it.
 */
#include "NewRecords.h"

#include "EngineItem.h"
#include "Keyword.h"
#include "KeywordProject.h"
#include "RankSchema.h"
#include "SqlDb.h"
#include "SqlTransaction.h"
#include "platform/Clock.h"

Keyword *NewRecords::makeKeyword(const QString &url, const QString &text, const QStringList &entries, QObject *owner)
{
    const QString now = Clock::now().toString(RankSchema::timeFormat);
    const QString empty(QLatin1String(""));
    auto *keyword = new Keyword(owner);
    keyword->setName(text);
    keyword->setProfileUrl(url);
    keyword->setCreateTime(now);
    keyword->setEngines(entries);
    for (const QString &entry : entries) {
        auto *item = new EngineItem(now, keyword);
        // Just the first "_" separates engine from area, so later ones stay in the area. An entry
        // without one becomes the engine name whole, with an empty area.
        const int split = entry.indexOf(QLatin1Char('_'));
        item->engineName = split < 0 ? entry : entry.left(split);
        item->language = split < 0 ? empty : entry.mid(split + 1);
        item->profileUrl = url;
        item->keyword = text;
        item->lupTime = empty;
        item->nupUrl = empty;
        item->lupUrl = empty;
        keyword->addEngineItem(item);
    }
    return keyword;
}

KeywordProject *NewRecords::makeProfile(const QString &url, const QStringList &texts, const QStringList &entries,
                                        QObject *owner)
{
    auto *project = new KeywordProject(owner);
    project->setUrl(url);
    project->setCreateTime(Clock::now().toString(RankSchema::profileTimeFormat));
    for (const QString &text : texts)
        project->addKeyword(makeKeyword(url, text, entries, project));
    return project;
}

namespace {

// The rows of one profile, inside the caller's transaction: its row when it is
// new, per keyword its rank rows and then its row, and the entry list.
bool writeProfile(SqlDb *db, const KeywordProject *project, const QList<Keyword *> &keywords,
                  NewRecords::Profile profile, const QStringList &entries, const std::function<void(int)> &repaint)
{
    // The transaction belongs to the caller, so a false from here must make it leave without
    // committing. An existing profile's row is skipped, yet its entry list is still set at the end
    // when there are entries.
    if (profile == NewRecords::Profile::New && !db->addProject(project))
        return false;
    int written = 0;
    for (const Keyword *keyword : keywords) {
        for (const EngineItem *item : keyword->getEngineItems()) {
            if (!db->addRankRecord(item))
                return false;
        }
        if (!db->addKeyword(keyword))
            return false;
        if (repaint)
            repaint(++written);
    }
    return entries.isEmpty() || db->setProfileEngines(project->getUrl(), entries.join(QLatin1Char(',')));
}

} // namespace

bool NewRecords::store(SqlDb *db, const KeywordProject *project, const QList<Keyword *> &keywords, Profile profile,
                       const QStringList &entries, const std::function<void(int)> &repaint,
                       const std::function<bool()> &within)
{
    if (!db || !project)
        return false;
    SqlTransaction transaction(db->database());
    if (!transaction.isActive())
        return false;
    if (!writeProfile(db, project, keywords, profile, entries, repaint))
        return false;
    // Runs after the rows above but before the commit, so a false from it discards them too.
    if (within && !within())
        return false;
    return transaction.commit();
}

bool NewRecords::storeProfiles(SqlDb *db, const QList<KeywordProject *> &projects, const QStringList &entries,
                               QList<KeywordProject *> *stored, const std::function<void(int)> &repaint)
{
    // Emptied before the first check, so after a failure the caller's list is empty and does not
    // show the profiles of an earlier call.
    if (stored)
        stored->clear();
    if (!db)
        return false;
    SqlTransaction transaction(db->database());
    if (!transaction.isActive())
        return false;
    QList<KeywordProject *> written;
    int done = 0;
    for (KeywordProject *project : projects) {
        // Asked inside the transaction, so a URL listed twice is written once.
        if (!db->isProjectExist(project->getUrl())) {
            // The empty callback keeps progress per profile. The call to repaint below counts
            // skipped profiles too, so three projects with one already stored report 1, 2, 3.
            if (!writeProfile(db, project, project->getKeywords(), Profile::New, entries, {}))
                return false;
            written.append(project);
        }
        if (repaint)
            repaint(++done);
    }
    if (!transaction.commit())
        return false;
    if (stored)
        *stored = written;
    return true;
}

bool NewRecords::storeEntryChoice(SqlDb *db, const QList<EntryRows> &profiles, const QStringList &entries,
                                  bool allProfiles, const std::function<void(int)> &repaint)
{
    if (!db)
        return false;
    SqlTransaction transaction(db->database());
    if (!transaction.isActive())
        return false;
    const QString now = Clock::now().toString(RankSchema::timeFormat);
    const QString empty(QLatin1String(""));
    // One record serves for every insert: the loops overwrite its profile URL, engine, area and
    // keyword, while the time and the two empty URLs stay as set here. A profile with 2 entries
    // and 3 keywords gives 6 rows.
    EngineItem item(now, nullptr);
    item.nupUrl = empty;
    item.lupUrl = empty;
    int written = 0;
    for (const EntryRows &rows : profiles) {
        item.profileUrl = rows.url;
        for (const QString &entry : rows.entries) {
            const int split = int(entry.indexOf(QLatin1Char('_')));
            item.engineName = split < 0 ? entry : entry.left(split);
            item.language = split < 0 ? empty : entry.mid(split + 1);
            for (const QString &keyword : rows.keywords) {
                item.keyword = keyword;
                if (!db->addRankRecord(&item))
                    return false;
            }
        }
        if (repaint)
            repaint(++written);
    }
    const QString list = entries.join(QLatin1Char(','));
    if (allProfiles) {
        if (!db->setAllProfilesEngines(list))
            return false;
    } else {
        // A profile listed with no entries or no keywords gets no rank rows above but still
        // receives the new list.
        for (const EntryRows &rows : profiles) {
            if (!db->setProfileEngines(rows.url, list))
                return false;
        }
    }
    return transaction.commit();
}

/*
 * Looks up a keyword's entry list, reading each profile's and each group's list from the database
 * once and answering from hashes afterwards; in group mode the keyword's group is still queried on
 * every call.
 */
#include "EffectiveEntries.h"

#include "SqlDb.h"
#include "settings/ProgramOptions.h"

EffectiveEntries::EffectiveEntries(SqlDb *db)
    : m_db(db)
    , m_groupMode(ProgramOptions::instance()->getIsEnableGroupEngineMode())
{}

QStringList EffectiveEntries::of(const QString &url, const QString &keyword)
{
    auto profile = m_profiles.find(url);
    if (profile == m_profiles.end())
        profile = m_profiles.insert(url, m_db->getProfileEngines(url));
    if (!m_groupMode)
        return profile.value();

    const QString group = m_db->getKeywordGroup(url, keyword);
    if (group.isEmpty())
        return profile.value();
    QHash<QString, QStringList> &groups = m_groups[url];
    auto list = groups.find(group);
    if (list == groups.end())
        list = groups.insert(group, m_db->getGroupEngines(url, group));
    // An empty group list is kept like any other, so falling back to the profile's list costs no
    // second query.
    return list.value().isEmpty() ? profile.value() : list.value();
}

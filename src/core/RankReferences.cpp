/*
 * Looks up the ranks rows had a week and a month before one fixed start date, and the extra texts
 * of keywords. The first question about a profile url loads both of its rank maps, and later rows
 * are found there by rank key. Extra texts are read one by one and kept per url and keyword. What
 * is held stays unchanged for the object's lifetime.
 */
#include "RankReferences.h"

#include "model/EngineItem.h"
#include "model/SqlDb.h"

RankReferences::RankReferences(const QDate &start)
    : m_start(start)
    , m_reference(start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))
{}

const RankReferences::Profile &RankReferences::profileOf(const QString &url)
{
    auto it = m_profiles.constFind(url);
    if (it == m_profiles.cend()) {
        SqlDb *db = SqlDb::instance();
        it = m_profiles.insert(url, {db->getRanksWeekAgo(url, m_reference), db->getRanksMonthAgo(url, m_reference)});
    }
    return *it;
}

int RankReferences::weekAgo(const EngineItem *item)
{
    return profileOf(item->profileUrl)
        .week.value(SqlDb::rankKey(item->profileUrl, item->keyword, item->engineName, item->language), -1);
}

int RankReferences::monthAgo(const EngineItem *item)
{
    return profileOf(item->profileUrl)
        .month.value(SqlDb::rankKey(item->profileUrl, item->keyword, item->engineName, item->language), -1);
}

QString RankReferences::extra(const QString &url, const QString &keyword)
{
    const QString key = SqlDb::rankKey(url, keyword, QString(), QString());
    auto it = m_extras.constFind(key);
    if (it == m_extras.cend())
        it = m_extras.insert(key, SqlDb::instance()->getKeywordExtra(url, keyword));
    return *it;
}

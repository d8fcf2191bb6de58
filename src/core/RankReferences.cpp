#include "RankReferences.h"

#include "model/EngineItem.h"
#include "model/SqlDb.h"

namespace {

// Fields joined by a character no stored text holds.
QString keyOf(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString &part : parts) {
        key += part;
        key += QChar(0x1f);
    }
    return key;
}

} // namespace

RankReferences::RankReferences(const QDate &start)
    : m_start(start)
    , m_reference(start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"))
{}

RankReferences::Ranks &RankReferences::ranksOf(const EngineItem *item)
{
    return m_ranks[keyOf({item->profileUrl, item->keyword, item->engineName, item->language})];
}

int RankReferences::weekAgo(const EngineItem *item)
{
    Ranks &ranks = ranksOf(item);
    if (!ranks.week)
        ranks.week = SqlDb::instance()->getRankWeekAgo(item->profileUrl, item->keyword, item->engineName,
                                                       item->language, m_reference);
    return *ranks.week;
}

int RankReferences::monthAgo(const EngineItem *item)
{
    Ranks &ranks = ranksOf(item);
    if (!ranks.month)
        ranks.month = SqlDb::instance()->getRankMonthAgo(item->profileUrl, item->keyword, item->engineName,
                                                         item->language, m_reference);
    return *ranks.month;
}

QString RankReferences::extra(const QString &url, const QString &keyword)
{
    const QString key = keyOf({url, keyword});
    auto it = m_extras.find(key);
    if (it == m_extras.end())
        it = m_extras.insert(key, SqlDb::instance()->getKeywordExtra(url, keyword));
    return it.value();
}

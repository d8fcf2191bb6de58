#include "EngineItem.h"

#include "RankSchema.h"
#include "platform/Clock.h"

#include <QDateTime>

EngineItem::EngineItem(QObject *parent)
    : QObject(parent)
    , lupTime(Clock::now().toString(RankSchema::timeFormat))
    , nupTime(Clock::now().toString(RankSchema::timeFormat))
{}

EngineItem::EngineItem(const QString &time, QObject *parent)
    : QObject(parent)
    , lupTime(time)
    , nupTime(time)
{}

EngineItem::~EngineItem() = default;

bool EngineItem::checkedBeforeToday() const
{
    const QDateTime newest = QDateTime::fromString(nupTime, RankSchema::timeFormat);
    return !newest.isValid() || newest.date() < Clock::today();
}

void EngineItem::rollOver()
{
    if (!checkedBeforeToday())
        return;
    lupRank = nupRank;
    lupTime = nupTime;
    lupUrl = nupUrl;
}

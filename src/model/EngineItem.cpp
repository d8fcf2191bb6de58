#include "EngineItem.h"

#include "RankSchema.h"
#include "platform/Clock.h"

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

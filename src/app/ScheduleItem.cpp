#include "ScheduleItem.h"

#include "platform/Clock.h"

ScheduleItem::ScheduleItem(QObject *parent)
    : QObject(parent)
    , m_dateTime(Clock::now())
{}

ScheduleItem::~ScheduleItem() = default;

#include "ScheduleThread.h"

#include "ScheduleItem.h"
#include "platform/Clock.h"

#include <QTimer>

#include <memory>

ScheduleThread::ScheduleThread(QObject *parent)
    : QThread(parent)
{}

ScheduleThread::~ScheduleThread()
{
    quit();
    wait();
}

QDateTime ScheduleThread::nextTime(const QDateTime &last, const QDateTime &now, int days)
{
    // Counted rather than stepped: a schedule missed for years, or an interval
    // edited to zero, still ends at once.
    const qint64 step = qint64(qMax(1, days)) * 86400;
    const qint64 behind = last.secsTo(now);
    const qint64 steps = behind < 0 ? 1 : behind / step + 1;
    // Whole days keep the wall-clock time across daylight-saving changes.
    QDateTime next = last.addDays(steps * qMax(1, days));
    while (next <= now)
        next = next.addDays(qMax(1, days));
    return next;
}

void ScheduleThread::checkSchedule()
{
    if (!m_item || !m_item->isEnabled())
        return;
    const QDateTime now = Clock::now();
    const QDateTime due = m_item->dateTime();
    if (now.secsTo(due) > 0)
        return;
    const QDateTime next = nextTime(due, now, m_interval);
    m_item->setDateTime(next);
    emit scheduleTimeOut(next);
}

void ScheduleThread::run()
{
    const auto timer = std::make_unique<QTimer>();
    connect(timer.get(), &QTimer::timeout, this, &ScheduleThread::checkSchedule);
    timer->start(1000);
    exec();
}

#pragma once

#include <QDateTime>
#include <QThread>

class ScheduleItem;

// Looks at the scheduled time once a second. The timer runs in this thread,
// but the object lives on the GUI thread, so each tick reaches checkSchedule()
// there: the item, the signal and the update it starts need no lock.
class ScheduleThread final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScheduleThread)

public:
    explicit ScheduleThread(QObject *parent = nullptr);
    ~ScheduleThread() override;

    void setIntervalDays(int days) { m_interval = days; }
    int intervalDays() const { return m_interval; }
    void setScheduleItem(ScheduleItem *item) { m_item = item; }
    ScheduleItem *scheduleItem() const { return m_item; }

    // The first time after `now` reached from `last` by whole steps of `days`
    // days; an interval below one day counts as one.
    static QDateTime nextTime(const QDateTime &last, const QDateTime &now, int days);

signals:
    // The scheduled time has been reached; `next` is the time the item now holds.
    void scheduleTimeOut(const QDateTime &next);

public slots:
    void checkSchedule();

protected:
    void run() override;

private:
    int m_interval = 1;
    ScheduleItem *m_item = nullptr;
};

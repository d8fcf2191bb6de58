#pragma once

#include <QDateTime>
#include <QObject>

// The next scheduled update time, and whether it may fire.
class ScheduleItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScheduleItem)

public:
    explicit ScheduleItem(QObject *parent = nullptr);
    ~ScheduleItem() override;

    QDateTime dateTime() const { return m_dateTime; }
    void setDateTime(const QDateTime &dateTime) { m_dateTime = dateTime; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = false;
    QDateTime m_dateTime;
};

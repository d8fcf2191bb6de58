#pragma once

#include <QCalendarWidget>
#include <QSet>
#include <QStringList>

// A month calendar that marks given days (days with notes, days with
// competitor results): a listed day is filled green with its number in red,
// unless it is the selected day, which keeps the usual selection look. Days
// match only as exact "yyyy-MM-dd" texts. Navigation and selection are the
// base calendar's.
class MyCalendar : public QCalendarWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyCalendar)

public:
    explicit MyCalendar(QWidget *parent = nullptr);
    ~MyCalendar() override;

    // Replaces the marked days and repaints at once.
    void setDates(const QStringList &days);
    QStringList getDates() const { return dates; }

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    QStringList dates;
    QSet<QString> m_marked;
};

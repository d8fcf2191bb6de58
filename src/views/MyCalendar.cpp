#include "MyCalendar.h"

#include <QPainter>

MyCalendar::MyCalendar(QWidget *parent)
    : QCalendarWidget(parent)
{}

MyCalendar::~MyCalendar() = default;

void MyCalendar::setDates(const QStringList &days)
{
    dates = days;
    m_marked = QSet<QString>(days.cbegin(), days.cend());
    updateCells();
    repaint();
}

void MyCalendar::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (date != selectedDate() && m_marked.contains(date.toString(QStringLiteral("yyyy-MM-dd")))) {
        painter->fillRect(rect, Qt::green);
        painter->save();
        painter->setPen(Qt::red);
        painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
        painter->restore();
        return;
    }
    QCalendarWidget::paintCell(painter, rect, date);
}

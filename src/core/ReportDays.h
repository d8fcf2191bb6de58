#pragma once

#include "model/RankSchema.h"

#include <QDate>
#include <QHash>
#include <QString>

// The days of stored check times written in a report's date pattern; each day
// is formatted once, as a report lists the same few days thousands of times.
// A time that does not read gives the empty text.
class ReportDays
{
public:
    explicit ReportDays(const QString &format)
        : m_format(format)
    {}

    QString of(const QString &time)
    {
        QDate day;
        if (!RankSchema::readTime(time, &day))
            return QString();
        auto it = m_texts.constFind(day);
        if (it == m_texts.cend())
            it = m_texts.insert(day, day.toString(m_format));
        return *it;
    }

private:
    QString m_format;
    QHash<QDate, QString> m_texts;
};

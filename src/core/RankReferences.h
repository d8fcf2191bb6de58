#pragma once

#include <QDate>
#include <QHash>
#include <QString>

class EngineItem;

// The ranks a week and a month before a report's start date, and the extra
// texts of keywords, as one export reads them. Every row of a keyword on one
// entry compares with the same day, so the references of a profile are read
// once, in one statement per window, instead of once per row; the answers are
// those of SqlDb::getRankWeekAgo and getRankMonthAgo (-1 when no rank is
// stored), and of getKeywordExtra.
class RankReferences
{
public:
    explicit RankReferences(const QDate &start);

    QDate start() const { return m_start; }
    int weekAgo(const EngineItem *item);
    int monthAgo(const EngineItem *item);
    QString extra(const QString &url, const QString &keyword);

private:
    struct Profile
    {
        QHash<QString, int> week;
        QHash<QString, int> month;
    };
    const Profile &profileOf(const QString &url);

    QDate m_start;
    QString m_reference;
    QHash<QString, Profile> m_profiles;
    QHash<QString, QString> m_extras;
};

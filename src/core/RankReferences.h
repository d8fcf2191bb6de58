#pragma once

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

class EngineItem;

// The ranks a week and a month before a report's start date, and the extra
// texts of keywords, as one export reads them. Every row of a keyword on one
// entry compares with the same day, so each is read once per keyword and
// entry instead of once per row; the answers are those SqlDb gives (-1 when
// no rank is stored, the empty text when there is no extra information).
class RankReferences
{
public:
    explicit RankReferences(const QDate &start);

    QDate start() const { return m_start; }
    int weekAgo(const EngineItem *item);
    int monthAgo(const EngineItem *item);
    QString extra(const QString &url, const QString &keyword);

private:
    struct Ranks
    {
        std::optional<int> week;
        std::optional<int> month;
    };
    Ranks &ranksOf(const EngineItem *item);

    QDate m_start;
    QString m_reference;
    QHash<QString, Ranks> m_ranks;
    QHash<QString, QString> m_extras;
};

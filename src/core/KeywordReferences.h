#pragma once

#include "model/SqlDb.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class EngineItem;

// The ranks a week and a month before given check times, as
// SqlDb::getRankWeekAgo and getRankMonthAgo answer them (-1 when no rank is
// stored), for rows that come keyword by keyword, as the lines of a PDF table
// do. The rows of the current keyword on the current entry between two check
// times are read once, in one statement, and dropped when the next keyword or
// entry comes, so memory does not grow with the rows asked about; a window
// that reaches outside those times is asked on its own.
class KeywordReferences
{
public:
    // `from` and `to`: the check times the windows asked about lie in.
    KeywordReferences(const QString &from, const QString &to);
    // The span for rows of the days `first` to `last`, each compared with
    // midnight of its day (referenceTime).
    static KeywordReferences forDays(const QDate &first, const QDate &last);
    static QString referenceTime(const QDate &day);

    int weekAgo(const EngineItem *row, const QString &time);
    int monthAgo(const EngineItem *row, const QString &time);

private:
    struct Windows
    {
        QPair<QByteArray, QByteArray> week;
        QPair<QByteArray, QByteArray> month;
    };
    const Windows &windowsOf(const QString &time);
    int firstRankIn(const EngineItem *row, const QPair<QByteArray, QByteArray> &window);

    QString m_from;
    QString m_to;
    QByteArray m_fromBytes;
    QByteArray m_toBytes;
    // The key of the rows held, and the rows.
    QString m_url;
    QString m_keyword;
    QString m_engineName;
    QString m_area;
    bool m_held = false;
    QList<SqlDb::TimedRank> m_rows;
    // A table's rows fall on the days of its period: their windows are
    // worked out once.
    QHash<QString, Windows> m_windows;
};

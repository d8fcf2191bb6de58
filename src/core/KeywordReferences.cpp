/*
 * Finds the rank a keyword row had a week or a month before a given time. The time is first turned
 * into a window, worked out once per time. A window inside the object's span is answered from the
 * rows held for the current keyword; one that reaches outside is looked up in the database by
 * itself. Rows that share a url, keyword, engine and language should come together, because a
 * change in any of them replaces the rows held.
 */
#include "KeywordReferences.h"

#include "model/EngineItem.h"

#include <algorithm>

KeywordReferences::KeywordReferences(const QString &from, const QString &to)
    : m_from(from)
    , m_to(to)
    , m_fromBytes(from.toUtf8())
    , m_toBytes(to.toUtf8())
{}

// The fixed-width form sorts as text in the order of time.
QString KeywordReferences::referenceTime(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

KeywordReferences KeywordReferences::forDays(const QDate &first, const QDate &last)
{
    // The windows move with the day, so the first day's begin first and the
    // last day's end last.
    QString from;
    QString to;
    // Begin and end are each compared over both days, so swapping first and last gives the same
    // span.
    for (const QDate &day : {first, last}) {
        const QString time = referenceTime(day);
        for (const QPair<QString, QString> &window : {SqlDb::weekWindow(time), SqlDb::monthWindow(time)}) {
            if (from.isNull() || window.first < from)
                from = window.first;
            if (to.isNull() || window.second > to)
                to = window.second;
        }
    }
    return KeywordReferences(from, to);
}

// The reference points into m_windows, and a later insertion may move it. The callers finish with
// it before they ask for another time.
const KeywordReferences::Windows &KeywordReferences::windowsOf(const QString &time)
{
    auto it = m_windows.constFind(time);
    if (it == m_windows.cend()) {
        const QPair<QString, QString> week = SqlDb::weekWindow(time);
        const QPair<QString, QString> month = SqlDb::monthWindow(time);
        it = m_windows.insert(
            time, {{week.first.toUtf8(), week.second.toUtf8()}, {month.first.toUtf8(), month.second.toUtf8()}});
    }
    return *it;
}

int KeywordReferences::weekAgo(const EngineItem *row, const QString &time)
{
    const QPair<QByteArray, QByteArray> &window = windowsOf(time).week;
    // Both ends must lie in the span: for a window partly outside it, the held rows could lack the
    // very row that decides the answer.
    if (window.first < m_fromBytes || window.second > m_toBytes)
        return SqlDb::instance()->getRankWeekAgo(row->profileUrl, row->keyword, row->engineName, row->language, time);
    return firstRankIn(row, window);
}

int KeywordReferences::monthAgo(const EngineItem *row, const QString &time)
{
    const QPair<QByteArray, QByteArray> &window = windowsOf(time).month;
    if (window.first < m_fromBytes || window.second > m_toBytes)
        return SqlDb::instance()->getRankMonthAgo(row->profileUrl, row->keyword, row->engineName, row->language, time);
    return firstRankIn(row, window);
}

int KeywordReferences::firstRankIn(const EngineItem *row, const QPair<QByteArray, QByteArray> &window)
{
    // m_held tells a keyword that was loaded and has no rows from nothing loaded yet, so an empty
    // result is not read again for each row.
    if (!m_held || row->keyword != m_keyword || row->engineName != m_engineName || row->language != m_area ||
        row->profileUrl != m_url) {
        m_rows = SqlDb::instance()->getKeywordRanksBetween(row->profileUrl, row->keyword, row->engineName,
                                                           row->language, m_from, m_to);
        m_url = row->profileUrl;
        m_keyword = row->keyword;
        m_engineName = row->engineName;
        m_area = row->language;
        m_held = true;
    }
    // The rows by time; the window's first row by id, as the single look-up
    // takes it.
    auto it = std::lower_bound(m_rows.cbegin(), m_rows.cend(), window.first,
                               [](const SqlDb::TimedRank &rank, const QByteArray &time) { return rank.time < time; });
    const SqlDb::TimedRank *first = nullptr;
    // The window's end is inclusive. If ids 7 and 5 lie in the window in that order of time, the
    // rank of id 5 is returned.
    for (; it != m_rows.cend() && !(window.second < it->time); ++it) {
        if (!first || it->id < first->id)
            first = &*it;
    }
    return first ? first->rank : -1;
}

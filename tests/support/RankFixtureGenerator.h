#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Writes a rank database of a chosen size, as years of use leave one: profiles
// with keywords, keyword groups (one with its own entry list, one with an
// empty list), competitors, categories and notes; a rank row per keyword,
// entry and day with ranks that include 0 and -1, result URLs, competitor
// results and some rank notes; and proxies assigned to the entries of their
// area. Every fourth keyword (1, 5, 9, ...) was added before its first check:
// its first day holds the empty rank rows ('' in the rank, URL and time
// columns) that adding keywords to several profiles writes. Profile 1 stores
// no entry list, so its entries come from its rank rows.
//
// Everything goes in one transaction; the rank rows come from one INSERT ...
// SELECT, with the table's indexes built afterwards, so two million rows take
// seconds. Names and days are fixed by the indices, so tests can name rows.
class RankFixtureGenerator
{
public:
    struct Size
    {
        int profiles = 2;
        int keywords = 3; // per profile
        int entries = 2;  // catalogue entries of every profile
        int days = 3;     // one check a day of every keyword on every entry
        int competitors = 2;
        int proxies = 2;
        // The number of the first profile: another write with other numbers
        // adds profiles of another size to the same file.
        int firstProfile = 0;
    };

    explicit RankFixtureGenerator(const Size &size, const QDate &lastDay = QDate(2024, 6, 30));

    // Adds the rows to an open rank database whose tables exist (as SqlDb
    // leaves them). False, with the reason in `error`, when anything failed;
    // then nothing was written.
    bool write(QSqlDatabase db, QString *error = nullptr) const;

    const Size &size() const { return m_size; }
    qint64 rankRowCount() const;

    // Adds to an open rank database, on every day that holds rank rows, a
    // block of `rows` checks of the profile `url` (at most 43,200), one a
    // second from noon: rows that lie between other profiles' days in time
    // order. False, with the reason, when anything failed.
    static bool writeNoonBlocks(QSqlDatabase db, const QString &url, int rows, QString *error = nullptr);

    static QString profileUrl(int profile);
    // Keywords 9, 19, 29, ... of every profile share one text per position, as
    // profiles of one trade share search terms.
    static QString keywordText(int profile, int keyword);
    static QString competitorUrl(int competitor);
    // The profiles' catalogue entries: common ones first, then the catalogue's.
    QStringList entries() const { return m_entries; }
    QDate firstDay() const { return m_lastDay.addDays(1 - m_size.days); }
    QDate lastDay() const { return m_lastDay; }
    // When a keyword was checked on an entry on day `day` (0 is the first day).
    QString checkTime(int keyword, int entry, int day) const;

private:
    Size m_size;
    QDate m_lastDay;
    QStringList m_entries;
};

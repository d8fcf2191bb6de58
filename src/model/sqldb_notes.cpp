// Profile notes (one per profile and day), rank notes on stored checks, and the
// list of category names.
#include "RankSchema.h"
#include "SqlDb.h"
#include "SqlTransaction.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace RankSchema;

namespace {

// The calendar day of a stored check time.
QString dayOf(const QString &time)
{
    // Takes what stands before the first space: "2024-03-05 14:20:00" gives "2024-03-05". A text
    // without a space comes back whole, an empty one stays empty.
    return time.section(QLatin1Char(' '), 0, 0);
}

} // namespace

// A failed statement gives false just as a missing note does, so false alone does not prove that
// the day has none.
bool SqlDb::isNoteExist(const QString &url, const QString &day)
{
    QSqlQuery query(db);
    return exec(query, QStringLiteral("SELECT 1 FROM note WHERE pro_url=? AND create_date=? LIMIT 1"), {url, day}) &&
           query.next();
}

// True does not mean that the text was stored: an empty text and a day that already has a note
// both return true with the table unchanged.
bool SqlDb::addNote(const QString &url, const QString &day, const QString &text)
{
    // One note per profile and day; the notes dialog edits an existing one.
    if (text.isEmpty() || isNoteExist(url, day))
        return true;
    return write(QStringLiteral("INSERT INTO note(pro_url, create_date, content) VALUES(?, ?, ?)"), {url, day, text});
}

// An UPDATE that matches no row is no error in SQL, so a day without a note stays without one;
// addNote creates the row.
bool SqlDb::updateNote(const QString &url, const QString &day, const QString &text)
{
    // Qt's SQL drivers bind a null QString as NULL. The empty, non-null string keeps the content a
    // text when a note is cleared.
    return write(QStringLiteral("UPDATE note SET content=? WHERE pro_url=? AND create_date=?"),
                 {text.isNull() ? QString(QLatin1String("")) : text, url, day});
}

// Matches by profile and day, not by row id, so every row stored for that pair goes.
bool SqlDb::removeNote(const QString &url, const QString &day)
{
    return write(QStringLiteral("DELETE FROM note WHERE pro_url=? AND create_date=?"), {url, day});
}

// Ordered by id so that the answer is the oldest note if a day holds more than one row.
QString SqlDb::getNote(const QString &url, const QString &day)
{
    return readText(QStringLiteral("SELECT content FROM note WHERE pro_url=? AND create_date=? ORDER BY id"),
                    {url, day}, Note::content);
}

// Both ends belong to the range and are compared as text, so the days must be written in a form
// whose text order is date order, year first. Days without a note have no key in the result, and a
// failed query gives an empty hash.
QHash<QString, QString> SqlDb::getNotesInRange(const QString &url, const QString &firstDay, const QString &lastDay)
{
    QHash<QString, QString> notes;
    QSqlQuery query(db);
    // The loop walks the rows once, so Qt need not cache them for moving back.
    query.setForwardOnly(true);
    if (!exec(query,
              QStringLiteral("SELECT create_date, content FROM note WHERE pro_url=? AND create_date>=? AND "
                             "create_date<=? ORDER BY id"),
              {url, firstDay, lastDay}))
        return notes;
    // Positions are looked up by name once, before the loop, rather than for each row.
    const QSqlRecord record = query.record();
    const int dayIndex = record.indexOf(Note::createDate);
    const int contentIndex = record.indexOf(Note::content);
    // The first note of a day counts, as for getNote.
    while (query.next()) {
        const QString day = query.value(dayIndex).toString();
        // Rows come by ascending id and insert() would overwrite: with rows 4 and 9 on one day,
        // the check keeps the text of row 4.
        if (!notes.contains(day))
            notes.insert(day, query.value(contentIndex).toString());
    }
    return notes;
}

QString SqlDb::getNoteContent(const QString &url, const QString &day)
{
    return getNote(url, day);
}

// The days come in the order the notes were created, not in date order.
QStringList SqlDb::getNoteDates(const QString &url)
{
    return readTexts(QStringLiteral("SELECT create_date FROM note WHERE pro_url=? ORDER BY id"), {url},
                     Note::createDate);
}

// The check is picked out by five columns together. The keyword is matched against keyword_id and
// the area against language.
bool SqlDb::updateRankNote(const QString &note, const QString &url, const QString &keyword, const QString &engineName,
                           const QString &area, const QString &time)
{
    return write(QStringLiteral("UPDATE engines SET note=? WHERE pro_url=? AND keyword_id=? AND engine_name=? AND "
                                "language=? AND nup_time=?"),
                 {note, url, keyword, engineName, area, time});
}

// "+pro_url" in the keyword's queries: found by keyword through newIndex2, not
// among all the profile's rows through the profile index.
QStringList SqlDb::getKeywordNoteDates(const QString &url, const QString &keyword)
{
    QStringList days;
    // One entry for each noted check, so a day with two noted checks is listed twice.
    for (const QString &time :
         readTexts(QStringLiteral("SELECT nup_time FROM engines WHERE +pro_url=? AND keyword_id=? AND note IS NOT NULL "
                                  "ORDER BY id"),
                   {url, keyword}, Engines::nupTime))
        days.append(dayOf(time));
    return days;
}

// Joins the keyword's notes of one day, one per line, in the order the checks were stored. The
// upper bound comes from date arithmetic, so 31 January is followed by 1 February.
QString SqlDb::getKeywordNotesInRange(const QString &url, const QString &keyword, const QDate &day)
{
    // An invalid date would format to empty text and leave the query without usable bounds.
    if (!day.isValid())
        return QString();
    // Text bounds: every time of the day itself (midnight included) is at least
    // the bare day and below the bare next day.
    return readTexts(QStringLiteral("SELECT note FROM engines WHERE +pro_url=? AND keyword_id=? AND nup_time>=? AND "
                                    "nup_time<=? AND note IS NOT NULL ORDER BY id"),
                     {url, keyword, day.toString(dayFormat), day.addDays(1).toString(dayFormat)}, Engines::note)
        .join(QLatin1Char('\n'));
}

// Covers all keywords of the profile, so each line names its keyword. The day must be text in
// dayFormat; anything else fails to parse and gives an empty result.
QString SqlDb::getProfileNotesInRange(const QString &url, const QString &day)
{
    const QDate date = QDate::fromString(day, dayFormat);
    if (!date.isValid())
        return QString();
    QSqlQuery query(db);
    QStringList lines;
    if (!exec(query,
              QStringLiteral("SELECT keyword_id, note FROM engines WHERE pro_url=? AND nup_time>=? AND nup_time<=? AND "
                             "note IS NOT NULL ORDER BY id"),
              {url, day, date.addDays(1).toString(dayFormat)}))
        return QString();
    const QSqlRecord record = query.record();
    const int keywordIndex = record.indexOf(Engines::keywordId);
    const int noteIndex = record.indexOf(Engines::note);
    while (query.next()) {
        const QString note = query.value(noteIndex).toString();
        // The SQL drops NULL notes and this drops empty ones, which would leave a keyword with
        // nothing after it. The two-argument arg() fills both places in one pass, so a "%2" inside
        // a keyword is not taken for a placeholder.
        if (!note.isEmpty())
            lines.append(tr("%1: %2").arg(query.value(keywordIndex).toString(), note));
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList SqlDb::getProfileNoteDates(const QString &url)
{
    QSqlQuery query(db);
    QStringList days;
    if (!exec(query,
              QStringLiteral("SELECT nup_time, note FROM engines WHERE pro_url=? AND note IS NOT NULL ORDER BY id"),
              {url}))
        return days;
    const QSqlRecord record = query.record();
    const int timeIndex = record.indexOf(Engines::nupTime);
    const int noteIndex = record.indexOf(Engines::note);
    while (query.next()) {
        // An empty note does not mark its day, in line with getProfileNotesInRange, which would
        // have no line to show for it.
        if (!query.value(noteIndex).toString().isEmpty())
            days.append(dayOf(query.value(timeIndex).toString()));
    }
    return days;
}

bool SqlDb::isCategoryExist(const QString &category)
{
    QSqlQuery query(db);
    return exec(query, QStringLiteral("SELECT 1 FROM category WHERE category=? LIMIT 1"), {category}) && query.next();
}

// A name already in the list counts as success and gets no second row.
bool SqlDb::addCategory(const QString &category)
{
    if (isCategoryExist(category))
        return true;
    return write(QStringLiteral("INSERT INTO category(category) VALUES (?)"), {category});
}

// Touches the list of names only; profiles keep the category until clearCategoryOfProfiles runs.
bool SqlDb::removeCategory(const QString &category)
{
    return write(QStringLiteral("DELETE FROM category WHERE category=?"), {category});
}

// The name and its use in the profiles go together: the chain stops at the first failure, and the
// commit is reached only when both statements succeeded.
bool SqlDb::removeCategoryFromProfiles(const QString &category)
{
    SqlTransaction transaction(db);
    return transaction.isActive() && removeCategory(category) && clearCategoryOfProfiles(category) &&
           transaction.commit();
}

QStringList SqlDb::getCategories()
{
    QStringList names = readTexts(QStringLiteral("SELECT category FROM category ORDER BY id"), {}, Category::category);
    // Case-sensitive order puts capitals first, so "Zoo" comes before "apple". It replaces the id
    // order of the query.
    names.sort(Qt::CaseSensitive);
    names.removeDuplicates();
    // QString compares a null and an empty string as equal, so this removes both kinds of blank
    // name.
    names.removeAll(QString());
    return names;
}

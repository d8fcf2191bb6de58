/*
 * Checks how SqlDb keeps and finds notes: one per profile and day, those attached to single rank
 * checks, and the category names. Each test works on a new RankDbFixture and calls SqlDb through
 * db(). For rank notes, addCheck() first inserts the check with plain SQL and then sets its note
 * through SqlDb, since the note belongs to a row that must be there. The tests then read the notes
 * back by day, as one text or as a list of dates.
 */
#include "model/SqlDb.h"
#include "support/RankDbFixture.h"

#include <QTest>

class TstNotes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function, so the row counts below start from empty
    // tables.
    void init() { m_fixture = std::make_unique<RankDbFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void oneProfileNotePerDay();
    void rankNotesOfADay();
    void profileNotesOfADay();
    void categories();

private:
    SqlDb *db() const { return m_fixture->db(); }
    void addCheck(const QString &keyword, const QString &time, const QVariant &note);

    std::unique_ptr<RankDbFixture> m_fixture;
};

// An invalid note leaves the column as the insert left it, NULL, while an empty text is written as
// a note. The two must stay apart, since the day queries treat them differently. The engine,
// language and address are fixed, so checks differ by keyword and time, and the note is addressed
// with exactly the time just inserted.
void TstNotes::addCheck(const QString &keyword, const QString &time, const QVariant &note)
{
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO engines(keyword_id, engine_name, language, nup_rank, nup_time, "
                                           "pro_url) VALUES(?, 'Google', 'USA_English', 1, ?, 'a.com')"),
                            {keyword, time}));
    if (note.isValid())
        QVERIFY(db()->updateRankNote(note.toString(), QStringLiteral("a.com"), keyword, QStringLiteral("Google"),
                                     QStringLiteral("USA_English"), time));
}

void TstNotes::oneProfileNotePerDay()
{
    const QString url = QStringLiteral("a.com");
    const QString day = QStringLiteral("2024-04-12");
    QVERIFY(db()->getNote(url, day).isEmpty());

    // Adding an empty note reports success but makes no row.
    QVERIFY(db()->addNote(url, day, QString(QLatin1String(""))));
    QVERIFY(!db()->isNoteExist(url, day));

    QVERIFY(db()->addNote(url, day, QStringLiteral("first")));
    // A second note for the same day also reports success, yet the first text stays. Changing a
    // note takes updateNote().
    QVERIFY(db()->addNote(url, day, QStringLiteral("second")));
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM note")).toInt(), 1);
    QCOMPARE(db()->getNote(url, day), QStringLiteral("first"));
    QCOMPARE(db()->getNoteContent(url, day), QStringLiteral("first"));

    // Emptied, the note stays a row of that day.
    QVERIFY(db()->updateNote(url, day, QString(QLatin1String(""))));
    // getNote() gives an empty text both for a missing and for an emptied note, so only
    // isNoteExist() can tell them apart.
    QVERIFY(db()->isNoteExist(url, day));
    QVERIFY(db()->getNote(url, day).isEmpty());

    QVERIFY(db()->addNote(url, QStringLiteral("2024-04-13"), QStringLiteral("next")));
    QCOMPARE(db()->getNoteDates(url), (QStringList{"2024-04-12", "2024-04-13"}));
    QVERIFY(db()->removeNote(url, day));
    QCOMPARE(db()->getNoteDates(url), QStringList{"2024-04-13"});
}

// Two checks on 12 April (one noted, one noted with ''), one at midnight of
// the 13th: the day's range holds the first two only.
void TstNotes::rankNotesOfADay()
{
    addCheck(QStringLiteral("k"), QStringLiteral("2024-04-12 09:00:00"), QStringLiteral("moved up"));
    addCheck(QStringLiteral("k"), QStringLiteral("2024-04-12 23:59:59"), QString(QLatin1String("")));
    addCheck(QStringLiteral("k"), QStringLiteral("2024-04-13 00:00:00"), QStringLiteral("midnight"));
    addCheck(QStringLiteral("k"), QStringLiteral("2024-04-12 12:00:00"), QVariant());
    addCheck(QStringLiteral("other"), QStringLiteral("2024-04-12 10:00:00"), QStringLiteral("not this keyword"));

    const QString url = QStringLiteral("a.com");
    // The notes are joined with a line break, and the empty one still takes part: "moved up" +
    // "\n" + "". The check at 12:00 has no note and adds nothing, or there would be a second
    // break.
    QCOMPARE(db()->getKeywordNotesInRange(url, QStringLiteral("k"), QDate(2024, 4, 12)), QStringLiteral("moved up\n"));
    // Midnight opens the new day: the range includes its start and excludes its end.
    QCOMPARE(db()->getKeywordNotesInRange(url, QStringLiteral("k"), QDate(2024, 4, 13)), QStringLiteral("midnight"));
    QVERIFY(db()->getKeywordNotesInRange(url, QStringLiteral("k"), QDate(2024, 4, 14)).isEmpty());
    QCOMPARE(db()->getKeywordNoteDates(url, QStringLiteral("k")),
             (QStringList{"2024-04-12", "2024-04-12", "2024-04-13"}));
    // 12 April comes again after the 13th, so this list is neither sorted by date nor free of
    // repeats.
    QCOMPARE(db()->getProfileNoteDates(url), (QStringList{"2024-04-12", "2024-04-13", "2024-04-12"}));
}

void TstNotes::profileNotesOfADay()
{
    addCheck(QStringLiteral("red shoes"), QStringLiteral("2024-04-12 09:00:00"), QStringLiteral("up"));
    addCheck(QStringLiteral("blue"), QStringLiteral("2024-04-12 10:00:00"), QStringLiteral("down: 3"));
    addCheck(QStringLiteral("green"), QStringLiteral("2024-04-12 11:00:00"), QString(QLatin1String("")));
    const QString url = QStringLiteral("a.com");
    // Here each note is led by its keyword, and "green" with its empty note gives no line at all,
    // unlike in the text for a single keyword. A note may contain ": " itself, as "down: 3" does.
    QCOMPARE(db()->getProfileNotesInRange(url, QStringLiteral("2024-04-12")),
             QStringLiteral("red shoes: up\nblue: down: 3"));
    QVERIFY(db()->getProfileNotesInRange(url, QStringLiteral("2024-04-11")).isEmpty());
    // The day is passed as text, and one in another format finds nothing instead of failing.
    QVERIFY(db()->getProfileNotesInRange(url, QStringLiteral("12/04/2024")).isEmpty());
}

void TstNotes::categories()
{
    for (const char *name : {"b", "A", "", "b", "a"})
        QVERIFY(db()->addCategory(QLatin1String(name)));
    // Five calls leave four rows, while the list below shows three names, so the rows are counted
    // with SQL of their own.
    QCOMPARE(m_fixture->value(QStringLiteral("SELECT COUNT(*) FROM category")).toInt(), 4);
    // Letter case counts: "A" and "a" are two categories, and "B" is not found although "b" is
    // there.
    QCOMPARE(db()->getCategories(), (QStringList{"A", "a", "b"}));
    QVERIFY(db()->isCategoryExist(QStringLiteral("A")));
    QVERIFY(!db()->isCategoryExist(QStringLiteral("B")));

    // Removing a category leaves its profiles' stored name alone.
    QVERIFY(m_fixture->exec(QStringLiteral("INSERT INTO projects(pro_url, category) VALUES('p.com', 'b')")));
    QVERIFY(db()->removeCategory(QStringLiteral("b")));
    QCOMPARE(db()->getCategories(), (QStringList{"A", "a"}));
    // The profile holds the category as text, so it can name one that is no longer in the list.
    QCOMPARE(db()->getProfileCategory(QStringLiteral("p.com")), QStringLiteral("b"));
}

QTEST_GUILESS_MAIN(TstNotes)
#include "tst_notes.moc"

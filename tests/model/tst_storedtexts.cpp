/*
 * Sends one awkward text at a time through SqlDb as part of a URL and as creation time, keyword,
 * extra, group, category, note and competitor, and reads it back. Each row also carries a nearly
 * equal text, and lookups by that one must find nothing. The project is added first because
 * keywords, groups and notes are filed under its URL. Each row makes its own RankDbFixture, which
 * is why the getters can be compared with lists of one element.
 */
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "support/RankDbFixture.h"

#include <QTest>

// Texts users type into URLs, keywords, group names, notes and categories
// reach SQL only as bound values: whatever they hold comes back unchanged,
// and a lookup never matches a different text.
class TstStoredTexts : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

void TstStoredTexts::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lookalike"); // differs only where SQL patterns or letter case could confuse

    QTest::newRow("quotes") << QStringLiteral("it's \"quoted\" ''") << QStringLiteral("its \"quoted\" ''");
    QTest::newRow("statement text") << QStringLiteral("x'); DROP TABLE projects; --")
                                    << QStringLiteral("x');DROP TABLE projects; --");
    // This row holds both "#" and ",", so it is the one that takes the refusing branches for
    // groups and competitors further down.
    QTest::newRow("list separators") << QStringLiteral("a#b,c;d") << QStringLiteral("a#b,c;D");
    // In an SQL LIKE pattern "_" stands for any one character, so "50%_off" used as a pattern
    // would also match "50%xoff".
    QTest::newRow("pattern characters") << QStringLiteral("50%_off") << QStringLiteral("50%xoff");
    // Only the case of the first letter differs, and that letter lies outside ASCII.
    QTest::newRow("non-Latin letters") << QStringLiteral("Ünïcödé 東京 ключ") << QStringLiteral("ünïcödé 東京 ключ");
    QTest::newRow("line breaks and tabs") << QStringLiteral("one\r\ntwo\tthree") << QStringLiteral("one\ntwo\tthree");
    // The second text is one character shorter, so a value cut short or compared by its beginning
    // would show up as a match.
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('w')) << QString(9999, QLatin1Char('w'));
}

void TstStoredTexts::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QString, lookalike);

    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    const QString url = QStringLiteral("http://site/") + text;

    KeywordProject project;
    project.setUrl(url);
    project.setCreateTime(text);
    QVERIFY(db->addProject(&project));
    QVERIFY(db->isProjectExist(url));
    QVERIFY(!db->isProjectExist(QStringLiteral("http://site/") + lookalike));
    QCOMPARE(db->getProfileUrls(), QStringList{url});
    QCOMPARE(db->getProfileCreateTime(url), text);

    QVERIFY(db->addKeywords({text}, url));
    QVERIFY(db->isKeywordExist(text, url));
    QVERIFY(!db->isKeywordExist(lookalike, url));
    QCOMPARE(db->getKeywordNames(url), QStringList{text});
    QCOMPARE(db->getProfilesOfKeyword(text), QStringList{url});
    QVERIFY(db->setKeywordExtra(url, text, text));
    QCOMPARE(db->getKeywordExtra(url, text), text);
    QVERIFY(db->setKeywordGroup(url, text, text));
    QCOMPARE(db->getGroupKeywords(url, text), QStringList{text});
    QVERIFY(db->getGroupKeywords(url, lookalike).isEmpty());

    QVERIFY(db->setProfileExtra(url, text));
    QCOMPARE(db->getProfileExtra(url), text);
    QVERIFY(db->setProfileCategory(url, text));
    QCOMPARE(db->getProfilesInCategory(text.trimmed()), QStringList{url});
    QVERIFY(db->addCategory(text));
    QVERIFY(db->isCategoryExist(text));
    QVERIFY(!db->isCategoryExist(lookalike));
    QCOMPARE(db->getCategories(), QStringList{text});

    const QString day = QStringLiteral("2024-04-12");
    QVERIFY(db->addNote(url, day, text));
    QCOMPARE(db->getNote(url, day), text);

    // A name holding the list's separator cannot come back as itself.
    QCOMPARE(db->addGroup(url, text), !text.contains(QLatin1Char('#')));
    if (!text.contains(QLatin1Char('#'))) {
        QVERIFY(db->isGroupExist(url, text));
        QVERIFY(!db->isGroupExist(url, lookalike));
        QCOMPARE(db->getProfileGroups(url), text);
    } else {
        QCOMPARE(db->getGroupCount(url), 0);
    }
    // Engines can be stored for a group name that addGroup has just refused, so this check stands
    // outside the branch.
    QVERIFY(db->setGroupEngines(url, text, {QStringLiteral("Google_USA_English")}));
    QCOMPARE(db->getGroupEngines(url, text), QStringList{"Google_USA_English"});

    // Competitors are split at a comma where groups are split at "#". A name with a comma is
    // refused and leaves the list empty.
    QCOMPARE(db->addCompetitor(text, url), !text.contains(QLatin1Char(',')));
    QCOMPARE(db->getCompetitors(url), text.contains(QLatin1Char(',')) ? QStringList{} : QStringList{text});

    // Renaming carries the awkward URL's rows to a plain one and back.
    QVERIFY(db->renameProfile(url, QStringLiteral("plain.com")));
    QCOMPARE(db->getKeywordNames(QStringLiteral("plain.com")), QStringList{text});
    QVERIFY(db->renameProfile(QStringLiteral("plain.com"), url));
    // The note is read under the first URL again, so it must have followed both renames.
    QCOMPARE(db->getNote(url, day), text);
}

QTEST_GUILESS_MAIN(TstStoredTexts)
#include "tst_storedtexts.moc"

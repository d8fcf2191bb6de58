/*
 * Checks the way a profile data file takes into the database. split() cuts the text into
 * statements, parse() turns one statement into a table, columns and values or refuses it, and
 * SqlDb::execStatements() stores the accepted rows and counts what became of the rest. The first
 * two are tested with tables of text, without a database. The import tests each make their own
 * fixture and compare snapshots to show what a run did or did not change.
 */
#include "model/ProfileDataStatement.h"
#include "model/SqlDb.h"
#include "support/RankDbFixture.h"

#include <QTest>

namespace {
// Marks a NULL value in the tables below.
const QString kNull = QStringLiteral("<NULL>");
} // namespace

// There is no init() here: a test that needs a database makes a RankDbFixture on its own stack,
// and it is gone when the test returns.
class TstProfileData : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void split_data();
    void split();
    void importFile();
    void importListEdges();
    void importRefusesAnythingElse();
};

// A row with a table name must be accepted with just these columns and values; a row without one
// must be refused. The refused rows mostly differ from an accepted form in a single point, so each
// pins down one rule of the grammar.
void TstProfileData::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("table"); // empty: refused
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("values");

    // Numbers are written as quoted text and stay text at this stage: '3' gives "3". The
    // conversion comes later, in the database.
    QTest::newRow("written form")
        << QStringLiteral("insert or ignore into projects (\"pro_url\", \"create_time\", \"keyword_count\") values "
                          "('a.com', '2024-01-01(10:00:00)', '3')")
        << QStringLiteral("projects") << QStringList{"pro_url", "create_time", "keyword_count"}
        << QStringList{"a.com", "2024-01-01(10:00:00)", "3"};
    // Table and column names come back in lower case, so later comparisons need just one spelling.
    // Column names may stand without quotes, and white space is allowed between all parts and
    // after the last bracket.
    QTest::newRow("letter case and white space")
        << QStringLiteral("\r\n  INSERT\tOR  Ignore INTO Keywords(\"PRO_ID\" ,keyword_name)VALUES ( 'a.com' ,\n'k' ) ")
        << QStringLiteral("keywords") << QStringList{"pro_id", "keyword_name"} << QStringList{"a.com", "k"};
    // NULL is a word outside quotes, in either letter case, while '' is a text of length zero.
    QTest::newRow("NULL and empty text stay apart")
        << QStringLiteral("insert or ignore into engines (\"note\", \"compe\", \"nup_url\") values (NULL, '', null)")
        << QStringLiteral("engines") << QStringList{"note", "compe", "nup_url"} << QStringList{kNull, "", kNull};
    // Two quotes inside a value stand for one. At the end of 'it''s ''quoted''' three stand
    // together: the first two are the last character of the value, the third closes it.
    QTest::newRow("doubled quotes")
        << QStringLiteral("insert or ignore into keywords (\"keyword_name\") values ('it''s ''quoted''')")
        << QStringLiteral("keywords") << QStringList{"keyword_name"} << QStringList{"it's 'quoted'"};
    QTest::newRow("separators inside a value")
        << QStringLiteral("insert or ignore into keywords (\"keyword_name\") values ('a;b, (c)\r\n\"d\"')")
        << QStringLiteral("keywords") << QStringList{"keyword_name"} << QStringList{"a;b, (c)\r\n\"d\""};
    // The doubled quote after x keeps the value open, so everything up to the last quote is plain
    // text, including the bracket, the semicolons and the DROP.
    QTest::newRow("statement text inside a value")
        << QStringLiteral("insert or ignore into projects (\"pro_url\") values ('x''); DROP TABLE projects; --')")
        << QStringLiteral("projects") << QStringList{"pro_url"} << QStringList{"x'); DROP TABLE projects; --"};

    // Shared by all refused rows. A null table name is empty as well, which is what parse() tests
    // for.
    const QStringList none;
    const QString refused;
    QTest::newRow("note table") << QStringLiteral("insert or ignore into note (\"content\") values ('x')") << refused
                                << none << none;
    QTest::newRow("proxy table") << QStringLiteral("insert or ignore into proxy (\"address\") values ('x')") << refused
                                 << none << none;
    // "or ignore" is required, not optional: a form that fails on an existing row, or replaces it
    // as in the next case, is not taken.
    QTest::newRow("without or ignore") << QStringLiteral("insert into projects (\"pro_url\") values ('x')") << refused
                                       << none << none;
    QTest::newRow("or replace") << QStringLiteral("insert or replace into projects (\"pro_url\") values ('x')")
                                << refused << none << none;
    QTest::newRow("id column") << QStringLiteral(
                                      "insert or ignore into projects (\"id\", \"pro_url\") values ('1', 'x')")
                               << refused << none << none;
    QTest::newRow("unknown column") << QStringLiteral("insert or ignore into projects (\"owner\") values ('x')")
                                    << refused << none << none;
    // Repeats are found regardless of letter case, in line with the lower-case names of the
    // result.
    QTest::newRow("column twice") << QStringLiteral(
                                         "insert or ignore into projects (\"pro_url\", \"PRO_URL\") values ('x', 'y')")
                                  << refused << none << none;
    // The accepted columns belong to a table: keyword_name is fine for keywords but not for
    // projects.
    QTest::newRow("column of another table")
        << QStringLiteral("insert or ignore into projects (\"keyword_name\") values ('x')") << refused << none << none;
    // A value is either quoted text or NULL. So '3' passes, while a bare 3 and the function call
    // in the next case do not.
    QTest::newRow("unquoted number") << QStringLiteral("insert or ignore into projects (\"keyword_count\") values (3)")
                                     << refused << none << none;
    QTest::newRow("expression as value") << QStringLiteral(
                                                "insert or ignore into projects (\"pro_url\") values (lower('X'))")
                                         << refused << none << none;
    // Both columns are valid here, so the refusal comes from the count alone: two columns, one
    // value.
    QTest::newRow("fewer values") << QStringLiteral(
                                         "insert or ignore into projects (\"pro_url\", \"extra\") values ('x')")
                                  << refused << none << none;
    QTest::newRow("more values") << QStringLiteral("insert or ignore into projects (\"pro_url\") values ('x', 'y')")
                                 << refused << none << none;
    QTest::newRow("unterminated value") << QStringLiteral("insert or ignore into projects (\"pro_url\") values ('x)")
                                        << refused << none << none;
    // After the closing bracket only white space may follow; a second command cannot ride along
    // with an accepted one.
    QTest::newRow("text after the values")
        << QStringLiteral("insert or ignore into projects (\"pro_url\") values ('x') DELETE FROM projects") << refused
        << none << none;
    QTest::newRow("select instead of values")
        << QStringLiteral("insert or ignore into projects (\"pro_url\") select pro_url from projects") << refused
        << none << none;
    QTest::newRow("empty column list") << QStringLiteral("insert or ignore into projects () values ()") << refused
                                       << none << none;
    QTest::newRow("delete") << QStringLiteral("DELETE FROM projects") << refused << none << none;
    QTest::newRow("update") << QStringLiteral("UPDATE projects SET pro_url='x'") << refused << none << none;
    QTest::newRow("attach") << QStringLiteral("ATTACH DATABASE '/tmp/x.db' AS x") << refused << none << none;
}

void TstProfileData::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, values);

    const std::optional<ProfileDataStatement> row = ProfileDataStatement::parse(text);
    // For a refused statement there is no row to look at, and reading one from an empty optional
    // would be undefined.
    if (table.isEmpty()) {
        QVERIFY(!row);
        return;
    }
    QVERIFY(row);
    QCOMPARE(row->table, table);
    QCOMPARE(row->columns, columns);
    // Compared before the loop, so that at(i) stays within both lists.
    QCOMPARE(row->values.size(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        const QString value = row->values.at(i).toString();
        if (values.at(i) == kNull) {
            // NULL arrives as a null QString. QString treats null and empty as equal, so comparing
            // the texts would not tell them apart and isNull() is asked in both branches.
            QVERIFY(value.isNull());
        } else {
            QVERIFY(!value.isNull());
            QCOMPARE(value, values.at(i));
        }
    }
}

void TstProfileData::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("statements");
    // The pieces come without their semicolons and without the line breaks around them.
    QTest::newRow("file frame, CR LF")
        << QStringLiteral(
               "BEGIN TRANSACTION;\r\ninsert or ignore into projects (\"pro_url\") values ('a');\r\nCOMMIT;\r\n")
        << QStringList{"BEGIN TRANSACTION", "insert or ignore into projects (\"pro_url\") values ('a')", "COMMIT"};
    QTest::newRow("semicolon inside a value")
        << QStringLiteral("x ('a;b');y ('c')") << QStringList{"x ('a;b')", "y ('c')"};
    // A doubled quote leaves the scan inside the value, so the semicolon after it does not cut;
    // the one after the bracket does.
    QTest::newRow("doubled quote does not end the value")
        << QStringLiteral("x ('it'';s');y") << QStringList{"x ('it'';s')", "y"};
    QTest::newRow("empty pieces dropped") << QStringLiteral(" ;;\r\n; x ;") << QStringList{"x"};
    // Without a closing quote no later semicolon counts, so the rest of the text becomes one
    // piece. parse() refuses such a statement, as its own table shows.
    QTest::newRow("unterminated value runs to the end") << QStringLiteral("x ('a;b") << QStringList{"x ('a;b"};
}

void TstProfileData::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, statements);
    QCOMPARE(ProfileDataStatement::split(text), statements);
}

// A file as the export writes it goes in whole; reading it again changes nothing.
void TstProfileData::importFile()
{
    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    // Semicolons, a doubled quote and a line break stand inside values, so a cut at the wrong
    // place would change the counts below. The keyword_count of '2' disagrees on purpose of the
    // check with the single keyword in the file.
    const QString file = QStringLiteral(
        "BEGIN TRANSACTION;\r\n"
        "insert or ignore into projects (\"pro_url\", \"create_time\", \"keyword_count\", \"groupname\", \"color\", "
        "\"engines\", \"category\", \"extra\", \"sort_id\", \"compe\") values ('shop;com', '2024-01-01(10:00:00)', "
        "'2', 'g', NULL, 'Google_USA_English', '', 'it''s; ours', NULL, NULL);\r\n"
        "insert or ignore into keywords (\"pro_id\", \"create_time\", \"keyword_name\", \"groupname\", \"extra\", "
        "\"sort_id\") values ('shop;com', '2024-01-01 10:00:00', 'red; shoes', 'g', NULL, NULL);\r\n"
        "insert or ignore into engines (\"keyword_id\", \"engine_name\", \"language\", \"lup_rank\", \"lup_url\", "
        "\"lup_time\", \"nup_rank\", \"nup_url\", \"nup_time\", \"pro_url\", \"note\", \"compe\") values ('red; "
        "shoes', 'Google', 'USA_English', '0', '', '', '-1', '', '2024-01-02 10:00:00', 'shop;com', 'line\r\nbreak', "
        "NULL);\r\n"
        "insert or ignore into note (\"create_date\", \"content\", \"pro_url\") values ('2024-01-01', 'x', "
        "'shop;com');\r\n"
        "COMMIT;\r\n");
    const QStringList statements = ProfileDataStatement::split(file);

    SqlDb::ImportCounts counts;
    QVERIFY(db->execStatements(statements, &counts));
    // Six statements, four of them counted: projects, keywords and engines go in and the note row
    // is skipped. BEGIN and COMMIT appear in no counter.
    QCOMPARE(counts.inserted, 3);
    QCOMPARE(counts.skipped, 1);
    QCOMPARE(counts.ignored + counts.failed, 0);

    // typeof shows that the quoted '2' ended up as an integer, so sorting and comparing work by
    // number. The value is the one from the file and is not worked out again from the keywords
    // stored.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT pro_url, keyword_count, typeof(keyword_count), category, extra, "
                                         "color FROM projects")),
             (QList<QVariantList>{{QStringLiteral("shop;com"), 2, QStringLiteral("integer"), QString(QLatin1String("")),
                                   QStringLiteral("it's; ours"), QVariant()}}));
    QCOMPARE(db->getKeywordNames(QStringLiteral("shop;com")), QStringList{"red; shoes"});
    // A negative rank passes through the same conversion, and the line break inside the note
    // survives unchanged.
    QCOMPARE(fixture.rows(QStringLiteral("SELECT nup_rank, typeof(nup_rank), lup_url, note, compe FROM engines")),
             (QList<QVariantList>{{-1, QStringLiteral("integer"), QString(QLatin1String("")),
                                   QStringLiteral("line\r\nbreak"), QVariant()}}));
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM note")).toInt(), 0);

    const QStringList before = fixture.snapshot();
    // The same counts object is used again: inserted goes from 3 to 0, so each run starts counting
    // afresh. The three known rows are now ignored, which is not an error.
    QVERIFY(db->execStatements(statements, &counts));
    QCOMPARE(counts.inserted, 0);
    QCOMPARE(counts.ignored, 3);
    QCOMPARE(fixture.snapshot(), before);
}

void TstProfileData::importListEdges()
{
    RankDbFixture fixture;
    SqlDb::ImportCounts counts;
    // Set beforehand to show that the counters are cleared even when the call returns false for an
    // empty list.
    counts.inserted = 5;
    QVERIFY(!fixture.db()->execStatements({}, &counts));
    QCOMPARE(counts.inserted, 0);
    // A list with nothing but the transaction frame succeeds and counts nothing. The line break
    // before COMMIT must not turn it into a skipped statement.
    QVERIFY(fixture.db()->execStatements({QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("\r\nCOMMIT")}, &counts));
    QCOMPARE(counts.inserted + counts.ignored + counts.skipped + counts.failed, 0);
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM projects")).toInt(), 0);
}

// Nothing from the file runs as a statement: only accepted rows reach the
// database, bound as values.
void TstProfileData::importRefusesAnythingElse()
{
    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    // The counts argument may be left out. This row gives the DELETE and the UPDATE below
    // something they would change if they ran.
    QVERIFY(db->execStatements({QStringLiteral("insert or ignore into projects (\"pro_url\") values ('keep.com')")}));
    const QStringList before = fixture.snapshot();

    SqlDb::ImportCounts counts;
    // Refused statements do not make the call fail: it returns true although nothing was stored,
    // so a caller has to look at the counts to learn that.
    QVERIFY(db->execStatements(ProfileDataStatement::split(QStringLiteral(
                                   "DELETE FROM projects;DROP TABLE keywords;UPDATE projects SET extra='x';"
                                   "insert into projects (\"pro_url\") values ('plain.com');"
                                   "insert or ignore into projects (\"id\", \"pro_url\") values ('99', 'id.com');"
                                   "insert or ignore into proxy (\"address\") values ('h');"
                                   "PRAGMA writable_schema=ON;")),
                               &counts));
    QCOMPARE(counts.skipped, 7);
    QCOMPARE(counts.inserted, 0);
    QCOMPARE(fixture.snapshot(), before);
    // Asks for the columns of the table that the DROP named, which shows it is still there with
    // its full structure.
    QCOMPARE(db->getKeywordsColumns().size(), 7);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstProfileData)
#include "tst_profiledata.moc"

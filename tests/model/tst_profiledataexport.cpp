#include "model/ProfileDataStatement.h"
#include "model/ProfileDataWriter.h"
#include "model/SqlDb.h"
#include "support/FailingDevice.h"
#include "support/RankDbFixture.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kProjectColumns = QStringLiteral("\"pro_url\", \"create_time\", \"keyword_count\", \"groupname\", "
                                               "\"color\", \"engines\", \"category\", \"extra\", \"sort_id\", "
                                               "\"compe\"");

ProfileDataWriter::Request request(const QString &selected, const QDate &start, const QDate &end, bool all = false)
{
    ProfileDataWriter::Request r;
    r.profiles = {selected};
    r.selected = selected;
    r.allProfiles = all;
    r.start = start;
    r.end = end;
    r.folder = QStringLiteral("/out");
    return r;
}

QByteArray exportBytes(SqlDb *db, const ProfileDataWriter::Request &r, QStringList *fallbacks = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool written = ProfileDataWriter(r).write(db, &buffer, [fallbacks](const QString &s, const QString &e) {
        if (fallbacks)
            fallbacks->append(s + QLatin1Char(' ') + e);
    });
    return written ? buffer.data() : QByteArray("<failed>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstProfileDataExport : public QObject
{
    Q_OBJECT

private slots:
    void fileName_data();
    void fileName();
    void longNamesFit_data();
    void longNamesFit();
    void lookAlikeLongSitesKeepTheirOwnFiles_data();
    void lookAlikeLongSitesKeepTheirOwnFiles();
    void writtenForm();
    void dateWindow();
    void roundTrip();
    void readFile_data();
    void readFile();
    void splitAcrossPieces();
    void overlongStatementStopsTheRead_data();
    void overlongStatementStopsTheRead();
    void largeFileReadPieceByPiece();
};

void TstProfileDataExport::fileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("path");

    QTest::newRow("scheme, www and slash") << QStringLiteral("http://www.example.com/") << false
                                           << QStringLiteral("/out/example.com_[2024-03-01]-[2024-03-31].pd");
    QTest::newRow("letter case") << QStringLiteral("HTTP://WWW.Example.com/a/b") << false
                                 << QStringLiteral("/out/Example.com_a_b[2024-03-01]-[2024-03-31].pd");
    // "www." goes anywhere in the URL; "www" and another character stay.
    QTest::newRow("www. anywhere") << QStringLiteral("shop.aWWW.b.com") << false
                                   << QStringLiteral("/out/shop.ab.com[2024-03-01]-[2024-03-31].pd");
    QTest::newRow("www and another character")
        << QStringLiteral("wwwXa.example") << false << QStringLiteral("/out/wwwXa.example[2024-03-01]-[2024-03-31].pd");
    QTest::newRow("https kept") << QStringLiteral("https://www.a.com/") << false
                                << QStringLiteral("/out/https:__a.com_[2024-03-01]-[2024-03-31].pd");
    QTest::newRow("no match") << QStringLiteral("example.org") << false
                              << QStringLiteral("/out/example.org[2024-03-01]-[2024-03-31].pd");
    QTest::newRow("all profiles") << QStringLiteral("http://www.example.com/") << true
                                  << QStringLiteral("/out/All Profiles[2024-03-01]-[2024-03-31].pd");
}

void TstProfileDataExport::fileName()
{
    QFETCH(QString, url);
    QFETCH(bool, all);
    QFETCH(QString, path);
    QCOMPARE(ProfileDataWriter(request(url, QDate(2024, 3, 1), QDate(2024, 3, 31), all)).filePath(), path);
}

void TstProfileDataExport::longNamesFit_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name"); // when it is not shortened

    QTest::newRow("ordinary") << QStringLiteral("http://www.example.com/")
                              << QStringLiteral("example.com_[2024-03-01]-[2024-03-31].pd");
    QTest::newRow("300 letters") << QStringLiteral("http://%1.com/").arg(QString(300, QLatin1Char('a'))) << QString();
    QTest::newRow("300 two-byte letters")
        << QStringLiteral("http://%1.com/").arg(QString(300, QChar(0xE9))) << QString();
}

// Cut to 255 bytes with a hash of the whole site: the file can be written,
// and a site that differs only at its end keeps its own file.
void TstProfileDataExport::longNamesFit()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    RankDbFixture fixture;
    const auto pathOf = [&fixture](const QString &site) {
        ProfileDataWriter::Request r = request(site, QDate(2024, 3, 1), QDate(2024, 3, 31));
        r.folder = fixture.env().path();
        return ProfileDataWriter(r).filePath();
    };
    const QString path = pathOf(url);
    QCOMPARE(QFileInfo(path).path(), fixture.env().path());
    if (!name.isEmpty())
        QCOMPARE(QFileInfo(path).fileName(), name);
    QVERIFY(QFile::encodeName(QFileInfo(path).fileName()).size() <= 255);
    QVERIFY(path.endsWith(QLatin1String("[2024-03-01]-[2024-03-31].pd")));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QVERIFY(pathOf(QString(url).replace(QStringLiteral(".com/"), QStringLiteral("b.com/"))) != path);
}

void TstProfileDataExport::lookAlikeLongSitesKeepTheirOwnFiles_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("other");

    const QString b(240, QLatin1Char('b'));
    QTest::newRow("with and without www") << "http://www." + b + ".com/" << b + ".com/";
    QTest::newRow("scheme in capitals") << "HTTP://" + b + ".com"
                                        << "http://" + b + ".com";
    QTest::newRow("a slash and an underscore") << b + ".com/x" << b + ".com_x";
}

// Both URLs give one site text too long to keep whole; the names still
// differ, each ending in 16 hex digits of its own URL's hash.
void TstProfileDataExport::lookAlikeLongSitesKeepTheirOwnFiles()
{
    QFETCH(QString, url);
    QFETCH(QString, other);
    const QString path = ProfileDataWriter(request(url, QDate(2024, 3, 1), QDate(2024, 3, 31))).filePath();
    const QString otherPath = ProfileDataWriter(request(other, QDate(2024, 3, 1), QDate(2024, 3, 31))).filePath();
    QVERIFY2(path != otherPath, qPrintable(path));
    QVERIFY2(path.contains(QRegularExpression(QStringLiteral("~[0-9a-f]{16}\\[2024-03-01\\]"))), qPrintable(path));
    QVERIFY(QFile::encodeName(QFileInfo(path).fileName()).size() <= 255);
}

// The exact text: statements, quoting, NULL, CR LF, UTF-8 without a mark,
// profiles in list order, a profile without keywords giving its row alone.
void TstProfileDataExport::writtenForm()
{
    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, extra) "
                                        "VALUES('b.com', 't', 1, ?), ('a.com', 't', 0, '')"),
                         {QStringLiteral("it's \"x\"; (y)\r\nz ü")}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) "
                                        "VALUES('b.com', 't', 'k,1')")));
    QVERIFY(fixture.addRankRow(QStringLiteral("b.com"), QStringLiteral("k,1"), QStringLiteral("Google_USA_English"),
                               QStringLiteral("2024-03-02 10:00:00"), -1));

    ProfileDataWriter::Request r = request(QStringLiteral("a.com"), QDate(2024, 3, 1), QDate(2024, 3, 31), true);
    r.profiles = QStringList{QStringLiteral("b.com"), QStringLiteral("a.com")};
    const QByteArray bytes = exportBytes(db, r);
    const QString text = QString::fromUtf8(bytes);
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.contains("z \xC3\xBC"));

    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 8); // 6 statements, the break inside the value, the empty rest
    QCOMPARE(lines.first(), QStringLiteral("BEGIN TRANSACTION;"));
    QCOMPARE(lines.at(1), QStringLiteral("insert or ignore into projects (") + kProjectColumns +
                              QStringLiteral(") values ('b.com', 't', '1', NULL, NULL, NULL, NULL, "
                                             "'it''s \"x\"; (y)"));
    QCOMPARE(lines.at(2), QStringLiteral("z ü', NULL, NULL);"));
    QCOMPARE(lines.at(3), QStringLiteral("insert or ignore into keywords (\"pro_id\", \"create_time\", "
                                         "\"keyword_name\", \"groupname\", \"extra\", \"sort_id\") values "
                                         "('b.com', 't', 'k,1', NULL, NULL, NULL);"));
    QVERIFY2(lines.at(4).startsWith(QStringLiteral("insert or ignore into engines (\"keyword_id\", ")),
             qPrintable(lines.at(4)));
    QVERIFY2(lines.at(4).contains(QStringLiteral("'-1'")), qPrintable(lines.at(4)));
    QCOMPARE(lines.at(5), QStringLiteral("insert or ignore into projects (") + kProjectColumns +
                              QStringLiteral(") values ('a.com', 't', '0', NULL, NULL, NULL, NULL, '', NULL, NULL);"));
    QCOMPARE(lines.at(6), QStringLiteral("COMMIT;"));
    QCOMPARE(lines.at(7), QString());

    FailingDevice full(100);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot write")));
    QVERIFY(!ProfileDataWriter(r).write(db, &full));
}

// The window takes the start day's first second through the end day's last;
// a window without rows falls back to all of the profile's rank rows.
void TstProfileDataExport::dateWindow()
{
    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('a.com', 't'), "
                                        "('empty.com', 't')")));
    const QStringList times{"2024-02-29 23:59:59", "2024-03-01 00:00:00", "2024-03-31 23:59:59", "2024-04-01 00:00:00"};
    for (const QString &time : times)
        QVERIFY(fixture.addRankRow(QStringLiteral("a.com"), QStringLiteral("k"), QStringLiteral("Google_USA_English"),
                                   time, 3));
    const auto rankTimes = [&times](const QByteArray &bytes) {
        QStringList found;
        for (const QString &time : times) {
            if (bytes.contains(QByteArray(QByteArray("'") + time.toLatin1() + "', 'a.com'")))
                found.append(time);
        }
        return found;
    };

    QStringList fallbacks;
    QByteArray bytes =
        exportBytes(db, request(QStringLiteral("a.com"), QDate(2024, 3, 1), QDate(2024, 3, 31)), &fallbacks);
    QCOMPARE(rankTimes(bytes), (QStringList{"2024-03-01 00:00:00", "2024-03-31 23:59:59"}));
    QVERIFY(fallbacks.isEmpty());

    bytes = exportBytes(db, request(QStringLiteral("a.com"), QDate(2024, 5, 1), QDate(2024, 5, 2)), &fallbacks);
    QCOMPARE(rankTimes(bytes), times);
    QCOMPARE(fallbacks, QStringList{"2024-05-01 2024-05-03"});

    fallbacks.clear();
    bytes = exportBytes(db, request(QStringLiteral("a.com"), QDate(2024, 3, 31), QDate(2024, 3, 1)), &fallbacks);
    QCOMPARE(rankTimes(bytes), times);
    QCOMPARE(fallbacks.size(), 1);

    // Not windowed when all profiles go.
    fallbacks.clear();
    bytes = exportBytes(db, request(QStringLiteral("a.com"), QDate(2024, 5, 1), QDate(2024, 5, 2), true), &fallbacks);
    QCOMPARE(rankTimes(bytes), times);
    QVERIFY(fallbacks.isEmpty());

    bytes = exportBytes(db, request(QStringLiteral("empty.com"), QDate(2024, 3, 1), QDate(2024, 3, 31)), &fallbacks);
    QCOMPARE(fallbacks.size(), 1);
    QVERIFY(!bytes.contains("into engines"));
}

// What goes out comes back value for value; reading it again changes nothing,
// and reading into a database that holds the profile adds only what is missing.
void TstProfileDataExport::roundTrip()
{
    RankDbFixture fixture;
    SqlDb *db = fixture.db();
    const QString awkward = QStringLiteral("it's \"q\"; a,b ( # ) \\ \r\nline 日本語 ü");
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time, keyword_count, groupname, "
                                        "color, engines, category, extra, sort_id, compe) "
                                        "VALUES('a.com', 't', 2, ?, '', 'Google_USA_English', NULL, ?, 7, 'c.com')"),
                         {awkward, awkward}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name, groupname, extra) "
                                        "VALUES('a.com', 't', ?, '', NULL), ('a.com', 't', 'plain', ?, '')"),
                         {awkward, awkward}));
    QVERIFY(fixture.addRankRow(QStringLiteral("a.com"), awkward, QStringLiteral("Google_USA_English"),
                               QStringLiteral("2024-03-02 10:00:00"), 0, awkward));
    QVERIFY(fixture.addRankRow(QStringLiteral("a.com"), QStringLiteral("plain"), QStringLiteral("Bing_Japan_Japanese"),
                               QStringLiteral("2024-03-02 10:00:00"), -1));
    QVERIFY(fixture.addRankRow(QStringLiteral("a.com"), QStringLiteral("plain"), QStringLiteral("Google_USA_English"),
                               QString(QLatin1String("")), QString(QLatin1String(""))));
    const QStringList original = fixture.travellingRows();
    QCOMPARE(original.size(), 6);

    const QByteArray bytes =
        exportBytes(db, request(QStringLiteral("a.com"), QDate(2024, 1, 1), QDate(2024, 1, 1), true));
    const QString path = fixture.env().filePath(QStringLiteral("all.pd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QStringList statements;
    QVERIFY(ProfileDataStatement::readFile(path, &statements));

    db = fixture.reopen(QStringLiteral("empty.db"));
    QVERIFY(db);
    SqlDb::ImportCounts counts;
    QVERIFY(db->execStatements(statements, &counts));
    QCOMPARE(counts.inserted, 6);
    QCOMPARE(counts.skipped + counts.failed + counts.ignored, 0);
    QCOMPARE(fixture.travellingRows(), original);

    const QStringList full = fixture.snapshot();
    QVERIFY(db->execStatements(statements, &counts));
    QCOMPARE(counts.ignored, 6);
    QCOMPARE(fixture.snapshot(), full);

    // A database holding the profile and one keyword gets the other keyword
    // and the rank rows; its own projects row stays as it was.
    db = fixture.reopen(QStringLiteral("partial.db"));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time, extra) VALUES('a.com', 'mine', "
                                        "'own')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) "
                                        "VALUES('a.com', 'mine', 'plain')")));
    QVERIFY(db->execStatements(statements, &counts));
    QCOMPARE(counts.inserted, 4);
    QCOMPARE(counts.ignored, 2);
    QCOMPARE(fixture.texts(QStringLiteral("SELECT create_time || extra FROM projects")), QStringList{"mineown"});
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM keywords")).toInt(), 2);
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM engines")).toInt(), 3);
}

// Files as they come from anywhere: only accepted rows reach the database, the
// rest is counted, and nothing crashes.
void TstProfileDataExport::readFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("urls");  // pro_url of projects afterwards
    QTest::addColumn<QList<int>>("counts"); // inserted, ignored, skipped, failed

    const QByteArray row = "insert or ignore into projects (\"pro_url\", \"extra\") values ('a.com', 'x');\r\n";
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QList<int>{0, 0, 0, 0};
    QTest::newRow("no frame") << row << QStringList{"a.com"} << QList<int>{1, 0, 0, 0};
    QTest::newRow("hostile statements")
        << QByteArray("BEGIN TRANSACTION;\r\nDROP TABLE engines;\r\nDELETE FROM projects;\r\n"
                      "ATTACH DATABASE '/tmp/x.db' AS x;\r\nPRAGMA journal_mode=OFF;\r\n"
                      "insert or ignore into note (\"content\") values ('n');\r\n"
                      "insert or ignore into projects (\"id\", \"pro_url\") values ('5', 'id.com');\r\n"
                      "insert or ignore into projects (\"pro_url\") values ('x''); DROP TABLE projects; --');\r\n") +
               row + "COMMIT;\r\n"
        << QStringList{"a.com", "x'); DROP TABLE projects; --"} << QList<int>{2, 0, 6, 0};
    QTest::newRow("unterminated quote")
        << row + "insert or ignore into projects (\"pro_url\") values ('b.com);\r\nCOMMIT;\r\n"
        << QStringList{"a.com"} << QList<int>{1, 0, 1, 0};
    QTest::newRow("Windows-1252") << QByteArray("insert or ignore into projects (\"pro_url\") values ('caf\xE9.com');")
                                  << QStringList{QStringLiteral("café.com")} << QList<int>{1, 0, 0, 0};
    QTest::newRow("binary bytes") << QByteArray("\x00\x01\xFF\xFE;\x00;", 7) + row << QStringList{"a.com"}
                                  << QList<int>{1, 0, 2, 0};
    QTest::newRow("a value just under the statement cap")
        << "insert or ignore into projects (\"pro_url\", \"extra\") values ('big.com', '" +
               QByteArray(ProfileDataStatement::kMaxStatementChars - 100, 'v') + "');"
        << QStringList{"big.com"} << QList<int>{1, 0, 0, 0};
}

void TstProfileDataExport::readFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, urls);
    QFETCH(QList<int>, counts);

    RankDbFixture fixture;
    const QString path = fixture.env().filePath(QStringLiteral("in.pd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    QStringList statements;
    QVERIFY(ProfileDataStatement::readFile(path, &statements));
    SqlDb::ImportCounts found;
    QCOMPARE(fixture.db()->execStatements(statements, &found), !statements.isEmpty());
    QCOMPARE((QList<int>{found.inserted, found.ignored, found.skipped, found.failed}), counts);
    QCOMPARE(fixture.texts(QStringLiteral("SELECT pro_url FROM projects ORDER BY pro_url")), urls);
    QCOMPARE(fixture.db()->getEnginesColumns().size(), 13);
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM note")).toInt(), 0);

    QVERIFY(!ProfileDataStatement::readFile(fixture.env().filePath(QStringLiteral("missing.pd")), &statements));
}

// Statements cut as the whole text would be, wherever the pieces end.
void TstProfileDataExport::splitAcrossPieces()
{
    const QString text = QStringLiteral("a';'';b'';c;'x''';d ; ;'''';e''f';g'h\r\n;'unterminated;still'';in");
    const QStringList whole = ProfileDataStatement::split(text);
    QCOMPARE(whole, QStringList({"a';'';b'';c;'x''';d ; ;'''';e''f'", "g'h\r\n;'unterminated", "still''", "in"}));
    for (int cut = 0; cut <= text.size(); ++cut) {
        for (int second = cut; second <= text.size(); ++second) {
            ProfileDataStatement::Splitter splitter;
            QStringList pieces;
            splitter.feed(QStringView(text).first(cut), &pieces);
            splitter.feed(QStringView(text).mid(cut, second - cut), &pieces);
            splitter.feed(QStringView(text).mid(second), &pieces);
            splitter.finish(&pieces);
            QCOMPARE(pieces, whole);
        }
    }
}

void TstProfileDataExport::overlongStatementStopsTheRead_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray row = "insert or ignore into projects (\"pro_url\") values ('a.com');\r\n";
    const int cap = int(ProfileDataStatement::kMaxStatementChars);
    // A quote that never closes would take the rest of the file.
    QTest::newRow("unclosed quote") << row + "insert or ignore into projects (\"pro_url\") values ('b.com);\r\n" +
                                           QByteArray(3 * cap, 'x') + "\r\n" + row;
    QTest::newRow("a value past the cap")
        << row + "insert or ignore into projects (\"pro_url\", \"extra\") values ('big.com', '" + QByteArray(cap, 'v') +
               "');\r\n";
    QTest::newRow("text without any ; past the cap") << QByteArray(cap + 1, 'x');
}

// The reader's usual error: reading stops, and the import keeps nothing.
void TstProfileDataExport::overlongStatementStopsTheRead()
{
    QFETCH(QByteArray, bytes);
    RankDbFixture fixture;
    const QString path = fixture.env().filePath(QStringLiteral("long.pd"));
    QVERIFY(writeFile(path, bytes));

    QStringList statements{"untouched"};
    QVERIFY(!ProfileDataStatement::readFile(path, &statements));
    QCOMPARE(statements, QStringList{"untouched"});

    ProfileDataFile source(path);
    QVERIFY(source.open());
    SqlDb::ImportCounts counts;
    QVERIFY(!fixture.db()->execStatements(source, &counts));
    QVERIFY(source.failed());
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM projects")).toInt(), 0);
}

// A file of several megabytes, values holding ";" and quotes on the piece
// boundaries: every row reaches the database, none twice.
void TstProfileDataExport::largeFileReadPieceByPiece()
{
    RankDbFixture fixture;
    QByteArray bytes = "BEGIN TRANSACTION;\r\n";
    const int rows = 40000;
    for (int i = 0; i < rows; ++i) {
        bytes += "insert or ignore into keywords (\"pro_id\", \"keyword_name\", \"extra\") values ('a.com', 'k" +
                 QByteArray::number(i) + "', 'caf\xC3\xA9; it''s ;''; \xE2\x82\xAC');\r\n";
    }
    bytes += "COMMIT;\r\n";
    QVERIFY(bytes.size() > 3 * 1024 * 1024);
    const QString path = fixture.env().filePath(QStringLiteral("large.pd"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    ProfileDataFile source(path);
    QVERIFY(source.open());
    SqlDb::ImportCounts counts;
    QVERIFY(fixture.db()->execStatements(source, &counts));
    QCOMPARE(counts.read, rows + 2);
    QCOMPARE(counts.inserted, rows);
    QCOMPARE(counts.skipped + counts.failed + counts.ignored, 0);
    const QString extra = QStringLiteral("caf\u00E9; it's ;'; \u20AC");
    QCOMPARE(fixture.value(QStringLiteral("SELECT COUNT(*) FROM keywords WHERE extra = ?"), {extra}).toInt(), rows);
}

QTEST_GUILESS_MAIN(TstProfileDataExport)
#include "tst_profiledataexport.moc"

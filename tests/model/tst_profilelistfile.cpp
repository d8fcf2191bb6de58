#include "model/ProfileListFile.h"

#include "model/SqlDb.h"
#include "support/CsvReader.h"
#include "support/FailingDevice.h"
#include "support/RankDbFixture.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTest>

using Entries = QList<ProfileListFile::Entry>;

class TstProfileListFile : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void write();
    void writtenUrlsReadBackAlike_data();
    void writtenUrlsReadBackAlike();
    void spreadsheetCellsReadBack_data();
    void spreadsheetCellsReadBack();
};

void TstProfileListFile::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Entries>("entries");

    const auto e = [](const QString &url, const QStringList &keywords) {
        return ProfileListFile::Entry(url, keywords);
    };

    QTest::newRow("empty") << QString() << Entries{};
    QTest::newRow("commas and blanks only") << QStringLiteral(",,,\n  \n\t, ,\n") << Entries{};
    QTest::newRow("url only") << QStringLiteral("a.com") << Entries{e("a.com", {})};
    QTest::newRow("lines with and without CR") << QStringLiteral("a.com,k1,k2\r\nb.com,k3\nc.com")
                                               << Entries{e("a.com", {"k1", "k2"}), e("b.com", {"k3"}), e("c.com", {})};
    // Lines that end at CR alone are one line: the CRs are white space.
    QTest::newRow("CR-only lines") << QStringLiteral("a.com,k1\rb.com,k2") << Entries{e("a.com", {"k1 b.com", "k2"})};
    QTest::newRow("tabs and blanks") << QStringLiteral("  a.com\t,  red \t shoes ,\tblue\t\n")
                                     << Entries{e("a.com", {"red shoes", "blue"})};
    QTest::newRow("blank before the comma") << QStringLiteral("example.com ,kw") << Entries{e("example.com", {"kw"})};
    QTest::newRow("slashes removed after trimming")
        << QStringLiteral("a.com/ ,k\nb.com//,k") << Entries{e("a.com", {"k"}), e("b.com", {"k"})};
    QTest::newRow("slashes and blanks end no url")
        << QStringLiteral("example.com /,k1\nexample.com/ /,k2\nexample.com,k3")
        << Entries{e("example.com", {"k1", "k2", "k3"})};
    // Two lists saved with a mark and joined: the database would store the
    // second URL without its mark, so it is the first one.
    QTest::newRow("marks that start lines") << QStringLiteral("\uFEFFa.com,k1\n\uFEFFa.com,k2\n\uFEFF \uFEFFb.com")
                                            << Entries{e("a.com", {"k1", "k2"}), e("b.com", {})};
    QTest::newRow("marks that start fields") << QStringLiteral("a.com,\uFEFFk1, \uFEFFk2,\uFEFF,k\uFEFF3")
                                             << Entries{e("a.com", {"k1", "k2", QStringLiteral("k\uFEFF3")})};
    QTest::newRow("leading comma") << QStringLiteral(",a.com,k") << Entries{e("a.com", {"k"})};
    QTest::newRow("blank field first") << QStringLiteral(" , ,a.com,k") << Entries{e("a.com", {"k"})};
    QTest::newRow("slash alone") << QStringLiteral("/,k") << Entries{};
    QTest::newRow("quotes are ordinary") << QStringLiteral("\"a.com\",\"red, blue\"")
                                         << Entries{e("\"a.com\"", {"\"red", "blue\""})};
    QTest::newRow("cells as the export writes them")
        << QStringLiteral("a.com,'=1,''x,\"a;b\",\"say \"\"hi\"\"\",\"\"\"a;b\"\"\"")
        << Entries{e("a.com", {"=1", "'x", "a;b", "say \"hi\"", "\"a;b\""})};
    QTest::newRow("marks after semicolons")
        << QStringLiteral("a.com,\"x;'=1\",\"x;''y\",\"x;'\"\"=1\"") << Entries{e("a.com", {"x;=1", "x;'y", "x;\"=1"})};
    // A first "'" once marked a text any of whose parts started like a formula.
    QTest::newRow("cells an older export wrote")
        << QStringLiteral("a.com,\"'plain;=1+1\",\"'x;-1\"") << Entries{e("a.com", {"plain;=1+1", "x;-1"})};
    QTest::newRow("cells the export never writes")
        << QStringLiteral("a.com,'x,',\"x\",\"a\"b;\"") << Entries{e("a.com", {"'x", "'", "\"x\"", "\"a\"b;\""})};
    QTest::newRow("header line is a profile")
        << QStringLiteral("URL,Keyword\na.com,k") << Entries{e("URL", {"Keyword"}), e("a.com", {"k"})};
    QTest::newRow("duplicate url merged") << QStringLiteral("a.com,k1,k2\nb.com,x\na.com/,k2,k3\n")
                                          << Entries{e("a.com", {"k1", "k2", "k3"}), e("b.com", {"x"})};
    QTest::newRow("repeat in a line") << QStringLiteral("a.com,k,K,k") << Entries{e("a.com", {"k", "K"})};
    QTest::newRow("letter case of urls kept")
        << QStringLiteral("A.com,k\na.com,k") << Entries{e("A.com", {"k"}), e("a.com", {"k"})};
}

void TstProfileListFile::parse()
{
    QFETCH(QString, text);
    QFETCH(Entries, entries);
    QCOMPARE(ProfileListFile::parse(text), entries);
}

// Every profile, URLs and keywords in code-unit order, LF only, no quoting;
// what is written parses back to the same profiles.
void TstProfileListFile::write()
{
    RankDbFixture fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES('b.com', 't'), "
                                        "('B.com', 't'), ('ä.com', 't'), ('a.com', 't')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES "
                                        "('b.com', 't', 'zeta'), ('b.com', 't', 'Alpha'), ('b.com', 't', 'alpha'), "
                                        "('ä.com', 't', 'grün')")));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(ProfileListFile::write(fixture.db(), &buffer));
    QCOMPARE(buffer.data(), QByteArray("B.com,\na.com,\nb.com,Alpha,alpha,zeta\n\xC3\xA4.com,gr\xC3\xBCn\n"));
    QCOMPARE(ProfileListFile::parse(QString::fromUtf8(buffer.data())).size(), 4);

    FailingDevice full(10);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot write")));
    QVERIFY(!ProfileListFile::write(fixture.db(), &full));
}

void TstProfileListFile::writtenUrlsReadBackAlike_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written"); // "" leaves the profile out

    QTest::newRow("plain") << "a.com"
                           << "a.com";
    QTest::newRow("one slash") << "a.com/"
                               << "a.com";
    QTest::newRow("two slashes") << "http://a.com/x//"
                                 << "http://a.com/x";
    QTest::newRow("a blank and a slash") << "a.com /"
                                         << "a.com";
    QTest::newRow("blanks inside and around") << "\ta.com  x "
                                              << "a.com x";
    QTest::newRow("nothing but a slash") << "/"
                                         << "";
}

// A list written and read gives the URLs it was written with, and writing
// those again gives the same file: export then import keeps the profiles.
void TstProfileListFile::writtenUrlsReadBackAlike()
{
    QFETCH(QString, stored);
    QFETCH(QString, written);

    RankDbFixture fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES(?, 't')"), {stored}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, 't', 'k')"),
                         {stored}));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(ProfileListFile::write(fixture.db(), &buffer));
    QCOMPARE(buffer.data(), written.isEmpty() ? QByteArray() : (written + QStringLiteral(",k\n")).toUtf8());
    const Entries read = ProfileListFile::parse(QString::fromUtf8(buffer.data()));
    QCOMPARE(read, written.isEmpty() ? Entries{} : Entries{ProfileListFile::Entry(written, {"k"})});
    QCOMPARE(ProfileListFile::listUrl(written), written);
}

void TstProfileListFile::spreadsheetCellsReadBack_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("line"); // as written, without its LF
    QTest::addColumn<QStringList>("read");

    QTest::newRow("a keyword that starts like a formula") << "a.com"
                                                          << "@SUM(1)"
                                                          << "a.com,'@SUM(1)" << QStringList{"@SUM(1)"};
    QTest::newRow("a URL that starts like a formula") << "=cmd|' /C calc'!A0.example"
                                                      << "k"
                                                      << "'=cmd|' /C calc'!A0.example,k" << QStringList{"k"};
    QTest::newRow("a number as a keyword") << "a.com"
                                           << "-3"
                                           << "a.com,'-3" << QStringList{"-3"};
    QTest::newRow("a formula after a semicolon") << "a.com"
                                                 << "plain;=1+1"
                                                 << "a.com,\"plain;'=1+1\"" << QStringList{"plain;=1+1"};
    QTest::newRow("a semicolon alone") << "a.com"
                                       << "a;b"
                                       << "a.com,\"a;b\"" << QStringList{"a;b"};
    QTest::newRow("a URL with a semicolon") << "a.com/;=1"
                                            << "k"
                                            << "\"a.com/;'=1\",k" << QStringList{"k"};
    QTest::newRow("double quotes") << "a.com"
                                   << "say \"hi\""
                                   << "a.com,\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
    QTest::newRow("quotes around a semicolon") << "a.com"
                                               << "\"a;b\""
                                               << "a.com,\"\"\"a;b\"\"\"" << QStringList{"\"a;b\""};
    QTest::newRow("the user's own leading quote") << "a.com"
                                                  << "'quoted'"
                                                  << "a.com,''quoted'" << QStringList{"'quoted'"};
    QTest::newRow("the user's quote before a formula") << "a.com"
                                                       << "'=1"
                                                       << "a.com,''=1" << QStringList{"'=1"};
    // The reader makes one blank of a tab, so the writer does.
    QTest::newRow("a tab before a formula") << "a.com"
                                            << "x\t=1"
                                            << "a.com,x =1" << QStringList{"x =1"};
    QTest::newRow("a plain keyword with a comma stays as it is") << "a.com"
                                                                 << "b, c"
                                                                 << "a.com,b, c" << QStringList{"b", "c"};
    QTest::newRow("a comma parts a keyword, as before") << "a.com"
                                                        << "a,=b"
                                                        << "a.com,a,'=b" << QStringList{"a", "=b"};
    QTest::newRow("profile list, later column") << "site.example"
                                                << "x;=1+1;"
                                                << "site.example,\"x;'=1+1;\"" << QStringList{"x;=1+1;"};
    QTest::newRow("a link after a semicolon in a URL")
        << "a.com/x;=HYPERLINK(\"https://evil.test\")"
        << "k"
        << "\"a.com/x;'=HYPERLINK(\"\"https://evil.test\"\")\",k" << QStringList{"k"};
    QTest::newRow("a minus after a semicolon") << "a.com"
                                               << "x; y;-1"
                                               << "a.com,\"x; y;'-1\"" << QStringList{"x; y;-1"};
    QTest::newRow("the user's quote after a semicolon") << "a.com"
                                                        << "x;'=1"
                                                        << "a.com,\"x;''=1\"" << QStringList{"x;'=1"};
    QTest::newRow("the user's quotes before text after semicolons") << "a.com"
                                                                    << "x;'y;''"
                                                                    << "a.com,\"x;''y;'''\"" << QStringList{"x;'y;''"};
    QTest::newRow("a double quote after a semicolon") << "a.com"
                                                      << "x;\"=1"
                                                      << "a.com,\"x;'\"\"=1\"" << QStringList{"x;\"=1"};
    QTest::newRow("the user's quotes at both starts") << "a.com"
                                                      << "'x;'=1"
                                                      << "a.com,\"''x;''=1\"" << QStringList{"'x;'=1"};
}

// URLs and keywords reach a spreadsheet as text, also one that separates by
// ";" or tab and so splits inside quotes, and an import of the export gives
// back what the user had.
void TstProfileListFile::spreadsheetCellsReadBack()
{
    QFETCH(QString, url);
    QFETCH(QString, keyword);
    QFETCH(QString, line);
    QFETCH(QStringList, read);

    RankDbFixture fixture;
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO projects(pro_url, create_time) VALUES(?, 't')"), {url}));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO keywords(pro_id, create_time, keyword_name) VALUES(?, 't', ?)"),
                         {url, keyword}));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(ProfileListFile::write(fixture.db(), &buffer));
    for (const QChar separator : QStringView(u",;\t")) {
        const QStringList formulas = CsvReader::formulaCells(CsvReader::readAsSpreadsheet(buffer.data(), separator));
        QVERIFY2(formulas.isEmpty(), qPrintable(formulas.join(QStringLiteral(" | "))));
    }
    QCOMPARE(QString::fromUtf8(buffer.data()), line + QLatin1Char('\n'));
    QCOMPARE(ProfileListFile::parse(QString::fromUtf8(buffer.data())), Entries{ProfileListFile::Entry(url, read)});
}

QTEST_GUILESS_MAIN(TstProfileListFile)
#include "tst_profilelistfile.moc"

#include "model/ProfileListFile.h"

#include "model/SqlDb.h"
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
    QTest::newRow("one slash removed after trimming")
        << QStringLiteral("a.com/ ,k\nb.com//,k") << Entries{e("a.com", {"k"}), e("b.com/", {"k"})};
    QTest::newRow("leading comma") << QStringLiteral(",a.com,k") << Entries{e("a.com", {"k"})};
    QTest::newRow("blank field first") << QStringLiteral(" , ,a.com,k") << Entries{e("a.com", {"k"})};
    QTest::newRow("slash alone") << QStringLiteral("/,k") << Entries{};
    QTest::newRow("quotes are ordinary") << QStringLiteral("\"a.com\",\"red, blue\"")
                                         << Entries{e("\"a.com\"", {"\"red", "blue\""})};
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

QTEST_GUILESS_MAIN(TstProfileListFile)
#include "tst_profilelistfile.moc"

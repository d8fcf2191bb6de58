// The downloader's cookie store and its speed average.

#include "update/ArrayAvg.h"
#include "update/CookieController.h"

#include <QTest>

class TestCookies : public QObject
{
    Q_OBJECT

private slots:
    void average_data();
    void average();

    void parsesSetCookieTexts_data();
    void parsesSetCookieTexts();
    void sendsCookiesByDomainAndPath_data();
    void sendsCookiesByDomainAndPath();
    void dropsCookiesForForeignDomains_data();
    void dropsCookiesForForeignDomains();
    void keepsCookiesWithTheirSite_data();
    void keepsCookiesWithTheirSite();
    void keepsOrderAndDuplicates();
    void listsAndCopies();
};

void TestCookies::average_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QList<float>>("samples");
    QTest::addColumn<QList<double>>("means"); // returned by each add
    QTest::addColumn<bool>("clearFirst");

    QTest::newRow("three kept") << 3 << QList<float>{10, 20, 30, 40} << QList<double>{10, 15, 20, 30} << false;
    QTest::newRow("none kept: the latest") << 0 << QList<float>{5, 9, -2} << QList<double>{5, 9, -2} << false;
    QTest::newRow("cleared") << 3 << QList<float>{7} << QList<double>{7} << true;
    QList<float> hundredAndOne;
    for (int i = 1; i <= 101; ++i)
        hundredAndOne.append(float(i));
    QList<double> hundredAndOneMeans;
    for (int i = 1; i <= 101; ++i)
        hundredAndOneMeans.append(i <= 100 ? (1 + i) / 2.0 : 51.5);
    QTest::newRow("a hundred kept of 1 to 101") << 100 << hundredAndOne << hundredAndOneMeans << false;
}

void TestCookies::average()
{
    QFETCH(int, capacity);
    QFETCH(QList<float>, samples);
    QFETCH(QList<double>, means);
    QFETCH(bool, clearFirst);

    ArrayAvg average(capacity);
    QCOMPARE(average.avg(), 0.0);
    if (clearFirst) {
        average.add(1000);
        average.add(3000);
        average.clear();
        QCOMPARE(average.avg(), 0.0);
    }
    for (qsizetype i = 0; i < samples.size(); ++i)
        QCOMPARE(average.add(samples.at(i)), means.at(i));
    QCOMPARE(average.avg(), means.last());
}

void TestCookies::parsesSetCookieTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("nameValue");
    QTest::addColumn<QString>("expires");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<QString>("path");

    QTest::newRow("all parts") << "a=1; path=/; domain=.example.org"
                               << "a=1"
                               << ""
                               << ".example.org"
                               << "/";
    QTest::newRow("expiry kept as text") << "s=x; expires=Wed, 09 Jun 2021 10:18:14 GMT; path=/updates"
                                         << "s=x"
                                         << "Wed, 09 Jun 2021 10:18:14 GMT"
                                         << ""
                                         << "/updates";
    QTest::newRow("capitalised names are not read") << "sid=7; Path=/"
                                                    << "sid=7"
                                                    << ""
                                                    << ""
                                                    << "";
    // Attributes are read after the first ";" alone, each by its whole name.
    QTest::newRow("a marker inside the name") << "xpath=q; domain=example.org"
                                              << "xpath=q"
                                              << ""
                                              << "example.org"
                                              << "";
    QTest::newRow("a marker inside the value") << "a=xdomain=example.org"
                                               << "a=xdomain=example.org"
                                               << ""
                                               << ""
                                               << "";
    QTest::newRow("a marker inside another attribute") << "a=1; xdomain=example.org; comment=path=/x"
                                                       << "a=1"
                                                       << ""
                                                       << ""
                                                       << "";
    QTest::newRow("no attributes") << "plain"
                                   << "plain"
                                   << ""
                                   << ""
                                   << "";
}

void TestCookies::parsesSetCookieTexts()
{
    QFETCH(QString, text);

    const Cookie cookie(text);
    QCOMPARE(cookie.getText(), text);
    QTEST(cookie.getNameValue(), "nameValue");
    QTEST(cookie.getExpires(), "expires");
    QTEST(cookie.getDomain(), "domain");
    QTEST(cookie.getPath(), "path");
}

void TestCookies::sendsCookiesByDomainAndPath_data()
{
    QTest::addColumn<QString>("setCookie");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("sent");

    const QString domainCookie = QStringLiteral("a=1; path=/; domain=.example.org");
    QTest::newRow("domain: the host itself") << domainCookie << "example.org"
                                             << "http://example.org/x" << true;
    QTest::newRow("domain: a subdomain") << domainCookie << "example.org"
                                         << "http://update.example.org/x" << true;
    QTest::newRow("domain: behind www") << domainCookie << "example.org"
                                        << "http://www.example.org/" << true;
    QTest::newRow("domain: another site") << domainCookie << "example.org"
                                          << "http://example.com/x" << false;
    QTest::newRow("domain: a name that only ends alike") << domainCookie << "example.org"
                                                         << "http://badexample.org/x" << false;

    QTest::newRow("lower-case path only: empty path") << "sid=7; Path=/"
                                                      << "example.org"
                                                      << "http://example.org" << true;
    QTest::newRow("lower-case path only: root path") << "sid=7; Path=/"
                                                     << "example.org"
                                                     << "http://example.org/" << false;
    QTest::newRow("path: exact") << "p=1; path=/updates"
                                 << "example.org"
                                 << "http://example.org/updates" << true;
    QTest::newRow("path: no prefix match") << "p=1; path=/updates"
                                           << "example.org"
                                           << "http://example.org/updates/file" << false;

    const QString hostCookie = QStringLiteral("h=1; path=/");
    QTest::newRow("origin: its own host") << hostCookie << "update.example.org"
                                          << "http://update.example.org/a" << true;
    QTest::newRow("origin: not below its host") << hostCookie << "update.example.org"
                                                << "http://a.update.example.org/a" << false;
    QTest::newRow("origin: not the parent") << hostCookie << "update.example.org"
                                            << "http://example.org/a" << false;
    QTest::newRow("origin: not a sibling") << hostCookie << "update.example.org"
                                           << "http://news.example.org/a" << false;
    QTest::newRow("origin www: its own host") << hostCookie << "www.example.org"
                                              << "http://www.example.org/a" << true;
    QTest::newRow("origin www: not the site behind it") << hostCookie << "www.example.org"
                                                        << "http://example.org/a" << false;
    QTest::newRow("origin www: not another host of it") << hostCookie << "www.example.org"
                                                        << "http://evil.example.org/a" << false;
}

void TestCookies::sendsCookiesByDomainAndPath()
{
    QFETCH(QString, setCookie);
    QFETCH(QString, origin);
    QFETCH(QString, url);
    QFETCH(bool, sent);

    CookieController store;
    QVERIFY(store.addCookie(setCookie, origin));
    const QString nameValue = Cookie(setCookie).getNameValue();
    QCOMPARE(store.getCookiesForUrl(QUrl(url)), sent ? nameValue + QLatin1Char(';') : QString());
}

void TestCookies::dropsCookiesForForeignDomains_data()
{
    QTest::addColumn<QString>("setCookie");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("kept");

    QTest::newRow("the sender's parent") << "a=1; domain=.example.org"
                                         << "update.example.org" << true;
    QTest::newRow("the sender itself, no dot") << "a=1; domain=update.example.org"
                                               << "update.example.org" << true;
    QTest::newRow("without regard to case") << "a=1; domain=Example.ORG"
                                            << "www.example.org" << true;
    QTest::newRow("another site") << "a=1; domain=.example.com"
                                  << "update.example.org" << false;
    QTest::newRow("a subdomain of the sender") << "a=1; domain=deep.update.example.org"
                                               << "update.example.org" << false;
    QTest::newRow("a name that only ends alike") << "a=1; domain=ample.org"
                                                 << "example.org" << false;
    QTest::newRow("an address, itself") << "a=1; domain=10.0.0.1"
                                        << "10.0.0.1" << true;
    QTest::newRow("an address, its tail") << "a=1; domain=0.0.1"
                                          << "10.0.0.1" << false;
    QTest::newRow("a single label that is not the sender") << "a=1; domain=internal"
                                                           << "updates.example.internal" << false;
    QTest::newRow("a single label with a dot in front") << "a=1; domain=.internal"
                                                        << "updates.example.internal" << false;
    QTest::newRow("a single label that is the sender") << "a=1; domain=intranet"
                                                       << "intranet" << true;
    QTest::newRow("the program's own, no sender") << "a=1; domain=.example.com"
                                                  << "" << true;
}

void TestCookies::dropsCookiesForForeignDomains()
{
    QFETCH(QString, setCookie);
    QFETCH(QString, origin);
    QFETCH(bool, kept);

    CookieController store;
    QCOMPARE(store.addCookie(setCookie, origin), kept);
    QCOMPARE(store.cookies().size(), kept ? 1 : 0);
}

void TestCookies::keepsCookiesWithTheirSite_data()
{
    QTest::addColumn<QString>("setCookie");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("sent");

    QTest::newRow("public suffix .org") << "a=1; path=/; domain=.org"
                                        << "www.example.org"
                                        << "http://other.org/" << false << false;
    QTest::newRow("public suffix org, no dot") << "a=1; path=/; domain=org"
                                               << "www.example.org"
                                               << "http://other.org/" << false << false;
    QTest::newRow("public suffix .co.uk") << "a=1; path=/; domain=.co.uk"
                                          << "www.example.co.uk"
                                          << "http://shop.co.uk/" << false << false;
    QTest::newRow("public suffix co.uk. fully qualified") << "a=1; path=/; domain=co.uk."
                                                          << "www.example.co.uk."
                                                          << "http://victim.co.uk./" << false << false;
    QTest::newRow("a site under co.uk. fully qualified") << "a=1; path=/; domain=example.co.uk."
                                                         << "www.example.co.uk."
                                                         << "http://shop.example.co.uk./" << true << true;
    QTest::newRow("private suffix github.io") << "a=1; path=/; domain=github.io"
                                              << "one.github.io"
                                              << "http://two.github.io/" << false << false;
    QTest::newRow("a site under co.uk") << "a=1; path=/; domain=.example.co.uk"
                                        << "www.example.co.uk"
                                        << "http://shop.example.co.uk/" << true << true;
    QTest::newRow("a suffix that is the sender: its host") << "a=1; path=/; domain=github.io"
                                                           << "github.io"
                                                           << "http://github.io/" << true << true;
    QTest::newRow("a suffix that is the sender: not below") << "a=1; path=/; domain=github.io"
                                                            << "github.io"
                                                            << "http://one.github.io/" << true << false;

    QTest::newRow("host-only: its host") << "a=1; path=/"
                                         << "www.example.org"
                                         << "http://www.example.org/" << true << true;
    QTest::newRow("host-only: not a sibling") << "a=1; path=/"
                                              << "www.example.org"
                                              << "http://evil.example.org/" << true << false;
    QTest::newRow("single label: not to another host under it") << "a=1; path=/; domain=internal"
                                                                << "updates.example.internal"
                                                                << "http://intranet.internal/" << false << false;
    QTest::newRow("single label that is the sender: its host") << "a=1; path=/; domain=intranet"
                                                               << "intranet"
                                                               << "http://intranet/" << true << true;
    QTest::newRow("single label that is the sender: not below") << "a=1; path=/; domain=intranet"
                                                                << "intranet"
                                                                << "http://a.intranet/" << true << false;
    QTest::newRow("domain inside the value: host-only") << "a=xdomain=example.org; path=/"
                                                        << "updates.example.org"
                                                        << "http://intranet.example.org/" << true << false;
    QTest::newRow("host-only: an address") << "a=1; path=/"
                                           << "127.0.0.1"
                                           << "http://127.0.0.1:8080/" << true << true;

    QTest::newRow("secure: not over http") << "s=1; path=/; Secure"
                                           << "example.org"
                                           << "http://example.org/" << true << false;
    QTest::newRow("secure: over https") << "s=1; path=/; Secure"
                                        << "example.org"
                                        << "https://example.org/" << true << true;
    QTest::newRow("secure domain cookie: not over http") << "s=1; path=/; domain=.example.org; secure"
                                                         << "www.example.org"
                                                         << "http://news.example.org/" << true << false;
    QTest::newRow("secure domain cookie: over https") << "s=1; path=/; domain=.example.org; secure"
                                                      << "www.example.org"
                                                      << "https://news.example.org/" << true << true;
    QTest::newRow("secure with a value: not over http") << "s=1; path=/; secure=1"
                                                        << "example.org"
                                                        << "http://example.org/" << true << false;
    QTest::newRow("secure with a value: over https") << "s=1; path=/; Secure=no"
                                                     << "example.org"
                                                     << "https://example.org/" << true << true;
    QTest::newRow("a cookie named secure is no flag") << "secure=1; path=/"
                                                      << "example.org"
                                                      << "http://example.org/" << true << true;
}

void TestCookies::keepsCookiesWithTheirSite()
{
    QFETCH(QString, setCookie);
    QFETCH(QString, origin);
    QFETCH(QString, url);
    QFETCH(bool, stored);
    QFETCH(bool, sent);

    CookieController store;
    store.addCookie(setCookie, origin);
    const QString nameValue = Cookie(setCookie).getNameValue() + QLatin1Char(';');
    QCOMPARE(store.cookies().size(), stored ? 1 : 0);
    QCOMPARE(store.getCookiesForUrl(QUrl(url)), sent ? nameValue : QString());
}

void TestCookies::keepsOrderAndDuplicates()
{
    CookieController store;
    store.addCookie(QStringLiteral("b=2; path=/"), QStringLiteral("example.org"));
    store.addCookie(QStringLiteral("a=1; path=/"), QStringLiteral("example.org"));
    store.addCookie(QStringLiteral("b=2; path=/"), QStringLiteral("example.org"));
    store.addCookie(QStringLiteral("b=3; path=/"), QStringLiteral("example.org"));
    QCOMPARE(store.getCookiesForUrl(QUrl(QStringLiteral("http://example.org/x"))), QStringLiteral("b=2;a=1;b=2;b=3;"));
}

void TestCookies::listsAndCopies()
{
    CookieController empty;
    QCOMPARE(empty.getCookies(false, QStringLiteral(",")), QString());

    CookieController store;
    store.addCookie(QStringLiteral("a=1; path=/"), QStringLiteral("example.org"));
    store.addCookie(QStringLiteral("b=2"), QStringLiteral("example.org"));
    QCOMPARE(store.getCookies(false, QStringLiteral(",")), QStringLiteral("a=1,b=2"));
    QCOMPARE(store.getCookies(true, QStringLiteral("\n")), QStringLiteral("a=1; path=/\nb=2"));

    CookieController other;
    other.addCookie(QStringLiteral("z=9"), QStringLiteral("example.org"));
    other.copyFrom(store);
    QCOMPARE(other.getCookies(false, QStringLiteral(",")), QStringLiteral("z=9,a=1,b=2"));
    other.copyFrom(other);
    QCOMPARE(other.cookies().size(), 6);

    const CookieController copy(store);
    QCOMPARE(copy.getCookies(false, QStringLiteral(",")), QStringLiteral("a=1,b=2"));
    store.clear();
    QCOMPARE(store.getCookies(true, QStringLiteral(",")), QString());
    QCOMPARE(copy.cookies().size(), 2);
}

QTEST_GUILESS_MAIN(TestCookies)
#include "tst_cookies.moc"

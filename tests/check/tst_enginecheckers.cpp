// Each engine's requests, as the simulated engines on the fake engine server
// receive them: hosts, paths, query items in order and fully encoded, paging by
// result depth, headers, the search interfaces and their keys, and the pages
// each engine's parser mode reads.

#include "check/CheckerFrame.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"
#include "settings/ProgramOptions.h"
#include "support/CheckRun.h"
#include "support/FakeChecker.h"
#include "support/FakeEngineServer.h"
#include "support/RankDbFixture.h"
#include "support/SimulatedEngines.h"
#include "support/TestRandom.h"
#include "support/TestTimeLimits.h"
#include "support/TestWaits.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

// Runs keyword check jobs through KeywordCheckService while a fake server in the same process
// plays the search engines, then compares what the server received and the rank left on the job
// with expected values. init() rebuilds the server, the waits, the time limits and the default
// options for each data row, and cleanup() takes them down once the pool's threads are done. Most
// tests set options, call check() and then read asked() and m_job, so options, random draws and
// served answers must be in place before the job starts. The expected requests are spelled out by
// small lambdas in the _data functions, which makes a changed parameter, order or encoding show up
// as a different string.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

// The job looks for the bare site, while the result placed among the fillers is a page below it. A
// rank found in these tests therefore also shows that a deeper page counts for its site.
const QString kSite = QStringLiteral("http://www.site.example/");
const QString kSiteResult = QStringLiteral("http://www.site.example/widgets");
const QString kKeyword = QStringLiteral("blue widgets");
// The space must go out as %20 and not as a plus sign, because requests are compared as raw text.
const QString kEncoded = QStringLiteral("blue%20widgets");

// The template with each value in turn for "%1".
QStringList each(const QString &pattern, const QList<int> &values)
{
    // QString::arg() fills the lowest numbered marker, and the %20 of an encoded keyword looks
    // like marker 20 to it. That is harmless as long as the pattern still holds a "%1": the value
    // goes there and %20 stays. A pattern without "%1" would have its encoded space overwritten.
    QStringList urls;
    for (int value : values)
        urls << pattern.arg(value);
    return urls;
}

// Every line the program's own categories write while a test listens.
QMutex g_logMutex;
// Guarded by g_logMutex, since the checks run on pool threads and may log while the test's own
// thread reads.
QStringList g_log;

// Stands in as Qt's message handler during keysStayOutOfTheLog(). Lines of other categories, or
// without a category, are dropped and not passed on to the previous handler.
void keepLine(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (!context.category || !QByteArray(context.category).startsWith("pollwick."))
        return;
    QMutexLocker lock(&g_logMutex);
    g_log << message;
}

// Another value of each type, for changing every setting.
bool changed(bool value)
{
    return !value;
}

// The result differs from the input for any value: 30 becomes 50, and everything else, 50
// included, becomes 30. Both are depths the engines have their own paging for, so a changed depth
// would visibly alter the requests if it were read.
int changed(int value)
{
    return value == 30 ? 50 : 30;
}

// Appending also turns an empty setting into a non-empty one, so a key that was not set counts as
// changed too.
QString changed(const QString &value)
{
    return value + QLatin1String("-changed");
}

QDate changed(const QDate &value)
{
    return value.addDays(1);
}

// Expands the program's own list of settings, so a setting added there is changed here without an
// edit. The getter's return type picks the overload of changed(); a setting of a further type
// needs an overload of its own above.
void changeEverySetting(ProgramOptions *options)
{
#define POLLWICK_CHANGE(Type_, name, Name, def, flags) options->set##Name(changed(options->get##Name()));
    POLLWICK_SETTINGS(POLLWICK_CHANGE)
#undef POLLWICK_CHANGE
}

// An arithmetic series for paging parameters: steps(1, 10, 3) gives 1, 11, 21 and steps(0, 8, 2)
// gives 0, 8. A count of 0 gives an empty list.
QList<int> steps(int from, int step, int count)
{
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values << from + i * step;
    return values;
}

} // namespace

// Qt Test calls a slot's _data partner first and then runs the slot once for each row, with init()
// before and cleanup() after. Rows therefore share nothing through the members, but they do share
// the ProgramOptions singleton, which init() has to set back.
class TstEngineCheckers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void googlePages_data();
    void googlePages();
    void googleInterface_data();
    void googleInterface();
    void googlePause_data();
    void googlePause();
    void bing_data();
    void bing();
    void yahoo_data();
    void yahoo();
    void yahooApplicationId_data();
    void yahooApplicationId();
    void yahooCookiesStayWithTheirPage();
    void ask_data();
    void ask();
    void aol_data();
    void aol();
    void aolUserAgentOnRedirects();
    void keysStayOutOfTheLog_data();
    void keysStayOutOfTheLog();
    void settingsChangedDuringARunAreNotRead();
    void cancelEndsTheCheckWhereverItWaits_data();
    void cancelEndsTheCheckWhereverItWaits();

private:
    // Runs one job of the engine on the area; the site stands at `site` (1
    // and up) among 120 results, or nowhere.
    void check(const QString &engine, const QString &area, int site);
    // Every request the engines received, as asked for: scheme, host, path
    // and query exactly as sent.
    QStringList asked() const;
    // The waits of the checks, as "kind milliseconds", sorted.
    QStringList waited() const;

    // The members are declared in the order init() creates them. cleanup() resets them in reverse,
    // which is also the order the destructor would use.
    std::unique_ptr<RankDbFixture> m_fixture;
    // Records the waits of the checks and can hold or release them by kind.
    // settingsChangedDuringARunAreNotRead() swaps it for a fresh one between its two runs.
    std::unique_ptr<TestWaits> m_waits;
    std::unique_ptr<TestTimeLimits> m_limits;
    std::unique_ptr<FakeEngineServer> m_server;
    // Built on a reference to *m_server, so it has to be gone before the server is.
    std::unique_ptr<SimulatedEngines> m_engines;
    std::unique_ptr<QObject> m_owner;
    // Set by check() and by yahoo(). Tests that start their own lists of jobs leave it alone, so
    // read it only after the same row has set it.
    EngineItem *m_job = nullptr;
};

void TstEngineCheckers::initTestCase()
{
    // Lets a signal that carries this pointer type be queued between threads and recorded by a
    // QSignalSpy.
    qRegisterMetaType<EngineItem *>();
}

void TstEngineCheckers::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    ProgramOptions *options = ProgramOptions::instance();
    // The options object outlives a row, so without this a depth or interface switch from the
    // previous row would leak into the next.
    options->setDefault();
    // Index 1 is the delay on all engines, under which Google adds no pause of its own. Tests
    // about that pause set index 0 themselves.
    options->setApplayDelayIndex(1);
    // Keys alone do not turn an interface on: googlePages() runs with this key set and still
    // expects the ordinary pages. The tests of the interfaces flip the switches themselves.
    options->setGoogleApiKey(QStringLiteral("g-key"));
    options->setBingApiKey(QStringLiteral("b-key"));
    options->setYahooApiKey(QStringLiteral("y-key"));
    m_waits = std::make_unique<TestWaits>();
    m_limits = std::make_unique<TestTimeLimits>();
    m_server = std::make_unique<FakeEngineServer>();
    // A failed check leaves init() at once, with the members below still null. cleanup() copes
    // with that, as resetting an empty unique_ptr does nothing.
    QVERIFY(m_server->listen());
    m_server->routeCheckTraffic();
    m_engines = std::make_unique<SimulatedEngines>(*m_server);
    // More results than the greatest depth of 100, so a run without the site ends because of its
    // depth and not because the results run out.
    m_engines->setFillerCount(120);
    m_owner = std::make_unique<QObject>();
}

void TstEngineCheckers::cleanup()
{
    // Must come first: a pool thread may still be using the server, the waits or the job that the
    // following lines destroy.
    KeywordCheckService::threadPool()->waitForDone();
    m_owner.reset();
    m_engines.reset();
    m_server.reset();
    m_limits.reset();
    m_waits.reset();
    m_fixture.reset();
}

void TstEngineCheckers::check(const QString &engine, const QString &area, int site)
{
    // With 0 no results are set for the keyword and the engines answer with fillers, which is how
    // a row says that the site is nowhere. A site of 4 puts kSiteResult fourth among 120.
    if (site > 0)
        m_engines->setResults(kKeyword, SimulatedEngines::ranked(120, {{site, kSiteResult}}));
    m_job = makeJob(m_owner.get(), kKeyword, engine, area, kSite);
    const CheckRunReport report = runChecks({m_job});
    // A failing QCOMPARE returns from this helper only, not from the test that called it. Callers
    // therefore ask QTest::currentTestFailed() right after check() and stop there, before they use
    // requests or a job that may not be as expected.
    QCOMPARE(report.finished, 1);
    QCOMPARE(report.reported.size(), 1);
}

QStringList TstEngineCheckers::asked() const
{
    QStringList urls;
    // The target is taken as the raw bytes received, one character per byte, so escapes such as
    // %20 are neither decoded nor normalised. The order is that of arrival, which is fixed for one
    // job but not for several at once.
    for (const FakeRequest &request : m_server->requests())
        urls << request.scheme + QLatin1String("://") + request.host + QString::fromLatin1(request.target);
    return urls;
}

QStringList TstEngineCheckers::waited() const
{
    QStringList waits;
    for (const TestWaits::Record &record : m_waits->records())
        waits << QStringLiteral("%1 %2").arg(int(record.kind)).arg(record.milliseconds);
    // Checks running side by side record their waits in no fixed order, so two runs can be
    // compared only after sorting. The sort is by text, which is enough for an equality test.
    waits.sort();
    return waits;
}

void TstEngineCheckers::googlePages_data()
{
    // The values of a row must follow the order of these columns, and QFETCH finds them by name.
    // In site, 0 means nowhere; in rank, 0 means searched without finding the site, while a failed
    // check leaves -1.
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("site");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<int>("rank");

    // A slice is a pair of start and num, with start counted from 0: {30, 70} asks for results 31
    // to 100.
    const auto pages = [](const QString &host, const QString &hl, const QList<QPair<int, int>> &slices) {
        QStringList urls;
        for (const auto &[start, num] : slices)
            urls << QStringLiteral("https://%1/search?hl=%2&start=%3&num=%4&as_dpr=all&sa=N&q=%5")
                        .arg(host, hl)
                        .arg(start)
                        .arg(num)
                        .arg(kEncoded);
        return urls;
    };
    // The slices add up to the depth: 10 + 10 + 10 for 30, 10 + 20 + 20 for 50, 10 + 20 + 40 for
    // 70 and 10 + 20 + 70 for 100.
    const QString us = QStringLiteral("www.google.com");
    QTest::newRow("depth 30") << "USA_English" << 30 << 0 << pages(us, "en", {{0, 10}, {10, 10}, {20, 10}}) << 0;
    QTest::newRow("depth 50") << "USA_English" << 50 << 0 << pages(us, "en", {{0, 10}, {10, 20}, {30, 20}}) << 0;
    QTest::newRow("depth 70") << "USA_English" << 70 << 0 << pages(us, "en", {{0, 10}, {10, 20}, {30, 40}}) << 0;
    QTest::newRow("depth 100") << "USA_English" << 100 << 0 << pages(us, "en", {{0, 10}, {10, 20}, {30, 70}}) << 0;
    // 60 is none of the four depths with slices of their own, and such a value gets the slices of
    // 100.
    QTest::newRow("another stored depth asks as deep as 100")
        << "USA_English" << 60 << 0 << pages(us, "en", {{0, 10}, {10, 20}, {30, 70}}) << 0;
    // Finding the site ends the paging: place 4 lies within the first ten, so the other two
    // requests are not sent although the depth is 100.
    QTest::newRow("site on the first page: one request")
        << "USA_English" << 100 << 4 << pages(us, "en", {{0, 10}}) << 4;
    // The first two requests cover places 1 to 30, so 64 is the 34th result of the third page. The
    // rank has to count the earlier pages as well as the place on this one.
    QTest::newRow("site on the third page")
        << "USA_English" << 100 << 64 << pages(us, "en", {{0, 10}, {10, 20}, {30, 70}}) << 64;
    QTest::newRow("United Kingdom") << "United Kingdom_English" << 30 << 4
                                    << pages(QStringLiteral("www.google.co.uk"), "en", {{0, 10}}) << 4;
    QTest::newRow("Japan") << "Japan_Japanese" << 30 << 4 << pages(QStringLiteral("www.google.co.jp"), "ja", {{0, 10}})
                           << 4;
    QTest::newRow("Hong Kong in traditional Chinese")
        << "Hong Kong_Chinese (Traditional)" << 30 << 4
        << pages(QStringLiteral("www.google.com.hk"), "zh-TW", {{0, 10}}) << 4;
    QTest::newRow("Sweden") << "Sweden_Swedish" << 30 << 4 << pages(QStringLiteral("www.google.se"), "sv", {{0, 10}})
                            << 4;
}

// Google's pages over https: three requests whose start and num cover the
// depth, with the browser name the page layouts are read for.
void TstEngineCheckers::googlePages()
{
    QFETCH(QString, area);
    QFETCH(int, depth);
    QFETCH(int, site);
    QFETCH(QStringList, urls);
    QFETCH(int, rank);
    ProgramOptions::instance()->setResultDepth(depth);
    check(QStringLiteral("Google"), area, site);
    if (QTest::currentTestFailed())
        return;
    // Compares the number of requests, their order and their exact text in one step, so an extra
    // request fails the row just as a wrong parameter does.
    QCOMPARE(asked(), urls);
    QCOMPARE(m_job->nupRank, rank);
    for (const FakeRequest &request : m_server->requests()) {
        QCOMPARE(request.header("User-Agent"), QByteArray(kMsieUserAgent));
        // The pages are asked for without a referrer, unlike the search interface in
        // googleInterface().
        QVERIFY(request.header("Referer").isEmpty());
    }
}

void TstEngineCheckers::googleInterface_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("site");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<int>("rank");

    // The values go in through a single arg() call, which does not look for markers in text it has
    // just inserted. The %20 of the keyword is therefore left as it is.
    const auto answers = [](const QString &hl, const QString &gl, const QString &lr, int count) {
        QStringList urls;
        for (int start : steps(0, 8, count))
            urls << QStringLiteral("https://www.googleapis.com/ajax/services/search/web?hl=%1&start=%2&v=1.0&rsz=large"
                                   "&gl=%3&lr=%4&key=g-key&q=%5")
                        .arg(hl, QString::number(start), gl, lr, kEncoded);
        return urls;
    };
    // Starts run 0, 8, 16 up to 56, so the interface covers 64 results even at a depth of 100.
    QTest::newRow("eight answers whatever the depth")
        << "USA_English" << 100 << 0 << answers("en", "us", "lang_en", 8) << 0;
    // The depth does not limit the interface: answers of eight are read until the site turns up.
    // The seventh answer starts at 48 and holds places 49 to 56, so 50 is found there and kept as
    // the rank although the depth is 30.
    QTest::newRow("a site beyond the depth is recorded")
        << "USA_English" << 30 << 50 << answers("en", "us", "lang_en", 7) << 50;
    // The three language parameters differ in form: hl carries the language, gl the country, and
    // lr the language again behind "lang_".
    QTest::newRow("Hong Kong in traditional Chinese")
        << "Hong Kong_Chinese (Traditional)" << 100 << 3 << answers("zh-TW", "hk", "lang_zh-TW", 1) << 3;
    QTest::newRow("Sweden") << "Sweden_Swedish" << 100 << 3 << answers("sv", "se", "lang_sv", 1) << 3;
    QTest::newRow("Japan") << "Japan_Japanese" << 100 << 3 << answers("ja", "jp", "lang_ja", 1) << 3;
}

// Google's search interface: the key over https only, eight answers of eight,
// the profile as referrer.
void TstEngineCheckers::googleInterface()
{
    QFETCH(QString, area);
    QFETCH(int, depth);
    QFETCH(int, site);
    QFETCH(QStringList, urls);
    QFETCH(int, rank);
    ProgramOptions::instance()->setResultDepth(depth);
    ProgramOptions::instance()->setIsUseGoogleApi(true);
    check(QStringLiteral("Google"), area, site);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(asked(), urls);
    QCOMPARE(m_job->nupRank, rank);
    for (const FakeRequest &request : m_server->requests()) {
        // The whole site address is sent, with its scheme and closing slash.
        QCOMPARE(request.header("Referer"), kSite.toLatin1());
        QCOMPARE(request.header("User-Agent"), QByteArray(kMsieUserAgent));
    }
}

void TstEngineCheckers::googlePause_data()
{
    QTest::addColumn<int>("delayIndex");
    QTest::addColumn<bool>("interface");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("proxyMode");
    QTest::addColumn<int>("keywordDelay");
    QTest::addColumn<int>("pause");
    QTest::addColumn<QString>("path");

    const QString pages = QStringLiteral("/search");
    const QString api = QStringLiteral("/ajax/services/search/web");
    // The draw is 16: the pause is the lower bound and 16 mod 6 seconds.
    QTest::newRow("pages, delay on Google") << 0 << false << "g-key" << false << 3 << 7000 << pages;
    // The lower bound is never under 3. With 2 taken as it stands the pause would be 6000, so 7000
    // shows that the bound was raised.
    QTest::newRow("a keyword delay below 3 keeps 3 to 8 seconds")
        << 0 << false << "g-key" << false << 2 << 7000 << pages;
    // Above 3 the keyword delay itself is the lower bound: 10 + 4 = 14 seconds.
    QTest::newRow("a keyword delay of 10: 10 to 15 seconds") << 0 << false << "g-key" << false << 10 << 14000 << pages;
    QTest::newRow("delay on all engines") << 1 << false << "g-key" << false << 3 << 0 << pages;
    QTest::newRow("through proxies") << 0 << false << "g-key" << true << 3 << 0 << pages;
    QTest::newRow("the search interface") << 0 << true << "g-key" << false << 3 << 0 << api;
    // The switch and the key act separately here: the switch alone is enough to drop the pause,
    // while the lack of a key sends the request to the pages.
    QTest::newRow("interface switched on without a key: pages, no pause")
        << 0 << true << QString() << false << 3 << 0 << pages;
}

// Checks that ask Google's pages directly wait a little more before they
// start; through the interface or proxies they do not.
void TstEngineCheckers::googlePause()
{
    QFETCH(int, delayIndex);
    QFETCH(bool, interface);
    QFETCH(QString, key);
    QFETCH(bool, proxyMode);
    QFETCH(int, keywordDelay);
    QFETCH(int, pause);
    QFETCH(QString, path);
    ProgramOptions *options = ProgramOptions::instance();
    options->setApplayDelayIndex(delayIndex);
    options->setIsUseGoogleApi(interface);
    options->setGoogleApiKey(key);
    options->setIsProxyMode(proxyMode);
    options->setCheckKeywordDelay(keywordDelay);
    // Has to stay in scope until check() returns, because the draw is made while the check runs.
    const TestRandom random({16});
    check(QStringLiteral("Google"), QStringLiteral("USA_English"), 1);
    if (QTest::currentTestFailed())
        return;
    QList<int> pauses;
    // The checks' other waits land in the same record, so they are filtered out by kind.
    for (const TestWaits::Record &record : m_waits->records()) {
        if (record.kind == Waits::Kind::EnginePause)
            pauses << record.milliseconds;
    }
    // A pause of 0 in the table means that no such wait was recorded, not that one of 0
    // milliseconds was.
    QCOMPARE(pauses, pause ? QList<int>{pause} : QList<int>());
    // The site stands first, so one page settles the check and the path of that request tells
    // which way was taken.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().path, path);
}

void TstEngineCheckers::bing_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("interface");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("site");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<int>("rank");

    // first counts from 1, so three pages ask for 1, 11 and 21. The interface's web.offset below
    // counts from 0 and asks for 0, 10 and 20.
    const auto pages = [](const char *market, int count) {
        QStringList urls;
        for (int first : steps(1, 10, count))
            urls << QStringLiteral("http://www.bing.com/search?go=&form=W0FD&mkt=%1&filt=all&first=%2&q=%3")
                        .arg(QLatin1String(market), QString::number(first), kEncoded);
        return urls;
    };
    // The keyword is appended behind the marker, and each() then fills "%1" and leaves the escaped
    // space alone.
    const QStringList answers =
        each(QStringLiteral("https://api.bing.microsoft.com/xml.aspx?AppID=b-key&web.count=10&web.offset=%1"
                            "&sources=web&query=") +
                 kEncoded,
             steps(0, 10, 3));
    QTest::newRow("depth 30") << "USA_English" << 30 << false << "b-key" << 0 << pages("en-US", 3) << 0;
    QTest::newRow("depth 100") << "USA_English" << 100 << false << "b-key" << 0 << pages("en-US", 10) << 0;
    // The third page starts at 21, so its fourth result is place 24. Paging stops there, after
    // three of the ten pages the depth allows.
    QTest::newRow("site fourth on the third page")
        << "USA_English" << 100 << false << "b-key" << 24 << pages("en-US", 3) << 24;
    QTest::newRow("Canada in French") << "Canada_French" << 30 << false << "b-key" << 1 << pages("fr-CA", 1) << 1;
    QTest::newRow("Canada in English") << "Canada_English" << 30 << false << "b-key" << 1 << pages("en-CA", 1) << 1;
    QTest::newRow("United Kingdom") << "United Kingdom_English" << 30 << false << "b-key" << 1 << pages("en-UK", 1)
                                    << 1;
    // An area whose country has no market falls back to en-US and does not fail.
    QTest::newRow("a country without a market")
        << "Atlantis_English" << 30 << false << "b-key" << 1 << pages("en-US", 1) << 1;
    QTest::newRow("the XML interface") << "USA_English" << 30 << true << "b-key" << 0 << answers << 0;
    // The second answer starts after ten results, so its fifth is place 15, and the third answer
    // is not asked for.
    QTest::newRow("the interface: site fifth in the second answer")
        << "USA_English" << 30 << true << "b-key" << 15 << answers.mid(0, 2) << 15;
    // A switched-on interface needs a key as well; without one the check reads the pages as if the
    // switch were off.
    QTest::newRow("interface switched on without a key: pages")
        << "USA_English" << 30 << true << QString() << 0 << pages("en-US", 3) << 0;
}

// Bing: its web host for every market, ten results a page as deep as the
// depth; or its XML interface with the key over https.
void TstEngineCheckers::bing()
{
    QFETCH(QString, area);
    QFETCH(int, depth);
    QFETCH(bool, interface);
    QFETCH(QString, key);
    QFETCH(int, site);
    QFETCH(QStringList, urls);
    QFETCH(int, rank);
    ProgramOptions::instance()->setResultDepth(depth);
    ProgramOptions::instance()->setIsUseBingApi(interface);
    ProgramOptions::instance()->setBingApiKey(key);
    check(QStringLiteral("Bing"), area, site);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(asked(), urls);
    QCOMPARE(m_job->nupRank, rank);
    // No browser name of its own: the network layer's.
    for (const FakeRequest &request : m_server->requests())
        QVERIFY(request.header("User-Agent") != kMsieUserAgent);
}

void TstEngineCheckers::yahoo_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("interface");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("site");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<int>("rank");

    // Ten results a page with b counted from 1: 1, 11, 21 and so on.
    const auto pages = [](const QString &host, int count) {
        return each(QStringLiteral("http://") + host + QLatin1String("/search?ei=UTF-8&b=%1&p=") + kEncoded,
                    steps(1, 10, count));
    };
    // The keyword is passed already encoded, and all values go in with one arg() call. That
    // matters for a keyword such as "a%2Fb", where a chain of calls would take the inserted %2 for
    // the second marker.
    const auto answers = [](const QString &region, const QString &lang, int count, const QString &keyword = kEncoded) {
        // The two possible starts of an answer; count must not exceed 2, since at() needs a valid
        // index.
        const QStringList starts{QStringLiteral("0"), QStringLiteral("51")};
        QStringList urls;
        for (int i = 0; i < count; ++i)
            urls << QStringLiteral("https://boss.yahooapis.com/ysearch/web/v1/%1?appid=y-key&format=xml&start=%2"
                                   "&count=50&region=%3&lang=%4")
                        .arg(keyword, starts.at(i), region, lang);
        return urls;
    };
    const QString us = QStringLiteral("search.yahoo.com");
    QTest::newRow("ten pages whatever the depth")
        << "USA_English" << 30 << false << kKeyword << 0 << pages(us, 10) << 0;
    // The seventh page starts at b=61 and holds places 61 to 70, so the site at 65 ends the run
    // there.
    QTest::newRow("site on the seventh page") << "USA_English" << 30 << false << kKeyword << 65 << pages(us, 7) << 65;
    QTest::newRow("Japan reads its own layout")
        << "Japan_Japanese" << 100 << false << kKeyword << 15 << pages(QStringLiteral("search.yahoo.co.jp"), 2) << 15;
    QTest::newRow("United Kingdom reads the yschttl layout")
        << "United Kingdom_English" << 100 << false << kKeyword << 15 << pages(QStringLiteral("uk.search.yahoo.com"), 2)
        << 15;
    QTest::newRow("Taiwan reads the yschttl layout") << "Taiwan_Chinese (Traditional)" << 100 << false << kKeyword << 5
                                                     << pages(QStringLiteral("tw.search.yahoo.com"), 1) << 5;
    QTest::newRow("Germany reads the title layout")
        << "Germany_German" << 100 << false << kKeyword << 5 << pages(QStringLiteral("de.search.yahoo.com"), 1) << 5;
    // With no site to ask, the check sends nothing and ends with -1, which keeps it apart from a
    // search that found nothing and gives 0.
    QTest::newRow("a country without a Yahoo site fails")
        << "Canada_Spanish" << 100 << false << kKeyword << 5 << QStringList() << -1;

    QTest::newRow("interface, depth 50: one answer")
        << "USA_English" << 50 << true << kKeyword << 0 << answers("us", "en", 1) << 0;
    QTest::newRow("interface, depth 70: a second answer from 51")
        << "USA_English" << 70 << true << kKeyword << 0 << answers("us", "en", 2) << 0;
    // start counts from 0, so start=51 begins with the 52nd result and the site at 53 is the
    // second in that answer. Added to the fifty of the first answer this gives 52, the rank
    // expected here.
    QTest::newRow("interface: the second answer starts at 51")
        << "USA_English" << 100 << true << kKeyword << 53 << answers("us", "en", 2) << 52;
    // An answer holds fifty results whatever the depth, and a site found among them is recorded:
    // 45 is kept at a depth of 30.
    QTest::newRow("interface, depth 30: a site beyond the depth is recorded")
        << "USA_English" << 30 << true << kKeyword << 45 << answers("us", "en", 1) << 45;
    QTest::newRow("interface, Japan") << "Japan_Japanese" << 30 << true << kKeyword << 5 << answers("jp", "jp", 1) << 5;
    QTest::newRow("interface, United Kingdom")
        << "United Kingdom_English" << 30 << true << kKeyword << 5 << answers("uk", "en", 1) << 5;
    QTest::newRow("interface, Canada in French")
        << "Canada_French" << 30 << true << kKeyword << 5 << answers("qc", "fr", 1) << 5;
    // The same area fails when the pages are read, but the interface still takes its request and
    // yields a rank.
    QTest::newRow("interface, a country without a Yahoo site")
        << "Canada_Spanish" << 30 << true << kKeyword << 5 << answers("", "en", 1) << 5;
    // A raw slash, question mark or hash would end the path segment early, and a raw percent sign
    // would read as an escape. All four must arrive encoded.
    QTest::newRow("interface: the keyword stays one path segment")
        << "USA_English" << 30 << true << "a/b?c#d%e" << 0 << answers("us", "en", 1, "a%2Fb%3Fc%23d%25e") << 0;
}

// Yahoo's pages: ten of the country's site with the parser mode of its
// layout; or the interface: one or two answers of fifty, the keyword as one
// path segment, the id over https.
void TstEngineCheckers::yahoo()
{
    QFETCH(QString, area);
    QFETCH(int, depth);
    QFETCH(bool, interface);
    QFETCH(QString, keyword);
    QFETCH(int, site);
    QFETCH(QStringList, urls);
    QFETCH(int, rank);
    ProgramOptions::instance()->setResultDepth(depth);
    ProgramOptions::instance()->setIsUseYahooApi(interface);
    // Does the work of check() by hand, because check() is tied to kKeyword and one row here needs
    // another keyword.
    if (site > 0)
        m_engines->setResults(keyword, SimulatedEngines::ranked(120, {{site, kSiteResult}}));
    m_job = makeJob(m_owner.get(), keyword, QStringLiteral("Yahoo"), area, kSite);
    QCOMPARE(runChecks({m_job}).finished, 1);
    QCOMPARE(asked(), urls);
    QCOMPARE(m_job->nupRank, rank);
    // Compares two truth values, so it tests both directions: the pages must carry this browser
    // name and the interface must not.
    for (const FakeRequest &request : m_server->requests())
        QCOMPARE(request.header("User-Agent") == kMsieUserAgent, !interface);
}

void TstEngineCheckers::yahooApplicationId_data()
{
    QTest::addColumn<bool>("interface");
    QTest::addColumn<QString>("own");
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<quint32>("draw");
    QTest::addColumn<QString>("sent");

    const QString six = QStringLiteral("p0,p1,p2,p3,p4,p5");
    QTest::newRow("the user's key") << true << "mine" << six << "fb" << 0u << "mine";
    // The draw is taken modulo the size of the pool: 4 mod 6 picks p4, 11 mod 6 is 5 and picks p5,
    // and with a single entry 7 mod 1 is 0.
    QTest::newRow("a pool of six: one drawn") << true << QString() << six << "fb" << 4u << "p4";
    QTest::newRow("a pool of six: the draw wraps") << true << QString() << six << "fb" << 11u << "p5";
    QTest::newRow("a pool of one") << true << QString() << "only"
                                   << "fb" << 7u << "only";
    QTest::newRow("an empty pool: the fallback id") << true << QString() << QString() << "fb" << 0u << "fb";
    QTest::newRow("no id at all: the pages") << true << QString() << QString() << QString() << 0u << QString();
    // Even a key the user has entered must not travel with a request for the ordinary pages.
    QTest::newRow("interface switched off: the key goes nowhere") << false << "mine" << six << "fb" << 0u << QString();
}

// The application id: the user's key, else one drawn from the default pool,
// else the fallback; without one the pages are read.
void TstEngineCheckers::yahooApplicationId()
{
    QFETCH(bool, interface);
    QFETCH(QString, own);
    QFETCH(QString, pool);
    QFETCH(QString, fallback);
    QFETCH(quint32, draw);
    QFETCH(QString, sent);
    ProgramOptions *options = ProgramOptions::instance();
    options->setIsUseYahooApi(interface);
    options->setYahooApiKey(own);
    options->setDefaultApiKeyList(pool);
    options->setYahooFallbackAppId(fallback);
    // Fixes the draw for the pool and must live until the check has run.
    const TestRandom random({draw});
    check(QStringLiteral("Yahoo"), QStringLiteral("USA_English"), 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_job->nupRank, 1);
    QCOMPARE(m_server->requests().size(), 1);
    const FakeRequest request = m_server->requests().first();
    if (sent.isEmpty()) {
        QCOMPARE(request.path, QStringLiteral("/search"));
        // Empty keys are skipped, because contains() is true for an empty argument and would fail
        // the row for no reason.
        for (const QString &key : {own, fallback})
            QVERIFY(key.isEmpty() || !request.target.contains(key.toLatin1()));
    } else {
        QCOMPARE(request.query.queryItemValue(QStringLiteral("appid")), sent);
    }
}

// Each page starts without cookies; what its first answer sets goes with its
// redirect only.
void TstEngineCheckers::yahooCookiesStayWithTheirPage()
{
    // The route is matched on b=1 alone. The redirect's target repeats b=1, so it meets the same
    // route and receives the second answer of the list.
    QUrlQuery first;
    first.addQueryItem(QStringLiteral("b"), QStringLiteral("1"));
    FakeResponse redirect = FakeResponse::redirect(302, "/search?ei=UTF-8&b=1&p=blue%20widgets&again=1");
    // Path "/" makes the cookie valid for the later pages as well, so only a fresh start for each
    // page can keep it away from them.
    redirect.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("B=abc123; path=/")));
    // Ten results without the site, so the check goes on to the second page, where the cookie must
    // be gone.
    const QByteArray page =
        SimulatedEngines::page(SimulatedEngines::Form::YahooTitle, SimulatedEngines::ranked(10, {}));
    m_server->serve(QStringLiteral("search.yahoo.com"), QStringLiteral("/search"), first,
                    {redirect, FakeResponse::page(page)});
    check(QStringLiteral("Yahoo"), QStringLiteral("USA_English"), 0);
    if (QTest::currentTestFailed())
        return;
    const QList<FakeRequest> requests = m_server->requests();
    // Ten pages, plus one more request for the redirect of the first.
    QCOMPARE(requests.size(), 11);
    QVERIFY(requests.at(0).header("Cookie").isEmpty());
    QCOMPARE(requests.at(1).header("Cookie"), QByteArray("B=abc123"));
    QCOMPARE(requests.at(1).query.queryItemValue(QStringLiteral("again")), QStringLiteral("1"));
    QCOMPARE(requests.at(2).query.queryItemValue(QStringLiteral("b")), QStringLiteral("11"));
    // Index 2 is the second page, b=11: same host and a matching cookie path, yet no cookie.
    QVERIFY(requests.at(2).header("Cookie").isEmpty());
}

void TstEngineCheckers::ask_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("site");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<int>("rank");

    // page counts whole pages from 1, not results, so a depth of 30 asks for 1, 2 and 3.
    const auto pages = [](const QString &host, int count) {
        return each(QStringLiteral("http://") + host + QLatin1String("/web?page=%1&q=") + kEncoded, steps(1, 1, count));
    };
    const QString us = QStringLiteral("www.ask.com");
    QTest::newRow("depth 30") << "USA_English" << 30 << 0 << pages(us, 3) << 0;
    QTest::newRow("depth 50") << "USA_English" << 50 << 0 << pages(us, 5) << 0;
    QTest::newRow("depth 100") << "USA_English" << 100 << 0 << pages(us, 10) << 0;
    // Ten results a page put place 17 on page 2, and page 3 is not asked for.
    QTest::newRow("site on the second page") << "USA_English" << 30 << 17 << pages(us, 2) << 17;
    QTest::newRow("United Kingdom") << "United Kingdom_English" << 30 << 1 << pages(QStringLiteral("uk.ask.com"), 1)
                                    << 1;
    QTest::newRow("a country without its own site") << "Canada_English" << 30 << 1 << pages(us, 1) << 1;
}

// Ask: the country's site, pages from 1 as deep as the depth.
void TstEngineCheckers::ask()
{
    QFETCH(QString, area);
    QFETCH(int, depth);
    QFETCH(int, site);
    QFETCH(QStringList, urls);
    QFETCH(int, rank);
    ProgramOptions::instance()->setResultDepth(depth);
    check(QStringLiteral("Ask"), area, site);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(asked(), urls);
    QCOMPARE(m_job->nupRank, rank);
}

void TstEngineCheckers::aol_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("site");
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<int>("rank");

    // The "%1" for the page number is appended after arg() has filled the other values, as it
    // would otherwise be taken for the host. each() then fills it and passes over the %20 already
    // in the text. With size 20 the first request ends in count_override=20&page=1.
    const auto pages = [](const QString &host, int size, int count) {
        return each(QStringLiteral("http://%1/aol/search?q=%2&count_override=%3&page=")
                            .arg(host, kEncoded, QString::number(size)) +
                        QLatin1String("%1"),
                    steps(1, 1, count));
    };
    const QString us = QStringLiteral("search.aol.com");
    const QString japan = QStringLiteral("search.aol.jp");
    // The number of pages is the depth divided by the page size: 100 / 20 = 5 here, 30 / 10 = 3 in
    // the next row.
    QTest::newRow("depth 100: pages of 20") << "USA_English" << 100 << 0 << pages(us, 20, 5) << 0;
    QTest::newRow("depth 30: pages of 10") << "USA_English" << 30 << 0 << pages(us, 10, 3) << 0;
    QTest::newRow("depth 50: pages of 10") << "USA_English" << 50 << 0 << pages(us, 10, 5) << 0;
    QTest::newRow("depth 70: pages of 10") << "USA_English" << 70 << 0 << pages(us, 10, 7) << 0;
    // 40 is not among the depths that use pages of ten, so it gets pages of 20 and needs two of
    // them.
    QTest::newRow("another stored depth: pages of 20") << "USA_English" << 40 << 0 << pages(us, 20, 2) << 0;
    QTest::newRow("Japan, depth 100: pages of 10") << "Japan_Japanese" << 100 << 0 << pages(japan, 10, 10) << 0;
    // The same place 15 costs two requests in Japan, with ten results a page, but one in India,
    // where the first page already holds twenty.
    QTest::newRow("Japan reads addresses shown as text") << "Japan_Japanese" << 100 << 15 << pages(japan, 10, 2) << 15;
    QTest::newRow("India reads addresses shown as text")
        << "India_English" << 100 << 15 << pages(QStringLiteral("search.aol.in"), 20, 1) << 15;
    QTest::newRow("a country without its own site") << "Brazil_Portuguese (Brazil)" << 30 << 3 << pages(us, 10, 1) << 3;
}

// AOL: the country's site, pages of 20 at depth 100 and of 10 otherwise and in
// Japan; the Japanese and Indian pages are read by their own layout.
void TstEngineCheckers::aol()
{
    QFETCH(QString, area);
    QFETCH(int, depth);
    QFETCH(int, site);
    QFETCH(QStringList, urls);
    QFETCH(int, rank);
    ProgramOptions::instance()->setResultDepth(depth);
    check(QStringLiteral("AOL"), area, site);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(asked(), urls);
    QCOMPARE(m_job->nupRank, rank);
    for (const FakeRequest &request : m_server->requests())
        QCOMPARE(request.header("User-Agent"), QByteArray(kAolUserAgent));
}

// A page answered with a redirect is asked for again with the other browser
// name; the next page goes out with AOL's own again.
void TstEngineCheckers::aolUserAgentOnRedirects()
{
    QUrlQuery first;
    first.addQueryItem(QStringLiteral("page"), QStringLiteral("1"));
    // Only page 1 of this host is redirected. The target is on another host and is answered by the
    // simulated engine there.
    m_server->serve(
        QStringLiteral("search.aol.com"), QStringLiteral("/aol/search"), first,
        {FakeResponse::redirect(302, "http://search.aol.co.uk/aol/search?q=blue%20widgets&count_override=20&page=1")});
    ProgramOptions::instance()->setResultDepth(100);
    // With pages of 20, place 30 is on the second page. The run therefore has to go on after the
    // redirect, which lets the test see the browser name of a fresh page.
    check(QStringLiteral("AOL"), QStringLiteral("USA_English"), 30);
    if (QTest::currentTestFailed())
        return;
    const QList<FakeRequest> requests = m_server->requests();
    // Page 1, its redirect target, then page 2.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(m_job->nupRank, 30);
    QCOMPARE(requests.at(0).header("User-Agent"), QByteArray(kAolUserAgent));
    QCOMPARE(requests.at(1).host, QStringLiteral("search.aol.co.uk"));
    QCOMPARE(requests.at(1).header("User-Agent"), QByteArray(kMsieUserAgent));
    QCOMPARE(requests.at(2).query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
    QCOMPARE(requests.at(2).header("User-Agent"), QByteArray(kAolUserAgent));
}

void TstEngineCheckers::keysStayOutOfTheLog_data()
{
    QTest::addColumn<QString>("engine");
    // A column may hold this type because it is declared as a metatype at the top.
    QTest::addColumn<FakeResponse>("answer");

    // Different ways for a request to go wrong, among them a proper answer without results. The
    // test expects -1 for each, so that last one counts as a failure too and not as a rank of 0.
    const QList<QPair<const char *, FakeResponse>> answers{
        {"503", FakeResponse::error(503)},
        {"a redirect to a redirect", FakeResponse::redirect(302, "/elsewhere")},
        {"a reset", FakeResponse::reset()},
        {"a page cut off", FakeResponse::truncate(FakeResponse::withoutResults(), 100)},
        {"an answer without results", FakeResponse::withoutResults()},
    };
    // Three engines with five answers each make fifteen rows.
    for (const char *engine : {"Google", "Bing", "Yahoo"}) {
        for (const auto &[name, answer] : answers)
            QTest::addRow("%s, %s", engine, name) << QString::fromLatin1(engine) << answer;
    }
}

// A search-interface key goes out with the request but never into a log line,
// also not when the request fails and the failure is written down with
// every diagnostic on.
void TstEngineCheckers::keysStayOutOfTheLog()
{
    QFETCH(QString, engine);
    QFETCH(FakeResponse, answer);
    // An unusual string, so finding it in a log line cannot be a coincidence. All three engines
    // get the same one.
    const QString key = QStringLiteral("k3y0f%1s3cr3t").arg(engine.toLower());
    ProgramOptions *options = ProgramOptions::instance();
    options->setGoogleApiKey(key);
    options->setBingApiKey(key);
    options->setYahooApiKey(key);
    options->setIsUseGoogleApi(true);
    options->setIsUseBingApi(true);
    options->setIsUseYahooApi(true);
    m_server->setFallback([answer](const FakeRequest &) { return answer; });
    {
        // The lock is confined to this block. keepLine() takes the same mutex, so holding it
        // during the check would block the first thread that logs.
        QMutexLocker lock(&g_logMutex);
        g_log.clear();
    }
    // Opens the program's categories at every level, debug included, so the lines most likely to
    // quote a request are written too.
    QLoggingCategory::setFilterRules(QStringLiteral("pollwick.*=true"));
    const QtMessageHandler previous = qInstallMessageHandler(keepLine);
    // The handler and the rules are global to the process. The guard puts them back on every way
    // out, including the early returns of failing checks.
    const auto restore = qScopeGuard([previous] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    });

    check(engine, QStringLiteral("USA_English"), 0);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(m_job->nupRank, -1);
    QVERIFY(!m_server->requests().isEmpty());
    // Shows that the key really was sent; otherwise its absence from the log would prove nothing.
    QVERIFY(m_server->requests().first().target.contains(key.toLatin1()));
    QMutexLocker lock(&g_logMutex);
    // An empty log would pass the loop below without testing a single line.
    QVERIFY(!g_log.isEmpty());
    for (const QString &line : std::as_const(g_log))
        QVERIFY2(!line.contains(key), qPrintable(line));
}

// The options dialog may change any setting while a run goes on: the run's
// checks ask and wait as they would have without the change.
void TstEngineCheckers::settingsChangedDuringARunAreNotRead()
{
    ProgramOptions *options = ProgramOptions::instance();
    // Google's own pause comes after the check's delay.
    options->setApplayDelayIndex(0);
    const TestRandom random({16});
    // Builds new jobs on each call, so the second run does not start from items that already carry
    // a result.
    const auto jobs = [this] {
        QList<EngineItem *> list;
        for (const char *engine : {"Google", "Bing", "Yahoo"})
            list << makeJob(m_owner.get(), kKeyword, QLatin1String(engine), QStringLiteral("USA_English"), kSite);
        return list;
    };
    // A first run with unchanged settings supplies the requests and waits the second one must
    // repeat.
    QCOMPARE(runChecks(jobs()).finished, 1);
    QStringList expected = asked();
    // Three engines are asked in one run and their requests may interleave differently each time,
    // so both lists are sorted before comparing.
    expected.sort();
    const QStringList expectedWaits = waited();
    // Makes sure the expected waits include Google's pause of 3 + 16 mod 6 = 7 seconds; without it
    // the comparison at the end would not cover that wait.
    QVERIFY(expectedWaits.contains(QStringLiteral("%1 7000").arg(int(Waits::Kind::EnginePause))));
    m_server->clearRequests();
    // The old object is destroyed before the new one is built. Assigning the result of make_unique
    // directly would have both alive for a moment.
    m_waits.reset();
    m_waits = std::make_unique<TestWaits>();

    // The checks are held in their delay while every setting changes.
    m_waits->hold(Waits::Kind::CheckDelay);
    KeywordCheckService service;
    // Connected before the start, so the signal cannot be missed.
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    service.startCheck(jobs());
    // The change must fall inside the run: at least one check has to be in its delay before the
    // settings are touched. The hold is set before startCheck() so that no check slips past.
    QTRY_VERIFY(m_waits->waiting(Waits::Kind::CheckDelay) >= 1);
    changeEverySetting(options);
    m_waits->release(Waits::Kind::CheckDelay);
    QTRY_COMPARE(finished.count(), 1);

    QStringList seen = asked();
    seen.sort();
    QCOMPARE(seen, expected);
    // Comparing the waits as well covers settings that change timing but leave the requests alone,
    // such as the delay index and the keyword delay.
    QCOMPARE(waited(), expectedWaits);
}

void TstEngineCheckers::cancelEndsTheCheckWhereverItWaits_data()
{
    QTest::addColumn<int>("delayIndex");
    QTest::addColumn<int>("held"); // the wait held, or -1: the answer never comes
    // A check goes through its own delay, then Google's pause if there is one, then the request.
    // The three rows stop it at each of these in turn.
    QTest::newRow("in its delay") << 1 << int(Waits::Kind::CheckDelay);
    QTest::newRow("in Google's own pause") << 0 << int(Waits::Kind::EnginePause);
    QTest::newRow("waiting for an answer") << 1 << -1;
}

// Cancelling a run whose check waits ten minutes for its turn, or an answer
// that never comes, ends the check at once, so a new run or the program's end
// does not wait for it.
void TstEngineCheckers::cancelEndsTheCheckWhereverItWaits()
{
    QFETCH(int, delayIndex);
    QFETCH(int, held);
    ProgramOptions *options = ProgramOptions::instance();
    options->setApplayDelayIndex(delayIndex);
    // In seconds. It is long enough that a check which ends promptly can only have been cancelled
    // and has not simply finished waiting.
    options->setCheckKeywordDelay(600);
    if (held >= 0)
        m_waits->hold(Waits::Kind(held));
    else
        m_server->serve(QStringLiteral("*"), QStringLiteral("/search"), FakeResponse::noAnswer());
    KeywordCheckService service;
    // Hides the changed() functions above within this test.
    QSignalSpy changed(&service, &KeywordCheckService::engineItemChanged);
    QSignalSpy finished(&service, &KeywordCheckService::checkServiceFinished);
    // Should the check outlive the cancel, it is let go, and the engines on
    // this thread answer it, so the test can end.
    const auto letGo = qScopeGuard([&] {
        m_waits->release(Waits::Kind::CheckDelay);
        m_waits->release(Waits::Kind::EnginePause);
        m_limits->expireAll();
        (void)QTest::qWaitFor([&] { return !service.isRunning(); });
    });

    service.startCheck(
        {makeJob(m_owner.get(), kKeyword, QStringLiteral("Google"), QStringLiteral("USA_English"), kSite)});
    // Cancelling waits until the check has really arrived at the point under test. Cancelled
    // earlier, it might end before starting and the row would pass without testing anything.
    if (held >= 0)
        QTRY_COMPARE(m_waits->waiting(Waits::Kind(held)), 1);
    else
        QTRY_COMPARE(m_server->requests().size(), 1);
    service.cancelKeywordCheck();
    QTRY_COMPARE(finished.count(), 1);

    // A cancelled check reports no change to its job, although the run as a whole still signals
    // its end once.
    QCOMPARE(changed.count(), 0);
    // Both held waits come before the request, so nothing has been sent in those rows. In the last
    // row the one unanswered request has gone out, and no wait is left to cancel.
    QCOMPARE(m_server->requests().size(), held >= 0 ? 0 : 1);
    QCOMPARE(m_waits->cancelled(), held >= 0 ? 1 : 0);
}

// Runs the tests with an event loop but without a GUI, so no display is needed. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstEngineCheckers)
#include "tst_enginecheckers.moc"

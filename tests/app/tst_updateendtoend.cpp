// Updates in the program from command to stored row, through the engines' own
// checkers against the simulated engines on the fake engine server: every
// rank, result URL and competitor rank stored as the result pages hold them,
// on the day of the first check, again later that day and on the next day;
// and an update whose checks go through an HTTP proxy.

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "check/ProxyQuestion.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/FakeEngineServer.h"
#include "support/SimulatedEngines.h"
#include "support/TinyProxy.h"
#include "support/UpdateRunHarness.h"

#include <QAction>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QThreadPool>
#include <QTreeWidget>

#include <memory>

namespace {

// One catalogue entry of each engine.
const QStringList kEntries{QStringLiteral("Google_USA_English"), QStringLiteral("Bing_USA_English"),
                           QStringLiteral("Yahoo_USA_English"), QStringLiteral("Ask_USA_English"),
                           QStringLiteral("AOL_USA_English")};
constexpr int kDepth = 30;

struct Expected
{
    int rank = 0;
    QString url;
    QString competitors; // as stored: each competitor, "( # )" and its rank, joined by ","
};

// The result pages of one round: every keyword's ranked list, where each
// profile's site and the competitors stand, moved along by `shift` so every
// round stores other ranks; every fourth keyword's site is not among them.
class Pages
{
public:
    Pages(const RankFixtureGenerator::Size &size, int shift)
    {
        QHash<QString, QList<QPair<int, QString>>> placed;
        for (int p = 0; p < size.profiles; ++p) {
            for (int k = 0; k < size.keywords; ++k) {
                const QString keyword = RankFixtureGenerator::keywordText(p, k);
                QList<QPair<int, QString>> &list = placed[keyword];
                const auto place = [&list](int wanted, const QString &url) {
                    int position = wanted;
                    const auto taken = [&list](int at) {
                        return std::any_of(list.cbegin(), list.cend(), [at](const auto &e) { return e.first == at; });
                    };
                    while (taken(position))
                        position = position % 60 + 1;
                    list.append({position, url});
                };
                if ((k + shift) % 4 != 3)
                    place(1 + (p * 5 + k * 3 + shift) % kDepth,
                          QStringLiteral("http://www.site%1.example.com/%2").arg(p).arg(k));
                if (p == 0) {
                    place(1 + (k * 7 + shift) % kDepth, QStringLiteral("http://www.rival1.example.com/offer"));
                    if (k % 2 == 0)
                        place(1 + (k * 11 + 13 + shift) % kDepth, QStringLiteral("http://rival2.example.com/"));
                }
            }
        }
        for (auto it = placed.cbegin(); it != placed.cend(); ++it)
            m_lists.insert(it.key(), SimulatedEngines::ranked(100, it.value()));
    }

    void serve(SimulatedEngines &engines) const
    {
        for (auto it = m_lists.cbegin(); it != m_lists.cend(); ++it)
            engines.setResults(it.key(), it.value());
    }

    // What a check of the keyword on the engine finds for the profile, with
    // its competitors (empty for a profile without any).
    Expected expected(int p, int k, const QString &engine, const QStringList &competitors) const
    {
        const QStringList list = m_lists.value(RankFixtureGenerator::keywordText(p, k));
        Expected result;
        const int site = firstOf(list, QStringLiteral("www.site%1.example.com").arg(p));
        if (site > 0) {
            result.rank = site;
            result.url = list.at(site - 1);
            // Yahoo's pages hold the address behind its scheme.
            if (engine == QLatin1String("Yahoo"))
                result.url = result.url.mid(result.url.indexOf(QLatin1String("://")) + 3);
        }
        QStringList ranks;
        for (const QString &competitor : competitors)
            ranks.append(competitor + QLatin1String("( # )") + QString::number(firstOf(list, competitor)));
        result.competitors = ranks.join(QLatin1Char(','));
        return result;
    }

private:
    // The place (from 1) of the first result on the site within the depth; 0 without one.
    static int firstOf(const QStringList &list, const QString &site)
    {
        for (int i = 0; i < qMin(kDepth, int(list.size())); ++i) {
            QString host = QUrl(list.at(i)).host();
            if (host.startsWith(QLatin1String("www.")))
                host = host.mid(4);
            QString wanted = site;
            if (wanted.startsWith(QLatin1String("www.")))
                wanted = wanted.mid(4);
            if (host == wanted)
                return i + 1;
        }
        return 0;
    }

    QHash<QString, QStringList> m_lists;
};

} // namespace

class TestUpdateEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void updateAllOnTheDayLaterThatDayAndTheNext();
    void updateThroughAProxy();

private:
    // Compares every row of the day with the pages; lists the differences.
    QStringList wrongRows(const RankFixtureGenerator::Size &size, const Pages &pages, const QString &day) const;

    std::unique_ptr<UpdateRunHarness> m_harness;
    std::unique_ptr<FakeEngineServer> m_server;
    std::unique_ptr<SimulatedEngines> m_engines;
};

void TestUpdateEndToEnd::init()
{
    m_harness = std::make_unique<UpdateRunHarness>(QDateTime(QDate(2024, 7, 1), QTime(10, 0)),
                                                   UpdateRunHarness::Checkers::Engines);
    ProgramOptions *options = ProgramOptions::instance();
    options->setResultDepth(kDepth);
    options->setIsEnableCompetitorMode(true);
    options->save();
    m_server = std::make_unique<FakeEngineServer>();
    QVERIFY(m_server->listen());
    m_server->routeCheckTraffic();
    m_engines = std::make_unique<SimulatedEngines>(*m_server);
}

void TestUpdateEndToEnd::cleanup()
{
    m_harness.reset();
    KeywordCheckService::threadPool()->waitForDone();
    m_engines.reset();
    m_server.reset();
}

QStringList TestUpdateEndToEnd::wrongRows(const RankFixtureGenerator::Size &size, const Pages &pages,
                                          const QString &day) const
{
    QStringList wrong;
    const RankDbFixture &db = m_harness->db();
    for (int p = 0; p < size.profiles; ++p) {
        const QString url = RankFixtureGenerator::profileUrl(p);
        const QStringList competitors = p % 2 == 0 ? db.db()->getCompetitors(url) : QStringList();
        for (int k = 0; k < size.keywords; ++k) {
            const QString keyword = RankFixtureGenerator::keywordText(p, k);
            for (const QString &entry : kEntries) {
                const Expected expected = pages.expected(p, k, entry.section(QLatin1Char('_'), 0, 0), competitors);
                const QList<QVariantList> rows = db.rows(
                    QStringLiteral("SELECT nup_rank, nup_url, compe FROM engines WHERE pro_url = ? AND keyword_id = ? "
                                   "AND engine_name = ? AND language = ? AND substr(nup_time, 1, 10) = ?"),
                    {url, keyword, entry.section(QLatin1Char('_'), 0, 0), entry.section(QLatin1Char('_'), 1), day});
                const QString what = url + QLatin1Char(' ') + keyword + QLatin1Char(' ') + entry + QLatin1String(": ");
                if (rows.size() != 1) {
                    wrong.append(what + QString::number(rows.size()) + QLatin1String(" rows"));
                    continue;
                }
                const QVariantList &row = rows.first();
                if (row.at(0).toInt() != expected.rank || row.at(1).toString() != expected.url ||
                    (p % 2 == 0 && row.at(2).toString() != expected.competitors)) {
                    wrong.append(what + row.at(0).toString() + QLatin1Char(' ') + row.at(1).toString() +
                                 QLatin1Char(' ') + row.at(2).toString() + QLatin1String(", expected ") +
                                 QString::number(expected.rank) + QLatin1Char(' ') + expected.url + QLatin1Char(' ') +
                                 expected.competitors);
                }
            }
        }
    }
    return wrong;
}

void TestUpdateEndToEnd::updateAllOnTheDayLaterThatDayAndTheNext()
{
    // 3 profiles x 10 keywords, two days of history on some of the entries;
    // profiles 0 and 2 have two competitors.
    const RankFixtureGenerator::Size size{3, 10, 5, 2, 2, 0};
    UpdateRunHarness &harness = *m_harness;
    QVERIFY(harness.generate(size));
    QVERIFY(harness.db().exec(QStringLiteral("UPDATE projects SET engines = ?"), {kEntries.join(QLatin1Char(','))}));
    const QString rows = QStringLiteral("SELECT COUNT(*) FROM engines WHERE substr(nup_time, 1, 10) = ?");
    const int jobs = size.profiles * size.keywords * int(kEntries.size());
    harness.open();

    struct Round
    {
        QDateTime at;
        int shift;
    };
    const QList<Round> rounds{{QDateTime(QDate(2024, 7, 1), QTime(10, 0)), 0},
                              {QDateTime(QDate(2024, 7, 1), QTime(15, 30)), 1},
                              {QDateTime(QDate(2024, 7, 2), QTime(9, 15)), 2}};
    QList<QVariantList> before;
    for (int r = 0; r < rounds.size(); ++r) {
        const Round &round = rounds.at(r);
        const QString day = round.at.toString(QStringLiteral("yyyy-MM-dd"));
        harness.clock().setNow(round.at);
        const Pages pages(size, round.shift);
        pages.serve(*m_engines);
        // The newest check of every result before this round.
        before = harness.db().rows(QStringLiteral(
            "SELECT pro_url, keyword_id, engine_name, language, nup_rank, nup_url, nup_time FROM engines e "
            "WHERE nup_time = (SELECT MAX(nup_time) FROM engines n WHERE n.pro_url = e.pro_url AND "
            "n.keyword_id = e.keyword_id AND n.engine_name = e.engine_name AND n.language = e.language) "
            "ORDER BY pro_url, keyword_id, engine_name, language"));
        const bool sameDay = r > 0 && rounds.at(r - 1).at.date() == round.at.date();

        harness.action("actionUpdate_All_Projects")->trigger();
        QVERIFY(harness.waitForRunsEnded(r + 1));

        QCOMPARE(harness.db().value(rows, {day}).toInt(), jobs);
        const QStringList wrong = wrongRows(size, pages, day);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
        QCOMPARE(harness.disagreements(), QStringList());
        QCOMPARE(harness.status()->text(),
                 QStringLiteral("Last updated on %1").arg(round.at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        // A new day's row keeps the check before it as the previous one; a
        // row rewritten the same day keeps the previous one it had.
        for (const QVariantList &old : std::as_const(before)) {
            if (!kEntries.contains(old.at(2).toString() + QLatin1Char('_') + old.at(3).toString()))
                continue;
            const QVariantList now = harness.db()
                                         .rows(QStringLiteral("SELECT lup_rank, lup_url, lup_time FROM engines WHERE "
                                                              "pro_url = ? AND keyword_id = ? AND engine_name = ? AND "
                                                              "language = ? AND substr(nup_time, 1, 10) = ?"),
                                               {old.at(0), old.at(1), old.at(2), old.at(3), day})
                                         .value(0);
            if (sameDay)
                continue;
            QCOMPARE(now.value(2).toString(), old.at(6).toString());
            QCOMPARE(now.value(0).toString(), old.at(4).toString());
            QCOMPARE(now.value(1).toString(), old.at(5).toString());
        }
    }
    // The first day holds one row per result, rewritten by the second round.
    QCOMPARE(harness.db().value(rows, {QStringLiteral("2024-07-01")}).toInt(), jobs);
}

void TestUpdateEndToEnd::updateThroughAProxy()
{
    if (!TinyProxy::isInstalled())
        QSKIP(TinyProxy::notInstalled);
    TinyProxy tinyproxy(m_server->port(), QStringLiteral("checker"), QStringLiteral("s3cret"));
    QVERIFY2(tinyproxy.start(), qPrintable(tinyproxy.errorString()));

    // One profile on three USA entries; the generated proxy serves the USA
    // entries of every profile. It becomes the local tinyproxy.
    const RankFixtureGenerator::Size size{1, 3, 3, 2, 2, 1};
    UpdateRunHarness &harness = *m_harness;
    QVERIFY(harness.generate(size));
    const QString assignments = harness.db().value(QStringLiteral("SELECT engines FROM proxy")).toString();
    QVERIFY(assignments.contains(QLatin1String("#Yahoo_USA_English")));
    QVERIFY(harness.db().exec(QStringLiteral("DELETE FROM proxy")));
    SqlDb *db = harness.db().db();
    QVERIFY(db->addProxy(QStringLiteral("127.0.0.1"), tinyproxy.port(), QStringLiteral("USA"), QStringLiteral("HTTP"),
                         QStringLiteral("OK"), QStringLiteral("checker"), QStringLiteral("s3cret"),
                         QStringLiteral("Customize")));
    QVERIFY(db->setCountryProxyEngines(assignments, QStringLiteral("USA")));
    ProgramOptions::instance()->setIsProxyMode(true);
    ProgramOptions::instance()->save();
    int asked = 0;
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler([&asked](const QString &, const QString &) {
        ++asked;
        return ProxyQuestion::Answer::Ignore;
    });
    const auto restore = qScopeGuard([&previous] { ProxyQuestion::setHandler(previous); });
    const Pages pages(size, 0);
    pages.serve(*m_engines);
    harness.open();

    QTreeWidget *tree = harness.tree();
    tree->setCurrentItem(tree->topLevelItem(0));
    harness.action("action_Update_Project")->trigger();
    QVERIFY(harness.waitForRunsEnded(1));

    QCOMPARE(asked, 0);
    QVERIFY(!m_server->requests().isEmpty());
    for (const FakeRequest &request : m_server->requests())
        QVERIFY2(request.absoluteForm, request.target.constData());
    const QString day = QStringLiteral("2024-07-01");
    const QStringList entries = RankFixtureGenerator(size).entries();
    const QStringList competitors = db->getCompetitors(RankFixtureGenerator::profileUrl(0));
    for (int k = 0; k < size.keywords; ++k) {
        for (const QString &entry : entries) {
            const Expected expected = pages.expected(0, k, entry.section(QLatin1Char('_'), 0, 0), competitors);
            const QVariantList row =
                harness.db()
                    .rows(QStringLiteral("SELECT nup_rank, nup_url FROM engines WHERE keyword_id = ? "
                                         "AND engine_name = ? AND language = ? AND "
                                         "substr(nup_time, 1, 10) = ?"),
                          {RankFixtureGenerator::keywordText(0, k), entry.section(QLatin1Char('_'), 0, 0),
                           entry.section(QLatin1Char('_'), 1), day})
                    .value(0);
            QCOMPARE(row.value(0).toInt(), expected.rank);
            QCOMPARE(row.value(1).toString(), expected.url);
        }
    }
    // The run's end writes its line, then redraws the views: the updated
    // profile is current, so its summary's legend is what stays.
    QVERIFY(harness.status()->text().startsWith(QLatin1String("Profile created on: ")));
}

QTEST_MAIN(TestUpdateEndToEnd)
#include "tst_updateendtoend.moc"

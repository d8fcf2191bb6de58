// The chart's series on real rank databases: lines, points, colours, notes,
// averages, the cross-profile chart, the relays, bad rows, and pictures of
// the three kinds of chart.
#include "dialogs/DialogManageNote.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/MenuAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestClock.h"
#include "views/ChartColors.h"
#include "views/ChartEngineColor.h"
#include "views/ChartEngineSign.h"
#include "views/ChartScene.h"
#include "views/ChartView.h"
#include "views/ColorItem.h"
#include "views/KeywordLine.h"
#include "views/KeywordNode.h"

#include <QDir>
#include <QGraphicsSceneContextMenuEvent>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// An entry names an engine and its area as one key, split at the first underscore:
// "Google_USA_English" is the engine Google with the area USA_English. Database rows, stored
// colours, line keys and showEngineLine() use this same form, so a changed constant must keep it.
const QString kUrl = QStringLiteral("www.a.com");
const QString kOther = QStringLiteral("www.b.com");
const QString kKeyword = QStringLiteral("red shoes");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
// The charted period includes both ends, so it spans seven days. The position checks below divide
// the plot's width by 7 for this reason; moving either date changes their expected numbers.
const QDate kFirst(2024, 6, 1);
const QDate kLast(2024, 6, 7);

// A keyword in memory with one engine result per entry, as the loaders give.
Keyword *keywordOf(const QString &url, const QString &name, const QStringList &entries, QObject *owner)
{
    // The keyword and its results are children of owner, which must outlive the charts that point
    // to them. No rank is set here: the points a test expects come from rows written with
    // addRow(), while these results tell which entries to draw.
    auto *keyword = new Keyword(owner);
    keyword->setName(name);
    keyword->setProfileUrl(url);
    for (const QString &entry : entries) {
        auto *item = new EngineItem(owner);
        item->engineName = entry.section(QLatin1Char('_'), 0, 0);
        // Taking the rest from the second section on keeps later underscores, so "Google_United
        // Kingdom_English" gives the language "United Kingdom_English".
        item->language = entry.section(QLatin1Char('_'), 1);
        item->profileUrl = url;
        item->keyword = name;
        keyword->addEngineItem(item);
    }
    return keyword;
}

// Keeps the order of the line's nodes, so a comparison with a list of dates checks the order of
// the points as well as which days are there.
QList<QDate> datesOf(const KeywordLine *line)
{
    QList<QDate> dates;
    for (const KeywordNode *node : line->nodes())
        dates.append(node->date());
    return dates;
}

// Like datesOf(), in node order. A rank of 0 stands for a check that did not find the page and is
// a real point, not a gap.
QList<int> ranksOf(const KeywordLine *line)
{
    QList<int> ranks;
    for (const KeywordNode *node : line->nodes())
        ranks.append(node->rank());
    return ranks;
}

// The names come in the legend's own order, so comparing them also checks that the legend follows
// the order of the lines.
QStringList legendOf(const ChartScene &scene)
{
    QStringList names;
    for (const ColorItem *entry : scene.legend()->colorItems())
        names.append(entry->name());
    return names;
}

// Sends a context menu event straight to the scene, which needs no view or real mouse. sendEvent()
// returns after the event has been handled, so whatever is to answer the menu and its dialogs must
// be in place before this is called.
void openMenuOn(ChartScene &scene, const KeywordNode *node)
{
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    // The scene position decides which item gets the event, so the node must already be laid out
    // where the chart shows it.
    event.setScenePos(node->scenePos());
    event.setReason(QGraphicsSceneContextMenuEvent::Mouse);
    QCoreApplication::sendEvent(&scene, &event);
}

// Reports a note as stored without writing one, so relays() can follow what happens after a
// successful save without filling in a form.
class StoringNoteDialog final : public DialogManageNote
{
public:
    bool addProfileNote() override { return true; }
};

// Accepts full green with red and blue up to 160, which allows for some blending with white. White
// itself fails on red and blue, and Google's line colour (0, 148, 56) fails on green, so a data
// line is not counted as the rank 10 line.
bool greenish(QRgb pixel)
{
    return qGreen(pixel) == 255 && qRed(pixel) <= 160 && qBlue(pixel) <= 160;
}

} // namespace

// Each test function, and each row of a data-driven one, runs between its own init() and
// cleanup(), so it starts with a new database. The usual path is addProfile(), then addRow() for
// the checks, then one of the scene's generate methods; the test then reads lines, nodes and
// legend back from the scene. Calling clear() comes before a second chart in the same scene.
class TstChartSeries : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colourRule_data();
    void colourRule();
    void defaultColoursStandApart_data();
    void defaultColoursStandApart();
    void profilesComparedGetTheirOwnColours_data();
    void profilesComparedGetTheirOwnColours();
    void rankNumbersOfClosePoints();
    void keywordPoints();
    void rowsOfAPeriodDrawOneLinePerEntry();
    void averages();
    void averagesOfAProfileWithoutKeywords();
    void dailyAveragesMatchDayByDay();
    void crossProfileChart();
    void oneEntryShown();
    void relays();
    void resizeBetweenClearAndGeneration();
    void badInputDrawsWhatIsValid();
    void seriesFromTheGenerator();
    void renderedCharts();

private:
    // Belongs to the fixture, so the pointer is valid from init() to cleanup() and must not be
    // kept beyond that.
    SqlDb *db() const { return m_fixture->db(); }
    void addProfile(const QString &url, const QStringList &entries, const QString &colors = QString());
    // The rank is a QVariant so that a test can store what a damaged database may hold, such as
    // the text "first" or the fraction 2.6, beside ordinary integers.
    void addRow(const QString &url, const QString &keyword, const QString &entry, const QString &time,
                const QVariant &rank);

    std::unique_ptr<RankDbFixture> m_fixture;
    std::unique_ptr<TestClock> m_clock;
};

// Builds the database before anything else, as the helpers reach it through db(). The clock is set
// to noon on 30 June 2024, after the period from kFirst to kLast.
void TstChartSeries::init()
{
    m_fixture = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    // The options are one shared instance, and averages() and rankNumbersOfClosePoints() switch
    // the rank numbers on. Without this reset their choice would carry over into later tests.
    ProgramOptions::instance()->setDefault();
}

// Qt Test calls this after a failed test too, so state set halfway through a test does not reach
// the next one.
void TstChartSeries::cleanup()
{
    // The factory is static and outlives a test. The empty function takes away the one that
    // relays() installs.
    KeywordNode::setNoteDialogFactory({});
    m_clock.reset();
    m_fixture.reset();
}

// QVERIFY returns from the function it stands in. A failure here is recorded and ends this helper,
// but the calling test goes on, so its later failures may merely follow from this one.
void TstChartSeries::addProfile(const QString &url, const QStringList &entries, const QString &colors)
{
    KeywordProject project;
    project.setUrl(url);
    QVERIFY(db()->addProject(&project));
    // The order of the entries matters: it is the order in which the profile's lines and legend
    // entries are expected, as keywordPoints() checks.
    QVERIFY(db()->setProfileEngines(url, entries.join(QLatin1Char(','))));
    // With an empty text nothing is stored, which leaves the profile on its default colours.
    if (!colors.isEmpty())
        QVERIFY(db()->setProfileColors(url, colors));
}

void TstChartSeries::addRow(const QString &url, const QString &keyword, const QString &entry, const QString &time,
                            const QVariant &rank)
{
    // The time and rank are passed on as given, without a check here, since several tests depend
    // on malformed values reaching the table.
    QVERIFY(m_fixture->addRankRow(url, keyword, entry, time, rank));
}

void TstChartSeries::colourRule_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("colors"); // the profile's stored colour text
    // One colour per line in the order of the entries, not in the order of the stored pairs.
    QTest::addColumn<QList<QColor>>("expected");

    // The palette's second green is too close to Google USA's to tell apart.
    QTest::newRow("Google USA fixed, the next Google line a green that stands apart, Bing its first")
        << QStringList{kGoogle, QStringLiteral("Google_United Kingdom_English"), kBing} << QString()
        << QList<QColor>{QColor(0, 148, 56), QColor(50, 205, 50), QColor(255, 166, 21)};
    // Just one of the two entries has a stored colour, so the row also shows that a stored colour
    // for Bing leaves Google's default as it was.
    QTest::newRow("a stored colour wins") << QStringList{kGoogle, kBing} << QStringLiteral("Bing_USA_English:#ff0000")
                                          << QList<QColor>{QColor(0, 148, 56), QColor(255, 0, 0)};
    // The text holds empty pairs, a word without a colon, a colour without an entry, an entry with
    // an unknown colour name and a bare engine name. None of them gives a usable pair, so both
    // lines fall back to their defaults. Bing is listed first here, hence its orange comes first
    // in the result.
    QTest::newRow("junk pairs and a name that is no colour")
        << QStringList{kBing, kGoogle} << QStringLiteral(",,junk,:#00ff00,Bing_USA_English:notacolour,Google")
        << QList<QColor>{QColor(255, 166, 21), QColor(0, 148, 56)};
    // #00963a is (0, 150, 58), two steps in green and in blue from Google's usual (0, 148, 56).
    // The stored colour stays with Bing, and Google's default gives way and becomes (0, 0, 87),
    // although Google comes first in the entries.
    QTest::newRow("a default keeps away from a stored colour")
        << QStringList{kGoogle, kBing} << QStringLiteral("Bing_USA_English:#00963a")
        << QList<QColor>{QColor(0, 0, 87), QColor(0, 150, 58)};
}

void TstChartSeries::colourRule()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, colors);
    QFETCH(QList<QColor>, expected);

    addProfile(kUrl, entries, colors);
    // One check per entry gives each line exactly one point, which is what the loop over the lines
    // below counts on when it takes the first node.
    for (const QString &entry : entries)
        addRow(kUrl, kKeyword, entry, QStringLiteral("2024-06-02 10:00:00"), 5);
    QObject owner;
    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    scene.generateKeywordData(keywordOf(kUrl, kKeyword, entries, &owner), kFirst, kLast, 0, 100);

    QList<QColor> colours;
    // A point has a colour of its own, so it is compared with its line's; the two could otherwise
    // drift apart without the list of line colours showing it.
    for (const KeywordLine *line : scene.lines()) {
        colours.append(line->color());
        QCOMPARE(line->nodes().size(), 1);
        QCOMPARE(line->nodes().first()->color(), line->color());
    }
    QCOMPARE(colours, expected);
    // The legend is checked on its own, because a reader matches a line to its entry by colour and
    // the two must agree at each index.
    const QList<ColorItem *> legend = scene.legend()->colorItems();
    QCOMPARE(legend.size(), expected.size());
    for (qsizetype i = 0; i < legend.size(); ++i)
        QCOMPARE(legend.at(i)->color(), expected.at(i));
}

void TstChartSeries::defaultColoursStandApart_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("colors");

    // Ten entries of one engine ask for more colours than its palette holds, so the later ones
    // have to come from somewhere else and still stand apart.
    QStringList tenGoogle;
    for (int i = 1; i <= 10; ++i)
        tenGoogle.append(QStringLiteral("Google_Area%1_English").arg(i));
    QTest::newRow("Yahoo USA and Yahoo Japan")
        << QStringList{QStringLiteral("Yahoo_USA_English"), QStringLiteral("Yahoo_Japan_Japanese")} << QString();
    QTest::newRow("ten Google lines, past the palette") << tenGoogle << QString();
    QTest::newRow("every engine and one without palette") << QStringList{kGoogle,
                                                                         kBing,
                                                                         QStringLiteral("Yahoo_USA_English"),
                                                                         QStringLiteral("Ask_USA_English"),
                                                                         QStringLiteral("AOL_United Kingdom_English"),
                                                                         QStringLiteral("Bing_United Kingdom_English"),
                                                                         QStringLiteral("Bing_Germany_German"),
                                                                         QStringLiteral("Yahoo_Japan_Japanese"),
                                                                         QStringLiteral("Seek_USA_English"),
                                                                         QStringLiteral("Seek_Japan_Japanese")}
                                                          << QString();
    // The stored colours are the very defaults of the other two lines: #009438 is (0, 148, 56),
    // Google USA's, and #ffa615 is (255, 166, 21), Bing USA's. Both USA lines must therefore move
    // to other colours, while the two United Kingdom lines keep theirs.
    QTest::newRow("beside stored colours")
        << QStringList{kGoogle, QStringLiteral("Google_United Kingdom_English"), kBing,
                       QStringLiteral("Bing_United Kingdom_English")}
        << QStringLiteral("Google_United Kingdom_English:#009438,Bing_United Kingdom_English:#ffa615");
}

// No rank rows are written: an entry without checks still has its line, and the line its colour,
// so colours can be tested without points.
void TstChartSeries::defaultColoursStandApart()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, colors);

    addProfile(kUrl, entries, colors);
    QObject owner;
    ChartScene scene;
    scene.generateKeywordData(keywordOf(kUrl, kKeyword, entries, &owner), kFirst, kLast, 0, 100);
    const QList<KeywordLine *> lines = scene.lines();
    QCOMPARE(lines.size(), entries.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QColor colour = lines.at(i)->color();
        // An empty answer means that the profile has no colour stored for this entry, and the line
        // must then meet the rules for defaults. A stored colour is exempt from them, even if it
        // is pale or close to another one.
        const QString stored = db()->getEngineColor(kUrl, lines.at(i)->engineKey());
        if (!stored.isEmpty()) {
            QCOMPARE(colour, QColor::fromString(stored)); // the user's choice stays
            continue;
        }
        // A default shows on the white plot and stands apart from every
        // other line's colour, defaults and stored ones alike.
        QVERIFY2(ChartColors::contrast(colour, Qt::white) >= ChartColors::kMinLineContrast, qPrintable(colour.name()));
        // Runs over all the lines, not just those after i. A stored line skips this loop, so
        // starting at i + 1 would leave out a pair such as Google United Kingdom at 1, stored, and
        // Bing USA at 2, a default.
        for (qsizetype j = 0; j < lines.size(); ++j) {
            if (j != i)
                QVERIFY2(ChartColors::distance(colour, lines.at(j)->color()) >= ChartColors::kMinDistance,
                         qPrintable(QStringLiteral("%1 %2 and %3 %4")
                                        .arg(lines.at(i)->engineKey(), colour.name(), lines.at(j)->engineKey(),
                                             lines.at(j)->color().name())));
        }
    }
    // The same chart drawn again has the same colours.
    QList<QColor> first;
    // The colours are copied before clear(), because clear() deletes the lines and leaves the
    // pointers in this list dangling.
    for (const KeywordLine *line : lines)
        first.append(line->color());
    scene.clear();
    scene.generateKeywordData(keywordOf(kUrl, kKeyword, entries, &owner), kFirst, kLast, 0, 100);
    QList<QColor> again;
    for (const KeywordLine *line : scene.lines())
        again.append(line->color());
    QCOMPARE(again, first);
}

void TstChartSeries::keywordPoints()
{
    // The second profile shares the keyword and the entry, so a query that forgot to filter by
    // profile would add its rank 2 of 5 June to the line.
    addProfile(kUrl, {kGoogle, kBing});
    addProfile(kOther, {kGoogle});
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-05-31 23:59:59"), 5); // the day before
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-01 10:00:00"), 3);
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-02 10:00:00"), -1);  // failed
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-03 10:00:00"), 0);   // not found
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-04 10:00:00"), 120); // past the scale
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-07 23:59:59"), 9);
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-08 00:00:00"), 4); // the day after
    addRow(kUrl, kKeyword, kBing, QStringLiteral("2024-06-02 10:00:00"), 8);
    addRow(kOther, kKeyword, kGoogle, QStringLiteral("2024-06-05 10:00:00"), 2); // another profile
    // A note on a rank row, and the profile's notes of two days.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE engines SET note='row note' WHERE nup_time='2024-06-01 10:00:00'")));
    // The markup in the note is deliberate: note() has to give it back unchanged, while escaping
    // is the tooltip's work, as badInputDrawsWhatIsValid() checks.
    QVERIFY(db()->addNote(kUrl, QStringLiteral("2024-06-03"), QStringLiteral("moved <b>hosting</b>")));
    QVERIFY(db()->addNote(kUrl, QStringLiteral("2024-06-08"), QStringLiteral("after the period")));

    QObject owner;
    // Bing comes first here and Google first in the profile, so the two possible orders can be
    // told apart.
    Keyword *keyword = keywordOf(kUrl, kKeyword, {kBing, kGoogle}, &owner);
    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    scene.setChartRange(0);
    scene.generateKeywordData(keyword, kFirst, kLast, 0, 100);

    // In the profile's entry order, whatever the keyword's result order.
    const QList<KeywordLine *> lines = scene.lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0)->engineKey(), kGoogle);
    QCOMPARE(lines.at(1)->engineKey(), kBing);
    QCOMPARE(lines.at(0)->keyword(), keyword);
    QCOMPARE(legendOf(scene),
             (QStringList{QStringLiteral("Google(USA_English)"), QStringLiteral("Bing(USA_English)")}));

    const KeywordLine *google = lines.at(0);
    // Six of the Google rows of this profile and keyword lie near or in the period besides the one
    // at midnight of 8 June. The period runs from midnight of the first day up to, but not
    // including, midnight after the last: 7 June 23:59:59 is in and 8 June 00:00:00 is out. The
    // failed check and rank 120 leave no point, so the line goes straight from 1 to 3 to 7 June.
    QCOMPARE(datesOf(google), (QList<QDate>{kFirst, QDate(2024, 6, 3), kLast}));
    QCOMPARE(ranksOf(google), (QList<int>{3, 0, 9}));
    // Day 2, not found: one step (2.2 without the legend's rows) below rank 100.
    scene.hideLegend();
    const KeywordNode *notFound = google->nodes().at(1);
    // The plot leaves 60 pixels on the left and 20 on the right of 600, so a day is 520 / 7 wide.
    // 3 June is day 2 counted from 0: 60 + int(148.57) = 208. Rank 0 is drawn as if it were 101:
    // int(20 + 222.2) = 242. Fractions are cut off, not rounded.
    QCOMPARE(notFound->pos(), QPointF(60 + int(2 * 520.0 / 7), int(20 + 101 * 2.2)));
    // The first day lies on the left edge of the plot, and rank 3 gives int(20 + 6.6) = 26. Better
    // ranks lie higher, since y grows downwards.
    QCOMPARE(google->nodes().at(0)->pos(), QPointF(60, int(20 + 3 * 2.2)));
    QCOMPARE(notFound->updateTime(), QStringLiteral("2024-06-03 10:00:00"));
    QCOMPARE(notFound->profileUrl(), kUrl);
    QCOMPARE(notFound->keyword(), kKeyword);
    QCOMPARE(notFound->engineName(), QStringLiteral("Google"));
    QCOMPARE(notFound->area(), QStringLiteral("USA_English"));
    QVERIFY(!notFound->isAverage());

    // A row note marks its point; the text shown is the profile's note of the day.
    QVERIFY(google->nodes().at(0)->hasNote());
    QCOMPARE(google->nodes().at(0)->note(), QString());
    QVERIFY(notFound->hasNote());
    QCOMPARE(notFound->note(), QStringLiteral("moved <b>hosting</b>"));
    // This is the point of 7 June. The note of 8 June must not slip onto the nearest point of the
    // line.
    QVERIFY(!google->nodes().at(2)->hasNote());
    QCOMPARE(ranksOf(lines.at(1)), QList<int>{8});
}

// A report's keyword holds a result per row of its period; its chart still
// has one line, and one legend entry, per entry.
void TstChartSeries::rowsOfAPeriodDrawOneLinePerEntry()
{
    addProfile(kUrl, {kGoogle, kBing});
    // Five days with two entries make ten rows. The ranks run from 1 to 5 for Google and from 11
    // to 15 for Bing, so a row drawn on the wrong line would show.
    for (int day = 1; day <= 5; ++day) {
        const QString time = QStringLiteral("2024-06-0%1 10:00:00").arg(day);
        addRow(kUrl, kKeyword, kGoogle, time, day);
        addRow(kUrl, kKeyword, kBing, time, 10 + day);
    }
    QObject owner;
    auto *keyword = new Keyword(&owner);
    keyword->setProfileUrl(kUrl);
    keyword->setName(kKeyword);
    keyword->setEngineItems(db()->getKeywordRecordsInRange(kUrl, kKeyword, QStringLiteral("2024-06-01"),
                                                           QStringLiteral("2024-06-08"), &owner));
    // Makes sure that the keyword really holds five results per entry. With one result each, the
    // check for two lines below would prove nothing.
    QCOMPARE(keyword->getEngineItems().size(), 10);

    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    scene.setChartRange(0);
    scene.generateKeywordData(keyword, kFirst, kLast, 0, 100);

    const QList<KeywordLine *> lines = scene.lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0)->engineKey(), kGoogle);
    QCOMPARE(ranksOf(lines.at(0)), (QList<int>{1, 2, 3, 4, 5}));
    QCOMPARE(ranksOf(lines.at(1)), (QList<int>{11, 12, 13, 14, 15}));
    QCOMPARE(legendOf(scene),
             (QStringList{QStringLiteral("Google(USA_English)"), QStringLiteral("Bing(USA_English)")}));
}

void TstChartSeries::averages()
{
    // Two entries with different days and ranks, so that averages mixed across entries would show
    // up in either line.
    addProfile(kUrl, {kGoogle, kBing});
    QVERIFY(db()->addKeywords({QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")}, kUrl));
    // 1 June: 5, not found, failed: (5 + 100 + 100) / 3 = 68. 2 June: none.
    // 3 June: 150 and 152, below the scale. 4 June: a rank row made before the
    // first check ('' rank and time) is no check.
    addRow(kUrl, QStringLiteral("k1"), kGoogle, QStringLiteral("2024-06-01 08:00:00"), 5);
    // A check that did not find the page counts as rank 100 in an average, and so does a failed
    // one, although a failed check leaves no point in a keyword's own chart. The sum 205 / 3 is
    // 68.33, cut to 68.
    addRow(kUrl, QStringLiteral("k2"), kGoogle, QStringLiteral("2024-06-01 09:00:00"), 0);
    addRow(kUrl, QStringLiteral("k3"), kGoogle, QStringLiteral("2024-06-01 23:59:59"), -1);
    // Ranks past the scale go into the average as they are: (150 + 152) / 2 = 151. They are not
    // brought down to 100.
    addRow(kUrl, QStringLiteral("k1"), kGoogle, QStringLiteral("2024-06-03 08:00:00"), 150);
    addRow(kUrl, QStringLiteral("k2"), kGoogle, QStringLiteral("2024-06-03 08:00:00"), 152);
    addRow(kUrl, QStringLiteral("k3"), kGoogle, QString(QLatin1String("")), QString(QLatin1String("")));
    addRow(kUrl, QStringLiteral("k1"), kBing, QStringLiteral("2024-06-07 08:00:00"), 40);

    QObject owner;
    const QList<KeywordProject *> profiles = db()->getAllProjects(&owner);
    QCOMPARE(profiles.size(), 1);
    // generateProfileData() works from the keywords held by the project object, so they must be
    // loaded into it. generateProfileAverageData() gets just the address and needs no such step.
    for (Keyword *keyword : db()->loadProfileKeywords(kUrl, &owner))
        profiles.first()->addKeyword(keyword);

    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    // Runs the same expectations over both ways of drawing averages, so that the two cannot
    // disagree on the same rows. The flag switches the rank number option as well, which must
    // leave the series unchanged.
    for (const bool withProgress : {false, true}) {
        ProgramOptions::instance()->setIsShowRankNumberInGraph(withProgress);
        scene.clear();
        if (withProgress)
            scene.generateProfileAverageData(kUrl, kFirst, kLast, 0, 100);
        else
            scene.generateProfileData(profiles.first(), kFirst, kLast, 0, 100);
        const QList<KeywordLine *> lines = scene.lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0)->engineKey(), kGoogle);
        // Days without a check are left out instead of drawn as 0, so 2 June has no point between
        // the two.
        QCOMPARE(datesOf(lines.at(0)), (QList<QDate>{kFirst, QDate(2024, 6, 3)}));
        QCOMPARE(ranksOf(lines.at(0)), (QList<int>{68, 151}));
        QCOMPARE(ranksOf(lines.at(1)), QList<int>{40});
        QCOMPARE(legendOf(scene),
                 (QStringList{QStringLiteral("Google(USA_English)"), QStringLiteral("Bing(USA_English)")}));
        const KeywordNode *point = lines.at(0)->nodes().at(1);
        QVERIFY(point->isAverage());
        scene.hideLegend();
        // 20 + 332.2 gives 352, below the scene's height of 300. An average past rank 100 keeps
        // its point, unlike the single rank of 120 in keywordPoints(). The legend is hidden first,
        // since its rows would make the step smaller than 2.2.
        QCOMPARE(point->pos().y(), int(20 + 151 * 2.2));
        // Only the average chart's points know where they come from.
        QCOMPARE(point->profileUrl(), withProgress ? kUrl : QString());
        QCOMPARE(point->engineName(), withProgress ? QStringLiteral("Google") : QString());
        // The point of 3 June carries the day after as its time, which is the end of the one-day
        // range it was averaged over, not the day it is drawn on.
        QCOMPARE(point->updateTime(), withProgress ? QStringLiteral("2024-06-04") : QString());
    }
}

void TstChartSeries::averagesOfAProfileWithoutKeywords()
{
    addProfile(kUrl, {kGoogle, kBing});
    // Has the address of a profile with entries but holds no keywords itself, which is what makes
    // the two charts below differ.
    KeywordProject empty;
    empty.setUrl(kUrl);
    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    // The profile chart: the frame and an empty watermark only.
    scene.clear();
    scene.generateProfileData(&empty, kFirst, kLast, 0, 100);
    QVERIFY(scene.lines().isEmpty());
    QVERIFY(scene.watermark());
    // There is no legend object at all here, so code that follows generateProfileData() must be
    // ready for a null legend().
    QVERIFY(!scene.legend());
    // The average chart: a line without points and a legend entry per entry.
    scene.clear();
    scene.generateProfileAverageData(kUrl, kFirst, kLast, 0, 100);
    // Lines come from the profile's entries, not from its checks, so both are there with nothing
    // to draw.
    QCOMPARE(scene.lines().size(), 2);
    QVERIFY(scene.lines().at(0)->nodes().isEmpty());
    QCOMPARE(scene.legend()->count(), 2);
}

void TstChartSeries::dailyAveragesMatchDayByDay()
{
    addProfile(kUrl, {kGoogle});
    // Times as imports and old versions left them: a bare day, a day that does
    // not exist, a short text, midnight, and checks of the first and last days.
    const QList<QPair<QString, QVariant>> rows{{QStringLiteral("2024-06-29 23:00:00"), 7},
                                               {QStringLiteral("2024-06-30"), 30},
                                               {QStringLiteral("2024-06-30 00:00:00"), 0},
                                               {QStringLiteral("2024-06-31 10:00:00"), 12},
                                               {QStringLiteral("2024-06-3"), 44},
                                               {QStringLiteral("2024-07-01 00:00:00"), -1},
                                               {QStringLiteral("2024-07-02 12:00:00"), 2.6},
                                               {QStringLiteral("2024-07-03"), 9},
                                               {QString(QLatin1String("")), QString(QLatin1String(""))},
                                               {QStringLiteral("2024-06-28 12:00:00"), QStringLiteral("x")}};
    // Gives each row a keyword of its own, k0 to k9, so that rows sharing a day stay separate
    // checks.
    int n = 0;
    for (const auto &row : rows)
        addRow(kUrl, QStringLiteral("k%1").arg(n++), kGoogle, row.first, row.second);

    const QDate first(2024, 6, 28);
    const QDate last(2024, 7, 2);
    // One value per day is expected, five here, from one grouped query. As text, "2024-06-31
    // 10:00:00" sorts after 30 June and before 1 July, and "2024-06-3" sorts after 29 June and
    // before "2024-06-30". Such times are where grouping by day and asking for a range could part
    // ways.
    const QList<int> grouped = db()->getDailyAverageRanks(kUrl, kGoogle, first, last);
    QList<int> dayByDay;
    // Asks for one day at a time, with the next day as the end of its range. This slower way is
    // the measure for the grouped result.
    for (QDate day = first; day <= last; day = day.addDays(1))
        dayByDay.append(db()->getAverageRankInRange(kUrl, kGoogle, day.toString(Qt::ISODate),
                                                    day.addDays(1).toString(Qt::ISODate)));
    QCOMPARE(grouped, dayByDay);
    // At least one day must have an average; two lists of nothing but zeros would be equal without
    // showing anything.
    QVERIFY(dayByDay.count(0) < dayByDay.size());
    // A period that ends before it starts gives an empty list, not an error or a list of zeros.
    QVERIFY(db()->getDailyAverageRanks(kUrl, kGoogle, last, first).isEmpty());
}

void TstChartSeries::crossProfileChart()
{
    const QString third = QStringLiteral("www.c.com");
    // This profile also has Bing, with a check of its own below. The chart is asked for Google
    // alone, so that row must not add a line.
    addProfile(kUrl, {kGoogle, kBing});
    addProfile(kOther, {kGoogle}, QStringLiteral("Google_USA_English:#ff00ff"));
    addProfile(third, {kGoogle});
    addRow(kOther, kKeyword, kGoogle, QStringLiteral("2024-06-02 10:00:00"), 4);
    addRow(kUrl, kKeyword, kBing, QStringLiteral("2024-06-01 10:00:00"), 6);
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-03 10:00:00"), 0);
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-04 10:00:00"), 2);
    // The third profile has checks, but not for the charted keyword, so it gets neither a line nor
    // a legend entry.
    addRow(third, QStringLiteral("another keyword"), kGoogle, QStringLiteral("2024-06-04 10:00:00"), 2);
    QVERIFY(db()->addNote(kOther, QStringLiteral("2024-06-02"), QStringLiteral("b's note")));

    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    // The profiles are given with b before a, against the order in which they were added. Lines
    // and legend follow the order of this list.
    scene.generateProfilesForSameKeyword({kOther, kUrl, third}, {kGoogle}, kKeyword, kFirst, kLast, 0, 100);
    const QList<KeywordLine *> lines = scene.lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(legendOf(scene), (QStringList{QStringLiteral("www.b.com(Google_USA_English)"),
                                           QStringLiteral("www.a.com(Google_USA_English)")}));
    // b's stored colour stands apart; a's line gets a colour of its own.
    QCOMPARE(lines.at(0)->color(), QColor(255, 0, 255));
    QVERIFY(ChartColors::distance(lines.at(1)->color(), lines.at(0)->color()) >= ChartColors::kMinDistance);
    QCOMPARE(ranksOf(lines.at(1)), (QList<int>{0, 2}));
    const KeywordNode *point = lines.at(0)->nodes().first();
    QVERIFY(point->showProfile());
    QVERIFY(point->hasNote());
    QCOMPARE(point->note(), QStringLiteral("b's note"));
    // The line's entry is the same for both profiles, so the point itself has to know which
    // profile it belongs to, for its note as well as its text.
    QCOMPARE(point->profileUrl(), kOther);

    // One entry names a line per profile: all stay, and so does the legend
    // that tells them apart.
    scene.showEngineLine(kGoogle);
    QVERIFY(lines.at(0)->isVisible() && lines.at(1)->isVisible());
    QVERIFY(scene.legend()->isVisible());
    // Generating and filtering must leave no override cursor behind, or the application would go
    // on showing it.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TstChartSeries::profilesComparedGetTheirOwnColours_data()
{
    QTest::addColumn<QStringList>("profiles");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("colors"); // every profile's stored colours
    // True where a single profile ends up with lines, so the colours are those of its engines;
    // false where lines of several profiles have to be told apart.
    QTest::addColumn<bool>("engineColours");

    QTest::newRow("two profiles on one engine")
        << QStringList{kUrl, kOther} << QStringList{kGoogle} << QString() << false;
    QTest::newRow("two profiles on two engines")
        << QStringList{kUrl, kOther} << QStringList{kGoogle, kBing} << QString() << false;
    // Both profiles store #ff0000 for the same entry. Keeping both would draw two lines alike, so
    // here a stored colour cannot simply win as it does in a chart of one profile.
    QTest::newRow("the same stored colour in both")
        << QStringList{kUrl, kOther} << QStringList{kGoogle} << QStringLiteral("Google_USA_English:#ff0000") << false;
    QTest::newRow("one profile keeps its engines' colours")
        << QStringList{kUrl} << QStringList{kGoogle, kBing} << QString() << true;
    // What counts is how many profiles have something to draw, not how many were asked for: the
    // second one has no checks.
    QTest::newRow("one of two with checks keeps its engines' colours")
        << QStringList{kUrl, QStringLiteral("www.quiet.com")} << QStringList{kGoogle, kBing} << QString() << true;
}

void TstChartSeries::profilesComparedGetTheirOwnColours()
{
    QFETCH(QStringList, profiles);
    QFETCH(QStringList, entries);
    QFETCH(QString, colors);
    QFETCH(bool, engineColours);

    for (const QString &url : profiles) {
        addProfile(url, entries, colors);
        // The quiet profile exists with its entries but gets no rows, so it must leave no trace in
        // the chart.
        if (url == QLatin1String("www.quiet.com"))
            continue;
        for (const QString &entry : entries)
            addRow(url, kKeyword, entry, QStringLiteral("2024-06-02 10:00:00"), 5);
    }
    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    scene.generateProfilesForSameKeyword(profiles, entries, kKeyword, kFirst, kLast, 0, 100);
    const QList<KeywordLine *> lines = scene.lines();
    const QList<ColorItem *> legend = scene.legend()->colorItems();
    QCOMPARE(legend.size(), lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QCOMPARE(legend.at(i)->color(), lines.at(i)->color());
        // No line is skipped here, so starting after i covers each pair once.
        for (qsizetype j = i + 1; j < lines.size(); ++j)
            QVERIFY2(ChartColors::distance(lines.at(i)->color(), lines.at(j)->color()) >= ChartColors::kMinDistance,
                     qPrintable(legend.at(i)->name() + QLatin1Char(' ') + legend.at(j)->name()));
    }
    if (engineColours) {
        QCOMPARE(lines.size(), entries.size());
        QCOMPARE(lines.at(0)->color(), QColor(0, 148, 56));
        QCOMPARE(lines.at(1)->color(), QColor(255, 166, 21));
    } else {
        // One line per profile and entry, for example 2 * 2 = 4 for two profiles on two engines.
        QCOMPARE(lines.size(), profiles.size() * entries.size());
    }
}

void TstChartSeries::rankNumbersOfClosePoints()
{
    // Two lines a rank apart every day, and Bing's pale orange.
    ProgramOptions::instance()->setIsShowRankNumberInGraph(true);
    addProfile(kUrl, {kGoogle, kBing});
    for (QDate day = kFirst; day <= kLast; day = day.addDays(1)) {
        const QString time = day.toString(QStringLiteral("yyyy-MM-dd 10:00:00"));
        // The ranks swap daily: on an odd day Google has 11 and Bing 10, on an even day 10 and 11.
        // The lines cross between any two days and their points lie about two pixels apart, which
        // leaves little room for numbers.
        addRow(kUrl, kKeyword, kGoogle, time, 10 + day.day() % 2);
        addRow(kUrl, kKeyword, kBing, time, 11 - day.day() % 2);
    }
    QObject owner;
    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    scene.setChartRange(0);
    scene.generateKeywordData(keywordOf(kUrl, kKeyword, {kGoogle, kBing}, &owner), kFirst, kLast, 0, 100);

    QList<QRectF> numbers;
    QList<QRectF> points;
    for (const KeywordLine *line : scene.lines()) {
        for (const KeywordNode *node : line->nodes()) {
            // A box of 7 by 7 pixels with the node in its middle pixel, the area a number has to
            // keep clear of.
            points.append(QRectF(node->pos() - QPointF(3, 3), QSizeF(7, 7)));
            // The label's rectangle is relative to its node, and null where no number was placed.
            // It is moved by the node's position so that labels of different nodes can be compared
            // in the scene.
            const QRectF number = node->rankLabel();
            if (!number.isNull())
                numbers.append(number.translated(node->pos()));
            // The number's colour is separate from the line's, because text has its own contrast
            // limit. It is checked for nodes without a placed number too.
            QVERIFY2(ChartColors::contrast(node->rankLabelColor(), Qt::white) >= ChartColors::kMinTextContrast,
                     qPrintable(node->rankLabelColor().name()));
        }
    }
    // Numbers where there is room: none over another, none over a point.
    QVERIFY(numbers.size() >= 7);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        for (qsizetype j = i + 1; j < numbers.size(); ++j)
            QVERIFY(!numbers.at(i).intersects(numbers.at(j)));
        for (const QRectF &point : std::as_const(points))
            QVERIFY(!numbers.at(i).intersects(point));
    }
    // Resized, they are placed anew.
    scene.setSceneSize(QSize(900, 300));
    const KeywordNode *first = scene.lines().first()->nodes().first();
    QVERIFY(!first->rankLabel().isNull());
    const QImage image = scene.toImage();
    QCOMPARE(image.size(), QSize(900, 300));
}

void TstChartSeries::oneEntryShown()
{
    addProfile(kUrl, {kGoogle, kBing});
    QObject owner;
    ChartScene scene;
    scene.generateKeywordData(keywordOf(kUrl, kKeyword, {kGoogle, kBing}, &owner), kFirst, kLast, 0, 100);
    const QList<KeywordLine *> lines = scene.lines();
    QCOMPARE(lines.size(), 2);

    // Showing one entry hides the other lines and the legend, and puts the part of the key before
    // the first underscore into the watermark.
    scene.showEngineLine(kBing);
    QVERIFY(!lines.at(0)->isVisible());
    QVERIFY(lines.at(1)->isVisible());
    QCOMPARE(scene.watermark()->text(), QStringLiteral("Bing"));
    QVERIFY(!scene.legend()->isVisible());

    // Undoes all three changes, so the view can go back and forth without generating the chart
    // again.
    scene.showAllEngineLines();
    QVERIFY(lines.at(0)->isVisible() && lines.at(1)->isVisible());
    QCOMPARE(scene.watermark()->text(), QString());
    QVERIFY(scene.legend()->isVisible());

    // An entry that no line has hides both lines and is no error; the watermark is still taken
    // from the text passed in.
    scene.showEngineLine(QStringLiteral("Nowhere_Area"));
    QVERIFY(!lines.at(0)->isVisible() && !lines.at(1)->isVisible());
    QCOMPARE(scene.watermark()->text(), QStringLiteral("Nowhere"));

    scene.showAllEngineLines();
    // Comes after showAllEngineLines(), which makes the legend visible again and would otherwise
    // undo the hiding.
    scene.hideLegend();
    QVERIFY(!scene.legend()->isVisible());
}

void TstChartSeries::relays()
{
    addProfile(kUrl, {kGoogle});
    QVERIFY(db()->addKeywords({kKeyword}, kUrl));
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-02 10:00:00"), 4);
    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));

    // A keyword chart's point: a stored note reaches the owner once.
    KeywordNode::setNoteDialogFactory([] { return std::make_unique<StoringNoteDialog>(); });
    // The spy is in place before the menu opens, since a signal sent earlier would not be counted.
    QSignalSpy notes(&scene, &ChartScene::noteReactived);
    QObject owner;
    scene.generateKeywordData(keywordOf(kUrl, kKeyword, {kGoogle}, &owner), kFirst, kLast, 0, 100);
    {
        // The answerers live just for this block, and exist before the event is sent because the
        // menu and dialog run inside that call.
        MenuAnswerer menu(QStringLiteral("Add Note"));
        DialogAnswerer dialogs;
        openMenuOn(scene, scene.lines().first()->nodes().first());
    }
    // Exactly one: a second signal for the same note would make the owner react twice.
    QCOMPARE(notes.count(), 1);

    // An average point asks for the keywords behind its average.
    scene.clear();
    QSignalSpy asked(&scene, &ChartScene::showTopKeywordsData);
    scene.generateProfileAverageData(kUrl, kFirst, kLast, 0, 100);
    {
        MenuAnswerer menu(QStringLiteral("Refresh Keywords By Rank Range"));
        openMenuOn(scene, scene.lines().first()->nodes().first());
    }
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.at(0).at(0).toString(), kUrl);
    QCOMPARE(asked.at(0).at(1).toString(), kGoogle);
    // The signal carries the day the point is drawn on, not the following day that an average
    // point holds as its update time.
    QCOMPARE(asked.at(0).at(2).toDate(), QDate(2024, 6, 2));

    // The profile chart's average points reach nobody.
    QObject profiles;
    KeywordProject *profile = db()->getAllProjects(&profiles).first();
    // Without the keywords this chart would have no lines, and taking the first line below would
    // fail.
    profile->setKeywords(db()->loadProfileKeywords(kUrl, &profiles));
    scene.clear();
    scene.generateProfileData(profile, kFirst, kLast, 0, 100);
    {
        MenuAnswerer menu(QStringLiteral("Refresh Keywords By Rank Range"));
        openMenuOn(scene, scene.lines().first()->nodes().first());
        // Shows that the menu did open, so that the unchanged count afterwards means the choice
        // was not passed on, and not that nothing was clicked.
        QCOMPARE(menu.menus().size(), 1);
    }
    QCOMPARE(asked.count(), 1);
}

void TstChartSeries::resizeBetweenClearAndGeneration()
{
    addProfile(kUrl, {kGoogle});
    addRow(kUrl, kKeyword, kGoogle, QStringLiteral("2024-06-04 10:00:00"), 10);
    QObject owner;
    Keyword *keyword = keywordOf(kUrl, kKeyword, {kGoogle}, &owner);
    ChartScene scene;
    ChartView view;
    // From here on the view's size drives the scene's: the test resizes the view and waits for the
    // scene to follow, instead of calling setSceneSize().
    view.setChartScene(&scene);
    view.resize(600, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    scene.generateKeywordData(keyword, kFirst, kLast, 0, 100);
    // A QPointer becomes null when its node is deleted, which lets the test see below that clear()
    // really removed it.
    QPointer<KeywordNode> point = scene.lines().first()->nodes().first();
    const QSize first = scene.sceneSize();
    // 4 June is day 3 counted from 0, and the 80 pixels are the margins of 60 and 20. In a scene
    // 600 wide this would be int(60 + 222.86) = 282. The real width is read from the scene, as the
    // viewport may be smaller than the view.
    QCOMPARE(point->pos().x(), int(60 + 3 * (first.width() - 80) / 7.0));

    // A resize moves every point.
    view.resize(900, 500);
    // The new size may reach the scene only once events have been handled, so this waits for it;
    // reading the size at once could give the old one.
    QTRY_COMPARE(scene.sceneSize(), view.viewport()->size());
    const QSize second = scene.sceneSize();
    QCOMPARE(point->pos().x(), int(60 + 3 * (second.width() - 80) / 7.0));
    // (The legend's row below the date axis takes its share of the height.)
    QCOMPARE(point->pos().y(), int(20 + 10 * scene.yStep()));
    QCOMPARE(scene.yStep(), (scene.origin().y() - 40) / 100.0);
    // Without a legend the date axis would lie 40 pixels above the bottom, as it does at 260 of
    // 300 in keywordPoints(). The legend pushes it further up.
    QVERIFY(scene.origin().y() < second.height() - 40);

    // The owner's clear, a resize, then the next chart.
    scene.clear();
    // The node is gone as soon as clear() returns, not at a later turn of the event loop, so
    // pointers into the old chart must be dropped before it.
    QVERIFY(!point);
    // The scene now has no lines to lay out, and the resize must cope with that while keeping the
    // new size for the next chart.
    view.resize(700, 400);
    QTRY_COMPARE(scene.sceneSize(), view.viewport()->size());
    scene.generateKeywordData(keyword, kFirst, kLast, 0, 100);
    const QSize third = scene.sceneSize();
    QCOMPARE(scene.lines().first()->nodes().first()->pos().x(), int(60 + 3 * (third.width() - 80) / 7.0));
    // The legend of the new chart is laid out for the size that arrived while the scene was empty.
    QCOMPARE(scene.legend()->size().width(), third.width());
}

void TstChartSeries::badInputDrawsWhatIsValid()
{
    // Markup in the address and a very long keyword go through the same queries, legend and
    // tooltip as ordinary text.
    const QString markup = QStringLiteral("<img src=\"x\">.example.com");
    const QString longKeyword(10000, QLatin1Char('k'));
    // "#12" is no valid colour and the second pair has no colon, so both entries keep their
    // defaults.
    addProfile(markup, {kGoogle, kBing}, QStringLiteral("Google_USA_English:#12,Bing_USA_English"));
    // The one usable row for Google. Those after it have the hour 25, a day without a time, a word
    // as the rank, and empty texts.
    addRow(markup, longKeyword, kGoogle, QStringLiteral("2024-06-02 10:00:00"), 4);
    addRow(markup, longKeyword, kGoogle, QStringLiteral("2024-06-03 25:00:00"), 4);
    addRow(markup, longKeyword, kGoogle, QStringLiteral("2024-06-04"), 4);
    addRow(markup, longKeyword, kGoogle, QStringLiteral("2024-06-05 10:00:00"), QStringLiteral("first"));
    addRow(markup, longKeyword, kGoogle, QString(QLatin1String("")), QString(QLatin1String("")));
    // 101 is the first rank past the scale of 100, so this row is well formed and still gives Bing
    // no point.
    addRow(markup, longKeyword, kBing, QStringLiteral("2024-06-06 10:00:00"), 101);
    QVERIFY(db()->addNote(markup, QStringLiteral("2024-06-02"), QStringLiteral("<script>x</script>")));

    QObject owner;
    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    scene.generateKeywordData(keywordOf(markup, longKeyword, {kGoogle, kBing}, &owner), kFirst, kLast, 0, 100);
    const QList<KeywordLine *> lines = scene.lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(ranksOf(lines.at(0)), QList<int>{4});
    QCOMPARE(lines.at(0)->color(), QColor(0, 148, 56));
    QVERIFY(lines.at(1)->nodes().isEmpty());
    KeywordNode *point = lines.at(0)->nodes().first();
    // Makes the tooltip name the profile, which brings the markup from the address into it beside
    // the markup from the note.
    point->setShowProfile();
    QVERIFY(!scene.toImage().isNull());
    QVERIFY(point->toolTip().contains(QStringLiteral("&lt;script&gt;")));
    QVERIFY(point->toolTip().contains(QStringLiteral("&lt;img src=&quot;x&quot;&gt;.example.com: ")));
    // Qt shows a tooltip as rich text when it looks like markup, so texts from the database have
    // to be escaped before they go in.
    QVERIFY(!point->toolTip().contains(QStringLiteral("<img")));

    // A profile without entries or keywords: no lines, an empty legend.
    scene.clear();
    scene.generateProfileAverageData(QStringLiteral("www.nothing.com"), kFirst, kLast, 0, 100);
    QVERIFY(scene.lines().isEmpty());
    // The legend exists here and is empty, unlike after generateProfileData() without keywords,
    // where there is none.
    QCOMPARE(scene.legend()->count(), 0);
    scene.clear();
    scene.generateProfilesForSameKeyword({}, {}, kKeyword, kFirst, kLast, 0, 100);
    QVERIFY(scene.lines().isEmpty());
    scene.clear();
    // A null project is accepted and draws no lines, so a caller need not check for it first.
    scene.generateProfileData(nullptr, kFirst, kLast, 0, 100);
    QVERIFY(scene.lines().isEmpty());

    // A reversed period and a scale without ranks: lines, no points.
    scene.clear();
    scene.generateKeywordData(keywordOf(markup, longKeyword, {kGoogle}, &owner), kLast, kFirst, 0, 100);
    QCOMPARE(scene.lines().size(), 1);
    QVERIFY(scene.lines().first()->nodes().isEmpty());
    scene.clear();
    // With a highest rank of 0 there is no rank to spread over the height. The lines must come out
    // without points, and the picture below must still be drawn.
    scene.setMaxRank(0);
    scene.generateProfileAverageData(markup, kFirst, kLast, 0, 0);
    QVERIFY(!scene.lines().isEmpty());
    QVERIFY(scene.lines().first()->nodes().isEmpty());
    QVERIFY(!scene.toImage().isNull());
}

void TstChartSeries::seriesFromTheGenerator()
{
    const RankFixtureGenerator generator({2, 6, 4, 40, 2, 2});
    QString error;
    QVERIFY2(generator.write(db()->database(), &error), qPrintable(error));
    const QString url = RankFixtureGenerator::profileUrl(0);
    QObject owner;
    QList<Keyword *> keywords = db()->loadKeywords(url, 0, &owner);
    QVERIFY(keywords.size() == 6);
    Keyword *keyword = keywords.at(1); // added before its first check: '' rows on day 0
    const QDate from = generator.firstDay();
    // Ending five days before the last stored day leaves rows beyond the period, so a missing
    // upper bound would change the number of points.
    const QDate to = generator.lastDay().addDays(-5);

    ChartScene scene;
    scene.setSceneSize(QSize(800, 400));
    scene.generateKeywordData(keyword, from, to, 0, 100);
    const QList<KeywordLine *> lines = scene.lines();
    QCOMPARE(lines.size(), generator.entries().size());
    // The query repeats the chart's rules in SQL: an integer rank, which leaves out empty texts,
    // from 0 to 100, which leaves out failed checks, and a time before the day after the last.
    for (const KeywordLine *line : lines) {
        // Every stored check of the period with a rank on the scale, counted
        // by SQL.
        const QVariant count = m_fixture->value(
            QStringLiteral("SELECT COUNT(*) FROM engines WHERE pro_url=? AND keyword_id=? AND engine_name||'_'||"
                           "language=? AND nup_time>=? AND nup_time<? AND typeof(nup_rank)='integer' AND "
                           "nup_rank BETWEEN 0 AND 100"),
            {url, keyword->getName(), line->engineKey(), from.toString(Qt::ISODate),
             to.addDays(1).toString(Qt::ISODate)});
        QCOMPARE(line->nodes().size(), count.toInt());
        // Two empty results would be equal as well; this makes sure that there was a real series
        // to compare.
        QVERIFY(line->nodes().size() > 30);
        for (const KeywordNode *node : line->nodes())
            QVERIFY(node->date() >= from && node->date() <= to);
    }
}

void TstChartSeries::renderedCharts()
{
    const RankFixtureGenerator generator({3, 10, 5, 95, 2, 2});
    QString error;
    QVERIFY2(generator.write(db()->database(), &error), qPrintable(error));
    const QString url = RankFixtureGenerator::profileUrl(0);
    QObject owner;
    const QList<Keyword *> keywords = db()->loadKeywords(url, 0, &owner);
    const QDate to = generator.lastDay();
    const QDate month = to.addMonths(-1);

    ChartScene scene;
    scene.setSceneSize(QSize(800, 350));
    scene.setChartRange(1);
    scene.setMaxRank(100);
    const QDir out = QDir::current();
    // Hands the picture back through a pointer because QVERIFY and QCOMPARE leave with a plain
    // return, which needs a function without a result. A failed check ends just the lambda, and
    // the test goes on.
    const auto save = [&](const QString &name, QImage *image) {
        *image = scene.toImage();
        QCOMPARE(image->size(), QSize(800, 350));
        const QString path = out.absoluteFilePath(name);
        QVERIFY(image->save(path));
        qInfo("Chart rendered to %s", qPrintable(path));
    };

    scene.clear();
    scene.generateKeywordData(keywords.at(2), month, to, 0, 100);
    QCOMPARE(scene.lines().size(), 5);
    QImage keywordChart;
    save(QStringLiteral("tst_chartseries_keyword.png"), &keywordChart);
    // The green line at rank 10 runs across the plot (lines may cross it).
    const int y = int(10 * scene.yStep() + 20);
    int green = 0;
    // The plot runs from x = 60 to 779, 720 pixels in all. Asking for more than 600 green ones
    // leaves room for 119 covered by lines, points or numbers.
    for (int x = 60; x < 780; ++x)
        green += greenish(keywordChart.pixel(x, y)) ? 1 : 0;
    QVERIFY2(green > 600, qPrintable(QString::number(green)));
    // One entry's line under its engine's watermark.
    scene.showEngineLine(QStringLiteral("Bing_USA_English"));
    QImage image;
    save(QStringLiteral("tst_chartseries_keyword_bing.png"), &image);

    scene.clear();
    scene.setChartRange(2);
    scene.generateProfileAverageData(url, to.addMonths(-3), to, 0, 100);
    QCOMPARE(scene.lines().size(), 5);
    save(QStringLiteral("tst_chartseries_average.png"), &image);

    // Without the generator's stored colours, which it gives every profile
    // alike, so the picture tells the profiles apart.
    QVERIFY(m_fixture->exec(QStringLiteral("UPDATE projects SET color=''")));
    // Comes after the stored colours were emptied in the database; charts drawn earlier are not
    // touched by that, so a new one is generated.
    scene.clear();
    scene.setChartRange(1);
    scene.generateProfilesForSameKeyword(
        {RankFixtureGenerator::profileUrl(0), RankFixtureGenerator::profileUrl(1), RankFixtureGenerator::profileUrl(2)},
        {QStringLiteral("Google_USA_English"), QStringLiteral("Bing_USA_English")},
        RankFixtureGenerator::keywordText(0, 9), month, to, 0, 100);
    // Three profiles with two entries make six lines, which needs checks for this keyword in all
    // three.
    QCOMPARE(scene.lines().size(), 6);
    save(QStringLiteral("tst_chartseries_profiles.png"), &image);
}

// Creates the application object that the scene, view and menus need, then runs the private slots
// as tests. The .moc file is included below because the class with Q_OBJECT is declared in a
// source file and not in a header.
QTEST_MAIN(TstChartSeries)
#include "tst_chartseries.moc"

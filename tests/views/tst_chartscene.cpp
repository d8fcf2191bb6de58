// The chart scene without a rank database: layout, frame, decorations, points
// and lines, the scene's event handling and the period rule.
#include "catalogue/ChartRange.h"
#include "dialogs/DialogManageNote.h"
#include "settings/ProgramOptions.h"
#include "support/ChartLines.h"
#include "support/DialogAnswerer.h"
#include "support/MenuAnswerer.h"
#include "support/TestClock.h"
#include "support/TestEnvironment.h"
#include "views/ChartColors.h"
#include "views/ChartEngineColor.h"
#include "views/ChartEngineSign.h"
#include "views/ChartScene.h"
#include "views/ChartView.h"
#include "views/ColorItem.h"
#include "views/KeywordLine.h"
#include "views/KeywordNode.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// What a chart point asked of the notes dialog.
struct NoteLog
{
    // The three setters overwrite, so type, profile and day hold the last value given. Operations
    // only grow, so the list also shows an operation run twice or in the wrong order.
    QString type;
    QString profile;
    QDate day;
    QStringList operations;
};

// A notes dialog that records the point's calls and answers as told.
class RecordingNoteDialog final : public DialogManageNote
{
public:
    // The log is borrowed and written to by the setters and by record(), so it must outlive the
    // dialog. `stores` is the one answer given to each operation: true stands for a stored change,
    // false for a cancelled or declined one.
    RecordingNoteDialog(NoteLog *log, bool stores)
        : m_log(log)
        , m_stores(stores)
    {}
    // The three setters write to the log alone and don't pass the value on to DialogManageNote, so
    // the base dialog never learns the type, profile or day from them.
    void setNoteType(const QString &type) override { m_log->type = type; }
    void setCurrentProfile(const QString &url) override { m_log->profile = url; }
    void setSelectedDate(const QDate &day) override { m_log->day = day; }
    bool addProfileNote() override { return record(QStringLiteral("add")); }
    bool editProfileNote() override { return record(QStringLiteral("edit")); }
    bool removeProfileNote() override { return record(QStringLiteral("remove")); }

private:
    // The operation is logged before the answer is given, so a cancelled add leaves the same trace
    // as a stored one. noteActions relies on this to check that the dialog was asked even when
    // nothing was stored.
    bool record(const QString &operation)
    {
        m_log->operations.append(operation);
        return m_stores;
    }
    NoteLog *m_log;
    bool m_stores;
};

// Renders a scene area into a transparent image of the same size.
QImage render(QGraphicsScene &scene, const QRectF &area)
{
    // Source and target have the same size, so one scene unit is one pixel and pixel (x, y) shows
    // the scene point at area.topLeft() + (x, y). The tests pass areas that start at (0, 0), which
    // lets them read pixels by scene coordinates.
    QImage image(area.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Filling it with transparent also gives the tests their
    // measure of "nothing painted here": an alpha of 0.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(image.rect()), area);
    return image;
}

// Opaque, so pointMarker can compare a rendered pixel with it exactly.
const QColor kPointColor(200, 0, 0);

// A point of rank `rank` on 3 May 2024, on its own line in the scene, placed
// at (40, 40).
KeywordNode *addPoint(QGraphicsScene &scene, int rank)
{
    // Only the line is handed to the scene, which then owns it; the point gets there through its
    // line. The returned pointer is therefore borrowed and dangles once the scene is cleared or
    // destroyed.
    auto *line = new KeywordLine;
    auto *node = new KeywordNode(line);
    node->setRank(rank);
    node->setDate(QDate(2024, 5, 3));
    node->setEngineName(QStringLiteral("Google"));
    node->setArea(QStringLiteral("USA_English"));
    node->setProfileUrl(QStringLiteral("www.a.com"));
    node->setColor(kPointColor);
    // The position is set by hand and adjustNodes() is not called, so the point stays at (40, 40)
    // whatever its rank and date. The menu tests aim their events at this spot.
    node->setPos(40, 40);
    line->addNode(node);
    scene.addItem(line);
    return node;
}

void sendContextMenu(QGraphicsScene &scene, const QPointF &at, QGraphicsSceneContextMenuEvent::Reason reason,
                     bool *accepted)
{
    // sendEvent() delivers at once and returns when the scene has finished with the event, so the
    // event can live on the stack and callers can check menus, dialogs and signals straight
    // afterwards. Whether the scene accepted it is read back last, through the out parameter.
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScenePos(at);
    event.setScreenPos(at.toPoint());
    event.setReason(reason);
    QCoreApplication::sendEvent(&scene, &event);
    *accepted = event.isAccepted();
}

// An item that takes every kind of input it is offered.
class EagerItem final : public QGraphicsRectItem
{
public:
    // With these flags a plain QGraphicsScene would let the mouse drag and select the item and
    // would give it the keys while it has the focus. The checks in sceneSwallowsPressesAndKeys
    // mean something only because the item would react.
    EagerItem()
        : QGraphicsRectItem(0, 0, 50, 50)
    {
        setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable);
    }
    int keys = 0;
    int doubleClicks = 0;

protected:
    // Neither handler calls its base, so the counters are the only trace of an event that reached
    // the item.
    void keyPressEvent(QKeyEvent *) override { ++keys; }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) override { ++doubleClicks; }
};

void sendMouse(QGraphicsScene &scene, QEvent::Type type, const QPointF &at)
{
    // The buttons follow Qt's convention: button() is the one that caused the event, buttons() are
    // those held after it. So a move has no causing button but the left one held, and a release
    // has the left one as cause and none held.
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    // The point a drag is measured from. It matches the (10, 10) at which
    // sceneSwallowsPressesAndKeys presses; a press elsewhere would need another value here.
    event.setButtonDownScenePos(Qt::LeftButton, QPointF(10, 10));
    QCoreApplication::sendEvent(&scene, &event);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot named like a test plus
// "_data" is no test itself: it fills the table whose rows the test then reads with QFETCH, by
// column name and with exactly the column's type.
class TstChartScene : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every test function and, for tests with a table,
    // around every row, so no row sees the options or the clock of the one before.
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void dateLabels_data();
    void dateLabels();
    void datesKeepApart_data();
    void datesKeepApart();
    void rankLabels_data();
    void rankLabels();
    void frameImage();
    void decorationsAcrossAnOwnersClear();
    void viewKeepsTheSceneItsSize();
    void legendEntries();
    void legendBelowTheDateAxis();
    void rankNumbersKeepApart_data();
    void rankNumbersKeepApart();
    void colourMeasures();

    void pointToolTip_data();
    void pointToolTip();
    void pointMarker_data();
    void pointMarker();
    void linePlacesItsPoints();
    void lineDrawsThroughItsPoints();
    void lineKeepsTheLookOfItsStroke_data();
    void lineKeepsTheLookOfItsStroke();
    void pointMenus_data();
    void pointMenus();
    void noteActions_data();
    void noteActions();
    void noteReceiverMayDeleteThePoint();
    void averagePointAsksForItsKeywords();
    void sceneSwallowsPressesAndKeys();

    void periodStart_data();
    void periodStart();

private:
    // Created in this order and released in the reverse one by cleanup(), so the clock is gone
    // before the environment.
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<TestClock> m_clock;
};

void TstChartScene::init()
{
    m_env = std::make_unique<TestEnvironment>();
    // Noon on 31 March 2024 is "now" for each test. decorationsAcrossAnOwnersClear depends on it:
    // a new scene's period ends on that day and starts on 29 February.
    m_clock = std::make_unique<TestClock>(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
    // The options are one shared instance, and pointMarker changes both the rank number option and
    // the result depth. Without this reset its later rows would start with a depth of 50 instead
    // of the 100 they expect.
    ProgramOptions::instance()->setDefault();
}

void TstChartScene::cleanup()
{
    // The factories set by the note tests capture local variables by reference, so they must not
    // stay behind after the test. Doing it here also covers a test that left early at a failed
    // check.
    KeywordNode::setNoteDialogFactory({});
    m_clock.reset();
    m_env.reset();
}

void TstChartScene::layout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("maxRank");
    // The expected values come from fixed margins of 80 pixels in each direction. For 600 x 300
    // the origin is at y = 300 - 40 = 260, a day is (600 - 80) / 31 pixels wide and a rank is (300
    // - 80) / 100 = 2.2 pixels high.
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("plotTopLeft");
    QTest::addColumn<double>("xStep");
    QTest::addColumn<double>("yStep");
    QTest::addColumn<bool>("scales"); // date and rank labels and grid

    const QDate may1(2024, 5, 1);
    const QDate may31(2024, 5, 31);
    QTest::newRow("600 x 300 over 31 days")
        << QSize(600, 300) << may1 << may31 << 100 << QPoint(60, 260) << QPoint(40, 20) << 520.0 / 31 << 2.2 << true;
    // Both ends of the period count, so equal dates make one day, which gets the full 520 pixels.
    QTest::newRow("one day") << QSize(600, 300) << may1 << may1 << 100 << QPoint(60, 260) << QPoint(40, 20) << 520.0
                             << 2.2 << true;
    QTest::newRow("largest rank 50") << QSize(400, 200) << may1 << may31 << 50 << QPoint(60, 160) << QPoint(40, 20)
                                     << 320.0 / 31 << 2.4 << true;
    // The smallest size with room: one pixel is left each way, shared by 7 days and by 100 ranks.
    // One pixel less, in the next row, leaves 0 and both steps become 0.
    QTest::newRow("81 pixels square") << QSize(81, 81) << may1 << may1.addDays(6) << 100 << QPoint(60, 41)
                                      << QPoint(40, 20) << 1.0 / 7 << 0.01 << true;
    QTest::newRow("80 pixels square: no room")
        << QSize(80, 80) << may1 << may31 << 100 << QPoint(60, 40) << QPoint(40, 20) << 0.0 << 0.0 << false;
    // A reversed period has no day to divide the width by, so the day step is 0, while the rank
    // step doesn't depend on the dates and stays 2.2. The next row is the opposite case: a largest
    // rank of 0 zeroes only the rank step.
    QTest::newRow("last day before the first")
        << QSize(600, 300) << may31 << may1 << 100 << QPoint(60, 260) << QPoint(40, 20) << 0.0 << 2.2 << false;
    QTest::newRow("largest rank 0") << QSize(600, 300) << may1 << may31 << 0 << QPoint(60, 260) << QPoint(40, 20)
                                    << 520.0 / 31 << 0.0 << false;
}

void TstChartScene::layout()
{
    QFETCH(QSize, size);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, maxRank);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, plotTopLeft);
    QFETCH(double, xStep);
    QFETCH(double, yStep);
    QFETCH(bool, scales);

    ChartScene scene;
    // The seven-day kind draws a grid line for every day, so any valid period has some. With the
    // Monday rule the one-day row, 1 May 2024, would have none, as that is a Wednesday.
    scene.setChartRange(int(ChartRange::SevenDays));
    scene.setSceneSize(size);
    scene.setMaxRank(maxRank);
    scene.setDateRange(from, to);
    QCOMPARE(scene.origin(), origin);
    QCOMPARE(scene.plotTopLeft(), plotTopLeft);
    QCOMPARE(scene.xStep(), xStep);
    QCOMPARE(scene.yStep(), yStep);
    // The two lists are tested together, so `scales` being false says that at least one is empty,
    // not which one. The steps compared above tell the direction that failed.
    QCOMPARE(!scene.verticalGridDays().isEmpty() && !scene.dashedGridRanks().isEmpty(), scales);
    if (!scales)
        QVERIFY(!scene.hasGreenLine());
    // A degenerate layout still paints its frame, and nothing past the ints.
    const QImage image = scene.toImage();
    QCOMPARE(image.size(), size);
    // (5, 5) lies left of x = 40, where the plot starts, so it shows the frame's grey band at
    // every size in the table, even the one without room.
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(QStringLiteral("#e4e4e4")));
}

void TstChartScene::dateLabels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    // Both lists hold day offsets from the first day, which is 0. The grid may go one further than
    // the labels: the offset just past the last day marks the right end of the period.
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<QList<int>>("grid");

    // Seven days have the offsets 0 to 6; the eighth grid line, at 7, closes the last day.
    QTest::newRow("seven days: every day, eight grid lines")
        << 0 << QDate(2024, 5, 1) << QDate(2024, 5, 7) << QList<int>{0, 1, 2, 3, 4, 5, 6}
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // 1 May 2024 is a Wednesday, so the first Monday is the 6th, offset 5, and the others follow
    // every 7 days. The next one, 3 June, has offset 33 and lies past the closing line at 31, so
    // it gets no grid line.
    QTest::newRow("one month: Mondays") << 1 << QDate(2024, 5, 1) << QDate(2024, 5, 31) << QList<int>{5, 12, 19, 26}
                                        << QList<int>{5, 12, 19, 26};
    // 30 April to 5 May has the offsets 0 to 5. Monday 6 May is offset 6, which is no day of the
    // period but is where the closing line goes, so it appears in the grid only.
    QTest::newRow("one month: a Monday after the last day has a grid line")
        << 1 << QDate(2024, 4, 30) << QDate(2024, 5, 5) << QList<int>{} << QList<int>{6};
    // Counted from 15 March, 1 April is 17 days on, 1 May 47 and 1 June 78.
    QTest::newRow("three months: first days of months")
        << 2 << QDate(2024, 3, 15) << QDate(2024, 6, 14) << QList<int>{17, 47, 78} << QList<int>{17, 47, 78};
    QTest::newRow("six months: a period without a first day")
        << 3 << QDate(2024, 5, 2) << QDate(2024, 5, 20) << QList<int>{} << QList<int>{};
    // The step from 215 (1 February) to 244 (1 March) is 29 days because of the leap day. 1 July
    // 2024, offset 366, lies just after the period and so is in the grid but not among the labels.
    QTest::newRow("one year over a leap day") << 4 << QDate(2023, 7, 1) << QDate(2024, 6, 30)
                                              << QList<int>{0, 31, 62, 92, 123, 153, 184, 215, 244, 275, 305, 336}
                                              << QList<int>{0, 31, 62, 92, 123, 153, 184, 215, 244, 275, 305, 336, 366};
    // A kind without a rule gives empty lists rather than falling back to another kind's.
    // chartRangeStart() treats the same 7 differently, as one month; see periodStart_data.
    QTest::newRow("unknown kind: no labels")
        << 7 << QDate(2024, 5, 1) << QDate(2024, 5, 7) << QList<int>{} << QList<int>{};
}

void TstChartScene::dateLabels()
{
    QFETCH(int, kind);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, labels);
    QFETCH(QList<int>, grid);

    ChartScene scene;
    scene.setSceneSize(QSize(900, 300));
    scene.setChartRange(kind);
    scene.setDateRange(from, to);
    QCOMPARE(scene.dateLabelDays(), labels);
    QCOMPARE(scene.verticalGridDays(), grid);
}

void TstChartScene::datesKeepApart_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("width");
    // False means that some labelled day must go without its date, not merely that it may: the
    // test compares the two lists for equality with this value.
    QTest::addColumn<bool>("every"); // every labelled day has its date

    const QDate yearFrom(2023, 7, 1);
    const QDate yearTo(2024, 6, 30);
    // At 400 wide, 320 pixels are shared by 366 days, which puts the first days of the months
    // about 27 pixels apart. At 881 they are about 67 apart, still too close, and at 1600 at least
    // 120, where each date fits.
    QTest::newRow("one year, 400 wide") << 4 << yearFrom << yearTo << 400 << false;
    QTest::newRow("one year, 881 wide") << 4 << yearFrom << yearTo << 881 << false;
    QTest::newRow("one year, 1600 wide: all") << 4 << yearFrom << yearTo << 1600 << true;
    QTest::newRow("six months, 300 wide") << 3 << QDate(2024, 1, 1) << yearTo << 300 << false;
    // The comparison chart labels Mondays whatever its period.
    QTest::newRow("Mondays over three months, 700 wide") << 1 << QDate(2024, 3, 31) << yearTo << 700 << false;
    // Even at 1600 wide a week is only about 29 pixels (1520 / 366 x 7), so a long period with the
    // Monday rule has to drop dates. A single month at 1280 has about 271 pixels a week and keeps
    // them.
    QTest::newRow("Mondays over a year, 1600 wide") << 1 << yearFrom << yearTo << 1600 << false;
    QTest::newRow("one month, 1280 wide: all") << 1 << QDate(2024, 5, 1) << QDate(2024, 5, 31) << 1280 << true;
    QTest::newRow("seven days, 300 wide") << 0 << QDate(2024, 5, 1) << QDate(2024, 5, 7) << 300 << false;
    // The densest case: 60 days in 520 pixels are under 9 pixels apiece, so only a fraction of the
    // days can carry a date.
    QTest::newRow("every day of two months, 600 wide") << 0 << QDate(2024, 5, 1) << QDate(2024, 6, 29) << 600 << false;
}

void TstChartScene::datesKeepApart()
{
    QFETCH(int, kind);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, width);
    QFETCH(bool, every);

    ChartScene scene;
    scene.setSceneSize(QSize(width, 300));
    scene.setChartRange(kind);
    scene.setDateRange(from, to);
    // dateLabelDays() is what the period's rule chooses, dateTextDays() what is left of it once
    // dates that would crowd each other are dropped. At least one date has to remain, however
    // narrow the chart.
    const QList<int> labelled = scene.dateLabelDays();
    const QList<int> written = scene.dateTextDays();
    QVERIFY(!written.isEmpty());
    QCOMPARE(written == labelled, every);
    const QStringList faults = crowdedDates(&scene);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    // The dates painted under the ticks are those, in their boxes.
    const QImage image = scene.toImage();
    // The strip searched for ink is as wide as the scene and starts 6 pixels below the axis. Its
    // height is taken from the box of day 0, one pixel less, which keeps the search to the row of
    // dates.
    const QRect band(0, scene.origin().y() + 6, width, scene.dateLabelRect(0).height() - 1);
    QList<QRect> boxes;
    for (int day : written)
        boxes.append(scene.dateLabelRect(day));
    // Counts the dark pixels found. Without the check at the end an image with no dates at all
    // would pass, since there would be no pixel to lie outside a box.
    int inked = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            // The band's own grey, #e4e4e4, has a level of 228, so a limit of 128 skips the
            // background and the faint edges of letters and leaves only solid text.
            if (qGray(image.pixel(x, y)) >= 128)
                continue;
            ++inked;
            const bool inABox =
                std::any_of(boxes.cbegin(), boxes.cend(), [&](const QRect &box) { return box.contains(x, y); });
            QVERIFY2(inABox, qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(inked > 0);
}

void TstChartScene::rankLabels_data()
{
    QTest::addColumn<int>("maxRank");
    QTest::addColumn<QList<int>>("labels");
    QTest::addColumn<QList<int>>("dashed");
    QTest::addColumn<bool>("green");

    // Up to 50 every fifth rank is labelled; above that 0, 5 and then the tens. The dashed ranks
    // are the labelled ones without 10, because rank 10 has the green line instead.
    QTest::newRow("50") << 50 << QList<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50}
                        << QList<int>{0, 5, 15, 20, 25, 30, 35, 40, 45, 50} << true;
    QTest::newRow("100") << 100 << QList<int>{0, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}
                         << QList<int>{0, 5, 20, 30, 40, 50, 60, 70, 80, 90, 100} << true;
    // 51 is just past the limit for fives. The scale then stops at 50, the last ten that fits, so
    // the largest rank itself gets no label.
    QTest::newRow("51") << 51 << QList<int>{0, 5, 10, 20, 30, 40, 50} << QList<int>{0, 5, 20, 30, 40, 50} << true;
    // Rank 10 lies beyond a largest rank of 8, so there is neither a label nor a green line for
    // it.
    QTest::newRow("8: no green line") << 8 << QList<int>{0, 5} << QList<int>{0, 5} << false;
}

void TstChartScene::rankLabels()
{
    QFETCH(int, maxRank);
    QFETCH(QList<int>, labels);
    QFETCH(QList<int>, dashed);
    QFETCH(bool, green);

    ChartScene scene;
    scene.setSceneSize(QSize(600, 300));
    scene.setDateRange(QDate(2024, 5, 1), QDate(2024, 5, 31));
    scene.setMaxRank(maxRank);
    QCOMPARE(scene.rankLabels(), labels);
    QCOMPARE(scene.dashedGridRanks(), dashed);
    QCOMPARE(scene.hasGreenLine(), green);
}

void TstChartScene::rankNumbersKeepApart_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maxRank");
    QTest::addColumn<bool>("every"); // every labelled rank has its number

    QTest::newRow("tall: all") << QSize(600, 900) << 100 << true;
    // A rank is 220 / 100 = 2.2 pixels high here, so 0 and 5 are 11 pixels apart, less than a line
    // of text. In the tall row it is 8.2, which makes 41 pixels.
    QTest::newRow("300 high: 0 and 5 would touch") << QSize(600, 300) << 100 << false;
    // With 70 pixels for 100 ranks even neighbouring tens are only 7 pixels apart, so dropping the
    // 5 isn't enough.
    QTest::newRow("150 high: tens thinned") << QSize(600, 150) << 100 << false;
    // Half as many ranks in the same height give 4.4 pixels a rank, so the fives are 22 apart and
    // each is kept. At 150 high they are 7 apart.
    QTest::newRow("largest rank 50, 300 high: all") << QSize(600, 300) << 50 << true;
    QTest::newRow("largest rank 50, 150 high") << QSize(600, 150) << 50 << false;
}

void TstChartScene::rankNumbersKeepApart()
{
    QFETCH(QSize, size);
    QFETCH(int, maxRank);
    QFETCH(bool, every);

    ChartScene scene;
    scene.setSceneSize(size);
    scene.setDateRange(QDate(2024, 5, 1), QDate(2024, 5, 31));
    scene.setMaxRank(maxRank);
    const QList<int> labelled = scene.rankLabels();
    const QList<int> numbers = scene.rankNumbers();
    QCOMPARE(numbers == labelled, every);
    QVERIFY(numbers.contains(0));
    // The least distance between two numbers is the height of a text line in the scene's own font,
    // so the check follows the font the platform provides instead of a fixed pixel count.
    const int line = QFontMetrics(scene.font()).height();
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // Thinning may only leave out labelled ranks. It must not make up others to get an even
        // spacing, and rank 0 has to survive it.
        QVERIFY(labelled.contains(numbers.at(i)));
        if (i > 0)
            QVERIFY2((numbers.at(i) - numbers.at(i - 1)) * scene.yStep() >= line,
                     qPrintable(QStringLiteral("%1 and %2").arg(numbers.at(i - 1)).arg(numbers.at(i))));
    }
    // A round ten is never dropped for a five beside it.
    for (int r : numbers) {
        // If a five is shown, the tens on either side must be shown too. With 5 this means 0 and
        // 10; a neighbour that isn't on the scale, such as one above the largest rank, is not
        // asked for.
        if (r % 10 == 5) {
            for (int ten : {r - 5, r + 5})
                QVERIFY(!labelled.contains(ten) || numbers.contains(ten));
        }
    }
}

void TstChartScene::colourMeasures()
{
    // Known values of the two measures.
    QVERIFY(qAbs(ChartColors::distance(Qt::black, Qt::white) - 100) < 0.5);
    // A colour has no distance to itself, and further down its contrast with itself is 1, the
    // lowest value a contrast ratio can have.
    QCOMPARE(ChartColors::distance(QColor(108, 2, 108), QColor(108, 2, 108)), 0.0);
    // Black on white is the highest ratio, (1 + 0.05) / (0 + 0.05) = 21. Testing both orders shows
    // that it doesn't matter which colour is the text.
    QVERIFY(qAbs(ChartColors::contrast(Qt::black, Qt::white) - 21) < 0.01);
    QVERIFY(qAbs(ChartColors::contrast(Qt::white, Qt::black) - 21) < 0.01);
    QCOMPARE(ChartColors::contrast(QColor(255, 166, 21), QColor(255, 166, 21)), 1.0);

    // Bing's palette: readable as text once darkened, of the same hue.
    for (const QColor &color : {QColor(255, 166, 21), QColor(255, 236, 139), QColor(124, 252, 0)}) {
        const QColor text = ChartColors::readableOn(color);
        QVERIFY2(ChartColors::contrast(text, Qt::white) >= ChartColors::kMinTextContrast, qPrintable(text.name()));
        // Darkening may shift the hue by a few degrees through rounding to whole colour values.
        // The three hues lie well away from 0 and 360, so a plain difference is enough and no wrap
        // around the colour circle is needed.
        QVERIFY(qAbs(text.hslHue() - color.hslHue()) <= 3);
    }
    // Dark enough already: kept; on black, lightened.
    QCOMPARE(ChartColors::readableOn(QColor(0, 0, 87)), QColor(0, 0, 87));
    // The second argument is the background, white when it is left out. The same dark blue that
    // passes unchanged on white must be altered on black, so the direction of the change depends
    // on the background.
    QVERIFY(ChartColors::contrast(ChartColors::readableOn(QColor(0, 0, 87), Qt::black), Qt::black) >= 4.5);
}

void TstChartScene::frameImage()
{
    ChartScene scene;
    // A scene that was never given a size has nothing to paint on and answers with a null image,
    // not an empty frame.
    QVERIFY(scene.toImage().isNull());

    scene.setSceneSize(QSize(600, 300));
    scene.setDateRange(QDate(2024, 5, 1), QDate(2024, 5, 31));
    const QImage image = scene.toImage();
    QCOMPARE(image.size(), QSize(600, 300));
    QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
    const QColor band(QStringLiteral("#e4e4e4"));
    // The plot starts at x = 40 and the axis is at y = 260, so x = 20 is in the left band and y =
    // 290 in the bottom one. The white sample at (301, 150) falls between the dashed lines of
    // ranks 50 (y = 130) and 60 (y = 152).
    QCOMPARE(QColor(image.pixel(20, 100)), band);  // left band
    QCOMPARE(QColor(image.pixel(300, 290)), band); // bottom band
    QCOMPARE(QColor(image.pixel(301, 150)), QColor(Qt::white));
    // The scale's bottom (rank 100) at 240, rank 10 green at 42, across the plot.
    // (Half a pixel wide, it is painted at half strength.)
    const auto green = [](QRgb pixel) { return qGreen(pixel) == 255 && qRed(pixel) <= 160 && qBlue(pixel) <= 160; };
    QVERIFY(green(image.pixel(300, 42)));
    // x = 45 is left of the origin at 60 but inside the plot, which begins at 40: the line covers
    // the whole plot and doesn't start at the first day. The two checks after this one keep it to
    // a single row.
    QVERIFY(green(image.pixel(45, 42)));
    QVERIFY(!green(image.pixel(300, 41)));
    QVERIFY(!green(image.pixel(300, 43)));
}

void TstChartScene::decorationsAcrossAnOwnersClear()
{
    ChartScene scene;
    // No range has been set, so this is the scene's default, taken from the test clock. One month
    // before 31 March would be 31 February, and it ends at the last day that month has.
    QCOMPARE(scene.fromDate(), QDate(2024, 2, 29)); // one month before 31 March
    QCOMPARE(scene.toDate(), QDate(2024, 3, 31));
    QVERIFY(scene.watermark());
    QVERIFY(scene.legend());

    // The owner's clear deletes them; what follows before the next chart must
    // not reach for them.
    scene.clear();
    // After the clear both getters must answer null and not a stale pointer. The calls that follow
    // have no results to compare; they pass by not touching the deleted items and by still giving
    // an image.
    QVERIFY(!scene.watermark());
    QVERIFY(!scene.legend());
    scene.setSceneSize(QSize(500, 300));
    scene.hideLegend();
    scene.showEngineLine(QStringLiteral("Google_USA_English"));
    scene.showAllEngineLines();
    QVERIFY(!scene.toImage().isNull());

    // A chart without data still ends the cleared state: there are no lines, but the watermark and
    // the legend are made anew. They are placed by the 500 x 300 size set while they were missing,
    // so the scene has to remember it.
    scene.generateKeywordData(nullptr, QDate(2024, 3, 1), QDate(2024, 3, 31), 0, 100);
    QVERIFY(scene.lines().isEmpty());
    QVERIFY(scene.watermark());
    QVERIFY(scene.legend());
    // The watermark sits 60 pixels above the bottom edge, 300 - 60 = 240.
    QCOMPARE(scene.watermark()->pos(), QPointF(45, 240));
    QCOMPARE(scene.legend()->pos(), QPointF(45, 300)); // below the date band, empty
    QCOMPARE(scene.watermark()->text(), QString());
}

void TstChartScene::viewKeepsTheSceneItsSize()
{
    ChartScene scene;
    ChartView view;
    view.setChartScene(&scene);
    view.resize(700, 400);
    view.show();
    // The view gets its final viewport size only in the course of being shown, so the sizes can't
    // be compared before the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The view's resize handler also hears its viewport's resizes, which come
    // last: the scene takes the size of the area it is shown in.
    const QSize shown = view.viewport()->size();
    // The viewport may be a little smaller than the view, by its frame. The bounds allow for that
    // but would catch a size that has nothing to do with 700 x 400.
    QVERIFY(shown.width() > 690 && shown.height() > 390);
    QCOMPARE(scene.sceneSize(), shown);
    QCOMPARE(scene.sceneRect(), QRectF(QPointF(0, 0), shown));
    QCOMPARE(scene.watermark()->pos(), QPointF(45, shown.height() - 60));
    QCOMPARE(scene.legend()->pos(), QPointF(45, shown.height()));
    QCOMPARE(scene.legend()->size(), QSize(shown.width(), 15));
    QCOMPARE(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    view.resize(500, 300);
    // The new size can arrive later, through the event loop, so the comparison is retried until it
    // holds. The last check makes sure that it is the viewport's width and not the 500 of the
    // view.
    QTRY_COMPARE(scene.sceneSize(), view.viewport()->size());
    QVERIFY(scene.sceneSize().width() < 500);
}

void TstChartScene::legendEntries()
{
    QGraphicsScene scene;
    auto *legend = new ChartEngineColor;
    scene.addItem(legend);
    // No entries: nothing painted.
    const QImage empty = render(scene, QRectF(0, 0, 600, 15));
    for (int x = 0; x < empty.width(); ++x)
        QCOMPARE(qAlpha(empty.pixel(x, 7)), 0);

    legend->addColorItem(QStringLiteral("Google(USA_English)"), Qt::red);
    // A name already present is ignored together with its new colour, so red stays. Names are
    // compared with regard to case, so "google" below is an entry of its own and the count is 2,
    // not 3.
    legend->addColorItem(QStringLiteral("Google(USA_English)"), Qt::blue);
    legend->addColorItem(QStringLiteral("google(USA_English)"), Qt::green);
    QCOMPARE(legend->count(), 2);
    QCOMPARE(legend->colorItems().at(0)->color(), QColor(Qt::red));
    QCOMPARE(legend->colorItems().at(1)->name(), QStringLiteral("google(USA_English)"));
    // The first swatch, 10 x 10 at the left edge, 2 pixels down.
    const QImage painted = render(scene, QRectF(0, 0, 600, 15));
    // The swatch covers the rows 2 to 11, so (5, 7) is inside it and (5, 0) above it.
    QCOMPARE(QColor(painted.pixel(5, 7)), QColor(Qt::red));
    QCOMPARE(qAlpha(painted.pixel(5, 0)), 0);
    QCOMPARE(legend->rowCount(), 1);
    QCOMPARE(legend->swatchRect(0), QRect(0, 2, 10, 10));

    // Entries that would run past the scene's right edge wrap into rows
    // below, a text line apart.
    legend->setPos(45, 245);
    // The width is that of the scene, not of the legend. At x = 45 there are 300 - 45 = 255 pixels
    // left for entries, too few for two of the long names below side by side.
    legend->setWidth(300);
    for (int i = 0; i < 6; ++i)
        legend->addColorItem(QStringLiteral("www.site%1.example.com(Google_USA_English)").arg(i), Qt::blue);
    const int rows = legend->rowCount();
    QVERIFY(rows > 2);
    QVERIFY(legend->rowHeight() >= QFontMetrics(legend->font()).height());
    for (int i = 0; i < legend->count(); ++i) {
        const QRect swatch = legend->swatchRect(i);
        // An entry either starts its row, even if it is too long for it, or begins at least 20
        // pixels before the scene's right edge.
        QVERIFY(swatch.x() == 0 || swatch.x() < 300 - 45 - 20);
        // Each swatch keeps its 2 pixels from the top of its row, so once they are taken off, y
        // must be a multiple of the row height.
        QCOMPARE((swatch.y() - 2) % legend->rowHeight(), 0);
    }
    QCOMPARE(legend->swatchRect(legend->count() - 1).y(), 2 + legend->rowHeight() * (rows - 1));
    QCOMPARE(legend->boundingRect().top(), 0.0);
    QCOMPARE(legend->shownRowCount(), rows);

    // Rows past the limit are left out, and counted at the end of the last.
    legend->setMaxRows(2);
    QCOMPARE(legend->shownRowCount(), 2);
    // An entry that isn't shown has a null rectangle but stays in the list, so count() and the
    // indexes don't change.
    QVERIFY(legend->swatchRect(legend->count() - 1).isNull());
    // The first row is 15 pixels high and each further one adds a row height, so two rows make 15
    // + rowHeight().
    QCOMPARE(legend->boundingRect().height(), 15.0 + legend->rowHeight());
    // Only some names: the others leave no gap.
    legend->setMaxRows(-1);
    legend->showOnly({QStringLiteral("www.site4.example.com(Google_USA_English)")});
    QCOMPARE(legend->shownRowCount(), 1);
    QCOMPARE(legend->swatchRect(6), QRect(0, 2, 10, 10));
    QVERIFY(legend->swatchRect(0).isNull());
}

void TstChartScene::legendBelowTheDateAxis()
{
    ChartScene scene;
    scene.setDateRange(QDate(2024, 5, 1), QDate(2024, 5, 31));
    // The entries are added before the size is set, because setting the size works out how many
    // legend rows there are and how much height is left for the plot.
    for (const QString &name : {QStringLiteral("Google(USA_English)"), QStringLiteral("Bing(USA_English)"),
                                QStringLiteral("Yahoo(Japan_Japanese)"), QStringLiteral("Google(Germany_German)")})
        scene.legend()->addColorItem(name, Qt::red);
    scene.setSceneSize(QSize(300, 300));
    ChartEngineColor *legend = scene.legend();
    QVERIFY(legend->shownRowCount() > 1);

    // Below the date labels and the caption, inside the scene: the plot,
    // down to the points of "not found" (one step past the last rank), is
    // left clear.
    const QRectF area = legend->mapRectToScene(legend->boundingRect());
    QVERIFY2(area.top() >= scene.origin().y() + 35, qPrintable(QString::number(area.top())));
    QVERIFY(area.bottom() <= 300);
    // "Not found" points lie one step below rank 100, at 101 steps from the plot's top, and must
    // still stay above the axis.
    QVERIFY(scene.plotTopLeft().y() + 101 * scene.yStep() < scene.origin().y());
    // The plot keeps most of the height, and takes it all back without legend.
    QVERIFY(scene.origin().y() > 150);
    // A low chart keeps its plot before the legend's rows.
    scene.setSceneSize(QSize(300, 120));
    // Without legend rows a height of 120 leaves (120 - 80) / 100 = 0.4 pixels a rank, just 40 for
    // 100 ranks. A single row would push it below, which is why none may be shown.
    QVERIFY2(100 * scene.yStep() >= 40, qPrintable(QString::number(scene.yStep())));
    QCOMPARE(scene.legend()->shownRowCount(), 0);
    scene.setSceneSize(QSize(300, 300));
    // No size is set after this call, so hiding the legend must work out the layout again by
    // itself. The values are then those of a 300 pixel high chart without a legend, as in
    // layout_data.
    scene.hideLegend();
    QCOMPARE(scene.origin(), QPoint(60, 260));
    QCOMPARE(scene.yStep(), 2.2);
}

void TstChartScene::pointToolTip_data()
{
    QTest::addColumn<bool>("average");
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<bool>("showProfile");
    QTest::addColumn<int>("rank");
    // Both lists hold parts of the tooltip's markup and not whole texts: each entry of `present`
    // must occur in it and none of `absent` may.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    QTest::newRow("rank and date") << false << false << false << 7
                                   << QStringList{QStringLiteral("<b>Rank:</b> 7"),
                                                  QStringLiteral("<b>Date:</b> 05-03-2024"),
                                                  QStringLiteral(">Google(USA_English)<"),
                                                  QStringLiteral("Right click to add note for this node!")}
                                   << QStringList{QStringLiteral("www.a.com")};
    // The note is user text inside a rich text tooltip. Left unescaped, the "<img" would be taken
    // as a tag, so it must arrive as "&lt;img". The hint to add a note goes away when there is
    // one.
    QTest::newRow("note, escaped") << false << true << false << 7
                                   << QStringList{QStringLiteral("<b>Note:</b> &lt;img src=x&gt; &amp; more")}
                                   << QStringList{QStringLiteral("<img"), QStringLiteral("Right click")};
    // An average point has no note line, even with the note flag set and a text stored.
    QTest::newRow("average: no note line")
        << true << true << false << 12 << QStringList{QStringLiteral("<b>Rank:</b> 12")}
        << QStringList{QStringLiteral("Note:")};
    QTest::newRow("across profiles: the escaped profile first")
        << false << false << true << 3 << QStringList{QStringLiteral(">&lt;b&gt;x.com: Google(USA_English)<")}
        << QStringList{QStringLiteral("<b>x.com")};
}

void TstChartScene::pointToolTip()
{
    QFETCH(bool, average);
    QFETCH(bool, withNote);
    QFETCH(bool, showProfile);
    QFETCH(int, rank);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    QGraphicsScene scene;
    KeywordNode *node = addPoint(scene, rank);
    node->setIsAverage(average);
    node->setHasNote(withNote);
    // The text is stored in every row, so a note shows up through the flag and not merely because
    // there is a text.
    node->setNote(QStringLiteral("<img src=x> & more"));
    node->setProfileUrl(QStringLiteral("<b>x.com"));
    if (showProfile)
        node->setShowProfile();
    // The point fills in its tooltip when it is painted. Without this render the checks would read
    // the text from before these setters.
    render(scene, QRectF(0, 0, 80, 80));
    for (const QString &text : present)
        QVERIFY2(node->toolTip().contains(text), qPrintable(node->toolTip()));
    for (const QString &text : absent)
        QVERIFY2(!node->toolTip().contains(text), qPrintable(node->toolTip()));
}

void TstChartScene::pointMarker_data()
{
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<int>("rank");
    QTest::addColumn<bool>("numbers"); // isShowRankNumberInGraph
    QTest::addColumn<bool>("square");
    QTest::addColumn<bool>("number");

    QTest::newRow("disc") << false << 7 << false << false << false;
    QTest::newRow("square for a note") << true << 7 << false << true << false;
    QTest::newRow("rank number") << false << 7 << true << false << true;
    // Rank 0 means "not found", so no 0 is drawn beside the marker even with rank numbers switched
    // on.
    QTest::newRow("never a number for not found") << false << 0 << true << false << false;
}

void TstChartScene::pointMarker()
{
    QFETCH(bool, withNote);
    QFETCH(int, rank);
    QFETCH(bool, numbers);
    QFETCH(bool, square);
    QFETCH(bool, number);

    ProgramOptions::instance()->setIsShowRankNumberInGraph(numbers);
    QGraphicsScene scene;
    KeywordNode *node = addPoint(scene, rank);
    node->setHasNote(withNote);
    // At a lower opacity the marker would mix with the transparent image and the exact colour
    // comparison below would fail.
    node->setOpacity(1.0); // as under the mouse
    const QImage image = render(scene, QRectF(0, 0, 80, 80));
    // Centre (40, 40): the marker's colour; (44, 44) lies inside the 8 x 8
    // square and outside the 5-pixel disc.
    QCOMPARE(QColor(image.pixel(40, 40)), kPointColor);
    // (44, 44) is 4 pixels from the centre each way, more than 5.6 along the diagonal, so a disc
    // doesn't reach it while the square's corner does.
    QCOMPARE(QColor(image.pixel(44, 44)) == kPointColor, square);
    if (!square)
        QCOMPARE(qAlpha(image.pixel(44, 44)), 0);
    // The number stands above the marker's upper left.
    bool ink = false;
    for (int y = 24; y < 36; ++y) {
        for (int x = 36; x < 60; ++x)
            ink = ink || qAlpha(image.pixel(x, y)) != 0;
    }
    QCOMPARE(ink, number);

    // The result depth of the paint's moment fills "Not in %1".
    if (rank == 0) {
        // The tooltip's depth is read from the options during painting, so a changed option needs
        // another render before it shows. The depth of 50 stays set until the next init().
        QVERIFY(node->toolTip().contains(QStringLiteral("Not in 100")));
        ProgramOptions::instance()->setResultDepth(50);
        render(scene, QRectF(0, 0, 80, 80));
        QVERIFY(node->toolTip().contains(QStringLiteral("Not in 50")));
    }
}

void TstChartScene::linePlacesItsPoints()
{
    KeywordLine line;
    line.setDateRange(QDate(2024, 5, 1), QDate(2024, 5, 31));
    // The upper end is what places the points not found: they go one step below rank 100, not at
    // the top where a rank of 0 would otherwise land.
    line.setRankRange(0, 100);
    const QList<QPair<QDate, int>> points{{QDate(2024, 5, 1), 1}, {QDate(2024, 5, 4), 0}, {QDate(2024, 5, 31), 100}};
    for (const auto &point : points) {
        auto *node = new KeywordNode(&line);
        node->setDate(point.first);
        node->setRank(point.second);
        line.addNode(node);
    }
    // The arguments are the origin, the plot's top left and the two steps, the values layout_data
    // expects for 600 x 300. Points must have been added before, as the call moves those the line
    // already holds.
    line.adjustNodes(60, 260, 40, 20, 520.0 / 31, 2.2);
    // x is 60 plus the day's offset times 16.77, y is 20 plus the rank times 2.2, in whole pixels.
    // 4 May is offset 3, so 110.3 becomes 110; rank 0 counts as 101, so 242.2 becomes 242.
    QCOMPARE(line.nodes().at(0)->pos(), QPointF(60, 22));
    // Not found: one step below the highest rank.
    QCOMPARE(line.nodes().at(1)->pos(), QPointF(110, 242));
    QCOMPARE(line.nodes().at(2)->pos(), QPointF(563, 240));
}

void TstChartScene::lineDrawsThroughItsPoints()
{
    QGraphicsScene scene;
    auto *line = new KeywordLine;
    line->setColor(Qt::blue);
    // The ends are far enough apart that x = 40, where the pixels are read, is free of both
    // markers.
    for (const QPointF &at : {QPointF(10, 20), QPointF(70, 20)}) {
        auto *node = new KeywordNode(line);
        node->setPos(at);
        line->addNode(node);
    }
    scene.addItem(line);
    const QImage image = render(scene, QRectF(0, 0, 100, 40));
    // One pixel wide on the row boundary: half on each of rows 19 and 20.
    QVERIFY(qAbs(qAlpha(image.pixel(40, 19)) + qAlpha(image.pixel(40, 20)) - 255) <= 2);
    QCOMPARE(qRed(image.pixel(40, 20)), 0);
    QCOMPARE(qAlpha(image.pixel(40, 30)), 0);
    // Drawn whole when only part of the scene is repainted.
    QVERIFY(line->boundingRect().contains(QRectF(10, 19, 60, 2)));
    // The scene finds the item under the mouse by its shape. As the stroke isn't part of it, the
    // line doesn't catch events meant for the points or for the empty chart.
    QVERIFY(!line->shape().contains(QPointF(40, 20)));
}

void TstChartScene::lineKeepsTheLookOfItsStroke_data()
{
    QTest::addColumn<QList<QPointF>>("points");

    QTest::newRow("one point") << QList<QPointF>{{40, 20}};
    // Three pixels across for 76 down: a line this steep shows errors in its width that a flat one
    // would hide.
    QTest::newRow("steep segment") << QList<QPointF>{{40, 2}, {43, 78}};
    // Ranks of half a year, each day far from the one before.
    QList<QPointF> zigzag;
    // Odd days are at the top and even ones up to 72 pixels lower, so neighbouring segments nearly
    // overlap. The last x is int(10 + 179 x 2.1) = 385, within the 400 pixels rendered.
    for (int day = 0; day < 180; ++day)
        zigzag << QPointF(int(10 + day * 2.1), day % 2 ? 3 : int(3 + (day % 100) * 0.74));
    QTest::newRow("zig-zag of half a year") << zigzag;
    QList<QPointF> saw;
    // y runs through 3 to 76 and x ends at 10 + 59 x 6 = 364, so the line with its width stays
    // inside 400 x 80.
    for (int day = 0; day < 60; ++day)
        saw << QPointF(10 + day * 6, 3 + (day * 7) % 74);
    QTest::newRow("saw-tooth") << saw;
}

void TstChartScene::lineKeepsTheLookOfItsStroke()
{
    QFETCH(QList<QPointF>, points);

    QGraphicsScene scene;
    auto *line = new KeywordLine;
    line->setColor(Qt::blue);
    for (const QPointF &at : points) {
        auto *node = new KeywordNode(line);
        node->setPos(at);
        // The line alone.
        node->hide();
        line->addNode(node);
    }
    scene.addItem(line);
    const QRectF area(0, 0, 400, 80);
    // Ink outside the area would be missing from the image, and both the pixel checks and the
    // totals below would be wrong without saying why.
    QVERIFY(area.contains(line->boundingRect()));
    const QImage image = render(scene, area);

    // The look the chart has always had: the outline of a stroke one pixel
    // wide with square ends and bevelled joins, filled.
    QImage outline(image.size(), QImage::Format_ARGB32_Premultiplied);
    outline.fill(Qt::transparent);
    // first() needs a list that isn't empty, so every row of the table has to give at least one
    // point.
    QPainterPath path(points.first());
    for (const QPointF &at : points)
        path.lineTo(at);
    QPainterPathStroker stroker;
    stroker.setWidth(1.0);
    stroker.setCapStyle(Qt::SquareCap);
    stroker.setJoinStyle(Qt::BevelJoin);
    QPainter painter(&outline);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(stroker.createStroke(path), QColor(Qt::blue));
    painter.end();

    // Antialiasing may spread a pixel's ink differently, and the joins (which
    // the points cover) may differ; the line must run where the outline runs,
    // in its colour and about as heavy.
    const auto inkNear = [](const QImage &picture, int x, int y) {
        // Gives the strongest alpha in the 3 x 3 pixels around a place, leaving out those beyond
        // the image's edge. This is what allows the two drawings to differ by one pixel.
        int ink = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (picture.rect().contains(x + dx, y + dy))
                    ink = std::max(ink, qAlpha(picture.pixel(x + dx, y + dy)));
            }
        }
        return ink;
    };
    qint64 ink = 0;
    qint64 outlineInk = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb drawn = image.pixel(x, y);
            ink += qAlpha(drawn);
            outlineInk += qAlpha(outline.pixel(x, y));
            // Red and green must be 0 in each pixel: blue ink has none and an untouched pixel is
            // transparent black, so any other colour, such as that of a marker, fails here.
            QCOMPARE(qRed(drawn) + qGreen(drawn), 0);
            // Checked in both directions, as each finds another fault: first ink where the outline
            // has none, then outline where the line is missing. Pixels with an alpha below 96 are
            // skipped as mere edge smoothing.
            if (qAlpha(drawn) >= 96)
                QVERIFY2(inkNear(outline, x, y) > 0,
                         qPrintable(QStringLiteral("ink off the line at %1,%2").arg(x).arg(y)));
            if (qAlpha(outline.pixel(x, y)) >= 96)
                QVERIFY2(inkNear(image, x, y) > 0, qPrintable(QStringLiteral("line missing at %1,%2").arg(x).arg(y)));
        }
    }
    // The pixel checks ask only where ink is, so a line twice as heavy could pass them. The totals
    // may differ by a fifth of the outline's.
    QVERIFY2(qAbs(ink - outlineInk) <= outlineInk / 5,
             qPrintable(QStringLiteral("%1 against %2").arg(ink).arg(outlineInk)));
}

void TstChartScene::pointMenus_data()
{
    QTest::addColumn<bool>("average");
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<int>("reason");
    // One inner list for each menu opened, holding its entries in order. An empty outer list means
    // that no menu appeared.
    QTest::addColumn<QList<QStringList>>("menus");

    const int mouse = QGraphicsSceneContextMenuEvent::Mouse;
    QTest::newRow("point") << false << false << mouse << QList<QStringList>{{QStringLiteral("Add Note")}};
    QTest::newRow("point with a note") << false << true << mouse
                                       << QList<QStringList>{
                                              {QStringLiteral("Edit Note"), QStringLiteral("Remove Note")}};
    QTest::newRow("average point") << true << true << mouse
                                   << QList<QStringList>{{QStringLiteral("Refresh Keywords By Rank Range")}};
    QTest::newRow("keyboard: no menu") << false << false << int(QGraphicsSceneContextMenuEvent::Keyboard)
                                       << QList<QStringList>{};
}

void TstChartScene::pointMenus()
{
    QFETCH(bool, average);
    QFETCH(bool, withNote);
    QFETCH(int, reason);
    QFETCH(QList<QStringList>, menus);

    ChartScene scene;
    scene.setSceneSize(QSize(300, 200));
    KeywordNode *node = addPoint(scene, 5);
    node->setIsAverage(average);
    node->setHasNote(withNote);
    MenuAnswerer answerer;
    bool accepted = false;
    // The reason comes from the table as an int and is cast back here. Only the reason differs for
    // the keyboard row: the event still points right at the marker, so its position can't be why
    // no menu opens.
    sendContextMenu(scene, QPointF(40, 40), QGraphicsSceneContextMenuEvent::Reason(reason), &accepted);
    QCOMPARE(answerer.menus(), menus);
    QCOMPARE(accepted, !menus.isEmpty());

    // Empty chart space offers no menu and leaves the event to the owner.
    sendContextMenu(scene, QPointF(200, 150), QGraphicsSceneContextMenuEvent::Mouse, &accepted);
    QVERIFY(!accepted);
    // The answerer keeps its list from the first event, so an unchanged list means that the second
    // one opened nothing.
    QCOMPARE(answerer.menus(), menus);
}

void TstChartScene::noteActions_data()
{
    QTest::addColumn<bool>("withNote");
    QTest::addColumn<QString>("choice");
    // What the recording dialog answers. The "cancelled" and "declined" rows still expect the
    // operation to have been called.
    QTest::addColumn<bool>("stores");
    QTest::addColumn<QString>("operation");

    QTest::newRow("add") << false << QStringLiteral("Add Note") << true << QStringLiteral("add");
    QTest::newRow("add cancelled") << false << QStringLiteral("Add Note") << false << QStringLiteral("add");
    QTest::newRow("edit") << true << QStringLiteral("Edit Note") << true << QStringLiteral("edit");
    QTest::newRow("edit cancelled") << true << QStringLiteral("Edit Note") << false << QStringLiteral("edit");
    QTest::newRow("remove") << true << QStringLiteral("Remove Note") << true << QStringLiteral("remove");
    QTest::newRow("removal declined") << true << QStringLiteral("Remove Note") << false << QStringLiteral("remove");
}

void TstChartScene::noteActions()
{
    QFETCH(bool, withNote);
    QFETCH(QString, choice);
    QFETCH(bool, stores);
    QFETCH(QString, operation);

    NoteLog log;
    // The factory makes a new dialog for each request and keeps references to `log` and `stores`,
    // so it is valid only while this function runs; cleanup() removes it.
    KeywordNode::setNoteDialogFactory([&] { return std::make_unique<RecordingNoteDialog>(&log, stores); });
    ChartScene scene;
    scene.setSceneSize(QSize(300, 200));
    KeywordNode *node = addPoint(scene, 5);
    node->setHasNote(withNote);
    QSignalSpy added(node, &KeywordNode::noteAdded);
    QSignalSpy edited(node, &KeywordNode::noteEdited);
    QSignalSpy removed(node, &KeywordNode::noteRemoved);
    QSignalSpy relayed(&scene, &ChartScene::noteReactived);
    // The scene doesn't get to hear of the point's notes by itself in this test: the three signals
    // are joined to its own here, as the point was added by hand. One stored change must then come
    // out as exactly one noteReactived.
    connect(node, &KeywordNode::noteAdded, &scene, &ChartScene::noteReactived);
    connect(node, &KeywordNode::noteEdited, &scene, &ChartScene::noteReactived);
    connect(node, &KeywordNode::noteRemoved, &scene, &ChartScene::noteReactived);

    // Both answerers must exist before the event is sent, because the menu and the dialog open
    // while sendContextMenu() is still running.
    MenuAnswerer menu(choice);
    DialogAnswerer dialogs;
    bool accepted = false;
    sendContextMenu(scene, QPointF(40, 40), QGraphicsSceneContextMenuEvent::Mouse, &accepted);

    // Always the profile note of the point's day.
    QCOMPARE(log.type, QStringLiteral("Profile"));
    QCOMPARE(log.profile, QStringLiteral("www.a.com"));
    QCOMPARE(log.day, QDate(2024, 5, 3));
    QCOMPARE(log.operations, QStringList{operation});
    // The notes dialog is shown only after a stored change, and only then
    // does the chart hear of it.
    QCOMPARE(dialogs.dialogs(), stores ? QStringList{QStringLiteral("DialogManageNote")} : QStringList{});
    QCOMPARE(added.count(), stores && operation == QLatin1String("add") ? 1 : 0);
    QCOMPARE(edited.count(), stores && operation == QLatin1String("edit") ? 1 : 0);
    QCOMPARE(removed.count(), stores && operation == QLatin1String("remove") ? 1 : 0);
    QCOMPARE(relayed.count(), stores ? 1 : 0);
}

void TstChartScene::noteReceiverMayDeleteThePoint()
{
    NoteLog log;
    KeywordNode::setNoteDialogFactory([&] { return std::make_unique<RecordingNoteDialog>(&log, true); });
    ChartScene scene;
    scene.setSceneSize(QSize(300, 200));
    KeywordNode *node = addPoint(scene, 5);
    int rebuilds = 0;
    // As the main window does: the chart is rebuilt inside the point's action.
    connect(node, &KeywordNode::noteAdded, &scene, [&] {
        ++rebuilds;
        // This deletes the point while it is still emitting noteAdded. The code that runs after
        // the emission must not use the point any more, and neither may this test: `node` dangles
        // from here on.
        scene.clear();
    });
    MenuAnswerer menu(QStringLiteral("Add Note"));
    DialogAnswerer dialogs;
    bool accepted = false;
    sendContextMenu(scene, QPointF(40, 40), QGraphicsSceneContextMenuEvent::Mouse, &accepted);
    // The event must still come back accepted although the item that handled it is gone.
    QVERIFY(accepted);
    QCOMPARE(rebuilds, 1);
    QVERIFY(scene.items().isEmpty());
}

void TstChartScene::averagePointAsksForItsKeywords()
{
    ChartScene scene;
    scene.setSceneSize(QSize(300, 200));
    KeywordNode *node = addPoint(scene, 12);
    node->setIsAverage(true);
    QSignalSpy asked(node, &KeywordNode::showTopKeywordsData);
    MenuAnswerer menu(QStringLiteral("Refresh Keywords By Rank Range"));
    bool accepted = false;
    sendContextMenu(scene, QPointF(40, 40), QGraphicsSceneContextMenuEvent::Mouse, &accepted);
    QCOMPARE(asked.count(), 1);
    // The arguments are the profile, the engine joined with its area by an underscore, and the
    // point's day. The legend and the tooltip write the same engine as "Google(USA_English)", so
    // the two forms can't be swapped.
    QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("www.a.com"));
    QCOMPARE(asked.at(0).at(1).toString(), QStringLiteral("Google_USA_English"));
    QCOMPARE(asked.at(0).at(2).toDate(), QDate(2024, 5, 3));
}

void TstChartScene::sceneSwallowsPressesAndKeys()
{
    ChartScene scene;
    scene.setSceneSize(QSize(300, 200));
    auto *item = new EagerItem;
    scene.addItem(item);
    // Keys go to the item with the focus. Without this the key count would be 0 whether or not the
    // scene held the key back.
    scene.setFocusItem(item);

    // A full drag by 50 pixels each way, followed by a double click and a key. The order matters:
    // the move can only drag an item that got the press.
    sendMouse(scene, QEvent::GraphicsSceneMousePress, QPointF(10, 10));
    sendMouse(scene, QEvent::GraphicsSceneMouseMove, QPointF(60, 60));
    sendMouse(scene, QEvent::GraphicsSceneMouseRelease, QPointF(60, 60));
    sendMouse(scene, QEvent::GraphicsSceneMouseDoubleClick, QPointF(10, 10));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(&scene, &key);

    // A press that got through would have moved the item to (50, 50) or selected it, and an item
    // that accepts a press becomes the mouse grabber.
    QCOMPARE(item->pos(), QPointF(0, 0));
    QVERIFY(!item->isSelected());
    QVERIFY(!scene.mouseGrabberItem());
    QCOMPARE(item->keys, 0);
    QCOMPARE(item->doubleClicks, 0);
}

void TstChartScene::periodStart_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QDate>("start");

    // Seven days include the end day, so the start is 6 days back and not 7. The longer periods go
    // back by calendar months without such a correction.
    QTest::newRow("seven days: today and six before") << 0 << QDate(2024, 5, 10) << QDate(2024, 5, 4);
    // When the target month is shorter, its last day is taken: 31 February becomes the 28th, or
    // the 29th in a leap year, and never runs on into March.
    QTest::newRow("one month from 31 March") << 1 << QDate(2023, 3, 31) << QDate(2023, 2, 28);
    QTest::newRow("one month from 31 March, leap year") << 1 << QDate(2024, 3, 31) << QDate(2024, 2, 29);
    QTest::newRow("three months from 31 May") << 2 << QDate(2024, 5, 31) << QDate(2024, 2, 29);
    QTest::newRow("six months from 31 August") << 3 << QDate(2023, 8, 31) << QDate(2023, 2, 28);
    // 29 February doesn't exist in 2023, so a year back ends on the 28th by the same rule.
    QTest::newRow("one year from a leap day") << 4 << QDate(2024, 2, 29) << QDate(2023, 2, 28);
    // Unlike the scene's labels, which stay empty for an unknown kind, the period falls back to
    // one month, so a chart always gets a usable start date.
    QTest::newRow("7 counts as one month") << 7 << QDate(2024, 3, 31) << QDate(2024, 2, 29);
}

void TstChartScene::periodStart()
{
    QFETCH(int, range);
    QFETCH(QDate, end);
    QFETCH(QDate, start);
    QCOMPARE(chartRangeStart(range, end), start);
}

// Creates the application object the widgets and dialogs need, then runs the slots. The generated
// moc file is included after it because the class with Q_OBJECT is defined in this source and not
// in a header.
QTEST_MAIN(TstChartScene)
#include "tst_chartscene.moc"

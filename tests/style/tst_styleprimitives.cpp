// Primitive elements on panels: the tool-button panel's looks and its
// cross-fades (timed through the clock seam), the line-edit frame, the cached
// arrows, tool-bar handles and separators.
#include "style/ManhattanStyle.h"
#include "style/PanelStyle.h"
#include "support/PixelProbe.h"
#include "support/TestClock.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace PixelProbe;

namespace {

using State = QStyle::State;
// The flags are plain ints so that they can be combined freely and kept in int columns of the test
// tables; PanelButton::paint() turns them back into a QStyle::State.
constexpr int E = QStyle::State_Enabled;
constexpr int H = QStyle::State_MouseOver;
constexpr int On = QStyle::State_On;
constexpr int S = QStyle::State_Sunken;
constexpr int F = QStyle::State_HasFocus;

// Fixed start time for the fade tests. The tests move the clock by whole milliseconds from here,
// so how far a fade has come doesn't depend on how fast the machine runs.
const QDateTime kNoon(QDate(2024, 3, 1), QTime(12, 0));

// A tool button on a tool bar, painted through the style as its widget.
struct PanelButton
{
    // The button is a child of the bar, which deletes it. The style isn't installed on the button:
    // paint() calls it directly, so no window has to be shown and nothing else repaints the button
    // between two steps of a test.
    PanelButton()
        : style(QStringLiteral("Fusion"))
    {
        button = new QToolButton(&bar);
        button->resize(40, 30);
    }

    // Although const, a paint has lasting effects: the style keeps the painted state and rectangle
    // as properties of the button and fades from them the next time. The order and number of
    // paints are therefore part of each fade test. The extra bits go into the option along with
    // the state, which is how look() asks for a finished frame.
    QImage paint(int state, int extra = 0) const
    {
        QImage image = clearImage(button->size());
        QPainter painter(&image);
        QStyleOption option;
        option.rect = button->rect();
        option.state = State::fromInt(state | extra);
        style.drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, button);
        return image;
    }
    // The point (20, 15) lies in the middle of the 40 x 30 button, clear of the lines along its
    // edges, so it shows just the wash or shade. Each call is a real paint and can start a fade or
    // carry one on.
    QRgb centre(int state) const { return stored(paint(state), 20, 15); }
    // How the state looks without any fade.
    QRgb look(int state) const { return stored(paint(state, ManhattanStyle::AnimationFrameFlag), 20, 15); }

    QToolBar bar;
    QToolButton *button;
    // Declared last, so it is destroyed first, while the bar and the button still exist.
    ManhattanStyle style;
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestStylePrimitives : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and each data row, so that a picture cached earlier can't stand in for
    // one the current test expects to be drawn.
    void init() { QPixmapCache::clear(); }

    void toolButtonLooks_data();
    void toolButtonLooks();
    void firstPaintDoesNotFade();
    void fades_data();
    void fades();
    void resizeStopsTheFade();
    void interruptedFadeStartsFromTheFrameOnScreen();
    void lineEdit_data();
    void lineEdit();
    void arrowDirections_data();
    void arrowDirections();
    void arrowsInASlitDrawNothing();
    void arrowsAreCachedByState();
    void toolBarHandle_data();
    void toolBarHandle();
    void toolBarSeparator();
};

void TestStylePrimitives::toolButtonLooks_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QRgb>("expected");

    // Expected values are premultiplied, as stored() returns them: white at alpha 37 has 37 in
    // each colour channel as well.
    const QRgb wash = qRgba(37, 37, 37, 37);
    const QRgb shade = qRgba(0, 0, 0, 40);
    // Black 30 over the black 40 shade.
    const QRgb line = qRgba(0, 0, 0, 30 + 40 * 225 / 255);
    QTest::newRow("hovered gets the white wash") << (E | H) << QPoint(20, 15) << wash;
    QTest::newRow("disabled hovered gets nothing") << H << QPoint(20, 15) << qRgba(0, 0, 0, 0);
    QTest::newRow("at rest nothing") << E << QPoint(20, 15) << qRgba(0, 0, 0, 0);
    QTest::newRow("pressed is shaded") << (E | S) << QPoint(20, 15) << shade;
    // H is set here too, yet the expected colour is exactly the shade: a button that is on gets no
    // white wash on top.
    QTest::newRow("on is shaded") << (E | On | H) << QPoint(20, 15) << shade;
    // In whole numbers 40 * 225 / 255 is 35, so the line has alpha 30 + 35 = 65, against 40 for
    // the shade around it.
    QTest::newRow("pressed top line") << (E | S) << QPoint(20, 0) << line;
    QTest::newRow("pressed left line") << (E | S) << QPoint(0, 15) << line;
    QTest::newRow("pressed right line") << (E | S) << QPoint(39, 15) << line;
    QTest::newRow("pressed has no bottom line") << (E | S) << QPoint(20, 29) << shade;
}

// Each row uses a fresh button and paints it once. A first paint has no earlier look to fade from,
// so the final look can be checked without setting a clock.
void TestStylePrimitives::toolButtonLooks()
{
    QFETCH(int, state);
    QFETCH(QPoint, at);
    QFETCH(QRgb, expected);
    PanelButton panel;
    const QImage image = panel.paint(state);
    QCOMPARE(QColor::fromRgba(stored(image, at.x(), at.y())), QColor::fromRgba(expected));
}

void TestStylePrimitives::firstPaintDoesNotFade()
{
    TestClock clock(kNoon);
    PanelButton panel;
    QCOMPARE(panel.centre(E | H), panel.look(E | H));
    // The style's memory between paints: the next paint compares its own state and rectangle with
    // these. They must be recorded even when nothing fades, or the second paint would again count
    // as a first one.
    QCOMPARE(panel.button->property("_q_stylestate").toInt(), E | H);
    QCOMPARE(panel.button->property("_q_stylerect").toRect(), QRect(0, 0, 40, 30));
}

void TestStylePrimitives::fades_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<int>("weight");

    // Each list is painted in order at noon, the last state again after the
    // elapsed time; the frame then shows the last two looks blended with the
    // weight (out of 256) of elapsed / duration.
    QTest::newRow("pointer onto the button: 75 ms") << QList<int>{E, E | H} << 30 << 102;
    // The weight is elapsed * 256 / duration, rounded down: 30 * 256 / 150 = 51 here and 30 * 256
    // / 75 = 102 in the row above. In these rows a fade takes 150 ms when the old state has the
    // pointer on the button and 75 ms when it hasn't.
    QTest::newRow("pointer off the button: 150 ms") << QList<int>{E | H, E} << 30 << 51;
    QTest::newRow("toggled on under the pointer: 150 ms") << QList<int>{E | H, E | H | On} << 30 << 51;
    QTest::newRow("toggled on away from the pointer: 75 ms") << QList<int>{E, E | On} << 30 << 102;
    QTest::newRow("toggled off away from the pointer: 75 ms") << QList<int>{E | On, E} << 30 << 102;
    QTest::newRow("fade starts at the old look") << QList<int>{E, E | H} << 0 << 0;
    // One millisecond past the 150 ms duration, so the old look must be gone completely.
    QTest::newRow("fade ends at the new look") << QList<int>{E | H, E} << 151 << 256;
    // Weight 256 with no time elapsed means that the very paint which brings the new state already
    // shows its final look.
    QTest::newRow("pressing alone shows at once") << QList<int>{E | H, E | H | S} << 0 << 256;
    QTest::newRow("disabling alone shows at once") << QList<int>{E | H, H} << 0 << 256;
    // Focus starts nothing, so the press right after it shows at once too.
    QTest::newRow("focus alone starts nothing") << QList<int>{E | H, E | H | F, E | H | F | S} << 0 << 256;
}

void TestStylePrimitives::fades()
{
    QFETCH(QList<int>, states);
    QFETCH(int, elapsed);
    QFETCH(int, weight);

    TestClock clock(kNoon);
    PanelButton panel;
    QRgb shown = 0;
    for (int state : states)
        shown = panel.centre(state);
    // With no time elapsed there is no further paint: the frame checked is the one that started
    // the fade, or that showed the new look at once.
    if (elapsed > 0) {
        clock.setNow(kNoon.addMSecs(elapsed));
        shown = panel.centre(states.last());
    }
    // The looks are taken after the frame has been captured. For the first row they are
    // transparent and the wash of 37, so at weight 102 each channel comes to between 14 and 15.
    const QRgb from = panel.look(states.at(states.size() - 2));
    const QRgb to = panel.look(states.last());
    QCOMPARE(QColor::fromRgba(shown), QColor::fromRgba(mix(from, to, weight)));
}

void TestStylePrimitives::resizeStopsTheFade()
{
    TestClock clock(kNoon);
    PanelButton panel;
    panel.centre(E);
    panel.centre(E | H);
    clock.setNow(kNoon.addMSecs(30));
    // Makes sure that a fade is really under way; without it the checks after the resize would
    // pass even if nothing had been fading.
    QVERIFY(panel.centre(E | H) != panel.look(E | H));

    // The next paint gets a 50 x 30 rectangle that no longer matches the remembered 40 x 30 one.
    // The probed point (20, 15) is still inside and off the edges.
    panel.button->resize(50, 30);
    QCOMPARE(panel.centre(E | H), panel.look(E | H));
    // And it starts none: the next paints show the look at once.
    QCOMPARE(panel.centre(E | H), panel.look(E | H));
    QCOMPARE(panel.button->property("_q_stylerect").toRect(), QRect(0, 0, 50, 30));
}

void TestStylePrimitives::interruptedFadeStartsFromTheFrameOnScreen()
{
    TestClock clock(kNoon);
    PanelButton panel;
    panel.centre(E);
    panel.centre(E | H);
    clock.setNow(kNoon.addMSecs(30));
    const QRgb onScreen = panel.centre(E | H);
    // The two looks are painted in the middle of the fade. The check below relies on such paints
    // leaving the running fade and the remembered state alone.
    QCOMPARE(onScreen, mix(panel.look(E), panel.look(E | H), 102));

    // The pointer leaves mid-fade: the new fade starts where the old one was.
    QCOMPARE(panel.centre(E), onScreen);
    // The second fade began at 30 ms and lasts 150 ms, so at 105 ms it has run for 75 ms, which
    // gives weight 128. Counted from noon by mistake, it would be 105 * 256 / 150 = 179.
    clock.setNow(kNoon.addMSecs(30 + 75));
    QCOMPARE(panel.centre(E), mix(onScreen, panel.look(E), 128));
}

void TestStylePrimitives::lineEdit_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("outlineAlpha");

    const QString enabled = QStringLiteral(":/core/images/inputfield.png");
    const QString disabled = QStringLiteral(":/core/images/inputfield_disabled.png");
    // The enabled flag alone chooses the picture. The outline depends on focus first, with alpha
    // 100, then on the pointer, with alpha 50, and the pointer counts on a disabled field too.
    QTest::newRow("enabled") << E << enabled << 0;
    QTest::newRow("hovered") << (E | H) << enabled << 50;
    QTest::newRow("focused") << (E | F) << enabled << 100;
    QTest::newRow("focused and hovered") << (E | F | H) << enabled << 100;
    QTest::newRow("disabled") << 0 << disabled << 0;
    QTest::newRow("disabled hovered") << H << disabled << 50;
}

void TestStylePrimitives::lineEdit()
{
    QFETCH(int, state);
    QFETCH(QString, picture);
    QFETCH(int, outlineAlpha);

    QToolBar bar;
    QWidget edit(&bar);
    ManhattanStyle style(QStringLiteral("Fusion"));
    auto paint = [&](int state) {
        QImage image = clearImage(QSize(100, 22));
        QPainter painter(&image);
        QStyleOptionFrame option;
        option.rect = image.rect();
        option.state = State::fromInt(state);
        option.palette.setColor(QPalette::Base, QColor(10, 200, 20));
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, &edit);
        return image;
    };
    const QImage image = paint(state);
    // The same field without outline, as the reference for the frame. The enabled flag is kept so
    // that both paintings use the same picture.
    const QImage plain = paint(state & ~(H | F));

    // The field is filled with its base colour inside a 1-pixel border...
    QCOMPARE(QColor::fromRgba(stored(image, 50, 11)), QColor(10, 200, 20));
    // ...and framed by the picture, whose edges keep their 2 pixels.
    const QImage frame = QImage(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QVERIFY(!frame.isNull());
    QCOMPARE(stored(plain, 0, 11), stored(frame, 0, frame.height() / 2));
    QCOMPARE(stored(plain, 50, 0), stored(frame, frame.width() / 2, 0));

    // The outline of the rectangle (left + 1, top + 1, right - 2, bottom - 2)
    // in the base colour lies over the frame; nothing lies outside it.
    QColor outline = PanelStyle::panelBaseColor();
    outline.setAlpha(outlineAlpha);
    // The image is 100 x 22, so right is 99 and bottom is 21. The rectangle starts at (1, 1) and
    // is 97 wide and 19 high; a 1-pixel pen draws its far sides at x = 98 and y = 20.
    for (const QPoint &at : {QPoint(1, 11), QPoint(98, 11), QPoint(50, 1), QPoint(50, 20)}) {
        // Blending through QPainter in the same premultiplied format gives the same rounding as
        // the style's own drawing, so the comparison can be exact. With alpha 0 the pixel stays as
        // it was.
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.setPixel(0, 0, stored(plain, at.x(), at.y()));
        QPainter over(&expected);
        over.fillRect(0, 0, 1, 1, outline);
        over.end();
        QCOMPARE(QColor::fromRgba(stored(image, at.x(), at.y())), QColor::fromRgba(stored(expected, 0, 0)));
    }
    // Three points on the outermost pixels and two just inside the right and bottom lines:
    // together they show that the outline is 1 pixel wide there and not shifted.
    for (const QPoint &at : {QPoint(0, 11), QPoint(99, 11), QPoint(50, 21), QPoint(97, 11), QPoint(50, 19)})
        QCOMPARE(stored(image, at.x(), at.y()), stored(plain, at.x(), at.y()));
}

void TestStylePrimitives::arrowDirections_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<Qt::Edge>("broadSide");
    // The broad side is opposite the tip: an arrow pointing down is widest at the top.
    QTest::newRow("down") << int(QStyle::PE_IndicatorArrowDown) << Qt::TopEdge;
    QTest::newRow("up") << int(QStyle::PE_IndicatorArrowUp) << Qt::BottomEdge;
    QTest::newRow("left") << int(QStyle::PE_IndicatorArrowLeft) << Qt::RightEdge;
    QTest::newRow("right") << int(QStyle::PE_IndicatorArrowRight) << Qt::LeftEdge;
}

void TestStylePrimitives::arrowDirections()
{
    QFETCH(int, element);
    QFETCH(Qt::Edge, broadSide);

    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(QSize(21, 21));
    QPainter painter(&image);
    QStyleOption option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    style.drawPrimitive(QStyle::PrimitiveElement(element), &option, &painter, &bar);
    painter.end();

    // Count the light pixels in each half: the broad side of the triangle
    // holds more of them.
    int first = 0;
    int second = 0;
    const bool vertical = broadSide == Qt::TopEdge || broadSide == Qt::BottomEdge;
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 21; ++x) {
            const QRgb pixel = stored(image, x, y);
            if (qAlpha(pixel) < 120 || qRed(pixel) < 120)
                continue;
            const int along = vertical ? y : x;
            if (along < 10)
                ++first;
            else if (along > 10)
                ++second;
        }
    }
    // A few stray light pixels could lean to the right side by chance, so a real arrow face is
    // required first.
    QVERIFY(first + second > 20);
    const bool broadFirst = broadSide == Qt::TopEdge || broadSide == Qt::LeftEdge;
    QVERIFY2(broadFirst ? first > second : second > first, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));

    // Disabled arrows come in the palette's mid colour, without the light face.
    image.fill(Qt::transparent);
    painter.begin(&image);
    option.state = {};
    // Pure blue has no red or green, so the arrow can be told from a light face: no light pixels
    // are found, yet the centre is strongly blue.
    option.palette.setColor(QPalette::Mid, QColor(0, 0, 255));
    style.drawPrimitive(QStyle::PrimitiveElement(element), &option, &painter, &bar);
    painter.end();
    QVERIFY(lightExtent(image).isEmpty());
    QVERIFY(qBlue(stored(image, 10, 10)) > 120);
}

void TestStylePrimitives::arrowsInASlitDrawNothing()
{
    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    // One slit is 1 pixel wide, the other 1 pixel high, so both dimensions are tried. The whole
    // image is compared, which also catches drawing outside the slit.
    for (const QRect &slit : {QRect(5, 0, 1, 20), QRect(0, 5, 20, 1)}) {
        QImage image = clearImage(QSize(20, 20));
        QPainter painter(&image);
        QStyleOption option;
        option.rect = slit;
        option.state = QStyle::State_Enabled;
        style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &bar);
        painter.end();
        QCOMPARE(image, clearImage(QSize(20, 20)));
    }
}

void TestStylePrimitives::arrowsAreCachedByState()
{
    QToolBar bar;
    // The Windows base style shifts pressed buttons by 1 pixel.
    ManhattanStyle style(QStringLiteral("Windows"));
    // Shared by all paints here, so the palette and its cache key stay the same and only the state
    // changes between them.
    QStyleOption option;
    option.rect = QRect(0, 0, 15, 15);
    auto paint = [&](int state) {
        QImage image = clearImage(QSize(15, 15));
        QPainter painter(&image);
        option.state = State::fromInt(state);
        style.drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, &bar);
        return image;
    };
    const QImage released = paint(E);
    // Repeats the key the style builds: state, element, size (15 for the 15 x 15 rectangle) and
    // palette. A change to the style's key has to be made here as well.
    const QString key = QStringLiteral("$qt_ia-ManhattanStyle-%1-%2-15-%3")
                            .arg(E)
                            .arg(int(QStyle::PE_IndicatorArrowDown))
                            .arg(option.palette.cacheKey());
    QPixmap cached;
    QVERIFY(QPixmapCache::find(key, &cached));

    const QImage pressed = paint(E | S);
    QCOMPARE(lightExtent(pressed), lightExtent(released).translated(1, 1));
    // The pressed picture has an entry of its own and the released one stays.
    QCOMPARE(paint(E), released);
    QPixmap again;
    QVERIFY(QPixmapCache::find(key, &again));
    // Equal cache keys mean that it is still the same pixmap. Had the last paint drawn the arrow
    // anew and replaced the entry, the picture would look the same but its key would differ.
    QCOMPARE(again.cacheKey(), cached.cacheKey());
}

void TestStylePrimitives::toolBarHandle_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<QList<QPoint>>("dots");
    QTest::addColumn<QList<QPoint>>("clear");

    // Squares every 6 pixels from 6 while short of the far end less 8, in two
    // staggered lines, each light with a dark square 1 pixel down and right.
    QTest::newRow("horizontal bar") << QRect(0, 0, 10, 30) << true
                                    << QList<QPoint>{{2, 6}, {4, 7}, {5, 9}, {7, 10}, {2, 18}}
                                    << QList<QPoint>{{2, 24}, {2, 4}, {8, 6}, {3, 15}};
    // The same pattern with x and y exchanged. In both rows the length is 30, so squares start at
    // 6, 12 and 18; 24 is not below 30 - 8 = 22 and stays clear.
    QTest::newRow("vertical bar") << QRect(0, 0, 30, 10) << false << QList<QPoint>{{6, 2}, {7, 4}, {9, 5}, {18, 2}}
                                  << QList<QPoint>{{24, 2}, {4, 2}, {6, 8}};
    // The pattern moves with the rectangle: (2, 6) becomes (22, 11) and (5, 9) becomes (25, 14).
    // The old place (2, 6) must stay clear, as must (22, 29), where a fourth square would begin.
    QTest::newRow("handle away from the corner")
        << QRect(20, 5, 10, 30) << true << QList<QPoint>{{22, 11}, {25, 14}, {22, 23}}
        << QList<QPoint>{{2, 6}, {22, 29}};
}

void TestStylePrimitives::toolBarHandle()
{
    QFETCH(QRect, rect);
    QFETCH(bool, horizontal);
    QFETCH(QList<QPoint>, dots);
    QFETCH(QList<QPoint>, clear);

    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(QSize(40, 40));
    QPainter painter(&image);
    QStyleOption option;
    option.rect = rect;
    // The flag describes the bar, not the handle: a horizontal bar has a tall, narrow handle with
    // its dots running downwards.
    option.state = horizontal ? QStyle::State_Horizontal : QStyle::State_None;
    style.drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter, &bar);
    painter.end();
    for (const QPoint &dot : dots)
        QVERIFY2(qAlpha(stored(image, dot.x(), dot.y())) > 0,
                 qPrintable(QStringLiteral("%1,%2").arg(dot.x()).arg(dot.y())));
    for (const QPoint &point : clear)
        QVERIFY2(qAlpha(stored(image, point.x(), point.y())) == 0,
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
}

void TestStylePrimitives::toolBarSeparator()
{
    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    QStyleOption option;
    option.palette.setColor(QPalette::Window, QColor(200, 220, 240));
    auto paint = [&](const QRect &rect, QStyle::State state) {
        QImage image = clearImage(QSize(40, 40));
        QPainter painter(&image);
        option.rect = rect;
        option.state = state;
        style.drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, &bar);
        return image;
    };

    // In a horizontal bar: a faint border-coloured line down the middle,
    // 6 pixels short of each end.
    QColor line = PanelStyle::panelBorderColor();
    line.setAlpha(100);
    // The middle column is 10 + 8 / 2 = 14, and the line covers rows 6 to 23 of the 30. The checks
    // at 5, 24 and column 13 pin down both ends and the left side.
    const QImage across = paint(QRect(10, 0, 8, 30), QStyle::State_Horizontal);
    QCOMPARE(QColor::fromRgba(stored(across, 14, 6)), QColor::fromRgba(qPremultiply(line.rgba())));
    QCOMPARE(stored(across, 14, 23), stored(across, 14, 6));
    QCOMPARE(qAlpha(stored(across, 14, 5)), 0);
    QCOMPARE(qAlpha(stored(across, 14, 24)), 0);
    QCOMPARE(qAlpha(stored(across, 13, 15)), 0);

    // In a vertical bar: a line in the window colour made darker, across.
    const QImage down = paint(QRect(0, 10, 30, 8), QStyle::State_None);
    // The middle row is 10 + 8 / 2 = 14. This line is opaque, so its premultiplied value equals
    // the plain colour and needs no conversion, unlike the one above.
    QCOMPARE(stored(down, 6, 14), QColor(200, 220, 240).darker(110).rgba());
    QCOMPARE(qAlpha(stored(down, 5, 14)), 0);
    QCOMPARE(qAlpha(stored(down, 23, 14)), 255);
    QCOMPARE(qAlpha(stored(down, 24, 14)), 0);
}

// Creates the QApplication that the widgets and pixmaps need before any test runs.
QTEST_MAIN(TestStylePrimitives)
#include "tst_styleprimitives.moc"

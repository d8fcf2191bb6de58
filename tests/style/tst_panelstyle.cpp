// The panel colours, the gradients and their cache records, the nine-piece
// picture, and the cross-fade's timing and integer blend.
#include "style/Animation.h"
#include "style/PanelStyle.h"
#include "style/StyleAnimator.h"
#include "style/Transition.h"
#include "support/PixelProbe.h"
#include "support/TestClock.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTest>
#include <QTimerEvent>

using namespace PanelStyle;
using PixelProbe::clearImage;

namespace {

// The default size equals the target in frameOf, so a cross-fade between two such pictures has the
// same result at each pixel and one sample is enough.
QImage filledImage(const QColor &color, const QSize &size = QSize(8, 8))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The largest change of blue between two neighbouring rows, and where it is.
int steepestRow(const QImage &image, int x, int *jump)
{
    // Stays -1, with a jump of 0, when no neighbouring rows differ in blue or the picture has
    // fewer than two rows.
    int row = -1;
    *jump = 0;
    for (int y = 0; y + 1 < image.height(); ++y) {
        const int change = qAbs(qBlue(image.pixel(x, y + 1)) - qBlue(image.pixel(x, y)));
        // Strictly greater, so the first of several equal jumps wins. The row kept is the upper
        // one of the pair.
        if (change > *jump) {
            *jump = change;
            row = y;
        }
    }
    return row;
}

// Alpha is not compared, so a caller that cares about coverage has to check it separately. The
// tolerance applies to each channel by itself.
bool near(QRgb pixel, const QColor &color, int tolerance = 2)
{
    return qAbs(qRed(pixel) - color.red()) <= tolerance && qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance;
}

// Counts its deletions, so ownership shows.
class CountedAnimation final : public Animation
{
public:
    explicit CountedAnimation(int *deleted)
        : m_deleted(deleted)
    {}
    ~CountedAnimation() override { ++*m_deleted; }

private:
    // Not owned. The counter has to outlive the animation, because the destructor still writes to
    // it.
    int *m_deleted;
};

// The animation's frame for now, painted into a clear 8 x 8 picture.
QImage frameOf(Animation &animation)
{
    QImage target = clearImage(QSize(8, 8));
    QPainter painter(&target);
    QStyleOption option;
    option.rect = target.rect();
    animation.paint(&painter, &option);
    return target;
}

// Sends the timer event by hand, so the animator handles it before this returns and no test has to
// wait for a real timer. The id is 0, which no started timer has, and the tests rely on the
// animator acting on it all the same.
void tick(StyleAnimator &animator)
{
    QTimerEvent event(0);
    QCoreApplication::sendEvent(&animator, &event);
}

// A fixed day for the test clock. A transition's start is a time without a date, so the day
// matters just where a row steps over midnight.
const QDate kDay(2024, 3, 1);

} // namespace

// The tests share two pieces of process-wide state, the pixmap cache and the panel base colour. Qt
// Test calls init before and cleanup after each data row, so no row sees what another one left
// there.
class TestPanelStyle : public QObject
{
    Q_OBJECT

private slots:
    // A gradient recorded by an earlier test would otherwise satisfy the lookup that has to fail
    // before the first paint.
    void init() { QPixmapCache::clear(); }
    // Runs after a failed check too, so a changed base colour cannot reach the tests that expect
    // the initial one and spell it out in their cache keys.
    void cleanup() { setPanelBaseColor(QColor(0x39, 0x67, 0x9F)); }

    void derivedColours_data();
    void derivedColours();
    void baseColourChanges();
    void blendColors_data();
    void blendColors();
    void toolBarGlassStep_data();
    void toolBarGlassStep();
    void gradientIsRecordedOnceAndRepaintedAlike();
    void menuBarAndVerticalGradients();
    void borderImage_data();
    void borderImage();
    void transitionFrame_data();
    void transitionFrame();
    void transitionWithoutImagesDrawsNothing();
    void newAnimationReplacesTheWidgetsOld();
    void tickKeepsOnlyAnimationsThatCanShow_data();
    void tickKeepsOnlyAnimationsThatCanShow();
    void zeroDurationShowsTheEndAndGoesAtTheNextTick();
};

void TestPanelStyle::derivedColours_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<int>("lighterValue");
    QTest::addColumn<int>("darkerSaturation");
    QTest::addColumn<int>("darkerValue");
    QTest::addColumn<int>("borderValue");

    // The base has value 159 and HSV saturation 164. Cut to whole numbers, 159 * 1.3 gives 206,
    // 164 * 1.1 gives 180, 159 * 0.7 gives 111 and 159 * 0.5 gives 79.
    QTest::newRow("initial base") << QColor(0x39, 0x67, 0x9F) << 206 << 180 << 111 << 79;
    // 240 * 1.3 and 255 * 1.1 pass 255.
    QTest::newRow("bright blue clamps") << QColor(0, 0, 240) << 255 << 255 << 168 << 120;
    // Grey has hue -1 and saturation 0. Raising the saturation by a factor leaves it at 0, and the
    // derived colours must keep the hue -1 instead of turning into a red with hue 0.
    QTest::newRow("grey keeps no hue") << QColor(100, 100, 100) << 130 << 0 << 70 << 50;
}

void TestPanelStyle::derivedColours()
{
    QFETCH(QColor, base);
    QFETCH(int, lighterValue);
    QFETCH(int, darkerSaturation);
    QFETCH(int, darkerValue);
    QFETCH(int, borderValue);

    setPanelBaseColor(base);
    QCOMPARE(panelBaseColor(), base);
    const QColor lighter = panelLighterColor();
    const QColor darker = panelDarkerColor();
    const QColor border = panelBorderColor();
    QCOMPARE(lighter.value(), lighterValue);
    QCOMPARE(darker.hsvSaturation(), darkerSaturation);
    QCOMPARE(darker.value(), darkerValue);
    QCOMPARE(border.value(), borderValue);
    // Hue and opacity hold for all three colours. Saturation is compared after the loop and
    // without the darker colour, whose saturation is raised.
    for (const QColor &derived : {lighter, darker, border}) {
        QCOMPARE(derived.hsvHue(), base.hsvHue());
        QCOMPARE(derived.alpha(), 255);
    }
    QCOMPARE(lighter.hsvSaturation(), base.hsvSaturation());
    QCOMPARE(border.hsvSaturation(), base.hsvSaturation());
    QCOMPARE(panelForegroundColor(), QColor(Qt::white));
}

void TestPanelStyle::baseColourChanges()
{
    const QColor initial(0x39, 0x67, 0x9F);
    QCOMPARE(panelBaseColor(), initial);
    const QString initialKey = gradientCacheKey(QRect(0, 0, 300, 24), QRect(0, 0, 100, 24));
    // The key lists the width and height of the span, then those of the clip, then the base colour
    // as a signed number: 0xFF39679F read as a 32-bit int is -13015137.
    QCOMPARE(initialKey, QStringLiteral("mh_toolbar 300 24 100 24 -13015137"));

    // An invalid colour must leave the base as it was.
    setPanelBaseColor(QColor());
    QCOMPARE(panelBaseColor(), initial);

    setPanelBaseColor(QColor(200, 40, 40));
    QCOMPARE(panelBaseColor(), QColor(200, 40, 40));
    // Half of the base's HSV value, which is its largest channel: 200 / 2 = 100.
    QCOMPARE(panelBorderColor().value(), 100);
    // An old record never stands for a gradient of the new colour.
    QVERIFY(gradientCacheKey(QRect(0, 0, 300, 24), QRect(0, 0, 100, 24)) != initialKey);
}

void TestPanelStyle::blendColors_data()
{
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QColor>("expected");

    // The percentage is the share of the first colour. Red is (57 * 25 + 244 * 75) / 100 = 197.25,
    // cut to 197; blue is 222.75, cut to 222 and not rounded up.
    QTest::newRow("menu bar blend") << QColor(57, 103, 159) << QColor(244, 244, 244) << 25 << QColor(197, 208, 222);
    // Half of 1, 3 and 199 is 0.5, 1.5 and 99.5; the fractions are dropped, which gives 0, 1 and
    // 99.
    QTest::newRow("each part truncates") << QColor(1, 3, 199) << QColor(0, 0, 0) << 50 << QColor(0, 1, 99);
    QTest::newRow("first colour's alpha kept")
        << QColor(10, 20, 30, 128) << QColor(250, 250, 250, 255) << 100 << QColor(10, 20, 30, 128);
    QTest::newRow("zero percent is the second")
        << QColor(10, 20, 30) << QColor(250, 240, 230) << 0 << QColor(250, 240, 230);
}

void TestPanelStyle::blendColors()
{
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    QFETCH(int, percent);
    QFETCH(QColor, expected);
    // The qualifier is needed: inside this class the plain name finds the test slot, which hides
    // the function from the namespace.
    QCOMPARE(PanelStyle::blendColors(first, second, percent), expected);
}

void TestPanelStyle::toolBarGlassStep_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("sharpStep");
    QTest::newRow("23 pixels") << 23 << false;
    // The sharp step belongs to this exact height. The rows one pixel below and above make sure
    // that it does not spread to other bars.
    QTest::newRow("24 pixels") << 24 << true;
    QTest::newRow("25 pixels") << 25 << false;
}

void TestPanelStyle::toolBarGlassStep()
{
    QFETCH(int, height);
    QFETCH(bool, sharpStep);

    QImage image = clearImage(QSize(40, height));
    QPainter painter(&image);
    paintToolBarGradientH(&painter, image.rect(), image.rect());
    painter.end();

    int jump = 0;
    // Column 20 is the middle of the 40-pixel picture, away from the left and right edges.
    const int row = steepestRow(image, 20, &jump);
    if (sharpStep) {
        // From the lighter colour at 0.4 to the base colour at 0.401 of the
        // line from row 0 to row 23: between rows 8 and 9.
        QCOMPARE(row, 8);
        // Blue is the largest channel here, 206 in the lighter colour and 159 in the base, so the
        // full step is 47. The limit of 25 leaves room for the shading around it and stays well
        // above the 12 allowed to a smooth gradient.
        QVERIFY2(jump > 25, qPrintable(QString::number(jump)));
    } else {
        QVERIFY2(jump < 12, qPrintable(QString::number(jump)));
    }
}

void TestPanelStyle::gradientIsRecordedOnceAndRepaintedAlike()
{
    const QRect span(0, 0, 300, 24);
    const QRect clip(0, 0, 120, 24);
    const QString key = QStringLiteral("mh_toolbar 300 24 120 24 -13015137");
    // With no pixmap to fill, the lookup just tells whether the key is there.
    QVERIFY(!QPixmapCache::find(key, static_cast<QPixmap *>(nullptr)));

    QImage first = clearImage(QSize(120, 24));
    QPainter painter(&first);
    paintToolBarGradientH(&painter, span, clip);
    painter.end();
    QPixmap recorded;
    QVERIFY(QPixmapCache::find(key, &recorded));

    QImage second = clearImage(QSize(120, 24));
    // The painter can be reused because end() released the first picture; begin() fails on a
    // painter that is still active.
    painter.begin(&second);
    paintToolBarGradientH(&painter, span, clip);
    painter.end();
    QPixmap again;
    QVERIFY(QPixmapCache::find(key, &again));
    // Equal cache keys mean that the very same pixmap is still stored. A gradient recorded again
    // would look alike but carry a new key.
    QCOMPARE(again.cacheKey(), recorded.cacheKey());
    // Painted straight onto the target the second time, with the same result.
    QCOMPARE(second, first);
}

void TestPanelStyle::menuBarAndVerticalGradients()
{
    // Qualified as in the blend test, since the slot of the same name hides the function. The
    // result is (197, 208, 222).
    const QColor menu = PanelStyle::blendColors(panelBaseColor(), QColor(244, 244, 244), 25);
    QImage bar = clearImage(QSize(30, 100));
    QPainter painter(&bar);
    paintMenuBarGradient(&painter, bar.rect(), bar.rect());
    painter.end();
    // The shade runs from 12 percent lighter in the top row down to the plain menu colour in the
    // last one.
    QVERIFY(near(bar.pixel(15, 0), menu.lighter(112)));
    QVERIFY(near(bar.pixel(15, 99), menu));

    // Laid out from right to left, with a light line one pixel in from the right.
    QImage vertical = clearImage(QSize(30, 40));
    painter.begin(&vertical);
    paintToolBarGradientV(&painter, vertical.rect(), vertical.rect());
    painter.end();
    QVERIFY(near(vertical.pixel(0, 20), panelDarkerColor(), 3));
    // Column 28 has to stand out from both neighbours, which makes the light line one pixel wide
    // and not the start of a lighter band.
    QVERIFY(qBlue(vertical.pixel(28, 20)) > qBlue(vertical.pixel(27, 20)) + 15);
    QVERIFY(qBlue(vertical.pixel(29, 20)) < qBlue(vertical.pixel(28, 20)));
}

void TestPanelStyle::borderImage_data()
{
    QTest::addColumn<int>("margin");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("expected");

    const QColor corner(Qt::red);
    const QColor edge(Qt::green);
    const QColor centre(Qt::blue);
    const QColor otherCorner(Qt::yellow);
    // The picture is 6 x 6 with 2-pixel corners; the target is 20 x 20 at (5, 5).
    QTest::newRow("corner keeps its 2 pixels") << 2 << QPoint(6, 6) << corner;
    // The target starts at 5 and the corner takes 2 pixels unscaled, columns 5 and 6, so 7 is the
    // first column of the centre.
    QTest::newRow("centre starts after the margin") << 2 << QPoint(7, 7) << centre;
    QTest::newRow("edge stretches") << 2 << QPoint(15, 5) << edge;
    // The target covers 5 to 24, so this is its last pixel and belongs to the unscaled corner at
    // the lower right.
    QTest::newRow("far corner at the far edge") << 2 << QPoint(24, 24) << otherCorner;
    // The same point is the far corner when there are no margins. With margins the centre reaches
    // from 7 to 22, so the two rows tell the two ways of scaling apart.
    QTest::newRow("centre fills the middle") << 2 << QPoint(21, 21) << centre;
    QTest::newRow("outside untouched") << 2 << QPoint(4, 4) << QColor(Qt::transparent);
    // The picture grows by 20 / 6, about 3.3, so its 2-pixel red corner covers columns 5 to 11 and
    // takes in a point that is centre with margins.
    QTest::newRow("no margins scale the whole picture") << 0 << QPoint(8, 8) << corner;
    QTest::newRow("no margins: far corner scaled") << 0 << QPoint(21, 21) << otherCorner;
    QTest::newRow("no margins: edge scaled") << 0 << QPoint(15, 5) << edge;
}

void TestPanelStyle::borderImage()
{
    QFETCH(int, margin);
    QFETCH(QPoint, at);
    QFETCH(QColor, expected);

    QImage picture(6, 6, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    QPainter painter(&picture);
    painter.fillRect(2, 0, 2, 2, Qt::green);
    painter.fillRect(0, 0, 2, 2, Qt::red);
    painter.fillRect(4, 4, 2, 2, Qt::yellow);
    painter.end();

    QImage target = clearImage(QSize(30, 30));
    painter.begin(&target);
    // One margin serves all four sides; 0 asks for plain scaling of the whole picture.
    drawBorderImage(picture, &painter, QRect(5, 5, 20, 20), margin, margin, margin, margin);
    painter.end();
    // fromRgba keeps the alpha, which the row outside the target needs: there the pixel must still
    // be fully transparent.
    QCOMPARE(QColor::fromRgba(target.pixel(at)), expected);
}

void TestPanelStyle::transitionFrame_data()
{
    QTest::addColumn<int>("duration");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("running");

    const QTime noon(12, 0);
    auto at = [](int ms) { return QDateTime(kDay, QTime(12, 0)).addMSecs(ms); };
    // The weight is the share of the end picture out of 256, rounded to the nearest whole number:
    // 10 * 256 / 150 = 17.07 gives 17.
    QTest::newRow("10 ms of 150") << 150 << noon << at(10) << 17 << true;
    QTest::newRow("30 ms of 75") << 75 << noon << at(30) << 102 << true;
    // 1 * 256 / 512 is exactly 0.5, which must become 1.
    QTest::newRow("half a step goes up") << 512 << noon << at(1) << 1 << true;
    QTest::newRow("at the start") << 150 << noon << at(0) << 0 << true;
    // Reaching the duration shows the full end picture but does not stop the transition. It stops
    // once the elapsed time is greater, as at 151 ms, where the weight stays capped at 256.
    QTest::newRow("exactly the duration") << 150 << noon << at(150) << 256 << true;
    QTest::newRow("past the duration ends") << 150 << noon << at(151) << 256 << false;
    // No time has passed here, so the elapsed time is not greater than the duration. A duration of
    // 0 therefore has to count as ended by itself.
    QTest::newRow("duration 0 ends at once") << 0 << noon << at(0) << 256 << false;
    // Really 15 ms have passed, but the time of day has gone backwards. The negative difference
    // must count as no time at all, so the weight is 0 and the fade runs on.
    QTest::newRow("clock passed midnight starts over")
        << 150 << QTime(23, 59, 59, 990) << QDateTime(kDay.addDays(1), QTime(0, 0, 0, 5)) << 0 << true;
}

void TestPanelStyle::transitionFrame()
{
    QFETCH(int, duration);
    QFETCH(QTime, start);
    QFETCH(QDateTime, now);
    QFETCH(int, weight);
    QFETCH(bool, running);

    const QColor from(200, 40, 0);
    const QColor to(0, 240, 100);
    // The transition is not handed a time, so the moment of the frame comes from this clock, which
    // has to be set up before painting.
    TestClock clock(now);
    Transition transition;
    transition.startImage = filledImage(from);
    transition.endImage = filledImage(to);
    transition.duration = duration;
    transition.startTime = start;

    const QImage target = frameOf(transition);

    // The expected blend in whole numbers. With weight 17, red is (200 * 239 + 0 * 17) >> 8 = 186
    // and green is (40 * 239 + 240 * 17) >> 8 = 53. Weights 0 and 256 give the start and end
    // colours exactly.
    const auto mix = [weight](int a, int b) { return (a * (256 - weight) + b * weight) >> 8; };
    const QRgb pixel = target.pixel(4, 4);
    QCOMPARE(qRed(pixel), mix(from.red(), to.red()));
    QCOMPARE(qGreen(pixel), mix(from.green(), to.green()));
    QCOMPARE(qBlue(pixel), mix(from.blue(), to.blue()));
    QCOMPARE(qAlpha(pixel), 255);
    // Read after the frame, since it is painting that finds out whether the time is up.
    QCOMPARE(transition.running, running);
}

void TestPanelStyle::transitionWithoutImagesDrawsNothing()
{
    TestClock clock(QDateTime(kDay, QTime(12, 0, 0, 20)));
    Transition transition;
    // The start image stays null. One missing picture is enough to draw nothing, not even the end
    // picture that is there.
    transition.endImage = filledImage(Qt::red);
    transition.duration = 10;
    transition.startTime = QTime(12, 0);

    const QImage target = frameOf(transition);
    QCOMPARE(target, clearImage(QSize(8, 8)));
    // It still ends by time.
    QVERIFY(!transition.running);
}

void TestPanelStyle::newAnimationReplacesTheWidgetsOld()
{
    // Both widgets and the counter are declared outside the inner block, so they outlive the
    // animator and the animations it deletes.
    QWidget button;
    QWidget other;
    int deleted = 0;
    {
        StyleAnimator animator;
        QVERIFY(!animator.isTicking());
        auto *first = new CountedAnimation(&deleted);
        // Set before the animation is added, because the animator uses the widget to find the
        // older animation that this one replaces.
        first->widget = &button;
        auto *neighbour = new CountedAnimation(&deleted);
        neighbour->widget = &other;
        animator.addAnimation(first);
        animator.addAnimation(neighbour);
        QVERIFY(animator.isTicking());

        auto *second = new CountedAnimation(&deleted);
        second->widget = &button;
        animator.addAnimation(second);
        // Just the first animation is gone: it had the same widget as the new one, while the
        // neighbour belongs to another.
        QCOMPARE(deleted, 1);
        QCOMPARE(animator.findAnimation(&button), second);
        QCOMPARE(animator.findAnimation(&other), neighbour);
        QCOMPARE(animator.findAnimation(nullptr), nullptr);

        animator.removeAnimation(&other);
        QCOMPARE(deleted, 2);
        QCOMPARE(animator.findAnimation(&other), nullptr);
    }
    // The animator deletes what it still holds.
    QCOMPARE(deleted, 3);
}

void TestPanelStyle::tickKeepsOnlyAnimationsThatCanShow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("kept");
    QTest::newRow("running on a shown widget") << "" << true;
    QTest::newRow("ended") << "ended" << false;
    QTest::newRow("widget hidden") << "hidden" << false;
    QTest::newRow("widget disabled") << "disabled" << false;
    QTest::newRow("window minimised") << "minimised" << false;
    QTest::newRow("widget destroyed") << "destroyed" << false;
}

void TestPanelStyle::tickKeepsOnlyAnimationsThatCanShow()
{
    QFETCH(QString, change);
    QFETCH(bool, kept);

    QWidget window;
    auto *button = new QWidget(&window);
    // A child of a window that was never shown is not visible, and every row would then lose its
    // animation as if the widget were hidden.
    window.show();
    int deleted = 0;
    StyleAnimator animator;
    auto *animation = new CountedAnimation(&deleted);
    animation->widget = button;
    animator.addAnimation(animation);

    // An empty change matches none of the branches and leaves the animation as it was added.
    // Deleting the button also takes it out of its parent, so the window does not delete it again.
    if (change == QLatin1String("ended"))
        animation->running = false;
    else if (change == QLatin1String("hidden"))
        button->hide();
    else if (change == QLatin1String("disabled"))
        button->setEnabled(false);
    else if (change == QLatin1String("minimised"))
        window.showMinimized();
    else if (change == QLatin1String("destroyed"))
        delete button;

    tick(animator);
    QCOMPARE(deleted, kept ? 0 : 1);
    // The timer runs exactly while animations are held.
    QCOMPARE(animator.isTicking(), kept);
}

void TestPanelStyle::zeroDurationShowsTheEndAndGoesAtTheNextTick()
{
    TestClock clock(QDateTime(kDay, QTime(12, 0)));
    QWidget button;
    button.show();
    StyleAnimator animator;
    auto *transition = new Transition;
    // No duration is set here, so the test rests on the default being 0.
    transition->widget = &button;
    transition->startImage = filledImage(Qt::black);
    transition->endImage = filledImage(Qt::white);
    transition->startTime = QTime(12, 0);
    animator.addAnimation(transition);

    tick(animator);
    // A tick before the first frame must not drop the transition. Nothing has been painted yet, so
    // it still counts as running and the end picture gets its chance to show.
    QCOMPARE(animator.findAnimation(&button), transition);

    const QImage target = frameOf(*transition);
    QCOMPARE(target.pixel(3, 3), qRgb(255, 255, 255));

    // The frame painted in between has ended the transition, so this tick deletes it and, with
    // nothing left to hold, stops the timer.
    tick(animator);
    QCOMPARE(animator.findAnimation(&button), nullptr);
    QVERIFY(!animator.isTicking());
}

// Supplies main() with an application object, which the widgets and pixmaps need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPanelStyle)
#include "tst_panelstyle.moc"

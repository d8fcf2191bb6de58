// Control elements and complex controls on panels: tool-bar and menu-bar
// backgrounds and items, size grips, combo-box labels, tool buttons with menu
// parts and combo boxes with their arrows.
#include "style/ManhattanStyle.h"
#include "style/PanelStyle.h"
#include "support/PixelProbe.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>

using namespace PanelStyle;
using namespace PixelProbe;

namespace {

// Plain ints, so they can be combined with | and stored in an int data column; State::fromInt
// turns them back into flags.
constexpr int E = QStyle::State_Enabled;
constexpr int H = QStyle::State_MouseOver;
constexpr int S = QStyle::State_Sunken;

// Pure white pixels: text on a panel, not the light menu gradient.
QRect whitePixels(const QImage &image)
{
    // The lightest menu shade has a blue of about 248 and a lower red and green, so a limit of 250
    // on all three channels keeps the gradient out and lets full white text through.
    return extentWhere(image,
                       [](QRgb p) { return qAlpha(p) == 255 && qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250; });
}

// Takes no default tolerance, so each caller states how far gradient rounding may go. Alpha is
// ignored.
bool near(QRgb pixel, const QColor &color, int tolerance)
{
    return qAbs(qRed(pixel) - color.red()) <= tolerance && qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance;
}

// Without a parent the caller owns the widget and has to delete it.
QWidget *panelWidget(QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    // A dynamic property marks the widget as part of a panel; the tests that use a tool bar
    // instead do without it.
    widget->setProperty("panelwidget", true);
    return widget;
}

// A 40 x 30 tool button without icon or text, on a tool bar.
QStyleOptionToolButton toolButtonOption(int state, QStyle::SubControls parts,
                                        QStyleOptionToolButton::ToolButtonFeatures features)
{
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 40, 30);
    // The state comes from the argument alone, not from a live widget, so a test can ask for
    // combinations such as hovered and sunken without any mouse events.
    option.state = QStyle::State::fromInt(state);
    option.subControls = parts;
    option.features = features;
    // With no icon or text set, what gets painted is shade, lines, focus outline and arrows, which
    // the tests can then look up by position.
    option.toolButtonStyle = Qt::ToolButtonIconOnly;
    return option;
}

QImage paintToolButton(const QStyleOptionToolButton &option)
{
    QToolBar bar;
    // Naming Fusion as the base keeps the expected positions independent of the platform's own
    // style. The style and the bar are new for each call, so no state of an earlier paint can mix
    // in.
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(option.rect.size());
    QPainter painter(&image);
    style.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, &bar);
    return image;
}

QIcon redIcon()
{
    // The same size as the icon size asked for in the label test, so the icon is painted unscaled
    // and its width can be compared exactly. Red keeps it apart from the white text.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

class TestStyleControls : public QObject
{
    Q_OBJECT

private slots:
    // Gradients are stored process-wide under size and colour, so a record from one test could
    // otherwise stand in for a paint in the next.
    void init() { QPixmapCache::clear(); }

    void toolBarBorders_data();
    void toolBarBorders();
    void toolBarsShareTheWindowGradient();
    void menuBarEmptyArea();
    void menuBarItem_data();
    void menuBarItem();
    void sizeGrip_data();
    void sizeGrip();
    void comboBoxLabel_data();
    void comboBoxLabel();
    void wrongOptionsPaintNothing_data();
    void wrongOptionsPaintNothing();
    void toolButtonMenuPart_data();
    void toolButtonMenuPart();
    void focusedToolButtonOutline();
    void menuArrowWithoutMenuPart();
    void comboBoxFrame_data();
    void comboBoxFrame();
    void emptyComboBoxLooksDisabled();
    void otherComplexControlsAreTheBaseStyles_data();
    void otherComplexControlsAreTheBaseStyles();
};

void TestStyleControls::toolBarBorders_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("topBorder");
    // Points that must have exactly the border colour. The points in the next column must have
    // some other colour.
    QTest::addColumn<QList<QPoint>>("dark");
    QTest::addColumn<QList<QPoint>>("notDark");
    QTest::addColumn<QPoint>("light");

    // The light line at "light" is checked against the row or column next to it.
    QTest::newRow("horizontal") << true << false << QList<QPoint>{{50, 29}} << QList<QPoint>{{50, 0}} << QPoint(50, 0);
    // The dark line moves from the bottom to the top, which pushes the light line down to row 1
    // and leaves row 29 without a border.
    QTest::newRow("horizontal with top border")
        << true << true << QList<QPoint>{{50, 0}} << QList<QPoint>{{50, 29}, {50, 1}} << QPoint(50, 1);
    // A vertical bar has its borders at the left and right edges. It has no light line to check,
    // so the last point stays empty and is not read.
    QTest::newRow("vertical") << false << false << QList<QPoint>{{0, 15}, {99, 15}} << QList<QPoint>{{50, 0}, {50, 29}}
                              << QPoint();
}

void TestStyleControls::toolBarBorders()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, topBorder);
    QFETCH(QList<QPoint>, dark);
    QFETCH(QList<QPoint>, notDark);
    QFETCH(QPoint, light);

    QToolBar bar;
    bar.resize(100, 30);
    // Set in all rows, also as false, and read by the style through the widget, not through the
    // option.
    bar.setProperty("topBorder", topBorder);
    ManhattanStyle style(QStringLiteral("Fusion"));
    auto paint = [&] {
        QImage image = clearImage(bar.size());
        QPainter painter(&image);
        QStyleOptionToolBar option;
        option.rect = bar.rect();
        // The orientation is taken from the option's state; the tool bar itself keeps its default
        // orientation in the vertical row too.
        option.state = horizontal ? QStyle::State_Horizontal : QStyle::State_None;
        style.drawControl(QStyle::CE_ToolBar, &option, &painter, &bar);
        return image;
    };
    // The first paint finds an empty cache and makes the record, so comparing it with a second one
    // covers both ways of painting.
    const QImage first = paint();
    // Later paints go straight to the painter and look the same.
    QCOMPARE(paint(), first);

    // rgb() gives an opaque value, so the comparison also demands that the border fully covers the
    // gradient below it.
    const QRgb border = panelBorderColor().rgb();
    for (const QPoint &at : dark)
        QCOMPARE(stored(first, at.x(), at.y()), border);
    for (const QPoint &at : notDark)
        QVERIFY(stored(first, at.x(), at.y()) != border);
    // White at alpha 40 adds 40 / 255 of the distance to white: a red of 57 would rise by about
    // 31. The margin of 8 allows for the gradient's own change between the two rows.
    if (horizontal) {
        // White at alpha 40 lifts the line above its neighbour below.
        QVERIFY(qRed(stored(first, light.x(), light.y())) > qRed(stored(first, light.x(), light.y() + 1)) + 8);
    }
}

void TestStyleControls::toolBarsShareTheWindowGradient()
{
    QWidget window;
    // The bars cover window columns 0 to 99 and 250 to 349 of 400. Their sizes are equal, so only
    // their place in the window can make them look different.
    window.resize(400, 200);
    auto *left = new QToolBar(&window);
    left->setGeometry(0, 0, 100, 30);
    auto *right = new QToolBar(&window);
    right->setGeometry(250, 120, 100, 30);
    ManhattanStyle style(QStringLiteral("Fusion"));
    // Each bar is painted into a picture of its own from (0, 0), so the style has to work out the
    // bar's place in the window from the widget.
    auto paint = [&](QToolBar *bar) {
        QImage image = clearImage(bar->size());
        QPainter painter(&image);
        QStyleOptionToolBar option;
        option.rect = bar->rect();
        option.state = QStyle::State_Horizontal;
        style.drawControl(QStyle::CE_ToolBar, &option, &painter, bar);
        return image;
    };
    const QImage leftImage = paint(left);
    const QImage rightImage = paint(right);
    QVERIFY(leftImage != rightImage);
    // The shade runs dark to light to dark across the window: the left bar
    // lightens to its right, the right bar sits past the light band at 0.7.
    QVERIFY(qRed(stored(leftImage, 99, 15)) > qRed(stored(leftImage, 0, 15)));
    // Column 99 of this bar is window column 349 and column 0 is 250, so the comparison looks at
    // how the shade falls from left to right within one row.
    QVERIFY(qRed(stored(rightImage, 99, 15)) < qRed(stored(rightImage, 0, 15)));
    // One record for both: same size, same base colour.
    const QString key = QStringLiteral("mh_toolbar 100 30 %1").arg(static_cast<int>(panelBaseColor().rgba()));
    QPixmap cached;
    // The key holds size and colour but no position. Whatever depends on the bar's place in the
    // window must therefore stay out of the recorded picture, or the second bar would show the
    // first one's shade.
    QVERIFY(QPixmapCache::find(key, &cached));
}

void TestStyleControls::menuBarEmptyArea()
{
    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(QSize(100, 24));
    QPainter painter(&image);
    QStyleOption option;
    option.rect = image.rect();
    style.drawControl(QStyle::CE_MenuBarEmptyArea, &option, &painter, &bar);
    painter.end();
    const QColor menu = blendColors(panelBaseColor(), QColor(244, 244, 244), 25);
    QVERIFY(near(stored(image, 50, 0), menu.lighter(112), 2));
    // Row 22 is the last one that still shows the gradient, because the border line takes row 23.
    // By then the shade has come down to the plain menu colour.
    QVERIFY(near(stored(image, 50, 22), menu, 3));
    // Compared exactly, unlike the gradient rows: the line is one flat, opaque colour.
    QCOMPARE(stored(image, 50, 23), panelBorderColor().rgb());
}

void TestStyleControls::menuBarItem_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("highlighted");
    QTest::newRow("at rest") << E << false;
    // Being selected is not enough. An item lights up when it is sunken as well, so this row must
    // look like the one at rest.
    QTest::newRow("selected but not sunken") << (E | int(QStyle::State_Selected)) << false;
    QTest::newRow("selected and sunken") << (E | int(QStyle::State_Selected) | S) << true;
}

void TestStyleControls::menuBarItem()
{
    QFETCH(int, state);
    QFETCH(bool, highlighted);

    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    auto paint = [&](int state) {
        QImage image = clearImage(QSize(60, 24));
        QPainter painter(&image);
        QStyleOptionMenuItem option;
        option.rect = image.rect();
        option.state = QStyle::State::fromInt(state);
        // Broad letters with thick strokes, so that some pixels reach the full text colour in
        // spite of smoothed edges.
        option.text = QStringLiteral("MMM");
        option.menuItemType = QStyleOptionMenuItem::Normal;
        // Taken from the painter, so the style measures the text in the font it is painted with.
        option.fontMetrics = painter.fontMetrics();
        style.drawControl(QStyle::CE_MenuBarItem, &option, &painter, &bar);
        return image;
    };
    const QImage image = paint(state);
    // The item at rest serves as the background against which the faint corners are judged below.
    const QImage rest = paint(E);

    const QColor menu = blendColors(panelBaseColor(), QColor(244, 244, 244), 25);
    const QColor outline = panelBorderColor().lighter(120);
    if (!highlighted) {
        // The menu gradient with black text: nothing white.
        QVERIFY(near(stored(image, 1, 1), menu.lighter(112), 3));
        QVERIFY(stored(image, 0, 10) != outline.rgb());
        QVERIFY(whitePixels(image).isEmpty());
        // Looks for nearly black opaque pixels. Without this a missing text would pass, as the
        // check before it just asks that nothing is white.
        QVERIFY(!extentWhere(image, [](QRgb p) { return qRed(p) < 40 && qAlpha(p) == 255; }).isEmpty());
        return;
    }
    // A light gradient inside an outline without a bottom edge, faint corners
    // and white text.
    QVERIFY(near(stored(image, 2, 1), panelBaseColor().lighter(120), 4));
    QVERIFY(near(stored(image, 2, 23), panelBaseColor().lighter(130), 4));
    QCOMPARE(stored(image, 0, 10), outline.rgb());
    QCOMPARE(stored(image, 59, 10), outline.rgb());
    QCOMPARE(stored(image, 30, 0), outline.rgb());
    // The bottom stays open, so the gradient runs through to the last row.
    QVERIFY(stored(image, 30, 23) != outline.rgb());
    for (int x : {0, 59}) {
        // The corner is a mix of outline and background. With a red of about 220 at rest and 34 in
        // the outline, it has to lie between roughly 54 and 200, so neither a full nor a missing
        // corner passes.
        QVERIFY(qRed(stored(image, x, 0)) < qRed(stored(rest, x, 0)) - 20);
        QVERIFY(qRed(stored(image, x, 0)) > outline.red() + 20);
    }
    QVERIFY(!whitePixels(image).isEmpty());
}

void TestStyleControls::sizeGrip_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QList<QPoint>>("lit");
    QTest::addColumn<QList<QPoint>>("dark");

    // Left to right the lines run from the bottom edge up to the right edge of
    // the square; right to left from the left edge down to the bottom.
    QTest::newRow("taller than wide: bottom square")
        << QSize(16, 24) << Qt::LeftToRight << QList<QPoint>{{8, 16}, {10, 18}} << QList<QPoint>{{8, 8}, {4, 16}};
    // The square here is 16 wide and starts at x 8, so (16, 8) is the point (8, 8) inside it. In
    // the row before, the square starts at y 8 and (8, 16) is that same point.
    QTest::newRow("wider than tall: right square")
        << QSize(24, 16) << Qt::LeftToRight << QList<QPoint>{{16, 8}, {18, 10}} << QList<QPoint>{{8, 8}};
    // The square fills the picture, so no offset applies. (12, 8) lies on the rising diagonal
    // through (10, 10), which is lit from left to right, and must stay empty once the lines fall
    // instead.
    QTest::newRow("right to left mirrors")
        << QSize(16, 16) << Qt::RightToLeft << QList<QPoint>{{8, 8}, {4, 8}} << QList<QPoint>{{12, 8}, {14, 6}};
}

void TestStyleControls::sizeGrip()
{
    QFETCH(QSize, size);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QList<QPoint>, lit);
    QFETCH(QList<QPoint>, dark);

    QWidget *panel = panelWidget();
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(size);
    QPainter painter(&image);
    QStyleOptionSizeGrip option;
    option.rect = image.rect();
    // The direction is given in the option; the widget's own layout direction is not changed.
    option.direction = direction;
    style.drawControl(QStyle::CE_SizeGrip, &option, &painter, panel);
    painter.end();
    // Deleted before the checks, because a failed check returns from the function at once and
    // would leave the widget behind.
    delete panel;
    // Any alpha above 0 counts as painted, since a line may cover a pixel just partly. The empty
    // points have to be untouched.
    for (const QPoint &at : lit)
        QVERIFY2(qAlpha(stored(image, at.x(), at.y())) > 0,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    for (const QPoint &at : dark)
        QVERIFY2(qAlpha(stored(image, at.x(), at.y())) == 0,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
}

void TestStyleControls::comboBoxLabel_data()
{
    QTest::addColumn<bool>("withIcon");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("text only") << false << Qt::LeftToRight;
    QTest::newRow("icon and text") << true << Qt::LeftToRight;
    QTest::newRow("icon and text, right to left") << true << Qt::RightToLeft;
}

void TestStyleControls::comboBoxLabel()
{
    QFETCH(bool, withIcon);
    QFETCH(Qt::LayoutDirection, direction);

    QWidget *panel = panelWidget();
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(QSize(200, 22));
    QPainter painter(&image);
    QStyleOptionComboBox option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    option.direction = direction;
    // Far wider than the 200-pixel box, so the text has to be cut to its rectangle and the painted
    // extent shows where that rectangle lies.
    option.currentText = QString(40, QLatin1Char('W'));
    option.fontMetrics = painter.fontMetrics();
    option.iconSize = QSize(16, 16);
    if (withIcon)
        option.currentIcon = redIcon();
    // Asked from the style with the same option, so the checks below follow the edit field
    // wherever the style puts it, in both directions.
    const QRect field = style.subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, panel);
    style.drawControl(QStyle::CE_ComboBoxLabel, &option, &painter, panel);
    painter.end();
    delete panel;

    const QRect text = lightExtent(image);
    QVERIFY(!text.isEmpty());
    // Opaque red with hardly any green is the icon; white text has full green and cannot match.
    const QRect icon = extentWhere(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 50 && qAlpha(p) == 255; });
    if (!withIcon) {
        QVERIFY(icon.isEmpty());
        // The 3 pixels allow for a text margin and the space that a letter keeps at its left.
        QVERIFY2(text.left() <= field.left() + 3, qPrintable(QString::number(text.left())));
        QVERIFY(text.right() <= field.right());
        return;
    }
    // The icon takes its width plus 4 at the leading side; the text rectangle
    // moves past it and gives up 13 pixels at its right.
    QCOMPARE(icon.width(), 16);
    if (direction == Qt::LeftToRight) {
        // The icon and its gap take 16 + 4 = 20 pixels, so it has to end before field.left() + 20,
        // where the text may begin.
        QVERIFY(icon.left() >= field.left() && icon.right() < field.left() + 20);
        QVERIFY2(text.left() >= field.left() + 20, qPrintable(QString::number(text.left())));
        // The rectangle moves right by 20 and then loses 13, so the text may end up to 7 pixels
        // beyond the field's own right edge.
        QVERIFY2(text.right() <= field.right() + 20 - 13, qPrintable(QString::number(text.right())));
    } else {
        QVERIFY(icon.right() <= field.right() && icon.left() > field.right() - 20);
        // From right to left the rectangle moves 20 to the left and still loses its 13 at the
        // right, which adds up to 33 pixels from the field's right edge.
        QVERIFY2(text.right() <= field.right() - 20 - 13, qPrintable(QString::number(text.right())));
        QVERIFY2(text.left() >= field.left() - 20, qPrintable(QString::number(text.left())));
    }
}

void TestStyleControls::wrongOptionsPaintNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("menu-bar item without a menu-item option") << "menubaritem";
    QTest::newRow("combo-box label without a combo-box option") << "combolabel";
    QTest::newRow("tool button without a tool-button option") << "toolbutton";
    QTest::newRow("combo box without a combo-box option") << "combobox";
}

void TestStyleControls::wrongOptionsPaintNothing()
{
    QFETCH(QString, what);
    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(QSize(60, 24));
    QPainter painter(&image);
    // Pen, brush and transform are given unusual values first, so the checks after the call can
    // tell whether the style left the painter as it found it.
    const QPen pen(Qt::red, 3);
    painter.setPen(pen);
    painter.setBrush(Qt::green);
    painter.translate(2, 3);
    QStyleOptionToolButton toolOption;
    toolOption.rect = QRect(0, 0, 50, 20);
    // Selected and sunken is the state that lights up a menu-bar item, so a style that painted
    // before looking at the option's type would leave a mark.
    toolOption.state = QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_Sunken;
    // Carries the general complex type, so a cast to the menu-item, combo-box or tool-button
    // option gives null. The combo box gets the tool-button option instead, which is specific but
    // of the wrong kind.
    QStyleOptionComplex plain;
    plain.rect = toolOption.rect;
    plain.state = toolOption.state;
    if (what == QLatin1String("menubaritem"))
        style.drawControl(QStyle::CE_MenuBarItem, &plain, &painter, &bar);
    else if (what == QLatin1String("combolabel"))
        style.drawControl(QStyle::CE_ComboBoxLabel, &plain, &painter, &bar);
    else if (what == QLatin1String("toolbutton"))
        style.drawComplexControl(QStyle::CC_ToolButton, &plain, &painter, &bar);
    else
        style.drawComplexControl(QStyle::CC_ComboBox, &toolOption, &painter, &bar);
    // Checked before end(), which would reset the painter's state.
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), QBrush(Qt::green));
    QCOMPARE(painter.transform(), QTransform::fromTranslate(2, 3));
    painter.end();
    QCOMPARE(image, clearImage(QSize(60, 24)));
}

void TestStyleControls::toolButtonMenuPart_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("active");
    QTest::addColumn<bool>("separator");
    // Stored values are premultiplied: a black shade is 0, 0, 0 with its alpha, and a white one
    // repeats the alpha in all three channels.
    QTest::addColumn<QRgb>("menuFill");
    QTest::addColumn<QRgb>("buttonFill");

    const int autoRaise = QStyle::State_AutoRaise;
    const int raised = QStyle::State_Raised;
    const int button = QStyle::SC_ToolButton;
    const int menu = QStyle::SC_ToolButtonMenu;
    const QRgb none = qRgba(0, 0, 0, 0);
    const QRgb pressed = qRgba(0, 0, 0, 40);
    QTest::newRow("auto-raise at rest: no line, no shade") << (E | autoRaise | raised) << 0 << false << none << none;
    QTest::newRow("raised: a line, no shade") << (E | raised) << 0 << true << none << none;
    // The active part decides which side sinks. The state is sunken for the button as a whole, yet
    // the shade of alpha 50 must stay within the menu part.
    QTest::newRow("menu part pressed sinks alone") << (E | raised | S) << menu << true << qRgba(0, 0, 0, 50) << none;
    // The state is neither raised nor hovered, so no line is expected, and the button part gets
    // its own, weaker shade of alpha 40.
    QTest::newRow("button part pressed sinks alone") << (E | S) << button << false << none << pressed;
    // White at alpha 50 over the menu part and at 37 over the button part: hovering lights both,
    // but not equally.
    QTest::newRow("hovered menu part is lit")
        << (E | raised | H) << 0 << true << qRgba(50, 50, 50, 50) << qRgba(37, 37, 37, 37);
}

void TestStyleControls::toolButtonMenuPart()
{
    QFETCH(int, state);
    QFETCH(int, active);
    QFETCH(bool, separator);
    QFETCH(QRgb, menuFill);
    QFETCH(QRgb, buttonFill);

    QStyleOptionToolButton option =
        toolButtonOption(state, QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu,
                         QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu);
    // Set after the option is built, as toolButtonOption leaves the active part empty.
    option.activeSubControls = QStyle::SubControls::fromInt(active);
    const QImage image = paintToolButton(option);

    // The menu part lies at x 28 to 39; its line is 1 pixel inside it, its
    // shade reaches the button's top and bottom and its arrow lies further in.
    const QRect menu = ManhattanStyle(QStringLiteral("Fusion"))
                           .subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, nullptr);
    // The positions used below are counted from this rectangle, so a change in the base style's
    // layout fails here first and not as a puzzling colour.
    QCOMPARE(menu, QRect(28, 0, 12, 30));
    const QRgb line = stored(image, 29, 5);
    if (separator)
        QVERIFY2(qAlpha(line) == 255 && qRed(line) == qGreen(line) && qRed(line) > 100,
                 qPrintable(QString::number(line, 16)));
    else
        QCOMPARE(qAlpha(line), 0);
    // Just past the line in the top row, and then the last pixel at the lower right: together they
    // show that the shade fills the part from top to bottom.
    QCOMPARE(QColor::fromRgba(stored(image, 30, 0)), QColor::fromRgba(menuFill));
    QCOMPARE(QColor::fromRgba(stored(image, 39, 29)), QColor::fromRgba(menuFill));
    QCOMPARE(QColor::fromRgba(stored(image, 10, 15)), QColor::fromRgba(buttonFill));
    const QRect arrow = lightExtent(image);
    QVERIFY(!arrow.isEmpty());
    // Three pixels in on all sides leave x 31 to 36 and y 3 to 26, so an arrow that touches the
    // line or the button's edge fails.
    QVERIFY(menu.adjusted(3, 3, -3, -3).contains(arrow));
}

void TestStyleControls::focusedToolButtonOutline()
{
    const QImage image = paintToolButton(toolButtonOption(E | QStyle::State_HasFocus, QStyle::SC_ToolButton, {}));

    // A dotted white line 2 pixels inside the button.
    int dots = 0;
    // Starts and ends one row inside the outline's corners at y 2 and 27, where the horizontal
    // lines would add pixels of their own.
    for (int y = 3; y < 27; ++y) {
        const QRgb pixel = stored(image, 2, y);
        if (qAlpha(pixel) == 0)
            continue;
        ++dots;
        // White at alpha 120 in premultiplied form. The gaps between the dots were skipped above,
        // so what is left must have full dot strength.
        QCOMPARE(QColor::fromRgba(pixel), QColor::fromRgba(qRgba(120, 120, 120, 120)));
    }
    // The loop covers 24 rows. A solid line would give 24 dots and a missing one none, so a number
    // in between shows a dotted line.
    QVERIFY(dots > 4 && dots < 24);
    // The columns on both sides stay empty, which makes the outline one pixel wide.
    QCOMPARE(qAlpha(stored(image, 1, 15)), 0);
    QCOMPARE(qAlpha(stored(image, 3, 15)), 0);
}

void TestStyleControls::menuArrowWithoutMenuPart()
{
    // The button has a menu but neither the popup feature nor the menu part, so there is no part
    // to hold the arrow and it goes into the button itself.
    const QImage image = paintToolButton(
        toolButtonOption(E | QStyle::State_AutoRaise, QStyle::SC_ToolButton, QStyleOptionToolButton::HasMenu));

    // A 6 x 6 arrow in the lower right corner: from 7 left of the inner right
    // edge (38), 8 above the inner height (28).
    const QRect arrow = lightExtent(image);
    QVERIFY(!arrow.isEmpty());
    QVERIFY2(
        QRect(31, 20, 6, 6).contains(arrow),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(arrow.x()).arg(arrow.y()).arg(arrow.width()).arg(arrow.height())));
}

void TestStyleControls::comboBoxFrame_data()
{
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<bool>("editable");
    // The column of the dark separator line, read in the middle row of the box.
    QTest::addColumn<int>("darkLine");
    QTest::addColumn<QRect>("arrows");

    // In Fusion a combo box that is not editable pops its list over itself:
    // an up arrow 3 pixels above and a down arrow 3 below the arrow place.
    QTest::newRow("left to right") << Qt::LeftToRight << true << 98 << QRect(87, 7, 9, 9);
    // The arrow place is not a mirror image. Columns 87 to 95 of a 100-pixel box would mirror to 4
    // to 12, but here it starts at 12 and ends at 20.
    QTest::newRow("right to left") << Qt::RightToLeft << true << 0 << QRect(12, 7, 9, 9);
    // The place of 9 pixels from y 7 grows by 3 at both ends: it starts at 4 and is 15 high.
    QTest::newRow("popup: two arrows") << Qt::LeftToRight << false << 98 << QRect(87, 4, 9, 15);
}

void TestStyleControls::comboBoxFrame()
{
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(bool, editable);
    QFETCH(int, darkLine);
    QFETCH(QRect, arrows);

    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    QImage image = clearImage(QSize(100, 22));
    QPainter painter(&image);
    QStyleOptionComboBox option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    option.direction = direction;
    option.editable = editable;
    // Needed although the frame must not paint it: a combo box without text gets the disabled
    // arrow, which is not light and would leave nothing to find.
    option.currentText = QStringLiteral("text");
    style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &bar);
    painter.end();

    // Leaves out column 0 and columns 98 and 99, where the edge lines lie, so that the arrows are
    // the only light pixels expected.
    const QRect light = lightExtent(image, QRect(1, 0, 97, 22));
    QVERIFY(!light.isEmpty());
    QVERIFY2(
        arrows.contains(light),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(light.x()).arg(light.y()).arg(light.width()).arg(light.height())));
    // One arrow fits within 9 rows, so a greater height shows that both were painted.
    if (arrows.height() > 9)
        QVERIFY(light.height() > 9);
    // A faint light line at the right edge, a dark one at the right edge's
    // neighbour (left to right) or at the left edge (right to left).
    const QRgb lightLine = stored(image, 99, 11);
    // In premultiplied form equal red and alpha mean a see-through white, while red 0 with some
    // alpha, as checked next, means a dark line.
    QVERIFY(qAlpha(lightLine) > 0 && qRed(lightLine) == qAlpha(lightLine));
    const QRgb darkPixel = stored(image, darkLine, 11);
    QVERIFY(qAlpha(darkPixel) > 0 && qRed(darkPixel) == 0);
}

void TestStyleControls::emptyComboBoxLooksDisabled()
{
    ManhattanStyle style(QStringLiteral("Fusion"));
    auto paint = [&](int state) {
        // A widget of its own each time, so no fade joins the two.
        QToolBar bar;
        QImage image = clearImage(QSize(100, 22));
        QPainter painter(&image);
        // The current text stays empty, which is the case under test; everything else is a normal
        // editable combo box.
        QStyleOptionComboBox option;
        option.rect = image.rect();
        option.state = QStyle::State::fromInt(state);
        option.editable = true;
        // A strong blue that the style does not use otherwise here, so the disabled arrow can be
        // told from a light one by its colour.
        option.palette.setColor(QPalette::Mid, QColor(0, 0, 200));
        style.drawComplexControl(QStyle::CC_ComboBox, &option, &painter, &bar);
        return image;
    };
    const QImage empty = paint(E | S | H);
    // Enabled, pressed and hovered must give the same picture as not enabled at all, pixel for
    // pixel.
    QCOMPARE(empty, paint(H));
    // No shade, and the arrow in the disabled colour.
    QCOMPARE(qAlpha(stored(empty, 40, 11)), 0);
    // An arrow in the normal colour would be light and show up here; the next check makes sure
    // that an arrow is painted nonetheless.
    QVERIFY(lightExtent(empty, QRect(1, 0, 97, 22)).isEmpty());
    QVERIFY(!extentWhere(empty, [](QRgb p) { return qBlue(p) > 150 && qRed(p) == 0; }).isEmpty());
}

void TestStyleControls::otherComplexControlsAreTheBaseStyles_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("scroll bar") << int(QStyle::CC_ScrollBar);
    QTest::newRow("spin box") << int(QStyle::CC_SpinBox);
    QTest::newRow("slider") << int(QStyle::CC_Slider);
}

void TestStyleControls::otherComplexControlsAreTheBaseStyles()
{
    QFETCH(int, control);
    QToolBar bar;
    ManhattanStyle style(QStringLiteral("Fusion"));
    // Takes the style as a parameter, so both pictures come from the same option and widget and
    // can differ just by who paints them.
    auto paint = [&](const QStyle *by) {
        QImage image = clearImage(QSize(100, 22));
        QPainter painter(&image);
        QStyleOptionSlider slider;
        QStyleOptionSpinBox spin;
        // The scroll bar and the slider share one option type and the spin box needs its own; with
        // the wrong type the base style would paint nothing.
        QStyleOptionComplex *option = control == QStyle::CC_SpinBox ? static_cast<QStyleOptionComplex *>(&spin)
                                                                    : static_cast<QStyleOptionComplex *>(&slider);
        option->rect = image.rect();
        option->state = QStyle::State_Enabled | QStyle::State_Horizontal;
        // Asks for all parts. The option's default leaves some out, and a control with missing
        // parts would make a weaker comparison.
        option->subControls = QStyle::SC_All;
        slider.maximum = 10;
        slider.sliderPosition = 4;
        slider.orientation = Qt::Horizontal;
        by->drawComplexControl(QStyle::ComplexControl(control), option, &painter, &bar);
        return image;
    };
    const QImage byStyle = paint(&style);
    // Two empty pictures would be equal as well, so the control has to have painted something
    // before the comparison means anything.
    QVERIFY(byStyle != clearImage(QSize(100, 22)));
    // The base style is called directly here, without the panel style in front of it.
    QCOMPARE(byStyle, paint(style.baseStyle()));
}

QTEST_MAIN(TestStyleControls)
#include "tst_stylecontrols.moc"

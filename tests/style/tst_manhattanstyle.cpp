// The panel style's class: its base style, the panel rule, polishing,
// metrics, sizes, hints and standard pixmaps, and the hand-over of every
// widget off a panel to the base style.
#include "style/ManhattanStyle.h"
#include "support/PixelProbe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QSplitter>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// A window with a tool bar that holds one of each panel widget, and widgets
// off the panel beside it.
struct PanelWindow
{
    // The widgets are made without a parent and addWidget() hands them to the tool bar, while the
    // others are children of the central widget. All of them are deleted with the window, so
    // nothing here needs a delete.
    PanelWindow()
    {
        bar = window.addToolBar(QStringLiteral("bar"));
        button = new QToolButton;
        bar->addWidget(button);
        edit = new QLineEdit;
        bar->addWidget(edit);
        combo = new QComboBox;
        bar->addWidget(combo);
        label = new QLabel(QStringLiteral("label"));
        bar->addWidget(label);
        singleRow = new QWidget;
        // Dynamic properties are how a widget asks for panel treatment. They are set here, before
        // any test polishes the widgets, because polish() acts on what it finds at that moment.
        singleRow->setProperty("panelwidget_singlerow", true);
        bar->addWidget(singleRow);
        auto *central = new QWidget;
        window.setCentralWidget(central);
        outside = new QPushButton(central);
        outsideEdit = new QLineEdit(central);
        // Sits off the tool bar like its two neighbours, but carries the mark. It shows that the
        // property alone makes a panel widget.
        marked = new QLabel(QStringLiteral("marked"), central);
        marked->setProperty("panelwidget", true);
    }

    // Lists widgets on and off the panel alike, so that a test polishing the whole list also shows
    // what must stay untouched. The pointers are valid only while this PanelWindow lives.
    QList<QWidget *> all() const { return {bar, button, edit, combo, label, singleRow, outside, outsideEdit, marked}; }

    QMainWindow window;
    QToolBar *bar;
    QToolButton *button;
    QLineEdit *edit;
    QComboBox *combo;
    QLabel *label;
    QWidget *singleRow;
    QPushButton *outside;
    QLineEdit *outsideEdit;
    QLabel *marked;
};

} // namespace

class TestManhattanStyle : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each row as well as before each test. A pixmap cached by one row,
    // perhaps under another base style, must not be handed to the next.
    void init() { QPixmapCache::clear(); }

    void baseStyleByName_data();
    void baseStyleByName();
    void panelRule_data();
    void panelRule();
    void polishMarksPanelWidgets();
    void unpolishKeepsSizesAndPalettes();
    void metrics_data();
    void metrics();
    void sizesAndHints();
    void standardPixmaps_data();
    void standardPixmaps();
    void offPanelWidgetsGoToTheBaseStyle_data();
    void offPanelWidgetsGoToTheBaseStyle();
};

// The expected names are in lower case, as QStyle::name() reports them.
void TestManhattanStyle::baseStyleByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("base");
    QTest::newRow("fusion") << "Fusion"
                            << "fusion";
    QTest::newRow("windows") << "Windows"
                             << "windows";
    QTest::newRow("unknown name falls back") << "NoSuchStyle"
                                             << "fusion";
}

void TestManhattanStyle::baseStyleByName()
{
    QFETCH(QString, name);
    QFETCH(QString, base);
    // Only the fallback row differs by more than case. The message has to be announced before the
    // style is built, and the row fails if the warning does not come, so the fallback may not be
    // silent.
    if (base.compare(name, Qt::CaseInsensitive) != 0)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("NoSuchStyle")));
    ManhattanStyle style(name);
    // Stops the test on a null base style, which the next line would dereference.
    QVERIFY(style.baseStyle());
    QCOMPARE(style.baseStyle()->name(), base);
    // The class name comes from the meta-object. Without Q_OBJECT in the style's class it would be
    // the name of its parent class.
    QCOMPARE(QString::fromLatin1(style.metaObject()->className()), QStringLiteral("ManhattanStyle"));
}

// A shape names the widget tree to build: a leading "optout" switches the style off on the window,
// and the rest picks the widgets. The rows fix the order of precedence: opting out beats being in
// a tool bar, but an explicit mark beats opting out.
void TestManhattanStyle::panelRule_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("panel");
    QTest::newRow("tool button in a tool bar") << "toolbar" << true;
    QTest::newRow("menu bar") << "menubar" << true;
    QTest::newRow("tool bar in an opted-out window") << "optout toolbar" << false;
    QTest::newRow("child of a marked widget") << "marked" << true;
    QTest::newRow("marked widget in an opted-out window") << "optout marked" << true;
    QTest::newRow("plain widget") << "plain" << false;
    QTest::newRow("no widget") << "none" << false;
}

void TestManhattanStyle::panelRule()
{
    QFETCH(QString, shape);
    QFETCH(bool, panel);

    QWidget window;
    QWidget *probe = nullptr;
    // Set on the window while the tool button is two levels below it, so the rule has to look up
    // through the parents and not only at the widget itself.
    if (shape.startsWith(QLatin1String("optout")))
        window.setProperty("_q_custom_style_disabled", true);
    // Comparing the end of the shape lets the plain and the opted-out row share one branch.
    if (shape.endsWith(QLatin1String("toolbar"))) {
        auto *bar = new QToolBar(&window);
        probe = new QToolButton(bar);
    } else if (shape == QLatin1String("menubar")) {
        // The probe is the menu bar itself, not a child of it.
        probe = new QMenuBar(&window);
    } else if (shape.endsWith(QLatin1String("marked"))) {
        auto *marked = new QWidget(&window);
        // The mark is on the parent and the label under it is asked, so the row covers inheritance
        // of the mark.
        marked->setProperty("panelwidget", true);
        probe = new QLabel(marked);
    } else if (shape == QLatin1String("plain")) {
        probe = new QLabel(&window);
    }
    // For "none" no branch has set the probe, and the rule has to accept a null pointer and answer
    // false.
    QCOMPARE(ManhattanStyle::isPanelWidget(probe), panel);
}

// Calls polish() by hand without installing the style on the widgets, then reads back the sizes,
// attributes and palettes it left on them.
void TestManhattanStyle::polishMarksPanelWidgets()
{
    PanelWindow w;
    ManhattanStyle style(QStringLiteral("Windows"));
    for (QWidget *widget : w.all())
        style.polish(widget);

    // The limit for a button is 2 pixels below the 58 of the bar, so a button fits inside it. Line
    // edits and combo boxes are held to 22.
    QCOMPARE(w.button->maximumHeight(), 56);
    QVERIFY(w.button->testAttribute(Qt::WA_Hover));
    QCOMPARE(w.edit->maximumHeight(), 22);
    QVERIFY(w.edit->testAttribute(Qt::WA_Hover));
    QCOMPARE(w.combo->maximumHeight(), 22);
    QVERIFY(w.combo->testAttribute(Qt::WA_Hover));
    // Equal minimum and maximum make the height fixed. The widget marked as a single row gets the
    // same 58 as a real tool bar.
    QCOMPARE(w.bar->minimumHeight(), 58);
    QCOMPARE(w.bar->maximumHeight(), 58);
    QCOMPARE(w.singleRow->minimumHeight(), 58);
    QCOMPARE(w.singleRow->maximumHeight(), 58);
    // The casts are needed because a braced list in a range-based for must have one element type,
    // and these are three different pointer types.
    for (QWidget *panel :
         {static_cast<QWidget *>(w.bar), static_cast<QWidget *>(w.button), static_cast<QWidget *>(w.marked)})
        QVERIFY(panel->testAttribute(Qt::WA_LayoutUsesWidgetRect));

    // Labels on panels get white text, faint when disabled.
    for (QLabel *label : {w.label, w.marked}) {
        const QPalette palette = label->palette();
        // Both roles are checked in all three colour groups, as a widget may draw its text with
        // either. The disabled colour is white with an alpha of 100 out of 255.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
            QCOMPARE(palette.color(QPalette::Active, role), QColor(Qt::white));
            QCOMPARE(palette.color(QPalette::Inactive, role), QColor(Qt::white));
            QCOMPARE(palette.color(QPalette::Disabled, role), QColor(255, 255, 255, 100));
        }
    }

    // Widgets off the panel keep their sizes and layout.
    QCOMPARE(w.outside->maximumHeight(), QWIDGETSIZE_MAX);
    QCOMPARE(w.outsideEdit->maximumHeight(), QWIDGETSIZE_MAX);
    QVERIFY(!w.outside->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    QVERIFY(!w.outsideEdit->testAttribute(Qt::WA_Hover));
}

// Unpolishing is only a partial way back. It clears the layout attribute, and the hover attribute
// of the combo box, while height limits, label colours and the hover attribute of buttons and line
// edits stay. A widget that changes to another style therefore keeps those.
void TestManhattanStyle::unpolishKeepsSizesAndPalettes()
{
    PanelWindow w;
    ManhattanStyle style(QStringLiteral("Windows"));
    for (QWidget *widget : w.all())
        style.polish(widget);
    for (QWidget *widget : w.all())
        style.unpolish(widget);

    QVERIFY(!w.button->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    QVERIFY(!w.bar->testAttribute(Qt::WA_LayoutUsesWidgetRect));
    QVERIFY(w.button->testAttribute(Qt::WA_Hover));
    QCOMPARE(w.button->maximumHeight(), 56);
    QVERIFY(w.edit->testAttribute(Qt::WA_Hover));
    // Differs from the button and the line edit checked above, which keep the attribute.
    QVERIFY(!w.combo->testAttribute(Qt::WA_Hover));
    QCOMPARE(w.combo->maximumHeight(), 22);
    QCOMPARE(w.bar->maximumHeight(), 58);
    QCOMPARE(w.label->palette().color(QPalette::Active, QPalette::WindowText), QColor(Qt::white));
}

// The metric travels as an int and is cast back in the test; the widget is a key into the table
// built there. Rows on and off the panel are paired, to show both the style's own value and the
// base value it passes on.
void TestManhattanStyle::metrics_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("expected");

    // The Windows base style answers 1, 0, 24, 2 and 4 for these.
    QTest::newRow("no button shift on a panel") << int(QStyle::PM_ButtonShiftHorizontal) << "button" << 0;
    QTest::newRow("button shift off a panel") << int(QStyle::PM_ButtonShiftHorizontal) << "plain" << 1;
    // Asked for a tool button and not for a menu bar: what counts is being on a panel, not the
    // class of the widget.
    QTest::newRow("menu bar margin on a panel") << int(QStyle::PM_MenuBarHMargin) << "button" << 1;
    QTest::newRow("small icons on a panel") << int(QStyle::PM_ToolBarIconSize) << "button" << 16;
    QTest::newRow("base icons off a panel") << int(QStyle::PM_ToolBarIconSize) << "plain" << 24;
    // The thin frame needs both a line edit and a panel. The two rows below leave out one
    // condition each and get the base value of 2.
    QTest::newRow("thin frame of a panel line edit") << int(QStyle::PM_DefaultFrameWidth) << "edit" << 1;
    QTest::newRow("base frame of a panel button") << int(QStyle::PM_DefaultFrameWidth) << "button" << 2;
    QTest::newRow("base frame of a line edit off a panel") << int(QStyle::PM_DefaultFrameWidth) << "plain edit" << 2;
    // The splitter is on no panel; its "minisplitter" property alone brings the width from 4 down
    // to 1.
    QTest::newRow("mini splitter off a panel") << int(QStyle::PM_SplitterWidth) << "splitter" << 1;
    QTest::newRow("splitter without the mark") << int(QStyle::PM_SplitterWidth) << "plain" << 4;
}

void TestManhattanStyle::metrics()
{
    QFETCH(int, metric);
    QFETCH(QString, widget);
    QFETCH(int, expected);

    PanelWindow w;
    QSplitter splitter;
    splitter.setProperty("minisplitter", true);
    // value() returns a null pointer for a key that is not in the table, so a misspelt name in a
    // row would quietly test the case without a widget.
    const QHash<QString, QWidget *> widgets{{QStringLiteral("button"), w.button},
                                            {QStringLiteral("edit"), w.edit},
                                            {QStringLiteral("plain"), w.outside},
                                            {QStringLiteral("plain edit"), w.outsideEdit},
                                            {QStringLiteral("splitter"), &splitter}};
    ManhattanStyle style(QStringLiteral("Windows"));
    QCOMPARE(style.pixelMetric(QStyle::PixelMetric(metric), nullptr, widgets.value(widget)), expected);
}

void TestManhattanStyle::sizesAndHints()
{
    PanelWindow w;
    QSplitter splitter;
    splitter.setProperty("minisplitter", true);
    QWidget alternate;
    alternate.setProperty("AlternateEmpty", true);
    ManhattanStyle style(QStringLiteral("Windows"));
    // Owned by the proxy style and valid only as long as it; the test must not delete it.
    QStyle *base = style.baseStyle();

    QStyleOption option;
    // The size passed in is ignored for a marked splitter: 10 by 10 becomes 1 by 1.
    QCOMPARE(style.sizeFromContents(QStyle::CT_Splitter, &option, QSize(10, 10), &splitter), QSize(1, 1));
    QStyleOptionComboBox comboOption;
    comboOption.rect = QRect(0, 0, 80, 20);
    // The base size depends on the font, so it is measured here and the panel size is checked as
    // that size plus 14 in width. A fixed number would fail on other systems.
    const QSize baseCombo = base->sizeFromContents(QStyle::CT_ComboBox, &comboOption, QSize(60, 16), w.combo);
    QCOMPARE(style.sizeFromContents(QStyle::CT_ComboBox, &comboOption, QSize(60, 16), w.combo),
             baseCombo + QSize(14, 0));
    QCOMPARE(style.sizeFromContents(QStyle::CT_ComboBox, &comboOption, QSize(60, 16), w.outside), baseCombo);

    // Asks the base first. Only because it answers 1 does the 0 in the next line prove that the
    // style itself switches etched text off on panels.
    QCOMPARE(base->styleHint(QStyle::SH_EtchDisabledText, nullptr, w.label), 1);
    QCOMPARE(style.styleHint(QStyle::SH_EtchDisabledText, nullptr, w.label), 0);
    QCOMPARE(style.styleHint(QStyle::SH_EtchDisabledText, nullptr, w.outside), 1);
    QCOMPARE(style.styleHint(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea, nullptr, &alternate), 1);
    QCOMPARE(style.styleHint(QStyle::SH_ItemView_PaintAlternatingRowColorsForEmptyArea, nullptr, w.outside), 0);
}

// An empty "own" column means that the base style's picture is expected. A missing widget gets the
// style's own pictures here, although isPanelWidget() answers false for a null pointer.
void TestManhattanStyle::standardPixmaps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("own");

    const QString close = QStringLiteral(":/core/images/closebutton.png");
    const QString extension = QStringLiteral(":/core/images/extension.png");
    QTest::newRow("close without a widget") << int(QStyle::SP_TitleBarCloseButton) << "none" << close;
    QTest::newRow("extension without a widget")
        << int(QStyle::SP_ToolBarHorizontalExtensionButton) << "none" << extension;
    QTest::newRow("close on a panel") << int(QStyle::SP_TitleBarCloseButton) << "panel" << close;
    QTest::newRow("close off a panel is the base's") << int(QStyle::SP_TitleBarCloseButton) << "plain"
                                                     << "";
    QTest::newRow("other kinds are the base's") << int(QStyle::SP_ArrowUp) << "none"
                                                << "";
}

void TestManhattanStyle::standardPixmaps()
{
    QFETCH(int, kind);
    QFETCH(QString, widget);
    QFETCH(QString, own);

    PanelWindow w;
    // The cast gives the inner choice the type QWidget *, to which the tool button's pointer then
    // converts.
    QWidget *target = widget == QLatin1String("panel")   ? w.button
                      : widget == QLatin1String("plain") ? static_cast<QWidget *>(w.outside)
                                                         : nullptr;
    ManhattanStyle style(QStringLiteral("Fusion"));
    const auto pixmapKind = QStyle::StandardPixmap(kind);
    const QImage pixmap = style.standardPixmap(pixmapKind, nullptr, target).toImage();
    const QIcon icon = style.standardIcon(pixmapKind, nullptr, target);
    // For the base's pictures only the pixmap is compared; the icon is checked further down, for
    // the style's own pictures.
    if (own.isEmpty()) {
        QCOMPARE(pixmap, style.baseStyle()->standardPixmap(pixmapKind, nullptr, target).toImage());
        return;
    }
    const QImage picture(own);
    // If the resource were missing, the picture would be null, and a pixmap that failed to load
    // the same way would compare equal to it. This line keeps such a run from passing.
    QVERIFY(!picture.isNull());
    // Going through a pixmap can change the pixel format, and images of different formats do not
    // compare equal, so the result is brought to the format of the file first.
    QCOMPARE(pixmap.convertToFormat(picture.format()), picture);
    // The icon is asked for the size of the picture itself, so no scaling comes between the two.
    QCOMPARE(icon.pixmap(picture.size()).toImage().convertToFormat(picture.format()), picture);
}

void TestManhattanStyle::offPanelWidgetsGoToTheBaseStyle_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("widget");
    // Four things to draw on three targets make twelve rows. The test picks its drawing call and
    // its target by comparing these texts, so both places have to be changed together.
    for (const char *what : {"tool button panel", "tool bar", "tool button", "arrow"}) {
        for (const char *widget : {"plain", "opted-out tool bar", "none"})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(widget))))
                << QString::fromLatin1(what) << QString::fromLatin1(widget);
    }
}

void TestManhattanStyle::offPanelWidgetsGoToTheBaseStyle()
{
    QFETCH(QString, what);
    QFETCH(QString, widget);

    QWidget optedOut;
    optedOut.setProperty("_q_custom_style_disabled", true);
    auto *bar = new QToolBar(&optedOut);
    QToolButton plain;
    // Stays null for "none". The pointer itself is not const, since it is moved to a panel button
    // at the end of the test.
    const QWidget *target = widget == QLatin1String("plain")                ? static_cast<QWidget *>(&plain)
                            : widget == QLatin1String("opted-out tool bar") ? static_cast<QWidget *>(bar)
                                                                            : nullptr;

    ManhattanStyle style(QStringLiteral("Fusion"));
    // Captures target by reference, so each call paints for the widget it points to at that time.
    // Style and target are all that changes between calls; size, state and text are the same.
    auto paint = [&](const QStyle *by) {
        QImage image = PixelProbe::clearImage(QSize(60, 30));
        QPainter painter(&image);
        QStyleOptionToolButton option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled | QStyle::State_MouseOver | QStyle::State_Horizontal;
        option.subControls = QStyle::SC_ToolButton;
        option.text = QStringLiteral("Go");
        option.toolButtonStyle = Qt::ToolButtonTextOnly;
        // The last branch takes whatever the others do not match, so a new name in the rows would
        // draw the arrow unless it gets a branch here.
        if (what == QLatin1String("tool button panel"))
            by->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, target);
        else if (what == QLatin1String("tool bar"))
            by->drawControl(QStyle::CE_ToolBar, &option, &painter, target);
        else if (what == QLatin1String("tool button"))
            by->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, target);
        else
            by->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, target);
        return image;
    };
    // Kept for the last comparison too, and painted while the window is still opted out.
    const QImage byStyle = paint(&style);
    QCOMPARE(byStyle, paint(style.baseStyle()));
    // The panel version does differ, so the comparison means something.
    auto *panelButton = new QToolButton(new QToolBar(&optedOut));
    target = panelButton;
    // Must follow the comparison above and come before the next painting. While the window is
    // opted out, the new button would not count as a panel widget either, and both images would be
    // the same.
    optedOut.setProperty("_q_custom_style_disabled", false);
    QVERIFY(paint(&style) != byStyle);
}

// Unlike a guiless main this creates a QApplication, which widgets, styles and pixmaps need before
// they can be made.
QTEST_MAIN(TestManhattanStyle)
#include "tst_manhattanstyle.moc"

// The panel style applied to a whole window and to single widgets, and the
// program's style sheet on a drop-down list, rendered offscreen and saved as
// pictures next to the test's output to be looked at.
#include "app/Startup.h"
#include "settings/ProgramOptions.h"
#include "style/ManhattanStyle.h"
#include "style/PanelStyle.h"
#include "support/TestClock.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace {

const QDateTime kNoon(QDate(2024, 3, 1), QTime(12, 0));

// A main window with a menu bar, a tool bar of panel tool buttons, a combo
// box and a line edit, a central area off the panels and a bottom tool bar
// with a status label.
struct StyledWindow
{
    StyledWindow()
    {
        window.setWindowTitle(QStringLiteral("Pollwick"));
        QMenuBar *menus = window.menuBar();
        for (const char *title : {"&File", "&Edit", "&Profiles", "&Reports", "&Help"}) {
            QMenu *menu = menus->addMenu(QString::fromLatin1(title));
            menu->addAction(QStringLiteral("Item"));
        }

        bar = window.addToolBar(QStringLiteral("Main"));
        const QList<QPair<const char *, const char *>> actions{{":/new-pro.png", "New profile"},
                                                               {":/update.png", "Update"},
                                                               {":/report.png", "Report"},
                                                               {":/proxy.png", "Proxies"},
                                                               {":/schedule.png", "Schedule"}};
        for (const auto &[icon, text] : actions)
            bar->addAction(QIcon(QString::fromLatin1(icon)), QString::fromLatin1(text));
        checked = qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(2)));
        bar->actions().at(2)->setCheckable(true);
        bar->actions().at(2)->setChecked(true);
        hovered = qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(1)));
        bar->addSeparator();
        auto *menuButton = new QToolButton;
        menuButton->setIcon(QIcon(QStringLiteral(":/engine.png")));
        menuButton->setPopupMode(QToolButton::MenuButtonPopup);
        menuButton->setMenu(new QMenu(menuButton));
        menuButton->menu()->addAction(QStringLiteral("Google"));
        bar->addWidget(menuButton);
        combo = new QComboBox;
        combo->addItems({QStringLiteral("All profiles"), QStringLiteral("Current category")});
        combo->setMinimumWidth(130);
        bar->addWidget(combo);
        edit = new QLineEdit;
        edit->setPlaceholderText(QStringLiteral("Find keyword"));
        edit->setText(QStringLiteral("rank tracker"));
        edit->setMinimumWidth(150);
        bar->addWidget(edit);

        auto *central = new QWidget;
        auto *layout = new QVBoxLayout(central);
        layout->addWidget(new QLabel(QStringLiteral("Keywords (off the panels, base style)")));
        layout->addWidget(new QLineEdit(QStringLiteral("plain line edit")));
        layout->addWidget(new QPlainTextEdit(QStringLiteral("search rank tracking")));
        window.setCentralWidget(central);

        status = new QToolBar(QStringLiteral("Status"));
        status->setProperty("topBorder", true);
        status->setMovable(false);
        status->addWidget(new QLabel(QStringLiteral("Last updated on 2024-03-01")));
        window.addToolBar(Qt::BottomToolBarArea, status);
        window.resize(760, 330);
    }

    QMainWindow window;
    QToolBar *bar;
    QToolBar *status;
    QToolButton *hovered;
    QToolButton *checked;
    QComboBox *combo;
    QLineEdit *edit;
};

QString savePicture(const QImage &image, const QString &name)
{
    const QString path = QDir::current().absoluteFilePath(name);
    if (!image.save(path))
        return QString();
    qInfo("Rendered to %s", qPrintable(path));
    return path;
}

QRgb pixelOf(const QImage &image, const QWidget *widget, const QPoint &at, const QWidget *window)
{
    const QPoint point = widget->mapTo(window, at);
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(int(point.x() * ratio), int(point.y() * ratio));
}

QRgb centreOf(const QImage &image, const QWidget *widget, const QWidget *window)
{
    return pixelOf(image, widget, widget->rect().center(), window);
}

// A corner of the first tool button, where the bar shows through.
QRgb barPixel(const QImage &image, const QToolBar *bar, const QWidget *window)
{
    const QWidget *first = bar->widgetForAction(bar->actions().constFirst());
    return pixelOf(image, first, QPoint(2, 2), window);
}

bool bluish(QRgb pixel)
{
    return qBlue(pixel) > qRed(pixel) + 40;
}

int distance(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// Text drawn on an item's background differs from it by at least this much.
constexpr int kClearContrast = 200;

// An item of a list as drawn: the colour most of it has and how many of its
// pixels stand clearly apart from that colour (its text). The item's outer
// pixels are left out, where a frame may be drawn.
struct ItemLook
{
    QRgb background = 0;
    int textPixels = 0;
};

ItemLook itemLook(const QImage &image, const QRect &item)
{
    const qreal ratio = image.devicePixelRatio();
    const QRect inside = (item & QRect(QPoint(), image.deviceIndependentSize().toSize())).adjusted(2, 2, -2, -2);
    const QRect area = QTransform::fromScale(ratio, ratio).mapRect(QRectF(inside)).toAlignedRect();
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    ItemLook look;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            look.background = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (distance(it.key(), look.background) >= kClearContrast)
            look.textPixels += it.value();
    }
    return look;
}

} // namespace

class TestStyleWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { QPixmapCache::clear(); }
    void cleanup() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void wholeApplication();
    void singleWidgets();
    void dropDownListUnderTheStyleSheet_data();
    void dropDownListUnderTheStyleSheet();
};

void TestStyleWindow::wholeApplication()
{
    TestClock clock(kNoon);
    QApplication::setStyle(new ManhattanStyle(QStringLiteral("Fusion")));
    StyledWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    QCOMPARE(w.bar->height(), 58);
    QVERIFY(w.hovered->height() <= 56);
    QVERIFY(w.edit->height() <= 22);
    QVERIFY(w.combo->height() <= 22);

    const QImage rest = w.window.grab().toImage();
    w.hovered->setAttribute(Qt::WA_UnderMouse, true);
    w.window.grab();
    clock.setNow(kNoon.addMSecs(30));
    const QImage midFade = w.window.grab().toImage();
    clock.setNow(kNoon.addMSecs(100));
    const QImage hovered = w.window.grab().toImage();
    QVERIFY(!savePicture(midFade, QStringLiteral("tst_stylewindow.png")).isEmpty());
    savePicture(hovered, QStringLiteral("tst_stylewindow_hovered.png"));

    // Blue panels at the top and bottom, the base style in between.
    QVERIFY(bluish(barPixel(midFade, w.bar, &w.window)));
    QVERIFY(bluish(centreOf(midFade, w.status, &w.window)));
    QVERIFY(!bluish(centreOf(midFade, w.window.centralWidget(), &w.window)));

    // The hovered button lies between its resting and its hovered look.
    const QPoint probe = w.hovered->mapTo(&w.window, QPoint(3, w.hovered->height() / 2));
    const int restRed = qRed(rest.pixel(probe));
    const int midRed = qRed(midFade.pixel(probe));
    const int hoveredRed = qRed(hovered.pixel(probe));
    QVERIFY2(restRed < midRed && midRed < hoveredRed,
             qPrintable(QStringLiteral("%1 %2 %3").arg(restRed).arg(midRed).arg(hoveredRed)));
}

void TestStyleWindow::singleWidgets()
{
    StyledWindow w;
    ManhattanStyle style(QStringLiteral("Fusion"));
    // Only the tool bars and what they hold take the style.
    QList<QWidget *> styled{w.bar, w.status, w.window.menuBar()};
    for (QToolBar *bar : {w.bar, w.status})
        styled += bar->findChildren<QWidget *>();
    for (QWidget *widget : styled)
        widget->setStyle(&style);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    const QImage image = w.window.grab().toImage();
    QVERIFY(!savePicture(image, QStringLiteral("tst_stylewindow_widgets.png")).isEmpty());
    QVERIFY(bluish(barPixel(image, w.bar, &w.window)));
    QVERIFY(!bluish(centreOf(image, w.window.centralWidget(), &w.window)));
    for (QWidget *widget : styled)
        widget->setStyle(nullptr);
}

void TestStyleWindow::dropDownListUnderTheStyleSheet_data()
{
    QTest::addColumn<bool>("editable");

    QTest::newRow("choice") << false;
    QTest::newRow("editable") << true;
}

void TestStyleWindow::dropDownListUnderTheStyleSheet()
{
    QFETCH(bool, editable);
    // As the program shows its windows: the application's style with its own
    // style sheet, the one a user gets without a style file of their own.
    const QString sheet = Startup::readStyleSheet(ProgramOptions::defaultValue(QStringLiteral("styleFile")).toString());
    QVERIFY(!sheet.isEmpty());
    qApp->setStyleSheet(sheet);
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });

    QDialog dialog;
    auto *combo = new QComboBox(&dialog);
    combo->setEditable(editable);
    combo->addItems({QStringLiteral("All keywords"), QStringLiteral("Brand terms"), QStringLiteral("Competitors"),
                     QStringLiteral("Long tail phrases"), QStringLiteral("Local")});
    const int current = 1;
    const int hovered = 3;
    combo->setCurrentIndex(current);
    combo->setGeometry(10, 10, 220, 24);
    dialog.resize(240, 44);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const auto itemRect = [list](int row) { return list->visualRect(list->model()->index(row, 0)); };
    const QImage opened = list->viewport()->grab().toImage();
    // The pointer over an item takes the highlight there.
    QTest::mouseMove(list->viewport(), itemRect(hovered).center());
    QCOMPARE(list->currentIndex().row(), hovered);
    const QImage pointed = list->viewport()->grab().toImage();
    QVERIFY(!savePicture(
                 list->window()->grab().toImage(),
                 QStringLiteral("tst_stylewindow_dropdown_%1.png").arg(QString::fromLatin1(QTest::currentDataTag())))
                 .isEmpty());

    // Each item's text stands out from what is behind it, and a highlighted
    // item from the plain ones around it.
    const QRgb plainBackground = itemLook(opened, itemRect(0)).background;
    const QList<std::tuple<const char *, QImage, int, bool>> items{
        {"current item of the opened list", opened, current, true},
        {"item under the pointer", pointed, hovered, true},
        {"current item with the pointer elsewhere", pointed, current, false}};
    for (const auto &[what, image, row, highlighted] : items) {
        const ItemLook look = itemLook(image, itemRect(row));
        const QString seen = QStringLiteral("%1: %2 pixels apart from its background #%3")
                                 .arg(QString::fromLatin1(what))
                                 .arg(look.textPixels)
                                 .arg(look.background, 8, 16, QLatin1Char('0'));
        QVERIFY2(look.textPixels >= 10, qPrintable(seen));
        QVERIFY2((distance(look.background, plainBackground) >= kClearContrast) == highlighted, qPrintable(seen));
    }
    combo->hidePopup();
}

QTEST_MAIN(TestStyleWindow)
#include "tst_stylewindow.moc"

// The panel style applied to a whole window and to single widgets, rendered
// offscreen and saved as pictures next to the test's output to be looked at.
#include "style/ManhattanStyle.h"
#include "style/PanelStyle.h"
#include "support/TestClock.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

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

} // namespace

class TestStyleWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { QPixmapCache::clear(); }
    void cleanup() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void wholeApplication();
    void singleWidgets();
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

QTEST_MAIN(TestStyleWindow)
#include "tst_stylewindow.moc"

#include "app/LoadingSplash.h"
#include "app/MainWindow.h"
#include "app/PopupMessage.h"
#include "app/Startup.h"
#include "settings/ProgramOptions.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <memory>

namespace {

const QString kSourceDir = QStringLiteral(POLLWICK_SOURCE_DIR);

// The picture paths a form names for icons and pixmaps.
QStringList picturesOf(const QString &formPath)
{
    QFile file(formPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList pictures;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            (xml.name() == QLatin1String("normaloff") || xml.name() == QLatin1String("pixmap"))) {
            const QString path = xml.readElementText().trimmed();
            if (!pictures.contains(path))
                pictures.append(path);
        }
    }
    return pictures;
}

QAction *action(MainWindow &window, const char *name)
{
    return window.findChild<QAction *>(QLatin1String(name));
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        qApp->setStyleSheet(QString());
        m_env.reset();
    }

    void formsConnectEveryNamedSlot_data();
    void formsConnectEveryNamedSlot();
    void everyPictureOfTheFormsIsThere_data();
    void everyPictureOfTheFormsIsThere();
    void toolbarFollowsItsAction();
    void profileListCollapsesAndExpands_data();
    void profileListCollapsesAndExpands();
    void shortcutsReachTheirActions_data();
    void shortcutsReachTheirActions();
    void rendersWithTheStyleSheet();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestMainWindow::formsConnectEveryNamedSlot_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("main window") << QStringLiteral("main window");
    QTest::newRow("popup notice") << QStringLiteral("popup notice");
    QTest::newRow("splash") << QStringLiteral("splash");
}

void TestMainWindow::formsConnectEveryNamedSlot()
{
    QFETCH(QString, form);

    // A slot named after a signal that does not exist (Qt 6 dropped some) is
    // never called; Qt only says so in this warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    if (form == QLatin1String("main window")) {
        MainWindow window;
    } else if (form == QLatin1String("popup notice")) {
        QWidget owner;
        PopupMessage popup(&owner);
    } else {
        LoadingSplash::instance()->closeLoading();
    }
}

void TestMainWindow::everyPictureOfTheFormsIsThere_data()
{
    QTest::addColumn<QString>("picture");

    for (const char *form : {"mainwindow.ui", "popupmessage.ui", "loadingsplash.ui"}) {
        const QString formPath = kSourceDir + QStringLiteral("/src/app/") + QLatin1String(form);
        const QStringList pictures = picturesOf(formPath);
        QVERIFY2(!pictures.isEmpty() || QLatin1String(form) == QLatin1String("popupmessage.ui"), qPrintable(formPath));
        for (const QString &picture : pictures) {
            // The hidden MySpace action has no picture.
            if (picture == QLatin1String(":/myspace.png"))
                continue;
            QTest::addRow("%s %s", form, qPrintable(picture)) << picture;
        }
    }
}

void TestMainWindow::everyPictureOfTheFormsIsThere()
{
    QFETCH(QString, picture);
    QVERIFY(!QImage(picture).isNull());
}

void TestMainWindow::toolbarFollowsItsAction()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *toolbar = window.findChild<QToolBar *>(QStringLiteral("mainToolBar"));

    action(window, "action_Toolbar")->trigger();
    QVERIFY(!toolbar->isVisible());
    action(window, "action_Toolbar")->trigger();
    QVERIFY(toolbar->isVisible());
}

void TestMainWindow::profileListCollapsesAndExpands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("expanded");

    QTest::newRow("collapse button") << QStringLiteral("toolButtonCollapseList") << QKeySequence() << false;
    QTest::newRow("expand button") << QStringLiteral("toolButtonExpandList") << QKeySequence() << true;
    QTest::newRow("Ctrl+C, Ctrl+C") << QString() << QKeySequence(QStringLiteral("Ctrl+C, Ctrl+C")) << false;
    QTest::newRow("Ctrl+C, Ctrl+E") << QString() << QKeySequence(QStringLiteral("Ctrl+C, Ctrl+E")) << true;
}

void TestMainWindow::profileListCollapsesAndExpands()
{
    QFETCH(QString, button);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, expanded);

    MainWindow window;
    auto *tree = window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    for (const char *profile : {"example.com", "example.org"}) {
        auto *item = new QTreeWidgetItem(tree, {QLatin1String(profile)});
        new QTreeWidgetItem(item, {QStringLiteral("keyword")});
    }
    expanded ? tree->collapseAll() : tree->expandAll();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    if (button.isEmpty())
        QTest::keySequence(&window, keys);
    else
        window.findChild<QToolButton *>(button)->click();

    // A button's shortcut clicks it a moment later, as a pressed button shows.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        QTRY_COMPARE(tree->topLevelItem(i)->isExpanded(), expanded);
}

void TestMainWindow::shortcutsReachTheirActions_data()
{
    QTest::addColumn<QByteArray>("actionName");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("triggered");

    QTest::newRow("Update Profile") << QByteArray("action_Update_Project") << QKeySequence(QStringLiteral("Ctrl+U"))
                                    << 1;
    // Hidden in its menu, and so out of reach of its shortcut too.
    QTest::newRow("hidden Update All Profiles")
        << QByteArray("actionUpdate_All_Projects") << QKeySequence(QStringLiteral("Ctrl+Shift+U")) << 0;
    QTest::newRow("two keys: Compare Rank")
        << QByteArray("actionKeywords_Compare") << QKeySequence(QStringLiteral("Ctrl+C, Ctrl+R")) << 1;
    QTest::newRow("two keys: rank data as CSV")
        << QByteArray("action_Csv") << QKeySequence(QStringLiteral("Ctrl+E, Ctrl+C")) << 1;
}

void TestMainWindow::shortcutsReachTheirActions()
{
    QFETCH(QByteArray, actionName);
    QFETCH(QKeySequence, keys);
    QFETCH(int, triggered);

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(action(window, actionName.constData()), &QAction::triggered);
    QTest::keySequence(&window, keys);
    QCOMPARE(spy.count(), triggered);
}

void TestMainWindow::rendersWithTheStyleSheet()
{
    // A style sheet Qt cannot parse is dropped whole, with only this warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Could not parse")));
    ProgramOptions::instance()->load();
    const QString styleSheet = Startup::readStyleSheet(ProgramOptions::instance()->getStyleFile());
    QVERIFY(!styleSheet.isEmpty());
    qApp->setStyleSheet(styleSheet);

    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();

    // Saved where the test runs, to be looked at.
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("tst_mainwindow.png"));
    QVERIFY(image.save(path));
    qInfo("Main window rendered to %s", qPrintable(path));

    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() > 20, "the window painted next to nothing");
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

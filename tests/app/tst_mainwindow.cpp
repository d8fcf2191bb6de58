#include "app/LoadingSplash.h"
#include "app/MainWindow.h"
#include "app/PopupMessage.h"
#include "app/Startup.h"
#include "app/SystemTray.h"
#include "model/SqlDb.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QSignalSpy>
#include <QSplitter>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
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

using Layout = QMap<QString, QVariant>;

void storeLayout(const Layout &layout)
{
    const std::unique_ptr<QSettings> settings = Platform::nativeSettings();
    settings->beginGroup(QStringLiteral("mainwindow"));
    for (auto it = layout.cbegin(); it != layout.cend(); ++it)
        settings->setValue(it.key(), it.value());
}

QVariant layoutValue(const QString &key)
{
    const std::unique_ptr<QSettings> settings = Platform::nativeSettings();
    return settings->value(QStringLiteral("mainwindow/") + key);
}

// Settings as the options dialog leaves them: the window reads them again.
void storeOptions(const std::function<void(ProgramOptions *)> &change)
{
    ProgramOptions *options = ProgramOptions::instance();
    options->load();
    options->setCheckForUpdatesOnStartup(false);
    change(options);
    options->save();
}

// A language pack that translates the first category entry.
class GermanAllProfiles : public QTranslator
{
public:
    QString translate(const char *context, const char *source, const char *disambiguation, int n) const override
    {
        Q_UNUSED(context)
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        return qstrcmp(source, "All Profiles") == 0 ? QStringLiteral("Alle Profile") : QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_db = std::make_unique<RankDbFixture>();
        storeOptions([](ProgramOptions *) {});
        // The empty file makes the start-up ask for a new profile: declined.
        m_declineNewProfile = std::make_unique<DialogAnswerer>();
    }
    void cleanup()
    {
        m_declineNewProfile.reset();
        SystemTray::setAvailableOverride(std::nullopt);
        qApp->setStyleSheet(QString());
        m_db.reset();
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
    void storedLayout_data();
    void storedLayout();
    void layoutSurvivesAClose();
    void maximisedComesBackMaximised();
    void closingFromTheTrayHidesTheBarsNextTime();
    void minimising_data();
    void minimising();
    void trayClickRestores_data();
    void trayClickRestores();
    void missingDataFileResetsToTheDefault();
    void lastCategory_data();
    void lastCategory();

private:
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<DialogAnswerer> m_declineNewProfile;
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

    for (const char *form : {"app/mainwindow.ui", "app/popupmessage.ui", "app/loadingsplash.ui",
                             "dialogs/dialognewproject.ui", "dialogs/engineselector.ui"}) {
        const QString formPath = kSourceDir + QStringLiteral("/src/") + QLatin1String(form);
        const QStringList pictures = picturesOf(formPath);
        QVERIFY2(!pictures.isEmpty() || QLatin1String(form) == QLatin1String("app/popupmessage.ui"),
                 qPrintable(formPath));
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

    // A small generated rank database, so the tree shows profiles and keywords.
    QString error;
    QVERIFY2(RankFixtureGenerator({3, 4, 3, 5, 2, 2}).write(m_db->db()->database(), &error), qPrintable(error));

    MainWindow window;
    QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(loaded.wait());
    QCOMPARE(window.findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"))->topLevelItemCount(), 3);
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

void TestMainWindow::storedLayout_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("toolbar");
    QTest::addColumn<bool>("groupView");

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const auto centred = [&area](const QSize &size) {
        return QPoint(area.x() + (area.width() - size.width()) / 2,
                      area.y() + (area.height() - size.height()) / 2 - 50);
    };
    const Layout place{{QStringLiteral("pos"), QPoint(30, 40)}, {QStringLiteral("size"), QSize(500, 400)}};

    // Without a stored size the first size follows the screen; the window
    // sizes' own test shows that on screens of two sizes.
    QTest::newRow("first start") << Layout() << QSize() << QPoint() << false << true << false;
    QTest::newRow("stored 0,0 is no place")
        << Layout{{QStringLiteral("pos"), QPoint(0, 0)}, {QStringLiteral("size"), QSize(400, 300)}} << QSize(400, 300)
        << centred(QSize(400, 300)) << false << true << false;
    QTest::newRow("stored place") << place << QSize(500, 400) << QPoint(30, 40) << false << true << false;
    Layout maximized = place;
    maximized.insert(QStringLiteral("maximized"), true);
    QTest::newRow("maximized ignores size and place") << maximized << QSize() << QPoint() << true << true << false;
    const Layout bars{{QStringLiteral("menubar"), false},
                      {QStringLiteral("toolbar"), false},
                      {QStringLiteral("actiontoolbar"), false},
                      {QStringLiteral("keywordsgroup"), true}};
    QTest::newRow("bars hidden, Group View") << bars << QSize() << QPoint() << false << false << true;
}

void TestMainWindow::storedLayout()
{
    QFETCH(Layout, layout);
    QFETCH(QSize, size);
    QFETCH(QPoint, pos);
    QFETCH(bool, maximized);
    QFETCH(bool, toolbar);
    QFETCH(bool, groupView);

    storeLayout(layout);
    MainWindow window;
    QCOMPARE(window.isMaximized(), maximized);
    if (maximized) {
        QVERIFY(window.size() != QSize(500, 400));
        QVERIFY(window.pos() != QPoint(30, 40));
    } else if (size.isValid()) {
        QCOMPARE(window.size(), size);
        QCOMPARE(window.pos(), pos);
    }
    // The menu bar is shown whatever was stored.
    QVERIFY(!window.menuBar()->isHidden());
    QCOMPARE(!window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->isHidden(), toolbar);
    QCOMPARE(action(window, "action_Toolbar")->isChecked(), toolbar);
    QCOMPARE(action(window, "actionKeywords_In_Group")->isChecked(), groupView);
}

void TestMainWindow::layoutSurvivesAClose()
{
    QList<int> sides;
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(740, 700);
        window.move(20, 30);
        auto *splitter = window.findChild<QSplitter *>(QStringLiteral("splitter_2"));
        splitter->setSizes({150, 480});
        sides = splitter->sizes();
        action(window, "action_Toolbar")->trigger();
        action(window, "actionKeywords_In_Group")->trigger();
        window.close();
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(740, 700));
    QCOMPARE(window.pos(), QPoint(20, 30));
    QCOMPARE(window.findChild<QSplitter *>(QStringLiteral("splitter_2"))->sizes(), sides);
    QVERIFY(!window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->isVisible());
    QVERIFY(!action(window, "action_Toolbar")->isChecked());
    QVERIFY(action(window, "actionKeywords_In_Group")->isChecked());
}

void TestMainWindow::maximisedComesBackMaximised()
{
    // A start as the user meets it: the remembered category's profiles are
    // chosen, and their summary built, while the window is made.
    QString error;
    QVERIFY2(RankFixtureGenerator({3, 4, 3, 5, 2, 2}).write(m_db->db()->database(), &error), qPrintable(error));
    QVERIFY(m_db->db()->addCategory(QStringLiteral("Shoes")));
    QVERIFY(m_db->db()->setProfilesCategory(m_db->db()->getProfileUrls(), QStringLiteral("Shoes")));
    storeOptions([](ProgramOptions *o) {
        o->setIsLoadLastCategory(true);
        o->setLastCategory(QStringLiteral("Shoes"));
    });
    // The form's own size, smaller than what the window needs.
    storeLayout({{QStringLiteral("maximized"), true},
                 {QStringLiteral("size"), QSize(710, 470)},
                 {QStringLiteral("pos"), QPoint(346, 242)}});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

    // The first start, then a start after the close stored the layout.
    for (int start = 1; start <= 2; ++start) {
        MainWindow window;
        // Nothing is on screen until the program shows the window: the
        // minimums its views set meanwhile cannot end the maximised state.
        QVERIFY(!window.isVisible());
        QVERIFY(window.isMaximized());
        // The size it leaves the maximised state for holds its content.
        QVERIFY(window.width() >= window.minimumSizeHint().width());
        QVERIFY(window.height() >= window.minimumSizeHint().height());
        QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(loaded.wait());
        QVERIFY2(window.isMaximized(), qPrintable(QStringLiteral("start %1").arg(start)));
        QCOMPARE(window.frameGeometry(), area);
        window.close();
        QCOMPARE(layoutValue(QStringLiteral("maximized")).toBool(), true);
    }
}

void TestMainWindow::closingFromTheTrayHidesTheBarsNextTime()
{
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.hide();
        action(window, "action_Quit")->trigger();
    }
    // Neither bar was on screen at the close.
    QCOMPARE(layoutValue(QStringLiteral("menubar")).toBool(), false);
    QCOMPARE(layoutValue(QStringLiteral("toolbar")).toBool(), false);
    MainWindow window;
    QVERIFY(!window.menuBar()->isHidden());
    QVERIFY(window.findChild<QToolBar *>(QStringLiteral("mainToolBar"))->isHidden());
}

void TestMainWindow::minimising_data()
{
    QTest::addColumn<bool>("toTray");
    QTest::addColumn<bool>("scheduled");
    QTest::addColumn<bool>("trayAvailable");
    QTest::addColumn<bool>("hidden");

    QTest::newRow("to the tray") << true << false << true << true;
    QTest::newRow("tray not wanted") << false << false << true << false;
    // A hidden window would miss nothing, but the user should see it is armed.
    QTest::newRow("scheduling on") << true << true << true << false;
    QTest::newRow("no tray on this desktop") << true << false << false << false;
}

void TestMainWindow::minimising()
{
    QFETCH(bool, toTray);
    QFETCH(bool, scheduled);
    QFETCH(bool, trayAvailable);
    QFETCH(bool, hidden);

    storeOptions([&](ProgramOptions *o) {
        o->setMinimizeToSystemTray(toTray);
        o->setScheduleEnabled(scheduled);
    });
    SystemTray::setAvailableOverride(trayAvailable);
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.setWindowState(Qt::WindowMinimized);
    if (hidden) {
        QTRY_VERIFY(!window.isVisible());
    } else {
        QCoreApplication::processEvents();
        QVERIFY(window.isVisible());
        QVERIFY(window.isMinimized());
    }
}

void TestMainWindow::trayClickRestores_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("restored");

    QTest::newRow("click") << int(QSystemTrayIcon::Trigger) << false << true;
    QTest::newRow("click, was maximized") << int(QSystemTrayIcon::Trigger) << true << true;
    QTest::newRow("right click") << int(QSystemTrayIcon::Context) << false << false;
    QTest::newRow("double click") << int(QSystemTrayIcon::DoubleClick) << false << false;
    QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << false << false;
}

void TestMainWindow::trayClickRestores()
{
    QFETCH(int, reason);
    QFETCH(bool, maximized);
    QFETCH(bool, restored);

    MainWindow window;
    maximized ? window.showMaximized() : window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.hide();

    emit window.findChild<QSystemTrayIcon *>()->activated(QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(window.isVisible(), restored);
    if (restored)
        QCOMPARE(window.isMaximized(), maximized);
}

void TestMainWindow::missingDataFileResetsToTheDefault()
{
    storeOptions([&](ProgramOptions *o) { o->setDataFilePath(m_db->env().filePath(QStringLiteral("gone.db"))); });
    {
        MainWindow window;
        window.close();
    }
    ProgramOptions::destroyInstance();
    ProgramOptions::instance()->load();
    QCOMPARE(ProgramOptions::instance()->getDataFilePath(), ProgramOptions::defaultDataFilePath());
}

void TestMainWindow::lastCategory_data()
{
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");

    QTest::newRow("all profiles") << true << "All Profiles" << false << 0 << "All Profiles";
    QTest::newRow("all profiles, translated") << true << "All Profiles" << true << 0 << "All Profiles";
    QTest::newRow("a category") << true << "Shoes" << false << 2 << "Shoes";
    QTest::newRow("a deleted category") << true << "Gone" << false << -1 << "";
    QTest::newRow("not remembered") << false << "Shoes" << false << 0 << "Shoes";
}

void TestMainWindow::lastCategory()
{
    QFETCH(bool, remember);
    QFETCH(QString, last);
    QFETCH(bool, translated);
    QFETCH(int, index);
    QFETCH(QString, stored);

    QVERIFY(m_db->db()->addCategory(QStringLiteral("Hats")));
    QVERIFY(m_db->db()->addCategory(QStringLiteral("Shoes")));
    storeOptions([&](ProgramOptions *o) {
        o->setIsLoadLastCategory(remember);
        o->setLastCategory(last);
    });
    GermanAllProfiles german;
    if (translated)
        QCoreApplication::installTranslator(&german);
    {
        MainWindow window;
        auto *combo = window.findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"));
        QCOMPARE(combo->currentIndex(), index);
        QCOMPARE(combo->itemText(0), translated ? QStringLiteral("Alle Profile") : QStringLiteral("All Profiles"));
        window.close();
    }
    QCoreApplication::removeTranslator(&german);
    ProgramOptions::destroyInstance();
    ProgramOptions::instance()->load();
    QCOMPARE(ProgramOptions::instance()->getLastCategory(), stored);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

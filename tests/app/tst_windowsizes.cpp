// The sizes windows open at and the smallest sizes they can be given: the main
// window's first size follows the screen it opens on, and no dialog can be made
// so small that what it shows is cut.

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "check/KeywordCheckService.h"
#include "dialogs/DialogAddNodeNote.h"
#include "dialogs/DialogAddProxy.h"
#include "dialogs/GetMetaKeywordsDialog.h"
#include "model/SqlDb.h"
#include "platform/Platform.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "support/FakeChecker.h"
#include "support/FakeEngineServer.h"
#include "support/InstalledChecker.h"
#include "support/LongTexts.h"
#include "support/RankDbFixture.h"
#include "support/RankFixtureGenerator.h"
#include "support/TestWaits.h"
#include "update/DialogUpdateCenter.h"
#include "views/ChartScene.h"
#include "views/ChartView.h"
#include "views/ElidedLabel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QWizard>

#include <list>
#include <memory>

namespace {

// Two screens side by side, the second one smaller; the offscreen platform is
// given them before the application starts (main, below).
const QRect kLargeScreen(0, 0, 1600, 1000);
const QRect kSmallScreen(1600, 0, 1024, 700);

QByteArray screensConfiguration()
{
    const auto screen = [](const char *name, const QRect &rect) {
        return QStringLiteral(R"({"name": "%1", "x": %2, "y": %3, "width": %4, "height": %5, "logicalDpi": 96})")
            .arg(QLatin1String(name))
            .arg(rect.x())
            .arg(rect.y())
            .arg(rect.width())
            .arg(rect.height());
    };
    return QStringLiteral(R"({"screens": [%1, %2]})")
        .arg(screen("large", kLargeScreen), screen("small", kSmallScreen))
        .toUtf8();
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString describe(const QWidget *widget)
{
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className()) +
           (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

// Inside a scrolled view or a composite control (a list's header, a spin
// box's line edit, a tab bar's or toolbar's buttons), a widget is laid out by that control,
// not by the window's layouts.
bool laidOutByAControl(const QWidget *widget, const QWidget *window)
{
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent) ||
            qobject_cast<const QCalendarWidget *>(parent) || qobject_cast<const QComboBox *>(parent) ||
            qobject_cast<const QTabBar *>(parent) || qobject_cast<const QToolBar *>(parent))
            return true;
    }
    return false;
}

// The least size a layout may give the widget, as the layouts reckon it.
QSize leastSize(const QWidget *widget)
{
    const QSizePolicy policy = widget->sizePolicy();
    QSize least = widget->minimumSizeHint().boundedTo(widget->maximumSize());
    if (policy.horizontalPolicy() == QSizePolicy::Ignored)
        least.setWidth(0);
    if (policy.verticalPolicy() == QSizePolicy::Ignored)
        least.setHeight(0);
    if (widget->minimumWidth() > 0)
        least.setWidth(widget->minimumWidth());
    if (widget->minimumHeight() > 0)
        least.setHeight(widget->minimumHeight());
    return least.expandedTo(QSize(0, 0));
}

// What of the window's content is cut at its present size: the window smaller
// than its layout needs, a widget reaching past the window or squeezed below
// its least size, a wrapped text taller than its label, a list, table, text
// or chart too small to show three lines.
QStringList cutContent(QWidget *window)
{
    // Texts, layouts and scroll bars settle through posted events.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QStringList faults;
    if (QLayout *layout = window->layout()) {
        const QSize needed = layout->totalMinimumSize();
        if (window->width() < needed.width() || window->height() < needed.height())
            faults << QStringLiteral("window %1x%2 below its layout's %3x%4")
                          .arg(window->width())
                          .arg(window->height())
                          .arg(needed.width())
                          .arg(needed.height());
    }
    for (QWidget *child : window->findChildren<QWidget *>()) {
        if (child->isWindow() || !child->isVisibleTo(window) || laidOutByAControl(child, window))
            continue;
        const QRect place(child->mapTo(window, QPoint(0, 0)), child->size());
        if (!window->rect().contains(place))
            faults << describe(child) + QStringLiteral(" reaches past the window");
        const QSize least = leastSize(child);
        if (child->width() < least.width() || child->height() < least.height())
            faults << QStringLiteral("%1 is %2x%3, below its least %4x%5")
                          .arg(describe(child))
                          .arg(child->width())
                          .arg(child->height())
                          .arg(least.width())
                          .arg(least.height());
        // The text as shown: a label that shortens the names in its text
        // prefers room for the whole of it, yet cuts nothing.
        const auto *label = qobject_cast<const QLabel *>(child);
        if (label && !label->text().isEmpty() &&
            (label->wordWrap() ? label->QLabel::heightForWidth(label->width()) > label->height()
                               : label->QLabel::sizeHint().width() > label->width()))
            faults << describe(child) + QStringLiteral(" cuts its text");
        const auto *area = qobject_cast<const QAbstractScrollArea *>(child);
        if (area && !qobject_cast<const QHeaderView *>(child)) {
            const QFontMetrics metrics(area->viewport()->font());
            if (area->viewport()->height() < 3 * metrics.lineSpacing() ||
                area->viewport()->width() < 15 * metrics.averageCharWidth())
                faults << describe(child) + QStringLiteral(" shows less than three lines");
        }
    }
    return faults;
}

// The window's content at the size it opens with and at its smallest size.
QStringList cutContentAtBothSizes(QWidget *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return {QStringLiteral("never shown")};
    QStringList faults;
    for (const QString &fault : cutContent(window))
        faults << QStringLiteral("opening size: ") + fault;
    window->setWindowState(Qt::WindowNoState);
    window->resize(1, 1);
    // Judge the layout the new size gives, not one still waiting to be redone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (const QString &fault : cutContent(window))
        faults << QStringLiteral("smallest size: ") + fault;
    return faults;
}

// Names as long as users' own get: an address with a path and a query holding
// "&", a long-tail keyword (first in character order), a competitor's address.
QString longName(const QString &start, const QString &filler, const QString &end)
{
    QString middle;
    while (start.size() + middle.size() + end.size() < 300)
        middle += filler;
    return start + middle.left(300 - start.size() - end.size()) + end;
}

QString longUrl()
{
    return longName(QStringLiteral("https://www.outdoor-gear.example.com/en-gb/catalogue/"),
                    QStringLiteral("hiking-boots/"), QStringLiteral("?lang=en&ref=newsletter"));
}

QString longKeyword()
{
    return longName(QStringLiteral("all weather "), QStringLiteral("waterproof hiking boots "),
                    QStringLiteral("for sale"));
}

QString longCompetitor()
{
    return longName(QStringLiteral("https://www.rival-outfitters.example.com/shop/"), QStringLiteral("trail-shoes/"),
                    QStringLiteral("?lang=en&ref=ads"));
}

} // namespace

class TestWindowSizes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowFirstSizeFollowsItsScreen_data();
    void mainWindowFirstSizeFollowsItsScreen();
    void storedSizeWins();
    void storedPlaceFitsItsScreen_data();
    void storedPlaceFitsItsScreen();
    void mainWindowShowsItsContent();
    void chartKeepsAReadablePlot();
    void categoryListShowsItsName();

    void longNamesLeaveMainWindowMinimum_data();
    void longNamesLeaveMainWindowMinimum();
    void longNamesLeaveDialogMinimums_data();
    void longNamesLeaveDialogMinimums();

    void dialogsOfCommandsShowTheirContent_data();
    void dialogsOfCommandsShowTheirContent();
    void innerDialogsShowTheirContent_data();
    void innerDialogsShowTheirContent();

private:
    void openWindow();
    void openAtSmallestSize();
    void giveLongNames(const QString &url, const QString &from = RankFixtureGenerator::profileUrl(0));
    QTreeWidgetItem *treeItem(const QString &text) const;
    QSize dialogMinimum(const QString &command, const QString &dialog, const QString &current, bool groupView,
                        const QString &via);

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<MainWindow> m_window;
};

void TestWindowSizes::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::screens().at(1)->availableGeometry(), kSmallScreen);
}

void TestWindowSizes::init()
{
    // No cleanup() follows a failed init(), and a fixture left behind takes the
    // next row's database with it when that row replaces it: what a failing
    // init built goes with its failure.
    auto undo = qScopeGuard([this] { cleanup(); });
    m_db = std::make_unique<RankDbFixture>();
    ProgramOptions::instance()->load();
    ProgramOptions::instance()->setCheckForUpdatesOnStartup(false);
    ProgramOptions::instance()->save();
    QString error;
    RankFixtureGenerator::Size size;
    size.days = 10;
    QVERIFY2(RankFixtureGenerator(size, QDate::currentDate()).write(m_db->db()->database(), &error), qPrintable(error));
    // As the program shows its windows.
    qApp->setStyleSheet(Startup::readStyleSheet(ProgramOptions::instance()->getStyleFile()));
    QCursor::setPos(kLargeScreen.center());
    undo.dismiss();
}

void TestWindowSizes::cleanup()
{
    setDialogRunner({});
    setOpenFileChooser({});
    m_window.reset();
    qApp->setStyleSheet(QString());
    m_db.reset();
}

void TestWindowSizes::openWindow()
{
    m_window = std::make_unique<MainWindow>();
    QSignalSpy loaded(m_window.get(), &MainWindow::historyLoadFinished);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(loaded.wait());
}

void TestWindowSizes::mainWindowFirstSizeFollowsItsScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::newRow("large screen") << kLargeScreen;
    QTest::newRow("small screen") << kSmallScreen;
}

void TestWindowSizes::mainWindowFirstSizeFollowsItsScreen()
{
    QFETCH(QRect, screen);

    // The screen the user works on is the one under the pointer.
    QCursor::setPos(screen.center());
    MainWindow window;
    const QRect frame(window.pos(), window.size());
    QVERIFY2(screen.contains(frame), qPrintable(describe(frame)));
    // Most of the screen, not a fixed size.
    QVERIFY(window.width() >= screen.width() * 3 / 4);
    QVERIFY(window.height() >= screen.height() * 3 / 4);
    QVERIFY(window.width() >= window.minimumSizeHint().width());
}

void TestWindowSizes::storedSizeWins()
{
    {
        const std::unique_ptr<QSettings> settings = Platform::nativeSettings();
        settings->setValue(QStringLiteral("mainwindow/size"), QSize(900, 650));
        settings->setValue(QStringLiteral("mainwindow/pos"), QPoint(40, 30));
    }
    MainWindow window;
    QCOMPARE(window.size(), QSize(900, 650));
    QCOMPARE(window.pos(), QPoint(40, 30));
}

void TestWindowSizes::storedPlaceFitsItsScreen_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<QRect>("screen"); // under the pointer, and the one it opens on
    QTest::addColumn<bool>("asStored");

    const QSize large(1280, 800);
    QTest::newRow("fits its screen") << QPoint(161, 70) << large << false << kLargeScreen << true;
    QTest::newRow("across both screens, on them")
        << QPoint(1200, 100) << QSize(800, 500) << false << kLargeScreen << true;
    QTest::newRow("larger than its screen") << QPoint(1761, 70) << large << false << kSmallScreen << false;
    QTest::newRow("partly past the edge") << QPoint(2200, 300) << QSize(800, 620) << false << kSmallScreen << false;
    QTest::newRow("on a screen no longer there")
        << QPoint(3000, 200) << QSize(900, 600) << false << kSmallScreen << false;
    QTest::newRow("maximised, stored on a larger screen") << QPoint(1761, 70) << large << true << kSmallScreen << false;
}

void TestWindowSizes::storedPlaceFitsItsScreen()
{
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QFETCH(bool, maximized);
    QFETCH(QRect, screen);
    QFETCH(bool, asStored);

    {
        const std::unique_ptr<QSettings> settings = Platform::nativeSettings();
        settings->setValue(QStringLiteral("mainwindow/size"), size);
        settings->setValue(QStringLiteral("mainwindow/pos"), pos);
        settings->setValue(QStringLiteral("mainwindow/maximized"), maximized);
    }
    QCursor::setPos(screen.center());
    MainWindow window;
    const QRect placed(window.pos(), window.size());
    if (asStored)
        QCOMPARE(placed, QRect(pos, size));
    else
        QVERIFY2(screen.contains(placed), qPrintable(describe(placed)));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.isMaximized(), maximized);
    if (!asStored)
        QVERIFY2(screen.contains(window.frameGeometry()), qPrintable(describe(window.frameGeometry())));
}

void TestWindowSizes::openAtSmallestSize()
{
    openWindow();
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    // A keyword shows its chart above the detail table.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    m_window->resize(1, 1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void TestWindowSizes::mainWindowShowsItsContent()
{
    openWindow();
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    const QStringList faults = cutContentAtBothSizes(m_window.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestWindowSizes::chartKeepsAReadablePlot()
{
    openAtSmallestSize();
    // The chart keeps a plot in which the rank scale can be read, while the
    // table below it keeps its rows.
    const ChartScene *scene = m_window->findChild<ChartView *>()->chartScene();
    const int plotHeight = scene->origin().y() - scene->plotTopLeft().y();
    QVERIFY2(plotHeight >= 6 * QFontMetrics(scene->font()).lineSpacing(), qPrintable(QString::number(plotHeight)));
}

void TestWindowSizes::categoryListShowsItsName()
{
    openAtSmallestSize();
    auto *category = m_window->findChild<QComboBox *>(QStringLiteral("comboBoxProfileCategory"));
    QStyleOptionComboBox option;
    option.initFrom(category);
    const int textWidth = category->fontMetrics().horizontalAdvance(category->currentText());
    const QSize needed = category->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                             QSize(textWidth, category->height()), category);
    QVERIFY2(category->width() >= needed.width(),
             qPrintable(QStringLiteral("%1 < %2").arg(category->width()).arg(needed.width())));
}

void TestWindowSizes::giveLongNames(const QString &url, const QString &from)
{
    // Profile 0 (named `from`) and its first keyword get long names; profile 1
    // keeps short ones.
    const QString keyword = RankFixtureGenerator::keywordText(0, 0);
    QVERIFY(m_db->db()->renameProfile(from, url));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE keywords SET keyword_name=? WHERE keyword_name=? AND pro_id=?"),
                       {longKeyword(), keyword, url}));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE engines SET keyword_id=? WHERE keyword_id=? AND pro_url=?"),
                       {longKeyword(), keyword, url}));
    QVERIFY(m_db->exec(QStringLiteral("UPDATE projects SET compe=? WHERE pro_url=?"),
                       {QString(longCompetitor() + QStringLiteral(",www.rival1.example.com")), url}));
}

QTreeWidgetItem *TestWindowSizes::treeItem(const QString &text) const
{
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    const QList<QTreeWidgetItem *> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void TestWindowSizes::longNamesLeaveMainWindowMinimum_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("address with a path") << longUrl();
    QTest::newRow("address without break points") << LongTexts::unbrokenAddress();
    QTest::newRow("address with a query only") << LongTexts::queryOnlyAddress();
}

void TestWindowSizes::longNamesLeaveMainWindowMinimum()
{
    QFETCH(QString, address);

    giveLongNames(address);
    QCursor::setPos(kSmallScreen.center());
    openWindow();
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    const auto minimum = [this] {
        // Texts and nested layouts settle through posted events, a layer of
        // widgets at a time.
        for (int layer = 0; layer < 12; ++layer) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        return m_window->minimumSizeHint();
    };
    tree->setCurrentItem(treeItem(RankFixtureGenerator::keywordText(1, 0)));
    const QSize shortNames = minimum();

    const QSize size = m_window->size();
    QVERIFY(kSmallScreen.contains(m_window->geometry()));

    tree->setCurrentItem(treeItem(longKeyword()));
    QCOMPARE(minimum(), shortNames);
    QCOMPARE(m_window->size(), size);
    // The profile's average trends name the long address too.
    tree->setCurrentItem(treeItem(address));
    tree->setCurrentItem(treeItem(longKeyword()));
    QCOMPARE(minimum(), shortNames);

    tree->setCurrentItem(treeItem(RankFixtureGenerator::keywordText(1, 0)));
    QCOMPARE(minimum(), shortNames);
    QCOMPARE(m_window->size(), size);

    // An update of the profile names it in the status line while it runs;
    // the profile's view is as wide with either profile.
    tree->setCurrentItem(treeItem(RankFixtureGenerator::profileUrl(1)));
    const int profileView = minimum().width();
    TestWaits waits;
    FakeChecker checker;
    std::list<InstalledChecker> installed;
    for (const char *engine : {"Google", "Yahoo", "Bing", "Ask", "AOL"})
        installed.emplace_back(QLatin1String(engine), checker.checker());
    // The window goes while its checker is there, a run under way or not.
    const auto closeWindow = qScopeGuard([&] {
        checker.openAll();
        m_window.reset();
    });
    checker.holdAll();
    QSignalSpy finished(m_window->findChild<KeywordCheckService *>(), &KeywordCheckService::checkServiceFinished);
    tree->setCurrentItem(treeItem(address));
    m_window->findChild<QAction *>(QStringLiteral("action_Update_Project"))->trigger();
    QCOMPARE(minimum().width(), profileView);
    QCOMPARE(m_window->size(), size);
    // What the line cannot show is in its tool tip.
    const auto *status = m_window->findChild<ElidedLabel *>(QStringLiteral("labelKeyCheckProcess"));
    QVERIFY(status);
    const QString shown = address.toHtmlEscaped();
    QVERIFY(status->fullText().contains(shown));
    QVERIFY(status->text().contains(shown) || status->toolTip().contains(shown));
    checker.openAll();
    QVERIFY(finished.wait());
    QCOMPARE(minimum().width(), profileView);
    QCOMPARE(m_window->size(), size);
}

QSize TestWindowSizes::dialogMinimum(const QString &command, const QString &dialog, const QString &current,
                                     bool groupView, const QString &via)
{
    openWindow();
    if (groupView)
        m_window->findChild<QAction *>(QStringLiteral("actionKeywords_In_Group"))->trigger();
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    tree->setCurrentItem(treeItem(current));
    QSize least;
    setDialogRunner([&](QDialog *shown) {
        if (QString::fromLatin1(shown->metaObject()->className()) != dialog) {
            // The dialog that opens the one measured, by its button, with
            // what the button works on: combined keywords, chosen profiles.
            if (auto *combined = shown->findChild<QTextEdit *>(QStringLiteral("textEditCombineResults")))
                combined->setPlainText(QStringLiteral("red shoes"));
            if (auto *profiles = shown->findChild<QTableWidget *>(QStringLiteral("tableWidgetProfileList")))
                profiles->selectAll();
            if (auto *button = via.isEmpty() ? nullptr : shown->findChild<QAbstractButton *>(via))
                button->click();
            return qobject_cast<QMessageBox *>(shown) ? int(QMessageBox::Yes) : int(QDialog::Rejected);
        }
        // As it opens: some dialogs build their layout then, a wizard sets
        // its minimum itself, and a message box fixes its size.
        shown->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        least = qobject_cast<QMessageBox *>(shown) ? shown->size()
                                                   : shown->minimumSizeHint().expandedTo(shown->minimumSize());
        shown->hide();
        return int(QDialog::Rejected);
    });
    if (auto *action = m_window->findChild<QAction *>(command))
        action->trigger();
    else
        m_window->findChild<QAbstractButton *>(command)->click();
    setDialogRunner({});
    m_window.reset();
    return least;
}

void TestWindowSizes::longNamesLeaveDialogMinimums_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    // What the command acts on: the first profile, or its first keyword, in
    // the tree as it is or in group view.
    QTest::addColumn<QString>("current");
    // The button of the command's dialog that opens the one measured, if any.
    QTest::addColumn<QString>("via");
    // The first profile's long address.
    QTest::addColumn<QString>("address");
    // The first profile's address for the size to compare with: the short one,
    // or, for a message box, which grows with its text up to the width at
    // which it wraps, a long one.
    QTest::addColumn<QString>("reference");
    // Whether the name stands in a wrapped line, which takes more lines for
    // a longer name: then only the width is the same.
    QTest::addColumn<bool>("wrapped");
    // What bears the long name: the first profile, or an item added beside
    // the short ones of a list to choose from, a keyword group of the first
    // profile or a category.
    QTest::addColumn<QString>("named");

    const QList<std::tuple<const char *, const char *, const char *, const char *>> rows{
        {"Get Temp Results", "actionTemp_Results", "DialogTempResults", "profile"},
        {"Remove Keywords by Rank Range", "actionRemove_Keywords_by_Rank_Range", "DialogRemoveKeywordByRankRange",
         "profile"},
        {"Rename Profile", "actionRename_Profile", "QInputDialog", "profile"},
        {"Add Competitor URL", "actionAdd_Competitor_URL", "QInputDialog", "profile"},
        {"Set Extra Information of a profile", "actionSet_Extra_Information", "QInputDialog", "profile"},
        {"Set Extra Information of a keyword", "actionSet_Extra_Information", "QInputDialog", "keyword"},
        {"Add New Keyword Group", "action_Add_a_Group", "QInputDialog", "profile"},
        {"Move a Keyword to a Group", "action_Move_a_Keyword_to_Group", "QInputDialog", "grouped keyword"},
        {"History", "action_History", "DialogDetail", "keyword"},
        {"Keywords Compare", "actionKeywords_Compare", "DialogCompareRank", "profile"},
        {"Competitor Manager", "actionCompetitor_Manager", "DialogCompetitorManager", "profile"},
        {"Manage Note", "action_Manage_Note", "DialogManageNote", "profile"},
        {"Manage Proxy", "actionManage_Proxy", "DialogProxyManage", "profile"},
        {"Export Profile", "action_Export_Profile", "DialogExportProfileData", "profile"},
        {"Duplicate Profile", "actionDuplicate_Profile", "DialogDuplicateProfile", "profile"},
        {"Basic PDF", "action_PDF_Basic", "DialogGraphicPdf", "profile"},
        {"Add Keywords", "action_Add_Keyword", "WizardAddKeywords", "profile"},
        {"Add Keywords to Multiple Profiles", "action_Add_Keywords_to_Multiple_Profiles", "DialogAddToMultipleProfiles",
         "profile"},
        {"Set Search Engine", "action_Set_Search_Engine", "DialogSetSearchEngine", "profile"},
    };
    for (const auto &[name, command, dialog, current] : rows)
        QTest::newRow(name) << QString::fromLatin1(command) << QString::fromLatin1(dialog)
                            << QString::fromLatin1(current) << QString() << longUrl() << QString() << false
                            << "profile";

    // The address in a wrapped line or in a message box, in every shape: a
    // wrapped line breaks an address where it can, and only there.
    const QList<std::pair<const char *, QString>> addresses{
        {"", longUrl()},
        {", address without break points", LongTexts::unbrokenAddress()},
        {", address with a query only", LongTexts::queryOnlyAddress()},
    };
    for (const auto &[shape, address] : addresses) {
        const auto row = [shape = shape](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(shape)));
        };
        if (address != longUrl())
            row("Set Search Engine") << "action_Set_Search_Engine"
                                     << "DialogSetSearchEngine"
                                     << "profile" << QString() << address << QString() << false << "profile";
        row("Manage Note's Add Note") << "action_Manage_Note"
                                      << "DialogAddNodeNote"
                                      << "profile"
                                      << "toolButtonAddProfileNote" << address << QString() << true << "profile";
        row("Rename Profile's question") << "actionRename_Profile"
                                         << "QMessageBox"
                                         << "profile" << QString() << address << LongTexts::kQueryAddress << false
                                         << "profile";
        // A list to choose from, with the long name among its items.
        row("Keywords Combine's Choose Profile")
            << "actionKeywords_Combine"
            << "QInputDialog"
            << "profile"
            << "pushButtonAddToProfile" << address << QString() << false << "profile";
        row("Add to Keyword Group") << "action_Move_a_Keyword_to_Group"
                                    << "QInputDialog"
                                    << "grouped keyword" << QString() << address << QString() << false << "group";
        row("Manage Profile Category's Add to Category")
            << "pushButtonManageProfileCategory"
            << "QInputDialog"
            << "profile"
            << "pushButtonAddToCategory" << address << QString() << false << "category";
    }
}

void TestWindowSizes::longNamesLeaveDialogMinimums()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(QString, current);
    QFETCH(QString, via);
    QFETCH(QString, address);
    QFETCH(QString, reference);
    QFETCH(bool, wrapped);
    QFETCH(QString, named);

    const bool keyword = current.endsWith(QLatin1String("keyword"));
    const bool groupView = current.startsWith(QLatin1String("grouped"));
    QString profile = RankFixtureGenerator::profileUrl(0);
    if (!reference.isEmpty()) {
        QVERIFY(m_db->db()->renameProfile(profile, reference));
        profile = reference;
    }
    const QString shortCurrent = keyword ? RankFixtureGenerator::keywordText(0, 0) : profile;
    const QSize shortNames = dialogMinimum(command, dialog, shortCurrent, groupView, via);
    QVERIFY(shortNames.isValid());
    QString longCurrent = shortCurrent;
    if (named == QLatin1String("group")) {
        QVERIFY(m_db->db()->addGroup(profile, address));
    } else if (named == QLatin1String("category")) {
        QVERIFY(m_db->db()->addCategory(address));
    } else {
        giveLongNames(address, profile);
        longCurrent = keyword ? longKeyword() : address;
    }
    const QSize longNames = dialogMinimum(command, dialog, longCurrent, groupView, via);
    QCOMPARE(longNames.width(), shortNames.width());
    if (!wrapped)
        QCOMPARE(longNames.height(), shortNames.height());
}

void TestWindowSizes::dialogsOfCommandsShowTheirContent_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");

    const QList<std::pair<const char *, const char *>> rows{
        {"action_About", "DialogAbout"},
        {"actionHelp_Center", "DialogHelpCenter"},
        {"actionTemp_Results", "DialogTempResults"},
        {"actionCompetitor_Manager", "DialogCompetitorManager"},
        {"action_History", "DialogDetail"},
        {"action_Manage_Note", "DialogManageNote"},
        {"actionManage_Proxy", "DialogProxyManage"},
        {"action_Profile_Manager", "DialogProfileManager"},
        {"actionKeywords_Compare", "DialogCompareRank"},
        {"actionManage_Profiles_and_Keywords_Order_in_List", "DialogReorderManager"},
        {"action_Options", "DialogOptions"},
        {"action_Export_Profile", "DialogExportProfileData"},
        {"actionImport_Profile_From_File", "DialogImportProfileFromFile"},
        {"action_Set_Search_Engine", "DialogSetSearchEngine"},
        {"pushButtonManageProfileCategory", "DialogManageProfileCategory"},
        {"action_Check_Updates", "CheckUpdatesImpl"},
        {"action_New_Project", "DialogNewProject"},
        {"actionDuplicate_Profile", "DialogDuplicateProfile"},
        {"action_Add_Keyword", "WizardAddKeywords"},
        {"action_Add_Keywords_to_Multiple_Profiles", "DialogAddToMultipleProfiles"},
        {"actionKeywords_Combine", "DialogKeywordsCombine"},
        {"actionRemove_Keywords_by_Rank_Range", "DialogRemoveKeywordByRankRange"},
        {"action_PDF_Basic", "DialogGraphicPdf"},
        {"action_Export_HTML", "DialogReportExport"},
    };
    for (const auto &[command, dialog] : rows)
        QTest::newRow(dialog) << QString::fromLatin1(command) << QString::fromLatin1(dialog);
    // The same dialog narrowed for the basic CSV report.
    QTest::newRow("DialogReportExport basic CSV") << "action_BasicCSV"
                                                  << "DialogReportExport";
}

void TestWindowSizes::dialogsOfCommandsShowTheirContent()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);

    // A profile list to import, for the command that reads one.
    const QString list = m_db->env().filePath(QStringLiteral("profiles.csv"));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("www.shop.example,red shoes,blue shoes\nwww.books.example,novels\n");
    file.close();
    setOpenFileChooser([&list](const QString &, const QString &, const QString &) { return list; });

    openWindow();
    auto *tree = m_window->findChild<QTreeWidget *>(QStringLiteral("treeWidgetKeyword"));
    tree->setCurrentItem(tree->topLevelItem(0));

    QStringList seen;
    QStringList faults;
    setDialogRunner([&](QDialog *shown) {
        const QString name = QString::fromLatin1(shown->metaObject()->className());
        seen << name;
        // Notes shown before a dialog are read and closed.
        if (name != dialog)
            return qobject_cast<QMessageBox *>(shown) ? int(QMessageBox::Ok) : int(QDialog::Rejected);
        faults << cutContentAtBothSizes(shown);
        if (auto *wizard = qobject_cast<QWizard *>(shown)) {
            // Every page, on the way to the last one.
            wizard->findChild<QTextEdit *>(QStringLiteral("textEditKeywords"))
                ->setPlainText(QStringLiteral("red shoes\nblue shoes\ngreen shoes\nwhite shoes\nblack shoes"));
            for (int page = 0; page < 5 && !wizard->button(QWizard::FinishButton)->isVisible(); ++page) {
                wizard->next();
                faults << cutContentAtBothSizes(wizard);
            }
        }
        return int(QDialog::Rejected);
    });
    if (auto *button = m_window->findChild<QAbstractButton *>(command))
        button->click();
    else
        m_window->findChild<QAction *>(command)->trigger();

    QVERIFY2(seen.contains(dialog), qPrintable(seen.join(QLatin1Char(','))));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestWindowSizes::innerDialogsShowTheirContent_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("note text") << "DialogAddNodeNote";
    QTest::newRow("proxy") << "DialogAddProxy";
    QTest::newRow("meta keywords") << "GetMetaKeywordsDialog";
    QTest::newRow("update download") << "DialogUpdateCenter";
}

void TestWindowSizes::innerDialogsShowTheirContent()
{
    QFETCH(QString, dialog);

    // The dialogs other dialogs open, as those open them.
    std::unique_ptr<QDialog> shown;
    FakeEngineServer server;
    if (dialog == QLatin1String("DialogAddNodeNote")) {
        auto note = std::make_unique<DialogAddNodeNote>();
        note->setLabelText(
            QStringLiteral("Add note for profile <b>www.site0.example.com</b> on date <b>2024-06-30</b>:"));
        shown = std::move(note);
    } else if (dialog == QLatin1String("DialogAddProxy")) {
        shown = std::make_unique<DialogAddProxy>();
    } else if (dialog == QLatin1String("GetMetaKeywordsDialog")) {
        QVERIFY(server.listen());
        server.routeCheckTraffic();
        server.serve(QStringLiteral("site.example"), QStringLiteral("/"),
                     FakeResponse::page(R"(<html><head><meta name="keywords" content="red shoes, blue shoes, )"
                                        R"(running shoes for long distances, shoe shop"></head></html>)",
                                        "text/html"));
        shown = std::make_unique<GetMetaKeywordsDialog>(nullptr, QStringLiteral("http://site.example/"));
    } else {
        shown = std::make_unique<DialogUpdateCenter>();
    }
    const QStringList faults = cutContentAtBothSizes(shown.get());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    QTemporaryFile screens;
    if (!screens.open() || screens.write(screensConfiguration()) < 0 || !screens.flush())
        qFatal("cannot write the screens' configuration");
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    QApplication app(argc, argv);
    TestWindowSizes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsizes.moc"

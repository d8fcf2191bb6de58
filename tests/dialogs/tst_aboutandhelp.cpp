// The about window and the help center: versions, the credits panel, links
// through the desktop's browser (http and https only), the help pages and how
// each window's modal run ends.

#include "app/Startup.h"
#include "catalogue/ProgramConstants.h"
#include "dialogs/DialogAbout.h"
#include "dialogs/DialogHelpCenter.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/FormChild.h"
#include "support/TestEnvironment.h"
#include "support/UrlCatcher.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <memory>

namespace {

// A language pack that knows three texts of the about window.
class AboutTranslator : public QTranslator
{
public:
    // A translator with no file loaded counts as empty, and installTranslator() then returns false
    // and announces no language change. Saying false here makes the hand-written texts below count
    // as a real pack.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // The context is the class name that the texts were marked under. A null string means "not
        // known here", so Qt goes on to the next translator and at last to the source text.
        if (qstrcmp(context, "DialogAbout") != 0)
            return QString();
        // The lookup is by the text with its placeholder, so the window has to translate "Version:
        // %1" first and put the number in afterwards.
        if (qstrcmp(source, "Version: %1") == 0)
            return QStringLiteral("Fassung: %1");
        if (qstrcmp(source, "Credits") == 0)
            return QStringLiteral("Mitwirkende");
        if (qstrcmp(source, "About") == 0)
            return QStringLiteral("Über");
        return QString();
    }
};

// Runs the dialog modally; once it shows, `act` runs (and may end the run).
// The result of the run, or -1 when it did not end.
int runModal(QDialog &dialog, const std::function<void()> &act)
{
    // The timer keeps firing while the dialog is open, and `act` may itself run events; the flag
    // is set before the call so that `act` runs once.
    bool acted = false;
    QTimer poll;
    // exec() blocks the caller, so the work has to come from a timer that its event loop serves.
    // Polling for visibility holds `act` back until the dialog is up.
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (!acted && dialog.isVisible()) {
            acted = true;
            act();
        }
    });
    poll.start(10);
    // A run that does not end within its time is ended here, and fails.
    bool timedOut = false;
    QTimer::singleShot(5000, &dialog, [&] {
        timedOut = true;
        dialog.done(-1);
    });
    const int result = dialog.exec();
    // Callers compare the result with QDialog::Rejected, which is 0, so -1 fails them.
    return timedOut ? -1 : result;
}

// The addresses of a text browser's links, in document order.
QStringList links(const QTextBrowser *browser)
{
    // Each address is listed once, at its first place, because a link with mixed formatting is
    // stored as several fragments that carry the same address.
    QStringList hrefs;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Text outside a link has an empty address and is skipped.
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !hrefs.contains(href))
                hrefs.append(href);
        }
    }
    return hrefs;
}

// Clicks the link whose text holds `text`, as a user does.
void clickLink(QTextBrowser *browser, const QString &text)
{
    // find() selects the match, or returns a null cursor when the text is absent.
    QTextCursor cursor = browser->document()->find(text);
    // A failure here leaves only this helper. The test is marked as failed, but the caller goes
    // on, so the dialogs' runs can still be ended by the lines after the call.
    QVERIFY2(!cursor.isNull(), qPrintable(text));
    // Scrolling has to come before the position is measured, since cursorRect() answers in
    // viewport coordinates, which change with the scroll bar. A cursor made from the block carries
    // no selection.
    browser->setTextCursor(QTextCursor(cursor.block()));
    browser->ensureCursorVisible();
    // One character in, the point lies between the first two letters, such as the "H" and the "o"
    // of "How to fix:", and not on the left edge of the link. Setting the position also drops the
    // selection.
    cursor.setPosition(cursor.selectionStart() + 1);
    const QPoint at = browser->cursorRect(cursor).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a matching _data()
// function runs once for each row, and init() and cleanup() surround each of these runs, so no
// test relies on the one before it.
class TestAboutAndHelp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aboutStartsSmallWithTheVersion();
    void creditsToggleTheHeight();
    void aboutTranslatesAgain();
    void aboutLink_data();
    void aboutLink();
    void aboutRunEnds_data();
    void aboutRunEnds();

    void helpPagesInOrder();
    void helpLinksOpenInTheBrowser_data();
    void helpLinksOpenInTheBrowser();
    void helpAddressIsTextNotMarkup();
    void helpRunEnds_data();
    void helpRunEnds();
    void aboutFocusesItsCloseButton();
    void helpAnswersUseOneFont();

    void renderWindows();

private:
    std::unique_ptr<TestEnvironment> m_env;
    // Lives as long as the test object, unlike the environment, so init() has to empty its list of
    // opened addresses.
    UrlCatcher m_catcher;
};

void TestAboutAndHelp::init()
{
    // Holds for the current test function only, which is why it is set again here each time. Qt
    // prints this warning when a slot named on_object_signal finds no object or signal to match.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    m_env = std::make_unique<TestEnvironment>();
    // The options are one shared object, and aboutLink() and helpAddressIsTextNotMarkup() write
    // addresses into it, so they are loaded again for each run.
    ProgramOptions::instance()->load();
    m_catcher.opened.clear();
}

void TestAboutAndHelp::cleanup()
{
    // Runs after a failed test too. The dialogs are locals of the test functions, so they are gone
    // before the environment is.
    m_env.reset();
}

void TestAboutAndHelp::aboutStartsSmallWithTheVersion()
{
    DialogAbout about;
    // The number is written out here, on the next line and in aboutTranslatesAgain(); a new
    // program version needs all three changed.
    QCOMPARE(formChild<QLabel>(about, QStringLiteral("labelVersion"))->text(), QStringLiteral("Version: 3.6.2"));
    QCOMPARE(programVersion(), QStringLiteral("3.6.2"));
    // The window has not been shown, so isVisible() would be false for every child. isHidden() is
    // true only if the panel itself was hidden.
    QVERIFY(formChild<QTextEdit>(about, QStringLiteral("textEditCredits"))->isHidden());
    // Equal minimum and maximum heights keep the user from resizing the window vertically.
    QCOMPARE(about.height(), 225);
    QCOMPARE(about.minimumHeight(), 225);
    QCOMPARE(about.maximumHeight(), 225);
    QVERIFY(about.windowFlags().testFlag(Qt::Popup));
    QVERIFY(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!formChild<QLabel>(about, QStringLiteral("label"))->pixmap().isNull());
    QVERIFY(!about.windowIcon().isNull());
}

void TestAboutAndHelp::creditsToggleTheHeight()
{
    DialogAbout about;
    // The panel's isVisible() can be true only inside a window that is itself shown.
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto *credits = formChild<QTextEdit>(about, QStringLiteral("textEditCredits"));
    auto *button = formChild<QToolButton>(about, QStringLiteral("toolButtonCredits"));

    // click() calls the connected slots before it returns, so the new height can be read at once:
    // 225 grows by 147 to 372.
    button->click();
    QCOMPARE(about.height(), 372);
    QVERIFY(credits->isVisible());
    QVERIFY(credits->toPlainText().contains(QLatin1String("LGPL")));
    button->click();
    QCOMPARE(about.height(), 225);
    QVERIFY(!credits->isVisible());
    // A third click shows that the panel opens again after it was closed.
    button->click();
    QCOMPARE(about.height(), 372);
}

void TestAboutAndHelp::aboutTranslatesAgain()
{
    DialogAbout about;
    // Made after the window, so the window starts with its source texts and has to change them
    // while it is alive.
    AboutTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // A failed check returns from the function early, and the guard still removes the translator.
    // Being declared later, it runs before the translator is destroyed.
    const auto remove = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });

    // The change reaches the window as a posted event.
    QTRY_COMPARE(about.windowTitle(), QStringLiteral("Über"));
    QCOMPARE(formChild<QToolButton>(about, QStringLiteral("toolButtonCredits"))->text(), QStringLiteral("Mitwirkende"));
    QCOMPARE(formChild<QLabel>(about, QStringLiteral("labelVersion"))->text(), QStringLiteral("Fassung: 3.6.2"));
    // The link is the setting still, not the form's empty text.
    QVERIFY(formChild<QLabel>(about, QStringLiteral("labelWebSite"))
                ->text()
                .contains(QLatin1String("href=\"https://pollwick.example.org/\"")));
}

void TestAboutAndHelp::aboutLink_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");

    QTest::newRow("the default") << "https://pollwick.example.org/" << true;
    // This address holds a quote, an ampersand and angle brackets, which all mean something in
    // HTML, so it shows whether the label escapes them.
    QTest::newRow("a query with markup") << "https://example.org/?a=1&b=\"<x>\"" << true;
    QTest::newRow("a local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
}

void TestAboutAndHelp::aboutLink()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);

    ProgramOptions::instance()->setWebsiteUrl(address);
    DialogAbout about;
    auto *label = formChild<QLabel>(about, QStringLiteral("labelWebSite"));
    // Shown as written, markup and all.
    QTextDocument shown;
    // Reading the label's HTML back gives what the user sees. An unescaped "<x>" would be taken
    // for a tag and vanish, and the comparison would fail.
    shown.setHtml(label->text());
    QCOMPARE(shown.toPlainText().trimmed(), address);
    // The capture ends at the first quote, so a raw quote in the address would cut the link short
    // after "b=".
    const QRegularExpressionMatch href = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).match(label->text());
    QVERIFY(href.hasMatch());

    const int result = runModal(about, [&] {
        // The captured text is still escaped; passing it through fromHtml() turns "&quot;" back
        // into a quote, as a label does before it emits the signal. Emitting it directly needs no
        // click position.
        emit label->linkActivated(QTextDocumentFragment::fromHtml(href.captured(1)).toPlainText());
        // The window stays open.
        QVERIFY(about.isVisible());
        // If the check above fails, it returns from the lambda before this click, and the time
        // limit of runModal() ends the run.
        formChild<QPushButton>(about, QStringLiteral("pushButtonClose"))->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    // The whole list is compared, so a refused scheme must leave it empty and an accepted address
    // must be opened exactly once.
    QCOMPARE(m_catcher.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

void TestAboutAndHelp::aboutRunEnds_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Close") << "close button";
    QTest::newRow("Escape") << "escape";
}

void TestAboutAndHelp::aboutRunEnds()
{
    QFETCH(QString, how);

    DialogAbout about;
    const int result = runModal(about, [&] {
        // The key goes to the dialog itself, where QDialog takes Escape as a rejection; the other
        // row falls to the button.
        if (how == QLatin1String("escape"))
            QTest::keyClick(&about, Qt::Key_Escape);
        else
            QTest::mouseClick(formChild<QPushButton>(about, QStringLiteral("pushButtonClose")), Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(about.isHidden());
}

void TestAboutAndHelp::helpPagesInOrder()
{
    DialogHelpCenter help;
    auto *toolBox = formChild<QToolBox>(help, QStringLiteral("toolBox"));
    QStringList titles;
    for (int i = 0; i < toolBox->count(); ++i)
        titles.append(toolBox->itemText(i));
    QCOMPARE(titles, (QStringList{"Why \"Update Failed\"?", "Why rank results are inaccurate?", "Why my data all gone?",
                                  "What is \"Dif\"", "How to import extra data from CSV file", "Other FAQs:"}));
    QCOMPARE(toolBox->currentIndex(), 0);
    QCOMPARE(toolBox->currentWidget()->objectName(), QStringLiteral("page"));
    QCOMPARE(help.windowTitle(), QStringLiteral("Help Center"));
    QVERIFY(!help.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    // The legend of the lights, each with its picture.
    QCOMPARE(formChild<QGroupBox>(help, QStringLiteral("groupBoxKeywordUpdateState"))->title(),
             QStringLiteral("Keyword Update Status"));
    // std::pair turns the literals into plain pointers, so the three entries share one type
    // although their texts differ in length.
    for (const auto &[picture, text] : {std::pair{"lblBulbGreenImg", "Keywords updated on current date"},
                                        std::pair{"lblBulbYellowImg", "Keywords partially updated on current date"},
                                        std::pair{"lblBulbRedImg", "Keywords not updated on current date"}}) {
        QVERIFY2(!formChild<QLabel>(help, QLatin1String(picture))->pixmap().isNull(), picture);
        // The text label is named after its picture without the ending: "lblBulbGreenImg" gives
        // "lblBulbGreen".
        const QString textLabel = QString::fromLatin1(picture).remove(QStringLiteral("Img"));
        QCOMPARE(formChild<QLabel>(help, textLabel)->text(), QLatin1String(text));
    }

    // Written for this platform: where the data lives, no Windows tools.
    const QString all = formChild<QTextBrowser>(help, QStringLiteral("textBrowser"))->toPlainText() +
                        formChild<QTextBrowser>(help, QStringLiteral("textBrowser_3"))->toPlainText();
    QVERIFY(all.contains(QLatin1String("~/.local/share/Pollwick/data.db")));
    for (const char *word : {"Task Manager", "VirtualStore", "Run as administrator", "Windows"})
        QVERIFY2(!all.contains(QLatin1String(word)), word);
}

void TestAboutAndHelp::helpLinksOpenInTheBrowser_data()
{
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QString>("address");

    QTest::newRow("how to fix") << "textBrowser"
                                << "How to fix:"
                                << "https://pollwick.example.org/help/update-failed";
    QTest::newRow("first article") << "textBrowser_2"
                                   << "Why rankings differ"
                                   << "https://pollwick.example.org/articles/why-rankings-differ";
    QTest::newRow("second article") << "textBrowser_2"
                                    << "How to check search rankings"
                                    << "https://pollwick.example.org/articles/checking-rankings";
}

void TestAboutAndHelp::helpLinksOpenInTheBrowser()
{
    QFETCH(QString, browser);
    QFETCH(QString, linkText);
    QFETCH(QString, address);

    DialogHelpCenter help;
    help.resize(700, 602);
    auto *toolBox = formChild<QToolBox>(help, QStringLiteral("toolBox"));
    auto *text = formChild<QTextBrowser>(help, browser);
    // The tool box shows one page at a time, and a click needs the browser to be on screen. The
    // browser's direct parent has to be the page itself for this to work.
    toolBox->setCurrentWidget(text->parentWidget());
    // Checked before the click, so that a wrong address is told apart from a click that missed.
    QVERIFY(links(text).contains(address));

    const int result = runModal(help, [&] {
        clickLink(text, linkText);
        // The page stays as it was, and so does the window.
        QVERIFY(help.isVisible());
        // The page was set as text and has no source. Had the browser followed the link itself,
        // the source would now be its address.
        QVERIFY(text->source().isEmpty());
        help.reject();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl(address)});
}

void TestAboutAndHelp::helpAddressIsTextNotMarkup()
{
    // The address comes from the settings file: its quote, angle brackets and
    // ampersand stay in the link and add nothing to the page.
    const QString address = QStringLiteral("https://pollwick.example.org/help?a=\"b\"&c=<i>d</i>&amp;");
    ProgramOptions::instance()->setUpdateFailedHelpUrl(address);
    DialogHelpCenter help;
    help.resize(700, 602);
    auto *text = formChild<QTextBrowser>(help, QStringLiteral("textBrowser"));
    // Comparing the full list also shows that the address brought no second link with it. Its
    // closing "&amp;" must come back as those five characters, not as a lone ampersand.
    QCOMPARE(links(text), QStringList{address});
    const QString plain = text->toPlainText();
    QVERIFY(plain.contains(QLatin1String("How to fix:")));
    // With a raw quote the link would end after "a=", and the rest, such as the "d" and the
    // ampersand after it, would spill into the visible text.
    QVERIFY2(!plain.contains(QLatin1String("b\"")) && !plain.contains(QLatin1String("d&")), qPrintable(plain));

    const int result = runModal(help, [&] {
        clickLink(text, QStringLiteral("How to fix:"));
        help.reject();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(m_catcher.opened, QList<QUrl>{QUrl(address)});
}

void TestAboutAndHelp::helpRunEnds_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("Close") << "close button";
    QTest::newRow("Escape") << "escape";
    // Closing a visible QDialog goes through reject(), so this row expects the same result as the
    // other two.
    QTest::newRow("window closed") << "close";
}

void TestAboutAndHelp::helpRunEnds()
{
    QFETCH(QString, how);

    DialogHelpCenter help;
    const int result = runModal(help, [&] {
        if (how == QLatin1String("escape"))
            QTest::keyClick(&help, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            help.close();
        else
            formChild<QDialogButtonBox>(help, QStringLiteral("buttonBox"))->button(QDialogButtonBox::Close)->click();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(help.isHidden());
}

void TestAboutAndHelp::aboutFocusesItsCloseButton()
{
    DialogAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    auto *close = formChild<QPushButton>(about, QStringLiteral("pushButtonClose"));
    // focusWidget() names the child that would have the focus, so this holds even if the desktop
    // does not make the window active.
    QCOMPARE(about.focusWidget(), close);
    QVERIFY(close->isDefault());
}

void TestAboutAndHelp::helpAnswersUseOneFont()
{
    DialogHelpCenter help;
    QSet<QString> families;
    for (const QTextBrowser *browser : help.findChildren<QTextBrowser *>()) {
        for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it)
                families.insert(it.fragment().charFormat().font().family());
        }
    }
    // A page whose markup names its own font would add a second family. An empty set, from pages
    // without text, fails as well.
    QCOMPARE(families.size(), 1);
}

void TestAboutAndHelp::renderWindows()
{
    // As the program shows them: with its style sheet.
    qApp->setStyleSheet(Startup::readStyleSheet(ProgramOptions::instance()->getStyleFile()));
    // The style sheet belongs to the whole application, so it is taken off again even when a check
    // below fails.
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    // A failed check inside leaves only the lambda: the test fails, yet the remaining pictures are
    // still written.
    const auto save = [](QWidget &window, const QString &name) {
        // Layouts and scroll bars settle through posted events.
        QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        // The picture is in device pixels: at a ratio of 2, a window 225 high gives an image 450
        // high.
        QCOMPARE(image.size(), window.size() * image.devicePixelRatio());
        QVERIFY(image.save(QDir::current().absoluteFilePath(QStringLiteral("tst_aboutandhelp_%1.png").arg(name))));
    };

    DialogAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    save(about, QStringLiteral("about"));
    formChild<QToolButton>(about, QStringLiteral("toolButtonCredits"))->click();
    save(about, QStringLiteral("about_credits"));
    // An open popup takes the mouse and keyboard input of the application, so it is hidden before
    // the next window is shown.
    about.hide();

    DialogHelpCenter help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    auto *toolBox = formChild<QToolBox>(help, QStringLiteral("toolBox"));
    for (int page = 0; page < toolBox->count(); ++page) {
        toolBox->setCurrentIndex(page);
        // The pages are numbered from 0, so the six of them give help0 to help5.
        save(help, QStringLiteral("help%1").arg(page));
    }
}

QTEST_MAIN(TestAboutAndHelp)
#include "tst_aboutandhelp.moc"

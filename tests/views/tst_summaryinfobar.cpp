// The bar above the summary table: its period label and menu, the custom
// period input, the news link and the buttons that only report.
#include "settings/ProgramOptions.h"
#include "support/DialogAnswerer.h"
#include "support/TestEnvironment.h"
#include "support/UrlCatcher.h"
#include "views/SummaryInfoBar.h"

#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QUrl>

#include <memory>

namespace {

// A language pack that renames the period entries.
class RenamingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        if (qstrcmp(context, "SummaryInfoBar") != 0)
            return QString();
        const QByteArray text(sourceText);
        if (text == "Default(Last Update)")
            return QStringLiteral("Seit dem letzten Mal");
        if (text == "7 Days")
            return QStringLiteral("Sieben Tage");
        if (text == "30 Days")
            return QStringLiteral("30天");
        if (text == "Customize Days")
            return QStringLiteral("Eigene Tage");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

QPushButton *periodButton(SummaryInfoBar &bar)
{
    return bar.findChild<QPushButton *>(QStringLiteral("pushButtonCustomizeDifDays"));
}

QAction *periodEntry(SummaryInfoBar &bar, int index)
{
    QList<QAction *> entries;
    for (QAction *action : periodButton(bar)->menu()->actions()) {
        if (!action->isSeparator())
            entries.append(action);
    }
    return entries.value(index);
}

} // namespace

class TestSummaryInfoBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startLabel_data();
    void startLabel();
    void periodEntries_data();
    void periodEntries();
    void renamedEntriesKeepTheirPeriods();
    void customPeriod_data();
    void customPeriod();
    void newsLink_data();
    void newsLink();
    void newsShownOnlyWithNews_data();
    void newsShownOnlyWithNews();
    void newsHeadlineShowsAsWritten();
    void buttonsOnlyReport();
    void picture();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TestSummaryInfoBar::init()
{
    m_env = std::make_unique<TestEnvironment>();
    ProgramOptions::instance()->load();
    // No news is fetched in tests.
    ProgramOptions::instance()->setNewsUrl(QString());
}

void TestSummaryInfoBar::cleanup()
{
    m_env.reset();
}

void TestSummaryInfoBar::startLabel_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("label");

    QTest::newRow("since the last update") << -1 << "dif: Default(Last Update)";
    QTest::newRow("seven days") << 7 << "dif: 7 day(s) ago";
    QTest::newRow("a stored 0") << 0 << "dif: 0 day(s) ago";
}

void TestSummaryInfoBar::startLabel()
{
    QFETCH(int, stored);
    QFETCH(QString, label);

    ProgramOptions::instance()->setCustomizedDifDays(stored);
    SummaryInfoBar bar;
    QCOMPARE(periodButton(bar)->text(), label);
}

void TestSummaryInfoBar::periodEntries_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("days");

    QTest::newRow("default") << 0 << "dif: Default(Last Update)" << -1;
    QTest::newRow("7 days") << 1 << "dif: 7 Days ago" << 7;
    QTest::newRow("30 days") << 2 << "dif: 30 Days ago" << 30;
}

void TestSummaryInfoBar::periodEntries()
{
    QFETCH(int, entry);
    QFETCH(QString, label);
    QFETCH(int, days);

    ProgramOptions::instance()->setCustomizedDifDays(45);
    SummaryInfoBar bar;
    QSignalSpy changed(&bar, &SummaryInfoBar::difChanged);
    QCOMPARE(periodButton(bar)->menu()->actions().size(), 5);
    periodEntry(bar, entry)->trigger();
    QCOMPARE(periodButton(bar)->text(), label);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.constFirst().constFirst().toInt(), days);
    // The bar never stores the period itself.
    QCOMPARE(ProgramOptions::instance()->getCustomizedDifDays(), 45);
}

void TestSummaryInfoBar::renamedEntriesKeepTheirPeriods()
{
    RenamingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    SummaryInfoBar bar;
    QSignalSpy changed(&bar, &SummaryInfoBar::difChanged);
    DialogAnswerer answerer([](QDialog *dialog) {
        static_cast<QInputDialog *>(dialog)->setIntValue(12);
        return int(QDialog::Accepted);
    });
    for (int entry = 0; entry < 4; ++entry)
        periodEntry(bar, entry)->trigger();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(periodEntry(bar, 1)->text(), QStringLiteral("Sieben Tage"));
    QList<int> days;
    for (const QList<QVariant> &signal : std::as_const(changed))
        days.append(signal.constFirst().toInt());
    QCOMPARE(days, (QList<int>{-1, 7, 30, 12}));
    // Only the renamed custom entry asked for a number.
    QCOMPARE(answerer.dialogs(), QStringList{QStringLiteral("QInputDialog")});
}

void TestSummaryInfoBar::customPeriod_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("entered");
    QTest::addColumn<int>("shownAtFirst");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("days");

    QTest::newRow("45 entered") << 7 << true << 45 << 7 << "dif: 45 days ago" << 45;
    QTest::newRow("cancelled keeps the stored period") << 7 << false << 45 << 7 << "dif: 7 day(s) ago" << 7;
    QTest::newRow("since the last update starts at 1") << -1 << true << 3 << 1 << "dif: 3 days ago" << 3;
    QTest::newRow("above the range is held at 365") << 7 << true << 400 << 7 << "dif: 365 days ago" << 365;
}

void TestSummaryInfoBar::customPeriod()
{
    QFETCH(int, stored);
    QFETCH(bool, accept);
    QFETCH(int, entered);
    QFETCH(int, shownAtFirst);
    QFETCH(QString, label);
    QFETCH(int, days);

    ProgramOptions::instance()->setCustomizedDifDays(stored);
    SummaryInfoBar bar;
    QSignalSpy changed(&bar, &SummaryInfoBar::difChanged);
    int shown = 0;
    int minimum = 0;
    int maximum = 0;
    QString title;
    DialogAnswerer answerer([&](QDialog *dialog) -> int {
        auto *input = static_cast<QInputDialog *>(dialog);
        shown = input->intValue();
        title = input->windowTitle();
        minimum = input->intMinimum();
        maximum = input->intMaximum();
        input->setIntValue(entered);
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    periodEntry(bar, 3)->trigger();
    QCOMPARE(title, QStringLiteral("Customize Dif Days"));
    QCOMPARE(minimum, 1);
    QCOMPARE(maximum, 365);
    QCOMPARE(shown, shownAtFirst);
    QCOMPARE(periodButton(bar)->text(), label);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.constFirst().constFirst().toInt(), days);
}

void TestSummaryInfoBar::newsLink_data()
{
    QTest::addColumn<bool>("arrived");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("opened");

    QTest::newRow("before any news") << false << ""
                                     << "";
    QTest::newRow("web link") << true << "https://pollwick.example.org/news?id=3"
                              << "https://pollwick.example.org/news?id=3";
    QTest::newRow("local file") << true << "file:///etc/passwd"
                                << "";
    QTest::newRow("script") << true << "javascript:alert(1)"
                            << "";
    QTest::newRow("no host") << true << "http://"
                             << "";
    QTest::newRow("not an address") << true << "http://exa mple.org/"
                                    << "";
}

void TestSummaryInfoBar::newsLink()
{
    QFETCH(bool, arrived);
    QFETCH(QString, link);
    QFETCH(QString, opened);

    UrlCatcher catcher;
    SummaryInfoBar bar;
    auto *news = bar.findChild<QPushButton *>(QStringLiteral("btnNews"));
    QCOMPARE(news->text(), QStringLiteral("News"));
    if (arrived) {
        bar.slotShowNews(QStringLiteral("<b>Pollwick 4</b> is out"), link);
        QCOMPARE(news->text(), QStringLiteral("<b>Pollwick 4</b> is out"));
    }
    // Before any news the button is hidden; a click from code opens nothing.
    if (arrived)
        QTest::mouseClick(news, Qt::LeftButton);
    else
        news->click();
    QCOMPARE(catcher.opened.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(catcher.opened.constFirst(), QUrl(opened));
}

void TestSummaryInfoBar::newsShownOnlyWithNews_data()
{
    QTest::addColumn<QStringList>("titles"); // headlines that arrive, in turn
    QTest::addColumn<bool>("shown");

    QTest::newRow("no news yet") << QStringList{} << false;
    QTest::newRow("a headline") << QStringList{QStringLiteral("Pollwick 4 is out")} << true;
    QTest::newRow("an empty headline") << QStringList{QStringLiteral(" ")} << false;
    QTest::newRow("a headline, then an empty one")
        << QStringList{QStringLiteral("Pollwick 4 is out"), QString()} << false;
}

void TestSummaryInfoBar::newsShownOnlyWithNews()
{
    QFETCH(QStringList, titles);
    QFETCH(bool, shown);

    SummaryInfoBar bar;
    bar.show();
    for (const QString &title : titles)
        bar.slotShowNews(title, QStringLiteral("https://pollwick.example.org/"));
    QCOMPARE(bar.findChild<QPushButton *>(QStringLiteral("btnNews"))->isVisible(), shown);
}

void TestSummaryInfoBar::newsHeadlineShowsAsWritten()
{
    // A button reads "&" as the mark of a shortcut letter.
    const QString headline = QStringLiteral("Rank & File: Pollwick 4 is out");
    SummaryInfoBar bar;
    bar.slotShowNews(headline, QStringLiteral("https://pollwick.example.org/"));
    auto *news = bar.findChild<QPushButton *>(QStringLiteral("btnNews"));
    QCOMPARE(QAccessible::queryAccessibleInterface(news)->text(QAccessible::Name), headline);
}

void TestSummaryInfoBar::buttonsOnlyReport()
{
    ProgramOptions::instance()->setCustomizedDifDays(7);
    SummaryInfoBar bar;
    QSignalSpy refresh(&bar, &SummaryInfoBar::needRefreshData);
    QSignalSpy print(&bar, &SummaryInfoBar::quickPrint);
    QSignalSpy changed(&bar, &SummaryInfoBar::difChanged);
    DialogAnswerer answerer;

    QTest::mouseClick(bar.findChild<QPushButton *>(QStringLiteral("pushButtonRefreshData")), Qt::LeftButton);
    QTest::mouseClick(bar.findChild<QWidget *>(QStringLiteral("toolButtonQuickPrintProfile")), Qt::LeftButton);
    QTest::mouseClick(bar.findChild<QPushButton *>(QStringLiteral("pushButtonHelpCenter")), Qt::LeftButton);
    QCOMPARE(refresh.count(), 1);
    QCOMPARE(print.count(), 1);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(answerer.dialogs(), QStringList{QStringLiteral("DialogHelpCenter")});
    QCOMPARE(periodButton(bar)->text(), QStringLiteral("dif: 7 day(s) ago"));
}

void TestSummaryInfoBar::picture()
{
    SummaryInfoBar bar;
    bar.slotShowNews(QStringLiteral("Pollwick 4 is out"), QStringLiteral("https://pollwick.example.org/"));
    bar.resize(640, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QImage image = bar.grab().toImage();
    QVERIFY(image.save(QStringLiteral("tst_summaryinfobar.png")));
}

QTEST_MAIN(TestSummaryInfoBar)
#include "tst_summaryinfobar.moc"

#include "dialogs/DialogCompareRank.h"
#include "dialogs/RangeButtonStyles.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/ChartLines.h"
#include "support/FormChild.h"
#include "support/LongTexts.h"
#include "support/RankDbFixture.h"
#include "views/ChartEngineColor.h"
#include "views/ChartScene.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEngine>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString kShop = QStringLiteral("http://shop.example/");
const QString kBooks = QStringLiteral("http://books.example/");
const QString kHats = QStringLiteral("http://hats.example/");
const QString kEmpty = QStringLiteral("http://empty.example/");
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");
const QDate kToday(2024, 3, 31);

const char *const kButtons[] = {"toolButtonSevenDays", "toolButtonOneMonth", "toolButtonThreeMonths",
                                "toolButtonSixMonths", "toolButtonOneYear"};

QStringList textsOf(const QListWidget *list, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->data(role).toString();
    return texts;
}

QStringList highlighted(const DialogCompareRank &dialog)
{
    QStringList names;
    for (const char *name : kButtons) {
        if (formChild<QToolButton>(dialog, name)->styleSheet() == rangeButtonHighlightStyle())
            names << QLatin1String(name);
    }
    return names;
}

QStringList visibleLines(const DialogCompareRank &dialog)
{
    return visibleLineEntries(dialog.chartScene());
}

// The texts a painter draws, and where: what an item shows, read back as it
// was painted.
class PaintedTexts final : public QPaintDevice
{
public:
    struct Text
    {
        QPointF at; // the start of its baseline
        QString text;
        qreal width;
    };

    QList<Text> texts() const { return m_engine.texts; }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 1000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1;
        }
    }

private:
    struct Engine final : QPaintEngine
    {
        QList<Text> texts;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            texts.append({at, item.text(), item.width()});
        }
        Type type() const override { return User; }
    };
    mutable Engine m_engine;
};

// Types the text as a user would: every edit compares.
void type(DialogCompareRank &dialog, const QString &text)
{
    auto *edit = formChild<QLineEdit>(dialog, "lineEditManuallyEnter");
    edit->clear();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestCompareRank : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesCommonToAllInTheFirstOrder();
    void refusals_data();
    void refusals();
    void profileWithoutKeywordsKeepsTheChart();
    void periods();
    void unknownDefaultPeriodIsOneMonth();
    void entryChoiceReducesTheChart();
    void datesKeepApart();
    void longAddressKeepsItsEntryInTheLegend();
    void rendered();

private:
    std::unique_ptr<DatedRankDbFixture> m_db;
};

void TestCompareRank::init()
{
    m_db = std::make_unique<DatedRankDbFixture>(kToday);
    QVERIFY(m_db->addProfile(kShop, {kGoogle, kBing, kYahoo}, {"shoes", "solo", "<i>tag</i>"}));
    QVERIFY(m_db->addProfile(kBooks, {kBing, kGoogle}, {"shoes", "novel"}));
    QVERIFY(m_db->addProfile(kHats, {kGoogle, kBing}, {"shoes", "novel", "<i>tag</i>"}));
    QVERIFY(m_db->addProfile(kEmpty, {kGoogle}, {}));
    for (const QString &url : {kShop, kBooks, kHats}) {
        for (const QString &entry : {kGoogle, kBing}) {
            QVERIFY(m_db->addRankRow(url, "shoes", entry, "2024-03-30 10:00:00", 4));
            QVERIFY(m_db->addRankRow(url, "shoes", entry, "2024-01-15 10:00:00", 9));
        }
    }
}

void TestCompareRank::cleanup()
{
    m_db.reset();
}

void TestCompareRank::entriesCommonToAllInTheFirstOrder()
{
    DialogCompareRank dialog;
    // The first keyword of the first profile, compared at once.
    QCOMPARE(formChild<QLabel>(dialog, "lblKeywordSelected")->text(), "<b>shoes</b>");
    QCOMPARE(textsOf(formChild<QListWidget>(dialog, "listWidgetProfiles")), (QStringList{kShop, kBooks, kHats}));
    auto *entries = formChild<QListWidget>(dialog, "listWidgetSEs");
    // Yahoo is only the first profile's.
    QCOMPARE(textsOf(entries), (QStringList{"All", "google.com (en)", "bing.com (en)"}));
    QCOMPARE(textsOf(entries, Qt::UserRole), (QStringList{"All", kGoogle, kBing}));
    QVERIFY(entries->item(0)->icon().isNull());
    QVERIFY(!entries->item(1)->icon().isNull());
    // A line per profile and entry.
    QCOMPARE(visibleLines(dialog), (QStringList{kBing, kBing, kBing, kGoogle, kGoogle, kGoogle}));

    // Books holds "novel" first: its order, whichever profile was chosen.
    type(dialog, "novel");
    QCOMPARE(textsOf(formChild<QListWidget>(dialog, "listWidgetProfiles")), (QStringList{kBooks, kHats}));
    QCOMPARE(textsOf(entries, Qt::UserRole), (QStringList{"All", kBing, kGoogle}));
    QCOMPARE(DialogCompareRank::commonEntries({kBooks, kShop}), (QStringList{kBing, kGoogle}));
    QCOMPARE(DialogCompareRank::commonEntries({kShop, kEmpty}), QStringList{kGoogle});
    QCOMPARE(DialogCompareRank::commonEntries({}), QStringList{});
}

void TestCompareRank::refusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("label");

    QTest::newRow("held by one profile") << "solo"
                                         << "Keyword \"<b>solo</b>\" does not appear in more that 2 profiles";
    QTest::newRow("other letter case") << "Shoes"
                                       << "Keyword \"<b>Shoes</b>\" does not appear in more that 2 profiles";
    QTest::newRow("surrounding blanks") << " shoes "
                                        << "Keyword \"<b> shoes </b>\" does not appear in more that 2 profiles";
    QTest::newRow("markup, held by none") << "<b>x"
                                          << "Keyword \"<b>&lt;b&gt;x</b>\" does not appear in more that 2 profiles";
    QTest::newRow("markup, held by two") << "<i>tag</i>"
                                         << "<b>&lt;i&gt;tag&lt;/i&gt;</b>";
}

void TestCompareRank::refusals()
{
    QFETCH(QString, typed);
    QFETCH(QString, label);

    DialogCompareRank dialog;
    const int lines = dialog.chartScene()->lines().size();
    type(dialog, typed);
    QCOMPARE(formChild<QLabel>(dialog, "lblKeywordSelected")->text(), label);
    const bool compared = !label.startsWith("Keyword");
    QCOMPARE(formChild<QListWidget>(dialog, "listWidgetProfiles")->count(), compared ? 2 : 0);
    QCOMPARE(formChild<QListWidget>(dialog, "listWidgetSEs")->count(), compared ? 3 : 0);
    if (!compared)
        QCOMPARE(dialog.chartScene()->lines().size(), lines);
}

void TestCompareRank::profileWithoutKeywordsKeepsTheChart()
{
    DialogCompareRank dialog;
    const int lines = dialog.chartScene()->lines().size();
    QVERIFY(lines > 0);
    auto *profiles = formChild<QComboBox>(dialog, "comboBoxProfile");
    profiles->setCurrentIndex(profiles->findText(kEmpty));
    QCOMPARE(formChild<QComboBox>(dialog, "comboBoxKeyword")->count(), 0);
    QCOMPARE(formChild<QLabel>(dialog, "lblKeywordSelected")->text(),
             "Keyword \"<b></b>\" does not appear in more that 2 profiles");
    QCOMPARE(dialog.chartScene()->lines().size(), lines);
}

void TestCompareRank::periods()
{
    DialogCompareRank dialog;
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonOneMonth"});
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2024, 2, 29));
    QCOMPARE(dialog.chartScene()->toDate(), kToday);
    // Only the late check lies in the month.
    QCOMPARE(dialog.chartScene()->lines().size(), 6);

    formChild<QToolButton>(dialog, "toolButtonOneYear")->click();
    formChild<QToolButton>(dialog, "toolButtonThreeMonths")->click();
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonThreeMonths"});
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2023, 12, 31));
    formChild<QToolButton>(dialog, "toolButtonSevenDays")->click();
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2024, 3, 25));

    // Refused: no button is highlighted, yet the period is kept for the next.
    type(dialog, "solo");
    formChild<QToolButton>(dialog, "toolButtonSixMonths")->click();
    QCOMPARE(highlighted(dialog), QStringList{});
    QCOMPARE(dialog.period(), 3);
    type(dialog, "novel");
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonSixMonths"});
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2023, 9, 30));
}

void TestCompareRank::unknownDefaultPeriodIsOneMonth()
{
    ProgramOptions::instance()->setDefaultDateRange(7);
    DialogCompareRank dialog;
    QCOMPARE(highlighted(dialog), QStringList{"toolButtonOneMonth"});
    QCOMPARE(dialog.chartScene()->fromDate(), QDate(2024, 2, 29));
}

void TestCompareRank::entryChoiceReducesTheChart()
{
    DialogCompareRank dialog;
    auto *entries = formChild<QListWidget>(dialog, "listWidgetSEs");
    entries->setCurrentRow(2);
    QCOMPARE(visibleLines(dialog), (QStringList{kBing, kBing, kBing}));
    entries->setCurrentRow(0);
    QCOMPARE(visibleLines(dialog).size(), 6);
    entries->setCurrentRow(1);
    // A new comparison forgets the chosen entry.
    formChild<QToolButton>(dialog, "toolButtonOneYear")->click();
    QCOMPARE(entries->currentRow(), -1);
    QCOMPARE(visibleLines(dialog).size(), 6);
}

// The chart labels Mondays whatever the period: over months they are thinned.
void TestCompareRank::datesKeepApart()
{
    DialogCompareRank dialog;
    dialog.resize(1006, 620);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (const char *button : {"toolButtonThreeMonths", "toolButtonOneYear"}) {
        formChild<QToolButton>(dialog, button)->click();
        const ChartScene *scene = dialog.chartScene();
        QVERIFY2(scene->sceneSize().width() > 600, button);
        QVERIFY2(!scene->dateTextDays().isEmpty(), button);
        const QStringList faults = crowdedDates(scene);
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QLatin1String(button) + QLatin1Char('\n') + faults.join(QLatin1Char('\n'))));
    }
}

void TestCompareRank::longAddressKeepsItsEntryInTheLegend()
{
    const QString url = LongTexts::veryLongAddress();
    QVERIFY(m_db->addProfile(url, {kGoogle}, {"shoes"}));
    QVERIFY(m_db->addRankRow(url, "shoes", kGoogle, "2024-03-30 10:00:00", 7));
    DialogCompareRank dialog;
    dialog.resize(1006, 620);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const ChartScene *scene = dialog.chartScene();
    ChartEngineColor *legend = scene->legend();
    QVERIFY(legend && legend->isVisible());

    PaintedTexts painted;
    {
        QPainter painter(&painted);
        legend->paint(&painter, nullptr, nullptr);
    }
    QStringList shown;
    for (const PaintedTexts::Text &text : painted.texts()) {
        shown << text.text;
        // Every entry inside the chart, none running past its right edge.
        QVERIFY2(legend->pos().x() + text.at.x() + text.width <= scene->sceneSize().width(), qPrintable(text.text));
    }
    // The long address gives way, around "…"; the entry it is on stays whole.
    const auto longEntry = std::find_if(shown.cbegin(), shown.cend(), [](const QString &text) {
        return text.startsWith(QLatin1String("https://www.outdoor-gear")) &&
               text.endsWith(QLatin1String("(Google_USA_English)"));
    });
    QVERIFY2(longEntry != shown.cend(), qPrintable(shown.join(QLatin1Char('\n'))));
    QVERIFY(longEntry->contains(QChar(0x2026)));
    QVERIFY(shown.contains(kShop + QStringLiteral("(Google_USA_English)")));
    // Named whole where it is pointed at.
    QVERIFY(legend->toolTip().contains(url.toHtmlEscaped()));
}

void TestCompareRank::rendered()
{
    DialogCompareRank dialog;
    dialog.resize(1006, 620);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    formChild<QToolButton>(dialog, "toolButtonThreeMonths")->click();
    QVERIFY(dialog.grab().save(QDir::current().absoluteFilePath(QStringLiteral("tst_comparerank.png"))));
}

QTEST_MAIN(TestCompareRank)
#include "tst_comparerank.moc"

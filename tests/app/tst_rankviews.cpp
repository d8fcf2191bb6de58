// The main window's rank views on a generated rank database: which view the
// tree's selection draws, the summary table's columns, cells and rebuilds,
// the keyword view's detail table and its links, the period buttons, the View
// switches, the scope actions and the editing of extra information.
#include "app/MainWindow.h"
#include "catalogue/CatalogueLookups.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/DialogAnswerer.h"
#include "support/LongTexts.h"
#include "support/TestScreens.h"
#include "support/UpdateRunHarness.h"
#include "support/UrlCatcher.h"
#include "support/WidgetTexts.h"
#include "views/ChartScene.h"
#include "views/ElidedLabel.h"
#include "views/KeywordLine.h"
#include "views/KeywordsSummaryTable.h"
#include "views/RankTableWidget.h"
#include "views/SummaryInfoBar.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Two profiles of three keywords on Google, Bing and Yahoo (USA), checked
// daily up to 2024-06-30. Keyword 0 is in the group "Brand" (its own entry
// list: Yahoo, Bing), keyword 1 in "Generic" (no list of its own).
const RankFixtureGenerator::Size kSize{2, 3, 3, 4, 2, 2};
// Names holding "&", as an address's query and a keyword do.
const QString kQueryUrl = QStringLiteral("www.site0.example.com/?lang=en&ref=news");
// Holds one "&" between spaces, so a label that read it as a shortcut mark would show the text
// without it.
const QString kAndKeyword = QStringLiteral("salt & pepper");
// An entry is the engine's name, then "_", then the area as country and language. The first "_" is
// the dividing one: "Google_USA_English" is the engine "Google" with the area "USA_English".
const QString kGoogle = QStringLiteral("Google_USA_English");
const QString kBing = QStringLiteral("Bing_USA_English");
const QString kYahoo = QStringLiteral("Yahoo_USA_English");

QString url(int p)
{
    return RankFixtureGenerator::profileUrl(p);
}

QString keyword(int p, int k)
{
    return RankFixtureGenerator::keywordText(p, k);
}

// The statements that give profile 0 another address, and keyword 0-1
// another text, in every table that names them.
QStringList renamed(const QString &profile, const QString &keywordText = QString())
{
    // The new names go into the SQL unescaped, so a name holding a single quote would end the
    // string early. With no keyword text given, just the address changes.
    QStringList statements;
    // All four values go in through a single arg() call, which does not scan inserted text again.
    // An address that itself holds "%1" or "%2F" therefore reaches the statement as it is.
    const auto rename = [&statements](const char *table, const char *column, const QString &to, const QString &from) {
        statements << QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %2 = '%4'")
                          .arg(QLatin1String(table), QLatin1String(column), to, from);
    };
    // The keywords table holds the profile's address in pro_id where the others call it pro_url. A
    // table left out would keep rows under the old address, and they would no longer belong to the
    // profile.
    for (const auto &[table, column] : {std::pair{"projects", "pro_url"},
                                        {"keywords", "pro_id"},
                                        {"engines", "pro_url"},
                                        {"groups", "pro_url"},
                                        {"note", "pro_url"}})
        rename(table, column, profile, url(0));
    // The results name their keyword by its text, so both tables change together; otherwise the
    // renamed keyword would open without its ranks.
    if (!keywordText.isEmpty()) {
        rename("keywords", "keyword_name", keywordText, keyword(0, 1));
        rename("engines", "keyword_id", keywordText, keyword(0, 1));
    }
    return statements;
}

// The window and its rank views, opened on the generated file after the
// statements in `prepare`.
class Views
{
public:
    // The default time is noon on the day of the newest generated checks, so unless a test passes
    // another time the results count as checked today.
    explicit Views(const QStringList &prepare = {}, const QDateTime &now = QDateTime(QDate(2024, 6, 30), QTime(12, 0)))
        : harness(now)
    {
        QVERIFY(harness.generate(kSize));
        // The statements run after the data is generated and before the window opens, so the
        // window loads the changed rows. A change made later through the database would not be in
        // what it has already read.
        for (const QString &statement : prepare)
            QVERIFY2(harness.db().exec(statement), qPrintable(statement));
        ProgramOptions::instance()->setNewsUrl(QString());
        ProgramOptions::instance()->save();
        window = &harness.open();
        window->resize(1000, 700);
        table = window->findChild<KeywordsSummaryTable *>();
        // The tests read the summary through its model instead of the painted cells, so they can
        // check texts and icons without showing the window.
        model = qobject_cast<QStandardItemModel *>(table->model());
        detail = window->findChild<RankTableWidget *>(QStringLiteral("tableWidgetDetail"));
        graph = window->findChild<QFrame *>(QStringLiteral("graphFrame"));
        scene = window->findChild<ChartScene *>();
        tree = harness.tree();
    }

    // A tree item by its path: a number is a child's row, other text a
    // child's text.
    QTreeWidgetItem *item(const QString &path) const
    {
        // The first part of a path is taken as a top-level row, the later ones as a row or a text.
        // "0/Brand/1" is the second keyword of the group "Brand" in the first profile. A part that
        // matches nothing ends the search with null.
        QTreeWidgetItem *found = nullptr;
        for (const QString &part : path.split(QLatin1Char('/'))) {
            bool number = false;
            const int row = part.toInt(&number);
            if (!found) {
                found = tree->topLevelItem(row);
            } else if (number) {
                found = found->child(row);
            } else {
                // The first child with the text wins. A child whose own text is a plain number
                // can't be named this way, since such a part is read as a row.
                QTreeWidgetItem *child = nullptr;
                for (int i = 0; i < found->childCount() && !child; ++i) {
                    if (found->child(i)->text(0) == part)
                        child = found->child(i);
                }
                found = child;
            }
            if (!found)
                return nullptr;
        }
        return found;
    }
    // Selecting is how the tests switch views: the window reacts to the tree's new current item. A
    // path that doesn't exist fails the test with the path as its message, but returns from this
    // method alone.
    void select(const QString &path) const
    {
        QTreeWidgetItem *target = item(path);
        QVERIFY2(target, qPrintable(path));
        tree->setCurrentItem(target);
    }
    // Switches group view over rather than on, so a second call goes back to keywords directly
    // under their profile.
    void groupView() { harness.action("actionKeywords_In_Group")->trigger(); }

    // A column without a header item reads "?", so a header that was not set shows up in a
    // comparison instead of passing as an empty text.
    QStringList headers() const
    {
        QStringList texts;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QStandardItem *header = model->horizontalHeaderItem(column);
            texts.append(header ? header->text() : QStringLiteral("?"));
        }
        return texts;
    }
    // Gives the first match, or -1. "dif" and "Best" occur once per entry, so tests reach them by
    // offset from the engine's own column: +1 for dif and, when shown, +2 for Best.
    int column(const QString &header) const { return int(headers().indexOf(header)); }
    // The table can be sorted, so a keyword's row is looked up by its text each time rather than
    // taken from its place in the profile. Gives -1 when the keyword is not listed.
    int row(const QString &keywordText) const
    {
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == keywordText)
                return r;
        }
        return -1;
    }
    QString cell(const QString &keywordText, int column) const
    {
        const QStandardItem *found = model->item(row(keywordText), column);
        return found ? found->text() : QStringLiteral("<none>");
    }
    // Sorted here, so that comparing the keywords doesn't depend on the order the table shows them
    // in.
    QStringList keywordColumn() const
    {
        QStringList texts;
        for (int r = 0; r < model->rowCount(); ++r)
            texts.append(model->index(r, 0).data().toString());
        texts.sort();
        return texts;
    }
    // Keeps the order of the rows as shown, unlike keywordColumn(), because the order of the
    // detail table is itself checked.
    QStringList detailColumn(int column) const
    {
        QStringList texts;
        for (int r = 0; r < detail->rowCount(); ++r)
            texts.append(detail->item(r, column) ? detail->item(r, column)->text() : QString());
        return texts;
    }
    QString label(const char *name) const { return window->findChild<QLabel *>(QLatin1String(name))->text(); }
    // isVisibleTo() tells whether the table would show if the window did, so this works for tests
    // that never show the window. The summary and the chart's frame exclude each other, so both
    // are checked.
    bool summaryShown() const { return table->isVisibleTo(window) && graph->isHidden(); }

    UpdateRunHarness harness;
    // Plain pointers to widgets and a model of the opened window, set once in the constructor.
    // This class deletes none of them.
    MainWindow *window = nullptr;
    KeywordsSummaryTable *table = nullptr;
    QStandardItemModel *model = nullptr;
    RankTableWidget *detail = nullptr;
    QFrame *graph = nullptr;
    ChartScene *scene = nullptr;
    QTreeWidget *tree = nullptr;
};

// Sets the newest check of a keyword on an entry.
QString setNewest(int p, int k, const QString &entry, int rank, int previous,
                  const QString &url = QStringLiteral("http://www.site0.example.com/page"))
{
    // Times are compared as text, which works because year, month and day stand in falling order.
    // The generated checks end on 2024-06-30, so this condition meets the newest one. nup_rank is
    // the new rank and lup_rank the one before it; -1 stands for a failed check and 0 for not
    // found. The address is inserted after both ranks, so a "%" in it is not taken for a
    // placeholder.
    return QStringLiteral("UPDATE engines SET nup_rank = %1, lup_rank = %2, nup_url = '%3' WHERE pro_url = '%4' AND "
                          "keyword_id = '%5' AND engine_name = '%6' AND language = '%7' AND nup_time >= '2024-06-30'")
        .arg(rank)
        .arg(previous)
        .arg(url, RankFixtureGenerator::profileUrl(p), RankFixtureGenerator::keywordText(p, k),
             entry.section(QLatin1Char('_'), 0, 0), entry.section(QLatin1Char('_'), 1));
}

// Lays out what a change of size or view asked for.
void settle()
{
    // Laying out one widget can ask for the layout of another inside or around it, so a single
    // pass may leave sizes unfinished. The limit of six rounds keeps this from running on without
    // end.
    for (int layer = 0; layer < 6; ++layer) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

// What of the summary the keyword column hides: empty when it is narrower
// than the table and the first entry's rank column shows whole beside it.
QString hiddenRanks(const KeywordsSummaryTable *table)
{
    // The widths mean something only after the layout has settled; read earlier they could be
    // those of the size before.
    settle();
    const int view = table->viewport()->width();
    const int frozen = table->frozenView->width();
    const int left = table->columnViewportPosition(1);
    const int right = left + table->columnWidth(1);
    // The keyword column lies over the left of the table, so the first rank column is in view only
    // from the frozen width on. In a table 900 wide with a keyword column of 400, a rank column
    // from 400 to 500 passes, while one from 380 to 480 is partly covered and one from 850 to 950
    // is cut at the right.
    if (frozen < view && left >= frozen && right <= view)
        return {};
    // The text carries the measured numbers, so that a failing check prints them as its message.
    return QStringLiteral("table %1 wide, keyword column %2, first rank column from %3 to %4")
        .arg(view)
        .arg(frozen)
        .arg(left)
        .arg(right);
}

} // namespace

// Tests that need a window build their own Views, and with it a freshly generated database, so
// rows changed by one test do not reach the next. ProgramOptions is a single object for the whole
// program: a test that depends on an option sets it for itself. Functions ending in _data supply
// the rows for the test of the same name, which runs once per row.
class TestRankViews : public QObject
{
    Q_OBJECT

private slots:
    void summaryColumns_data();
    void summaryColumns();
    void summaryCells();
    void comparisonPeriod_data();
    void comparisonPeriod();
    void rebuilds();
    void groupSummaries();
    void groupEngineMode();
    void cellsUnderTheirEntries();
    void profileWithoutKeywords();
    void updatedToday_data();
    void updatedToday();
    void keywordView();
    void detailEmptyArea();
    void detailChange_data();
    void detailChange();
    void detailLinks_data();
    void detailLinks();
    void detailHeaderKeepsOrder();
    void noteChangeRedrawsOnce();
    void keywordFromSummary();
    void longKeywordsLeaveRanksInView_data();
    void longKeywordsLeaveRanksInView();
    void cutKeywordTipWithinTheScreen_data();
    void cutKeywordTipWithinTheScreen();
    void keywordColumnFollowsTheTable_data();
    void keywordColumnFollowsTheTable();
    void rangeStart_data();
    void rangeStart();
    void rangeButtons();
    void scopeActions();
    void extraInformation_data();
    void extraInformation();
    void extraInfoDoubleClicks();
    void extraInformationNotSaved_data();
    void extraInformationNotSaved();
    void summaryEditor_data();
    void summaryEditor();
    void badTexts();
    void namesInInputsShowAsTyped_data();
    void namesInInputsShowAsTyped();
    void encodedAddressInTheTitle();
    void pictures();
};

void TestRankViews::summaryColumns_data()
{
    QTest::addColumn<bool>("best");
    QTest::addColumn<bool>("extra");
    QTest::addColumn<QStringList>("headers");

    // The summary orders its columns by engine: Google, Yahoo, Bing. The keyword view's detail
    // table lists the same entries as Google, Bing, Yahoo, so the two orders must not be mixed up
    // in expectations.
    const QString google = engineDisplayName(kGoogle);
    const QString yahoo = engineDisplayName(kYahoo);
    const QString bing = engineDisplayName(kBing);
    QTest::newRow("plain") << false << false << QStringList{"Keywords", google, "dif", yahoo, "dif", bing, "dif"};
    QTest::newRow("best") << true << false
                          << QStringList{"Keywords", google, "dif", "Best", yahoo, "dif", "Best", bing, "dif", "Best"};
    QTest::newRow("extra info") << false << true
                                << QStringList{"Keywords", "Extra Info", google, "dif", yahoo, "dif", bing, "dif"};
    QTest::newRow("both") << true << true << QStringList{"Keywords", "Extra Info", google, "dif", "Best", yahoo,
                                                         "dif",      "Best",       bing,   "dif", "Best"};
}

void TestRankViews::summaryColumns()
{
    QFETCH(bool, best);
    QFETCH(bool, extra);
    QFETCH(QStringList, headers);

    Views views;
    // Watches the model for signals and indexes that contradict each other and reports them as
    // test failures. It has to be attached before the selection below, because that is what fills
    // the model.
    QAbstractItemModelTester tester(views.model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The switches are set while no summary has been chosen yet, so the first build has to honour
    // them. rebuilds() covers switching while a summary is shown.
    views.harness.action("actionShow_Hide_best_column")->setChecked(best);
    views.harness.action("actionShow_Hide_extra_info_column")->setChecked(extra);
    views.select(QStringLiteral("0"));
    QVERIFY(views.summaryShown());
    QCOMPARE(views.headers(), headers);
    QCOMPARE(views.keywordColumn(), (QStringList{keyword(0, 0), keyword(0, 1), keyword(0, 2)}));
    // Engine headers carry their engine's icon and are wide enough for it
    // beside their whole text; dif and Best columns are narrow.
    QVERIFY(!views.model->horizontalHeaderItem(extra ? 2 : 1)->icon().isNull());
    const QHeaderView *header = views.table->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const int icon = header->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, header);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Column 0 holds the keywords and is sized by other rules. For an engine column, with margins
    // of 4, an icon of 16 and a text 60 wide, at least 4 + 16 + 4 + 60 + 4 = 88 is needed; a
    // narrower one would cut the engine's name.
    for (int column = 1; column < headers.size(); ++column) {
        const QString text = headers.at(column);
        if (text == QLatin1String("dif") || text == QLatin1String("Best"))
            QCOMPARE(views.table->columnWidth(column), 35);
        else if (text != QLatin1String("Extra Info"))
            QVERIFY2(header->sectionSize(column) >= margin + icon + margin + metrics.horizontalAdvance(text) + margin,
                     qPrintable(text));
    }
    QVERIFY(views.table->isSortingEnabled());
    QCOMPARE(views.label("labelProKeywordInfo"), QStringLiteral("(<b>%1</b>-3) Profile Average Trends").arg(url(0)));
    QVERIFY(views.label("labelKeyCheckProcess").contains(QLatin1String(":greenElipse.png")));
    // The switches change the options object only.
    QCOMPARE(ProgramOptions::instance()->getIsShowBestColumnInSummaryTable(), best);
    QCOMPARE(ProgramOptions::instance()->getIsShowExtraInfoInSummaryTable(), extra);
}

void TestRankViews::summaryCells()
{
    // The ranks cover the kinds of cell: unchanged (5 after 5), worse (12 after 8), failed (-1),
    // dropped out (0 after 40), found again (7 after 0) and better (3 after 9). The older Google
    // row with rank 2 gives a best rank that differs from the newest.
    Views views({setNewest(0, 0, kGoogle, 5, 5), setNewest(0, 0, kYahoo, 12, 8), setNewest(0, 0, kBing, -1, 3),
                 setNewest(0, 2, kGoogle, 0, 40), setNewest(0, 2, kYahoo, 7, 0), setNewest(0, 2, kBing, 3, 9),
                 QStringLiteral("UPDATE engines SET nup_rank = 2 WHERE keyword_id = 'keyword 0-0' AND engine_name = "
                                "'Google' AND nup_time LIKE '2024-06-28%'")});
    // Must be on before the offsets below are used: with it each entry takes three columns, rank,
    // dif and Best.
    views.harness.action("actionShow_Hide_best_column")->setChecked(true);
    views.select(QStringLiteral("0"));
    const int google = views.column(engineDisplayName(kGoogle));
    const int yahoo = views.column(engineDisplayName(kYahoo));
    const int bing = views.column(engineDisplayName(kBing));
    const QString k0 = keyword(0, 0);
    const QString k2 = keyword(0, 2);

    // Google went from 5 to 5, so dif is 0, while Best finds the 2 held on 2024-06-28.
    QCOMPARE(views.cell(k0, google), QStringLiteral("5"));
    QCOMPARE(views.cell(k0, google + 1), QStringLiteral("0"));
    QCOMPARE(views.cell(k0, google + 2), QStringLiteral("2"));
    QCOMPARE(views.cell(k0, yahoo), QStringLiteral("12"));
    // The difference is the previous rank less the new one, so a fall is negative: 8 - 12 = -4.
    QCOMPARE(views.cell(k0, yahoo + 1), QStringLiteral("-4"));
    QCOMPARE(views.cell(k0, bing), QStringLiteral("Update Failed"));
    // A failed check has no rank to compare, so the difference is 0 and not 3 - (-1).
    QCOMPARE(views.cell(k0, bing + 1), QStringLiteral("0"));
    QCOMPARE(views.cell(k2, google), QStringLiteral("Not in 100"));
    // Not found counts as place 100 in the difference: 40 - 100 = -60.
    QCOMPARE(views.cell(k2, google + 1), QStringLiteral("-60"));
    // Found after not found has no earlier position to count from, so an "X" stands in place of a
    // number.
    QCOMPARE(views.cell(k2, yahoo + 1), QStringLiteral("X"));
    // A gain carries its sign: 9 - 3 = 6 is shown as "+6".
    QCOMPARE(views.cell(k2, bing + 1), QStringLiteral("+6"));

    // Every result of the keywords was checked on the clock's day.
    const QStandardItem *first = views.model->item(views.row(k0), 0);
    QVERIFY(!first->icon().isNull());
    QVERIFY(views.window->allSummaryUpdatedToday());

    // A rank column sorts failed, positions, then not found.
    views.table->sortByColumn(google, Qt::AscendingOrder);
    // Not found is stored as 0, which as a plain number would come before the positions. The sort
    // has to put it behind them, so keyword 0-2 ends in the last row.
    QCOMPARE(views.model->item(views.model->rowCount() - 1, google)->text(), QStringLiteral("Not in 100"));
}

void TestRankViews::comparisonPeriod_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("change");

    // On 2024-06-28 Google held rank 2, now 5: worse by 3.
    QTest::newRow("two days") << 2 << "-3";
    // -1 compares with the previous rank stored in the newest row itself, here 5, so 5 - 5 = 0.
    QTest::newRow("since the last update") << -1 << "0";
    // No row on those days: the comparison counts as failed.
    // The day itself: its rank is the newest.
    QTest::newRow("0 days") << 0 << "0";
    // 400 days before 2024-06-30 is 2023-05-27, a day without a stored check. The difference is
    // then 0, as for a failed one.
    QTest::newRow("400 days") << 400 << "0";
}

void TestRankViews::comparisonPeriod()
{
    QFETCH(int, days);
    QFETCH(QString, change);

    // The previous rank in the newest row equals the new one, so a change of -3 can come only from
    // the row of two days earlier: 2 - 5 = -3.
    Views views({setNewest(0, 0, kGoogle, 5, 5),
                 QStringLiteral("UPDATE engines SET nup_rank = 2 WHERE keyword_id = 'keyword 0-0' AND engine_name = "
                                "'Google' AND nup_time LIKE '2024-06-28%'")});
    views.select(QStringLiteral("0"));
    auto *bar = views.window->findChild<SummaryInfoBar *>();
    // Sent straight from the bar, as its own controls would. The summary is already on screen, so
    // the new period has to reach its cells without another selection.
    emit bar->difChanged(days);
    QCOMPARE(ProgramOptions::instance()->getCustomizedDifDays(), days);
    const int google = views.column(engineDisplayName(kGoogle));
    QCOMPARE(views.cell(keyword(0, 0), google + 1), change);
}

void TestRankViews::rebuilds()
{
    Views views;
    views.select(QStringLiteral("0"));
    // A rebuild fills the first cell anew, so a text written into it by hand survives only as long
    // as the summary is left alone. The cell has to be marked again after each rebuild for the
    // next check to mean anything.
    auto marked = [&views] { return views.model->item(0, 0)->text() == QLatin1String("marked"); };
    views.model->item(0, 0)->setText(QStringLiteral("marked"));

    // The same profile again: shown, not rebuilt.
    views.select(QStringLiteral("0/1"));
    // Going to a keyword hides the summary without emptying it, which is why coming back to the
    // same profile can show it unchanged.
    QVERIFY(!views.summaryShown());
    views.select(QStringLiteral("0"));
    QVERIFY(views.summaryShown());
    QVERIFY(marked());

    // Refresh, the best switch and a new period rebuild at once.
    auto *bar = views.window->findChild<SummaryInfoBar *>();
    emit bar->needRefreshData();
    QVERIFY(!marked());
    views.model->item(0, 0)->setText(QStringLiteral("marked"));
    // Sends the period that is already set. With nothing new to compare, the marked cell has to
    // stay.
    emit bar->difChanged(ProgramOptions::instance()->getCustomizedDifDays());
    QVERIFY(marked());
    views.harness.action("actionShow_Hide_best_column")->trigger();
    QVERIFY(!marked());
    QVERIFY(views.headers().contains(QStringLiteral("Best")));

    // A group, then its profile: rebuilt again.
    views.groupView();
    views.select(QStringLiteral("0"));
    views.model->item(0, 0)->setText(QStringLiteral("marked"));
    views.select(QStringLiteral("0/Brand"));
    // The group's summary is drawn in the same table, so the profile's must be built again on
    // return, although the profile is the last one built before the group.
    views.select(QStringLiteral("0"));
    QVERIFY(!marked());

    // The rank-number switch stores its setting and rebuilds no summary.
    views.model->item(0, 0)->setText(QStringLiteral("marked"));
    views.harness.action("actionShow_rank_number_in_chart")->trigger();
    QVERIFY(ProgramOptions::instance()->getIsShowRankNumberInGraph());
    // Rank numbers belong to the chart, so the table has nothing to redraw.
    QVERIFY(marked());

    // The vertical header switch shows it and stores the setting only.
    views.harness.action("actionShow_Hide_vertical_header")->trigger();
    QVERIFY(views.table->verticalHeader()->isVisibleTo(views.window));
    QVERIFY(ProgramOptions::instance()->getIsShowVerticalHeader());
}

void TestRankViews::groupSummaries()
{
    // Keyword 0-2 joins 0-0 in "Brand". The profile's groups are kept in one field divided by "#",
    // and "Empty" is listed there with no keyword in it.
    Views views({QStringLiteral("UPDATE keywords SET groupname = 'Brand' WHERE keyword_name = 'keyword 0-2'"),
                 QStringLiteral("UPDATE projects SET groupname = 'Brand#Generic#Empty'")});
    views.groupView();
    views.select(QStringLiteral("0/Brand"));
    QVERIFY(views.summaryShown());
    QCOMPARE(views.keywordColumn(), (QStringList{keyword(0, 0), keyword(0, 2)}));
    views.select(QStringLiteral("0/Empty"));
    QVERIFY(views.summaryShown());
    // A group without keywords still shows a summary, with no rows, and leaves nothing behind of
    // "Brand", which was shown just before.
    QCOMPARE(views.model->rowCount(), 0);

    // A keyword in a group shows as it does outside group view.
    views.select(QStringLiteral("0/Brand/1"));
    // Keyword 0-2 is the second of "Brand", so it is row 1 there and row 2 directly under the
    // profile. Column 2 of the detail table, the newest rank, must read the same by both ways.
    QVERIFY(!views.summaryShown());
    const QStringList grouped = views.detailColumn(2);
    QCOMPARE(views.window->shownKeywordName(), keyword(0, 2));
    views.groupView();
    views.select(QStringLiteral("0/2"));
    QCOMPARE(views.detailColumn(2), grouped);
}

void TestRankViews::groupEngineMode()
{
    ProgramOptions::instance()->setIsEnableGroupEngineMode(true);
    Views views;
    ProgramOptions::instance()->setIsEnableGroupEngineMode(true);
    views.groupView();
    // The profile's summary leaves grouped keywords out.
    views.select(QStringLiteral("0"));
    // Keyword 0-0 is in "Brand" and 0-1 in "Generic", so in this mode 0-2 is the one left for the
    // profile itself.
    QCOMPARE(views.keywordColumn(), QStringList{keyword(0, 2)});
    // The group with its own list: its entries head the columns, by engine.
    views.select(QStringLiteral("0/Brand"));
    QCOMPARE(views.keywordColumn(), QStringList{keyword(0, 0)});
    // "Brand" lists Yahoo and Bing, so there is no Google column here although the profile checks
    // Google as well.
    QCOMPARE(views.headers(),
             (QStringList{"Keywords", engineDisplayName(kYahoo), "dif", engineDisplayName(kBing), "dif"}));
    QCOMPARE(views.cell(keyword(0, 0), 1).isEmpty(), false);
    // The options outlive this test's window, so the mode is switched off again for the tests that
    // run after it.
    ProgramOptions::instance()->setIsEnableGroupEngineMode(false);
}

void TestRankViews::cellsUnderTheirEntries()
{
    // The profile dropped Yahoo (its rows stay, and keyword 0 is the first).
    Views views({QStringLiteral("UPDATE projects SET engines = 'Bing_USA_English,Google_USA_English' WHERE pro_url = "
                                "'www.site0.example.com'"),
                 setNewest(0, 0, kGoogle, 4, 4), setNewest(0, 0, kBing, 17, 17), setNewest(0, 2, kGoogle, 9, 9)});
    // Keyword 2 holds no result on Bing.
    Keyword *lacking = views.window->projectList().at(0)->getKeywords().at(2);
    for (EngineItem *result : lacking->getEngineItems()) {
        if (result->engineName == QLatin1String("Bing"))
            lacking->removeEngineItem(result);
    }
    views.select(QStringLiteral("0"));
    const int google = views.column(engineDisplayName(kGoogle));
    const int bing = views.column(engineDisplayName(kBing));
    // Two entries remain, and their order is by engine although the profile lists Bing first.
    QCOMPARE(views.headers(),
             (QStringList{"Keywords", engineDisplayName(kGoogle), "dif", engineDisplayName(kBing), "dif"}));
    QCOMPARE(views.cell(keyword(0, 0), google), QStringLiteral("4"));
    // Keyword 0-0 still has a Yahoo result. Cells have to be matched to columns by entry: filled
    // in by the order of the results, the leftover one could push 17 out of the Bing column.
    QCOMPARE(views.cell(keyword(0, 0), bing), QStringLiteral("17"));
    QCOMPARE(views.cell(keyword(0, 2), google), QStringLiteral("9"));
    // Without a Bing result the cell stays without an item; no other result moves up into it.
    QCOMPARE(views.cell(keyword(0, 2), bing), QStringLiteral("<none>"));
    // One keyword column and two for each of the two entries make 5. The dropped Yahoo adds none.
    QCOMPARE(views.model->columnCount(), 5);
}

void TestRankViews::profileWithoutKeywords()
{
    // The results go as well as the keywords, so nothing of profile 1 is left to be summarised.
    Views views({QStringLiteral("DELETE FROM keywords WHERE pro_id = 'www.site1.example.com'"),
                 QStringLiteral("DELETE FROM engines WHERE pro_url = 'www.site1.example.com'")});
    views.harness.action("actionShow_Hide_extra_info_column")->setChecked(true);
    // Profile 0 is shown first to fill the table, so that the selection of profile 1 has three
    // rows and the engine columns to clear away.
    views.select(QStringLiteral("0"));
    QCOMPARE(views.model->rowCount(), 3);
    views.select(QStringLiteral("1"));
    QVERIFY(views.summaryShown());
    // With no keywords there are no engine columns either, while the extra information column
    // still follows its switch.
    QCOMPARE(views.headers(), (QStringList{"Keywords", "Extra Info"}));
    QCOMPARE(views.model->rowCount(), 0);
}

void TestRankViews::updatedToday_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QStringList>("prepare");
    QTest::addColumn<bool>("allToday");
    // allToday speaks for the whole summary, while the icon is that of keyword 0-0 alone. In the
    // last row they differ: one result of keyword 0-1 dates from the day before, so the summary is
    // not all of today, yet 0-0 keeps the icon for all updated.
    QTest::addColumn<QString>("icon");

    const QDateTime sameDay(QDate(2024, 6, 30), QTime(12, 0));
    QTest::newRow("all today") << sameDay << QStringList() << true << ":allUpdated.png";
    // The same data with the clock moved to 2024-07-01: all the newest checks are then a day old.
    QTest::newRow("next day") << sameDay.addDays(1) << QStringList() << false << ":noUpdated.png";
    // A result of another keyword text still counts for the day.
    QTest::newRow("one result of another keyword")
        << sameDay
        << QStringList{QStringLiteral("UPDATE engines SET nup_time = '2024-06-29 10:00:00' WHERE keyword_id = "
                                      "'keyword 0-1' AND engine_name = 'Bing' AND nup_time >= '2024-06-30'")}
        << false << ":allUpdated.png";
}

void TestRankViews::updatedToday()
{
    QFETCH(QDateTime, now);
    QFETCH(QStringList, prepare);
    QFETCH(bool, allToday);
    QFETCH(QString, icon);

    Views views(prepare, now);
    views.select(QStringLiteral("0"));
    QCOMPARE(views.window->allSummaryUpdatedToday(), allToday);
    // Icons can't be compared with each other, so both are drawn at the same size and compared as
    // pictures.
    const QImage shown = views.model->item(views.row(keyword(0, 0)), 0)->icon().pixmap(16).toImage();
    QCOMPARE(shown, QIcon(icon).pixmap(16).toImage());
}

void TestRankViews::keywordView()
{
    // 3 after 5 is a gain of two places. The detail table gives the size of the change without a
    // sign, as the direction is left to the icon, so "2" is expected below where the summary would
    // show "+2".
    Views views({setNewest(0, 1, kGoogle, 3, 5)});
    views.select(QStringLiteral("0/1"));
    QVERIFY(!views.graph->isHidden());
    QVERIFY(views.table->isHidden());
    QCOMPARE(views.detail->columnCount(), 8);
    QCOMPARE(views.detail->horizontalHeaderItem(4)->text(), QStringLiteral("Change"));
    QCOMPARE(views.detailColumn(0), (QStringList{"Google", "Bing", "Yahoo"}));
    QCOMPARE(views.detailColumn(2).constFirst(), QStringLiteral("3"));
    QCOMPARE(views.detailColumn(4).constFirst(), QStringLiteral("2"));
    // The area is kept as the cell's user data in its stored form, apart from whatever the cell
    // displays.
    QCOMPARE(views.detail->item(0, 1)->data(Qt::UserRole).toString(), QStringLiteral("USA_English"));
    QCOMPARE(views.label("labelProKeywordInfo"), QStringLiteral("(<b>%1</b>-3) %2").arg(url(0), keyword(0, 1)));
    QCOMPARE(views.label("lblExtraInfo"), QString());
    QCOMPARE(views.window->shownKeywordName(), keyword(0, 1));
    // The chart covers the period of the range, one line per entry.
    QCOMPARE(views.scene->fromDate(), QDate(2024, 5, 30));
    QCOMPARE(views.scene->lines().size(), 3);

    // A row's click shows that entry's line alone.
    views.detail->setCurrentCell(1, 0);
    int shown = 0;
    for (const auto *line : views.scene->lines())
        shown += line->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);
}

void TestRankViews::detailEmptyArea()
{
    // Google rows stored without an area, listed so in the profile.
    Views views({QStringLiteral("UPDATE engines SET language = '' WHERE engine_name = 'Google'"),
                 QStringLiteral("UPDATE projects SET engines = 'Google_,Bing_USA_English'")});
    views.select(QStringLiteral("0/0"));
    // "Google_" is an entry whose area is empty, and it has to match the rows stored with an empty
    // language. Yahoo is no longer listed, so its stored rows get no line in the table.
    QCOMPARE(views.detailColumn(0), (QStringList{"Google", "Bing"}));
    // An empty area is shown and handed on as USA_English, while the stored entry stays "Google_".
    QCOMPARE(views.detail->item(0, 1)->toolTip(), QStringLiteral("USA_English"));
    QCOMPARE(views.detail->item(0, 1)->data(Qt::UserRole).toString(), QStringLiteral("USA_English"));
    // The best rank is asked with the area as stored.
    QCOMPARE(views.detail->item(0, 5)->text(),
             SqlDb::instance()->getBestRank(url(0), keyword(0, 0), QStringLiteral("Google_")));
    // Bing keeps its full area, so its best rank must still be found next to an entry that has
    // none.
    QVERIFY(!views.detail->item(1, 5)->text().isEmpty());
}

void TestRankViews::detailChange_data()
{
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("previous");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");

    // Neither not found (0) nor failed (-1) gives a previous position, so both lead to "X" with no
    // icon.
    QTest::newRow("found after not found") << 7 << 0 << "X"
                                           << "";
    QTest::newRow("after a failure") << 7 << -1 << "X"
                                     << "";
    // The new rank 0 counts as place 100, so the fall from 12 is 100 - 12 = 88, with the minus
    // icon.
    QTest::newRow("dropped out") << 0 << 12 << "88"
                                 << ":minus.png";
    QTest::newRow("failed now") << -1 << 5 << "0"
                                << "";
    // Both directions show the same number 5, from 9 and 4; the icon alone tells worse from
    // better.
    QTest::newRow("worse") << 9 << 4 << "5"
                           << ":minus.png";
    QTest::newRow("better") << 4 << 9 << "5"
                            << ":plus.png";
    QTest::newRow("same") << 4 << 4 << "0"
                          << "";
}

void TestRankViews::detailChange()
{
    QFETCH(int, newest);
    QFETCH(int, previous);
    QFETCH(QString, text);
    QFETCH(QString, icon);

    // The last argument is the place that not found counts as, 100 here. The function needs no
    // table, so the cases run without opening a window.
    const RankTableWidget::Change change = RankTableWidget::change(newest, previous, 100);
    QCOMPARE(change.text, text);
    QCOMPARE(change.icon, icon);

    // The row with the failed check goes on to see how the table itself shows it; for the others
    // the function's answer is enough.
    if (newest != -1)
        return;
    Views views({setNewest(0, 0, kGoogle, newest, previous)});
    views.select(QStringLiteral("0/0"));
    const QTableWidgetItem *current = views.detail->item(0, 2);
    QCOMPARE(current->text(), QStringLiteral("Update Failed"));
    // A failed check is marked by its text and an icon, on a plain white cell.
    QCOMPARE(current->background().color(), QColor(Qt::white));
    QVERIFY(!current->icon().isNull());
    QCOMPARE(views.detail->item(0, 4)->text(), QStringLiteral("0"));
}

void TestRankViews::detailLinks_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<QString>("found");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("opened"); // empty: nothing; "page": the result page

    // Column 7 opens the address at which the site was found, query included.
    QTest::newRow("found address") << 4 << "https://www.site0.example.com/a?b=1" << 7
                                   << "https://www.site0.example.com/a?b=1";
    // What was found comes from outside, so an address of this scheme in column 7 is not opened;
    // the file address in the next row is refused in the same way.
    QTest::newRow("script address") << 4 << "javascript:alert(1)" << 7 << "";
    QTest::newRow("local file") << 4 << "file:///etc/passwd" << 7 << "";
    QTest::newRow("result page") << 4 << "" << 2 << "page";
    // Without a position there is no result page to go to, so column 2 opens nothing for 0 or -1.
    QTest::newRow("not found opens no page") << 0 << "" << 2 << "";
    QTest::newRow("failed opens no page") << -1 << "" << 2 << "";
    // The previous rank is plain text: the column opens nothing although a web address is stored
    // for the row.
    QTest::newRow("previous rank column") << 4 << "https://x.example.org/" << 3 << "";
}

void TestRankViews::detailLinks()
{
    QFETCH(int, rank);
    QFETCH(QString, found);
    QFETCH(int, column);
    QFETCH(QString, opened);

    Views views({setNewest(0, 0, kGoogle, rank, 3, found)});
    views.select(QStringLiteral("0/0"));
    // Has to exist before the click, so that it receives the address the click opens.
    UrlCatcher catcher;
    views.detail->setCurrentCell(0, column);
    // The signal is sent by hand after the current cell is set, in the order a real click brings
    // them about.
    emit views.detail->cellClicked(0, column);
    if (opened.isEmpty()) {
        QCOMPARE(catcher.opened, QList<QUrl>());
    } else if (opened == QLatin1String("page")) {
        // The stored area "USA_English" is passed as country and language apart, and 4 is the rank
        // given by the data row.
        QCOMPARE(catcher.opened, (QList<QUrl>{resultPageUrl(QStringLiteral("Google"), keyword(0, 0),
                                                            QStringLiteral("USA"), QStringLiteral("English"), 4)}));
    } else {
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(opened)});
    }
    // The pointing hand over the two link columns only.
    emit views.detail->cellEntered(0, column);
    // The cursor goes by the column alone. Over the rank of a failed check it is still the hand,
    // although a click there opens nothing.
    QCOMPARE(views.detail->cursor().shape(), column == 2 || column == 7 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestRankViews::detailHeaderKeepsOrder()
{
    Views views;
    views.select(QStringLiteral("0/0"));
    views.window->show();
    // The clicks below are aimed at the header's real geometry, which needs a window that is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(views.window));
    const QStringList before = views.detailColumn(0);
    QHeaderView *header = views.detail->horizontalHeader();
    // A click with Ctrl is tried as well, because the toolkit treats it differently from a plain
    // one when selecting columns.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        const QPoint section(header->sectionViewportPosition(2) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, section);
        // The rows stand in the order of the entries, so a click on a header must neither sort
        // them nor select the column.
        QCOMPARE(views.detailColumn(0), before);
        QVERIFY(views.detail->selectionModel()->selectedIndexes().isEmpty());
    }
}

void TestRankViews::noteChangeRedrawsOnce()
{
    Views views;
    // Three selections come before the signal. Were the scene connected anew by each of them, one
    // changed note would redraw three times.
    views.select(QStringLiteral("0/0"));
    views.select(QStringLiteral("0/1"));
    views.select(QStringLiteral("0/0"));
    // Emptying the table makes a redraw visible: it brings back the three rows, one per entry.
    views.detail->setRowCount(0);
    QSignalSpy redrawn(views.tree, &QTreeWidget::itemSelectionChanged);
    emit views.scene->noteReactived();
    // Not while the point's menu still runs; once afterwards.
    QCOMPARE(views.detail->rowCount(), 0);
    QTRY_COMPARE(views.detail->rowCount(), 3);
    // Emptied once more after the redraw. A second one still waiting in the event queue would fill
    // the table again.
    views.detail->setRowCount(0);
    QCoreApplication::processEvents();
    QCOMPARE(views.detail->rowCount(), 0);
}

void TestRankViews::keywordFromSummary()
{
    Views views;
    views.select(QStringLiteral("0"));
    // The row in the table follows the sorting, while "0/2" below follows the tree, so the
    // keyword's text is what ties the two together.
    const QModelIndex index = views.model->index(views.row(keyword(0, 2)), 0);
    emit views.table->frozenView->clicked(index);
    QCOMPARE(views.tree->currentItem(), views.item(QStringLiteral("0/2")));
    QVERIFY(!views.graph->isHidden());
    // Other columns, or the keyword view, do nothing.
    emit views.table->frozenView->clicked(views.model->index(0, 1));
    QCOMPARE(views.tree->currentItem(), views.item(QStringLiteral("0/2")));
}

void TestRankViews::rangeStart_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("range");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("highlighted");

    // Seven days include today, so the start is six days back: 31 March gives 25 March.
    QTest::newRow("seven days") << QDate(2024, 3, 31) << 0 << QDate(2024, 3, 25) << "toolButtonSevenDays";
    // The month before has no 31st, so the start falls on its last day: 29 February in 2024, and
    // 28 February in the row for 2023.
    QTest::newRow("month from 31 March, leap year")
        << QDate(2024, 3, 31) << 1 << QDate(2024, 2, 29) << "toolButtonOneMonth";
    QTest::newRow("month from 31 March") << QDate(2023, 3, 31) << 1 << QDate(2023, 2, 28) << "toolButtonOneMonth";
    // The shortening applies to the longer ranges too: three months back from 31 May and six back
    // from 31 August both end in February.
    QTest::newRow("three months from 31 May")
        << QDate(2024, 5, 31) << 2 << QDate(2024, 2, 29) << "toolButtonThreeMonths";
    QTest::newRow("six months from 31 August")
        << QDate(2023, 8, 31) << 3 << QDate(2023, 2, 28) << "toolButtonSixMonths";
    QTest::newRow("year from 29 February") << QDate(2024, 2, 29) << 4 << QDate(2023, 2, 28) << "toolButtonOneYear";
    // The ranges run from 0 to 4. A number outside them is treated as 1, one month, both for the
    // date and for the button.
    QTest::newRow("7 counts as a month") << QDate(2024, 3, 31) << 7 << QDate(2024, 2, 29) << "toolButtonOneMonth";
}

void TestRankViews::rangeStart()
{
    QFETCH(QDate, today);
    QFETCH(int, range);
    QFETCH(QDate, start);
    QFETCH(QString, highlighted);

    Views views;
    // The clock is moved after the window has opened, so the start date has to be worked out from
    // the time of the call.
    views.harness.clock().setNow(QDateTime(today, QTime(9, 0)));
    QCOMPARE(views.window->chartRangeStartDate(ChartRange(range)), start);
    // Asking for the start date also marks the range's button, so the two can't disagree. #36c is
    // the colour of the chosen one.
    QVERIFY(views.window->findChild<QToolButton *>(highlighted)->styleSheet().contains(QLatin1String("#36c")));
}

void TestRankViews::rangeButtons()
{
    Views views;
    views.select(QStringLiteral("0"));
    // Kept for comparison: the chart is hidden behind the summary, and the click must not touch
    // it.
    const QDate drawnBefore = views.scene->fromDate();
    auto *threeMonths = views.window->findChild<QToolButton *>(QStringLiteral("toolButtonThreeMonths"));
    auto *oneMonth = views.window->findChild<QToolButton *>(QStringLiteral("toolButtonOneMonth"));
    QTest::mouseClick(threeMonths, Qt::LeftButton);
    // A profile is current: the range is kept, nothing is drawn.
    QVERIFY(threeMonths->styleSheet().contains(QLatin1String("#36c")));
    // The button of the range before goes back to the colour of those not chosen, so one period is
    // marked at a time.
    QVERIFY(oneMonth->styleSheet().contains(QLatin1String("#dadbde")));
    QCOMPARE(views.scene->fromDate(), drawnBefore);

    views.select(QStringLiteral("0/0"));
    // The range chosen on the profile takes effect with the next keyword: three months before
    // 2024-06-30 is 2024-03-30.
    QCOMPARE(views.scene->fromDate(), QDate(2024, 3, 30));
    QCOMPARE(views.scene->chartRange(), 2);
    // On a keyword a button redraws the chart only.
    views.detail->item(0, 0)->setText(QStringLiteral("kept"));
    // The shown window lays out the chart's buttons once events run.
    QCoreApplication::processEvents();
    QTest::mouseClick(views.window->findChild<QToolButton *>(QStringLiteral("toolButtonSevenDays")), Qt::LeftButton);
    // Six days before 2024-06-30, today being the seventh.
    QCOMPARE(views.scene->fromDate(), QDate(2024, 6, 24));
    QCOMPARE(views.detail->item(0, 0)->text(), QStringLiteral("kept"));
    QCOMPARE(views.scene->lines().size(), 3);
}

void TestRankViews::scopeActions()
{
    Views views;
    QAction *single = views.harness.action("actionSingle_Profile");
    QAction *all = views.harness.action("actionAll_Profiles");
    QAction *category = views.harness.action("actionProfiles_in_Category");
    // The window starts with all profiles in scope.
    QVERIFY(all->isChecked());
    single->trigger();
    // Choosing one of the three takes the mark from the others.
    QCOMPARE(QList<bool>({single->isChecked(), all->isChecked(), category->isChecked()}),
             QList<bool>({true, false, false}));
    category->trigger();
    QCOMPARE(QList<bool>({single->isChecked(), all->isChecked(), category->isChecked()}),
             QList<bool>({false, false, true}));
    // Triggering the checked one again unchecks it: no mark at all.
    category->trigger();
    QCOMPARE(QList<bool>({single->isChecked(), all->isChecked(), category->isChecked()}),
             QList<bool>({false, false, false}));
}

void TestRankViews::extraInformation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("stored");

    // The spaces around the text are expected back from the database: it is stored as typed, not
    // trimmed.
    QTest::newRow("keyword") << "0/1" << true << "  blue shoes  "
                             << "<p>Please enter the extra information for keyword <b>keyword 0-1</b>: <br></p>"
                             << "  blue shoes  ";
    // An empty text is a valid answer and clears what was stored. It is not treated like a
    // cancelled dialog.
    QTest::newRow("profile emptied") << "0" << true << ""
                                     << "<p>Please enter the extra information for profile "
                                        "<b>www.site0.example.com</b>: <br></p>"
                                     << "";
    // The empty label means that the label is not compared here. The input still opens, but the
    // old text has to stay.
    QTest::newRow("cancelled") << "0/1" << false << "new"
                               << ""
                               << "Profile 0";
    // A group has no extra information of its own. The stored text checked is that of keyword 0-1,
    // which must not change.
    QTest::newRow("group") << "0/Brand" << true << "new"
                           << ""
                           << "Profile 0";
}

void TestRankViews::extraInformation()
{
    QFETCH(QString, path);
    QFETCH(bool, accept);
    QFETCH(QString, entered);
    QFETCH(QString, label);
    QFETCH(QString, stored);

    Views views({QStringLiteral("UPDATE keywords SET extra = 'Profile 0' WHERE keyword_name = 'keyword 0-1'")});
    // Group view is switched on for all rows and off again for those that need no group, so "0/1"
    // then names a keyword and not a group.
    views.groupView();
    if (!path.contains(QLatin1String("Brand")))
        views.groupView();
    views.select(path);
    QString shownLabel;
    QString present;
    // Set up before the action, because the dialog keeps the action from returning until it is
    // answered. The label and the text offered are noted down while the input still exists.
    DialogAnswerer answerer([&](QDialog *dialog) -> int {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        // The box shown for a group is simply accepted; shownLabel stays empty, which proves that
        // no input came up.
        if (!input)
            return int(QDialog::Accepted);
        shownLabel = input->labelText();
        present = input->textValue();
        input->setTextValue(entered);
        return accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    views.harness.action("actionSet_Extra_Information")->trigger();

    SqlDb *db = SqlDb::instance();
    if (path.contains(QLatin1String("Brand"))) {
        // The box, not the input.
        QCOMPARE(answerer.dialogs(), QStringList{QStringLiteral("QMessageBox")});
        QCOMPARE(shownLabel, QString());
        QCOMPARE(db->getKeywordExtra(url(0), keyword(0, 1)), stored);
        return;
    }
    QCOMPARE(answerer.dialogs(), QStringList{QStringLiteral("QInputDialog")});
    if (!label.isEmpty())
        QCOMPARE(shownLabel, label);
    // Both hold "Profile 0" before: the profile from the generator, the
    // keyword from the statement above.
    QCOMPARE(present, QStringLiteral("Profile 0"));
    const bool profile = path == QLatin1String("0");
    const QString now = profile ? db->getProfileExtra(url(0)) : db->getKeywordExtra(url(0), keyword(0, 1));
    QCOMPARE(now, stored);
    // Column 1 of the tree shows the new text at once after accepting, and the old one after
    // cancelling.
    QCOMPARE(views.item(path)->text(1), accept ? entered : QStringLiteral("Profile 0"));
}

void TestRankViews::extraInfoDoubleClicks()
{
    Views views;
    views.groupView();
    DialogAnswerer answerer;
    // The slot is called by its name as text, so renaming it in the window does not break the
    // build but leaves this call without effect. The item is made current first, as a real double
    // click would do.
    const auto doubleClick = [&views](const QString &path, int column) {
        views.select(path);
        QMetaObject::invokeMethod(views.window, "on_treeWidgetKeyword_doubleClicked",
                                  Q_ARG(QModelIndex, views.tree->indexFromItem(views.item(path), column)));
    };
    // Neither a group, even in the extra information column, nor the name of a keyword opens an
    // input.
    doubleClick(QStringLiteral("0/Brand"), 1);
    doubleClick(QStringLiteral("0/Brand/0"), 0);
    QCOMPARE(answerer.dialogs().size(), 0);
    // Column 1 of a keyword and of a profile does open one, so two dialogs have been answered by
    // the end.
    doubleClick(QStringLiteral("0/Brand/0"), 1);
    doubleClick(QStringLiteral("0"), 1);
    QCOMPARE(answerer.dialogs().size(), 2);
}

void TestRankViews::extraInformationNotSaved_data()
{
    QTest::addColumn<QString>("where"); // a tree path, or "summary" for the summary's cell
    QTest::addColumn<QString>("failure");

    // Two ways to refuse the write for three places that start it make six rows.
    for (const char *failure : {"read-only", "locked"}) {
        QTest::addRow("keyword, %s", failure) << "0/1" << failure;
        QTest::addRow("profile, %s", failure) << "0" << failure;
        QTest::addRow("summary cell, %s", failure) << "summary" << failure;
    }
}

// A text the database refuses: the box says what was not saved, and the tree
// or the summary shows what is stored.
void TestRankViews::extraInformationNotSaved()
{
    QFETCH(QString, where);
    QFETCH(QString, failure);

    Views views({QStringLiteral("UPDATE keywords SET extra = 'Profile 0' WHERE keyword_name = 'keyword 0-1'")});
    const bool summary = where == QLatin1String("summary");
    if (summary)
        views.harness.action("actionShow_Hide_extra_info_column")->setChecked(true);
    views.select(summary ? QStringLiteral("0") : where);
    RankDbFixture &db = views.harness.db();
    // Taken before the block and compared at the end, so a write that got through anywhere in the
    // database would be seen.
    const QStringList before = db.snapshot();
    // Blocked only now, with the window open and the view drawn, so that the save is what meets
    // the refusal. The block lasts until the end of the test.
    DbSeams::BlockedWrites blocked(db.db()->database(), db.path(), failure);
    QVERIFY(blocked.isBlocked());
    // Types a text into the input and accepts it, then closes the box that reports the failure.
    DialogAnswerer answerer([](QDialog *dialog) {
        if (auto *input = qobject_cast<QInputDialog *>(dialog))
            input->setTextValue(QStringLiteral("typed"));
        return qobject_cast<QMessageBox *>(dialog) ? int(QMessageBox::Ok) : int(QDialog::Accepted);
    });

    if (summary) {
        const QModelIndex cell = views.model->index(views.row(keyword(0, 1)), 1);
        // The commit below brings an editor but no index, so the current cell is what tells which
        // keyword is meant.
        views.table->setCurrentIndex(cell);
        // The view's own commit has put the typed text into the cell.
        views.model->setData(cell, QStringLiteral("typed"));
        QLineEdit editor;
        editor.setText(QStringLiteral("typed"));
        emit views.table->itemDelegate()->commitData(&editor);
        // The typed text has been taken back, because the cell must show what the database holds.
        QCOMPARE(views.cell(keyword(0, 1), 1), QStringLiteral("Profile 0"));
        // The box follows once the editor is gone.
        QTRY_COMPARE(answerer.titles().size(), 1);
    } else {
        views.harness.action("actionSet_Extra_Information")->trigger();
        QCOMPARE(views.item(where)->text(1), QStringLiteral("Profile 0"));
    }
    // On the tree's way the input dialog is answered first, so the box is the last title and not
    // the first.
    QCOMPARE(answerer.titles().constLast(), QStringLiteral("Set Extra Information Failed"));
    QVERIFY2(answerer.texts().constLast().contains(QLatin1String("could not save the extra information")),
             qPrintable(answerer.texts().constLast()));
    QCOMPARE(db.snapshot(), before);
}

void TestRankViews::summaryEditor_data()
{
    QTest::addColumn<bool>("extraInfo");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editable");

    // The extra information is in column 1 only while that column is shown. Without it the same
    // number is a rank column, which must not be edited, so the third row guards against checking
    // the number alone.
    QTest::newRow("extra info column") << true << 1 << true;
    QTest::newRow("rank column") << true << 2 << false;
    QTest::newRow("column 1 without extra info") << false << 1 << false;
}

void TestRankViews::summaryEditor()
{
    QFETCH(bool, extraInfo);
    QFETCH(int, column);
    QFETCH(bool, editable);

    Views views;
    views.harness.action("actionShow_Hide_extra_info_column")->setChecked(extraInfo);
    views.select(QStringLiteral("0"));
    const int row = views.row(keyword(0, 2));
    const QModelIndex index = views.model->index(row, column);
    views.table->setCurrentIndex(index);
    // The double click decides whether the cell may be edited: it sets the table's edit triggers,
    // which are read back below.
    emit views.table->doubleClicked(index);
    QCOMPARE(views.table->editTriggers(), editable
                                              ? QAbstractItemView::EditTriggers(QAbstractItemView::DoubleClicked)
                                              : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));

    // The delegate's commit stores the text only while the column is shown.
    QLineEdit editor;
    // Text that looks like markup has to be stored just as typed.
    editor.setText(QStringLiteral("<i>typed</i>"));
    emit views.table->itemDelegate()->commitData(&editor);
    QCOMPARE(SqlDb::instance()->getKeywordExtra(url(0), keyword(0, 2)),
             extraInfo ? QStringLiteral("<i>typed</i>") : QString());
    // The tree keeps its text until it is rebuilt.
    QCOMPARE(views.item(QStringLiteral("0/2"))->text(1), QString());
}

void TestRankViews::badTexts()
{
    // One text carries both difficulties: it begins like a tag, and it has more than 10000
    // characters.
    const QString longText = QStringLiteral("<img src=\"/etc/x\">") + QString(10000, QLatin1Char('k'));
    Views views({QStringLiteral("UPDATE keywords SET keyword_name = '%1', extra = '<b>bold</b>' WHERE keyword_name = "
                                "'keyword 0-1'")
                     .arg(longText),
                 QStringLiteral("UPDATE engines SET keyword_id = '%1' WHERE keyword_id = 'keyword 0-1'").arg(longText),
                 QStringLiteral("UPDATE projects SET create_time = '<img src=x>' WHERE pro_url = "
                                "'www.site0.example.com'")});
    views.harness.action("actionShow_Hide_extra_info_column")->setChecked(true);
    views.select(QStringLiteral("0"));
    // The cell shows the tags as text, so the markup was neither removed nor applied.
    QCOMPARE(views.cell(longText, 1), QStringLiteral("<b>bold</b>"));
    // The creation date stands in a label that understands markup, so a stored text with tags has
    // to be escaped there.
    QVERIFY(views.label("labelKeyCheckProcess").contains(QLatin1String("&lt;img src=x&gt;")));
    // The item is found by its text, which also shows that the tree holds the long keyword uncut.
    views.tree->setCurrentItem(views.tree->findItems(longText, Qt::MatchExactly | Qt::MatchRecursive).constFirst());
    QCOMPARE(views.detail->rowCount(), 3);
    QCOMPARE(views.window->shownKeywordName(), longText);
    // The title shortens the long keyword to its room; whole, it is escaped too.
    const auto *title = views.window->findChild<ElidedLabel *>(QStringLiteral("labelProKeywordInfo"));
    QVERIFY(title->fullText().contains(QLatin1String("&lt;img src=&quot;/etc/x&quot;&gt;")));
    QVERIFY(!title->fullText().contains(QLatin1String("<img")));
    // The shortened title is checked as well: cutting must not turn the escaped text back into a
    // tag.
    QVERIFY(!views.label("labelProKeywordInfo").contains(QLatin1String("<img")));
}

void TestRankViews::namesInInputsShowAsTyped_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("current"); // the tree item the command acts on
    QTest::addColumn<bool>("groupView");

    QTest::newRow("Set Extra Information of a profile") << "actionSet_Extra_Information" << kQueryUrl << false;
    QTest::newRow("Set Extra Information of a keyword") << "actionSet_Extra_Information" << kAndKeyword << false;
    QTest::newRow("Rename Profile") << "actionRename_Profile" << kQueryUrl << false;
    QTest::newRow("Add Competitor URL") << "actionAdd_Competitor_URL" << kQueryUrl << false;
    QTest::newRow("Add New Keyword Group") << "action_Add_a_Group" << kQueryUrl << false;
    // Needs group view, where the tree has groups to move the keyword to.
    QTest::newRow("Move a Keyword to a Group") << "action_Move_a_Keyword_to_Group" << kAndKeyword << true;
}

void TestRankViews::namesInInputsShowAsTyped()
{
    QFETCH(QString, command);
    QFETCH(QString, current);
    QFETCH(bool, groupView);

    // An "&" in a label with a buddy marks a shortcut letter: a name holding
    // one must still read as typed.
    Views views(renamed(kQueryUrl, kAndKeyword));
    if (groupView)
        views.groupView();
    const QList<QTreeWidgetItem *> found = views.tree->findItems(current, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!found.isEmpty());
    views.tree->setCurrentItem(found.constFirst());

    QStringList read;
    DialogAnswerer answerer([&](QDialog *dialog) -> int {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        // Some commands may ask something first. Yes lets them go on to the input, which is what
        // this test is about.
        if (!input)
            return QMessageBox::Yes;
        // What the label shows: its text less the shortcut marks.
        for (QLabel *label : input->findChildren<QLabel *>()) {
            // The accessible name is the text with the shortcut marks taken out. A label holding
            // "salt & pepper" as it stands would lose the "&", while one holding "&&" reads as
            // typed.
            if (label->isVisibleTo(input))
                read << QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        }
        // Cancelled, so the command changes nothing.
        return QDialog::Rejected;
    });
    views.harness.action(qPrintable(command))->trigger();

    QCOMPARE(answerer.dialogs().constLast(), QStringLiteral("QInputDialog"));
    // Just one visible label is expected, so the text compared below is the input's question.
    QCOMPARE(read.size(), 1);
    QVERIFY2(read.constFirst().contains(current), qPrintable(read.constFirst()));
}

void TestRankViews::longKeywordsLeaveRanksInView_data()
{
    LongTexts::wideKeywordSessions();
}

void TestRankViews::longKeywordsLeaveRanksInView()
{
    QFETCH(QString, keyword);
    QFETCH(bool, longFirst);

    // The profile keeps its address and keyword 0-1 becomes the long one. Profile 1 has short
    // keywords only, so the order of the two decides which kind sets the column's width.
    Views views(renamed(url(0), keyword));
    views.window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(views.window));
    const QString first = longFirst ? QStringLiteral("0") : QStringLiteral("1");
    const QString then = longFirst ? QStringLiteral("1") : QStringLiteral("0");

    views.select(first);
    QString hidden = hiddenRanks(views.table);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    // Short keywords get the column they need, as the toolkit sizes it.
    if (!longFirst) {
        // A plain table on the same model shows how wide the toolkit would make the column for its
        // contents, without the test repeating the measuring.
        QTableView fitted;
        fitted.setModel(views.model);
        fitted.resizeColumnToContents(0);
        QCOMPARE(views.table->frozenView->width(), fitted.columnWidth(0));
    }
    // The width of the first summary is the one to keep, whichever profile comes next.
    const int width = views.table->frozenView->width();

    // Every summary after keeps the first one's width, also one built while
    // a keyword's view hides the summary.
    views.select(first + QStringLiteral("/0"));
    views.select(then);
    hidden = hiddenRanks(views.table);
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    QCOMPARE(views.table->frozenView->width(), width);
    // The rank column has to be in view without the table having been scrolled to it.
    QCOMPARE(views.table->horizontalScrollBar()->value(), 0);

    // The cut keyword shows whole in its tool tip; a whole one has none.
    views.select(QStringLiteral("0"));
    const QAbstractItemView *keywords = views.table->frozenView;
    // The tool tip is rich text, so it is turned back into plain text before comparing; wrapping
    // or escaping in it does not matter then.
    QCOMPARE(
        QTextDocumentFragment::fromHtml(toolTipOf(keywords, views.model->index(views.row(keyword), 0))).toPlainText(),
        keyword);
    // The fetched variable hides the helper function keyword() in this test, hence the direct call
    // to the generator.
    const QString shortKeyword = RankFixtureGenerator::keywordText(0, 0);
    QCOMPARE(toolTipOf(keywords, views.model->index(views.row(shortKeyword), 0)), QString());
}

void TestRankViews::cutKeywordTipWithinTheScreen_data()
{
    QTest::addColumn<QString>("keyword");
    for (const auto &[name, keyword] : LongTexts::wideKeywords())
        QTest::newRow(name) << keyword;
}

void TestRankViews::cutKeywordTipWithinTheScreen()
{
    QFETCH(QString, keyword);
    Views views(renamed(url(0), keyword));
    views.window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(views.window));
    views.select(QStringLiteral("0"));
    settle();
    // A tip exists only for a keyword that is cut, so this first makes sure that there is one to
    // measure on the screen.
    QVERIFY(!toolTipOf(views.table->frozenView, views.model->index(views.row(keyword), 0)).isEmpty());
    const QString shortfall = tipFallsShortOf(keyword);
    QVERIFY2(shortfall.isEmpty(), qPrintable(shortfall));
}

void TestRankViews::keywordColumnFollowsTheTable_data()
{
    // The keyword column's width the user drags to, as a share of the
    // table's width; none when 0.
    QTest::addColumn<double>("dragged");
    QTest::newRow("from the keywords") << 0.0;
    QTest::newRow("dragged wider than half") << 0.7;
    QTest::newRow("dragged past the table") << 2.0;
}

void TestRankViews::keywordColumnFollowsTheTable()
{
    QFETCH(double, dragged);

    Views views(renamed(url(0), LongTexts::veryLongKeyword()));
    views.window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(views.window));
    views.select(QStringLiteral("0"));
    settle();
    KeywordsSummaryTable *table = views.table;
    if (dragged > 0) {
        // As a drag of the column's edge resizes it.
        table->horizontalHeader()->resizeSection(0, int(table->viewport()->width() * dragged));
        // A share below 1 is taken exactly: 0.7 of a table 1000 wide gives 700. With 2.0 the width
        // has to be held back, so just the limit below is checked.
        if (dragged < 1)
            QCOMPARE(table->frozenView->width(), int(table->viewport()->width() * dragged));
    }
    const int maximised = table->frozenView->width();
    // Some of the table must remain beside the keyword column, even after a drag to twice the
    // table's width.
    QVERIFY2(maximised < table->viewport()->width(), qPrintable(QString::number(maximised)));

    // Restored to a smaller window, and maximised again.
    views.window->showNormal();
    views.window->resize(700, 520);
    settle();
    // The width that suited the large window may be more than the small one has, so the column has
    // to give way.
    QVERIFY2(table->frozenView->width() < table->viewport()->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(table->frozenView->width()).arg(table->viewport()->width())));
    // A width chosen by dragging may leave little room for the ranks. That the first rank column
    // shows whole is asked only of the width taken from the keywords.
    if (dragged == 0) {
        const QString hidden = hiddenRanks(table);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    }
    views.window->showMaximized();
    settle();
    // The column returns to its earlier width, so narrowing it for the small window must not
    // replace the width the user or the keywords had set.
    QCOMPARE(table->frozenView->width(), maximised);
}

void TestRankViews::encodedAddressInTheTitle()
{
    // "%2F" reads like a placeholder of the title's own format.
    const QString encoded = QStringLiteral("www.site0.example.com/caf%C3%A9/a%2Fb%1");
    Views views(renamed(encoded));
    views.select(QStringLiteral("0"));
    QCOMPARE(views.label("labelProKeywordInfo"), QStringLiteral("(<b>%1</b>-3) Profile Average Trends").arg(encoded));
}

void TestRankViews::pictures()
{
    // The same ranks as in summaryCells(), so the pictures show failed, not found, better and
    // worse cells side by side.
    Views views({setNewest(0, 0, kGoogle, 5, 5), setNewest(0, 0, kYahoo, 12, 8), setNewest(0, 0, kBing, -1, 3),
                 setNewest(0, 2, kGoogle, 0, 40), setNewest(0, 2, kYahoo, 7, 0), setNewest(0, 2, kBing, 3, 9),
                 QStringLiteral("UPDATE keywords SET extra = 'spring campaign' WHERE keyword_name = 'keyword 0-0'")});
    views.harness.action("actionShow_Hide_best_column")->setChecked(true);
    views.harness.action("actionShow_Hide_extra_info_column")->setChecked(true);
    views.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(views.window));
    views.select(QStringLiteral("0"));
    QCoreApplication::processEvents();
    // The picture goes into the working directory and replaces that of an earlier run. Just the
    // saving is checked, as the pictures are there to be looked at.
    QVERIFY(views.window->grab().save(QStringLiteral("tst_rankviews_summary.png")));
    views.select(QStringLiteral("0/2"));
    QCoreApplication::processEvents();
    QVERIFY(views.window->grab().save(QStringLiteral("tst_rankviews_keyword.png")));
}

// The screen is fixed at 1024 by 768, so the tests that maximise the window do not depend on the
// machine's display.
POLLWICK_TEST_MAIN_ON_SCREENS(TestRankViews, {{QStringLiteral("screen"), QRect(0, 0, 1024, 768)}})
#include "tst_rankviews.moc"

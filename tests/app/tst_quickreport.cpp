// The quick report command in the main window on a generated rank database:
// profile, group and keyword items write their PDF into the automatic export
// folder with their pictures in the private folder, and the boxes the user
// sees on the way (confirmation, missing folder, finished, write error).

#include "app/MainWindow.h"
#include "core/ReportLayout.h"
#include "model/SqlDb.h"
#include "platform/Platform.h"
#include "settings/ProgramOptions.h"
#include "support/DbSeams.h"
#include "support/LongTexts.h"
#include "support/ModalBoxAnswerer.h"
#include "support/PdfFile.h"
#include "support/UpdateRunHarness.h"
#include "support/UrlCatcher.h"
#include "support/WidgetTexts.h"
#include "views/KeywordsSummaryTable.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QScopeGuard>
#include <QTest>
#include <QTreeWidget>

#include <optional>

namespace {

const RankFixtureGenerator::Size kSize{2, 3, 3, 4, 2, 2};

QStringList titles(const ModalBoxAnswerer &answerer)
{
    QStringList list;
    for (const ModalBoxAnswerer::Box &box : answerer.boxes())
        list.append(box.title);
    return list;
}

// What the user sees of the summary: its keywords in row order and the sort
// arrow of each header (the keyword column's is the frozen view's).
QStringList shownSummary(const KeywordsSummaryTable *table)
{
    QStringList shown;
    const QAbstractItemModel *model = table->model();
    for (int visual = 0; visual < model->rowCount(); ++visual)
        shown << model->index(table->verticalHeader()->logicalIndex(visual), 0).data().toString();
    for (const QHeaderView *header : {table->horizontalHeader(), table->frozenView->horizontalHeader()}) {
        shown << (header->isSortIndicatorShown() ? QStringLiteral("arrow %1 %2")
                                                       .arg(header->sortIndicatorSection())
                                                       .arg(header->sortIndicatorOrder())
                                                 : QStringLiteral("no arrow"));
    }
    return shown;
}

// The rank colours of one column of cells from the top, a colour once for a
// run of rows of that colour.
QList<QRgb> colourRuns(const QList<QRgb> &colours)
{
    QList<QRgb> runs;
    for (QRgb colour : colours) {
        if (runs.isEmpty() || runs.last() != colour)
            runs << colour;
    }
    return runs;
}

// The given colours met going down a picture, a little right of the leftmost
// pixel of any of them. The page may store the picture compressed: a pixel
// near a colour counts as that colour.
QList<QRgb> coloursDownTheFirstColumn(const QImage &picture, const QList<QRgb> &colours)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const auto colourAt = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        for (QRgb colour : colours) {
            if (std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour)) +
                    std::abs(qBlue(pixel) - qBlue(colour)) <=
                24)
                return colour;
        }
        return QRgb(0);
    };
    int x = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int left = 0; left < x; ++left) {
            if (colourAt(left, y))
                x = left;
        }
    }
    QList<QRgb> met;
    for (int y = 0; x + 8 < image.width() && y < image.height(); ++y) {
        if (const QRgb colour = colourAt(x + 8, y))
            met << colour;
    }
    return met;
}

// How far two pictures of one size lie apart: the mean difference of a colour
// channel, 0 to 255 (255 for pictures of other sizes).
double meanDifference(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            sum += std::abs(qRed(p[column]) - qRed(q[column])) + std::abs(qGreen(p[column]) - qGreen(q[column])) +
                   std::abs(qBlue(p[column]) - qBlue(q[column]));
        }
    }
    return double(sum) / (3.0 * x.width() * x.height());
}

// An empty automatic export folder of this run's own; empty when it cannot
// be made.
QString emptyExportFolder()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("quick-%1").arg(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace

class TestQuickReport : public QObject
{
    Q_OBJECT

private slots:
    void itemsWriteTheirPdf_data();
    void itemsWriteTheirPdf();
    void summaryKeepsItsOrder_data();
    void summaryKeepsItsOrder();
    void summaryPictureHoldsItsHeaders();
    void longKeywordsKeepThePictureNarrow_data();
    void longKeywordsKeepThePictureNarrow();
    void largeSummaryHoldsItsWholePicture_data();
    void largeSummaryHoldsItsWholePicture();
    void pictureNotMade_data();
    void pictureNotMade();
    void boxesBeforeWriting();
    void unwritableFolder();

private:
    // `firstKeyword`, when given, renames the first profile's first keyword
    // and its ranks; `address`, the first profile; `more` adds profiles of
    // another size after the others.
    MainWindow &open(UpdateRunHarness &harness, const QString &exportFolder, const QString &firstKeyword = QString(),
                     const QString &address = QString(),
                     const std::optional<RankFixtureGenerator::Size> &more = std::nullopt);
};

MainWindow &TestQuickReport::open(UpdateRunHarness &harness, const QString &exportFolder, const QString &firstKeyword,
                                  const QString &address, const std::optional<RankFixtureGenerator::Size> &more)
{
    [&] {
        QVERIFY(harness.generate(kSize));
        if (more)
            QVERIFY(harness.generate(*more));
        if (!address.isEmpty())
            QVERIFY(harness.db().db()->renameProfile(RankFixtureGenerator::profileUrl(0), address));
        if (!firstKeyword.isEmpty()) {
            const QString first = RankFixtureGenerator::keywordText(0, 0);
            QVERIFY(harness.db().exec(QStringLiteral("UPDATE keywords SET keyword_name = ? WHERE keyword_name = ?"),
                                      {firstKeyword, first}));
            QVERIFY(harness.db().exec(QStringLiteral("UPDATE engines SET keyword_id = ? WHERE keyword_id = ?"),
                                      {firstKeyword, first}));
        }
        // A group whose name a file name cannot hold.
        QVERIFY(harness.db().exec(QStringLiteral("UPDATE keywords SET groupname = 'a/b:c' WHERE groupname = 'Brand'")));
        QVERIFY(
            harness.db().exec(QStringLiteral("UPDATE projects SET groupname = replace(groupname, 'Brand', 'a/b:c')")));
        QVERIFY(harness.db().exec(QStringLiteral("UPDATE groups SET group_name = 'a/b:c' WHERE group_name = 'Brand'")));
    }();
    ProgramOptions::instance()->setNewsUrl(QString());
    ProgramOptions::instance()->setAutoExportLocation(exportFolder);
    ProgramOptions::instance()->save();
    MainWindow &window = harness.open();
    window.resize(1000, 700);
    return window;
}

void TestQuickReport::itemsWriteTheirPdf_data()
{
    QTest::addColumn<QString>("child"); // empty for the profile item
    QTest::addColumn<QString>("keywordChild");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("fileNamePart");
    QTest::addColumn<QString>("keyword"); // the first keyword's name; empty keeps the generated one
    QTest::addColumn<QString>("address"); // the profile's; empty keeps the generated one
    QTest::newRow("profile") << ""
                             << ""
                             << "quickprint_p.png"
                             << "_2024-06-30.pdf"
                             << ""
                             << "";
    QTest::newRow("group") << "a/b:c"
                           << ""
                           << "quickprint_g.png"
                           << "_abc_2024-06-30.pdf"
                           << ""
                           << "";
    QTest::newRow("keyword") << "a/b:c"
                             << "first"
                             << "quickprint.png"
                             << ".pdf"
                             << ""
                             << "";
    // Names too long for a file name whole.
    QTest::newRow("Japanese keyword") << "a/b:c"
                                      << "first"
                                      << "quickprint.png"
                                      << ".pdf" << LongTexts::kJapaneseKeyword << "";
    QTest::newRow("Latin keyword") << "a/b:c"
                                   << "first"
                                   << "quickprint.png"
                                   << ".pdf" << LongTexts::veryLongKeyword() << "";
    // The site is cut to make room for the keyword, which the name and the
    // box keep whole.
    QTest::newRow("keyword on a long site") << "a/b:c"
                                            << "first"
                                            << "quickprint.png" << QStringLiteral(u"_café crème brûlée_2024-05-30.pdf")
                                            << QStringLiteral(u"café crème brûlée") << LongTexts::unbrokenAddress();
}

void TestQuickReport::itemsWriteTheirPdf()
{
    QFETCH(QString, child);
    QFETCH(QString, keywordChild);
    QFETCH(QString, picture);
    QFETCH(QString, fileNamePart);
    QFETCH(QString, keyword);
    QFETCH(QString, address);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = emptyExportFolder();
    QVERIFY(!folder.isEmpty());
    MainWindow &window = open(harness, folder, keyword, address);
    QTreeWidget *tree = harness.tree();
    QTreeWidgetItem *item = tree->topLevelItem(0);
    // The profile's summary, all checked today, spares the confirmation.
    tree->setCurrentItem(item);
    QCoreApplication::processEvents();
    QVERIFY(window.allSummaryUpdatedToday());
    if (!child.isEmpty()) {
        harness.action("actionKeywords_In_Group")->trigger();
        item = childNamed(tree->topLevelItem(0), child);
    }
    QVERIFY(item);
    if (!keywordChild.isEmpty())
        item = item->child(0);
    QVERIFY(item);
    tree->setCurrentItem(item);
    QCoreApplication::processEvents();

    UrlCatcher catcher;
    ModalBoxAnswerer answerer(QMessageBox::Open);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    const QStringList boxes = titles(answerer);
    QVERIFY2(boxes.endsWith(QStringLiteral("Report Generated!")), qPrintable(boxes.join(QLatin1Char(','))));
    QVERIFY(!boxes.contains(QStringLiteral("Write File Error")));
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    QVERIFY2(pdfs.first().endsWith(fileNamePart), qPrintable(pdfs.first()));
    // The report is named after the keyword's start.
    QVERIFY2(pdfs.first().contains(QLatin1Char('_') + keyword.left(40)), qPrintable(pdfs.first()));
    QCOMPARE(PdfFile::pageCount(QDir(folder).filePath(pdfs.first())), 1);
    QVERIFY(answerer.boxes().last().text.contains(folder.toHtmlEscaped()));
    // The box names the report by its end, the keyword's name with it.
    QVERIFY2(answerer.boxes().last().text.contains(fileNamePart.toHtmlEscaped()),
             qPrintable(answerer.boxes().last().text));
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});

    // The picture is private to this user.
    const QFileInfo image(QDir(Platform::privateTempFolder()).filePath(picture));
    QVERIFY(image.isFile());
    QCOMPARE(QFileInfo(image.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
             QFileDevice::Permissions());
    QVERIFY(!QFileInfo::exists(QDir::temp().filePath(picture)) || QDir::tempPath() == image.path());
    PdfFile::renderPage(QDir(folder).filePath(pdfs.first()), 1,
                        QDir(QCoreApplication::applicationDirPath())
                            .filePath(QStringLiteral("tst_quickreport_%1.png").arg(QTest::currentDataTag())));
    QDir(folder).removeRecursively();
}

void TestQuickReport::summaryKeepsItsOrder_data()
{
    QTest::addColumn<bool>("byKeyword"); // else by the first entry's ranks
    QTest::newRow("sorted by keyword") << true;
    QTest::newRow("sorted by rank") << false;
}

// The picture is of the rows in the order the user gave them, and the table
// keeps that order and its arrows.
void TestQuickReport::summaryKeepsItsOrder()
{
    QFETCH(bool, byKeyword);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = emptyExportFolder();
    QVERIFY(!folder.isEmpty());
    MainWindow &window = open(harness, folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    harness.tree()->setCurrentItem(harness.tree()->topLevelItem(0));
    QCoreApplication::processEvents();
    auto *table = window.findChild<KeywordsSummaryTable *>();
    QVERIFY(table && table->isVisible());
    // Column 1 holds the first entry's ranks: green, yellow and orange on the
    // last day, one keyword each.
    QHeaderView *header = byKeyword ? table->frozenView->horizontalHeader() : table->horizontalHeader();
    const int section = byKeyword ? 0 : 1;
    const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    if (table->model()->index(0, 0).data().toString() > table->model()->index(1, 0).data().toString())
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    const QStringList before = shownSummary(table);
    QList<QRgb> colours;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        colours << table->model()->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color().rgb();
    QCOMPARE(colourRuns(colours).size(), 3);

    ModalBoxAnswerer answerer(QMessageBox::Ok);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    QVERIFY(titles(answerer).endsWith(QStringLiteral("Report Generated!")));
    QCOMPARE(shownSummary(table), before);

    // Down the first entry's rank column of the PDF's page, the colours come
    // in the rows' order.
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    const QString page = QDir(folder).filePath(QStringLiteral("page.png"));
    QVERIFY(PdfFile::renderPage(QDir(folder).filePath(pdfs.first()), 1, page));
    QCOMPARE(colourRuns(coloursDownTheFirstColumn(QImage(page), colours)), colourRuns(colours));
    QDir(folder).removeRecursively();
}

// Rank columns the user made narrow on screen still show their engine's logo
// and whole name in the picture.
void TestQuickReport::summaryPictureHoldsItsHeaders()
{
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = emptyExportFolder();
    QVERIFY(!folder.isEmpty());
    ProgramOptions::instance()->setIsShowExtraInfoInSummaryTable(false);
    ProgramOptions::instance()->setIsShowBestColumnInSummaryTable(false);
    MainWindow &window = open(harness, folder);
    harness.tree()->setCurrentItem(harness.tree()->topLevelItem(0));
    QCoreApplication::processEvents();
    auto *onScreen = window.findChild<KeywordsSummaryTable *>();
    QVERIFY(onScreen);
    QAbstractItemModel *model = onScreen->model();
    QVERIFY(model->columnCount() >= 5);
    // Keyword, then a rank and a change column per entry.
    onScreen->setColumnWidth(0, 100);
    int needed = 100 + 20;
    KeywordsSummaryTable probe(model);
    for (int column = 1; column < model->columnCount(); ++column) {
        if (column % 2 == 0) {
            needed += 40;
            continue;
        }
        onScreen->setColumnWidth(column, 30);
        probe.fitColumnToHeader(column, 0);
        needed += probe.columnWidth(column);
    }

    ModalBoxAnswerer answerer(QMessageBox::Ok);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    QVERIFY(titles(answerer).endsWith(QStringLiteral("Report Generated!")));
    const QImage picture(QDir(Platform::privateTempFolder()).filePath(QStringLiteral("quickprint_p.png")));
    QVERIFY2(picture.width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(picture.width()).arg(needed)));
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    PdfFile::renderPage(
        QDir(folder).filePath(pdfs.first()), 1,
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tst_quickreport_narrow.png")));
    QDir(folder).removeRecursively();
}

void TestQuickReport::longKeywordsKeepThePictureNarrow_data()
{
    LongTexts::wideKeywordSessions();
}

// The profile's picture with a keyword far wider than its ranks: the ranks
// keep at least half of it, and a keyword the column cuts takes more lines
// than its row's one.
void TestQuickReport::longKeywordsKeepThePictureNarrow()
{
    QFETCH(QString, keyword);
    QFETCH(bool, longFirst);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = emptyExportFolder();
    QVERIFY(!folder.isEmpty());
    MainWindow &window = open(harness, folder, keyword);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTreeWidget *tree = harness.tree();
    tree->setCurrentItem(tree->topLevelItem(longFirst ? 0 : 1));
    tree->setCurrentItem(tree->topLevelItem(0));
    QCoreApplication::processEvents();

    ModalBoxAnswerer answerer(QMessageBox::Ok);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    QVERIFY(titles(answerer).endsWith(QStringLiteral("Report Generated!")));
    const QImage picture = QImage(QDir(Platform::privateTempFolder()).filePath(QStringLiteral("quickprint_p.png")))
                               .convertToFormat(QImage::Format_RGB32);
    // The ranks start where a rank colour first runs wider than an icon.
    int ranks = picture.width();
    const QList<QRgb> bands{qRgb(62, 238, 87), qRgb(218, 242, 55), qRgb(241, 169, 44)};
    for (int y = 0; y < picture.height(); ++y) {
        int run = 0;
        for (int x = 0; x < ranks && x < picture.width(); ++x) {
            run = bands.contains(picture.pixel(x, y)) ? run + 1 : 0;
            if (run > 20)
                ranks = x - run + 1;
        }
    }
    QVERIFY2(ranks <= picture.width() - ranks + 2,
             qPrintable(QStringLiteral("ranks from %1 of %2").arg(ranks).arg(picture.width())));
    const int oneLineRows = 30 * window.findChild<KeywordsSummaryTable *>()->model()->rowCount() + 30;
    // After short keywords the column is as narrow as on screen, as before.
    if (longFirst)
        QVERIFY2(picture.height() > oneLineRows, qPrintable(QString::number(picture.height())));
    else
        QCOMPARE(picture.height(), oneLineRows);
    QDir(folder).removeRecursively();
}

void TestQuickReport::largeSummaryHoldsItsWholePicture_data()
{
    QTest::addColumn<int>("keywords");
    QTest::addColumn<int>("entries");
    // Pictures over the toolkit's limit of an image it reads whole: a tall
    // one, and one wider than a JPEG can hold.
    QTest::newRow("1,200 keywords on 5 entries") << 1200 << 5;
    QTest::newRow("20 keywords on all 438 entries") << 20 << 438;
}

// The summary of a large profile: the page is laid out for its whole picture
// and shows it there, from its first row and column to its last.
void TestQuickReport::largeSummaryHoldsItsWholePicture()
{
    QFETCH(int, keywords);
    QFETCH(int, entries);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = emptyExportFolder();
    QVERIFY(!folder.isEmpty());
    // After the small profiles, whose keyword the window opens on.
    RankFixtureGenerator::Size size = kSize;
    size.profiles = 1;
    size.keywords = keywords;
    size.entries = entries;
    size.firstProfile = kSize.profiles;
    MainWindow &window = open(harness, folder, QString(), QString(), size);
    const QList<QTreeWidgetItem *> items =
        harness.tree()->findItems(RankFixtureGenerator::profileUrl(size.firstProfile), Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    harness.tree()->setCurrentItem(items.first());
    QCoreApplication::processEvents();
    QVERIFY(window.allSummaryUpdatedToday());

    ModalBoxAnswerer answerer(QMessageBox::Ok);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    QCOMPARE(titles(answerer), QStringList{QStringLiteral("Report Generated!")});

    // The picture as the toolkit reads it when told to take it whole.
    QImageReader reader(QDir(Platform::privateTempFolder()).filePath(QStringLiteral("quickprint_p.png")));
    const int limit = QImageReader::allocationLimit();
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    QImageReader::setAllocationLimit(0);
    const QImage picture = reader.read();
    QVERIFY2(!picture.isNull(), qPrintable(reader.errorString()));
    QVERIFY(picture.height() >= 30 * keywords + 30);
    QVERIFY(qint64(picture.width()) * picture.height() * 4 > qint64(limit) << 20);

    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    const QString pdf = QDir(folder).filePath(pdfs.first());
    QCOMPARE(PdfFile::pageSize(pdf), ReportLayout::quickPaperPoints(picture.size()));
    // Boxes at the picture's top-left corner, its middle and its bottom-right
    // corner, where the page draws it (JPEG keeps colours near).
    const QSize box(std::min(400, picture.width()), 120);
    const QImage paper = [&] {
        QImage white(box, QImage::Format_RGB32);
        white.fill(Qt::white);
        return white;
    }();
    const QPoint last(picture.width() - box.width(), picture.height() - box.height());
    for (const QPoint &corner : {QPoint(0, 0), last / 2, last}) {
        const QRect inPicture(corner, box);
        const QImage expected = picture.copy(inPicture);
        const QImage shown = PdfFile::renderBox(pdf, 1, inPicture.translated(50, 150));
        const QString where = QStringLiteral("at %1, %2").arg(corner.x()).arg(corner.y());
        QVERIFY2(meanDifference(expected, paper) > 40, qPrintable(where));
        QVERIFY2(meanDifference(shown, expected) < 15,
                 qPrintable(where + QStringLiteral(": %1").arg(meanDifference(shown, expected))));
    }
    QDir(folder).removeRecursively();
}

void TestQuickReport::pictureNotMade_data()
{
    QTest::addColumn<bool>("keyword"); // else the profile
    QTest::addColumn<QString>("picture");
    QTest::newRow("profile") << false << "quickprint_p.png";
    QTest::newRow("keyword") << true << "quickprint.png";
}

// A picture that cannot be written, nor read: the report is written without
// it and the box says it is incomplete, never that it was generated.
void TestQuickReport::pictureNotMade()
{
    QFETCH(bool, keyword);
    QFETCH(QString, picture);
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = emptyExportFolder();
    QVERIFY(!folder.isEmpty());
    MainWindow &window = open(harness, folder);
    QTreeWidgetItem *item = harness.tree()->topLevelItem(0);
    harness.tree()->setCurrentItem(item);
    QCoreApplication::processEvents();
    if (keyword) {
        harness.action("actionKeywords_In_Group")->trigger();
        QTreeWidgetItem *group = childNamed(harness.tree()->topLevelItem(0), QStringLiteral("a/b:c"));
        QVERIFY(group && group->child(0));
        harness.tree()->setCurrentItem(group->child(0));
        QCoreApplication::processEvents();
    }
    // A folder where the picture goes.
    const QDir pictures(Platform::privateTempFolder());
    QFile::remove(pictures.filePath(picture));
    QVERIFY(pictures.mkdir(picture));
    const auto removeFolder = qScopeGuard([&] { pictures.rmdir(picture); });

    ModalBoxAnswerer answerer(QMessageBox::Ok);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    QCOMPARE(titles(answerer), QStringList{QStringLiteral("Report Incomplete")});
    const QStringList pdfs = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(pdfs.size(), 1);
    QVERIFY(answerer.boxes().last().text.contains(pdfs.first().toHtmlEscaped()));
    QVERIFY(answerer.boxes().last().text.contains(QStringLiteral("incomplete")));
    QDir(folder).removeRecursively();
}

// Not checked today: the confirmation first; No stops. Without an export
// folder: its own box and nothing written.
void TestQuickReport::boxesBeforeWriting()
{
    UpdateRunHarness harness(QDateTime(QDate(2024, 7, 2), QTime(12, 0)));
    MainWindow &window = open(harness, QString());
    // An empty setting reads as the default folder at start-up; the user cleared it since.
    ProgramOptions::instance()->setAutoExportLocation(QString());
    harness.tree()->setCurrentItem(harness.tree()->topLevelItem(0));
    QCoreApplication::processEvents();
    QVERIFY(!window.allSummaryUpdatedToday());

    {
        ModalBoxAnswerer no(QMessageBox::No);
        QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
        QCOMPARE(titles(no), QStringList{QStringLiteral("Quick Print")});
        QVERIFY(no.boxes().value(0).text.contains(QStringLiteral("2024-07-02")));
    }

    ModalBoxAnswerer yes(QMessageBox::Yes);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    QCOMPARE(titles(yes), (QStringList{QStringLiteral("Quick Print"), QStringLiteral("Set Default Export Folder")}));
}

void TestQuickReport::unwritableFolder()
{
    UpdateRunHarness harness(QDateTime(QDate(2024, 6, 30), QTime(12, 0)));
    const QString folder = DbSeams::pathUnderRegularFile(QDir::tempPath(), QStringLiteral("quick"));
    MainWindow &window = open(harness, folder);
    harness.tree()->setCurrentItem(harness.tree()->topLevelItem(0));
    QCoreApplication::processEvents();
    // The folder cannot be made; Cancel chooses no other.
    ModalBoxAnswerer answerer(QMessageBox::Cancel);
    QMetaObject::invokeMethod(&window, "on_toolButtonQuickKeywordPrint_clicked");
    QCOMPARE(titles(answerer), QStringList{QStringLiteral("Invalid Export Folder")});
    QVERIFY(answerer.boxes().last().text.contains(folder.toHtmlEscaped()));
    QCOMPARE(ProgramOptions::instance()->getAutoExportLocation(), folder);
}

QTEST_MAIN(TestQuickReport)
#include "tst_quickreport.moc"

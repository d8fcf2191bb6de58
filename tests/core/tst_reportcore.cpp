// The report generator's core: rank changes and colours, date patterns, file
// and folder names, the CSV layouts read back with an RFC 4180 reader, and the
// HTML pieces as exact strings.

#include "core/ReportCore.h"
#include "model/KeywordProject.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/CsvReader.h"
#include "support/FailingDevice.h"
#include "support/LongTexts.h"
#include "support/RankDbFixture.h"
#include "support/ReportFixture.h"
#include "support/SqliteFile.h"
#include "support/TestClock.h"

#include <QBuffer>
#include <QDir>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kShop = QStringLiteral("http://shop.test/");
const QDate kApril1(2015, 4, 1);
// Both the end of the usual period and the day init() gives the test clock, so the export day and
// the last report day are the same in these tests.
const QDate kApril12(2015, 4, 12);
// A moment inside kApril12 in the form rank rows are stored. A report whose period is that single
// day takes it in.
const QString kDay = QStringLiteral("2015-04-12 10:00:00");

using Row = ReportFixture::Row;
using Records = QList<QStringList>;

// Turns CSV bytes back into records, so the tests compare fields and need not repeat the quoting
// rules. Bytes the reader rejects give only a warning; the records are returned as they stand, and
// the caller's comparison decides whether the test fails.
QList<QStringList> readCsv(const QByteArray &bytes)
{
    QList<QStringList> records;
    QString error;
    if (!CsvReader::read(bytes, &records, &error))
        qWarning().noquote() << "not RFC 4180:" << error;
    return records;
}

} // namespace

// Each slot builds its own ReportCore, sets profile, period, rank band and options, and then
// compares what comes out. Name tests mostly use a bare KeywordProject and read paths only, while
// the CSV and HTML tests first store a profile and rank rows through ReportFixture, let
// configure() set up the report, and write into a buffer. The fixture's database, the clock and
// m_owner are shared by helpers and slots, but init() and cleanup() renew them around every run,
// so no test may count on rows stored by another.
class TestReportCore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test pairs a slot ending in _data with the slot of the same name: the first fills a
    // table, and the second runs once for each row of it, fetching the columns by name with
    // QFETCH.
    void computeChange_data();
    void computeChange();
    void rankColor_data();
    void rankColor();
    void fileNames_data();
    void fileNames();
    void longSitesMakeRoomForTheName_data();
    void longSitesMakeRoomForTheName();
    void lookAlikeLongSitesKeepTheirOwnNames_data();
    void lookAlikeLongSitesKeepTheirOwnNames();
    void olderProfileKeepsASharedName_data();
    void olderProfileKeepsASharedName();
    void pictureFolderAndExportFile();

    void basicCsv();
    void csvRankBand_data();
    void csvRankBand();
    void rankHistoryCsv();
    void emptyPeriodKeepsTitleAndHeader();
    void failedWritesAreFailures_data();
    void failedWritesAreFailures();

    void headPieces();
    void titleBox_data();
    void titleBox();
    void exampleRow();
    void changeCells_data();
    void changeCells();
    void weekAndMonthCells_data();
    void weekAndMonthCells();
    void rowsGoByKeywordAndTime();
    void bandSectionsAndTheirFlags();
    void basicFormIsChosenByTheWriter();
    void dataIsEscapedAndOnlyWebAddressesAreLinks();

private:
    // A report on the fixture's profile for the period, every rank shown.
    void configure(ReportCore &report, const QString &url, const QDate &start, const QDate &end);
    // The document's body rows.
    QString body(ReportCore &report);

    // Held by pointer so that init() can build a new one for each run and cleanup() can drop it.
    // The tests also take their temporary paths from its env().
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    // Parent of the profiles that configure() loads. It lives as long as the test object, so
    // cleanup() has to delete its children after each run.
    QObject m_owner;
};

// Qt Test calls this before every slot and, for a slot with a table, before every row, so each row
// starts with a new database.
void TestReportCore::init()
{
    m_db = std::make_unique<RankDbFixture>();
    // Fixes the current time at 18:00 on the last report day. The "Powered by" line in titleBox()
    // prints the export day and could not be compared as an exact string otherwise.
    m_clock = std::make_unique<TestClock>(QDateTime(kApril12, QTime(18, 0)));
}

void TestReportCore::cleanup()
{
    qDeleteAll(m_owner.children());
    // Torn down in the reverse order of init(): first the clock, then the database under it.
    m_clock.reset();
    m_db.reset();
}

// The profile is loaded from the database, so a test must have added it with
// ReportFixture::addProfile before calling this. Tests that need another rank band, limit or
// folder set it afterwards.
void TestReportCore::configure(ReportCore &report, const QString &url, const QDate &start, const QDate &end)
{
    report.setProfile(ReportFixture::loadProfile(url, &m_owner));
    report.setDateRange(start, end);
    // The band includes both ends. Starting at -1 lets in failed checks (-1) and checks that found
    // nothing (0) besides the ranks 1 to 100.
    report.setRankRange(-1, 100);
    report.setExportFormat(QStringLiteral("html"));
    // Set after the profile on purpose: the picture folder that the HTML refers to stays the one
    // of the profile known at this call, as titleBox() shows by changing the profile later.
    report.setReportExportDir(m_db->env().filePath(QStringLiteral("out")));
}

// Returns the full HTML document, head and title box included, in the form with pictures. Callers
// search it for fragments or cut it at a tag such as <tbody> before they count anything.
QString TestReportCore::body(ReportCore &report)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A failed write gives a null string, so the caller's first search for an expected piece
    // fails.
    if (!report.writeHtmlReport(&buffer, false))
        return QString();
    return QString::fromUtf8(buffer.data());
}

// The change is the earlier rank minus the current one, so a rise is positive: from 10 to 3 gives
// 7. Rank 0 means not found and counts as 100, while -1 means the check failed and makes the
// change 0 whichever side it is on.
void TestReportCore::computeChange_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("earlier");
    QTest::addColumn<int>("change");
    QTest::newRow("rose") << 3 << 10 << 7;
    QTest::newRow("fell") << 10 << 3 << -7;
    QTest::newRow("fell by one") << 13 << 12 << -1;
    // The earlier 0 counts as 100, so 100 - 5 = 95. The "lost" row is the same sum the other way
    // round: 7 - 100 = -93.
    QTest::newRow("found after not found") << 5 << 0 << 95;
    QTest::newRow("lost") << 0 << 7 << -93;
    QTest::newRow("never found") << 0 << 0 << 0;
    QTest::newRow("failed now") << -1 << 7 << 0;
    QTest::newRow("failed before") << 7 << -1 << 0;
    QTest::newRow("failed both") << -1 << -1 << 0;
    // The failed side wins over the not-found side: with 0 taken as 100 and -1 as a number this
    // would be -101, but the result has to be 0.
    QTest::newRow("not found against failed") << 0 << -1 << 0;
}

void TestReportCore::computeChange()
{
    QFETCH(int, current);
    QFETCH(int, earlier);
    QFETCH(int, change);
    QCOMPARE(ReportCore::computeChange(current, earlier), change);
}

// Rows sit on both sides of each border: green for 1 to 10, yellow for 11 to 30, orange for 31 to
// 100. Outside these only -1 has a colour, red; 0, 101 and other negative numbers are white.
void TestReportCore::rankColor_data()
{
    QTest::addColumn<int>("rank");
    QTest::addColumn<QColor>("color");
    const QColor green(62, 238, 87);
    const QColor yellow(218, 242, 55);
    const QColor orange(241, 169, 44);
    QTest::newRow("1") << 1 << green;
    QTest::newRow("10") << 10 << green;
    QTest::newRow("11") << 11 << yellow;
    QTest::newRow("30") << 30 << yellow;
    QTest::newRow("31") << 31 << orange;
    QTest::newRow("100") << 100 << orange;
    QTest::newRow("101") << 101 << QColor(Qt::white);
    QTest::newRow("not found") << 0 << QColor(Qt::white);
    QTest::newRow("failed") << -1 << QColor(Qt::red);
    QTest::newRow("other negative") << -2 << QColor(Qt::white);
}

void TestReportCore::rankColor()
{
    QFETCH(int, rank);
    QFETCH(QColor, color);
    // QColor's comparison also looks at the colour model, so the result must be an RGB colour and
    // not just one that looks the same.
    QCOMPARE(ReportCore::rankColor(rank), color);
    QCOMPARE(ReportCore::rankColor(rank).alpha(), 255);
}

// Each row gives the full expected file name. The usual form is an optional label in brackets, the
// cleaned site, the period in brackets and the suffix. Quick prints use site, "_", item, "_", date
// instead, and simple names shorten the period to month and day. Names that would pass 255 bytes
// are cut and tagged with a hash, and the rows for those are worked out to fill the limit as far
// as whole characters allow.
void TestReportCore::fileNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QDate>("end");
    QTest::addColumn<QString>("format");
    // Tells fileNames() which getter to call and how to pass the label: as a group, as a quick
    // print's group or keyword, or as the plain label argument.
    QTest::addColumn<QString>("call"); // "name", "graphic group", "basic group", "quick"
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label"); // the label, or the group or keyword name
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QString>("expected");

    const QString html = QStringLiteral("html");
    const QString pdf = QStringLiteral("pdf");
    const QString csv = QStringLiteral("csv");
    const QString name = QStringLiteral("name");
    QTest::newRow("HTML report") << kShop << kApril1 << kApril12 << html << name << "HTML"
                                 << "" << false << "shop_test_(2015-04-01 To 2015-04-12).html";
    QTest::newRow("basic HTML report") << kShop << kApril1 << kApril12 << html << name << "HTML"
                                       << "Basic" << false << "(Basic)shop_test_(2015-04-01 To 2015-04-12).html";
    QTest::newRow("graphic PDF") << kShop << kApril1 << kApril12 << pdf << name << "PDF"
                                 << "Graphic" << false << "(Graphic)shop_test_(2015-04-01 To 2015-04-12).pdf";
    QTest::newRow("graphic PDF of a group")
        << kShop << kApril1 << kApril12 << pdf << "graphic group"
        << "PDF"
        << "Main" << false << "(Graphic-Main)shop_test_(2015-04-01 To 2015-04-12).pdf";
    // When start and end are the same day, the date stands once and without "To".
    QTest::newRow("one-day period") << kShop << kApril12 << kApril12 << html << name << "HTML"
                                    << "" << false << "shop_test_(2015-04-12).html";
    // The label has no effect on a CSV name, although the same call with "html" puts "(Basic)" in
    // front.
    QTest::newRow("CSV whatever the label") << kShop << kApril1 << kApril12 << csv << name << "CSV"
                                            << "Basic" << false << "shop_test_(2015-04-01 To 2015-04-12).csv";
    // The two underscores have different sources: the first is the slash at the end of the site,
    // the second the separator before the group.
    QTest::newRow("quick print of a group") << kShop << kApril12 << kApril12 << pdf << "quick group"
                                            << "PDF"
                                            << "Main" << false << "shop_test__Main_2015-04-12.pdf";
    QTest::newRow("quick print of a keyword") << kShop << kApril12 << kApril12 << pdf << "quick keyword"
                                              << "PDF"
                                              << "seo" << false << "shop_test__seo_2015-04-12.pdf";
    // A keyword or group too long for a name is cut between whole characters
    // and tagged with its own hash; one that fits keeps its name. These quick
    // names hold 43 bytes besides the part kept, the graphic one 67.
    const QString day = QStringLiteral("_2015-04-12.pdf");
    // "shop_test__" takes 11 bytes and the day with its suffix 15, which leaves 255 - 26 = 229 for
    // the keyword. At 229 it stays whole. At 230 the 17-byte tag has to fit too, so only 212 are
    // kept.
    const QString atLimit(229, QLatin1Char('k'));
    const QString byteOver(230, QLatin1Char('k'));
    const QString latin = LongTexts::veryLongKeyword();
    const QString japanese = LongTexts::kJapaneseKeyword;
    // The letter e followed by a combining accent, placed right at the cut. Of the 212 bytes free
    // beside the tag, 211 go to the a's; the e would fit in the last one, but its two-byte accent
    // would not, so both are left out.
    const QString accented = QString(211, QLatin1Char('a')) + QStringLiteral(u"e\u0301tude for piano and strings");
    // The expected cut item: its first characters and then the hash of the uncut text. `kept`
    // counts QString characters, not bytes, so for Japanese text at three bytes each, 212 free
    // bytes give 70 and not 212.
    const auto cut = [](const QString &text, qsizetype kept) {
        return QString(text.left(kept) + ReportFixture::nameTag(text));
    };
    const auto quick = [&](const QString &part) { return QString(QStringLiteral("shop_test__") + part + day); };
    QTest::newRow("quick print of a keyword at the limit") << kShop << kApril12 << kApril12 << pdf << "quick keyword"
                                                           << "PDF" << atLimit << false << quick(atLimit);
    QTest::newRow("quick print of a keyword a byte too long")
        << kShop << kApril12 << kApril12 << pdf << "quick keyword"
        << "PDF" << byteOver << false << quick(cut(byteOver, 212));
    QTest::newRow("quick print of a Japanese keyword") << kShop << kApril12 << kApril12 << pdf << "quick keyword"
                                                       << "PDF" << japanese << false << quick(cut(japanese, 70));
    QTest::newRow("quick print of a Latin keyword") << kShop << kApril12 << kApril12 << pdf << "quick keyword"
                                                    << "PDF" << latin << false << quick(cut(latin, 212));
    QTest::newRow("a letter keeps its accent") << kShop << kApril12 << kApril12 << pdf << "quick keyword"
                                               << "PDF" << accented << false << quick(cut(accented, 211));
    QTest::newRow("quick print of a long group") << kShop << kApril12 << kApril12 << pdf << "quick group"
                                                 << "PDF" << latin << false << quick(cut(latin, 212));
    // A quick print's simple name leaves out the keyword altogether, so its length does not matter
    // and no tag is added.
    QTest::newRow("simple name of a long keyword's quick print")
        << kShop << kApril12 << kApril12 << pdf << "quick keyword"
        << "PDF" << latin << true << "shop_test_0412.pdf";
    // Here "(Graphic-", ")", the site, the period and the suffix take 50 bytes and the tag 17,
    // leaving 188. That is room for 62 three-byte characters (186 bytes); a 63rd would need 189.
    QTest::newRow("graphic PDF of a long group")
        << kShop << kApril1 << kApril12 << pdf << "graphic group"
        << "PDF" << japanese << false
        << QString(QStringLiteral("(Graphic-") + cut(japanese, 62) + ")shop_test_(2015-04-01 To 2015-04-12).pdf");
    // In a simple name a group keeps its label, unlike a plain report, so a long group must still
    // be cut: 7 bytes before it, 19 after it and 17 for the tag leave 212.
    QTest::newRow("simple name of a long group")
        << kShop << kApril1 << kApril12 << pdf << "basic group"
        << "PDF" << latin << true << QString(QStringLiteral("(Basic-") + cut(latin, 212) + ")shop_test_0401.pdf");
    // On a long site the site is cut to make room for a keyword or group
    // name, which stays whole. One too long even beside the site's tag alone
    // is cut and tagged itself, and the site kept as far as that tag leaves
    // room.
    const QString longUrl = LongTexts::unbrokenAddress();
    // Each replaced character becomes exactly one "_", so positions in the cleaned text match
    // those in the address and left(n) below can be read as bytes.
    const QString longSite = QString(longUrl).replace(QRegularExpression(QStringLiteral("[:/.]")), QStringLiteral("_"));
    // The tag is made from the address as given, not from the cleaned text. Two addresses that
    // clean to the same text therefore still get different tags.
    const QString siteTag = ReportFixture::nameTag(longUrl);
    const QString cafe = QStringLiteral(u"café crème brûlée");
    const QString brand = QStringLiteral("Outdoor Garden Brand");
    const QString period = QStringLiteral("(2015-04-01 To 2015-04-12).pdf");
    // The keyword has 17 characters but 21 bytes because of its four accents. Together with the
    // tag (17), the "_" and the day with its suffix (15) that makes 54, so 201 bytes of the site
    // remain.
    QTest::newRow("quick print of a keyword on a long site")
        << longUrl << kApril12 << kApril12 << pdf << "quick keyword"
        << "PDF" << cafe << false << QString(longSite.left(201) + siteTag + "_" + cafe + day);
    QTest::newRow("quick print of a group on a long site")
        << longUrl << kApril12 << kApril12 << pdf << "quick group"
        << "PDF" << brand << false << QString(longSite.left(202) + siteTag + "_" + brand + day);
    // The same sum with the label in front: 9 + 20 + 1 for "(Graphic-", the group and ")", then 17
    // for the tag and 30 for the period with its suffix, which leaves 178. The basic form below
    // has a label two bytes shorter and keeps two more, 180.
    QTest::newRow("graphic PDF of a group on a long site")
        << longUrl << kApril1 << kApril12 << pdf << "graphic group"
        << "PDF" << brand << false << QString("(Graphic-" + brand + ")" + longSite.left(178) + siteTag + period);
    QTest::newRow("basic PDF of a group on a long site")
        << longUrl << kApril1 << kApril12 << pdf << "basic group"
        << "PDF" << brand << false << QString("(Basic-" + brand + ")" + longSite.left(180) + siteTag + period);
    // The simple date "0401.pdf" takes 8 bytes instead of 30, so the site gets the 22 bytes back:
    // 180 + 22 = 202.
    QTest::newRow("simple name of a group on a long site")
        << longUrl << kApril1 << kApril12 << pdf << "basic group"
        << "PDF" << brand << true << QString("(Basic-" + brand + ")" + longSite.left(202) + siteTag + "0401.pdf");
    // Both texts are too long. cut(latin, 0) is the keyword's tag alone, with none of its letters,
    // and the site then fills the rest: 205 + 17 + 1 + 17 + 15 = 255.
    QTest::newRow("quick print of a long keyword on a long site")
        << longUrl << kApril12 << kApril12 << pdf << "quick keyword"
        << "PDF" << latin << false << QString(longSite.left(205) + siteTag + "_" + cut(latin, 0) + day);
    QTest::newRow("graphic PDF of a long group on a long site")
        << longUrl << kApril1 << kApril12 << pdf << "graphic group"
        << "PDF" << japanese << false
        << QString("(Graphic-" + cut(japanese, 0) + ")" + longSite.left(181) + siteTag + period);
    // A site is cut between code points, as it always was, even between a
    // letter and its accent.
    QString accentedUrl = QStringLiteral(u"https://café.example/");
    // Each round adds 7 characters that take 8 bytes, since the accent is a character of its own
    // with two bytes. The address ends at 203 characters and 230 bytes, too long once the 31 bytes
    // of period and suffix follow.
    while (accentedUrl.size() < 200)
        accentedUrl += QStringLiteral(u"e\u0301tude-");
    const QString accentedSite =
        QString(accentedUrl).replace(QRegularExpression(QStringLiteral("[:/.-]")), QStringLiteral("_"));
    // The tag and the period leave 207 bytes for the site. The part up to the first e takes 22 and
    // 23 repeats take 184, which leaves one byte: enough for the next e but not for its accent. In
    // characters that is 21 + 161 + 1 = 183.
    QTest::newRow("a site cut within a letter and its accent")
        << accentedUrl << kApril1 << kApril12 << html << name << "HTML"
        << "" << false
        << QString(accentedSite.left(183) + ReportFixture::nameTag(accentedUrl) + "(2015-04-01 To 2015-04-12).html");
    // Simple names drop the label of a plain report and keep only month and day of the start date,
    // so the end date no longer shows.
    QTest::newRow("simple name") << kShop << kApril1 << kApril12 << pdf << name << "PDF"
                                 << "Graphic" << true << "shop_test_0401.pdf";
    QTest::newRow("simple name of a CSV") << kShop << kApril1 << kApril12 << csv << name << "CSV"
                                          << "" << true << "shop_test_0401.csv";
    QTest::newRow("simple name of a group keeps its label") << kShop << kApril1 << kApril12 << pdf << "basic group"
                                                            << "PDF"
                                                            << "Main" << true << "(Basic-Main)shop_test_0401.pdf";
    QTest::newRow("scheme in capitals") << "HTTP://SHOP.TEST/" << kApril1 << kApril12 << html << name << "HTML"
                                        << "" << false << "SHOP_TEST_(2015-04-01 To 2015-04-12).html";
    QTest::newRow("secure scheme kept") << "https://shop.test/a?b=1#c" << kApril1 << kApril12 << html << name << "HTML"
                                        << "" << false << "https___shop_test_a_b_1_c(2015-04-01 To 2015-04-12).html";
    QTest::newRow("blanks and letters stay")
        << " http://My Shop_1.test " << kApril1 << kApril12 << html << name << "HTML"
        << "" << false << "My Shop_1_test(2015-04-01 To 2015-04-12).html";
    // Dots and slashes in a group name are replaced as well, so "../a/b" cannot lead out of the
    // export folder: two dots and a slash become "___".
    QTest::newRow("group name with folders")
        << kShop << kApril1 << kApril12 << pdf << "graphic group"
        << "PDF"
        << "../a/b" << false << "(Graphic-___a_b)shop_test_(2015-04-01 To 2015-04-12).pdf";
    // arg() puts a NUL between x and y. It and the backslash each become one "_".
    QTest::newRow("group name with NUL and backslash") << kShop << kApril1 << kApril12 << pdf << "basic group"
                                                       << "PDF" << QStringLiteral("x%1y\\z").arg(QChar(0)) << false
                                                       << "(Basic-x_y_z)shop_test_(2015-04-01 To 2015-04-12).pdf";
}

void TestReportCore::fileNames()
{
    QFETCH(QString, url);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(QString, format);
    QFETCH(QString, call);
    QFETCH(QString, kind);
    QFETCH(QString, label);
    QFETCH(bool, simple);
    QFETCH(QString, expected);

    // The option sits in an object shared by the whole program, so it is set for each row, for
    // false as well as for true.
    ProgramOptions::instance()->setIsUseSimpleNameForAutoReport(simple);
    // The project is not stored in the database and this test adds no profile, so no older one can
    // claim the same name. A tag in these names comes from length alone.
    KeywordProject project;
    project.setUrl(url);
    ReportCore report;
    report.setProfile(&project);
    report.setDateRange(start, end);
    report.setExportFormat(format);
    report.setReportExportDir(QStringLiteral("/exports"));

    QString path;
    if (call == QLatin1String("graphic group")) {
        path = report.getGroupReportFileName(ReportCore::GroupReport::Graphic, label);
    } else if (call == QLatin1String("basic group")) {
        path = report.getGroupReportFileName(ReportCore::GroupReport::Basic, label);
    } else if (call.startsWith(QLatin1String("quick"))) {
        // For a quick print the item is taken from the group or keyword name set on the report;
        // the label "Quick" passed below does not show up in the name.
        report.setQuickPrint(true);
        if (call == QLatin1String("quick group"))
            report.setGroupName(label);
        else
            report.setKeywordName(label);
        path = report.getReportFileName(kind, QStringLiteral("Quick"));
    } else {
        path = report.getReportFileName(kind, label);
    }
    QCOMPARE(path, QStringLiteral("/exports/") + expected);
}

// Crosses four ways to ask for a name with six sites and four items, 96 rows in all. Some pairs
// fit whole, such as a site of 150 with the shortest keyword, and others must be cut, so both
// branches of the test below are reached.
void TestReportCore::longSitesMakeRoomForTheName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("call"); // "quick keyword", "quick group", "graphic group" or "basic group"
    QTest::addColumn<QString>("item"); // the keyword or group name

    // A site of mostly three-byte characters, where a cut made by bytes could land inside one of
    // them.
    QString japaneseUrl = QStringLiteral("https://shop.example/");
    while (japaneseUrl.size() < 250)
        japaneseUrl += LongTexts::kJapaneseKeyword;
    const QList<std::pair<const char *, QString>> sites{{"150", LongTexts::unbrokenAddress().left(150)},
                                                        {"200", LongTexts::unbrokenAddress().left(200)},
                                                        {"250", LongTexts::unbrokenAddress().left(250)},
                                                        {"300", LongTexts::unbrokenAddress()},
                                                        {"300 with a path and a query", LongTexts::veryLongAddress()},
                                                        {"255 Japanese", japaneseUrl.left(255)}};
    const QList<std::pair<const char *, QString>> items{{"17", QStringLiteral(u"café crème brûlée")},
                                                        {"65", LongTexts::kLongTailKeyword},
                                                        {"100+", LongTexts::kHundredCharacterKeyword},
                                                        {"120", LongTexts::veryLongKeyword().left(120)}};
    for (const char *call : {"quick keyword", "quick group", "graphic group", "basic group"}) {
        for (const auto &[siteSize, url] : sites) {
            for (const auto &[itemSize, item] : items)
                QTest::addRow("%s of %s on a site of %s", call, itemSize, siteSize) << url << call << item;
        }
    }
}

// A keyword or group name that fits beside the site's tag is never cut: the
// name holds it whole, and the site whole where it fits, else the longest
// start of the site (at a character) that leaves room for it, and the tag.
void TestReportCore::longSitesMakeRoomForTheName()
{
    QFETCH(QString, url);
    QFETCH(QString, call);
    QFETCH(QString, item);

    ProgramOptions::instance()->setIsUseSimpleNameForAutoReport(false);
    KeywordProject project;
    project.setUrl(url);
    ReportCore report;
    report.setProfile(&project);
    report.setExportFormat(QStringLiteral("pdf"));
    const bool quick = call.startsWith(QLatin1String("quick"));
    // A quick print's name holds one date, so its period is a single day; the group reports use a
    // range and show both dates.
    report.setDateRange(quick ? kApril12 : kApril1, kApril12);
    report.setReportExportDir(QStringLiteral("/exports"));
    QString before; // the name's text before the site, and after it
    QString after;
    QString path;
    if (quick) {
        report.setQuickPrint(true);
        if (call == QLatin1String("quick group"))
            report.setGroupName(item);
        else
            report.setKeywordName(item);
        path = report.getReportFileName(QStringLiteral("PDF"), QStringLiteral("Quick"));
        after = QLatin1Char('_') + item + QStringLiteral("_2015-04-12.pdf");
    } else {
        const bool graphic = call == QLatin1String("graphic group");
        path = report.getGroupReportFileName(
            graphic ? ReportCore::GroupReport::Graphic : ReportCore::GroupReport::Basic, item);
        before = (graphic ? QStringLiteral("(Graphic-") : QStringLiteral("(Basic-")) + item + QLatin1Char(')');
        after = QStringLiteral("(2015-04-01 To 2015-04-12).pdf");
    }
    const QString name = QFileInfo(path).fileName();
    // Length is measured in the encoded form the file system gets, because the limit of 255 is in
    // bytes and accented or Japanese letters take more than one.
    const auto bytes = [](const QString &text) { return QFile::encodeName(text).size(); };
    QVERIFY2(bytes(name) <= 255, qPrintable(name));
    // The item is part of `before` or `after`, so this is the check that it was neither cut nor
    // tagged.
    QVERIFY2(name.startsWith(before) && name.endsWith(after), qPrintable(name));

    // The site text of these addresses: each ":", "/", ".", "?", "=", "&"
    // and "-" made "_".
    const QString site = QString(url).replace(QRegularExpression(QStringLiteral("[:/.?=&-]")), QStringLiteral("_"));
    // What is left between the two fixed parts is the site as the report wrote it, with its tag if
    // it has one.
    const QString kept = name.mid(before.size(), name.size() - before.size() - after.size());
    // If the uncut name fits, the site must stand there unchanged and without a tag. A site of 200
    // with the 17-letter keyword fits as a quick print (200 + 1 + 21 + 15 = 237) but not as a
    // graphic group report (9 + 21 + 1 + 200 + 30 = 261).
    if (bytes(before + site + after) <= 255) {
        QCOMPARE(kept, site);
        return;
    }
    const QString tag = ReportFixture::nameTag(url);
    QVERIFY2(kept.endsWith(tag), qPrintable(name));
    const QString start = kept.chopped(tag.size());
    QVERIFY2(site.startsWith(start), qPrintable(name));
    // Proves that the kept start is the longest one: adding the next character of the site would
    // pass 255 bytes. It also fails if a tag was added although nothing was cut, since there is
    // then no next character to add.
    QVERIFY2(bytes(name) + bytes(site.mid(start.size(), 1)) > 255, qPrintable(name));
}

void TestReportCore::lookAlikeLongSitesKeepTheirOwnNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("other");

    // 240 letters alone nearly fill a name. With ".shop" and the 26 bytes of the period the text
    // is already at 271, so every name built from it has to be cut.
    const QString b(240, QLatin1Char('b'));
    QTest::newRow("a dot and a hyphen") << b + ".shop" << b + "-shop";
    QTest::newRow("with and without the scheme") << "http://" + b + ".shop/" << b + ".shop/";
    QTest::newRow("scheme in capitals") << "HTTP://" + b + ".shop"
                                        << "http://" + b + ".shop";
    QTest::newRow("a slash and a question mark") << b + ".shop/a/b" << b + ".shop/a?b";
}

// Cleaning makes one site text of these URLs, and their names are too long to
// keep it whole: each report, picture folder, group report and quick report
// of a long keyword of one profile still has a name the other's cannot take.
void TestReportCore::lookAlikeLongSitesKeepTheirOwnNames()
{
    QFETCH(QString, url);
    QFETCH(QString, other);

    ProgramOptions::instance()->setIsUseSimpleNameForAutoReport(false);
    // Collects five names for one site in a fixed order, so that entries at the same index can be
    // compared: HTML report, picture folder, graphic group report, CSV and quick print. Nothing is
    // stored in the database, so the two sites cannot learn of each other there.
    const auto namesOf = [](const QString &site) {
        KeywordProject project;
        project.setUrl(site);
        ReportCore report;
        report.setProfile(&project);
        report.setDateRange(kApril1, kApril12);
        report.setExportFormat(QStringLiteral("html"));
        report.setReportExportDir(QStringLiteral("/exports"));
        QStringList names{report.getReportFileName(QStringLiteral("HTML"), QString()), report.getHtmlResourceDir(),
                          report.getGroupReportFileName(ReportCore::GroupReport::Graphic, QStringLiteral("Main"))};
        // The name depends on the format set at the time of the call, so the setters have to stand
        // between the calls.
        report.setExportFormat(QStringLiteral("csv"));
        names << report.getReportFileName(QStringLiteral("CSV"), QString());
        report.setQuickPrint(true);
        report.setKeywordName(LongTexts::veryLongKeyword());
        report.setExportFormat(QStringLiteral("pdf"));
        names << report.getReportFileName(QStringLiteral("PDF"), QString());
        return names;
    };
    const QStringList names = namesOf(url);
    const QStringList others = namesOf(other);
    // The character after the 16 hex digits must not be one itself, so a longer or shorter hash
    // does not match.
    static const QRegularExpression hash(QStringLiteral("~[0-9a-f]{16}[^0-9a-f]"));
    for (qsizetype i = 0; i < names.size(); ++i) {
        QVERIFY2(names.at(i) != others.at(i), qPrintable(names.at(i)));
        QVERIFY2(names.at(i).contains(hash), qPrintable(names.at(i)));
        QVERIFY(QFile::encodeName(QFileInfo(names.at(i)).fileName()).size() <= 255);
    }
}

// `older` is the name without any tag. The test derives the tagged names of the other profiles
// from it.
void TestReportCore::olderProfileKeepsASharedName_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("simple");
    QTest::addColumn<QString>("older"); // the oldest profile's name, as it was

    QTest::newRow("HTML report") << "name" << false << "a_shop(2015-04-01 To 2015-04-12).html";
    // Picture folders replace only slashes, so "a.shop" keeps its dot here and is "a_shop" in the
    // other rows.
    QTest::newRow("picture folder") << "pictures" << false << "a.shop(2015-04-01 To 2015-04-12)";
    QTest::newRow("graphic PDF of a group")
        << "group" << false << "(Graphic-Main)a_shop(2015-04-01 To 2015-04-12).html";
    // The period runs to April 12, yet the name shows April 1: a quick print's name takes the
    // start date.
    QTest::newRow("quick print of a group") << "quick" << false << "a_shop_Main_2015-04-01.html";
    QTest::newRow("simple name") << "name" << true << "a_shop0401.html";
}

// Of the profiles that would share one name, the oldest keeps it and each
// newer one's is tagged with its URL's hash. A profile added later changes no
// name that exists; once the oldest is removed, the next one takes the name.
void TestReportCore::olderProfileKeepsASharedName()
{
    QFETCH(QString, call);
    QFETCH(bool, simple);
    QFETCH(QString, older);

    ProgramOptions::instance()->setIsUseSimpleNameForAutoReport(simple);
    // Picture folders keep the dots, so there the scheme makes the pair.
    const bool pictures = call == QLatin1String("pictures");
    // In order of age. The first two clean to the same text; the third differs from it only by a
    // capital A and still counts as sharing the name, as it would on a file system that ignores
    // case.
    const QStringList urls{pictures ? QStringLiteral("http://a.shop") : QStringLiteral("a.shop"),
                           pictures ? QStringLiteral("a.shop") : QStringLiteral("a-shop"),
                           pictures ? QStringLiteral("HTTP://A.shop") : QStringLiteral("A?shop")};
    // Builds a new report for every question, so each answer comes from the profiles stored at
    // that moment and not from an earlier report's state.
    const auto nameOf = [&](const QString &url) -> QString {
        KeywordProject project;
        project.setUrl(url);
        ReportCore report;
        report.setProfile(&project);
        report.setDateRange(kApril1, kApril12);
        report.setExportFormat(QStringLiteral("html"));
        report.setReportExportDir(QStringLiteral("/exports"));
        if (pictures)
            return QFileInfo(report.getHtmlResourceDir()).fileName();
        if (call == QLatin1String("group"))
            return QFileInfo(report.getGroupReportFileName(ReportCore::GroupReport::Graphic, QStringLiteral("Main")))
                .fileName();
        // The group name is set in any case but shows only in the quick print; the plain and
        // simple names expected here do not have it.
        report.setQuickPrint(call == QLatin1String("quick"));
        report.setGroupName(QStringLiteral("Main"));
        return QFileInfo(report.getReportFileName(QStringLiteral("HTML"), QString())).fileName();
    };
    // The oldest one's name with the URL's site, ended by the URL's tag.
    const auto tagged = [&](const QString &url) -> QString {
        const QString tag = ReportFixture::nameTag(url);
        const bool capital = url.contains(QLatin1Char('A'));
        const QString site = pictures ? QStringLiteral("a.shop") : QStringLiteral("a_shop");
        return QString(older).replace(site, (capital ? QStringLiteral("A") + site.mid(1) : site) + tag);
    };

    // The third profile is left out at first, so that the names can be compared before and after
    // it joins.
    for (const QString &url : urls.mid(0, 2))
        QVERIFY(ReportFixture::addProfile(*m_db, url, {QStringLiteral("k")}));
    QCOMPARE(nameOf(urls.at(0)), older);
    QCOMPARE(nameOf(urls.at(1)), tagged(urls.at(1)));

    // Adding it must leave both earlier names as they were, or reports already on disk would no
    // longer match their profiles.
    QVERIFY(ReportFixture::addProfile(*m_db, urls.at(2), {QStringLiteral("k")}));
    QCOMPARE(nameOf(urls.at(0)), older);
    QCOMPARE(nameOf(urls.at(1)), tagged(urls.at(1)));
    QCOMPARE(nameOf(urls.at(2)), tagged(urls.at(2)));

    QVERIFY(m_db->exec(QStringLiteral("DELETE FROM projects WHERE pro_url = ?"), {urls.at(0)}));
    // With the oldest gone, the second profile loses its tag, while the third keeps its own
    // because there is still an older one that shares the name.
    QCOMPARE(nameOf(urls.at(1)), older);
    QCOMPARE(nameOf(urls.at(2)), tagged(urls.at(2)));

    // Each name follows the profiles as stored at that moment: renamed, a
    // profile keeps its age; removed by another program, it is gone.
    const QString renamed = pictures ? QStringLiteral("HTTP://a.shop") : QStringLiteral("a_shop");
    // The renamed profile must stay older than the third one. Had the rename made it the newest,
    // the plain name would pass to "A?shop".
    QVERIFY(m_db->db()->renameProfile(urls.at(1), renamed));
    QCOMPARE(nameOf(renamed), older);
    // No stored profile has this URL any more. Asked for all the same, it gets the tagged name,
    // because stored profiles already share the plain one.
    QCOMPARE(nameOf(urls.at(1)), tagged(urls.at(1)));
    // This removal works on the database file and does not go through m_db, so a list of profiles
    // kept in memory would still hold the removed one.
    QVERIFY(SqliteFile::exec(m_db->path(), QStringLiteral("DELETE FROM projects WHERE pro_url = ?"), {renamed}));
    // Now only the third profile is stored. The removed URL has to give way to it and is tagged.
    QCOMPARE(nameOf(renamed), tagged(renamed));
}

void TestReportCore::pictureFolderAndExportFile()
{
    KeywordProject project;
    project.setUrl(kShop);
    ReportCore report;
    // Before any file is set the result is empty, even with no profile.
    QCOMPARE(report.getExportFile(), QString());
    report.setProfile(&project);
    report.setDateRange(kApril1, kApril12);
    report.setReportExportDir(QStringLiteral("/exports"));
    // Only the slashes of the site are replaced in the picture folder.
    QCOMPARE(report.getHtmlResourceDir(), QStringLiteral("/exports/shop.test_(2015-04-01 To 2015-04-12)"));
    // Asking for the folder's path must not create it.
    QVERIFY(!QFileInfo::exists(report.getHtmlResourceDir()));

    // A whole path: the reports go into a folder named like the file.
    const QString file = m_db->env().filePath(QStringLiteral("given/report.v2.csv"));
    // One call has three effects checked below: the file itself is remembered, a folder named
    // after it is created, and later report names lead into that folder instead of "/exports".
    report.setExportFile(file);
    QCOMPARE(report.getExportFile(), file);
    QCOMPARE(report.getQuickPrintFile(), file);
    // Only the last suffix is taken off, so "report.v2.csv" gives "report.v2" and not "report".
    const QString folder = m_db->env().filePath(QStringLiteral("given/report.v2"));
    QVERIFY(QFileInfo(folder).isDir());
    report.setExportFormat(QStringLiteral("csv"));
    QVERIFY(report.getReportFileName(QStringLiteral("CSV"), QString()).startsWith(folder + QLatin1Char('/')));
}

// Rows whose texts need quoting, a failed check, a lost and a found rank,
// references a week and a month back, and rows outside the period.
void TestReportCore::basicCsv()
{
    const QString url = QStringLiteral("https://shop.test/a?b=1#c");
    const QString comma = QStringLiteral("seo, tools");
    const QString quotes = QStringLiteral("say \"hi\"");
    const QString lineBreak = QStringLiteral("line\nbreak <&>");
    const QString plain = QStringLiteral("plain");
    QVERIFY(ReportFixture::addProfile(*m_db, url, {comma, quotes, lineBreak, plain}));
    const QString extra = QStringLiteral("note, with comma\nand a \"line\"");
    QVERIFY(m_db->db()->setKeywordExtra(url, comma, extra));
    const QString google = QStringLiteral("Google_USA_English");
    const QString bing = QStringLiteral("Bing_United Kingdom_English");
    // Fields are keyword, engine with area, time, rank, previous rank and found address. The
    // period is April 12 alone, so its references are April 5 and March 12. The rows at 00:00:00
    // on the 13th and 23:59:59 on the 11th lie just outside on either side and must not appear.
    for (const Row &row : {
             Row{comma, google, kDay, 7, 0, QStringLiteral("http://shop.test/p?a=1,2")},
             Row{quotes, bing, kDay, 0, 12, QStringLiteral("")},
             Row{lineBreak, google, kDay, -1, 5, QStringLiteral("")},
             Row{plain, google, kDay, 13, 12, QStringLiteral("http://shop.test/plain")},
             Row{plain, QStringLiteral("Google_Germany_German"), kDay, 3, -1, QStringLiteral("http://shop.test/de")},
             // References: a week and a month before the start date.
             Row{plain, google, QStringLiteral("2015-04-05 09:00:00"), 14, 12, QString()},
             Row{comma, google, QStringLiteral("2015-03-12 23:00:00"), 0, 0, QString()},
             // Outside the period.
             Row{plain, google, QStringLiteral("2015-04-13 00:00:00"), 1, 13, QString()},
             Row{plain, google, QStringLiteral("2015-04-11 23:59:59"), 2, 13, QString()},
         })
        QVERIFY(ReportFixture::addRow(*m_db, url, row));

    // Adds the Week Change and Month Change columns to the CSV; without it the header goes from
    // Change straight to the next column.
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(true);
    ReportCore report;
    configure(report, url, kApril12, kApril12);
    // Adds the Extra Info column. The text stored above has a comma, quotes and a line break, so
    // it tests quoting in a field that is not a keyword.
    report.exportExtraInfo = true;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(report.writeBasicCsv(&buffer));

    const QByteArray bytes = buffer.data();
    // The file has neither a byte order mark nor CR LF line ends; records end with a bare line
    // feed.
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(!bytes.contains("\r\n"));
    // Every line ends with a comma, which reads back as an empty last field. Changes follow
    // computeChange(): 7 after 0 gives 93, 0 after 12 gives -88, 13 after 12 gives -1, and a
    // failed check on either side gives 0. For "plain" the week change is 14 - 13 = 1. "N" marks a
    // reference day with no row for that keyword and engine. The engine entry is split at its
    // first "_", so the area keeps the second.
    const Records expected = {
        {QStringLiteral("https://shop.test/a?b=1#c(2015-04-12)"), "", ""},
        {"Keyword", "Search Engine", "Area", "Rank", "Change", "Week Change", "Month Change", "Extra Info", "URL", ""},
        {comma, "Google", "USA_English", "7", "93", "N", "93", extra, "http://shop.test/p?a=1,2", ""},
        {quotes, "Bing", "United Kingdom_English", "0", "-88", "N", "N", "", "", ""},
        {lineBreak, "Google", "USA_English", "-1", "0", "N", "N", "", "", ""},
        {plain, "Google", "USA_English", "13", "-1", "1", "N", "", "http://shop.test/plain", ""},
        {plain, "Google", "Germany_German", "3", "0", "N", "N", "", "http://shop.test/de", ""},
    };
    QCOMPARE(readCsv(bytes), expected);
}

void TestReportCore::csvRankBand_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<QStringList>("ranks");
    QTest::newRow("top ten leaves out not found and failed") << 1 << 10 << QStringList{"1", "10"};
    // With 0 as its lower end the band takes in checks that found nothing, but still leaves out
    // failed ones at -1 and a rank of 101.
    QTest::newRow("the automatic export's band keeps not found")
        << 0 << 100 << QStringList{"0", "1", "10", "11", "100"};
    // A band whose ends are the wrong way round matches nothing, and writing it still succeeds.
    QTest::newRow("top above bottom") << 10 << 1 << QStringList{};
}

void TestReportCore::csvRankBand()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(QStringList, ranks);
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {QStringLiteral("k")}));
    int second = 0;
    for (int rank : {-1, 0, 1, 10, 11, 100, 101}) {
        // Pads the second to two digits, so the seven checks get the times 10:00:00 to 10:00:06
        // and stay separate rows in a known order.
        const QString time = QStringLiteral("2015-04-12 10:00:%1").arg(second++, 2, 10, QLatin1Char('0'));
        QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", "Google_USA_English", time, rank, 1, QString()}));
    }

    ReportCore report;
    configure(report, kShop, kApril12, kApril12);
    report.setRankRange(top, bottom);
    // Both layouts must apply the same band, so each is written from the same report and reduced
    // to its rank column.
    for (const bool history : {false, true}) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(history ? report.writeRankHistoryCsv(&buffer) : report.writeBasicCsv(&buffer));
        // The history layout has one line before its data, the header; the basic one has two,
        // title and header. The rank is field 5 in the first and field 3 in the second.
        const Records records = readCsv(buffer.data()).mid(history ? 1 : 2);
        QStringList written;
        for (const QStringList &record : records)
            written.append(record.value(history ? 5 : 3));
        QCOMPARE(written, ranks);
    }
}

void TestReportCore::rankHistoryCsv()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {QStringLiteral("a \"b\", c")}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop,
                                  Row{"a \"b\", c", "Yahoo_USA_English", "2015-04-01 08:00:00", 4, 0, "http://x/,y"}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"a \"b\", c", "Yahoo_USA_English", kDay, 2, 4, "http://x/z"}));

    ReportCore report;
    configure(report, kShop, kApril1, kApril12);
    // Format 2 writes the day first, as in 12-04-2015. Formats are told apart further down: 1 puts
    // the month first, and any other index tried gives the year first.
    report.setDateFormat(2);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(report.writeRankHistoryCsv(&buffer));
    QVERIFY(buffer.data().startsWith("Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,\n"));
    const Records expected = {
        {"Update Date", "Profile", "Keyword", "Search Engine", "Area", "Rank", "URL", ""},
        {"01-04-2015", kShop, "a \"b\", c", "Yahoo", "USA_English", "4", "http://x/,y", ""},
        {"12-04-2015", kShop, "a \"b\", c", "Yahoo", "USA_English", "2", "http://x/z", ""},
    };
    QCOMPARE(readCsv(buffer.data()), expected);

    // The date pattern falls back to the stored form for any other index.
    for (const int index : {0, 3, -1}) {
        // The same report is written again after each change, so a format set earlier must not
        // stick. Record 1, field 0 is the date of the first data row.
        report.setDateFormat(index);
        QBuffer again;
        again.open(QIODevice::WriteOnly);
        QVERIFY(report.writeRankHistoryCsv(&again));
        QCOMPARE(readCsv(again.data()).value(1).value(0), QStringLiteral("2015-04-01"));
    }
    report.setDateFormat(1);
    QBuffer american;
    american.open(QIODevice::WriteOnly);
    QVERIFY(report.writeRankHistoryCsv(&american));
    QCOMPARE(readCsv(american.data()).value(1).value(0), QStringLiteral("04-01-2015"));
}

// The only check is of April 12 and the period is April 1 alone. No data is not an error: both
// writers succeed and leave a file whose header can be read.
void TestReportCore::emptyPeriodKeepsTitleAndHeader()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {QStringLiteral("k")}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", "Google_USA_English", kDay, 3, 1, QString()}));
    ReportCore report;
    configure(report, kShop, kApril1, kApril1);
    QBuffer basic;
    basic.open(QIODevice::WriteOnly);
    QVERIFY(report.writeBasicCsv(&basic));
    // The exact bytes show the title's padding: two commas after it and no quotes. The Week Change
    // and Month Change columns are absent because the option basicCsv() switches on is off here.
    QCOMPARE(basic.data(), QByteArray("shop.test(2015-04-01),,\nKeyword,Search Engine,Area,Rank,Change,URL,\n"));
    QBuffer history;
    history.open(QIODevice::WriteOnly);
    QVERIFY(report.writeRankHistoryCsv(&history));
    QCOMPARE(history.data(), QByteArray("Update Date,Profile,Keyword,Search Engine,Area,Rank,URL,\n"));
}

// `accepted` is the number of bytes the device takes before it fails. Zero tests a failure at the
// very start. Thirty ends the basic CSV just after its 24-byte title line and the other two
// layouts inside their first line or doctype.
void TestReportCore::failedWritesAreFailures_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<qint64>("accepted");
    for (const char *layout : {"basic CSV", "rank history CSV", "HTML"}) {
        QTest::addRow("%s, nothing written", layout) << QString::fromLatin1(layout) << qint64(0);
        QTest::addRow("%s, full after some bytes", layout) << QString::fromLatin1(layout) << qint64(30);
    }
}

void TestReportCore::failedWritesAreFailures()
{
    QFETCH(QString, layout);
    QFETCH(qint64, accepted);
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {QStringLiteral("k")}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", "Google_USA_English", kDay, 3, 1, QString()}));
    ReportCore report;
    configure(report, kShop, kApril12, kApril12);
    FailingDevice device(accepted);
    // Starts as true so that only a writer that really reports failure can pass the check below.
    bool written = true;
    if (layout == QLatin1String("basic CSV"))
        written = report.writeBasicCsv(&device);
    else if (layout == QLatin1String("rank history CSV"))
        written = report.writeRankHistoryCsv(&device);
    else
        written = report.writeHtmlReport(&device, false);
    QVERIFY(!written);
    // The report must hand on the reason the device gave, so that the caller can show it.
    QCOMPARE(report.errorString(), QStringLiteral("No space left on device"));
}

// Calls the building steps one at a time, in the order they make up a document: doctype, style,
// title. Each adds to the text that getHtmlText() returns.
void TestReportCore::headPieces()
{
    ReportCore report;
    // With no title set this adds nothing at all, not even the closing head tag that it writes
    // after a title.
    report.appendHtmlTitle();
    QCOMPARE(report.getHtmlText(), QString());
    // Called twice on purpose: it starts the text over, so the second call must not leave two
    // doctypes.
    report.startHtmlWithDoctype();
    report.startHtmlWithDoctype();
    QCOMPARE(report.getHtmlText(), QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\r\n"
                                                  "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"));
    report.appendHtmlStyle();
    const QString style = report.getHtmlText().mid(report.getHtmlText().indexOf(QLatin1String("<head>")));
    QVERIFY(report.getHtmlText().contains(QLatin1String("dtd\"><head>\r\n<META http-equiv=\"Content-Type\" "
                                                        "content=\"text/html; charset=UTF-8\">\r\n")));
    QVERIFY(style.endsWith(QLatin1String("-->\r\n</style>\r\n")));
    // The style step leaves the head open, because the title still has to go inside it.
    QVERIFY(!style.contains(QLatin1String("</head>")));
    for (const char *rule : {"#currenttable td {", ".odd {", "#rankdetails {", "h2:before {", ".titlebox {"})
        QVERIFY2(style.contains(QLatin1String(rule)), rule);

    report.setHtmlTitle(QStringLiteral("a < b"));
    // The later title replaces the first, and its "&" is escaped when it is written, not by the
    // caller.
    report.setHtmlTitle(QStringLiteral("c & d"));
    const qsizetype before = report.getHtmlText().size();
    report.appendHtmlTitle();
    QCOMPARE(report.getHtmlText().mid(before), QStringLiteral("<title>c &amp; d</title></head>"));
}

void TestReportCore::titleBox_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("dateFormat");
    QTest::addColumn<bool>("logo");
    QTest::addColumn<QString>("logoPath");
    QTest::addColumn<QString>("expected");

    // The end shared by every expected box. The address "E" stands in it twice, as the link's
    // target and as its text.
    const QString email = QStringLiteral("<a href=\"mailto:E\">E</a></h5></div>");
    // A logo path is given but the logo is switched off, so no picture may appear.
    QTest::newRow("period") << "U" << kApril1 << "C" << 0 << false << ":pollwick.png"
                            << "<body><div class=\"titlebox\"><h3>\"U\" report (2015-04-01 To 2015-04-12)</h3><h5>"
                               "Powered by C 2015-04-12</span><br>" +
                                   email;
    QTest::newRow("one day") << "U" << kApril12 << "C" << 0 << false << ""
                             << "<body><div class=\"titlebox\"><h3>\"U\" report (2015-04-12)</h3><h5>Powered by C "
                                "2015-04-12</span><br>" +
                                    email;
    // The company line shows the day of the export, not a report date.
    QTest::newRow("day first") << "U" << kApril1 << "C" << 2 << false << ""
                               << "<body><div class=\"titlebox\"><h3>\"U\" report (01-04-2015 To 12-04-2015)</h3><h5>"
                                  "Powered by C 12-04-2015</span><br>" +
                                      email;
    // The picture's address is made of the report's picture folder, the fixed name "logo" and the
    // suffix of the given path; the path's own file name is not used.
    QTest::newRow("logo") << "U" << kApril12 << "C" << 0 << true << ":pollwick.png"
                          << "<body><div class=\"titlebox\"><img src=\"./shop.test_(2015-04-12)/logo.png\" "
                             "float=\"top\" align=\"right\" alt=\"Company Logo\"/><h3>\"U\" report (2015-04-12)</h3>"
                             "<h5>Powered by C 2015-04-12</span><br>" +
                                 email;
    // The dot in "/pics.v2/logo" belongs to a folder, so it must not be taken for a suffix: the
    // expected name is plain "logo".
    QTest::newRow("logo without suffix") << "U" << kApril12 << "C" << 0 << true << "/pics.v2/logo"
                                         << "<body><div class=\"titlebox\"><img src=\"./shop.test_(2015-04-12)/logo\" "
                                            "float=\"top\" align=\"right\" alt=\"Company Logo\"/><h3>\"U\" report "
                                            "(2015-04-12)</h3><h5>Powered by C 2015-04-12</span><br>" +
                                                email;
    // The switch alone is not enough; with an empty path the box is the same as without a logo.
    QTest::newRow("logo switched on without a logo")
        << "U" << kApril12 << "C" << 0 << true << ""
        << "<body><div class=\"titlebox\"><h3>\"U\" report (2015-04-12)</h3><h5>Powered by C 2015-04-12</span><br>" +
               email;
    QTest::newRow("escaped") << "http://s.test/?a=1&b=<2>" << kApril12 << "A&B <x>" << 0 << false << ""
                             << "<body><div class=\"titlebox\"><h3>\"http://s.test/?a=1&amp;b=&lt;2&gt;\" report "
                                "(2015-04-12)</h3><h5>Powered by A&amp;B &lt;x&gt; 2015-04-12</span><br>" +
                                    email;
}

void TestReportCore::titleBox()
{
    QFETCH(QString, url);
    QFETCH(QDate, start);
    QFETCH(QString, company);
    QFETCH(int, dateFormat);
    QFETCH(bool, logo);
    QFETCH(QString, logoPath);
    QFETCH(QString, expected);

    KeywordProject project;
    project.setUrl(url);
    KeywordProject shop;
    shop.setUrl(kShop);
    ReportCore report;
    report.setDateRange(start, kApril12);
    // The picture folder is named after the shop; the title names `url`.
    report.setProfile(&shop);
    // Settles the picture folder while the shop is still the profile. This is why the dates are
    // set before it and the tested URL only after it.
    report.setReportExportDir(QStringLiteral("/exports"));
    // From here on the title uses the tested URL, while the logo's address still points into the
    // shop's folder. The expected strings so stay the same whatever characters the URL holds.
    report.setProfile(&project);
    report.setCompanyName(company);
    report.setCompanyEmail(QStringLiteral("E"));
    report.setDateFormat(dateFormat);
    report.setInsertLogo(logo);
    report.setCompanyLogo(logoPath);
    report.appendHtmlTitleBox();
    QCOMPARE(report.getHtmlText(), expected);
}

// One complete row and its surroundings as exact text. The row has the engine as a small-letter
// picture name, the country as a flag with the language beside it, and the change as a plus
// picture with the bare number: 8 - 5 = 3.
void TestReportCore::exampleRow()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {QStringLiteral("seo tools")}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop,
                                  Row{"seo tools", "Google_USA_English", kDay, 5, 8, "http://shop.test/seo"}));
    ReportCore report;
    configure(report, kShop, kApril12, kApril12);
    const QString document = body(report);
    // Pictures are addressed relative to the document, so the report and its picture folder can be
    // moved together.
    const QString folder = QStringLiteral("./shop.test_(2015-04-12)/");
    const QString row = QStringLiteral("<tr class=\"normal odd\"><td>2015-04-12</td><td>seo tools</td><td><img "
                                       "src=\"%1google.png\"/></td><td><img src=\"%1United-States.png\"/>English</td>"
                                       "<td>5</td><td>8</td><td><img src=\"%1plus.png\"/>3</td><td><a "
                                       "href=\"http://shop.test/seo\">http://shop.test/seo</a></td></tr>")
                            .arg(folder);
    // Checks the row together with the end of the document, so nothing may stand between the last
    // row and the closing tags.
    QVERIFY2(
        document.contains(QLatin1String("<tbody>") + row + QLatin1String("</tbody> </table> </div></body> </html>")),
        qPrintable(document.mid(document.indexOf(QLatin1String("<body>")))));
    // The head of the table has the 8 columns of the rows.
    QVERIFY(document.contains(QLatin1String(
        "<h2>Keywords rank details</h2><div id='rankdetails'><table id=\"currenttable\"> <thead> <tr> <td "
        "nowrap=\"nowrap\">Update Date</td> <td nowrap=\"nowrap\">Keyword</td> <td nowrap=\"nowrap\">Search "
        "Engine</td> <td nowrap=\"nowrap\">Area</td> <td nowrap=\"nowrap\">Current Rank</td> <td "
        "nowrap=\"nowrap\">Previous Rank</td> <td nowrap=\"nowrap\">Change</td>  <td nowrap=\"nowrap\">URL</td> "
        "</tr> </thead><tbody>")));
    // No title element, no head end tag, no html start tag.
    QVERIFY(!document.contains(QLatin1String("<title>")));
    QVERIFY(!document.contains(QLatin1String("</head>")));
    QVERIFY(!document.contains(QLatin1String("<html")));
}

// The Change cell of the HTML table does not follow computeChange(). It shows the size of the
// change without a sign, and the plus or minus picture gives the direction.
void TestReportCore::changeCells_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("cells"); // current, previous and change cells
    const QString plus = QStringLiteral("<td><img src=\"./shop.test_(2015-04-12)/plus.png\"/>%1</td>");
    const QString minus = QStringLiteral("<td><img src=\"./shop.test_(2015-04-12)/minus.png\"/>%1</td>");
    QTest::newRow("fell") << 9 << 5 << 100 << "<td>9</td><td>5</td>" + minus.arg(4);
    QTest::newRow("rose") << 5 << 8 << 100 << "<td>5</td><td>8</td>" + plus.arg(3);
    QTest::newRow("same") << 4 << 4 << 100 << "<td>4</td><td>4</td><td>0</td>";
    QTest::newRow("never found") << 0 << 0 << 100 << "<td>0</td><td>0</td><td>0</td>";
    // A keyword found for the first time shows its rank, 7, where computeChange() would give 93.
    QTest::newRow("newly found") << 7 << 0 << 100 << "<td>7</td><td>0</td>" + plus.arg(7);
    // A lost keyword is counted down to the top rank limit: 100 - 30 = 70. With the limit of 50 in
    // the next row it is 50 - 30 = 20.
    QTest::newRow("lost") << 0 << 30 << 100 << "<td>0</td><td>30</td>" + minus.arg(70);
    QTest::newRow("lost, shallower limit") << 0 << 30 << 50 << "<td>0</td><td>30</td>" + minus.arg(20);
    // A failed check shows a text in place of its rank and leaves the change empty. An empty cell
    // is not the same as 0, which stands for no change.
    QTest::newRow("failed now") << -1 << 5 << 100 << "<td>Update Failed</td><td>5</td><td></td>";
    QTest::newRow("failed before") << 5 << -1 << 100 << "<td>5</td><td>Update Failed</td><td></td>";
    QTest::newRow("failed both") << -1 << -1 << 100 << "<td>Update Failed</td><td>Update Failed</td><td></td>";
}

void TestReportCore::changeCells()
{
    QFETCH(int, current);
    QFETCH(int, previous);
    QFETCH(int, limit);
    QFETCH(QString, cells);
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {QStringLiteral("k")}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", "Google_USA_English", kDay, current, previous, "http://a/"}));
    ReportCore report;
    configure(report, kShop, kApril12, kApril12);
    report.setTopRankLimit(limit);
    const QString document = body(report);
    // The cell before and the link after are part of the search, so the three cells must stand
    // together and in this order.
    QVERIFY2(document.contains(QLatin1String("English</td>") + cells + QLatin1String("<td><a href")),
             qPrintable(document.mid(document.indexOf(QLatin1String("<tbody>")))));
}

// These two columns do use computeChange(), with the sign in the number and no picture: 5 after 0
// gives 95, and 4 after 1 gives -3. A missing reference leaves the cell empty, where the CSV
// writes "N".
void TestReportCore::weekAndMonthCells_data()
{
    QTest::addColumn<int>("current");
    // A QVariant can be invalid, which keeps "no row that day" apart from 0, a stored check that
    // found nothing.
    QTest::addColumn<QVariant>("weekAgo"); // invalid: no row
    QTest::addColumn<QVariant>("monthAgo");
    QTest::addColumn<QString>("cells");
    QTest::newRow("found after not found") << 5 << QVariant(0) << QVariant(5) << "<td>95</td><td>0</td>";
    QTest::newRow("lost") << 0 << QVariant(7) << QVariant() << "<td>-93</td><td></td>";
    QTest::newRow("same") << 4 << QVariant(4) << QVariant(1) << "<td>0</td><td>-3</td>";
    QTest::newRow("no references") << 4 << QVariant() << QVariant() << "<td></td><td></td>";
}

void TestReportCore::weekAndMonthCells()
{
    QFETCH(int, current);
    QFETCH(QVariant, weekAgo);
    QFETCH(QVariant, monthAgo);
    QFETCH(QString, cells);
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {QStringLiteral("k")}));
    const QString entry = QStringLiteral("Google_USA_English");
    // A period of two days: the references are those of its first day.
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", entry, "2015-04-11 10:00:00", 2, 1, "http://a/"}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", entry, kDay, current, 3, "http://a/"}));
    // The period starts on April 11, so the references are April 4 and March 11. Their times
    // differ from those of the reported rows, since only the day has to match.
    if (weekAgo.isValid())
        QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", entry, "2015-04-04 12:00:00", weekAgo.toInt(), 0, ""}));
    if (monthAgo.isValid())
        QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", entry, "2015-03-11 01:00:00", monthAgo.toInt(), 0, ""}));

    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(true);
    ReportCore report;
    configure(report, kShop, QDate(2015, 4, 11), kApril12);
    const QString document = body(report);
    QVERIFY(document.contains(QLatin1String("<td nowrap=\"nowrap\">Change</td> <td nowrap=\"nowrap\">Week Change</td> "
                                            "<td nowrap=\"nowrap\">Month Change</td> <td nowrap=\"nowrap\">URL</td>")));
    // Data rows have a class on their <tr> and the header row has none, so this skips the header.
    const QRegularExpression row(QStringLiteral("<tr class=[^>]*>(.*?)</tr>"));
    QStringList rows;
    for (const QRegularExpressionMatch &match : row.globalMatch(document))
        rows.append(match.captured(1));
    // The reference rows lie before the period and must not be listed themselves; only the two
    // days of the period remain.
    QCOMPARE(rows.size(), 2);
    for (const QString &cellsOfRow : rows)
        QCOMPARE(cellsOfRow.count(QLatin1String("<td")), 10);
    // The second row is the one of April 12 with the rank from the table, because rows are listed
    // oldest first.
    QVERIFY2(rows.at(1).contains(cells + QLatin1String("<td><a href")), qPrintable(rows.at(1)));
}

// Keywords A, B and C: B has no row in the table, so C takes the next class.
void TestReportCore::rowsGoByKeywordAndTime()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {"A", "B", "C"}));
    const QString google = QStringLiteral("Google_USA_English");
    const QString bing = QStringLiteral("Bing_USA_English");
    // Stored newest first, listed oldest first.
    for (const char *time : {"2015-04-12 09:00:00", "2015-04-11 09:00:00", "2015-04-10 09:00:00"}) {
        QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"A", bing, time, 3, 3, "http://a/"}));
        // Google is stored after Bing but an hour earlier, so the list can show Google first only
        // if it sorts by time and not by the order of storing.
        QVERIFY(ReportFixture::addRow(*m_db, kShop,
                                      Row{"A", google, QString::fromLatin1(time).replace("09:", "08:"), 2, 2, ""}));
    }
    // Rank 60 lies outside the band of 1 to 50 set below, which leaves B without a row.
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"B", google, kDay, 60, 60, ""}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"C", google, kDay, 1, 1, ""}));

    ReportCore report;
    configure(report, kShop, QDate(2015, 4, 10), kApril12);
    report.setRankRange(1, 50);
    const QString document = body(report);
    // Captures the row's class, date, keyword and the engine's picture name. The match as a whole
    // is dropped by mid(1) before the four are joined.
    const QRegularExpression row(QStringLiteral("<tr class=\"([^\"]*)\"><td>([^<]*)</td><td>([^<]*)</td><td><img "
                                                "src=\"[^\"]*/([a-z]*).png\"/>"));
    QStringList rows;
    for (const QRegularExpressionMatch &match : row.globalMatch(document))
        rows.append(match.capturedTexts().mid(1).join(QLatin1Char('|')));
    // The keyword stands only in its first row and is blank in those that follow. The class goes
    // by keyword, not by row: all six rows of A are odd, and C is even.
    const QStringList expected = {
        "normal odd|2015-04-10|A|google",  "normal odd|2015-04-10||bing",   "normal odd|2015-04-11||google",
        "normal odd|2015-04-11||bing",     "normal odd|2015-04-12||google", "normal odd|2015-04-12||bing",
        "normal even|2015-04-12|C|google",
    };
    QCOMPARE(rows, expected);
}

// A check in the 1-10 band is listed there and again in the full table; one
// in 11-30 only in its band, whose country still gets its flag; ranks 0 and
// -1 never in a band.
void TestReportCore::bandSectionsAndTheirFlags()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {"seven", "twenty", "lost", "failed"}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"seven", "Google_USA_English", kDay, 7, 7, ""}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"twenty", "Google_Canada_English", kDay, 25, 25, ""}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"lost", "Google_Germany_German", kDay, 0, 3, ""}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"failed", "Google_France_French", kDay, -1, 3, ""}));

    ReportCore report;
    configure(report, kShop, kApril12, kApril12);
    report.setInsertTop10(true);
    report.setInsertTop30(true);
    report.setInsertTop50(true);
    // This band limits the full table only. The band sections have their own limits, which is how
    // the check at rank 25 still shows up in 11 - 30.
    report.setRankRange(0, 10);
    const QString document = body(report);
    const QStringList sections = document.split(QStringLiteral("<h2>"));
    // Splitting at <h2> gives the part before the first heading and then four sections: three
    // bands and the full table.
    QCOMPARE(sections.size(), 5);
    const auto keywordsIn = [](const QString &section) {
        QStringList keywords;
        const QRegularExpression cell(QStringLiteral("<tr[^>]*><td>[^<]*</td><td>([^<]*)</td>"));
        for (const QRegularExpressionMatch &match : cell.globalMatch(section))
            keywords.append(match.captured(1));
        return keywords;
    };
    QVERIFY(sections.at(1).startsWith(QLatin1String("Keywords rank details in 1 - 10:</h2>")));
    QCOMPARE(keywordsIn(sections.at(1)), QStringList{"seven"});
    QVERIFY(sections.at(2).startsWith(QLatin1String("Keywords rank details in 11 - 30:</h2>")));
    QCOMPARE(keywordsIn(sections.at(2)), QStringList{"twenty"});
    QVERIFY(sections.at(3).startsWith(QLatin1String("Keywords rank details in 31 - 50:</h2>")));
    QCOMPARE(keywordsIn(sections.at(3)), QStringList());
    // A band without checks keeps its heading and an empty table.
    QVERIFY(sections.at(3).contains(QLatin1String("</thead><tbody></tbody> </table> </div>")));
    QVERIFY(sections.at(4).startsWith(QLatin1String("Keywords rank details</h2>")));
    // "lost" is in because the band starts at 0, and "failed" is out because -1 lies below it. The
    // extra brackets keep the comma in the list from splitting the macro's arguments.
    QCOMPARE(keywordsIn(sections.at(4)), (QStringList{"seven", "lost"}));

    // Runs after the document has been written. The flags expected are those of the checks listed
    // in it, so Canada's is there although only a band section has it, and France's is missing
    // because its check is in no section.
    report.copyHtmlResources();
    const QDir pictures(report.getHtmlResourceDir());
    QStringList files = pictures.entryList(QDir::Files, QDir::Name);
    // The engine, plus and minus pictures are copied whether or not a row uses them. Capitals sort
    // before small letters, so the flags come first.
    QCOMPARE(files, (QStringList{"Canada.png", "Germany.png", "United-States.png", "aol.png", "ask.png", "bing.png",
                                 "google.png", "minus.png", "plus.png", "yahoo.png"}));
    QVERIFY(!QImage(pictures.filePath(QStringLiteral("plus.png"))).isNull());
}

// The second argument of writeHtmlReport() alone decides the form. The rank of 2 puts the check
// both in the 1 - 10 section and in the full table, so the counts below show which part of the
// document changes.
void TestReportCore::basicFormIsChosenByTheWriter()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {"k"}));
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{"k", "Google_United Kingdom_English", kDay, 2, 2, ""}));
    ReportCore report;
    configure(report, kShop, kApril12, kApril12);
    report.setInsertTop10(true);
    // A folder holding the word makes no difference.
    report.setReportExportDir(m_db->env().filePath(QStringLiteral("Basic reports")));
    const QString full = QStringLiteral("<td><img src=\"./shop.test_(2015-04-12)/google.png\"/></td><td><img "
                                        "src=\"./shop.test_(2015-04-12)/United-Kingdom.png\"/>English</td>");
    // The basic form replaces both pictures with text: the engine's domain for that country with a
    // language code, then the language.
    const QString basic = QStringLiteral("<td>google.co.uk (en)</td><td>English</td>");

    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    QVERIFY(report.writeHtmlReport(&plain, false));
    QCOMPARE(QString::fromUtf8(plain.data()).count(full), 2);
    QVERIFY(!QString::fromUtf8(plain.data()).contains(basic));

    // Written from the same report as the plain form, so the choice made for one document must not
    // depend on the one before.
    QBuffer basicDocument;
    basicDocument.open(QIODevice::WriteOnly);
    QVERIFY(report.writeHtmlReport(&basicDocument, true));
    // The band section keeps its pictures; the full table names them.
    QCOMPARE(QString::fromUtf8(basicDocument.data()).count(full), 1);
    QCOMPARE(QString::fromUtf8(basicDocument.data()).count(basic), 1);
}

void TestReportCore::dataIsEscapedAndOnlyWebAddressesAreLinks()
{
    const QString keyword = QStringLiteral("<b>&\"x\"");
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {keyword}));
    const QString entry = QStringLiteral("Google_USA_English");
    // Three checks of the same keyword whose addresses differ in scheme. The first two must come
    // out as plain text in the URL cell, without a link a reader could click.
    QVERIFY(
        ReportFixture::addRow(*m_db, kShop, Row{keyword, entry, "2015-04-12 08:00:00", 1, 1, "javascript:alert(1)"}));
    QVERIFY(
        ReportFixture::addRow(*m_db, kShop, Row{keyword, entry, "2015-04-12 09:00:00", 1, 1, "file:///etc/passwd"}));
    // The scheme in capitals still counts as a web address. The & and the quotes must be escaped
    // in the href as well as in the text, or the quote would end the attribute early.
    QVERIFY(ReportFixture::addRow(*m_db, kShop, Row{keyword, entry, kDay, 1, 1, "HTTPS://shop.test/?a=1&b=\"2\""}));
    ReportCore report;
    configure(report, kShop, kApril12, kApril12);
    const QString document = body(report);
    QVERIFY(document.contains(QLatin1String("<td>&lt;b&gt;&amp;&quot;x&quot;</td>")));
    QVERIFY(document.contains(QLatin1String("<td>javascript:alert(1)</td></tr>")));
    QVERIFY(document.contains(QLatin1String("<td>file:///etc/passwd</td></tr>")));
    QVERIFY(
        document.contains(QLatin1String("<td><a href=\"HTTPS://shop.test/?a=1&amp;b=&quot;2&quot;\">HTTPS://shop.test/"
                                        "?a=1&amp;b=&quot;2&quot;</a></td></tr>")));
    // Counting starts at the table body because the title box has a mailto link of its own.
    QCOMPARE(document.mid(document.indexOf(QLatin1String("<tbody>"))).count(QLatin1String("<a href")), 1);
}

// Runs the tests under QCoreApplication, so no display is needed; the QColor and QImage used here
// work without a GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestReportCore)
#include "tst_reportcore.moc"

// The report generator's exports as the program runs them: real CSV and HTML
// files in a temporary folder read back, the picture folder beside an HTML
// report, and what the user sees when a report cannot be written.

#include "core/Report.h"
#include "core/ReportBusy.h"
#include "model/SqlDb.h"
#include "settings/ProgramOptions.h"
#include "support/CsvReader.h"
#include "support/DbSeams.h"
#include "support/FailingDevice.h"
#include "support/ModalBoxAnswerer.h"
#include "support/PdfFile.h"
#include "support/RankDbFixture.h"
#include "support/ReportFixture.h"
#include "support/TestClock.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

const QString kShop = QStringLiteral("https://shop.test/a?b=1#c");
const QString kOther = QStringLiteral("http://other.test/");
const QDate kApril1(2015, 4, 1);
const QDate kApril12(2015, 4, 12);

using Row = ReportFixture::Row;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList boxTitles(const ModalBoxAnswerer &answerer)
{
    QStringList titles;
    for (const ModalBoxAnswerer::Box &box : answerer.boxes())
        titles.append(box.title);
    return titles;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void csvFilesReadBack();
    void allProfilesCsv();
    void csvTextCellsAreNoFormulas_data();
    void csvTextCellsAreNoFormulas();
    void longSitesStillMakeReports_data();
    void longSitesStillMakeReports();
    void profilesSharingANameKeepTheirOwnFiles_data();
    void profilesSharingANameKeepTheirOwnFiles();
    void htmlFileAndItsPictures();
    void basicHtmlFile();
    void unwritableTargets_data();
    void unwritableTargets();
    void aNameLeavingTheFolderIsRefused();
    void busyDialog();

private:
    // Two profiles whose texts need quoting and escaping, on two days.
    void addProfiles();
    void configure(Report &report, const QString &url, const QString &format);
    QString folder() const { return m_db->env().filePath(QStringLiteral("reports")); }

    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    QObject m_owner;
    const QString m_keyword = QStringLiteral("shoes, \"red\" <&>\nsize 9");
};

void TestReport::init()
{
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(QDateTime(kApril12, QTime(18, 0)));
    QVERIFY(QDir().mkpath(folder()));
    addProfiles();
}

void TestReport::cleanup()
{
    qDeleteAll(m_owner.children());
    m_clock.reset();
    m_db.reset();
}

void TestReport::addProfiles()
{
    QVERIFY(ReportFixture::addProfile(*m_db, kShop, {m_keyword, QStringLiteral("plain")}));
    QVERIFY(m_db->db()->setKeywordExtra(kShop, m_keyword, QStringLiteral("extra, \"quoted\"\r\nnext line")));
    QVERIFY(ReportFixture::addProfile(*m_db, kOther, {QStringLiteral("other")}));
    for (const Row &row : {
             Row{m_keyword, "Google_USA_English", "2015-04-01 10:00:00", 3, 0, "https://shop.test/x?y=1,2#z"},
             Row{m_keyword, "Google_Sri Lanka_English", "2015-04-12 10:00:00", 0, 4, ""},
             Row{m_keyword, "Yahoo_USA_English", "2015-04-12 10:00:00", -1, 2, "javascript:void(0)"},
             Row{"plain", "Bing_United Kingdom_English", "2015-04-12 11:00:00", 12, 12, "http://shop.test/%41"},
         })
        QVERIFY(ReportFixture::addRow(*m_db, kShop, row));
    QVERIFY(ReportFixture::addRow(*m_db, kOther, Row{"other", "Ask_USA_English", "2015-04-12 09:00:00", 1, 2, ""}));
}

void TestReport::configure(Report &report, const QString &url, const QString &format)
{
    report.setProfile(ReportFixture::loadProfile(url, &m_owner));
    report.setTopRankLimit(100);
    report.setDateRange(kApril1, kApril12);
    report.setRankRange(-1, 100);
    report.setExportFormat(format);
    report.setReportExportDir(folder());
}

// Each file holds whole rows with the header's columns, and every text comes
// back as stored.
void TestReport::csvFilesReadBack()
{
    ModalBoxAnswerer answerer;
    Report report;
    configure(report, kShop, QStringLiteral("csv"));
    report.exportExtraInfo = true;
    QCOMPARE(report.getExportFile(), QString());

    QVERIFY(report.doExportBasicCSV());
    const QString basicFile = report.getExportFile();
    QCOMPARE(basicFile, folder() + QStringLiteral("/https___shop_test_a_b_1_c(2015-04-01 To 2015-04-12).csv"));
    QList<QStringList> records;
    QString error;
    QVERIFY2(CsvReader::read(contents(basicFile), &records, &error), qPrintable(error));
    QCOMPARE(records.size(), 2 + 4);
    QCOMPARE(records.at(0), (QStringList{"https://shop.test/a?b=1#c(2015-04-01)", "", ""}));
    for (const QStringList &record : records.mid(1))
        QCOMPARE(record.size(), records.at(1).size());
    QCOMPARE(records.at(2).value(0), m_keyword);
    QCOMPARE(records.at(2).value(5), QStringLiteral("extra, \"quoted\"\r\nnext line"));
    QCOMPARE(records.at(2).value(6), QStringLiteral("https://shop.test/x?y=1,2#z"));

    // Run again on the same object: the rank history replaces the path.
    QVERIFY(report.exportRankHistoryCsv());
    QCOMPARE(report.getExportFile(), basicFile);
    QVERIFY2(CsvReader::read(contents(basicFile), &records, &error), qPrintable(error));
    QCOMPARE(records.size(), 1 + 4);
    QCOMPARE(records.at(1), (QStringList{"2015-04-01", kShop, m_keyword, "Google", "USA_English", "3",
                                         "https://shop.test/x?y=1,2#z", ""}));
    QCOMPARE(answerer.count(), 0);
}

void TestReport::allProfilesCsv()
{
    ModalBoxAnswerer answerer;
    Report report;
    configure(report, kShop, QStringLiteral("csv"));
    report.setDateRange(kApril12, kApril12);
    QVERIFY(report.exportAllProfilesToBasicCsv());
    const QString file = folder() + QStringLiteral("/All profiles(2015-04-12).csv");
    QCOMPARE(report.getExportFile(), file);
    QList<QStringList> records;
    QVERIFY(CsvReader::read(contents(file), &records));
    QCOMPARE(records.value(0).value(0), QStringLiteral("All profiles(2015-04-12)"));
    QStringList keywords;
    for (const QStringList &record : records.mid(2))
        keywords.append(record.value(0));
    QCOMPARE(keywords, (QStringList{m_keyword, m_keyword, "plain", "other"}));

    // The flag stays: the rank history covers every profile too.
    QVERIFY(report.exportRankHistoryCsv());
    QVERIFY(CsvReader::read(contents(file), &records));
    QCOMPARE(records.size(), 1 + 4);
    QVERIFY(report.exportAllProfilesToCsv());
    QCOMPARE(report.getExportFile(), file);
    QCOMPARE(answerer.count(), 0);
}

void TestReport::csvTextCellsAreNoFormulas_data()
{
    QTest::addColumn<QString>("text"); // the keyword, its extra text, the result URL and the profile URL
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("title"); // the basic report's first cell

    QTest::newRow("equals") << "=HYPERLINK(\"https://evil.test\",\"x\")"
                            << "'=HYPERLINK(\"https://evil.test\",\"x\")"
                            << "'=HYPERLINK(\"https://evil.test\",\"x\")(2015-04-01)";
    QTest::newRow("plus") << "+1+cmd|' /C calc'!A0"
                          << "'+1+cmd|' /C calc'!A0"
                          << "'+1+cmd|' /C calc'!A0(2015-04-01)";
    QTest::newRow("minus") << "-2+3"
                           << "'-2+3"
                           << "'-2+3(2015-04-01)";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)"
                        << "'@SUM(A1)(2015-04-01)";
    // The site text of the title is trimmed, so there "=" comes first.
    QTest::newRow("tab") << "\t=1"
                         << "'\t'=1"
                         << "'=1(2015-04-01)";
    QTest::newRow("carriage return") << "\r=1"
                                     << "'\r'=1"
                                     << "'=1(2015-04-01)";
    QTest::newRow("a formula sign later on") << "shop=1+2"
                                             << "shop=1+2"
                                             << "shop=1+2(2015-04-01)";
    QTest::newRow("a blank first") << " =1"
                                   << " =1"
                                   << "'=1(2015-04-01)";
    QTest::newRow("already quoted") << "'=1"
                                    << "'=1"
                                    << "'=1(2015-04-01)";
    // A spreadsheet that separates by ";" or tab splits inside the quotes of
    // a later column, so each part that starts like a formula is marked.
    QTest::newRow("a formula after a semicolon") << "plain;=1+1"
                                                 << "plain;'=1+1"
                                                 << "plain;'=1+1(2015-04-01)";
    QTest::newRow("a sum after a semicolon") << "x;-2+3"
                                             << "x;'-2+3"
                                             << "x;'-2+3(2015-04-01)";
    QTest::newRow("a command after a semicolon") << "http://r.test/;=cmd|' /C calc'!A0"
                                                 << "http://r.test/;'=cmd|' /C calc'!A0"
                                                 << "r.test/;'=cmd|' /C calc'!A0(2015-04-01)";
    QTest::newRow("a formula after a tab") << "a\t@SUM(1)"
                                           << "a\t'@SUM(1)"
                                           << "a\t'@SUM(1)(2015-04-01)";
    QTest::newRow("a semicolon with text after it") << "a;b"
                                                    << "a;b"
                                                    << "a;b(2015-04-01)";
    QTest::newRow("a blank after the semicolon") << "a; =1"
                                                 << "a; =1"
                                                 << "a; =1(2015-04-01)";
    QTest::newRow("later column, semicolon") << "x;=1+1;"
                                             << "x;'=1+1;"
                                             << "x;'=1+1;(2015-04-01)";
    QTest::newRow("later column, tab") << "x\t=1+1\t"
                                       << "x\t'=1+1\t"
                                       << "x\t'=1+1(2015-04-01)";
    QTest::newRow("a link after a semicolon in a URL")
        << "https://r.test/a;=HYPERLINK(\"https://evil.test\",\"x\")"
        << "https://r.test/a;'=HYPERLINK(\"https://evil.test\",\"x\")"
        << "https://r.test/a;'=HYPERLINK(\"https://evil.test\",\"x\")(2015-04-01)";
    QTest::newRow("a tab before an at sign") << "red shoes\t@SUM(1)"
                                             << "red shoes\t'@SUM(1)"
                                             << "red shoes\t'@SUM(1)(2015-04-01)";
    QTest::newRow("a minus after a semicolon and a blank") << "x; y;-1"
                                                           << "x; y;'-1"
                                                           << "x; y;'-1(2015-04-01)";
    QTest::newRow("the user's quote after a semicolon") << "x;'=1"
                                                        << "x;'=1"
                                                        << "x;'=1(2015-04-01)";
    QTest::newRow("a double quote after a semicolon") << "x;\"=1"
                                                      << "x;'\"=1"
                                                      << "x;'\"=1(2015-04-01)";
    QTest::newRow("a tab after a semicolon") << "x;\t=1"
                                             << "x;'\t'=1"
                                             << "x;'\t'=1(2015-04-01)";
    QTest::newRow("a formula on the next line") << "note\n=1+1"
                                                << "note\n'=1+1"
                                                << "note\n'=1+1(2015-04-01)";
}

// Texts of other people's files and of engine pages reach a spreadsheet as
// text, also one told to separate by ";" and tab besides ","; the rank and
// change columns keep their signs.
void TestReport::csvTextCellsAreNoFormulas()
{
    QFETCH(QString, text);
    QFETCH(QString, cell);
    QFETCH(QString, title);
    QVERIFY(ReportFixture::addProfile(*m_db, text, {text}));
    QVERIFY(m_db->db()->setKeywordExtra(text, text, text));
    QVERIFY(ReportFixture::addRow(*m_db, text, Row{text, "Google_USA_English", "2015-04-12 10:00:00", 5, 3, text}));
    QVERIFY(ReportFixture::addRow(*m_db, text, Row{text, "Google_USA_English", "2015-03-25 10:00:00", 1, 1, text}));
    ProgramOptions::instance()->setIsAddWeekMonthColumnForAutoReport(true);

    ModalBoxAnswerer answerer;
    Report report;
    configure(report, text, QStringLiteral("csv"));
    report.exportExtraInfo = true;
    QVERIFY(report.doExportBasicCSV());
    QList<QStringList> records;
    QString error;
    // The cells read by "," as written, and as a spreadsheet reads them when
    // told to separate by ",", by ";" or by tab.
    const auto readBoth = [&](QList<QStringList> *read) {
        const QByteArray bytes = contents(report.getExportFile());
        QVERIFY2(CsvReader::read(bytes, read, &error), qPrintable(error));
        for (const QChar separator : QStringView(u",;\t")) {
            const QStringList formulas = CsvReader::formulaCells(CsvReader::readAsSpreadsheet(bytes, separator));
            QVERIFY2(formulas.isEmpty(),
                     qPrintable(QStringLiteral("read by %1: %2")
                                    .arg(separator == u'\t' ? QStringLiteral("tab") : QString(separator))
                                    .arg(formulas.join(QStringLiteral(" | ")))));
        }
    };
    readBoth(&records);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(records.value(0).value(0), title);
    QCOMPARE(records.value(2), (QStringList{cell, "Google", "USA_English", "5", "-2", "-4", "N", cell, cell, ""}));

    QVERIFY(report.exportRankHistoryCsv());
    readBoth(&records);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(records.value(1), (QStringList{"2015-04-12", cell, cell, "Google", "USA_English", "5", cell, ""}));
    QCOMPARE(answerer.count(), 0);
}

void TestReport::longSitesStillMakeReports_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("html"); // the HTML report's name when it is not shortened

    QTest::newRow("an ordinary site") << kOther << "other_test_(2015-04-01 To 2015-04-12).html";
    QTest::newRow("300 letters") << QStringLiteral("http://%1.test/").arg(QString(300, QLatin1Char('a'))) << "";
    QTest::newRow("300 two-byte letters") << QStringLiteral("http://%1.test/").arg(QString(300, QChar(0xE9))) << "";
    QTest::newRow("300 three-byte letters") << QStringLiteral("http://%1.test/").arg(QString(300, QChar(0x6771))) << "";
    QString emoji;
    for (int i = 0; i < 100; ++i)
        emoji += QStringLiteral("\U0001F600");
    QTest::newRow("100 four-byte letters") << QStringLiteral("http://x%1.test/").arg(emoji) << "";
}

// The site part of a name is cut to fit 255 bytes and ends in a hash of the
// profile URL, so two long sites that differ only at the end keep their own
// files; the file system takes every name.
void TestReport::longSitesStillMakeReports()
{
    QFETCH(QString, url);
    QFETCH(QString, html);
    if (url != kOther)
        QVERIFY(ReportFixture::addProfile(*m_db, url, {QStringLiteral("k")}));
    const QString sibling = QString(url).replace(QStringLiteral(".test/"), QStringLiteral("b.test/"));
    QVERIFY(ReportFixture::addProfile(*m_db, sibling, {QStringLiteral("k")}));

    ModalBoxAnswerer answerer;
    QStringList names;
    for (const QString &site : {url, sibling}) {
        Report report;
        configure(report, site, QStringLiteral("html"));
        QVERIFY(report.exportHtmlReport());
        const QFileInfo file(report.getExportFile());
        QVERIFY(file.isFile());
        QCOMPARE(file.path(), folder());
        QVERIFY(QFile::encodeName(file.fileName()).size() <= 255);
        const QFileInfo pictures(report.getHtmlResourceDir());
        QVERIFY(pictures.isDir());
        QVERIFY(QFile::encodeName(pictures.fileName()).size() <= 255);
        QVERIFY(ReportFixture::missingPictures(file.filePath(), pictures.filePath()).isEmpty());
        names << file.fileName() << pictures.fileName();

        report.setExportFormat(QStringLiteral("csv"));
        QVERIFY(report.exportRankHistoryCsv());
        QVERIFY(QFileInfo(report.getExportFile()).isFile());
        QVERIFY(QFile::encodeName(QFileInfo(report.getExportFile()).fileName()).size() <= 255);
        names << QFileInfo(report.getExportFile()).fileName();
    }
    QCOMPARE(answerer.count(), 0);
    if (!html.isEmpty()) {
        QCOMPARE(names.at(0), html);
    } else {
        QVERIFY(
            names.at(0).contains(QRegularExpression(QStringLiteral("~[0-9a-f]{16}\\(2015-04-01 To 2015-04-12\\)"))));
        QVERIFY(names.at(0) != names.at(3));
        QVERIFY(names.at(1) != names.at(4));
        QVERIFY(names.at(2) != names.at(5));
    }
}

void TestReport::profilesSharingANameKeepTheirOwnFiles_data()
{
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    QTest::addColumn<QString>("format");
    // "%1" stands for "~" and 16 hex digits of the newer URL's hash.
    QTest::addColumn<QString>("olderName");
    QTest::addColumn<QString>("newerName");
    QTest::addColumn<QStringList>("pictures"); // the HTML reports' picture folders

    const QString period = QStringLiteral("(2015-04-01 To 2015-04-12)");
    QTest::newRow("a dot and a hyphen, HTML")
        << "a.shop"
        << "a-shop"
        << "html"
        << "a_shop" + period + ".html"
        << "a_shop%1" + period + ".html" << QStringList{"a.shop" + period, "a-shop" + period};
    QTest::newRow("a dot and a hyphen, CSV") << "a.shop"
                                             << "a-shop"
                                             << "csv"
                                             << "a_shop" + period + ".csv"
                                             << "a_shop%1" + period + ".csv" << QStringList();
    QTest::newRow("a dot and a hyphen, PDF") << "a.shop"
                                             << "a-shop"
                                             << "pdf"
                                             << "(Basic)a_shop" + period + ".pdf"
                                             << "(Basic)a_shop%1" + period + ".pdf" << QStringList();
    QTest::newRow("with and without the scheme, HTML")
        << "http://x.example"
        << "x.example"
        << "html"
        << "x_example" + period + ".html"
        << "x_example%1" + period + ".html" << QStringList{"x.example" + period, "x.example%1" + period};
    QTest::newRow("with and without the scheme, PDF") << "http://x.example"
                                                      << "x.example"
                                                      << "pdf"
                                                      << "(Basic)x_example" + period + ".pdf"
                                                      << "(Basic)x_example%1" + period + ".pdf" << QStringList();
    // One file on the file systems that ignore letter case.
    QTest::newRow("in another letter case, CSV") << "Shop.example"
                                                 << "shop.example"
                                                 << "csv"
                                                 << "Shop_example" + period + ".csv"
                                                 << "shop_example%1" + period + ".csv" << QStringList();
    QTest::newRow("no name alike") << "b.shop"
                                   << "c.shop"
                                   << "html"
                                   << "b_shop" + period + ".html"
                                   << "c_shop" + period + ".html" << QStringList{"b.shop" + period, "c.shop" + period};
}

// Two profiles whose URLs make one name: the older keeps its name, the newer
// one's is tagged with its URL's hash, whichever is exported first, and each
// file holds its own profile's rows.
void TestReport::profilesSharingANameKeepTheirOwnFiles()
{
    QFETCH(QString, older);
    QFETCH(QString, newer);
    QFETCH(QString, format);
    QFETCH(QString, olderName);
    QFETCH(QString, newerName);
    QFETCH(QStringList, pictures);

    const QStringList urls{older, newer};
    const QStringList keywords{QStringLiteral("older boots"), QStringLiteral("newer boots")};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(ReportFixture::addProfile(*m_db, urls.at(i), {keywords.at(i)}));
        QVERIFY(ReportFixture::addRow(*m_db, urls.at(i),
                                      Row{keywords.at(i), "Google_USA_English", "2015-04-12 10:00:00", 3, 4, ""}));
    }
    const QString tag = ReportFixture::nameTag(newer);

    ModalBoxAnswerer answerer;
    QStringList files{QString(), QString()};
    QStringList folders{QString(), QString()};
    for (int i : {1, 0}) {
        Report report;
        configure(report, urls.at(i), format);
        report.setKeywords({keywords.at(i)});
        if (format == QLatin1String("html"))
            QVERIFY(report.exportHtmlReport());
        else if (format == QLatin1String("csv"))
            QVERIFY(report.exportRankHistoryCsv());
        else
            QVERIFY(report.doBasicKeywordsExport());
        files[i] = report.getExportFile();
        folders[i] = report.getHtmlResourceDir();
    }
    QCOMPARE(answerer.count(), 0);
    QCOMPARE(QFileInfo(files.at(0)).fileName(), olderName);
    QCOMPARE(QFileInfo(files.at(1)).fileName(), QString(newerName).replace(QStringLiteral("%1"), tag));

    for (int i = 0; i < 2; ++i) {
        const QString text =
            format == QLatin1String("pdf") ? PdfFile::text(files.at(i)) : QString::fromUtf8(contents(files.at(i)));
        QVERIFY2(text.contains(keywords.at(i)), qPrintable(files.at(i)));
        QVERIFY2(!text.contains(keywords.at(1 - i)), qPrintable(files.at(i)));
        if (!pictures.isEmpty()) {
            QCOMPARE(QFileInfo(folders.at(i)).fileName(), QString(pictures.at(i)).replace(QStringLiteral("%1"), tag));
            QCOMPARE(ReportFixture::missingPictures(files.at(i), folders.at(i)), QStringList());
        }
    }
}

// The report of an https site whose URL holds "?" and "#": every picture the
// document names is in the picture folder, the logo copy included.
void TestReport::htmlFileAndItsPictures()
{
    ModalBoxAnswerer answerer;
    const QString logo = m_db->env().filePath(QStringLiteral("our.logo.jpeg"));
    QVERIFY(QImage(QStringLiteral(":pollwick.png")).save(logo, "JPEG"));
    Report report;
    configure(report, kShop, QStringLiteral("html"));
    report.setInsertLogo(true);
    report.setCompanyLogo(logo);
    report.setInsertTop10(true);
    QVERIFY(report.exportHtmlReport());

    const QString file = folder() + QStringLiteral("/https___shop_test_a_b_1_c(2015-04-01 To 2015-04-12).html");
    QCOMPARE(report.getExportFile(), file);
    const QByteArray bytes = contents(file);
    QVERIFY(bytes.startsWith("<!DOCTYPE html PUBLIC"));
    QVERIFY(bytes.contains("xhtml1-transitional.dtd\"><head>\r\n"));
    QVERIFY(bytes.endsWith("</body> </html>"));
    const QString document = QString::fromUtf8(bytes);
    QVERIFY(document.contains(QStringLiteral("<td>shoes, &quot;red&quot; &lt;&amp;&gt;\nsize 9</td>")));

    const QDir pictures(report.getHtmlResourceDir());
    QCOMPARE(pictures.dirName(), QStringLiteral("https:__shop.test_a?b=1#c(2015-04-01 To 2015-04-12)"));
    QCOMPARE(ReportFixture::missingPictures(file, pictures.path()), QStringList());
    QSet<QString> named;
    const QRegularExpression source(QStringLiteral("src=\"[^\"]*/([^/\"]*)\""));
    for (const QRegularExpressionMatch &match : source.globalMatch(document))
        named.insert(QUrl::fromPercentEncoding(match.captured(1).toUtf8()));
    QCOMPARE(named, (QSet<QString>{"logo.jpeg", "google.png", "yahoo.png", "bing.png", "United-States.png",
                                   "Sri Lanka.png", "United-Kingdom.png", "plus.png", "minus.png"}));
    for (const char *picture : {"ask.png", "aol.png"})
        QVERIFY(QFileInfo(pictures.filePath(QLatin1String(picture))).isFile());
    QCOMPARE(contents(pictures.filePath(QStringLiteral("logo.jpeg"))), contents(logo));

    // A second export replaces the document and the logo copy.
    QVERIFY(QImage(QStringLiteral(":engines/bing.png")).save(logo, "JPEG"));
    QVERIFY(report.exportHtmlReport());
    QCOMPARE(contents(pictures.filePath(QStringLiteral("logo.jpeg"))), contents(logo));
    QCOMPARE(answerer.count(), 0);
}

void TestReport::basicHtmlFile()
{
    Report report;
    configure(report, kOther, QStringLiteral("html"));
    QVERIFY(report.exportBasicHtmlReport());
    const QString file = folder() + QStringLiteral("/(Basic)other_test_(2015-04-01 To 2015-04-12).html");
    QCOMPARE(report.getExportFile(), file);
    QVERIFY(QString::fromUtf8(contents(file)).contains(QStringLiteral("<td>other</td><td>ask.com (en)</td>")));
    // The ordinary writer on the same object goes back to pictures.
    QVERIFY(report.exportHtmlReport());
    QVERIFY(QString::fromUtf8(contents(report.getExportFile())).contains(QStringLiteral("/ask.png\"/></td>")));
}

void TestReport::unwritableTargets_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("device"); // a device that refuses writes, else a folder under a file
    QTest::addColumn<QString>("text");
    const QString csv = QStringLiteral("File name is invalid, can not write the file <b>%1</b>, please set a valid "
                                       "file name!");
    const QString html = QStringLiteral("File name is invalid, can not create the file <b>%1</b>, please set a valid "
                                        "file!");
    QTest::newRow("basic CSV, folder under a file") << "basic csv" << false << csv;
    QTest::newRow("rank history CSV, folder under a file") << "csv" << false << csv;
    QTest::newRow("HTML, folder under a file") << "html" << false << html;
    QTest::newRow("basic CSV, full device") << "basic csv" << true << csv;
    QTest::newRow("rank history CSV, full device") << "csv" << true << csv;
    QTest::newRow("HTML, full device") << "html" << true << html;
}

void TestReport::unwritableTargets()
{
    QFETCH(QString, format);
    QFETCH(bool, device);
    QFETCH(QString, text);
    ModalBoxAnswerer answerer;
    Report report;
    configure(report, kShop, format == QLatin1String("html") ? format : QStringLiteral("csv"));
    const QString target = DbSeams::pathUnderRegularFile(m_db->env().path(), QStringLiteral("reports"));
    if (!device)
        report.setReportExportDir(target);
    FailingDevice full(100);

    bool written = true;
    if (format == QLatin1String("basic csv"))
        written = device ? report.doExportBasicCSV(&full) : report.doExportBasicCSV();
    else if (format == QLatin1String("csv"))
        written = device ? report.exportRankHistoryCsv(&full) : report.exportRankHistoryCsv();
    else
        written = device ? report.exportHtmlReport(&full) : report.exportHtmlReport();

    QVERIFY(!written);
    QCOMPARE(boxTitles(answerer), QStringList{QStringLiteral("Invalid File Name!")});
    QCOMPARE(answerer.boxes().value(0).text, text.arg(report.getExportFile().toHtmlEscaped()));
    QVERIFY(report.getExportFile().startsWith((device ? folder() : target) + QLatin1Char('/')));
    QVERIFY(!QFileInfo::exists(report.getExportFile()));
    QVERIFY(!QFileInfo::exists(report.getHtmlResourceDir()));
    QVERIFY(QDir(folder()).isEmpty());
}

// A quick-print group name with "../" would put the file beside the export
// folder: it is refused, and nothing is written anywhere.
void TestReport::aNameLeavingTheFolderIsRefused()
{
    ModalBoxAnswerer answerer;
    Report report;
    configure(report, kOther, QStringLiteral("html"));
    report.setQuickPrint(true);
    report.setGroupName(QStringLiteral("../../escaped"));
    QVERIFY(!report.exportHtmlReport());
    QCOMPARE(boxTitles(answerer), QStringList{QStringLiteral("Invalid File Name!")});
    QVERIFY(report.getExportFile().endsWith(QLatin1String("/other_test__../../escaped_2015-04-01.html")));
    QVERIFY(QDir(folder()).isEmpty());
    QCOMPARE(QDir(m_db->env().path()).entryList(QDir::Files).filter(QStringLiteral("escaped")), QStringList());
}

// The dialog the user sees while a long table is built, over the report's
// window.
void TestReport::busyDialog()
{
    QWidget window;
    window.resize(640, 400);
    window.show();
    Report report(&window);
    ReportBusy busy(&report);
    busy.begin();
    auto *dialog = window.findChild<QProgressDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Generating Report"));
    QCOMPARE(dialog->labelText(), QStringLiteral("Pollwick is generating report right now... please wait..."));
    QCOMPARE(dialog->findChildren<QPushButton *>().size(), 0);
    QCOMPARE(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor,
             Qt::WaitCursor);
    QVERIFY(dialog->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tst_report_busy.png"))));
    busy.end();
    QVERIFY(!window.findChild<QProgressDialog *>());
    QVERIFY(!QApplication::overrideCursor());
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"

/*
 * Runs the free helper functions for text, versions, URLs, file names, sizes, times and HTML
 * entities against tables of inputs and expected results. Qt Test pairs a test slot with the slot
 * of the same name plus _data: the data slot declares typed columns and fills rows, and the test
 * slot then runs once per row and fetches the columns by name. calculatePercent and entityTable
 * have no table and hold their cases in the body. initTestCase runs before all of them and sets
 * the locale that the number texts rely on, while cleanupTestCase runs last and releases the
 * shared environment.
 */
#include "settings/Utilities.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

// Many slots bear the name of the function they test. Inside a member function the plain name
// would find the slot first, so those calls need the leading :: to reach the free function.
class TestUtilities : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void copyRange_data();
    void copyRange();
    void copyBetween_data();
    void copyBetween();
    void tokens_data();
    void tokens();
    void collapseWhitespace_data();
    void collapseWhitespace();
    void compareVersions_data();
    void compareVersions();
    void decodePercentEscapes_data();
    void decodePercentEscapes();
    void urlPathAndQuery_data();
    void urlPathAndQuery();
    void uniqueFileName_data();
    void uniqueFileName();
    void cleanFileName_data();
    void cleanFileName();
    void isValidUrl_data();
    void isValidUrl();
    void fileSizeText_data();
    void fileSizeText();
    void calculatePercent();
    void durationText_data();
    void durationText();
    void clockText_data();
    void clockText();
    void entities_data();
    void entities();
    void encodeHtml_data();
    void encodeHtml();
    void entityTable();

private:
    // Lives from initTestCase to cleanupTestCase; uniqueFileName is the one test that uses it, as
    // the parent of its scratch folders.
    std::unique_ptr<TestEnvironment> m_env;
};

// The fileSizeText rows are written with a decimal point. Under a system locale with a decimal
// comma, a size such as "1.50 KB" could come out as "1,50 KB", so the default is pinned before the
// first row runs.
void TestUtilities::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
    // Number texts follow the default locale.
    QLocale::setDefault(QLocale::c());
}

void TestUtilities::cleanupTestCase()
{
    m_env.reset();
}

// The range is half-open: start is included and end is not, so 2 to 4 of "abcdef" takes the
// characters at 2 and 3. An end past the text is cut back to its length, and an end at or before
// start gives an empty text, not an error.
void TestUtilities::copyRange_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("expected");

    QTest::newRow("inside") << 2 << 4 << "cd";
    QTest::newRow("end beyond the text") << 2 << 100 << "cdef";
    QTest::newRow("end before start") << 4 << 2 << "";
    QTest::newRow("start equals end") << 3 << 3 << "";
    QTest::newRow("whole text") << 0 << 6 << "abcdef";
}

void TestUtilities::copyRange()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, expected);

    QCOMPARE(::copyRange(QStringLiteral("abcdef"), start, end), expected);
}

// The value starts right after the start marker, but the search for the end marker begins one
// character later. A value therefore has at least one character, and an empty result means that a
// marker was not found.
void TestUtilities::copyBetween_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("startMarker");
    QTest::addColumn<QString>("endMarker");
    QTest::addColumn<QString>("expected");

    // The value starts at index 2, on the first B. That B is not looked at as an end, the next one
    // at index 4 is, and so the result covers indexes 2 and 3.
    QTest::newRow("end marker right after start is skipped") << "xAByBz"
                                                             << "A"
                                                             << "B"
                                                             << "By";
    QTest::newRow("no end marker") << "xAByBz"
                                   << "A"
                                   << "q"
                                   << "";
    QTest::newRow("no start marker") << "xAByBz"
                                     << "q"
                                     << "B"
                                     << "";
    // The consequence for key=value lists: the semicolon at index 2 is taken as the first
    // character of the value, and the text runs on to the semicolon at index 6. A caller cannot
    // read an empty value this way.
    QTest::newRow("empty value runs on to the next marker") << "a=;b=2;"
                                                            << "a="
                                                            << ";"
                                                            << ";b=2";
    QTest::newRow("only an adjacent end marker") << "xABz"
                                                 << "A"
                                                 << "B"
                                                 << "";
    // Shows that one character is skipped, not the length of the end marker. The value starts at
    // index 6 and the end marker stands at index 7; a skip of three would miss it.
    QTest::newRow("one character") << "Plemo_x.qm"
                                   << "Plemo_"
                                   << ".qm"
                                   << "x";
    QTest::newRow("longer markers") << "Plemo_de.qm"
                                    << "Plemo_"
                                    << ".qm"
                                    << "de";
}

void TestUtilities::copyBetween()
{
    QFETCH(QString, text);
    QFETCH(QString, startMarker);
    QFETCH(QString, endMarker);
    QFETCH(QString, expected);

    QCOMPARE(::copyBetween(text, startMarker, endMarker), expected);
}

// The number of tokens is the number of separators plus one, so "a,,b" has three and an empty text
// still has one. Indexes start at 0, and one outside the range gives an empty text. An empty
// result alone thus does not tell an empty part from a missing one; compare the index with the
// count for that.
void TestUtilities::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("token");

    QTest::newRow("empty part counts") << "a,,b"
                                       << "," << 3 << 1 << "";
    QTest::newRow("last part") << "a,,b"
                               << "," << 3 << 2 << "b";
    QTest::newRow("negative index") << "a,,b"
                                    << "," << 3 << -1 << "";
    QTest::newRow("index past the end") << "a,,b"
                                        << "," << 3 << 3 << "";
    QTest::newRow("empty text") << ""
                                << "," << 1 << 0 << "";
    QTest::newRow("trailing separator") << "a,"
                                        << "," << 2 << 1 << "";
    // The separator matches as a whole. If each colon counted by itself, there would be three
    // tokens with an empty one in the middle.
    QTest::newRow("separator of two characters") << "a::b"
                                                 << "::" << 2 << 1 << "b";
}

// Checks the count and the lookup on the same row, so that the two functions have to agree on how
// a text is split.
void TestUtilities::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(int, count);
    QFETCH(int, n);
    QFETCH(QString, token);

    QCOMPARE(getTokenCount(text, separator), count);
    QCOMPARE(getToken(text, separator, n), token);
}

void TestUtilities::collapseWhitespace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("trimmed") << "  a b  "
                             << "a b";
    // The run of tab, blank, line break and blank shrinks to its first character, the tab.
    // QString::simplified() would put a blank there, so it cannot stand in for this function.
    QTest::newRow("first character of a run stays") << "a\t \n b"
                                                    << "a\tb";
    QTest::newRow("nothing to do") << "a b"
                                   << "a b";
}

void TestUtilities::collapseWhitespace()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(::collapseWhitespace(text), expected);
}

// The result tells which side is newer: 1 for the second, -1 for the first and 0 for neither. That
// is the reverse of the usual comparison sign, so a caller asking whether an update exists passes
// the installed version first and looks for 1.
void TestUtilities::compareVersions_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("expected");

    QTest::newRow("equal") << "3.6.2"
                           << "3.6.2" << 0;
    // Read as text, "10" would sort before "2"; read as numbers, 10 is greater than 2 and the
    // second version wins.
    QTest::newRow("numbers, not text") << "3.6.2"
                                       << "3.6.10" << 1;
    QTest::newRow("numbers, not text, reversed") << "3.6.10"
                                                 << "3.6.2" << -1;
    QTest::newRow("commas as dots") << "3.6.2"
                                    << "3,6,1" << -1;
    // The shorter version is filled up with zeros, so 3 is compared as 3.0.0 and loses to 3.0.1 in
    // the third part.
    QTest::newRow("longer part count is used") << "3"
                                               << "3.0.1" << 1;
    QTest::newRow("beta older than release") << "3.6.2b"
                                             << "3.6.2" << 1;
    QTest::newRow("release newer than alpha") << "3.6.2"
                                              << "3.6.2a" << -1;
    // With equal numbers the letter decides. This row and the ones above put a and b below a
    // version without a letter, and f above b.
    QTest::newRow("final newer than beta") << "3.6.2b"
                                           << "3.6.2f" << 1;
    QTest::newRow("whole-word suffix reads as Bet") << "3.6.2 Beta"
                                                    << "3.6.2" << 0;
    QTest::newRow("missing part counts as 0") << "3.6"
                                              << "3.6.0" << 0;
    // The x is read as 0, which makes both sides 3.0.1.
    QTest::newRow("text part counts as 0") << "3.x.1"
                                           << "3.0.1" << 0;
}

void TestUtilities::compareVersions()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, expected);

    QCOMPARE(::compareVersions(first, second), expected);
}

// Valid escapes are decoded in a single pass and broken ones stay as they are. Whether the query
// is decoded depends on what comes first in the text, a question mark or an escape.
void TestUtilities::decodePercentEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("blank") << "a%20b"
                           << "a b";
    // The question mark comes before the first escape, so the text is returned untouched, with the
    // %20 in the query still encoded.
    QTest::newRow("query before the first escape") << "x?y=%20"
                                                   << "x?y=%20";
    // Here an escape comes first, and then the whole text is decoded, the query included. The %3F
    // turns into a question mark without stopping the decoding of what follows.
    QTest::newRow("escape before the query") << "%3F%20?x=%20"
                                             << "? ?x= ";
    QTest::newRow("two escapes") << "%41%41"
                                 << "AA";
    // The two escapes C3 and A9 are the UTF-8 bytes of one character, so neighbouring escapes have
    // to be gathered as bytes before they become text.
    QTest::newRow("UTF-8") << "caf%C3%A9"
                           << "caf\u00e9";
    // %25 gives a percent sign, and the 41 behind it must not be joined to it for a second round;
    // that would turn the result into A.
    QTest::newRow("decoded once") << "%2541"
                                  << "%41";
    QTest::newRow("not hexadecimal") << "%zz"
                                     << "%zz";
    // The first percent sign has no two hexadecimal digits behind it and stays. Reading goes on at
    // the very next character, so the %41 after it is still found.
    QTest::newRow("percent before an escape") << "%%41"
                                              << "%A";
    QTest::newRow("percent at the end") << "100%"
                                        << "100%";
    // An escape cut off by the end of the text is kept, and must not make the function read past
    // the end.
    QTest::newRow("one digit at the end") << "a%2"
                                          << "a%2";
    QTest::newRow("no escapes") << "plain"
                                << "plain";
}

void TestUtilities::decodePercentEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(::decodePercentEscapes(text), expected);
}

void TestUtilities::urlPathAndQuery_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");

    QTest::newRow("path and query") << "http://example.org/a/b.zip?x=1&y=2"
                                    << "/a/b.zip?x=1&y=2";
    // QUrl accepts the blank in its default tolerant parsing, and the result carries it as %20, in
    // the encoded form.
    QTest::newRow("path encoded") << "http://example.org/a b/c.zip"
                                  << "/a%20b/c.zip";
    // No slash is filled in for a URL that ends after the host; the result is empty.
    QTest::newRow("no path") << "http://example.org"
                             << "";
}

void TestUtilities::urlPathAndQuery()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);

    QCOMPARE(::urlPathAndQuery(QUrl(url)), expected);
}

// A name that is free comes back unchanged. Otherwise a number in brackets, counted up from 1
// until the name is free, goes before the first dot. An entry in "existing" that ends in a slash
// is created as a folder, the others as empty files.
void TestUtilities::uniqueFileName_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free name") << "dl" << QStringList() << "setup.tar.gz"
                               << "setup.tar.gz";
    // Splitting at the first dot keeps "tar.gz" together; splitting at the last one would give
    // "setup.tar(1).gz".
    QTest::newRow("suffix after the first dot") << "dl" << QStringList{"setup.tar.gz"} << "setup.tar.gz"
                                                << "setup(1).tar.gz";
    QTest::newRow("next free number") << "dl" << QStringList{"setup.tar.gz", "setup(1).tar.gz"} << "setup.tar.gz"
                                      << "setup(2).tar.gz";
    // The result ends in a dot even though the name had none, as the dot is written whether or not
    // a suffix follows.
    QTest::newRow("no suffix keeps the dot") << "dl" << QStringList{"readme"} << "readme"
                                             << "readme(1).";
    QTest::newRow("a folder is taken too") << "dl" << QStringList{"sub/"} << "sub"
                                           << "sub(1).";
    // Paths may hold text that looks like a QString::arg() placeholder, here %2, and in the next
    // row %1 and %4. Building the new name with chained arg() calls on such a path would put the
    // number or suffix in the wrong place.
    QTest::newRow("percent in the folder") << "50%2off" << QStringList{"setup.tar.gz"} << "setup.tar.gz"
                                           << "setup(1).tar.gz";
    QTest::newRow("percent in the name") << "dl" << QStringList{"a%1b%4.txt"} << "a%1b%4.txt"
                                         << "a%1b%4(1).txt";
}

void TestUtilities::uniqueFileName()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, expected);

    // Each row gets a folder of its own, with the X characters replaced by a random part. Files
    // left by an earlier row would otherwise take names and shift the numbers. The folder is
    // removed when root goes out of scope.
    QTemporaryDir root(m_env->filePath(QStringLiteral("XXXXXX")));
    const QString dir = root.filePath(folder);
    QVERIFY(QDir().mkpath(dir));
    for (const QString &entry : std::as_const(existing)) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir(dir).mkdir(entry));
            continue;
        }
        // Opening for writing is enough to create the file, and the destructor closes it at the
        // end of each pass.
        QFile file(dir + QLatin1Char('/') + entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The expected path is joined with + and not with arg(), so that the percent signs in the rows
    // stay as they are.
    QCOMPARE(::uniqueFileName(dir + QLatin1Char('/') + name), dir + QLatin1Char('/') + expected);
}

void TestUtilities::cleanFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("expected");

    QTest::newRow("colon and question mark") << "a:b?c"
                                             << "_"
                                             << "a_b_c";
    // Nine printable characters and six control characters give fifteen replacements: a run of
    // forbidden characters is replaced one by one and not merged.
    QTest::newRow("every character replaced")
        << QStringLiteral("\\/:*?\"<>|\n\a\f\r\t\v") << "_" << QStringLiteral("_______________");
    QTest::newRow("longer replacement") << "a/b"
                                        << "--"
                                        << "a--b";
    QTest::newRow("dots and blanks kept") << "..a b.txt"
                                          << "_"
                                          << "..a b.txt";
}

void TestUtilities::cleanFileName()
{
    QFETCH(QString, name);
    QFETCH(QString, replacement);
    QFETCH(QString, expected);

    QCOMPARE(::cleanFileName(name, replacement), expected);
}

// Valid means a lower-case http or https scheme, or rtmp when the flag allows it, on an address
// that can be parsed. The flag adds rtmp alone; the ftp row sets it and is still refused.
void TestUtilities::isValidUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rtmpAllowed");
    QTest::addColumn<bool>("expected");

    QTest::newRow("http") << "http://example.org/a.zip" << false << true;
    QTest::newRow("https") << "https://example.org/a.zip" << false << true;
    QTest::newRow("scheme in capitals") << "HTTP://example.org/a.zip" << false << false;
    QTest::newRow("ftp") << "ftp://example.org/a.zip" << true << false;
    QTest::newRow("rtmp allowed") << "rtmp://example.org/live" << true << true;
    QTest::newRow("rtmp not allowed") << "rtmp://example.org/live" << false << false;
    // The bracket of the IPv6 host is never closed. The scheme is right, so this row proves that
    // checking the scheme is not enough.
    QTest::newRow("broken address") << "http://[::1/a.zip" << false << false;
    QTest::newRow("no scheme") << "example.org/a.zip" << true << false;
}

void TestUtilities::isValidUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, rtmpAllowed);
    QFETCH(bool, expected);

    QCOMPARE(::isValidUrl(text, rtmpAllowed), expected);
}

void TestUtilities::fileSizeText_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0 << "0.00 bytes";
    QTest::newRow("1024 is still bytes") << 1024 << "1024.00 bytes";
    QTest::newRow("1025") << 1025 << "1.00 KB";
    QTest::newRow("one and a half KB") << 1536 << "1.50 KB";
    QTest::newRow("1024 KB") << 1024 * 1024 << "1024.00 KB";
    QTest::newRow("just over 1024 KB") << 1024 * 1024 + 1 << "1.00 MB";
    // The product is 1610612736, which still fits the int column. A row of 2 GB or more would
    // overflow it and needs a wider column type.
    QTest::newRow("GB") << 1536 * 1024 * 1024 << "1.50 GB";
}

void TestUtilities::fileSizeText()
{
    QFETCH(int, bytes);
    QFETCH(QString, expected);

    QCOMPARE(::fileSizeText(bytes), expected);
}

void TestUtilities::calculatePercent()
{
    QCOMPARE(::calculatePercent(1.0f, 4.0f), 25.0f);
    // A total of zero must give 0 and not a division by zero. QCOMPARE allows floats a relative
    // tolerance, which vanishes at 0, so the result has to be exactly zero.
    QCOMPARE(::calculatePercent(5.0f, 0.0f), 0.0f);
}

// 3725 seconds are 1 * 3600 + 2 * 60 + 5. The full form writes all three parts; the compact form
// drops the blanks and the parts that are zero, so zero seconds leave an empty text.
void TestUtilities::durationText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("negativeAllowed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("full") << 3725 << false << false << "1h 2m 5s";
    QTest::newRow("compact") << 3725 << true << false << "1h2m5s";
    QTest::newRow("compact leaves out zeros") << 3600 << true << false << "1h";
    QTest::newRow("compact zero") << 0 << true << false << "";
    QTest::newRow("full zero") << 0 << false << false << "0h 0m 0s";
    QTest::newRow("negative taken as zero") << -65 << false << false << "0h 0m 0s";
    // Without the flag -65 is raised to zero. With it each part carries its own sign, as in
    // division that rounds towards zero: -65 / 60 is -1 and the remainder is -5.
    QTest::newRow("negative allowed") << -65 << false << true << "0h -1m -5s";
}

void TestUtilities::durationText()
{
    QFETCH(int, seconds);
    QFETCH(bool, compact);
    QFETCH(bool, negativeAllowed);
    QFETCH(QString, expected);

    QCOMPARE(::durationText(seconds, compact, negativeAllowed), expected);
}

// The flags hide a part only while it is zero. Minutes and seconds are filled to two digits, hours
// are not.
void TestUtilities::clockText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("hideHours");
    QTest::addColumn<bool>("hideMinutes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("hours shown") << 3725 << false << false << "1:02:05";
    QTest::newRow("both hidden, minutes written") << 125 << true << true << "02:05";
    QTest::newRow("both hidden, seconds only") << 5 << true << true << "05";
    // 3605 seconds are 1 hour, 0 minutes and 5 seconds. The zero minutes stay despite the flag,
    // since "1:05" would read as one minute and five seconds.
    QTest::newRow("hours written keep zero minutes") << 3605 << true << true << "1:00:05";
    QTest::newRow("zero hours shown") << 5 << false << false << "0:00:05";
    QTest::newRow("zero hours hidden, zero minutes shown") << 5 << true << false << "00:05";
    // 360000 / 3600 is 100: hours run on past 24 and are not turned into days.
    QTest::newRow("hundred hours") << 360000 << false << false << "100:00:00";
}

void TestUtilities::clockText()
{
    QFETCH(int, seconds);
    QFETCH(bool, hideHours);
    QFETCH(bool, hideMinutes);
    QFETCH(QString, expected);

    QCOMPARE(::clockText(seconds, QStringLiteral(":"), hideHours, hideMinutes, false), expected);
}

void TestUtilities::entities_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("amp") << "&amp;"
                         << "&";
    QTest::newRow("lt and gt") << "&lt;b&gt;"
                               << "<b>";
    QTest::newRow("quot") << "say &quot;hi&quot;"
                          << "say \"hi\"";
    QTest::newRow("named Latin-1") << "&copy; caf&eacute;"
                                   << "\u00a9 caf\u00e9";
    QTest::newRow("numeric") << "&#233;&#9;"
                             << "\u00e9\t";
    // An ampersand with no semicolon after it is plain text and is kept.
    QTest::newRow("no semicolon") << "AT&T rules"
                                  << "AT&T rules";
    // Unknown names are lost in decoding, so decoding and encoding again need not return the same
    // text.
    QTest::newRow("unknown name gives a blank") << "a&bogus;b"
                                                << "a b";
}

void TestUtilities::entities()
{
    QFETCH(QString, text);
    QFETCH(QString, decoded);

    QCOMPARE(decodeHtmlEntities(text), decoded);
}

// A character with a named entity gets the name; one without, if it is not plain, gets its decimal
// code. U+20AC is 8364 and the line break is 10.
void TestUtilities::encodeHtml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("reserved characters by name") << "<a & \"b\">"
                                                 << "&lt;a &amp; &quot;b&quot;&gt;";
    QTest::newRow("Latin-1 by name") << "caf\u00e9 \u00a0"
                                     << "caf&eacute; &nbsp;";
    QTest::newRow("no name: number") << "\u20ac\n"
                                     << "&#8364;&#10;";
    QTest::newRow("plain text kept") << "a=b; c?d ~!#$%'"
                                     << "a=b; c?d ~!#$%'";
}

void TestUtilities::encodeHtml()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);

    QCOMPARE(encodeHtmlEntities(text), encoded);
    // Also checks the way back: decoding the expected text must return the input, so a new row has
    // to survive the round trip.
    QCOMPARE(decodeHtmlEntities(encoded), text);
}

// The two lookups are inverse to each other and take the whole entity, with ampersand and
// semicolon. An unknown name or number gives an empty text; QCOMPARE treats a null and an empty
// QString as equal, so these lines accept either.
void TestUtilities::entityTable()
{
    QCOMPARE(namedEntityToNumeric(QStringLiteral("&amp;")), QStringLiteral("&#38;"));
    QCOMPARE(namedEntityToNumeric(QStringLiteral("&yuml;")), QStringLiteral("&#255;"));
    QCOMPARE(namedEntityToNumeric(QStringLiteral("&bogus;")), QString());
    QCOMPARE(numericEntityToNamed(QStringLiteral("&#38;")), QStringLiteral("&amp;"));
    QCOMPARE(numericEntityToNamed(QStringLiteral("&#160;")), QStringLiteral("&nbsp;"));
    QCOMPARE(numericEntityToNamed(QStringLiteral("&#300;")), QString());
    // With false the character is given by number even though a name exists for it; the null
    // character gives no text at all.
    QCOMPARE(encodeHtmlChar(QLatin1Char('&'), false), QStringLiteral("&#38;"));
    QCOMPARE(encodeHtmlChar(QChar(0), true), QString());
}

// Starts a QCoreApplication only, so the test needs no display. The .moc include below is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestUtilities)
#include "tst_utilities.moc"

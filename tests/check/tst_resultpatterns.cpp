// The result-page patterns against the patterns they were ported from: the old
// texts, run by QRegExp with minimal matching, are the oracle. Every capture,
// match start and match length must agree, on the fixture pages, on pages cut
// short or decoded with the wrong charset, and on generated text that mixes
// the fragments of each pattern.

#include "check/ResultPatterns.h"
#include "check/ResultScanner.h"
#include "support/Fixtures.h"
#include "support/TestEnvironment.h"

#include <QRandomGenerator>
#include <QRegExp>
#include <QTest>
#include <QTextCodec>

namespace {

// One row ties a ported pattern to its source text under a shared name. The test tables carry
// patterns as strings, and pattern() turns such a string back into a row.
struct Pattern
{
    // The lookup key: it must be spelled exactly as in the data tables below, capitals included,
    // or pattern() ends the run.
    const char *name;
    // Held as a function and called in portedScan, so building this table does not call into
    // ResultPatterns.
    const QString &(*ported)();
    const char *old; // the QRegExp text it was ported from
};

// clang-format off
const Pattern kPatterns[] = {
    {"googleResultPattern", &ResultPatterns::googleResultPattern,
     R"x(<h3\s+class=\"r\"><a(?:.*)href=\"\/url\?q=([^>&\"]+).*\")x"},
    {"googleVresultPattern", &ResultPatterns::googleVresultPattern,
     R"x(<div\s+class=vresult>.*<a\s+href=\"([^>\"]+)\".*)x"},
    {"googleH4ResultPattern", &ResultPatterns::googleH4ResultPattern,
     R"x(<h4\s+class=["]?r["]?>\s*<a\s+href=\"([^>\"]+)\".*)x"},
    {"googleApiResultPattern", &ResultPatterns::googleApiResultPattern,
     R"x(\"url\":\"([^\\"]+)\")x"},
    {"bingResultPattern", &ResultPatterns::bingResultPattern,
     R"x(<li\s+class=\"b_algo\">.*<a\shref=\"([^>&\"]+).*\".*)x"},
    {"bingApiResultPattern", &ResultPatterns::bingApiResultPattern,
     R"x(<web:Url>([^<]+)</web:Url>)x"},
    {"yahooApiResultPattern", &ResultPatterns::yahooApiResultPattern,
     R"x(<result>.*<url>\s*(.*)\s*</url>\s*</result>)x"},
    {"yahooTitleResultPattern", &ResultPatterns::yahooTitleResultPattern,
     R"x(<h3\s+class=\"title\".*http%3a%2f%2f([^\"]+)/RK=0.*/h3>)x"},
    {"yahooHdResultPattern", &ResultPatterns::yahooHdResultPattern,
     R"x(<div\s+class=\"hd\">\s*<h3>\s*<a\s+href=\"([^>\"]+)\".*/h3>)x"},
    {"yahooYschttlResultPattern", &ResultPatterns::yahooYschttlResultPattern,
     R"x(<a.*class=\"yschttl\s+spt\".*http[s]?%3a%2f%2f([^\"]+)/RK=0.*)x"},
    {"askResultPattern", &ResultPatterns::askResultPattern,
     R"x(<a\s+id=\"r[0-9]_t\".*href=\"([^>\"]+)\")x"},
    {"aolResultPattern", &ResultPatterns::aolResultPattern,
     R"x(<h3\s+class="hac">\s*<a\s+rel.*href=\"([^\"]+)\".*/h3>)x"},
    {"aolDeletedResultPattern", &ResultPatterns::aolDeletedResultPattern,
     R"x(<p\s+class=\"deleted\"\s+property="f:url">([^<\\]+).*/p>)x"},
};
// clang-format on

const Pattern &pattern(const QString &name)
{
    // The reference handed back points into the static table, so tests can hold it for as long as
    // they run.
    for (const Pattern &p : kPatterns) {
        if (name == QLatin1String(p.name))
            return p;
    }
    // qFatal ends the program, which is why no return follows. A misspelled name in a data table
    // therefore stops the whole run instead of failing one row.
    qFatal("no pattern %s", qPrintable(name));
}

// "start+length:capture" for every match, so a failed comparison shows where.
QString describe(qsizetype start, qsizetype length, const QString &capture)
{
    // The capture has to go in last. Yahoo captures such as "a.example%2f" hold "%2", which a
    // later arg() would take for a place marker and replace.
    return QStringLiteral("%1+%2:%3").arg(start).arg(length).arg(capture);
}

// Collects the matches in text order by searching again behind each match, and gives them in the
// form describe() writes, so the list compares directly with the one from portedScan.
QStringList oracleScan(const Pattern &p, const QString &text)
{
    QRegExp rx(QString::fromLatin1(p.old), Qt::CaseInsensitive);
    rx.setMinimal(true);
    QStringList found;
    int offset = 0;
    for (;;) {
        const int at = rx.indexIn(text, offset);
        if (at < 0)
            break;
        // matchedLength() and cap() speak of the latest indexIn(), so they are read before the
        // next search.
        found << describe(at, rx.matchedLength(), rx.cap(1));
        // An empty match would leave the offset where it is and the loop would find it again
        // without end.
        if (rx.matchedLength() == 0)
            break;
        // The search goes on behind the whole match, not behind the capture: a match at 10 with
        // length 40 continues at 50. Text used up by one match cannot start another.
        offset = at + rx.matchedLength();
    }
    return found;
}

// The counterpart of oracleScan. The scanner is built anew for each call, so nothing is carried
// over from one text to the next.
QStringList portedScan(const Pattern &p, const QString &text)
{
    ResultScanner scanner(ResultPatterns::expression(p.ported()));
    QStringList found;
    for (const ResultScanner::Match &m : scanner.scan(text))
        found << describe(m.start, m.length, m.capture);
    return found;
}

QStringList captures(const QStringList &described)
{
    QStringList out;
    for (const QString &d : described)
        out << d.section(QLatin1Char(':'), 1);
    return out;
}

// Which patterns read which fixture: the ones the parser applies to it, and
// the neighbours that must find nothing or the same things there.
const QList<QPair<const char *, QStringList>> &fixturePatterns()
{
    // The order within a row matters. The cut-page and 20 MB tests take the first name, and the
    // latter fails if that pattern finds nothing in the fixture, so the pattern that really reads
    // the page comes first. No list may be empty.
    static const QList<QPair<const char *, QStringList>> table = {
        {"google-organic.html", {"googleResultPattern", "googleH4ResultPattern", "googleVresultPattern"}},
        {"google-places.html", {"googleResultPattern", "googleH4ResultPattern"}},
        {"google-video.html", {"googleResultPattern", "googleVresultPattern"}},
        {"google-api.json", {"googleApiResultPattern", "googleResultPattern"}},
        {"bing-organic.html", {"bingResultPattern"}},
        {"bing-api.xml", {"bingApiResultPattern", "bingResultPattern"}},
        {"yahoo-api.xml", {"yahooApiResultPattern"}},
        {"yahoo-title.html", {"yahooTitleResultPattern"}},
        {"yahoo-hd.html", {"yahooHdResultPattern"}},
        {"yahoo-yschttl.html", {"yahooYschttlResultPattern", "yahooTitleResultPattern"}},
        {"ask.html", {"askResultPattern"}},
        {"aol.html", {"aolResultPattern", "aolDeletedResultPattern"}},
        {"aol-deleted.html", {"aolDeletedResultPattern", "aolResultPattern"}},
    };
    return table;
}

// The codec must be one that QTextCodec knows, because the result of the lookup is used at once.
QString decoded(const QByteArray &bytes, const char *codec)
{
    return QTextCodec::codecForName(codec)->toUnicode(bytes);
}

// The text QRegExp would see after the scanner's repair of unpaired surrogates.
QString withPairedSurrogates(QString text)
{
    // Works on its own copy and replaces one code unit by one, so the length stays the same and
    // match positions remain comparable. D83D DE00 is kept as a pair, while D83D 0041 becomes FFFD
    // 0041.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The size check comes before the look at the next unit, so a high surrogate at the very
        // end counts as unpaired. For a real pair the extra step passes over the low half, which
        // the next branch would otherwise replace.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs them by name: X_data fills a
// table, then X runs once per row. Small texts are checked against the oracle; the 20 MB ones are
// checked against results from a small text, without running QRegExp on them.
class TestResultPatterns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void fixturePagesMatchOracle_data();
    void fixturePagesMatchOracle();
    void pagesCutShortMatchOracle_data();
    void pagesCutShortMatchOracle();
    void generatedTextMatchesOracle_data();
    void generatedTextMatchesOracle();
    void pageForms_data();
    void pageForms();
    void wrongCharset_data();
    void wrongCharset();
    void binaryInput_data();
    void binaryInput();
    void twentyMegabytePages_data();
    void twentyMegabytePages();
    void startsWithoutTails_data();
    void startsWithoutTails();

private:
    // Created in initTestCase and held by the test object, so it lasts through all the test
    // functions.
    std::unique_ptr<TestEnvironment> m_env;
};

void TestResultPatterns::initTestCase()
{
    m_env = std::make_unique<TestEnvironment>();
}

void TestResultPatterns::fixturePagesMatchOracle_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("patternName");
    for (const auto &[fixture, names] : fixturePatterns()) {
        // The row name joins fixture and pattern, which keeps it distinct when a page is read by
        // several patterns. The values must follow in the order of the columns above.
        for (const QString &name : names)
            QTest::addRow("%s %s", fixture, qPrintable(name)) << QString::fromLatin1(fixture) << name;
    }
}

void TestResultPatterns::fixturePagesMatchOracle()
{
    QFETCH(QString, fixture);
    QFETCH(QString, patternName);
    const Pattern &p = pattern(patternName);
    const QString text = Fixtures::text(fixture);
    // Compares order, positions and captures. Two empty lists also agree, which is what a
    // neighbouring pattern that finds nothing on the page should give.
    QCOMPARE(portedScan(p, text), oracleScan(p, text));
}

void TestResultPatterns::pagesCutShortMatchOracle_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("patternName");
    QTest::addColumn<int>("cutPercent");
    for (const auto &[fixture, names] : fixturePatterns()) {
        // The cuts are spread from near the start to near the end, so the text may hold no result,
        // some of them, or nearly the full page.
        for (int percent : {5, 30, 55, 80, 97}) {
            // addRow() formats like printf, so "%%" puts a single percent sign in the row name:
            // "ask.html askResultPattern cut at 30%".
            QTest::addRow("%s %s cut at %d%%", fixture, qPrintable(names.first()), percent)
                << QString::fromLatin1(fixture) << names.first() << percent;
        }
    }
}

// A cut inside a result leaves a pattern's start without its tail.
void TestResultPatterns::pagesCutShortMatchOracle()
{
    QFETCH(QString, fixture);
    QFETCH(QString, patternName);
    QFETCH(int, cutPercent);
    const Pattern &p = pattern(patternName);
    const QString page = Fixtures::text(fixture);
    // Multiplying first keeps the integer division exact enough: 999 characters at 5 percent give
    // 4995 / 100 = 49, while dividing first would give 9 * 5 = 45.
    const QString text = page.left(page.size() * cutPercent / 100);
    QCOMPARE(portedScan(p, text), oracleScan(p, text));
}

void TestResultPatterns::generatedTextMatchesOracle_data()
{
    QTest::addColumn<QString>("patternName");
    QTest::addColumn<QStringList>("fragments");
    // The fragments of each pattern, near misses among them; texts are random
    // sequences of fragments, of their beginnings and of odd characters.
    const auto row = [](const char *name, const QStringList &fragments) {
        // The name is both the row's title and the key for pattern(); it also seeds the random
        // texts of that row.
        QTest::newRow(name) << QString::fromLatin1(name) << fragments;
    };
    row("googleResultPattern",
        {"<h3 class=\"r\"><a", " href=\"/url?q=", "abc", "&", ">", "\"", "<H3  CLASS=\"R\"><A", "/url?q=", " "});
    row("googleVresultPattern",
        {"<div class=vresult>", "<a href=\"", "abc", ">", "\"", "<a  href=\"", "<DIV CLASS=VRESULT>"});
    // Each quote in the old text is optional by itself, so the lopsided form with just an opening
    // quote is a match too, and the port has to accept it.
    row("googleH4ResultPattern",
        {"<h4 class=r>", "<h4 class=\"r\">", "<h4 class=\"r>", " ", "<a href=\"", "abc", ">", "\""});
    row("googleApiResultPattern", {"\"url\":\"", "abc", "\\", "\"", ":", "\"URL\":\""});
    // The old text wants exactly one white space character between "<a" and "href": the form with
    // two spaces is a near miss, the one with a tab is a hit.
    row("bingResultPattern",
        {"<li class=\"b_algo\">", "<a href=\"", "<a  href=\"", "<a\thref=\"", "abc", "&", ">", "\""});
    row("bingApiResultPattern", {"<web:Url>", "</web:Url>", "abc", "<", "<WEB:URL>"});
    row("yahooApiResultPattern", {"<result>", "</result>", "<url>", "</url>", " ", "abc", "<", "\n"});
    // The form with "https" is a near miss here, since the old text goes straight from "http" to
    // "%3a". The yschttl pattern further down allows the "s".
    row("yahooTitleResultPattern",
        {"<h3 class=\"title\"", "http%3a%2f%2f", "https%3a%2f%2f", "abc", "/RK=0", "/h3>", "\"", "/", "HTTP%3A%2F%2F"});
    row("yahooHdResultPattern", {"<div class=\"hd\">", "<h3>", " ", "<a href=\"", "abc", ">", "\"", "/h3>"});
    row("yahooYschttlResultPattern",
        {"<a", "class=\"yschttl spt\"", "http%3a%2f%2f", "https%3A%2F%2F", "abc", "/RK=0", "\"", "/rk=0"});
    // The id takes a single digit, so r1 and R7 can start a match and r12 cannot.
    row("askResultPattern", {"<a id=\"r1_t\"", "<a id=\"r12_t\"", " href=\"", "abc", ">", "\"", "<A ID=\"R7_T\""});
    row("aolResultPattern", {"<h3 class=\"hac\">", " ", "<a rel", "<a href", " href=\"", "abc", "\"", "/h3>"});
    row("aolDeletedResultPattern",
        {"<p class=\"deleted\" property=\"f:url\">", "abc", "<", "\\", "/p>", "/", "p", ">"});
}

// Builds 1500 texts per pattern and stops at the first on which the two scans differ. The texts
// need no surrogate repair before they go to the oracle, because the one character made of two
// units is added whole.
void TestResultPatterns::generatedTextMatchesOracle()
{
    QFETCH(QString, patternName);
    QFETCH(QStringList, fragments);
    const Pattern &p = pattern(patternName);
    // White space of every kind QChar::isSpace knows, characters that only
    // look like spaces, letters whose case folding is not ASCII, and a
    // character beyond the basic plane (two code units, taken whole).
    const QString odd =
        QString::fromUtf16(u"\n\t\u0085\u00a0\u1680\u180e\u2000\u2028\u200b\ufeff\u001c\u0130\u0131KSI");
    // Kept as a string because it does not fit into one QChar.
    const QString beyondBasicPlane = QString::fromUtf16(u"\U0001F600");
    // The seed depends on the pattern's name and not on the time, so a text that failed comes up
    // again when the same build is run once more.
    QRandomGenerator random(qHash(patternName));
    for (int round = 0; round < 1500; ++round) {
        QString text;
        // The upper bound is exclusive: a text has 1 to 23 pieces.
        const int count = random.bounded(1, 24);
        for (int i = 0; i < count; ++i) {
            // The two extra values choose the other kinds of piece. With nine fragments the pick
            // is 0 to 10: 0 to 8 add a whole fragment, 9 an odd character, 10 the beginning of a
            // fragment.
            const int pick = random.bounded(fragments.size() + 2);
            if (pick < fragments.size())
                text += fragments.at(pick);
            else if (pick == fragments.size()) {
                // One value more than there are odd characters; that last one stands for the
                // two-unit character, so the index is not used past the end.
                const qsizetype at = random.bounded(odd.size() + 1);
                text += at < odd.size() ? QString(odd.at(at)) : beyondBasicPlane;
            } else {
                const QString &fragment = fragments.at(random.bounded(fragments.size()));
                // The length runs from nothing to the whole fragment: "abc" may add "", "a", "ab"
                // or "abc".
                text += fragment.left(random.bounded(fragment.size() + 1));
            }
        }
        const QStringList expected = oracleScan(p, text);
        const QStringList actual = portedScan(p, text);
        // Compared by hand so that the message can show the random text, which the row name does
        // not give. The arg() with three strings replaces them in one pass, so a "%3a" in the text
        // is not mistaken for a marker.
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("text [%1]: %2 instead of %3")
                                 .arg(text, actual.join(QLatin1String(" | ")), expected.join(QLatin1String(" | ")))));
    }
}

void TestResultPatterns::pageForms_data()
{
    QTest::addColumn<QString>("patternName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("google heading in capitals")
        << "googleResultPattern"
        << R"(<H3 CLASS="R"><A HREF="/URL?Q=http://a.example/">A</A></H3>)" << QStringList{"http://a.example/"};
    // The capture's class excludes "&", so it stops before the entity, and the rest of the pattern
    // runs on to the closing quote.
    QTest::newRow("google target ends at &amp;")
        << "googleResultPattern"
        << R"(<h3 class="r"><a href="/url?q=http://a.example/x&amp;sa=U">A</a></h3>)"
        << QStringList{"http://a.example/x"};
    // The gap before href may cross tags. The match starts at the first heading and reaches the
    // redirect in the second, so two headings give one result.
    QTest::newRow("google heading without redirect takes the next one's")
        << "googleResultPattern"
        << R"(<h3 class="r"><a href="http://a.example/">A</a></h3><h3 class="r"><a href="/url?q=http://b.example/">B</a></h3>)"
        << QStringList{"http://b.example/"};
    QTest::newRow("h4 class quoted") << "googleH4ResultPattern"
                                     << R"(<h4 class="r"> <a href="http://a.example/">)"
                                     << QStringList{"http://a.example/"};
    QTest::newRow("h4 class unquoted") << "googleH4ResultPattern"
                                       << R"(<h4 class=r><a href="http://a.example/">)"
                                       << QStringList{"http://a.example/"};
    QTest::newRow("vresult class unquoted")
        << "googleVresultPattern"
        << R"(<div class=vresult><img src="t.jpg"><a href="http://v.example/">)" << QStringList{"http://v.example/"};
    QTest::newRow("vresult class quoted is not read")
        << "googleVresultPattern"
        << R"(<div class="vresult"><a href="http://v.example/">)" << QStringList();
    // The quote before "url" is part of the pattern, so "unescapedUrl" does not match even though
    // case is ignored.
    QTest::newRow("api url") << "googleApiResultPattern"
                             << R"({"unescapedUrl":"http://u.example/","url":"http://a.example/"})"
                             << QStringList{"http://a.example/"};
    // The capture may not contain a backslash and must be followed by a quote, so the escape
    // spoils the match instead of shortening it.
    QTest::newRow("api url with an escape is not read") << "googleApiResultPattern"
                                                        << R"({"url":"http://a.example/?q\u003d1"})" << QStringList();
    // The first link has two spaces after "<a" and is passed over as part of the gap; the second
    // is taken, up to its "&".
    QTest::newRow("bing link one space after the tag")
        << "bingResultPattern"
        << R"(<li class="b_algo"><a  href="http://x.example/">X</a><a href="http://a.example/?x=1&amp;y=2">A</a>")"
        << QStringList{"http://a.example/?x=1"};
    // The empty element gives nothing because the capture needs at least one character.
    QTest::newRow("bing api") << "bingApiResultPattern"
                              << "<web:Url>http://a.example/</web:Url><web:Url></web:Url>"
                              << QStringList{"http://a.example/"};
    // White space around the URL fits both the optional space and the capture, and the capture
    // gets it. Whoever uses the result has to expect the space and the line break.
    QTest::newRow("yahoo api keeps white space")
        << "yahooApiResultPattern"
        << "<result><title>A</title><url> http://a.example/\n</url>\n</result>" << QStringList{" http://a.example/\n"};
    // The closing url and result tags may have just white space between them. The size element
    // breaks that in the first result, so the capture runs on to the second.
    QTest::newRow("yahoo api url not last runs to the next result")
        << "yahooApiResultPattern"
        << "<result><url>http://a.example/</url><size>1</size></result><result><url>http://b.example/</url></result>"
        << QStringList{"http://a.example/</url><size>1</size></result><result><url>http://b.example/"};
    QTest::newRow("yahoo title plain scheme")
        << "yahooTitleResultPattern"
        << R"(<h3 class="title"><a href="http://r.example/RU=http%3a%2f%2fa.example%2f/RK=0/RS=x-">A</a></h3>)"
        << QStringList{"a.example%2f"};
    QTest::newRow("yahoo title secure scheme is not read")
        << "yahooTitleResultPattern"
        << R"(<h3 class="title"><a href="http://r.example/RU=https%3a%2f%2fa.example%2f/RK=0/RS=x-">A</a></h3>)"
        << QStringList();
    QTest::newRow("yschttl secure scheme")
        << "yahooYschttlResultPattern"
        << R"(<a class="yschttl spt" href="http://r.example/RU=https%3a%2f%2fa.example%2f/RK=0/RS=x-">A</a>)"
        << QStringList{"a.example%2f"};
    QTest::newRow("yahoo hd") << "yahooHdResultPattern"
                              << "<div class=\"hd\">\n<h3> <a href=\"http://a.example/\">A</a></h3>"
                              << QStringList{"http://a.example/"};
    QTest::newRow("ask one digit") << "askResultPattern"
                                   << R"(<a id="r9_t" class="t" href="http://a.example/">A</a>)"
                                   << QStringList{"http://a.example/"};
    QTest::newRow("ask two digits are not read") << "askResultPattern"
                                                 << R"(<a id="r10_t" href="http://a.example/">A</a>)" << QStringList();
    // Here the capture ends at the quote alone, so "&amp;" stays in it, unlike in the Google and
    // Bing patterns.
    QTest::newRow("aol link starting with rel")
        << "aolResultPattern"
        << R"(<h3 class="hac"> <a rel="f:url" href="http://a.example/?a=1&amp;b=2">A</a></h3>)"
        << QStringList{"http://a.example/?a=1&amp;b=2"};
    QTest::newRow("aol link starting with href is not read")
        << "aolResultPattern"
        << R"(<h3 class="hac"><a href="http://a.example/" rel="x">A</a></h3>)" << QStringList();
    // The backslash ends the capture but not the match, which still has to find its closing "/p>".
    QTest::newRow("aol deleted stops at a backslash")
        << "aolDeletedResultPattern"
        << R"(<p class="deleted" property="f:url">www.a.example\x</p>)" << QStringList{"www.a.example"};
    QTest::newRow("empty text") << "googleResultPattern" << QString() << QStringList();
}

// Both scans are held to the same written results, so a row also pins down what the oracle itself
// does. Positions are left out, as the table lists captures alone.
void TestResultPatterns::pageForms()
{
    QFETCH(QString, patternName);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const Pattern &p = pattern(patternName);
    QCOMPARE(captures(portedScan(p, text)), expected);
    QCOMPARE(captures(oracleScan(p, text)), expected);
}

void TestResultPatterns::wrongCharset_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("patternName");
    QTest::addColumn<QByteArray>("rightCodec");
    QTest::addColumn<QByteArray>("wrongCodec");
    QTest::newRow("Shift_JIS read as UTF-8")
        << "yahoo-hd-shift_jis.html"
        << "yahooHdResultPattern" << QByteArray("Shift_JIS") << QByteArray("UTF-8");
    QTest::newRow("Shift_JIS read as Latin-1")
        << "yahoo-hd-shift_jis.html"
        << "yahooHdResultPattern" << QByteArray("Shift_JIS") << QByteArray("ISO-8859-1");
    QTest::newRow("windows-1251 read as UTF-8")
        << "bing-windows-1251.html"
        << "bingResultPattern" << QByteArray("windows-1251") << QByteArray("UTF-8");
    // Read this way, two ASCII bytes become one unrelated character and the links are gone; the
    // row serves for the comparison with the oracle.
    QTest::newRow("UTF-8 read as UTF-16") << "aol.html"
                                          << "aolResultPattern" << QByteArray("UTF-8") << QByteArray("UTF-16LE");
}

// The result links are ASCII, so a page read with the wrong charset still
// yields them, whatever the text around them turns into.
void TestResultPatterns::wrongCharset()
{
    QFETCH(QString, fixture);
    QFETCH(QString, patternName);
    QFETCH(QByteArray, rightCodec);
    QFETCH(QByteArray, wrongCodec);
    const Pattern &p = pattern(patternName);
    const QByteArray bytes = Fixtures::bytes(fixture);
    const QString wrong = decoded(bytes, wrongCodec.constData());
    // The port gets the text as decoded and must cope with unpaired surrogates itself; the oracle
    // gets the repaired copy, which has the same length.
    QCOMPARE(portedScan(p, wrong), oracleScan(p, withPairedSurrogates(wrong)));
    if (wrongCodec != "UTF-16LE") {
        // Captures without positions, because the charset changes how many characters a page has:
        // a two-byte Shift_JIS character becomes two in Latin-1.
        const QStringList right = captures(portedScan(p, decoded(bytes, rightCodec.constData())));
        // Without a minimum, two empty lists would pass as equal in the next comparison.
        QVERIFY(right.size() >= 10);
        QCOMPARE(captures(portedScan(p, wrong)), right);
    }
}

void TestResultPatterns::binaryInput_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("read as Latin-1") << QByteArray("ISO-8859-1");
    QTest::newRow("read as UTF-8") << QByteArray("UTF-8");
    QTest::newRow("read as UTF-16, unpaired surrogates") << QByteArray("UTF-16LE");
}

// Random bytes with results of every form spliced in.
void TestResultPatterns::binaryInput()
{
    QFETCH(QByteArray, codec);
    // A fixed seed gives the three rows the same bytes, so they differ in the decoding alone.
    QRandomGenerator random(7);
    QByteArray bytes;
    const QByteArray results = Fixtures::bytes(QStringLiteral("google-places.html")).mid(60000, 20000) +
                               Fixtures::bytes(QStringLiteral("yahoo-title.html")).mid(70000, 20000);
    // Eight slices of 5000 bytes go once through the up to 40000 bytes taken from the two pages. A
    // slice can end inside a result, which is then followed by noise.
    for (int block = 0; block < 8; ++block) {
        QByteArray noise(16 * 1024, Qt::Uninitialized);
        // The buffer is filled in units of four bytes: 16384 / 4 = 4096 values cover it
        // completely. A size not divisible by four would leave its last bytes unset.
        random.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
        bytes += noise;
        bytes += results.mid(block * 5000, 5000);
    }
    // Decoded as UTF-16 the ASCII results become other characters; what
    // matters there is that the surrogates do not upset the scan.
    const QString text = decoded(bytes, codec.constData());
    for (const Pattern &p : kPatterns)
        QCOMPARE(portedScan(p, text), oracleScan(p, withPairedSurrogates(text)));
}

void TestResultPatterns::twentyMegabytePages_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("patternName");
    for (const auto &[fixture, names] : fixturePatterns())
        QTest::addRow("%s", fixture) << QString::fromLatin1(fixture) << names.first();
}

// A page repeated up to 20 MB yields the page's results once per copy.
void TestResultPatterns::twentyMegabytePages()
{
    QFETCH(QString, fixture);
    QFETCH(QString, patternName);
    const Pattern &p = pattern(patternName);
    const QString page = Fixtures::text(fixture);
    // Counted in characters, and rounded up by the extra copy: a page of 100000 gives 209 + 1 =
    // 210 copies, just above 20 * 1024 * 1024. The page must not be empty, as its size is the
    // divisor.
    const int copies = int(20 * 1024 * 1024 / page.size()) + 1;
    const QStringList once = captures(portedScan(p, page));
    // An empty list repeated would still equal an empty result, so the page has to yield something
    // first.
    QVERIFY(!once.isEmpty());
    QStringList expected;
    // This holds as long as no match runs from one copy into the next. A fixture that ends in a
    // start without its tail would find that tail in the following copy and change the count.
    for (int i = 0; i < copies; ++i)
        expected += once;
    QCOMPARE(captures(portedScan(p, page.repeated(copies))), expected);
}

void TestResultPatterns::startsWithoutTails_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("patternName");
    QTest::addColumn<QString>("start");
    // What a page looks like to a pattern once a layout change took away
    // everything after its start.
    QTest::newRow("google") << "google-organic.html"
                            << "googleResultPattern"
                            << R"(<h3 class="r"><a href="#">)";
    QTest::newRow("vresult") << "google-video.html"
                             << "googleVresultPattern"
                             << "<div class=vresult><span>";
    QTest::newRow("h4") << "google-places.html"
                        << "googleH4ResultPattern"
                        << "<h4 class=r><span>";
    QTest::newRow("google api") << "google-api.json"
                                << "googleApiResultPattern"
                                << R"("url":null,)";
    QTest::newRow("bing") << "bing-organic.html"
                          << "bingResultPattern"
                          << R"(<li class="b_algo"><h2>)";
    QTest::newRow("bing api") << "bing-api.xml"
                              << "bingApiResultPattern"
                              << "<web:Url></web:Url>";
    // The size element keeps the url and result end tags apart, so the pattern finds its start and
    // its URL but cannot finish.
    QTest::newRow("yahoo api") << "yahoo-api.xml"
                               << "yahooApiResultPattern"
                               << "<result><url>http://x.example/</url><size>1</size>";
    QTest::newRow("yahoo title") << "yahoo-title.html"
                                 << "yahooTitleResultPattern"
                                 << R"(<h3 class="title"><a href="https://r.example/RU=x">)";
    QTest::newRow("yahoo hd") << "yahoo-hd.html"
                              << "yahooHdResultPattern"
                              << R"(<div class="hd"><h3><a href="http://x.example/">x</a></h4>)";
    QTest::newRow("yschttl") << "yahoo-yschttl.html"
                             << "yahooYschttlResultPattern"
                             << R"(<a class="yschttl spt" href="https://x.example/">)";
    QTest::newRow("ask") << "ask.html"
                         << "askResultPattern"
                         << R"(<a id="r1_t" class="t">)";
    QTest::newRow("aol") << "aol.html"
                         << "aolResultPattern"
                         << R"(<h3 class="hac"><a rel="nofollow">)";
    // The paragraph is closed by a div tag; the "/p>" the pattern ends with does not occur in the
    // repeated block.
    QTest::newRow("aol deleted") << "aol-deleted.html"
                                 << "aolDeletedResultPattern"
                                 << R"(<p class="deleted" property="f:url">www.x.example</div>)";
}

// 20 MB of starts without tails after a real page: the page's results come
// back, and the scan does not try the rest once per start.
void TestResultPatterns::startsWithoutTails()
{
    QFETCH(QString, fixture);
    QFETCH(QString, patternName);
    QFETCH(QString, start);
    const Pattern &p = pattern(patternName);
    const QString page = Fixtures::text(fixture);
    // The filler must not contain the tail of any pattern in the table, or the starts would turn
    // into results.
    const QString block = start % QStringLiteral("<span class=\"f\">filler text of a changed layout</span>\n");

    const QString small = page % block.repeated(3);
    // Three blocks are enough to have starts followed by further starts, and short enough for the
    // oracle. This confirms the small text before it serves as the measure for the large one.
    QCOMPARE(portedScan(p, small), oracleScan(p, small));

    // With a block of 80 characters this makes 262144 starts. A scan that read to the end of the
    // text for each would go over millions of characters that many times. No clock is read here,
    // so such a cost shows in how long the row runs.
    const QString large = page % block.repeated(int(20 * 1024 * 1024 / block.size()));
    QCOMPARE(captures(portedScan(p, large)), captures(portedScan(p, small)));
}

// Needs no GUI, just a QCoreApplication. The moc output is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestResultPatterns)
#include "tst_resultpatterns.moc"

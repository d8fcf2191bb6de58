#include "ResultPatterns.h"

#include "platform/Logging.h"

#include <QHash>

#include <algorithm>

namespace {

// QChar::isSpace(): tab to carriage return, space, next line and every Unicode
// separator (no-break space among them).
const QLatin1String kSpaceClassBody(R"(\t-\r\x{20}\x{85}\p{Z})");

// An encoded result target after its scheme: at least one character, up to the
// first "/RK=0", with no quote in between.
const QLatin1String kEncodedTarget(R"x([^"](?:[^"/]++|/(?!rk=0))*+)x");

// Runs to the first encoded scheme that has a target of the form above. A
// scheme without one can only be followed by others without one up to the next
// quote, so the run skips to that quote at once.
QString skipToEncodedTarget(QLatin1String scheme)
{
    const QLatin1String tail = scheme.sliced(1);
    return QLatin1String(R"x((?:[^h"]++|"|h(?!)x") % tail % QLatin1String(R"x()|)x") % scheme % QLatin1String("(?!") %
           kEncodedTarget % QLatin1String(R"x(/rk=0)[^"]*+)*+)x");
}

// A class that excludes a few plain characters, "[^...]" at `at`, written out
// as the ranges of every other code point and appended to `out`, letters
// excluded in either case; `at` then moves past it. The matcher runs through
// text with a class of ranges several times faster than with an excluding
// class, which in UTF mode it tests character by character. False, with
// nothing changed, for a class that holds anything else (ranges, escapes
// of letters or digits, properties).
bool complementOf(const QString &pattern, qsizetype &at, QString &out)
{
    if (at + 2 >= pattern.size() || pattern.at(at + 1) != u'^')
        return false;
    QList<char32_t> excluded;
    qsizetype i = at + 2;
    for (; i < pattern.size() && pattern.at(i) != u']'; ++i) {
        QChar c = pattern.at(i);
        if (c == u'\\') {
            if (i + 1 >= pattern.size() || pattern.at(i + 1).isLetterOrNumber())
                return false;
            c = pattern.at(++i);
        } else if (c == u'-' || c == u'[' || c.isSurrogate()) {
            return false;
        }
        excluded << c.unicode();
        if (c.unicode() < 128 && c.isLetter())
            excluded << c.toLower().unicode() << c.toUpper().unicode();
    }
    if (i >= pattern.size() || excluded.isEmpty())
        return false;
    std::sort(excluded.begin(), excluded.end());
    const auto point = [](char32_t u) { return QStringLiteral("\\x{%1}").arg(uint(u), 0, 16); };
    out += u'[';
    char32_t from = 0;
    for (const char32_t e : std::as_const(excluded)) {
        if (e > from)
            out += e - 1 == from ? point(from) : point(from) + u'-' + point(e - 1);
        from = qMax(from, e + 1);
    }
    out += point(from) + u'-' + point(0x10FFFF) + u']';
    at = i + 1;
    return true;
}

QString text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

} // namespace

// Google result heading: the first "/url?q=" link after the heading's start;
// group 1 is its target up to "&", ">" or a quote.
const QString &ResultPatterns::googleResultPattern()
{
    static const QString pattern =
        text(R"x(<h3\s++class="r"><a(*COMMIT)(?:[^h]++|h(?!ref="/url\?q=[^>&"]))*+href="/url\?q=([^>&"]++)[^"]*+")x");
    return pattern;
}

// Video block: the first link after the block's start that is an href of at
// least one character closed by a quote.
const QString &ResultPatterns::googleVresultPattern()
{
    static const QString pattern =
        text(R"x(<div\s++class=vresult>(*COMMIT)(?:[^<]++|<(?!a\s++href="[^>"]++"))*+<a\s++href="([^>"]++)")x");
    return pattern;
}

// Places heading, class quoted or not, opening with its link.
const QString &ResultPatterns::googleH4ResultPattern()
{
    static const QString pattern = text(R"x(<h4\s++class="?r"?>\s*+<a\s++href="([^>"]++)")x");
    return pattern;
}

// Each "url" member of a search-API answer.
const QString &ResultPatterns::googleApiResultPattern()
{
    static const QString pattern = text(R"x("url":"([^\\"]++)")x");
    return pattern;
}

// Bing result item: its first link whose tag and href are one space apart;
// group 1 up to "&", ">" or a quote, the match up to the next quote.
const QString &ResultPatterns::bingResultPattern()
{
    static const QString pattern =
        text(R"x(<li\s++class="b_algo">(*COMMIT)(?:[^<]++|<(?!a\shref="[^>&"]))*+<a\shref="([^>&"]++)[^"]*+")x");
    return pattern;
}

// Each "web:Url" element of the search API's XML answer.
const QString &ResultPatterns::bingApiResultPattern()
{
    static const QString pattern = text(R"x(<web:url>([^<]++)</web:url>)x");
    return pattern;
}

// A "result" element whose "url" child comes last. Group 1 runs from the first
// "<url>" after the element's start to the first "</url>" that closes a result,
// white space included.
const QString &ResultPatterns::yahooApiResultPattern()
{
    static const QString pattern = text(
        R"x(<result>(*COMMIT)(?:[^<]++|<(?!url>))*+<url>(*COMMIT)((?:[^<]++|<(?!/url>\s*+</result>))*+)</url>\s*+</result>)x");
    return pattern;
}

// Yahoo heading whose link carries the target encoded. Group 1 starts after the
// first encoded scheme that has a target and ends before the last "/RK=0" that
// still comes before the heading's first "/h3>" after the target.
const QString &ResultPatterns::yahooTitleResultPattern()
{
    static const QString pattern =
        QLatin1String(R"x(<h3\s++class="title"(*COMMIT))x") % skipToEncodedTarget(QLatin1String("http%3a%2f%2f")) %
        QLatin1String("http%3a%2f%2f(") % kEncodedTarget %
        QLatin1String(R"x((?:/rk=0(?:[^"/]++|/(?!rk=0|h3>))*+(?=/rk=0))*+)/rk=0(*COMMIT)(?:[^/]++|/(?!h3>))*+/h3>)x");
    return pattern;
}

// Yahoo's Japanese layout: a "hd" block whose heading opens with its link.
const QString &ResultPatterns::yahooHdResultPattern()
{
    static const QString pattern =
        text(R"x(<div\s++class="hd">\s*+<h3>\s*+<a\s++href="([^>"]++)"(*COMMIT)(?:[^/]++|/(?!h3>))*+/h3>)x");
    return pattern;
}

// A link of class "yschttl spt" whose target is encoded behind a plain or secure
// scheme; group 1 ends at the first "/RK=0".
const QString &ResultPatterns::yahooYschttlResultPattern()
{
    static const QString pattern =
        QLatin1String(R"x(<a(*COMMIT)(?:[^c]++|c(?!lass="yschttl\s++spt"))*+class="yschttl\s++spt"(*COMMIT))x") %
        skipToEncodedTarget(QLatin1String("https?%3a%2f%2f")) % QLatin1String("https?%3a%2f%2f(") % kEncodedTarget %
        QLatin1String(")/rk=0");
    return pattern;
}

// Ask title link: id "r", one digit, "_t", then the first complete href.
const QString &ResultPatterns::askResultPattern()
{
    static const QString pattern =
        text(R"x(<a\s++id="r[0-9]_t"(*COMMIT)(?:[^h]++|h(?!ref="[^>"]++"))*+href="([^>"]++)")x");
    return pattern;
}

// AOL heading whose link begins with "rel"; the first non-empty href after it.
const QString &ResultPatterns::aolResultPattern()
{
    static const QString pattern = text(
        R"x(<h3\s++class="hac">\s*+<a\s++rel(*COMMIT)(?:[^h]++|h(?!ref="[^"]))*+href="([^"]++)"(*COMMIT)(?:[^/]++|/(?!h3>))*+/h3>)x");
    return pattern;
}

// AOL's Japanese and Indian layout: the result URL shown as paragraph text;
// group 1 stops at "<", a backslash or the first "/p>" after its first character.
const QString &ResultPatterns::aolDeletedResultPattern()
{
    static const QString pattern = text(
        R"x(<p\s++class="deleted"\s++property="f:url">([^<\\](?:[^<\\/]++|/(?!p>))*+)(*COMMIT)(?:[^/]++|/(?!p>))*+/p>)x");
    return pattern;
}

// "http://", a host with "google" as one of its words, "/images", a query key
// "q" somewhere after it.
const QString &ResultPatterns::googleImagesLinkPattern()
{
    static const QString pattern = text(R"x(http://[^?]*.google.[^?]*/images.+q=)x");
    return pattern;
}

QRegularExpression ResultPatterns::compile(const QString &pattern)
{
    QString out;
    out.reserve(pattern.size() * 3);
    bool inClass = false;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        if (c == u'\\' && i + 1 < pattern.size()) {
            const QChar escaped = pattern.at(i + 1);
            i += 2;
            if (escaped == u's') {
                if (inClass)
                    out += kSpaceClassBody;
                else
                    out += QLatin1Char('[') % kSpaceClassBody % QLatin1Char(']');
                continue;
            }
            out += c;
            out += escaped;
            if ((escaped == u'x' || escaped == u'p' || escaped == u'P') && i < pattern.size() &&
                pattern.at(i) == u'{') {
                const qsizetype close = pattern.indexOf(u'}', i);
                const qsizetype end = close < 0 ? pattern.size() : close + 1;
                out += QStringView(pattern).sliced(i, end - i);
                i = end;
            }
        } else if (!inClass && c == u'(' && i + 1 < pattern.size() && pattern.at(i + 1) == u'*') {
            // A verb such as (*COMMIT) is copied as it stands.
            const qsizetype close = pattern.indexOf(u')', i);
            const qsizetype end = close < 0 ? pattern.size() : close + 1;
            out += QStringView(pattern).sliced(i, end - i);
            i = end;
        } else if (!inClass && c == u'(' && i + 2 < pattern.size() && pattern.at(i + 1) == u'?') {
            out += QStringView(pattern).sliced(i, 3);
            i += 3;
        } else if (!inClass && c == u'[' && complementOf(pattern, i, out)) {
            continue;
        } else if (!inClass && c == u'[') {
            inClass = true;
            out += c;
            ++i;
            if (i < pattern.size() && pattern.at(i) == u'^')
                out += pattern.at(i++);
        } else if (inClass && c == u']') {
            inClass = false;
            out += c;
            ++i;
        } else if (c.unicode() < 128 && c.isLetter()) {
            // Only ASCII letters fold: Unicode folding would also let the
            // Kelvin sign and the long s stand for "k" and "s" in tag names.
            if (!inClass)
                out += QLatin1Char('[');
            out += c.toLower();
            out += c.toUpper();
            if (!inClass)
                out += QLatin1Char(']');
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    QRegularExpression expression(out, QRegularExpression::DotMatchesEverythingOption);
    if (!expression.isValid())
        qCCritical(lcCheck) << "result pattern does not compile:" << expression.errorString() << pattern;
    return expression;
}

QRegularExpression ResultPatterns::expression(const QString &pattern)
{
    static const QHash<QString, QRegularExpression> shared = [] {
        QHash<QString, QRegularExpression> table;
        for (const QString *p :
             {&googleResultPattern(), &googleVresultPattern(), &googleH4ResultPattern(), &googleApiResultPattern(),
              &bingResultPattern(), &bingApiResultPattern(), &yahooApiResultPattern(), &yahooTitleResultPattern(),
              &yahooHdResultPattern(), &yahooYschttlResultPattern(), &askResultPattern(), &aolResultPattern(),
              &aolDeletedResultPattern(), &googleImagesLinkPattern()}) {
            QRegularExpression compiled = compile(*p);
            // Compiled here, once, rather than by whichever thread matches first.
            compiled.optimize();
            table.insert(*p, compiled);
        }
        return table;
    }();
    const auto found = shared.constFind(pattern);
    return found != shared.cend() ? *found : compile(pattern);
}

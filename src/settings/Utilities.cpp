/*
 * Small helpers that cut text, build file names, format numbers and times, check addresses,
 * compare versions and translate HTML entities. They keep no state between calls and take their
 * arguments by value, so changing one inside a function leaves the caller's copy alone. Bad input
 * gives an empty string or a fixed default instead of an error. The text pieces carry the later
 * parts: getToken() splits version numbers and the rows of the entity table, and copyBetween()
 * pulls the code out of a numeric entity.
 */
#include "Utilities.h"

#include "catalogue/HtmlEntityTable.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

// ---- Text pieces -----------------------------------------------------------

QString copyRange(QString text, int start, int end)
{
    // The range is half open and cut to the text, so callers may pass positions outside it: 2 to 4
    // of "abcdef" gives "cd", and a reversed or empty range gives an empty string.
    if (end > text.size())
        end = text.size();
    if (start < 0)
        start = 0;
    if (start >= end)
        return QString();
    return text.mid(start, end - start);
}

// Uses the first start marker and gives an empty string when either marker is absent. For "&#65;"
// between "#" and ";", a is 2, the search starts at 3 and finds 4, and the result is "65".
QString copyBetween(QString text, QString startMarker, QString endMarker)
{
    const int found = text.indexOf(startMarker);
    if (found < 0)
        return QString();
    const int a = found + startMarker.size();
    // The end marker is looked for one character further on, so a value of one
    // character is found and an empty one runs on to the next marker.
    const int b = text.indexOf(endMarker, a + 1);
    if (b < 0)
        return QString();
    return copyRange(text, a, b);
}

// Empty parts count, so "1..2" split at "." has three tokens and an empty text has one.
int getTokenCount(QString text, QString separator)
{
    return text.split(separator, Qt::KeepEmptyParts).size();
}

// Counts from zero. An index out of range gives an empty string, which compareVersions() relies on
// for versions of different length.
QString getToken(QString text, QString separator, int n)
{
    const QStringList parts = text.split(separator, Qt::KeepEmptyParts);
    if (n < 0 || n >= parts.size())
        return QString();
    return parts.at(n);
}

QString slashesToUnderscores(QString text)
{
    return text.replace(QLatin1Char('/'), QLatin1Char('_'));
}

QString toForwardSlashes(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString collapseWhitespace(QString text)
{
    const QString trimmed = text.trimmed();
    QString result;
    result.reserve(trimmed.size());
    bool inRun = false;
    for (const QChar c : trimmed) {
        if (c.isSpace()) {
            // The first character of a run is kept as it is, not turned into a space: a line feed
            // followed by blanks stays a line feed.
            if (!inRun)
                result += c;
            inRun = true;
        } else {
            result += c;
            inRun = false;
        }
    }
    return result;
}

// ---- Files and paths -------------------------------------------------------

QString uniqueFileName(QString path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return path;
    // baseName() ends at the first dot and completeSuffix() takes all after it, so "a.tar.gz"
    // becomes "a(1).tar.gz", then "a(2).tar.gz" and so on until a name is free.
    const QString folder = info.absolutePath();
    const QString base = info.baseName();
    const QString suffix = info.completeSuffix();
    for (int n = 1;; ++n) {
        // One multi-argument arg: a "%2" inside the folder name stays as it is.
        const QString candidate = QStringLiteral("%1/%2(%3).%4").arg(folder, base, QString::number(n), suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

// Meant for a bare name: slashes and colons are replaced too, so a full path would lose its
// structure. Each bad character gets its own replacement: "a::b" with "_" gives "a__b".
QString cleanFileName(QString name, QString replacement)
{
    static const QString bad = QStringLiteral("\\/:*?\"<>|\n\a\f\r\t\v");
    QString result;
    result.reserve(name.size());
    for (const QChar c : std::as_const(name)) {
        if (bad.contains(c))
            result += replacement;
        else
            result += c;
    }
    return result;
}

QString fileFolderPath(QString path)
{
    return QFileInfo(path).absolutePath();
}

QString fileNameOfPath(QString path)
{
    return QFileInfo(path).fileName();
}

// Takes the last suffix only: "a.tar.gz" gives ".gz".
QString fileSuffixWithDot(QString path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// Cuts at the first dot, unlike fileSuffixWithDot(), and the new suffix must bring its own dot:
// "/x/a.tar.gz" with ".txt" gives "/x/a.txt".
QString replaceFileSuffix(QString path, QString suffix)
{
    const QFileInfo info(path);
    return info.absolutePath() + QLatin1Char('/') + info.baseName() + suffix;
}

// ---- Numbers and times -----------------------------------------------------

QString formatDecimal(float value, int decimals)
{
    // The decimal mark follows the default locale, so the result is for display and not for
    // parsing back.
    return QLocale().toString(double(value), 'f', decimals);
}

QString fileSizeText(int bytes)
{
    // A double keeps the fraction that integer division would drop: 1536 becomes 1.5 and shows as
    // KB. The limits are inclusive, so 1024 still counts as bytes and 1025 is the first size in
    // KB.
    double x = bytes;
    if (x <= 1024)
        return formatDecimal(float(x), 2) + QStringLiteral(" bytes");
    x /= 1024;
    if (x <= 1024)
        return formatDecimal(float(x), 2) + QStringLiteral(" KB");
    x /= 1024;
    if (x <= 1024)
        return formatDecimal(float(x), 2) + QStringLiteral(" MB");
    x /= 1024;
    return formatDecimal(float(x), 2) + QStringLiteral(" GB");
}

float calculatePercent(float part, float whole)
{
    // Dividing by zero would give infinity or NaN, which would then show up in the text built from
    // it.
    if (whole == 0.0f)
        return 0.0f;
    return part / whole * 100.0f;
}

// 3605 gives "1h 0m 5s", or "1h5s" when compact; compact zero gives an empty string. With
// negatives allowed every nonzero part carries the sign, as C++ division rounds toward zero: -61
// gives "0h -1m -1s".
QString durationText(int seconds, bool compact, bool negativeAllowed)
{
    if (!negativeAllowed && seconds < 0)
        seconds = 0;
    const int hours = seconds / 3600;
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    if (!compact)
        return QStringLiteral("%1h %2m %3s").arg(hours).arg(minutes).arg(secs);
    QString text;
    if (hours != 0)
        text += QStringLiteral("%1h").arg(hours);
    if (minutes != 0)
        text += QStringLiteral("%1m").arg(minutes);
    if (secs != 0)
        text += QStringLiteral("%1s").arg(secs);
    return text;
}

// The width is a minimum: 7 at width 2 gives "07", while 123 stays "123".
QString zeroPadded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString clockText(int seconds, QString separator, bool hideZeroHours, bool hideZeroMinutes, bool negativeAllowed)
{
    if (!negativeAllowed && seconds < 0)
        seconds = 0;
    const int hours = seconds / 3600;
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    QString text;
    if (!(hideZeroHours && hours == 0))
        text += QString::number(hours) + separator;
    // Minutes are hidden only when no hours were written before them. With both hide flags, 5
    // gives "05" but 3605 gives "1:00:05", since "1:05" would read as minutes and seconds.
    if (!(hideZeroMinutes && minutes == 0 && text.isEmpty()))
        text += zeroPadded(minutes, 2) + separator;
    text += zeroPadded(secs, 2);
    return text;
}

// ---- URLs ------------------------------------------------------------------

bool isHttpUrl(QString text)
{
    // The match is case-sensitive, so an upper-case scheme is not recognised.
    return text.startsWith(QLatin1String("http://"));
}

bool isRtmpUrl(QString text)
{
    return text.startsWith(QLatin1String("rtmp://"));
}

bool isValidUrl(QString text, bool rtmpAllowed)
{
    // Downloads may come over https as well; it is the safer of the two.
    if (isHttpUrl(text) || text.startsWith(QLatin1String("https://")))
        return QUrl(text).isValid();
    if (rtmpAllowed && isRtmpUrl(text))
        return QUrl(QStringLiteral("http://") + text.mid(7)).isValid();
    return false;
}

QString urlPathAndQuery(QUrl url)
{
    const QString full = url.toString();
    const int question = full.indexOf(QLatin1Char('?'));
    const QString query = question < 0 ? QString() : full.mid(question);
    const QString path = QString::fromLatin1(QUrl(url.path()).toEncoded());
    return path + query;
}

QString decodePercentEscapes(QString text)
{
    const int question = text.indexOf(QLatin1Char('?'));
    const int percent = text.indexOf(QLatin1Char('%'));
    // Escapes that occur only after the "?" leave the whole text as it is. Once one stands before
    // it, the query is decoded as well.
    if (question >= 0 && percent >= 0 && question < percent)
        return text;
    if (percent < 0)
        return text;
    // One pass, as UTF-8: decoding again would turn "%2541" into "A". A "%" that
    // is not followed by two hexadecimal digits stays as it is; reading it as a
    // code would make up characters the address never held.
    const QByteArray bytes = text.toUtf8();
    // Bytes are gathered first and read as UTF-8 at the end, because one character can span
    // several escapes: "%C3%A9" is two bytes but one letter.
    QByteArray decoded;
    decoded.reserve(bytes.size());
    const auto isHex = [](char c) { return QByteArrayView("0123456789abcdefABCDEF").contains(c); };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '%' && i + 2 < bytes.size() && isHex(bytes.at(i + 1)) && isHex(bytes.at(i + 2))) {
            decoded += QByteArray::fromHex(bytes.mid(i + 1, 2));
            i += 2;
        } else {
            decoded += bytes.at(i);
        }
    }
    return QString::fromUtf8(decoded);
}

// ---- Platform and versions -------------------------------------------------

bool isWindowsVistaOrLater()
{
    return Platform::isWindowsVistaOrLater();
}

// The values only set an order. Everything else, an empty suffix included, ranks highest, so "1.0"
// counts as newer than "1.0b" and "1.0f".
int versionSuffixValue(QString suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("alpha") || s == QLatin1String("a"))
        return 1;
    if (s == QLatin1String("beta") || s == QLatin1String("b"))
        return 2;
    if (s == QLatin1String("final") || s == QLatin1String("f"))
        return 3;
    return 4;
}

// The space put before each word is where compareVersions() splits: "1.2b" becomes "1.2 Beta".
// Working character by character keeps the "a" in "Beta" from being expanded in turn.
QString versionSuffixText(QString version)
{
    // Each replacement leaves the text the earlier ones inserted alone.
    QString result;
    result.reserve(version.size() + 8);
    for (const QChar c : std::as_const(version)) {
        if (c == QLatin1Char('a'))
            result += QStringLiteral(" Alpha");
        else if (c == QLatin1Char('b'))
            result += QStringLiteral(" Beta");
        else if (c == QLatin1Char('f'))
            result += QStringLiteral(" Final");
        else
            result += c;
    }
    return result;
}

// The sign is the reverse of the usual comparison: 1 means the second version is newer, -1 the
// first. "1.2" against "1.10" compares 2 with 10 and gives 1. Commas count as dots.
int compareVersions(QString first, QString second)
{
    if (first == second)
        return 0;
    QString a = first.replace(QLatin1Char(','), QLatin1Char('.'));
    QString b = second.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString dot = QStringLiteral(".");
    const int n = qMax(getTokenCount(a, dot), getTokenCount(b, dot));

    a = versionSuffixText(a);
    b = versionSuffixText(b);
    const QString blank = QStringLiteral(" ");
    QString sa;
    QString sb;
    // The suffix has to come off before the numbers are read, since toInt() on "2 Beta" fails and
    // gives 0.
    if (getTokenCount(a, blank) > 1) {
        sa = getToken(a, blank, 1);
        a = getToken(a, blank, 0);
    }
    if (getTokenCount(b, blank) > 1) {
        sb = getToken(b, blank, 1);
        b = getToken(b, blank, 0);
    }

    // A part that is absent converts to 0, so "1.2" equals "1.2.0"; the last pass, at n, compares
    // 0 with 0. Suffixes decide only when all numbers are equal.
    for (int i = 0; i <= n; ++i) {
        const int x = getToken(a, dot, i).toInt();
        const int y = getToken(b, dot, i).toInt();
        if (x > y)
            return -1;
        if (y > x)
            return 1;
    }
    const int va = versionSuffixValue(sa);
    const int vb = versionSuffixValue(sb);
    if (va < vb)
        return 1;
    if (va > vb)
        return -1;
    return 0;
}

// ---- HTML entities ---------------------------------------------------------

QString namedEntityToNumeric(QString entity)
{
    // A row holds the numeric form before "=" and the named form after it. The whole entity must
    // match, letter case included.
    for (const QString &row : htmlEntityTable()) {
        if (getToken(row, QStringLiteral("="), 1) == entity)
            return getToken(row, QStringLiteral("="), 0);
    }
    return QString();
}

// Only decimal codes are read: "&#65;" gives "A", while a hexadecimal code or a name not in the
// table gives a space.
QChar entityToChar(QString entity)
{
    QString numeric = entity;
    if (!entity.startsWith(QLatin1String("&#")))
        numeric = namedEntityToNumeric(entity);
    bool ok = false;
    const int code = copyBetween(numeric, QStringLiteral("#"), QStringLiteral(";")).toInt(&ok);
    if (!ok)
        return QLatin1Char(' ');
    return QChar(code);
}

// Decodes in one pass and never rescans its output, so "&#38;lt;" becomes "&lt;" and stops there.
// An "&" with no ";" after it ends the search, and the rest is copied unchanged.
QString decodeHtmlEntities(QString text)
{
    QString result;
    int pos = 0;
    while (pos < text.size()) {
        const int amp = text.indexOf(QLatin1Char('&'), pos);
        if (amp < 0) {
            result += text.mid(pos);
            break;
        }
        const int semi = text.indexOf(QLatin1Char(';'), amp);
        if (semi < 0) {
            result += text.mid(pos);
            break;
        }
        result += text.mid(pos, amp - pos);
        result += entityToChar(text.mid(amp, semi - amp + 1));
        pos = semi + 1;
    }
    return result;
}

QString numericEntityToNamed(QString entity)
{
    bool ok = false;
    const int code = copyBetween(entity, QStringLiteral("#"), QStringLiteral(";")).toInt(&ok);
    if (!ok)
        return QString();
    for (const QString &row : htmlEntityTable()) {
        const QString numeric = getToken(row, QStringLiteral("="), 0);
        // Comparing numbers instead of text lets "&#065;" find the row for code 65.
        if (copyBetween(numeric, QStringLiteral("#"), QStringLiteral(";")).toInt() == code)
            return getToken(row, QStringLiteral("="), 1);
    }
    return QString();
}

QString encodeHtmlChar(QChar c, bool useNames)
{
    const ushort u = c.unicode();
    if (u == 0)
        return QString();
    // These ranges leave out the double quote, "&", "<" and ">", control characters and everything
    // above "~", which all become entities. A line feed, for example, has the numeric form
    // "&#10;".
    if (u == ' ' || u == '!' || u == '=' || (u >= '#' && u <= '%') || (u >= '\'' && u <= ';')
        || (u >= '?' && u <= '~'))
        return QString(c);
    const QString numeric = QStringLiteral("&#%1;").arg(u);
    if (useNames) {
        const QString named = numericEntityToNamed(numeric);
        if (!named.isEmpty())
            return named;
    }
    return numeric;
}

// Every "&" is encoded, including one that already starts an entity, so encoding a text twice
// changes it twice.
QString encodeHtmlEntities(QString text)
{
    QString result;
    for (const QChar c : std::as_const(text))
        result += encodeHtmlChar(c, true);
    return result;
}

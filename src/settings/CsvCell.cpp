#include "CsvCell.h"

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kTextMark = QLatin1Char('\'');

bool needsQuotes(QStringView text)
{
    for (const QChar c : text) {
        if (QStringView(u",\";\t\n\r").contains(c))
            return true;
    }
    return false;
}

// A spreadsheet that splits at ";" or tab, or one that is out of step with
// the quotes and so ends a line at a line break inside them, starts a cell
// after these.
bool endsPart(QChar c)
{
    return QStringView(u";\t\n\r").contains(c);
}

// True when a part of a text, beginning with `part` and coming after `before`
// (a null QChar for the text's start), starts like a formula. A reader
// that splits a later part off takes a double quote there for the start of
// a quoted text and drops it, so what follows such quotes counts. The
// separator itself cannot start the part: it would end an empty one.
bool partStartsLikeFormula(QStringView part, QChar before)
{
    qsizetype i = 0;
    if (!before.isNull()) {
        while (i < part.size() && part.at(i) == kQuote)
            ++i;
    }
    return i < part.size() && part.at(i) != before && QStringView(u"=+-@\t\r").contains(part.at(i));
}

// Whether readable() puts a "'" before this part: formulas, and parts that
// begin with "'" themselves, so readBack knows which "'" to drop.
bool partGetsTextMark(QStringView part, QChar before)
{
    return partStartsLikeFormula(part, before) || part.startsWith(kTextMark);
}

// Any part after the first starts like a formula.
bool laterPartStartsLikeFormula(QStringView text)
{
    for (qsizetype i = 1; i < text.size(); ++i) {
        if (endsPart(text.at(i - 1)) && partStartsLikeFormula(text.mid(i), text.at(i - 1)))
            return true;
    }
    return false;
}

// The text with a "'" before each part (the text's start, and what follows a
// ";", a tab or a line break) that `marks` says should have one.
QString marked(const QString &text, bool (*marks)(QStringView part, QChar before))
{
    QString out;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar before = i > 0 ? text.at(i - 1) : QChar();
        if ((i == 0 || endsPart(before)) && marks(QStringView(text).mid(i), before)) {
            out += QStringView(text).mid(copied, i - copied);
            out += kTextMark;
            copied = i;
        }
    }
    if (out.isEmpty())
        return text;
    return out + QStringView(text).mid(copied);
}

} // namespace

QString CsvCell::quoted(const QString &text)
{
    if (!needsQuotes(text))
        return text;
    return kQuote + QString(text).replace(kQuote, QLatin1String("\"\"")) + kQuote;
}

QString CsvCell::text(const QString &text)
{
    return quoted(marked(text, partStartsLikeFormula));
}

QString CsvCell::readable(const QString &text)
{
    return quoted(marked(text, partGetsTextMark));
}

QString CsvCell::readBack(const QString &cell)
{
    QString text = cell;
    if (text.size() >= 2 && text.startsWith(kQuote) && text.endsWith(kQuote)) {
        QString inside;
        bool whole = true;
        for (qsizetype i = 1; i + 1 < text.size(); ++i) {
            if (text.at(i) == kQuote) {
                // Every quote inside is doubled.
                if (i + 2 >= text.size() || text.at(i + 1) != kQuote) {
                    whole = false;
                    break;
                }
                ++i;
            }
            inside += text.at(i);
        }
        if (whole && needsQuotes(inside))
            text = inside;
    }
    // Each "'" goes that readable() would have put before the rest of its
    // part, and a first one that earlier exports put before a text any later
    // part of which starts like a formula.
    QString back;
    back.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar before = i > 0 ? text.at(i - 1) : QChar();
        if (text.at(i) == kTextMark && (i == 0 || endsPart(before))) {
            const QStringView rest = QStringView(text).mid(i + 1);
            if (partGetsTextMark(rest, before) || (i == 0 && laterPartStartsLikeFormula(rest)))
                continue;
        }
        back += text.at(i);
    }
    return back;
}

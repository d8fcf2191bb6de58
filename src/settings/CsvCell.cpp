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

// readable() gives a "'" to these: formulas, and texts that begin with "'"
// themselves, so readBack knows which "'" to drop.
bool getsTextMark(QStringView text)
{
    return CsvCell::startsLikeFormula(text) || text.startsWith(kTextMark);
}

} // namespace

bool CsvCell::startsLikeFormula(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A part after a tab cannot start with one: that tab would end an
        // empty part.
        const bool afterTab = i > 0 && text.at(i - 1) == QLatin1Char('\t');
        const bool partStarts = i == 0 || afterTab || text.at(i - 1) == QLatin1Char(';');
        if (partStarts && QStringView(afterTab ? u"=+-@\r" : u"=+-@\t\r").contains(text.at(i)))
            return true;
    }
    return false;
}

QString CsvCell::quoted(const QString &text)
{
    if (!needsQuotes(text))
        return text;
    return kQuote + QString(text).replace(kQuote, QLatin1String("\"\"")) + kQuote;
}

QString CsvCell::text(const QString &text)
{
    return quoted(startsLikeFormula(text) ? kTextMark + text : text);
}

QString CsvCell::readable(const QString &text)
{
    return quoted(getsTextMark(text) ? kTextMark + text : text);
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
    if (text.startsWith(kTextMark) && getsTextMark(QStringView(text).mid(1)))
        text.remove(0, 1);
    return text;
}

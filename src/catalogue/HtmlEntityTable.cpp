/*
 * Builds the entity list once and hands out the same list on later calls. The four markup
 * characters are written out, while the other rows get their code from the position of a name.
 */
#include "HtmlEntityTable.h"

const QStringList &htmlEntityTable()
{
    // The initialiser runs once, on the first call, even if several threads arrive together.
    static const QStringList table = [] {
        QStringList rows = {QStringLiteral("&#34;=&quot;"), QStringLiteral("&#38;=&amp;"),
                            QStringLiteral("&#60;=&lt;"), QStringLiteral("&#62;=&gt;")};
        // The position is the code minus 160: "copy" at index 9 is 169. A swapped pair would give
        // both names wrong codes.
        static const char *const names[] = {
            "nbsp",   "iexcl", "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
            "ordf",   "laquo", "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
            "acute",  "micro", "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
            "frac34", "iquest", "Agrave", "Aacute", "Acirc", "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
            "Egrave", "Eacute", "Ecirc", "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
            "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
            "Uuml",   "Yacute", "THORN", "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
            "aelig",  "ccedil", "egrave", "eacute", "ecirc", "euml",   "igrave", "iacute", "icirc",  "iuml",
            "eth",    "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml",   "divide", "oslash", "ugrave",
            "uacute", "ucirc", "uuml",   "yacute", "thorn",  "yuml"};
        // Catches a missing or extra name, but not a wrong order.
        static_assert(sizeof(names) / sizeof(names[0]) == 96, "codes 160 to 255");
        // Runs from "&#160;=&nbsp;" to "&#255;=&yuml;".
        for (int i = 0; i < 96; ++i)
            rows.append(QStringLiteral("&#%1;=&%2;").arg(160 + i).arg(QLatin1String(names[i])));
        return rows;
    }();
    return table;
}

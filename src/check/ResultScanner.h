#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>

// The matches of one result pattern over a page text, by the parser's scan
// rule: each search starts where the last match ended, and the scan ends at the
// first search that finds nothing.
//
// A check hands in its pages again after every request, with one more page
// appended. Matches whose search never looked at the end of the text cannot
// change when text is appended, so they are kept and only the rest is searched
// again; the answer is the same as a scan from the start.
class ResultScanner final
{
public:
    struct Match
    {
        qsizetype start = 0;
        qsizetype length = 0;
        QString capture; // group 1 as found
        QString url;     // group 1 percent-decoded as UTF-8
    };

    explicit ResultScanner(const QRegularExpression &expression);

    const QList<Match> &scan(const QString &text);

private:
    void append(const QRegularExpressionMatch &match);

    QRegularExpression m_expression;
    QString m_text; // the text of the last scan
    bool m_textValid = true;
    QList<Match> m_matches;
    qsizetype m_stableCount = 0;  // leading matches that appended text cannot change
    qsizetype m_resumeOffset = 0; // where appended text makes the search start again
};

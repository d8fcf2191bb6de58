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
        int kind = 0;    // what the describe function made of it
        QString folded;  // the URL case-folded, if the describe function folds it
    };
    // Fills in what the owner wants to know of each match once, not at every
    // scan.
    using Describe = void (*)(Match &match);

    explicit ResultScanner(const QRegularExpression &expression, Describe describe = nullptr);

    // Any text. The scanner keeps a reference to it, to see whether the next
    // text continues it; the caller's next append to it then copies it.
    const QList<Match> &scan(const QString &text);

    // A text that its owner only ever appends to between these calls. Nothing
    // is kept or compared, so the owner's appends copy nothing. `valid`: the
    // owner knows the text holds no unpaired surrogate, so it is not checked.
    const QList<Match> &scanGrowing(const QString &text, bool valid = false);

    // Whether the text holds no unpaired surrogate, as the matcher needs.
    static bool isValidUtf16(QStringView text);

    // The leading matches of the last scan that no appended text can change.
    qsizetype stableCount() const { return m_stableCount; }
    // Changes whenever the matches were found anew from the start, so that
    // what was made of the stable ones no longer holds.
    quint64 generation() const { return m_generation; }

private:
    const QList<Match> &update(const QString &text, bool extendsLast, bool valid);
    void append(const QRegularExpressionMatch &match);

    QRegularExpression m_expression;
    Describe m_describe;
    QString m_held;         // the text of the last scan(), none after scanGrowing()
    bool m_growing = false; // the last scan was scanGrowing()
    qsizetype m_size = -1;  // the length of the last text scanned
    bool m_textValid = true;
    QList<Match> m_matches;
    qsizetype m_stableCount = 0; // leading matches that appended text cannot change
    quint64 m_generation = 0;
    qsizetype m_resumeOffset = 0; // where appended text makes the search start again
};

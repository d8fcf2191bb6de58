#include "ResultScanner.h"

#include "platform/Logging.h"

#include <QUrl>

#include <cstring>

namespace {

// The matcher is told not to check the text again for every search, so a text
// with unpaired surrogates (a binary answer read as UTF-16) is repaired first.
QString withPairedSurrogates(const QString &text)
{
    QString repaired = text;
    const qsizetype n = repaired.size();
    QChar *data = repaired.data();
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i].isHighSurrogate() && i + 1 < n && data[i + 1].isLowSurrogate())
            ++i;
        else if (data[i].isSurrogate())
            data[i] = QChar::ReplacementCharacter;
    }
    return repaired;
}

// A text without any surrogate is valid UTF-16, and a page seldom holds one.
// Looking for one four code units at a time costs a fraction of the pairwise
// check, which is left for the texts that do hold one.
bool isValidUtf16(QStringView text)
{
    constexpr quint64 lanes = 0x0001000100010001ULL;
    const char16_t *data = text.utf16();
    const qsizetype n = text.size();
    quint64 found = 0;
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 units;
        std::memcpy(&units, data + i, sizeof units);
        // A lane is zero exactly where its unit lies in D800..DFFF.
        const quint64 x = (units & (0xF800 * lanes)) ^ (0xD800 * lanes);
        found |= (x - lanes) & ~x & (0x8000 * lanes);
    }
    for (; i < n; ++i)
        found |= (data[i] & 0xF800) == 0xD800;
    return !found || text.isValidUtf16();
}

bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

ResultScanner::ResultScanner(const QRegularExpression &expression, Describe describe)
    : m_expression(expression)
    , m_describe(describe)
{}

void ResultScanner::append(const QRegularExpressionMatch &match)
{
    Match m;
    m.start = match.capturedStart(0);
    m.length = match.capturedLength(0);
    m.capture = match.captured(1);
    m.url = QUrl::fromPercentEncoding(m.capture.toUtf8());
    if (m_describe)
        m_describe(m);
    m_matches.append(std::move(m));
}

const QList<ResultScanner::Match> &ResultScanner::scan(const QString &text)
{
    if (!m_growing && m_size >= 0 && sameText(text, m_held))
        return m_matches;
    const bool extends = !m_growing && m_size >= 0 && text.size() > m_held.size() &&
                         QStringView(text).first(m_held.size()) == QStringView(m_held);
    m_held = text;
    m_growing = false;
    return update(text, extends);
}

const QList<ResultScanner::Match> &ResultScanner::scanGrowing(const QString &text)
{
    const bool extends = m_growing && text.size() >= m_size;
    if (extends && text.size() == m_size)
        return m_matches;
    m_held = QString();
    m_growing = true;
    return update(text, extends);
}

const QList<ResultScanner::Match> &ResultScanner::update(const QString &text, bool extendsLast)
{
    qsizetype offset = 0;
    if (extendsLast && m_textValid) {
        m_matches.resize(m_stableCount);
        offset = m_resumeOffset;
        m_textValid = isValidUtf16(QStringView(text).sliced(m_size));
    } else {
        m_matches.clear();
        m_stableCount = 0;
        ++m_generation;
        m_textValid = isValidUtf16(text);
    }
    m_size = text.size();
    if (!m_textValid) {
        // Scanned from the start every time; such a text is no page anyway.
        m_matches.clear();
        m_stableCount = 0;
        ++m_generation;
        offset = 0;
    }
    const QString subject = m_textValid ? text : withPairedSurrogates(text);

    // Searches that may report a partial match tell whether they looked at the
    // end of the text. Up to the first one that did, matches are kept for a
    // longer text; from then on ordinary searches give the answer for this one.
    bool tracking = m_textValid;
    m_resumeOffset = offset;
    while (offset <= subject.size()) {
        const QRegularExpressionMatch match = m_expression.match(
            subject, offset, tracking ? QRegularExpression::PartialPreferFirstMatch : QRegularExpression::NormalMatch,
            QRegularExpression::DontCheckSubjectStringMatchOption);
        if (match.hasMatch()) {
            append(match);
            if (match.capturedLength(0) == 0)
                break;
            offset = match.capturedEnd(0);
            if (tracking) {
                m_stableCount = m_matches.size();
                m_resumeOffset = offset;
            }
            continue;
        }
        if (match.hasPartialMatch()) {
            tracking = false;
            offset = match.capturedStart(0);
            m_resumeOffset = offset;
            continue;
        }
        if (!match.isValid()) {
            // The matcher gave up (its step limit); what was found stands.
            qCWarning(lcCheck) << "result page scan stopped at offset" << offset << "of" << subject.size();
        } else if (tracking) {
            m_resumeOffset = subject.size();
        }
        break;
    }
    return m_matches;
}

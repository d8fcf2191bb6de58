#include "ResultScanner.h"

#include "platform/Logging.h"

#include <QUrl>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

bool sameText(const QString &a, const QString &b)
{
    return a.size() == b.size() && (a.constData() == b.constData() || a == b);
}

} // namespace

// A text without any surrogate is valid UTF-16, and a page seldom holds one.
// Looking for one eight code units at a time costs a fraction of the pairwise
// check, which is left for the texts that do hold one.
bool ResultScanner::isValidUtf16(QStringView text)
{
    const char16_t *data = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool found = false;
#ifdef __SSE2__
    const __m128i mask = _mm_set1_epi16(short(0xF800));
    const __m128i surrogate = _mm_set1_epi16(short(0xD800));
    __m128i any = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        any = _mm_or_si128(any, _mm_cmpeq_epi16(_mm_and_si128(units, mask), surrogate));
    }
    found = _mm_movemask_epi8(any) != 0;
#endif
    for (; i < n; ++i)
        found |= (data[i] & 0xF800) == 0xD800;
    return !found || text.isValidUtf16();
}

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
    // Without a percent sign decoding gives the capture back (the text holds no
    // lone surrogate by now), except for a leading byte-order mark, which
    // the UTF-8 decoder drops.
    if (m.capture.contains(u'%') || m.capture.startsWith(QChar::ByteOrderMark))
        m.url = QUrl::fromPercentEncoding(m.capture.toUtf8());
    else
        m.url = m.capture;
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
    return update(text, extends, false);
}

const QList<ResultScanner::Match> &ResultScanner::scanGrowing(const QString &text, bool valid)
{
    const bool extends = m_growing && text.size() >= m_size;
    if (extends && text.size() == m_size)
        return m_matches;
    m_held = QString();
    m_growing = true;
    return update(text, extends, valid);
}

const QList<ResultScanner::Match> &ResultScanner::update(const QString &text, bool extendsLast, bool valid)
{
    qsizetype offset = 0;
    if (extendsLast && m_textValid) {
        m_matches.resize(m_stableCount);
        offset = m_resumeOffset;
        m_textValid = valid || isValidUtf16(QStringView(text).sliced(m_size));
    } else {
        m_matches.clear();
        m_stableCount = 0;
        ++m_generation;
        m_textValid = valid || isValidUtf16(text);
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

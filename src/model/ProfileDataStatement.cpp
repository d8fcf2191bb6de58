/*
 * Turns the text of a profile data file into checked INSERT OR IGNORE statements. ProfileDataFile
 * reads the file in pieces and feeds them to Splitter, which cuts them at semicolons outside
 * quotes; parse() takes one such text and accepts only the known tables and columns, with text or
 * NULL as values. Its result holds table, columns and values separately instead of the file's own
 * SQL. A statement cut off at the end of a piece waits in the splitter, so the pieces must arrive
 * in file order.
 */
#include "ProfileDataStatement.h"

#include "RankSchema.h"
#include "settings/TextFileDecoder.h"

namespace {

// A reader over one statement's text. Every method skips white space first.
class Cursor
{
public:
    // Only a reference to the text is kept, so the text must outlive the cursor.
    explicit Cursor(const QString &text)
        : m_text(text)
    {}

    bool atEnd()
    {
        skipSpace();
        return m_pos >= m_text.size();
    }

    bool take(QChar c)
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // A bare word: letters, digits and "_".
    QString word()
    {
        skipSpace();
        const int start = m_pos;
        while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == QLatin1Char('_')))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // The word is consumed even when it does not match, so a failed test cannot be followed by a
    // try for another word at the same place.
    bool keyword(QLatin1String expected) { return word().compare(expected, Qt::CaseInsensitive) == 0; }

    // A column name, bare or in double quotes; empty when there is none.
    QString name()
    {
        // Inside double quotes everything up to the next one counts, spaces included. A missing
        // closing quote gives an empty name, which parse() rejects like an unknown column.
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"')) {
            const int end = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
            if (end < 0)
                return QString();
            const QString quoted = m_text.mid(m_pos + 1, end - m_pos - 1);
            m_pos = end + 1;
            return quoted;
        }
        return word();
    }

    // NULL, or a single-quoted text in which '' stands for one quote.
    std::optional<QVariant> value()
    {
        skipSpace();
        if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\'')) {
            QString text;
            // In 'it''s' the second quote is directly followed by a third, so the pair is skipped
            // and appends one quote, giving it's; the last quote has no partner and ends the
            // value.
            for (int i = m_pos + 1; i < m_text.size(); ++i) {
                const QChar c = m_text.at(i);
                if (c != QLatin1Char('\'')) {
                    text.append(c);
                    continue;
                }
                if (i + 1 < m_text.size() && m_text.at(i + 1) == QLatin1Char('\'')) {
                    text.append(c);
                    ++i;
                    continue;
                }
                m_pos = i + 1;
                // A bound empty text must stay '' and not become NULL.
                return QVariant(text.isNull() ? QString(QLatin1String("")) : text);
            }
            return std::nullopt; // unterminated
        }
        // Bare numbers and other unquoted words end here as no value, which makes parse() refuse
        // the statement.
        if (keyword(QLatin1String("NULL")))
            return QVariant(QString());
        return std::nullopt;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    const QString &m_text;
    int m_pos = 0;
};

// Only these three tables travel in a profile data file.
QLatin1String canonicalTable(const QString &name)
{
    for (const QLatin1String table :
         {RankSchema::Projects::table, RankSchema::Keywords::table, RankSchema::Engines::table}) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return table;
    }
    return QLatin1String();
}

// The program's own name of a column other than id, or an empty text.
QString canonicalColumn(const QStringList &columns, const QString &name)
{
    for (const QString &column : columns) {
        // Rows cannot bring an id: naming that column makes the lookup fail and with it the whole
        // statement.
        if (column != RankSchema::Projects::id && name.compare(column, Qt::CaseInsensitive) == 0)
            return column;
    }
    return QString();
}

} // namespace

QStringList ProfileDataStatement::split(const QString &text)
{
    QStringList statements;
    Splitter splitter;
    splitter.feed(text, &statements);
    splitter.finish(&statements);
    return statements;
}

void ProfileDataStatement::Splitter::add(QStringList *statements)
{
    const QString piece = m_pending.trimmed();
    if (!piece.isEmpty())
        statements->append(piece);
    m_pending.clear();
}

void ProfileDataStatement::Splitter::keep(QStringView text)
{
    // The length counts across pieces. Once past the limit the splitter stays overlong, and feed()
    // and finish() add nothing more.
    if (m_pending.size() + text.size() > kMaxStatementChars) {
        m_overlong = true;
        m_pending.clear();
        return;
    }
    m_pending += text;
}

void ProfileDataStatement::Splitter::feed(QStringView piece, QStringList *statements)
{
    if (m_overlong)
        return;
    qsizetype start = 0;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        const QChar c = piece.at(i);
        // A quote inside a value may close it or be the first of a pair, which only the next
        // character tells. Holding that as a state works even when the pair is cut between two
        // pieces: after 'it' the next piece 's' goes on with the same value.
        if (m_state == State::QuoteInQuoted) {
            // A doubled quote stays inside the value; anything else follows it.
            if (c == QLatin1Char('\'')) {
                m_state = State::Quoted;
                continue;
            }
            m_state = State::Outside;
        }
        if (m_state == State::Quoted) {
            if (c == QLatin1Char('\''))
                m_state = State::QuoteInQuoted;
        } else if (c == QLatin1Char('\'')) {
            m_state = State::Quoted;
        } else if (c == QLatin1Char(';')) {
            keep(piece.mid(start, i - start));
            if (m_overlong)
                return;
            add(statements);
            start = i + 1;
        }
    }
    keep(piece.mid(start));
}

void ProfileDataStatement::Splitter::finish(QStringList *statements)
{
    if (!m_overlong)
        add(statements);
    m_state = State::Outside;
}

std::optional<ProfileDataStatement> ProfileDataStatement::parse(const QString &text)
{
    Cursor in(text);
    if (!in.keyword(QLatin1String("insert")) || !in.keyword(QLatin1String("or")) ||
        !in.keyword(QLatin1String("ignore")) || !in.keyword(QLatin1String("into")))
        return std::nullopt;

    const QLatin1String table = canonicalTable(in.word());
    if (table.isEmpty())
        return std::nullopt;
    ProfileDataStatement statement;
    statement.table = table;

    const QStringList allowed = RankSchema::columns(table);
    if (!in.take(QLatin1Char('(')))
        return std::nullopt;
    do {
        const QString column = canonicalColumn(allowed, in.name());
        // Names are compared after mapping to the schema's spelling, so the same column in another
        // case or in quotes counts as a repeat.
        if (column.isEmpty() || statement.columns.contains(column))
            return std::nullopt;
        statement.columns.append(column);
    } while (in.take(QLatin1Char(',')));
    if (!in.take(QLatin1Char(')')))
        return std::nullopt;

    if (!in.keyword(QLatin1String("values")) || !in.take(QLatin1Char('(')))
        return std::nullopt;
    do {
        const std::optional<QVariant> value = in.value();
        if (!value)
            return std::nullopt;
        statement.values.append(*value);
    } while (in.take(QLatin1Char(',')));
    if (!in.take(QLatin1Char(')')) || !in.atEnd())
        return std::nullopt;

    // Value i belongs to column i, so the counts must agree.
    if (statement.values.size() != statement.columns.size())
        return std::nullopt;
    return statement;
}

bool ProfileDataStatement::isFrame(const QString &text)
{
    // White space is collapsed first, so the two words may stand on separate lines. A trailing
    // semicolon would prevent the match; Splitter has already dropped it.
    const QString words = text.simplified();
    return words.compare(QLatin1String("BEGIN TRANSACTION"), Qt::CaseInsensitive) == 0 ||
           words.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
}

bool ProfileDataStatement::readFile(const QString &path, QStringList *statements)
{
    ProfileDataFile file(path);
    if (!file.open())
        return false;
    QStringList read;
    QString statement;
    while (file.next(&statement))
        read.append(statement);
    // The loop also ends on a failure, so this check tells a full read from a broken one. The
    // caller's list is then left as it was.
    if (file.failed())
        return false;
    *statements = std::move(read);
    return true;
}

bool ProfileDataList::next(QString *statement)
{
    if (m_next >= m_statements.size())
        return false;
    *statement = m_statements.at(m_next++);
    return true;
}

ProfileDataFile::ProfileDataFile(const QString &path)
    : m_reader(std::make_unique<TextFileDecoder::FileReader>(path))
{}

ProfileDataFile::~ProfileDataFile() = default;

bool ProfileDataFile::open()
{
    return m_reader->open();
}

bool ProfileDataFile::next(QString *statement)
{
    // A piece may complete no statement or several. The loop reads on until one is ready, and the
    // surplus is handed out by later calls.
    while (m_next >= m_ready.size()) {
        if (m_finished)
            return false;
        m_ready.clear();
        m_next = 0;
        QString text;
        if (m_reader->next(&text)) {
            m_splitter.feed(text, &m_ready);
            if (m_splitter.overlong()) {
                m_finished = true;
                return false;
            }
        } else {
            m_finished = true;
            if (m_reader->failed())
                return false;
            // Reached only at a proper end of input, where the last statement may lack its
            // semicolon; after a read error the unfinished remainder is not passed on.
            m_splitter.finish(&m_ready);
        }
    }
    *statement = m_ready.at(m_next++);
    return true;
}

bool ProfileDataFile::failed() const
{
    return m_reader->failed() || m_splitter.overlong();
}

#include "ProfileDataStatement.h"

#include "RankSchema.h"
#include "settings/TextFileDecoder.h"

#include <QFile>

namespace {

// A reader over one statement's text. Every method skips white space first.
class Cursor
{
public:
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

    bool keyword(QLatin1String expected) { return word().compare(expected, Qt::CaseInsensitive) == 0; }

    // A column name, bare or in double quotes; empty when there is none.
    QString name()
    {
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
        if (column != RankSchema::Projects::id && name.compare(column, Qt::CaseInsensitive) == 0)
            return column;
    }
    return QString();
}

} // namespace

QStringList ProfileDataStatement::split(const QString &text)
{
    QStringList statements;
    const auto add = [&](int from, int to) {
        const QString piece = text.mid(from, to - from).trimmed();
        if (!piece.isEmpty())
            statements.append(piece);
    };

    bool quoted = false;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('\'')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\''))
                    ++i; // a doubled quote stays inside the value
                else
                    quoted = false;
            }
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            add(start, i);
            start = i + 1;
        }
    }
    add(start, text.size());
    return statements;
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

    if (statement.values.size() != statement.columns.size())
        return std::nullopt;
    return statement;
}

bool ProfileDataStatement::isFrame(const QString &text)
{
    const QString words = text.simplified();
    return words.compare(QLatin1String("BEGIN TRANSACTION"), Qt::CaseInsensitive) == 0 ||
           words.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0;
}

bool ProfileDataStatement::readFile(const QString &path, QStringList *statements)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    *statements = split(TextFileDecoder::decode(bytes));
    return true;
}

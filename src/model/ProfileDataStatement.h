#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace TextFileDecoder {
class FileReader;
}

// One row of a profile data (".pd") file: an "insert or ignore into" statement
// of projects, keywords or engines. The file is never executed: its text is
// parsed into a table, column names checked against the program's own and
// values to bind, so nothing it holds reaches SQL as statement text.
class ProfileDataStatement final
{
public:
    // The program's own table name and column names (id never among them).
    QString table;
    QStringList columns;
    // One per column: the text of a quoted value, or a null QString for NULL.
    QVariantList values;

    // Cuts file text into statements at each ";" outside a single-quoted value,
    // so values holding ";" survive. Pieces are trimmed; empty ones dropped.
    static QStringList split(const QString &text);

    // The longest statement a file may hold, in characters: far above any
    // row the program writes, while a quote that never closes would otherwise
    // hold the rest of the file in memory.
    static constexpr qsizetype kMaxStatementChars = 1024 * 1024;

    // The same cut made on text that comes piece by piece.
    class Splitter
    {
    public:
        // Appends the statements this piece completes. Once a statement runs
        // past kMaxStatementChars the splitter is overlong and takes nothing
        // more.
        void feed(QStringView piece, QStringList *statements);
        // Appends what follows the last ";", if anything.
        void finish(QStringList *statements);
        bool overlong() const { return m_overlong; }

    private:
        enum class State { Outside, Quoted, QuoteInQuoted };
        void add(QStringList *statements);
        void keep(QStringView text);

        State m_state = State::Outside;
        QString m_pending;
        bool m_overlong = false;
    };

    // The row statement in the text, or nothing when the text has any other
    // form. Key words, table and column names are matched without regard to
    // letter case, and any white space may stand between the parts.
    static std::optional<ProfileDataStatement> parse(const QString &text);

    // The statements of a profile data file, read as bytes and decoded as
    // TextFileDecoder does (byte-order mark, else UTF-8 when valid, else
    // Windows-1252), so files of older installations still read and a CR LF
    // inside a value stays. False when the file cannot be read.
    static bool readFile(const QString &path, QStringList *statements);

    // "BEGIN TRANSACTION" and "COMMIT": the frame around the rows, no data.
    static bool isFrame(const QString &text);
};

// Where the statement texts of an import come from, one at a time.
class ProfileDataSource
{
public:
    virtual ~ProfileDataSource() = default;
    // The next statement text; false at the end, or when reading failed.
    virtual bool next(QString *statement) = 0;
    // Reading stopped before the end: nothing read may be kept.
    virtual bool failed() const { return false; }
};

// The statements of a list.
class ProfileDataList final : public ProfileDataSource
{
public:
    explicit ProfileDataList(const QStringList &statements)
        : m_statements(statements)
    {}
    bool next(QString *statement) override;

private:
    const QStringList &m_statements;
    qsizetype m_next = 0;
};

// The statements of a profile data file, read and decoded piece by piece as
// readFile reads them, so the file is never held whole.
class ProfileDataFile final : public ProfileDataSource
{
public:
    explicit ProfileDataFile(const QString &path);
    ~ProfileDataFile() override;
    ProfileDataFile(const ProfileDataFile &) = delete;
    ProfileDataFile &operator=(const ProfileDataFile &) = delete;

    // False when the file cannot be opened or read.
    bool open();
    bool next(QString *statement) override;
    // Reading failed, or a statement ran past kMaxStatementChars.
    bool failed() const override;

private:
    std::unique_ptr<TextFileDecoder::FileReader> m_reader;
    ProfileDataStatement::Splitter m_splitter;
    QStringList m_ready;
    qsizetype m_next = 0;
    bool m_finished = false;
};

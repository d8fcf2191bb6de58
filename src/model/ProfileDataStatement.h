#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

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

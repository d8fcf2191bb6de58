#include "CsvReader.h"

bool CsvReader::read(const QByteArray &utf8, QList<QStringList> *records, QString *error, QStringView separators)
{
    const QString text = QString::fromUtf8(utf8);
    records->clear();
    QStringList record;
    QString field;
    bool quoted = false;    // inside a quoted field
    bool wasQuoted = false; // the field began with a quote and it has closed
    bool fieldStarted = false;
    const auto fail = [error](const QString &why, qsizetype at) {
        if (error)
            *error = QStringLiteral("%1 at character %2").arg(why).arg(at);
        return false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                field += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else {
                quoted = false;
                wasQuoted = true;
            }
            continue;
        }
        if (separators.contains(c)) {
            record.append(field);
            field.clear();
            wasQuoted = false;
            fieldStarted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r')) {
                if (i + 1 >= text.size() || text.at(i + 1) != QLatin1Char('\n'))
                    return fail(QStringLiteral("lone CR"), i);
                ++i;
            }
            record.append(field);
            records->append(record);
            record.clear();
            field.clear();
            wasQuoted = false;
            fieldStarted = false;
        } else if (c == QLatin1Char('"')) {
            if (fieldStarted)
                return fail(QStringLiteral("quote inside an unquoted field"), i);
            quoted = true;
            fieldStarted = true;
        } else {
            if (wasQuoted)
                return fail(QStringLiteral("text after a closing quote"), i);
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        return fail(QStringLiteral("unclosed quote"), text.size());
    if (fieldStarted || !record.isEmpty()) {
        record.append(field);
        records->append(record);
    }
    return true;
}

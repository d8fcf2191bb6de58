#include "CsvReader.h"

#include <QRegularExpression>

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

QList<QStringList> CsvReader::readAsSpreadsheet(const QByteArray &utf8, QChar separator)
{
    const QString text = QString::fromUtf8(utf8);
    QList<QStringList> records;
    QStringList record;
    QString cell;
    qsizetype i = 0;
    while (i < text.size()) {
        // A cell starts here.
        if (text.at(i) == QLatin1Char('"')) {
            for (++i; i < text.size(); ++i) {
                if (text.at(i) != QLatin1Char('"')) {
                    cell += text.at(i);
                } else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    cell += text.at(i);
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
        }
        while (i < text.size() && text.at(i) != separator && text.at(i) != QLatin1Char('\n') &&
               text.at(i) != QLatin1Char('\r'))
            cell += text.at(i++);
        record.append(cell);
        cell.clear();
        if (i >= text.size())
            break;
        const QChar end = text.at(i++);
        if (end == separator)
            continue;
        if (end == QLatin1Char('\r') && i < text.size() && text.at(i) == QLatin1Char('\n'))
            ++i;
        records.append(record);
        record.clear();
    }
    if (!record.isEmpty())
        records.append(record);
    return records;
}

QStringList CsvReader::formulaCells(const QList<QStringList> &records)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
    QStringList found;
    for (const QStringList &record : records) {
        for (const QString &cell : record) {
            if (!cell.isEmpty() && QStringView(u"=+-@\t\r").contains(cell.at(0)) && !number.match(cell).hasMatch())
                found.append(cell);
        }
    }
    return found;
}

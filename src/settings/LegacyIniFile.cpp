#include "LegacyIniFile.h"

#include "platform/Logging.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariant>

namespace {

// Where QSettings' INI reader skips before a line: blanks and line ends. A
// vertical tab or form feed is not among them.
bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One line as the reader sees it: from its first character to the line end
// outside quotes (or a ";" outside quotes, which starts a comment), a
// backslash taking the next character, line ends included, with it.
struct Logical
{
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype equals = -1; // the first "=" outside quotes
};

bool nextLine(const QByteArray &data, qsizetype &pos, Logical &line)
{
    const qsizetype size = data.size();
    qsizetype begin = pos;
    while (begin < size && isLineSpace(data.at(begin)))
        ++begin;
    qsizetype i = begin;
    qsizetype equals = -1;
    bool quoted = false;
    while (i < size) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!quoted && equals < 0)
                equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == begin + 1) {
                ++begin;
            } else if (!quoted) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char after = data.at(i);
                    if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == begin + 1) {
                // A comment: up to the line end, then on to the next line.
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < size && isLineSpace(data.at(i)))
                    ++i;
                begin = i;
            } else if (!quoted) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line = {begin, i, equals};
    return i > begin;
}

// A key or section name as QSettings decodes it: "\" stands for "/", and
// "%XX" or "%UXXXX" for the character of that hexadecimal code.
QString decodedName(const QByteArray &bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QString name;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            name += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != QLatin1Char('%') || i == size - 1) {
            name += c;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (text.at(first) == QLatin1Char('U')) {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const ushort code = first + digits <= size ? text.mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            name += QLatin1Char('%');
            ++i;
            continue;
        }
        name += QChar(code);
        i = first + digits;
    }
    return name;
}

QSet<QString> lowered(const QStringList &keys)
{
    QSet<QString> set;
    for (const QString &key : keys)
        set.insert(key.toLower());
    return set;
}

// Every key of an INI file with its value, as QSettings reads them.
QMap<QString, QVariant> readSettings(const QString &path)
{
    const QSettings settings(path, QSettings::IniFormat);
    QMap<QString, QVariant> values;
    const QStringList keys = settings.allKeys();
    for (const QString &key : keys) {
        // A line of no name ("=x"), or one under a section named "" (a header
        // that is only "["), gives a key that QSettings cannot look up as
        // itself: asked for, it answers another key's value. Nothing reads
        // such lines, and the rewrite leaves them as they are.
        if (!key.isEmpty() && !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) &&
            !key.contains(QLatin1String("//")))
            values.insert(key, settings.value(key));
    }
    return values;
}

// The file reads as `expected`, the removed keys left out.
bool readsAs(const QString &path, const QMap<QString, QVariant> &expected)
{
    return readSettings(path) == expected;
}

} // namespace

QList<LegacyIniFile::Entry> LegacyIniFile::entries(const QByteArray &content)
{
    QList<Entry> found;
    qsizetype pos = content.startsWith("\xef\xbb\xbf") ? 3 : 0;
    QString section;
    Logical line;
    while (nextLine(content, pos, line)) {
        const QByteArray text = content.mid(line.begin, line.end - line.begin);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            const QByteArray name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.mid(1)) + QLatin1Char('/');
            else
                section = decodedName(name) + QLatin1Char('/');
        } else if (line.equals >= 0) {
            const QByteArray key = content.mid(line.begin, line.equals - line.begin).trimmed();
            found.append({line.begin, line.end, section + decodedName(key)});
        }
    }
    return found;
}

QByteArray LegacyIniFile::withoutKeys(const QByteArray &content, const QStringList &keys)
{
    const QSet<QString> wanted = lowered(keys);
    QByteArray kept;
    kept.reserve(content.size());
    qsizetype from = 0;
    for (const Entry &entry : entries(content)) {
        if (!wanted.contains(entry.key.toLower()))
            continue;
        // The indent goes with its line.
        qsizetype begin = entry.begin;
        while (begin > from && (content.at(begin - 1) == ' ' || content.at(begin - 1) == '\t'))
            --begin;
        if (begin > 0 && content.at(begin - 1) != '\n' && content.at(begin - 1) != '\r')
            begin = entry.begin;
        kept += content.mid(from, begin - from);
        // The line end goes with it; a ";" after it starts a comment that stays.
        qsizetype end = entry.end;
        if (end < content.size() && (content.at(end) == '\n' || content.at(end) == '\r')) {
            const char first = content.at(end++);
            if (end < content.size() && (content.at(end) == '\n' || content.at(end) == '\r') &&
                content.at(end) != first)
                ++end;
        }
        from = end;
    }
    kept += content.mid(from);
    return kept;
}

LegacyIniFile::Outcome LegacyIniFile::removeKeys(const QString &path, const QStringList &keys)
{
    return removeKeys(path, keys, &LegacyIniFile::withoutKeys);
}

LegacyIniFile::Outcome LegacyIniFile::removeKeys(const QString &path, const QStringList &keys, const Rewrite &rewrite)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSettings).noquote() << "Cannot read" << path << ":" << file.errorString();
        return Outcome::Failed;
    }
    const QByteArray content = file.readAll();
    file.close();

    const QSet<QString> wanted = lowered(keys);
    QMap<QString, QVariant> expected = readSettings(path);
    QStringList present;
    for (auto it = expected.begin(); it != expected.end();) {
        if (wanted.contains(it.key().toLower())) {
            present.append(it.key());
            it = expected.erase(it);
        } else {
            ++it;
        }
    }
    const QByteArray rewritten = rewrite(content, keys);
    if (present.isEmpty() && rewritten == content)
        return Outcome::Unchanged;

    // The rewrite is read back before it replaces the file.
    {
        QTemporaryFile candidate(QFileInfo(path).absolutePath() + QStringLiteral("/.config-XXXXXX.conf"));
        if (candidate.open() && candidate.write(rewritten) == rewritten.size() && candidate.flush() &&
            readsAs(candidate.fileName(), expected)) {
            QSaveFile out(path);
            if (out.open(QIODevice::WriteOnly) && out.write(rewritten) == rewritten.size() && out.commit())
                return Outcome::Rewritten;
            qCWarning(lcSettings).noquote() << "Cannot write" << path << ":" << out.errorString();
            return Outcome::Failed;
        }
    }

    if (present.isEmpty())
        return Outcome::Unchanged;
    // Lines that the rules above cannot take out alone; QSettings writes the
    // file anew, without its comments and in its own layout, but with every
    // other value.
    qCInfo(lcSettings).noquote() << "Rewriting" << path << "as a whole to remove" << present.join(QLatin1String(", "));
    {
        QSettings settings(path, QSettings::IniFormat);
        for (const QString &key : std::as_const(present))
            settings.remove(key);
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            qCWarning(lcSettings).noquote() << "Cannot rewrite" << path;
            return Outcome::Failed;
        }
    }
    if (!readsAs(path, expected)) {
        qCWarning(lcSettings).noquote() << "Rewriting" << path << "did not remove" << present.join(QLatin1String(", "));
        return Outcome::Failed;
    }
    return Outcome::Reformatted;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Removes keys from an INI file that an older version wrote ("config.conf"),
// as QSettings reads that file, so a key moved into the credential store
// leaves no clear copy behind and no other setting changes.
//
// The file is only read as text and rewritten; nothing in it is executed. The
// lines of a removed key go and every other byte stays (comments, order,
// 8-bit text of older versions). The rewrite is read back with QSettings
// before it replaces the file: it must hold no removed key and every other key
// as before. A file the line rules cannot get there is rewritten through
// QSettings itself instead, which keeps every value but not the comments or
// the layout.
class LegacyIniFile final
{
public:
    enum class Outcome {
        Unchanged,   // the file holds none of the keys
        Rewritten,   // their lines are gone, the rest is as it was
        Reformatted, // removed through QSettings
        Failed       // the file could not be read or written; it holds the keys still
    };

    // Keys are compared without regard to letter case ("configuration/googleApiKey"
    // also finds [Configuration] GoogleAPIKey and "configuration\googleApiKey"
    // under [General]).
    static Outcome removeKeys(const QString &path, const QStringList &keys);

    // The same with another line rewrite than withoutKeys (tests).
    using Rewrite = std::function<QByteArray(const QByteArray &content, const QStringList &keys)>;
    static Outcome removeKeys(const QString &path, const QStringList &keys, const Rewrite &rewrite);

    // One setting line of the file as QSettings reads it: the bytes from its
    // first to its last character (line ends, continuations and quoted line
    // breaks inside), and its key with the section before it.
    struct Entry
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        QString key;
    };
    static QList<Entry> entries(const QByteArray &content);

    // The bytes without the entries whose keys are among `keys` (compared
    // without regard to case), each with the line end after it.
    static QByteArray withoutKeys(const QByteArray &content, const QStringList &keys);
};

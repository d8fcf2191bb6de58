#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;
class SqlDb;

// Writes profile data (".pd") files: for each profile its projects row, its
// keywords and its rank rows, as "insert or ignore into" statements framed by
// "BEGIN TRANSACTION;" and "COMMIT;", each followed by CR LF. The text is
// UTF-8 without a byte-order mark; the reader (ProfileDataStatement,
// SqlDb::execStatements) takes it back value for value.
class ProfileDataWriter final
{
public:
    // What the Export Profile dialog holds.
    struct Request
    {
        QStringList profiles; // the dialog's profile list, in its order
        QString selected;     // the profile chosen when not all are written
        bool allProfiles = false;
        QDate start;
        QDate end;
        QString folder;
        // Every stored profile, oldest first: of two profiles that would get
        // one file name the older keeps it (see FileNameFit).
        QStringList oldestFirst;
    };

    // Called when a profile has no rank row inside the date window, before all
    // of its rank rows are written instead: the two bounds as "yyyy-MM-dd".
    using NoDataInWindow = std::function<void(const QString &startBound, const QString &endBound)>;

    explicit ProfileDataWriter(const Request &request);

    // "<folder>/<base>[yyyy-MM-dd]-[yyyy-MM-dd].pd": the base is "All Profiles",
    // or the selected URL without "http://" and "www." (in any letter case)
    // and with its slashes made underscores, tagged when an older profile's
    // base is the same.
    QString filePath() const;
    // The profiles to write, in list order.
    QStringList profilesToWrite() const;
    // The window's bounds as text: the start day, and the day after the end.
    QString startBound() const;
    QString endBound() const;

    // Writes the whole file to an open device; false when writing failed.
    // A query that fails writes no rows of its table.
    bool write(SqlDb *db, QIODevice *device, const NoDataInWindow &noDataInWindow = {}) const;

    // One value as the format writes it: NULL bare, anything else in single
    // quotes with each single quote doubled.
    static QString quoted(const QString &value);

private:
    Request m_request;
};

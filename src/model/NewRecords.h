#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Keyword;
class KeywordProject;
class QObject;
class SqlDb;

// New profiles and keywords with their first results: built in memory, then
// written to the rank database as one change. The new-profile command, the
// keyword commands and the profile list import all go through here, so every
// new keyword starts alike and no command can leave one half stored.
//
// A new result is a keyword not yet checked on one catalogue entry: ranks 0,
// empty URLs and previous time, and the time it was made as its newest time;
// its engine name is the entry up to its first "_", its area the rest
// ("Google_United Kingdom_English" gives "Google" and "United Kingdom_English").
namespace NewRecords {

// A keyword of the profile `url` made now, with one new result per entry in the
// entries' order (children of the keyword); the keyword is a child of `owner`.
Keyword *makeKeyword(const QString &url, const QString &text, const QStringList &entries, QObject *owner);

// A profile made now (keyword count 0) holding one such keyword per text, in
// order; the keywords are its children.
KeywordProject *makeProfile(const QString &url, const QStringList &texts, const QStringList &entries, QObject *owner);

enum class Profile { Existing, New };

// Writes `keywords` of `project` in one transaction: first the profile's row
// when it is New, then per keyword a rank row for each of its results and the
// keyword's row, and last, when `entries` is not empty, the profile's entry
// list (the entries joined by ","). Rows that are there already are left as
// they are.
//
// Outcome: true, and every row is in the file; or false, and none of them is:
// the first statement that fails (or a transaction that cannot begin or
// commit) ends the write, the transaction is rolled back and the failure is
// logged by SqlDb. The records themselves are not changed either way. Nothing
// processes events while the transaction is open (a writer run from an event
// would nest in it); `repaint` is called between keywords with the number
// written so far, for progress that is painted at once. `within`, when given,
// writes further rows of the same command in the same transaction, last.
bool store(SqlDb *db, const KeywordProject *project, const QList<Keyword *> &keywords, Profile profile,
           const QStringList &entries = QStringList(), const std::function<void(int written)> &repaint = {},
           const std::function<bool()> &within = {});

// Writes the new profiles among `projects` (those whose URL the database does
// not hold yet, checked in order, so a URL listed twice is written once), each
// with all its keywords and `entries` as its entry list, all in one
// transaction with the outcome and the event rule of store(). `stored` gets
// the profiles written, only when the transaction committed; `repaint` is
// called between profiles with the number done.
bool storeProfiles(SqlDb *db, const QList<KeywordProject *> &projects, const QStringList &entries,
                   QList<KeywordProject *> *stored = nullptr, const std::function<void(int done)> &repaint = {});

// The rank rows a new choice of catalogue entries needs: for a profile, each
// of `keywords` gets a new result (ranks 0, empty URLs, both times now) on
// each of `entries`, the entries it lacked.
struct EntryRows
{
    QString url;
    QStringList keywords;
    QStringList entries;
};

// Writes the rows of every profile and then the chosen entry list (joined by
// ","): as every profile's list when `allProfiles`, else as the list of each
// profile in `profiles`. One transaction, with the outcome and the event rule
// of store(); `repaint` is called between profiles with the number written.
bool storeEntryChoice(SqlDb *db, const QList<EntryRows> &profiles, const QStringList &entries, bool allProfiles,
                      const std::function<void(int written)> &repaint = {});

} // namespace NewRecords

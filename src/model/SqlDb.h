#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <QPair>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class EffectiveEntries;
class EngineItem;
class IndexBuild;
class Keyword;
class KeywordProject;
class ProfileDataSource;
class ProxyItem;
namespace ProxyAssignmentKey {
struct Parts;
}
class QSqlError;
class QSqlQuery;
class RowStatement;

// The rank database: the one connection to the SQLite file of profiles,
// keywords, rank history, notes, categories, groups and proxies, and every
// statement the program runs on it. GUI thread only.
//
// Writers return false when a statement failed; the reason is logged (lcDb,
// warning) and a command of several statements keeps none of them (one
// transaction). Adding what is there already writes nothing and succeeds.
// Readers give their empty result on failure. Records a reader builds belong
// to the owner object the caller passes in: deleting the owner frees the load.
class LogFolder;
class SqlDb final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SqlDb)

public:
    // Why the file could not take a write at all, as opposed to one row
    // being refused.
    enum class StorageFailure { None, Full, DiskError, Busy, ReadOnly, Other };
    static StorageFailure storageFailureOf(const QSqlError &error);

    // What execStatements did with the pieces of a profile data file. Rows
    // count as inserted or present only once they are committed.
    struct ImportCounts
    {
        int inserted = 0;
        int ignored = 0; // the database holds that row already
        int skipped = 0; // not a row statement of the accepted form
        int failed = 0;  // refused by the database
        int read = 0;    // statement texts read, the frame included
        // Set when the file could not be written: nothing of the import was kept.
        StorageFailure stopped = StorageFailure::None;
    };

    // Holds the connection's read lock from one statement to the next while it
    // lives, so a load of thousands of small queries neither takes and drops
    // the file lock nor re-reads the file's header for each one. Writes on the
    // connection still commit at once, but VACUUM cannot run until it goes:
    // keep one for the length of a load, no longer.
    class ReadSession
    {
    public:
        explicit ReadSession(SqlDb *db);
        ~ReadSession();
        ReadSession(const ReadSession &) = delete;
        ReadSession &operator=(const ReadSession &) = delete;

    private:
        std::unique_ptr<QSqlQuery> m_hold;
    };

    // How far the schema steps are with building indexes over rows a file
    // already holds (a file of an older version lacks some): seconds on a long
    // history. `index` counts from 1 up to `indexes`; `percent` estimates the
    // whole build, 100 once it is committed.
    struct UpgradeProgress
    {
        int index = 0;
        int indexes = 0;
        int percent = 0;
    };
    using UpgradeObserver = std::function<void(const UpgradeProgress &)>;
    // Told, on the opening thread and several times a second, while a file
    // opened from now on has its indexes built; empty to stop.
    static void setUpgradeObserver(UpgradeObserver observer);

    // The process-wide object, created on first use at the options' data file.
    static SqlDb *instance();
    // Replaces the process-wide object with one on the given file (tests, tools).
    static SqlDb *createInstance(const QString &path);
    // Closes and unregisters the connection.
    static void destroyInstance();
    // The process-wide object when one has been made; never opens a file.
    static SqlDb *existingInstance();

    ~SqlDb() override;

    // False after a failed open: the user has been told, and the program
    // should exit. Nothing is then read from or written to the file.
    bool isOpen() const { return m_open; }
    // Returns once the write-ahead log is not being folded in nor waiting to
    // be (for tests).
    void settleLog();
    QString getPath() const { return path; }
    bool openConnection();
    bool createTables();
    // The connection, for views that run their own read-only queries.
    QSqlDatabase database() const { return db; }
    // Folds the write-ahead log into the file and empties it, so the file
    // alone is a whole copy of the database: the copy most users make as a
    // backup. Run after each update run and when the program quits. False,
    // with a warning, when a statement still reading kept part of the log out.
    bool foldLog();

    // Column names of the file's tables in their stored order, id first.
    QStringList getProjectsColumns();
    QStringList getKeywordsColumns();
    QStringList getEnginesColumns();

    // Profiles
    bool isProjectExist(const QString &url);
    bool addProject(const KeywordProject *project);
    bool updateProject(const KeywordProject *project);
    bool updateKeywordCount(int count, const QString &url);
    // Removes the profile with its keywords, rank rows, notes, group entry
    // lists and proxy assignments.
    bool removeProject(const KeywordProject *project);
    bool removeAllProjects();
    // Moves everything stored under the old URL to the new one; refused when
    // the new URL is already a profile or the old one is none.
    bool renameProfile(const QString &oldUrl, const QString &newUrl);
    KeywordProject *getProject(const QString &url, QObject *owner);
    QString getProfileCreateTime(const QString &url);
    bool setProfileEngines(const QString &url, const QString &engines);
    bool setAllProfilesEngines(const QString &engines);
    QString getProfileEngineString(const QString &url);
    // The stored entry list, or the entries of the profile's rank rows when
    // none is stored; an entry listed twice counts once.
    QStringList getProfileEngines(const QString &url);
    bool hasProfileEngines();
    int getAverageEngineCount();
    bool setProfileColors(const QString &url, const QString &colors);
    // The same colour text for each of the profiles, in one transaction.
    bool setProfilesColors(const QStringList &urls, const QString &colors);
    QString getProfileColors(const QString &url);
    QString getEngineColor(const QString &url, const QString &engineId);
    bool setProfileCategory(const QString &url, const QString &category);
    // The same category (empty: none) for each of the profiles, in one transaction.
    bool setProfilesCategory(const QStringList &urls, const QString &category);
    QString getProfileCategory(const QString &url);
    QStringList getProfilesInCategory(const QString &category);
    int countProfilesInCategory(const QString &category);
    bool clearCategoryOfProfiles(const QString &category);
    bool setProfileExtra(const QString &url, const QString &extra);
    QString getProfileExtra(const QString &url);
    bool setProfileSortId(const QString &url, int sortId);
    QStringList getProfileUrls();
    // By age, whatever the list's order: what tells apart the files of two
    // profiles that would get one name.
    QStringList getProfileUrlsOldestFirst();
    // The same list with a number for it, for callers that keep what they make
    // of it: one number is always one list, whichever SqlDb object gave it.
    // The list is read again only once the file may have changed (a row
    // written on this connection, or another connection's commit), so asking
    // before each use costs next to nothing.
    struct ProfileList
    {
        QStringList oldestFirst;
        quint64 version = 0;
    };
    ProfileList getProfileListOldestFirst();

    // Groups and competitors
    QString getProfileGroups(const QString &url);
    bool isGroupExist(const QString &url, const QString &group);
    int getGroupCount(const QString &url);
    // Refuses an empty name and one holding "#", the list's separator.
    bool addGroup(const QString &url, const QString &group);
    bool removeGroup(const QString &url, const QString &group);
    bool isGroupEnginesExist(const QString &url, const QString &group);
    bool setGroupEngines(const QString &url, const QString &group, const QStringList &engines);
    QStringList getGroupEngines(const QString &url, const QString &group);
    QStringList getCompetitors(const QString &url);
    // Refuses a URL holding ",", the list's separator.
    bool addCompetitor(const QString &competitorUrl, const QString &profileUrl);
    bool removeCompetitor(const QString &competitorUrl, const QString &profileUrl);

    // Keywords
    bool isKeywordExist(const QString &keyword, const QString &url);
    bool addKeyword(const Keyword *keyword);
    bool addKeywords(const QStringList &keywords, const QString &url);
    bool updateKeyword(const Keyword *keyword);
    bool removeKeyword(const Keyword *keyword);
    // Removes the keywords and their rank rows in one transaction; runs no
    // events, so nothing else happens in the middle of it.
    bool removeKeywords(const QList<Keyword *> &keywords);
    int getKeywordCount();
    QString getKeywordGroup(const QString &url, const QString &keyword);
    bool setKeywordGroup(const QString &url, const QString &keyword, const QString &group);
    // The same group (empty: none) for each named keyword of the profile, in
    // one transaction.
    bool setKeywordsGroup(const QString &url, const QStringList &keywords, const QString &group);
    QString getKeywordExtra(const QString &url, const QString &keyword);
    bool setKeywordExtra(const QString &url, const QString &keyword, const QString &extra);
    bool setKeywordSortId(const QString &url, const QString &keyword, int sortId);
    QStringList getKeywordNames(const QString &url);
    QStringList getProfileKeywordNames(const QString &url);
    QStringList getSortedKeywordNames(const QString &url);
    QStringList getUngroupedKeywords(const QString &url);
    QStringList getGroupKeywords(const QString &url, const QString &group);
    QStringList getProfilesOfKeyword(const QString &keyword);

    // Bulk operations, each in one transaction
    bool duplicateProfile(const QStringList &newUrls, const QStringList &keywords, const QStringList &engines,
                          const QString &sourceUrl);
    bool addKeywordsToProfiles(const QStringList &keywords, const QStringList &urls);
    // Inserts the accepted rows of a profile data file (see ProfileDataStatement);
    // false for an empty list, when the transaction fails or a row is refused.
    // A refused row is counted and the others go on; when the file cannot be
    // written at all (full, disk error, locked, read-only) the import stops
    // and keeps nothing (`stopped` says why).
    bool execStatements(const QStringList &statements, ImportCounts *counts = nullptr);
    // The same, the statements read one at a time; a source that failed keeps
    // nothing (false).
    bool execStatements(ProfileDataSource &source, ImportCounts *counts = nullptr);

    // Profile notes ("yyyy-MM-dd" days) and rank notes
    bool isNoteExist(const QString &url, const QString &day);
    bool addNote(const QString &url, const QString &day, const QString &text);
    bool updateNote(const QString &url, const QString &day, const QString &text);
    bool removeNote(const QString &url, const QString &day);
    QString getNote(const QString &url, const QString &day);
    // The profile's notes of the days from `firstDay` to `lastDay` ("yyyy-MM-dd",
    // both included) by day, each as getNote answers it, from one statement.
    QHash<QString, QString> getNotesInRange(const QString &url, const QString &firstDay, const QString &lastDay);
    QString getNoteContent(const QString &url, const QString &day);
    QStringList getNoteDates(const QString &url);
    bool updateRankNote(const QString &note, const QString &url, const QString &keyword, const QString &engineName,
                        const QString &area, const QString &time);
    QStringList getKeywordNoteDates(const QString &url, const QString &keyword);
    QString getKeywordNotesInRange(const QString &url, const QString &keyword, const QDate &day);
    QString getProfileNotesInRange(const QString &url, const QString &day);
    QStringList getProfileNoteDates(const QString &url);

    // Categories
    bool isCategoryExist(const QString &category);
    bool addCategory(const QString &category);
    bool removeCategory(const QString &category);
    // Removes the category and clears it from its profiles, in one transaction.
    bool removeCategoryFromProfiles(const QString &category);
    QStringList getCategories();

    // Proxies. Passwords live in the credential store, never in the file.
    // A proxy is identified by its address and port.
    struct NewProxy
    {
        QString address;
        int port = 0;
        QString country;
        QString username;
        QString password;
        QString type;
        QString status;
        QString method;
    };
    using ProxyAddress = QPair<QString, int>;

    QList<ProxyItem *> getProxies(QObject *owner);
    bool isProxyExist(const QString &address, int port);
    bool addProxy(const QString &address, int port, const QString &country, const QString &type, const QString &status,
                  const QString &username, const QString &password, const QString &method);
    // Adds the proxies in one transaction; one whose address and port are
    // stored, or came earlier in the list, is skipped. Each new proxy takes
    // its country's current assignments. `added` counts the proxies stored.
    // Passwords go to the credential store once the rows are committed.
    bool addProxies(const QList<NewProxy> &proxies, int *added = nullptr);
    QString getCountryProxyEngines(const QString &country);
    bool removeProxy(const QString &address, int port);
    // Deletes the proxies in one transaction, then their stored passwords.
    bool removeProxies(const QList<ProxyAddress> &proxies);
    bool updateProxyStatus(const QString &address, int port, const QString &status);
    bool setCountryProxyEngines(const QString &engines, const QString &country);
    bool updateCountryProxyEngines(const QString &engines, const QString &country);
    QString getProxyEnginesOfCountry(const QString &country);
    QString getAllProxyEngines();
    QStringList getProxyEngineLists();
    bool isEngineUsingProxy(const QString &url, const QString &engineId);
    // True when each entry of the profile is assigned to an area, comparing
    // whole assignments (a URL that merely ends like another does not count).
    bool areEnginesUsingProxy(const QString &url, const QStringList &engineIds);
    bool clearProxyEngines();
    // Proxy areas, where an assignment key (ProxyAssignmentKey: profile URL,
    // "#", catalogue entry) is held by at most one area; each writes in one
    // transaction. Keys compare by URL and entry, however they were written.
    // Every copy of the keys leaves every proxy's assignments, and the keys
    // are appended to those of every proxy of the country. False, with
    // nothing changed, when no proxy has that country.
    bool moveProxyAssignments(const QStringList &keys, const QString &country);
    // Every copy of the keys leaves every proxy's assignments.
    bool removeProxyAssignments(const QStringList &keys);
    // The country's proxies hold exactly these keys afterwards, and no other
    // proxy holds any of them. False, with nothing changed, when no proxy has
    // that country.
    bool replaceAreaAssignments(const QString &country, const QStringList &keys);

    // Rank rows: one per keyword, catalogue entry and day. Saving rewrites the
    // row of the result's day, else adds one.
    bool saveRankRecord(const EngineItem *item);
    // Adds the result's row unless its key has a row on that day (then it
    // writes nothing and succeeds).
    bool addRankRecord(const EngineItem *item);
    bool isRankRecordExist(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                           const QString &time);
    bool setCompetitorRanks(const QString &ranks, const QString &url, const QString &keyword, const QString &engineName,
                            const QString &area, const QString &time);
    QStringList getCompetitorRanks(const QString &url, const QString &keyword, const QString &engineName,
                                   const QString &area, const QString &time);
    QStringList getCompetitorHistory(const QString &url);
    // The days of getCompetitorHistory, each once, in ascending order.
    QStringList getCompetitorDays(const QString &url);
    // Rows this connection has written since it opened, and the count of
    // other connections' commits: while both stay, what was read stays true.
    // {-1, -1} when they cannot be read.
    std::pair<qint64, qint64> writeStamp();

    // Rank queries. Callers tell "no row" by the answer each one gives then:
    // 0 for the latest, previous and previous-day ranks, -1 a week or a month
    // ago, -2 some days ago, the empty text for the best rank.
    int getLatestRank(const QString &url, const QString &keyword, const QString &engineId);
    int getLatestPreviousRank(const QString &url, const QString &keyword, const QString &engineId);
    int getRankOnPreviousDay(const EngineItem *item);
    int getRankWeekAgo(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                       const QString &time);
    int getRankMonthAgo(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                        const QString &time);
    int getRankDaysAgo(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                       const QString &time, int days);
    // What getRankWeekAgo (getRankMonthAgo) answers for every keyword and
    // entry of the profile, read in one statement: keyed by rankKey(), a key
    // without a row left out.
    QHash<QString, int> getRanksWeekAgo(const QString &url, const QString &time);
    QHash<QString, int> getRanksMonthAgo(const QString &url, const QString &time);
    static QString rankKey(const QString &url, const QString &keyword, const QString &engineName, const QString &area);
    // The windows getRankWeekAgo and getRankMonthAgo look in: check times
    // from the first text to the second, both included; empty texts for a
    // time that does not read.
    static QPair<QString, QString> weekWindow(const QString &time);
    static QPair<QString, QString> monthWindow(const QString &time);
    // A keyword's rank rows on one entry checked from `from` to `to` (texts,
    // both included), in the order of their check times: what those two look
    // up, for every window inside that span, from one read.
    struct TimedRank
    {
        // The stored text's UTF-8 bytes, which order as SQLite orders texts.
        QByteArray time;
        qint64 id = 0;
        int rank = 0;
    };
    QList<TimedRank> getKeywordRanksBetween(const QString &url, const QString &keyword, const QString &engineName,
                                            const QString &area, const QString &from, const QString &to);
    QString getBestRank(const QString &url, const QString &keyword, const QString &engineId);
    // What getBestRank answers for each entry the keyword has rows on, keyed
    // by rankKey(url, keyword, engine name, area), read in one statement; an
    // entry without a positive rank is left out.
    QHash<QString, QString> getKeywordBestRanks(const QString &url, const QString &keyword);
    // What getRankDaysAgo answers for each entry of the keyword for check
    // times on `day`, keyed by rankKey(), read in one statement; an entry
    // without a row on the day `days` before is left out.
    QHash<QString, int> getKeywordRanksDaysAgo(const QString &url, const QString &keyword, const QDate &day, int days);
    // One pair (entry, best rank) per entry of the profile, in its order.
    QList<QPair<QString, QString>> getBestRanks(const QString &url, const QString &keyword);
    // Not found (0) and failed checks (-1) count as rank 100.
    int getAverageRankInRange(const QString &url, const QString &engineId, const QString &from, const QString &to);
    // One average per day from `first` to `last`, each as getAverageRankInRange
    // answers for that day and the next ("yyyy-MM-dd") as bounds (0 for a day
    // without rows), from one statement; empty when `last` lies before `first`.
    QList<int> getDailyAverageRanks(const QString &url, const QString &engineId, const QDate &first, const QDate &last);
    // Counts rows, so a keyword with two rows in the period counts twice.
    int countKeywordsByRankRange(const QString &url, const QString &engineId, const QString &from, const QString &to,
                                 int minRank, int maxRank);
    int countRankRecords(const QString &url);
    bool hasRecordsOnDate(const QDate &day, const QString &url);
    // The earliest check day among the profile's newest rows; today when none.
    QDate getLastUpdateTime(const QString &url);
    QStringList getProfileEngineNames(const QString &url);
    QStringList getKeywordDistinctEngineNames(const QString &url, const QString &keyword);
    QStringList getKeywordEngineNames(const QString &url, const QString &keyword);
    // The empty text, then each entry of the keyword's rows once.
    QStringList getKeywordEngines(const QString &url, const QString &keyword);
    int countKeywordEngineIds(const Keyword *keyword);
    // The executed query, newest row first; read its columns by name.
    QSqlQuery getKeywordHistory(const QString &url, const QString &keyword);
    // Each removes rows, then compacts the file; a day is "yyyy-MM-dd".
    bool removeEngineRecords(const EngineItem *item);
    bool removeKeywordRecordsInRange(const QString &url, const QString &keyword, const QString &engineName,
                                     const QString &day);
    bool removeProfileRecordsInRange(const QString &url, const QString &day);

    // Loaders. Every record they build is a child of `owner`: deleting the
    // owner frees the load. The lists hold each record once.
    QList<KeywordProject *> getAllProjects(QObject *owner);
    QList<Keyword *> loadAllKeywords(QObject *owner);
    QList<Keyword *> loadProfileKeywords(const QString &url, QObject *owner);
    // The profile's keywords, each with its engine results.
    QList<Keyword *> loadKeywords(const QString &url, int profileIndex, QObject *owner);
    // One result per effective entry of the keyword, in the entry list's
    // order: its newest row, or a fresh result when it has none. `entries`
    // lets one load read each profile's entry lists once.
    QList<EngineItem *> getKeywordEngineItems(const QString &url, int profileIndex, const QString &keyword,
                                              int keywordIndex, QObject *owner, EffectiveEntries *entries = nullptr);
    // What getKeywordEngineItems gives each of the profile's keywords (the
    // keyword position being its place in the list), read per catalogue entry
    // rather than per keyword: the start-up load's read.
    QList<QList<EngineItem *>> getProfileEngineItems(const QString &url, int profileIndex, const QStringList &keywords,
                                                     QObject *owner, EffectiveEntries *entries = nullptr);

    // Rank history. Bounds compare with the stored time as text, both
    // included: pass the first day and the day after the last.
    QList<EngineItem *> getEngineRecordsInRange(const QString &url, const QString &from, const QString &to,
                                                const QString &engineId, QObject *owner);
    QList<EngineItem *> getKeywordRecordsInRange(const QString &url, const QString &keyword, const QString &from,
                                                 const QString &to, QObject *owner);
    // getEngineRecordsInRange a keyword at a time: the keywords of its rows,
    // each once and in its order, then the rows of each in its order, so
    // that a table of a long period never holds more than one keyword's rows.
    QStringList getEntryKeywordsInRange(const QString &url, const QString &from, const QString &to,
                                        const QString &engineId);
    QList<EngineItem *> getKeywordEntryRecordsInRange(const QString &url, const QString &keyword, const QString &from,
                                                      const QString &to, const QString &engineId, QObject *owner);
    // The profile's keyword count times its entry count of newest rows.
    QList<EngineItem *> getProfileRecords(const QString &url, QObject *owner);
    QList<EngineItem *> getAllRecords(QObject *owner);
    // Rows of the period grouped under their keywords, in keyword order; rows
    // of keywords that are gone are left out.
    QList<EngineItem *> getAllRecordsInRange(const QString &from, const QString &to, QObject *owner);
    QList<EngineItem *> getProfileRecordsInRange(const QString &url, const QString &from, const QString &to,
                                                 QObject *owner);
    QList<Keyword *> loadKeywordsWithRecords(const QString &url, const QString &from, const QString &to,
                                             QObject *owner);
    QList<Keyword *> loadKeywordsWithRecordsInRange(const QString &url, const QString &from, const QString &to,
                                                    QObject *owner);

private:
    // A statement kept prepared for the life of the connection, for the
    // operations that run thousands of times in a row (chart lines, the saves
    // of a run, the start-up load). It is reset when the run object goes, so
    // no statement stays in progress (that would block VACUUM).
    class KeptRun
    {
    public:
        explicit KeptRun(QSqlQuery *query = nullptr)
            : m_query(query)
        {}
        KeptRun(const KeptRun &) = delete;
        KeptRun &operator=(const KeptRun &) = delete;
        ~KeptRun();
        explicit operator bool() const { return m_query != nullptr; }
        QSqlQuery &query() const { return *m_query; }

    private:
        QSqlQuery *m_query;
    };
    KeptRun runKept(const QString &statement, const QVariantList &values);

    // The same for the bulk readers of rank rows, which read straight from
    // SQLite (RowStatement); a null statement after a failure.
    class RowRun
    {
    public:
        explicit RowRun(RowStatement *statement = nullptr)
            : m_statement(statement)
        {}
        RowRun(const RowRun &) = delete;
        RowRun &operator=(const RowRun &) = delete;
        ~RowRun();
        explicit operator bool() const { return m_statement != nullptr; }
        RowStatement &rows() const { return *m_statement; }

    private:
        RowStatement *m_statement;
    };
    RowRun runRows(const QString &statement, const QVariantList &values);

    explicit SqlDb(const QString &filePath, QObject *parent = nullptr);
    // Write-ahead log with NORMAL syncing, where the file allows it.
    void useWriteAheadLog();
    // The index steps: those that build over rows the file holds are timed
    // for the observer and run with the sorter's worker threads.
    // The builder is kept until the steps are committed.
    std::unique_ptr<IndexBuild> createIndexes(QSqlQuery &query);

    // Prepares the statement, binds the values in order and runs it; a failure
    // is logged with the statement and the database's error, never the values.
    bool exec(QSqlQuery &query, const QString &statement, const QVariantList &values = {}) const;
    // The named column of the first row as text; empty without a row.
    QString readText(const QString &statement, const QVariantList &values, QLatin1String column);
    // The named column of every row, in the order the statement gives them.
    // `ok`, when given, tells whether the statement ran.
    QStringList readTexts(const QString &statement, const QVariantList &values, QLatin1String column,
                          bool *ok = nullptr);
    bool write(const QString &statement, const QVariantList &values);
    QStringList readColumns(const QString &statement);
    // The keys leave every proxy's assignments; then, with a country, they are
    // appended to (or, with `replace`, become) those of the country's proxies.
    bool reassignProxyKeys(const QStringList &keys, const QString *country, bool replace);
    // Reads the proxy passwords from the credential store, where they live in
    // one entry, once a run of the program (again only after a failure); the
    // first time that entry is missing, the entries an older version kept, one
    // per proxy, are gathered into it. False when the store did not answer.
    bool readProxySecrets();
    // Writes every known proxy password back as that one entry; only once it
    // was read, so nothing stored is dropped.
    bool writeProxySecrets();
    // Sets or (with an empty password) drops proxies' passwords, by address and
    // port, and writes them to the credential store in one go; kept for this
    // run when the store cannot be reached.
    void keepProxyPasswords(const QList<QPair<ProxyAddress, QString>> &passwords);
    // Rewrites every proxy's assignments; `map` gives a key's new text, or an
    // empty text to drop it.
    bool rewriteProxyAssignments(
        const std::function<QString(const QString &key, const ProxyAssignmentKey::Parts &parts)> &map);
    bool insertEmptyRankRows(const QString &url, const QString &keyword, const QStringList &engines);
    // A list column's elements: split on the separator, empty parts dropped,
    // and for entry lists each entry once (the first stays).
    static QStringList splitList(const QString &text, QChar separator);
    static QStringList entryList(const QString &text);
    // Shrinks the file after deletions; run after the commit.
    void compact();

    // A catalogue entry's engine name (before the first "_") and area (the rest).
    static QString entryEngine(const QString &entry);
    static QString entryArea(const QString &entry);
    bool insertRankRow(const EngineItem *item);
    // The newest row of the keyword on each entry of the list, null where it
    // has none.
    QList<EngineItem *> newestRowsOfKeyword(const QString &url, const QString &keyword, const QStringList &list,
                                            QObject *owner);
    // A keyword's results: the newest rows, and a fresh result for each entry
    // without one, with their positions.
    QList<EngineItem *> engineItemsOf(const QString &url, int profileIndex, const QString &keyword, int keywordIndex,
                                      const QStringList &list, const QList<EngineItem *> &newest, QObject *owner);
    // Rank rows to records: the shared mapping of every loader.
    QList<EngineItem *> readRankRows(RowStatement &rows, QObject *owner, bool withCompetitors);
    // Keywords of a keyword statement, the first row of each (URL, text) making it.
    QList<Keyword *> readKeywords(QSqlQuery &query, QObject *owner);
    QList<Keyword *> keywordsWithRecords(const QString &statement, const QString &url, const QString &from,
                                         const QString &to, QObject *owner);
    QList<EngineItem *> groupUnderKeywords(const QList<EngineItem *> &items, const QList<Keyword *> &keywords);
    QHash<QString, int> ranksInWindow(const QString &url, const QPair<QString, QString> &window);
    int rankInWindow(const QString &url, const QString &keyword, const QString &engineName, const QString &area,
                     const QString &from, const QString &to, bool last, int none);
    bool removeRankRows(const QString &statement, const QVariantList &values);

    QSqlDatabase db;
    QString path;
    bool m_open = false;
    std::unique_ptr<LogFolder> m_logFolder;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_kept;
    std::map<QString, std::unique_ptr<RowStatement>> m_keptRows;
    // Proxy passwords known this run, by proxy name, none empty; the only copy
    // when the credential store cannot be reached.
    QHash<QString, QString> m_proxyPasswords;
    enum class ProxySecrets { Unread, Read, Unavailable };
    ProxySecrets m_proxySecrets = ProxySecrets::Unread;
    // The list getProfileListOldestFirst gave last, and the state of the file
    // it was read in (the rows this connection has changed, the commits of
    // others); no state when it must be read again.
    ProfileList m_profileList;
    std::optional<QPair<qint64, qint64>> m_profileListStamp;
};

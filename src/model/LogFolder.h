#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

// Folds the rank file's write-ahead log into the file on a thread and a
// connection of its own. Left to itself, SQLite folds the log inside the
// commit that fills it past its limit, on the connection that commits: with
// a run's one commit per finished check, every few hundredth save would keep
// the window waiting for milliseconds. Folding beside the writer is SQLite's
// own passive checkpoint: it never blocks a commit and never takes back one.
//
// A passive fold cannot start the log again while commits keep coming: the
// log starts again only when a commit finds it folded in whole. A commit that
// leaves the log past a hard bound therefore folds it in itself and starts it
// again, so the log stays bounded whatever the rate of commits.
class LogFolder
{
public:
    // SQLite's own limit for folding, in pages of the log.
    static constexpr int kFoldPages = 1000;
    // The log's bound, in pages: the commit that reaches it folds.
    static constexpr int kBoundPages = 8 * kFoldPages;

    // Takes folding over from `connection`, open on `path`; null (SQLite
    // keeps folding inside commits) when no second connection opens.
    static std::unique_ptr<LogFolder> start(sqlite3 *connection, const QString &path);
    // Ends the thread and gives folding back to the connection.
    ~LogFolder();
    LogFolder(const LogFolder &) = delete;
    LogFolder &operator=(const LogFolder &) = delete;

    // While the lock lives no fold runs; it waits for one that runs.
    std::unique_lock<std::mutex> pause();
    // Returns once no fold is asked for or running (for tests).
    void settle();

private:
    LogFolder(sqlite3 *connection, sqlite3 *own);
    static int afterCommit(void *folder, sqlite3 *connection, const char *schema, int pages);
    // Folds the log in on the committing connection and starts it again.
    bool startAgain(const char *schema, int pages);
    void run();

    sqlite3 *m_connection = nullptr;
    sqlite3 *m_own = nullptr;
    // The connection's own busy timeout, given back after a fold of its own.
    int m_busyTimeout = 0;
    // Log size at which the committing connection next folds; higher than
    // the bound while readers kept the last such fold from starting again.
    int m_foldAt = kBoundPages;
    std::mutex m_folding;
    std::mutex m_state;
    std::condition_variable m_changed;
    bool m_wanted = false;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

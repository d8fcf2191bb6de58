#include "LogFolder.h"

#include "platform/Logging.h"

#include <sqlite3.h>

#include <chrono>

namespace {

// How long a commit that folds the log in waits for readers of other programs
// to leave it; past that the fold gives up and a later commit tries again.
constexpr std::chrono::milliseconds kReaderWait(20);

int waitUntil(void *deadline, int)
{
    if (std::chrono::steady_clock::now() >= *static_cast<std::chrono::steady_clock::time_point *>(deadline))
        return 0;
    sqlite3_sleep(1);
    return 1;
}

// The wait the connection was opened with (a timeout, never a handler of its own).
int busyTimeoutOf(sqlite3 *connection)
{
    sqlite3_stmt *statement = nullptr;
    int timeout = 0;
    if (sqlite3_prepare_v2(connection, "PRAGMA busy_timeout", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        timeout = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return timeout;
}

} // namespace

std::unique_ptr<LogFolder> LogFolder::start(sqlite3 *connection, const QString &path)
{
    if (!connection)
        return nullptr;
    sqlite3 *own = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        qCWarning(lcDb).noquote() << "The write-ahead log is folded in at commits:" << sqlite3_errmsg(own);
        sqlite3_close(own);
        return nullptr;
    }
    // A connection finds the log on its first read; until then it would
    // take the file for one without a log and fold nothing.
    if (sqlite3_exec(own, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        qCWarning(lcDb).noquote() << "The write-ahead log is folded in at commits:" << sqlite3_errmsg(own);
        sqlite3_close(own);
        return nullptr;
    }
    return std::unique_ptr<LogFolder>(new LogFolder(connection, own));
}

LogFolder::LogFolder(sqlite3 *connection, sqlite3 *own)
    : m_connection(connection)
    , m_own(own)
    , m_busyTimeout(busyTimeoutOf(connection))
{
    // Replaces the connection's folding inside commits.
    sqlite3_wal_hook(m_connection, &LogFolder::afterCommit, this);
    m_thread = std::thread([this] { run(); });
}

LogFolder::~LogFolder()
{
    sqlite3_wal_autocheckpoint(m_connection, kFoldPages);
    {
        const std::lock_guard<std::mutex> lock(m_state);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
    sqlite3_close(m_own);
}

std::unique_lock<std::mutex> LogFolder::pause()
{
    return std::unique_lock<std::mutex>(m_folding);
}

void LogFolder::settle()
{
    std::unique_lock<std::mutex> lock(m_state);
    m_changed.wait(lock, [this] { return (!m_wanted && !m_busy) || m_stop; });
}

int LogFolder::afterCommit(void *folder, sqlite3 *, const char *schema, int pages)
{
    auto *self = static_cast<LogFolder *>(folder);
    if (pages < kBoundPages)
        self->m_foldAt = kBoundPages;
    else if (pages >= self->m_foldAt && self->startAgain(schema, pages))
        return SQLITE_OK;
    if (pages >= kFoldPages) {
        {
            const std::lock_guard<std::mutex> lock(self->m_state);
            self->m_wanted = true;
        }
        self->m_changed.notify_all();
    }
    return SQLITE_OK;
}

bool LogFolder::startAgain(const char *schema, int pages)
{
    // A fold beside holds the checkpoint lock, which would make this one give
    // up at once: it ends first. It never waits for this thread.
    const std::lock_guard<std::mutex> folding(m_folding);
    // Only readers on other connections can hold the log now; the window waits
    // for them briefly, not for the connection's whole busy timeout.
    auto deadline = std::chrono::steady_clock::now() + kReaderWait;
    sqlite3_busy_handler(m_connection, &waitUntil, &deadline);
    int logPages = 0;
    int folded = 0;
    const int result = sqlite3_wal_checkpoint_v2(m_connection, schema, SQLITE_CHECKPOINT_RESTART, &logPages, &folded);
    sqlite3_busy_timeout(m_connection, m_busyTimeout);
    if (result == SQLITE_OK) {
        m_foldAt = kBoundPages;
        return true;
    }
    // A reader still needs the log (or a statement of this connection is
    // open): the folds beside go on, and the next try waits until the log has
    // grown by another limit, so commits do not each pay for a try.
    m_foldAt = pages + kFoldPages;
    if (result == SQLITE_BUSY || result == SQLITE_LOCKED)
        qCDebug(lcDb) << "The write-ahead log stays in use at" << logPages << "pages, of which" << folded
                      << "are folded in";
    else
        qCWarning(lcDb).noquote() << "Cannot fold the write-ahead log in:" << sqlite3_errstr(result);
    return false;
}

void LogFolder::run()
{
    std::unique_lock<std::mutex> lock(m_state);
    for (;;) {
        m_changed.wait(lock, [this] { return m_wanted || m_stop; });
        if (m_stop)
            return;
        m_wanted = false;
        m_busy = true;
        lock.unlock();
        {
            const std::lock_guard<std::mutex> folding(m_folding);
            // Whatever readers still need stays in the log for a later fold.
            const int result = sqlite3_wal_checkpoint_v2(m_own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (result != SQLITE_OK && result != SQLITE_BUSY)
                qCWarning(lcDb).noquote() << "Cannot fold the write-ahead log in:" << sqlite3_errstr(result);
        }
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

#include "LogFolder.h"

#include "platform/Logging.h"

#include <sqlite3.h>

namespace {

// SQLite's own limit for folding, in pages of the log.
constexpr int kFoldPages = 1000;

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

int LogFolder::afterCommit(void *folder, sqlite3 *, const char *, int pages)
{
    if (pages >= kFoldPages) {
        auto *self = static_cast<LogFolder *>(folder);
        {
            const std::lock_guard<std::mutex> lock(self->m_state);
            self->m_wanted = true;
        }
        self->m_changed.notify_all();
    }
    return SQLITE_OK;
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

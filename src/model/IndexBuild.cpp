#include "IndexBuild.h"

#include "RowStatement.h"
#include "platform/Logging.h"

#include <QThread>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Steps between two calls of the progress handler: a few thousand rows.
constexpr int kStepsPerCall = 4096;
// Often enough to keep a window painted, seldom enough to cost nothing.
constexpr qint64 kReportMs = 40;
// Sorter threads besides the connection's own: past four they gain little.
constexpr int kMostSorterThreads = 4;

} // namespace

IndexBuild::IndexBuild(QSqlDatabase db, SqlDb::UpgradeObserver observer, int indexes)
    : m_handle(RowStatement::handleOf(db))
    , m_observer(std::move(observer))
{
    m_progress.indexes = indexes;
    if (!m_handle)
        return;
    // The build sorts every row's key; worker threads sort parts of it while
    // the table is still being read. A larger cache does not help: the sorter
    // then sorts bigger runs in memory, which costs more than merging small
    // ones from its temporary files.
    m_previousThreads = sqlite3_limit(m_handle, SQLITE_LIMIT_WORKER_THREADS, -1);
    const int threads = std::clamp(QThread::idealThreadCount() - 1, 0, kMostSorterThreads);
    sqlite3_limit(m_handle, SQLITE_LIMIT_WORKER_THREADS, threads);
    if (m_observer)
        sqlite3_progress_handler(m_handle, kStepsPerCall, &IndexBuild::onProgress, this);
    m_sinceReport.start();
}

IndexBuild::~IndexBuild()
{
    if (!m_handle)
        return;
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    sqlite3_limit(m_handle, SQLITE_LIMIT_WORKER_THREADS, m_previousThreads);
}

void IndexBuild::beginIndex(qint64 rows, int columns)
{
    ++m_progress.index;
    // Reading a row for the sorter takes a step per column and about four
    // more; taking it back out and inserting its key about five.
    m_expected = std::max<double>(1, double(rows) * (columns + 9));
    m_counted = 0;
    report(true);
}

void IndexBuild::finish()
{
    m_progress.index = m_progress.indexes;
    m_progress.percent = 100;
    if (m_observer)
        m_observer(m_progress);
}

int IndexBuild::onProgress(void *build)
{
    auto *self = static_cast<IndexBuild *>(build);
    self->m_counted += kStepsPerCall;
    // The first call of each index is told at once: the build is under way.
    self->report(self->m_counted == kStepsPerCall);
    // Never interrupt: the build goes on whatever the observer does.
    return 0;
}

void IndexBuild::report(bool force)
{
    if (!m_observer || (!force && m_sinceReport.elapsed() < kReportMs))
        return;
    m_sinceReport.restart();
    const double done = (m_progress.index - 1 + std::min(0.99, m_counted / m_expected)) / m_progress.indexes;
    m_progress.percent = std::min(99, int(done * 100));
    m_observer(m_progress);
}

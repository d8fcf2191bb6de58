#pragma once

#include "SqlDb.h"

#include <QElapsedTimer>
#include <QSqlDatabase>

struct sqlite3;

// Builds indexes over rows a file already holds as fast as SQLite allows, and
// tells an observer how far it is. While it lives the connection sorts with
// worker threads and calls back every few thousand steps of its statements;
// both are undone when it goes.
//
// The percentage is an estimate from the rows (the highest row id) and the
// steps that scanning a row and inserting its key take; it stops at 99 until
// finish() is called after the commit.
class IndexBuild final
{
public:
    IndexBuild(QSqlDatabase db, SqlDb::UpgradeObserver observer, int indexes);
    ~IndexBuild();
    IndexBuild(const IndexBuild &) = delete;
    IndexBuild &operator=(const IndexBuild &) = delete;

    // Call before each index's statement, with its table's row estimate and
    // the index's column count.
    void beginIndex(qint64 rows, int columns);
    void finish();

private:
    static int onProgress(void *build);
    void report(bool force);

    sqlite3 *m_handle = nullptr;
    SqlDb::UpgradeObserver m_observer;
    SqlDb::UpgradeProgress m_progress;
    QElapsedTimer m_sinceReport;
    // Estimated steps of the current index, and those counted so far.
    double m_expected = 1;
    double m_counted = 0;
    int m_previousThreads = 0;
};

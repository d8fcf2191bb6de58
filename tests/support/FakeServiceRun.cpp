/*
 * Plays a check run by writing results straight into the window's engine items and emitting the
 * service's own signals on its behalf. The service is looked up once, at construction, so the
 * window must already own it by then.
 */
#include "FakeServiceRun.h"

#include "app/MainWindow.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"
#include "model/Keyword.h"
#include "model/KeywordProject.h"

#include <QProgressBar>

FakeServiceRun::FakeServiceRun(MainWindow &window)
    : m_window(window)
    , m_service(window.findChild<KeywordCheckService *>())
{}

QList<EngineItem *> FakeServiceRun::jobs() const
{
    QList<EngineItem *> jobs;
    for (const KeywordProject *project : m_window.projectList()) {
        for (const Keyword *keyword : project->getKeywords())
            jobs += keyword->getEffectiveEngineItems();
    }
    return jobs;
}

void FakeServiceRun::begin(int count)
{
    auto *bar = m_window.findChild<QProgressBar *>(QStringLiteral("progressBarKeyCheck"));
    bar->reset();
    bar->setRange(0, count);
    bar->show();
}

void FakeServiceRun::finish(EngineItem *job, int rank, const QString &time)
{
    // The first ten characters are the date: a result from 2030-01-01 moves to the lup fields when
    // 2030-01-02 comes in, but a second one on 2030-01-01 just replaces it.
    if (job->nupTime.left(10) != time.left(10)) {
        job->lupRank = job->nupRank;
        job->lupUrl = job->nupUrl;
        job->lupTime = job->nupTime;
    }
    job->nupRank = rank;
    job->nupUrl = QLatin1String("http://found.example/") + job->keyword;
    job->nupTime = time;
    job->competitorResults = {QStringLiteral("http://rival.example/( # )3")};
    // Emitted after every field is set, so directly connected slots read the complete result.
    emit m_service->engineItemChanged(job);
    emit m_service->progressValueChanged();
}

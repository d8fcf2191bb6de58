#include "FakeChecker.h"

#include "model/EngineItem.h"
#include "model/RankSchema.h"
#include "platform/Clock.h"

#include <QMutexLocker>

FakeChecker::~FakeChecker()
{
    openAll();
}

void FakeChecker::holdAll()
{
    QMutexLocker lock(&m_mutex);
    m_holding = true;
}

void FakeChecker::letThrough(const QString &keyword)
{
    QMutexLocker lock(&m_mutex);
    m_letThrough.insert(keyword);
    m_changed.wakeAll();
}

void FakeChecker::openAll()
{
    QMutexLocker lock(&m_mutex);
    m_holding = false;
    m_changed.wakeAll();
}

void FakeChecker::setAction(Action action)
{
    QMutexLocker lock(&m_mutex);
    m_action = std::move(action);
}

int FakeChecker::started() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_started.size());
}

int FakeChecker::returned() const
{
    QMutexLocker lock(&m_mutex);
    return m_returned;
}

QStringList FakeChecker::startedKeywords() const
{
    QMutexLocker lock(&m_mutex);
    return m_started;
}

CheckerRegistry::Checker FakeChecker::checker()
{
    return [this](KeywordCheckService &service, EngineItem *job) { check(service, job); };
}

void FakeChecker::check(KeywordCheckService &service, EngineItem *job)
{
    Action action;
    {
        QMutexLocker lock(&m_mutex);
        m_started.append(job->keyword);
        while (m_holding && !m_letThrough.contains(job->keyword))
            m_changed.wait(&m_mutex);
        action = m_action;
    }
    if (action)
        action(service, job);
    job->nupRank = 7;
    job->nupUrl = QLatin1String("http://found.example/") + job->keyword;
    job->nupTime = Clock::now().toString(RankSchema::timeFormat);
    job->competitorResults = QStringList{QStringLiteral("http://rival.example/( # )3")};
    job->pageHtml = QString();
    QMutexLocker lock(&m_mutex);
    ++m_returned;
}

EngineItem *makeJob(QObject *owner, const QString &keyword, const QString &engineName, const QString &area,
                    const QString &profileUrl)
{
    auto *job = new EngineItem(owner);
    job->keyword = keyword;
    job->engineName = engineName;
    job->language = area;
    job->profileUrl = profileUrl;
    job->nupRank = 9;
    job->nupUrl = QStringLiteral("http://site.example/old");
    return job;
}

QList<EngineItem *> makeJobs(QObject *owner, int count, const QString &prefix, const QString &engineName)
{
    QList<EngineItem *> jobs;
    for (int i = 0; i < count; ++i)
        jobs.append(makeJob(owner, prefix + QString::number(i), engineName));
    return jobs;
}

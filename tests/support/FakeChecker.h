#pragma once

#include "check/CheckerRegistry.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

#include <functional>

class EngineItem;
class KeywordCheckService;

// A checker for service tests: it records each job it gets (by keyword),
// runs an optional action of the test, and writes a found result: rank 7, the
// URL "http://found.example/<keyword>", now, one competitor result and an
// emptied page buffer. Jobs can be held inside it until the test lets them
// through; held checks block their pool thread.
class FakeChecker
{
public:
    using Action = std::function<void(KeywordCheckService &service, EngineItem *job)>;

    FakeChecker() = default;
    // Lets every held check go, so no pool thread is left waiting.
    ~FakeChecker();
    FakeChecker(const FakeChecker &) = delete;
    FakeChecker &operator=(const FakeChecker &) = delete;

    // Checks from now on wait until let through.
    void holdAll();
    void letThrough(const QString &keyword);
    // Lets every check through, now and later.
    void openAll();

    // Runs inside every check before its result is written (pool thread).
    void setAction(Action action);

    int started() const;
    int returned() const;
    QStringList startedKeywords() const;

    CheckerRegistry::Checker checker();

private:
    void check(KeywordCheckService &service, EngineItem *job);

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    bool m_holding = false;
    QSet<QString> m_letThrough;
    QStringList m_started;
    int m_returned = 0;
    Action m_action;
};

// A check job as the main window hands it in, with a result of its own that a
// check replaces: rank 9, URL "http://site.example/old".
EngineItem *makeJob(QObject *owner, const QString &keyword, const QString &engineName = QStringLiteral("Google"),
                    const QString &area = QStringLiteral("USA_English"),
                    const QString &profileUrl = QStringLiteral("http://site.example/"));

// Jobs "<prefix>0" to "<prefix><count - 1>".
QList<EngineItem *> makeJobs(QObject *owner, int count, const QString &prefix = QStringLiteral("k"),
                             const QString &engineName = QStringLiteral("Google"));

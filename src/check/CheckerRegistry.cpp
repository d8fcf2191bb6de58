/*
 * Keeps one process-wide table from engine name to checker, filled with the built-in ones on first
 * use. Lookups hand out copies made under the mutex, so a checker runs without holding it and a
 * later install() does not change a table already copied.
 */
#include "CheckerRegistry.h"

#include "check/KeywordCheckService.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

// The engines' own checkers. An engine without one runs no checker: its job
// comes back with only the day roll-over done.
QHash<QString, CheckerRegistry::Checker> builtInCheckers()
{
    using Member = int (KeywordCheckService::*)(EngineItem *);
    // Wraps a member function so that it runs on whichever service is passed at call time; its int
    // result is dropped.
    const auto checker = [](Member member) -> CheckerRegistry::Checker {
        return [member](KeywordCheckService &service, EngineItem *job) { (service.*member)(job); };
    };
    return {
        {QStringLiteral("Google"), checker(&KeywordCheckService::checkGoogle)},
        {QStringLiteral("Bing"), checker(&KeywordCheckService::checkBing)},
        {QStringLiteral("Yahoo"), checker(&KeywordCheckService::checkYahoo)},
        {QStringLiteral("Ask"), checker(&KeywordCheckService::checkAsk)},
        {QStringLiteral("AOL"), checker(&KeywordCheckService::checkAol)},
    };
}

QMutex g_mutex;

// Takes no lock itself: callers hold g_mutex for as long as they use the reference.
QHash<QString, CheckerRegistry::Checker> &table()
{
    static QHash<QString, CheckerRegistry::Checker> checkers = builtInCheckers();
    return checkers;
}

} // namespace

CheckerRegistry::Checker CheckerRegistry::find(const QString &engineName)
{
    QMutexLocker lock(&g_mutex);
    return table().value(engineName);
}

QHash<QString, CheckerRegistry::Checker> CheckerRegistry::all()
{
    QMutexLocker lock(&g_mutex);
    return table();
}

CheckerRegistry::Checker CheckerRegistry::install(const QString &engineName, Checker checker)
{
    QMutexLocker lock(&g_mutex);
    // Taking the entry out first makes an empty checker a plain removal. Passing the returned
    // value back to install() restores the earlier state, even when the name had no checker.
    Checker previous = table().take(engineName);
    if (checker)
        table().insert(engineName, std::move(checker));
    return previous;
}

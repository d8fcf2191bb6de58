#pragma once

#include <QHash>
#include <QString>

#include <functional>

class EngineItem;
class KeywordCheckService;

// Which checker a job runs, by the engine name its EngineItem holds ("Google",
// "Bing", "Yahoo", "Ask", "AOL"; compared exactly). A checker runs on a pool
// thread as an operation of the run's service (for its proxy and run snapshot)
// and writes only the check fields of the job it is handed.
//
// The table is changed on the GUI thread while no run is active; each run
// keeps the table it started with, so workers read it without a lock.
namespace CheckerRegistry {

using Checker = std::function<void(KeywordCheckService &service, EngineItem *job)>;

// The checker of that engine name; empty when it has none.
Checker find(const QString &engineName);

// Every engine name with its checker.
QHash<QString, Checker> all();

// Sets (an empty checker: removes) the checker of an engine name and returns
// the one it had.
Checker install(const QString &engineName, Checker checker);

} // namespace CheckerRegistry

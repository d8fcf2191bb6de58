#pragma once

#include "check/CheckerRegistry.h"

#include <QString>

// Makes a checker the one of an engine name while it lives, then puts back the
// one before. Runs started meanwhile use it.
class InstalledChecker
{
public:
    InstalledChecker(const QString &engineName, CheckerRegistry::Checker checker)
        : m_engineName(engineName)
        , m_previous(CheckerRegistry::install(engineName, std::move(checker)))
    {}
    ~InstalledChecker() { CheckerRegistry::install(m_engineName, m_previous); }
    InstalledChecker(const InstalledChecker &) = delete;
    InstalledChecker &operator=(const InstalledChecker &) = delete;

private:
    QString m_engineName;
    CheckerRegistry::Checker m_previous;
};

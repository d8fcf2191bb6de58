#pragma once

#include <QStringList>

// Records every message the program writes while it lives, debug lines of
// every pollwick area included, so a test can show that a secret never
// reaches the log. Nest none.
class LogCatcher
{
public:
    LogCatcher();
    ~LogCatcher();
    LogCatcher(const LogCatcher &) = delete;
    LogCatcher &operator=(const LogCatcher &) = delete;

    QStringList lines() const;
};

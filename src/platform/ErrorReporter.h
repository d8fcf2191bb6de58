#pragma once

#include <QString>

#include <functional>

// How core code tells the user about a failure without linking widgets. The
// program installs a handler that shows a message box; the default writes a
// warning, so tests and tools never block on a box.
namespace ErrorReporter {

// Notice: the user is told, and the program goes on at once without waiting
// for an answer (nothing may stall an unattended start for it).
// Fatal: the program cannot go on; the box offers only Cancel and the caller
// ends the program after it.
enum class Severity { Information, Notice, Warning, Critical, Fatal };

using Handler = std::function<void(Severity, const QString &title, const QString &text)>;

// Returns the handler that was installed before.
Handler setHandler(Handler handler);
void report(Severity severity, const QString &title, const QString &text);

} // namespace ErrorReporter

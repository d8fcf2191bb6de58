#pragma once

#include <QString>

#include <functional>

// The question put to the user when none of the proxies assigned to a check
// works. The rank service asks it on the GUI thread; the program installs a
// handler that shows a message box with Cancel and Ignore.
namespace ProxyQuestion {

enum class Answer { Cancel, Ignore };

using Handler = std::function<Answer(const QString &title, const QString &text)>;

// Returns the handler that was installed before.
Handler setHandler(Handler handler);

// Without a handler the answer is Cancel: a run does not go on without the
// proxies the user assigned unless the user says so.
Answer ask(const QString &title, const QString &text);

} // namespace ProxyQuestion

#pragma once

#include "check/ProxyQuestion.h"

class QWidget;

// The box that puts the rank service's proxy question to the user: Cancel
// ends the update, Ignore goes on without the proxies. Closing it counts as
// Cancel, and Cancel is the default, so a stray Enter does not send searches
// past the proxies the user chose.
class ProxyQuestionBox final
{
public:
    // Shows the box over the active window and waits for the answer.
    static ProxyQuestion::Answer ask(QWidget *parent, const QString &title, const QString &text);

    // Makes the box the program's answer to the question.
    static void install();
};

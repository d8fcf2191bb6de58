#pragma once

#include <QString>

// What an update in proxy mode shows, instead of starting, while no proxy has an
// area assigned: a warning box with a translated title and this English body.

// The body, HTML, never translated.
const QString &proxyAreaWarningText();
// "Proxy Area Assigned Warning", translated in the context MainWindow.
QString proxyAreaWarningTitle();
// Shows the warning through the error reporter (a modal warning box with one
// OK button in the program) and returns once it is closed.
void showProxyAreaWarning();

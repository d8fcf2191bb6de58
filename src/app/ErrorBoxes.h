#pragma once

#include "platform/ErrorReporter.h"

#include <QString>

// How the program shows what core code reports (ErrorReporter): a message box
// that waits for OK, except for a notice, which appears without stopping
// anything, so a start from the scheduler or the desktop's autostart goes on
// to its start-up update while the box waits to be read.
class ErrorBoxes final
{
public:
    static void show(ErrorReporter::Severity severity, const QString &title, const QString &text);

    // Makes the boxes the program's answer to every report.
    static void install();

    // The object name of a notice's box.
    static constexpr char noticeName[] = "errorBoxesNotice";
};

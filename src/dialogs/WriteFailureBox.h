#pragma once

#include <QString>

class QWidget;

// The warning a command shows when the rank database refused its writes and
// kept none of them: `what` (rich text, names escaped) says what was not
// saved, and the box names the database file.
void showWriteFailure(QWidget *parent, const QString &title, const QString &what);

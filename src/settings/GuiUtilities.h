#pragma once

#include <QString>

#include <functional>

class QDialog;

// Desktop helpers that need the GUI thread.

// Opens a web link with the desktop's browser; only http and https addresses.
bool openUrl(QString text);
// Opens a local file or folder with the desktop's handler.
bool openLocalFile(QString path);
bool openLocalPath(QString path);
// Runs a dialog modally and returns its result; a null dialog is rejected.
int execDialog(QDialog *dialog);
// While a runner is installed, execDialog hands each dialog to it instead of
// running it, so tests can answer dialogs unseen. An empty function removes it.
void setDialogRunner(std::function<int(QDialog *)> runner);

#pragma once

#include <QString>

class QDialog;

// Desktop helpers that need the GUI thread.

// Opens a web link with the desktop's browser; only http and https addresses.
bool openUrl(QString text);
// Opens a local file or folder with the desktop's handler.
bool openLocalFile(QString path);
bool openLocalPath(QString path);
int execDialog(QDialog *dialog);

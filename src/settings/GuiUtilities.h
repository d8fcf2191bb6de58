#pragma once

#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QWidget;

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

// Asks for a file to open with the desktop's file dialog; empty when the user
// cancelled. While a chooser is installed it answers instead, so tests pick
// files unseen; an empty function removes it.
using OpenFileChooser = std::function<QString(const QString &caption, const QString &folder, const QString &filter)>;
QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
void setOpenFileChooser(OpenFileChooser chooser);

// Runs a menu modally at a screen position and returns the chosen action, or
// nullptr when none was chosen.
QAction *execMenu(QMenu *menu, const QPoint &screenPos);
// While a runner is installed, execMenu hands each menu to it instead of
// showing it; the runner answers with the action to choose (or nullptr). An
// empty function removes it.
void setMenuRunner(std::function<QAction *(QMenu *)> runner);

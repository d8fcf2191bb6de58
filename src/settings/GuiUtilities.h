#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;
class QRect;
class QSize;
class QWidget;

// Desktop helpers that need the GUI thread.

// Opens a web link with the desktop's browser; only http and https addresses.
bool openUrl(QString text);
// The text as a web link when it parses strictly as an http or https address
// with a host; an empty URL otherwise. For links taken from pages or files.
QUrl strictWebLink(const QString &text);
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
// The same for a file to save (the desktop's dialog asks before replacing one).
QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);
void setSaveFileChooser(OpenFileChooser chooser);

// Boxes, text inputs and popup menus of the commands and dialogs run through
// the dialog runner above and the menu runner below, so tests answer them
// unseen.

// A message box run through execDialog: the standard button pressed, or
// NoButton when it ended otherwise. Texts with markup are given as rich text
// with every name in them escaped; `format` tells the box how to read the text.
QMessageBox::StandardButton showMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                           QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                           Qt::TextFormat format = Qt::AutoText);
// A name (a profile's address, a keyword, a group, a category) as a message
// box shows it: a part of it too long for a line of the box, with no place
// to break the line, is cut around "…" (as a wrapped ElidedLabel does), so a
// long name never widens the box past the width at which it wraps its text.
// Escape it after, for rich text.
QString boxName(const QString &name);
// A file's path as a message box shows it: the folder whole, for the user to
// know it again or to choose another, and the file name as boxName shows it.
// A part of the folder too long for a line of the box, with no place to
// break the line, is given such places (zero-width spaces), so the folder
// never widens the box either. Escape it after, for rich text.
QString boxPath(const QString &path);
// A folder, or a text that names one (a reason a folder cannot be made), as
// a message box shows it: whole, with such places to break a part too long
// for a line, so it never widens the box. Escape it after, for rich text.
QString boxFolder(const QString &text);
// A one-line text input, run through execDialog, that starts with `text`
// (pass an empty text for an empty field). True when it was accepted; `text`
// then holds what was entered. The label's %1, %2, ... take the names
// (addresses, keywords) as typed: escaped for the format and shortened, as
// ElidedLabel does, rather than widening the box.
bool askText(QWidget *parent, const QString &title, const QString &label, QString *text,
             Qt::TextFormat labelFormat = Qt::PlainText, const QStringList &names = {});
// A choice among `items` (the first one current, not editable), run through
// execDialog. True when it was accepted with an item; `item` then holds it.
// The label takes names as askText's does. A long item never widens the box:
// the closed list shows it shortened around "…", the open list where it is
// wider than the screen.
bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items, QString *item,
             const QStringList &names = {});
// The standard colour dialog, run through execDialog, starting at `initial`;
// an invalid colour when it was not accepted.
QColor askColor(QWidget *parent, const QColor &initial);
// Opens the menu at the screen position and returns the action chosen (it has
// been triggered), or nullptr; while a menu runner is installed, the runner
// chooses instead.
QAction *execMenu(QMenu *menu, const QPoint &globalPos);
void setMenuRunner(std::function<QAction *(QMenu *)> runner);

// Asks for an existing folder with the desktop's folder dialog (folders only,
// symbolic links kept as named); empty when the user cancelled. With
// `toolkitDialog` it is the toolkit's own dialog rather than the platform's.
// While a chooser is installed it answers instead; an empty function removes it.
using FolderChooser = std::function<QString(const QString &caption, const QString &folder)>;
QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder, bool toolkitDialog = false);
void setFolderChooser(FolderChooser chooser);

// The folder an export or report writes into, made when it is missing (see
// Platform::makeUserFolder), just before the first file goes there. When it
// cannot be made, the warning "Invalid Export Folder" names the folder and
// the reason and offers the folder chooser; the folder chosen is made ready
// the same way. Returns the folder to write into, `folder` or the one
// chosen; empty when the user gave up, and nothing is to be written.
QString readyExportFolder(QWidget *parent, const QString &folder);

// Places a top-level window at a position and size stored from pos() and
// size(): as stored where the screens' available areas hold the whole window
// with its frame; otherwise on the screen that holds the most of it, or in
// `fallback` when it lies on no screen, made no larger than that area and
// moved inside it. So a layout stored on a larger screen, or on one that is no
// longer there, never opens partly off the screen.
void placeWindowOnScreen(QWidget *window, const QPoint &pos, const QSize &size, const QRect &fallback);

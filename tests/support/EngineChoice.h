#pragma once

#include <QString>
#include <QStringList>

class DialogNewProject;
class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

// Driving the engine-selection block and the new-profile dialog as a user
// does, for tests and benchmarks.
namespace EngineChoice {

// The leaf of a catalogue entry, or nullptr.
QTreeWidgetItem *leafOf(const QTreeWidget *tree, const QString &entry);
// Checks the leaves of these entries.
void check(const QTreeWidget *tree, const QStringList &entries);
// A choice in a filter list: it becomes current, and the list reports the
// choice even when the entry was current already.
void choose(QComboBox *combo, const QString &text);
// Types the URL and keywords, checks the entries, sets the update box and
// presses OK (unless told not to); the dialog's result.
int fillNewProfile(DialogNewProject *dialog, const QString &url, const QString &keywords, const QStringList &entries,
                   bool updateAtOnce, bool pressOk = true);

} // namespace EngineChoice

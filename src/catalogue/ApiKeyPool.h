#pragma once

#include <QStringList>

// The default key pool of Yahoo's search interface, in the order supplied: the
// setting defaultApiKeyList, one text of keys joined by ",". Empty unless an
// installer or the user fills it; no key ships with the program. The entries
// are secrets: never log or show them. Reads the options object: GUI thread
// (a run's checks read the copy their run took, CheckOptions).
QStringList defaultApiKeyList();
// The same from the setting's text.
QStringList defaultApiKeyList(const QString &joined);

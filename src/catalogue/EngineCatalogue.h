#pragma once

#include <QStringList>

// The 438 catalogue entries, "Engine_Country_Language", in the order the
// engine pickers show them. The ids are keys in rank databases and ".pd" files,
// so they are kept letter for letter, odd country and language names included.
// Built on first use, never changed; any thread may read it.
const QStringList &searchEngineList();

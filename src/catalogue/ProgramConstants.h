#pragma once

#include <QString>
#include <QUrl>

// This build's version and the fixed names of the software update. Built on
// first use and never changed, so any thread may read them; none is translated.

// "3.6.2": the single-instance id, the user agent, the windows that show the
// version and the update check all take this one value.
const QString &programVersion();
// With buildKind(), picks this build's block out of the update file:
// "#" platform "_" kind "{".
const QString &buildPlatform();
const QString &buildKind();
// Relative to the application folder.
const QString &updaterProgramPath();
// Relative to the folder the update files are written to.
const QString &updateScriptFileName();
// The download file of an update entry; %1 is the entry's index.
const QString &updateDownloadName();
// The update file on the update server named by the setting updateServerHost.
QUrl updateFileUrl();

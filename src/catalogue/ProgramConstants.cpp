#include "ProgramConstants.h"

#include "settings/ProgramOptions.h"

const QString &programVersion()
{
    // The project version, so the build and the program never disagree.
    static const QString version = QStringLiteral(POLLWICK_VERSION);
    return version;
}

const QString &buildPlatform()
{
    // Never the Windows block: its entries are Windows installers.
    static const QString platform = QStringLiteral("LINUX");
    return platform;
}

const QString &buildKind()
{
    // Qt comes from the system's shared libraries.
    static const QString kind = QStringLiteral("DYNAMIC");
    return kind;
}

const QString &updaterProgramPath()
{
    static const QString path = QStringLiteral("/bin/Updater.exe");
    return path;
}

const QString &updateScriptFileName()
{
    static const QString name = QStringLiteral("/Pollwick.update");
    return name;
}

const QString &updateDownloadName()
{
    static const QString name = QStringLiteral("/Pollwick.update.%1");
    return name;
}

QUrl updateFileUrl()
{
    // https, so nobody on the way can change what the update check offers.
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setAuthority(ProgramOptions::instance()->getUpdateServerHost(), QUrl::StrictMode);
    url.setPath(QStringLiteral("/updates/Pollwick.update"));
    return url;
}

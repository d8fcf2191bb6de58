#include "Startup.h"

#include "catalogue/ProgramConstants.h"

#include <QFile>

QString Startup::applicationId()
{
    return QStringLiteral("Pollwick ") + programVersion();
}

Startup::Arguments Startup::parseArguments(const QStringList &arguments)
{
    Arguments result;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-nosplash"))
            result.noSplash = true;
        else if (argument == QLatin1String("-forcenewinstance"))
            result.forceNewInstance = true;
        else if (argument == QLatin1String("-debug"))
            result.debug = true;
        else if (argument == QLatin1String("-forceCheckUpdates"))
            continue;
        else
            result.message += argument + QLatin1Char('\n');
    }
    return result;
}

QString Startup::readStyleSheet(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes);
}

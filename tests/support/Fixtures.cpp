/*
 * Reads fixtures whole from the folder compiled in as POLLWICK_CHECK_FIXTURES; text builds on
 * bytes.
 */
#include "Fixtures.h"

#include <QDir>
#include <QFile>

QString Fixtures::folder()
{
    return QStringLiteral(POLLWICK_CHECK_FIXTURES);
}

QString Fixtures::path(const QString &name)
{
    return QDir(folder()).filePath(name);
}

QByteArray Fixtures::bytes(const QString &name)
{
    QFile file(path(name));
    // An unreadable fixture ends the program, so no caller mistakes it for an empty one.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s cannot be read", qPrintable(file.fileName()));
    return file.readAll();
}

QString Fixtures::text(const QString &name)
{
    return QString::fromUtf8(bytes(name));
}

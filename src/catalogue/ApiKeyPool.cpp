#include "ApiKeyPool.h"

#include "settings/ProgramOptions.h"

QStringList defaultApiKeyList()
{
    return defaultApiKeyList(ProgramOptions::instance()->getDefaultApiKeyList());
}

QStringList defaultApiKeyList(const QString &joined)
{
    QStringList keys = joined.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Keys hold no blanks; a hand-edited "a, b" still gives two clean keys.
    for (QString &key : keys)
        key = key.trimmed();
    keys.removeAll(QString());
    return keys;
}

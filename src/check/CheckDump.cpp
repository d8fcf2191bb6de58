#include "CheckDump.h"

#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

bool CheckDump::enabled()
{
    return lcCheckDump().isDebugEnabled();
}

QString CheckDump::redacted(QString text)
{
    const ProgramOptions *options = ProgramOptions::instance();
    QStringList secrets = options->getDefaultApiKeyList().split(QLatin1Char(','), Qt::SkipEmptyParts);
    secrets << options->getGoogleApiKey() << options->getBingApiKey() << options->getYahooApiKey()
            << options->getYahooFallbackAppId();
    for (const QString &secret : std::as_const(secrets)) {
        const QString key = secret.trimmed();
        if (!key.isEmpty())
            text.replace(key, QLatin1String("<key>"));
    }
    return text;
}

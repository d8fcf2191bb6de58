#include "CheckDump.h"

#include "check/CheckOptions.h"
#include "check/KeywordCheckService.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QCoreApplication>
#include <QThread>

bool CheckDump::enabled()
{
    return lcCheckDump().isDebugEnabled();
}

QString CheckDump::redacted(QString text)
{
    // A check's keys are those its run took; the one-off search on the GUI
    // thread uses none, but the options' own are left out all the same.
    QStringList secrets = KeywordCheckService::runOptions().secrets();
    const QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        secrets += CheckOptions::from(*ProgramOptions::instance()).secrets();
    for (const QString &secret : std::as_const(secrets)) {
        const QString key = secret.trimmed();
        if (!key.isEmpty())
            text.replace(key, QLatin1String("<key>"));
    }
    return text;
}

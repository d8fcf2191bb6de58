#include "Http.h"

void Http::setGlobalUserAgent(const QString &userAgent)
{
    // Nothing downloads yet; the downloader keeps the agent once it exists.
    Q_UNUSED(userAgent)
}

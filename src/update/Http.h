#pragma once

#include <QString>

// The HTTP downloader of updates and news.
class Http
{
public:
    // The user agent of every download that sets none of its own.
    static void setGlobalUserAgent(const QString &userAgent);
};

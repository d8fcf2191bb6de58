#include "UrlCatcher.h"

#include <QDesktopServices>

namespace {

const char *const kSchemes[] = {"http", "https", "file", "javascript"};

} // namespace

UrlCatcher::UrlCatcher()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const char *scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

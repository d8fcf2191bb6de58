#include "SiteKey.h"

namespace {

QStringView withoutLeading(QStringView text, QLatin1String prefix)
{
    return text.startsWith(prefix, Qt::CaseInsensitive) ? text.sliced(prefix.size()) : text;
}

} // namespace

QString SiteKey::stripPrefix(const QString &text)
{
    QStringView rest(text);
    const QStringView noHttps = withoutLeading(rest, QLatin1String("https://"));
    rest = noHttps.size() != rest.size() ? noHttps : withoutLeading(rest, QLatin1String("http://"));
    rest = withoutLeading(rest, QLatin1String("www."));
    return rest.size() == text.size() ? text : rest.toString();
}

QString SiteKey::of(const QString &url)
{
    return stripPrefix(url.trimmed().toLower());
}

/*
 * Maps an engine name to its enum value and to its logo, by exact, case-sensitive comparison. The
 * two treat an unknown name differently: the enum falls back to Google, the icon stays empty.
 */
#include "CatalogueLookups.h"

#include "LookupTable.h"

namespace {

const LookupTable::Row kLogos[] = {
    {"Google", ":/engines/google.png"}, {"Caffeine", ":/engines/google.png"}, {"Bing", ":/engines/bing.png"},
    {"Yahoo", ":/engines/yahoo.png"},   {"Ask", ":/engines/ask.png"},         {"AOL", ":/engines/aol.png"},
};

} // namespace

SearchEngine searchEngineFromName(const QString &name)
{
    if (name == QLatin1String("Yahoo"))
        return SearchEngine::Yahoo;
    if (name == QLatin1String("Bing"))
        return SearchEngine::Bing;
    if (name == QLatin1String("Ask"))
        return SearchEngine::Ask;
    if (name == QLatin1String("AOL"))
        return SearchEngine::AOL;
    // "Google" itself, "Caffeine" and unknown names all end here.
    return SearchEngine::Google;
}

QString engineIconPath(const QString &name)
{
    const char *path = LookupTable::find(kLogos, name);
    // The null string marks an unknown name for engineIcon().
    return path ? QString::fromLatin1(path) : QString();
}

QIcon engineIcon(const QString &name)
{
    const QString path = engineIconPath(name);
    return path.isNull() ? QIcon() : QIcon(path);
}

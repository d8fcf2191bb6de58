#include "ChartLines.h"

#include "views/ChartScene.h"
#include "views/KeywordLine.h"

QStringList visibleLineEntries(const ChartScene *scene)
{
    QStringList entries;
    for (const KeywordLine *line : scene->lines()) {
        if (line->isVisible())
            entries.append(line->engineKey());
    }
    entries.sort();
    return entries;
}

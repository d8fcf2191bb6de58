/*
 * Keeps a keyword's result pointers and picks out those its effective entry list names. Both
 * public getters for effective results run through effectiveItems(), which matches a result to an
 * entry by the text engine name, underscore, area; that text must equal the catalogue entry
 * exactly.
 */
#include "Keyword.h"

#include "EffectiveEntries.h"
#include "EngineItem.h"
#include "SqlDb.h"

#include <array>

Keyword::Keyword(QObject *parent)
    : QObject(parent)
{}

// The engine results are not deleted: they belong to their own parent.
Keyword::~Keyword() = default;

void Keyword::setEngines(const QStringList &list)
{
    if (!list.isEmpty())
        engines = list;
}

void Keyword::setSecondList(const QStringList &list)
{
    if (!list.isEmpty())
        secondList = list;
}

QStringList Keyword::getEngineIds() const
{
    static const std::array<QLatin1String, 5> order{QLatin1String("Google"), QLatin1String("Yahoo"),
                                                    QLatin1String("Bing"), QLatin1String("Ask"), QLatin1String("AOL")};
    // One bucket per engine keeps the results' own order within an engine: results on Bing,
    // Google, Bing come out as Google, Bing, Bing.
    std::array<QStringList, 5> buckets;
    for (const EngineItem *item : engineItems) {
        // Results stored without an area were checked on the default market.
        const QString id = item->language.isEmpty() ? QString(item->engineName + QLatin1String("_USA_English"))
                                                    : QString(item->engineName + QLatin1Char('_') + item->language);
        // The part before the first underscore, "Google" in "Google_USA_English".
        const QString engine = id.section(QLatin1Char('_'), 0, 0);
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (engine == order[i]) {
                buckets[i].append(id);
                break;
            }
        }
    }
    QStringList ids;
    for (const QStringList &bucket : buckets)
        ids += bucket;
    return ids;
}

QStringList Keyword::getEngineNames() const
{
    QStringList names;
    names.reserve(engineItems.size());
    for (const EngineItem *item : engineItems)
        names.append(item->engineName);
    return names;
}

void Keyword::setEngineItems(const QList<EngineItem *> &list)
{
    if (!list.isEmpty())
        engineItems = list;
}

void Keyword::addEngineItem(EngineItem *item)
{
    // This compares pointers, so two records of the same entry can both be held.
    if (!engineItems.contains(item))
        engineItems.append(item);
}

QList<EngineItem *> Keyword::getEffectiveEngineItems(EffectiveEntries *entries) const
{
    return effectiveItems(entries, true);
}

QList<EngineItem *> Keyword::getEffectiveRankRows(EffectiveEntries *entries) const
{
    return effectiveItems(entries, false);
}

QList<EngineItem *> Keyword::effectiveItems(EffectiveEntries *entries, bool firstOfEntry) const
{
    QStringList list;
    if (entries) {
        list = entries->of(profileUrl, name);
    } else {
        // Without a shared object the lists are read afresh for this one call, so a loop over many
        // keywords should pass its own.
        EffectiveEntries own(SqlDb::instance());
        list = own.of(profileUrl, name);
    }
    // A repeated entry would bring its results in again, even with firstOfEntry set.
    list.removeDuplicates();

    // Joined once here, since the loops below go through these texts again for each entry.
    QStringList itemEntries;
    itemEntries.reserve(engineItems.size());
    for (const EngineItem *item : engineItems)
        itemEntries.append(item->engineName + QLatin1Char('_') + item->language);
    QList<EngineItem *> items;
    // Entries A, B with results B1, A1, A2 give A1, B1 when firstOfEntry is set and A1, A2, B1
    // when it is not.
    for (const QString &entry : std::as_const(list)) {
        for (qsizetype i = 0; i < engineItems.size(); ++i) {
            if (itemEntries.at(i) != entry)
                continue;
            items.append(engineItems.at(i));
            if (firstOfEntry)
                break;
        }
    }
    return items;
}

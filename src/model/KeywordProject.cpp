/*
 * Keeps a profile's keywords as an ordered list of borrowed pointers and derives two things from
 * it: an index of keywords by their first word, and the position numbers kept in each engine
 * result. Both are snapshots. Adding or removing keywords updates neither, so buildWordHash() and
 * setResultIndices() have to run again after the list changes.
 */
#include "KeywordProject.h"

#include "EffectiveEntries.h"
#include "EngineItem.h"
#include "Keyword.h"
#include "SqlDb.h"

#include <QRegularExpression>

#include <optional>

KeywordProject::KeywordProject(QObject *parent)
    : QObject(parent)
{}

// The keywords are not deleted: they belong to their own parent.
KeywordProject::~KeywordProject() = default;

QStringList KeywordProject::getGroups()
{
    groups.removeDuplicates();
    return groups;
}

void KeywordProject::removeKeywordAt(int index)
{
    if (index >= 0 && index < keywords.size())
        keywords.removeAt(index);
}

void KeywordProject::removeKeywords(const QList<Keyword *> &list)
{
    for (Keyword *keyword : list)
        keywords.removeOne(keyword);
}

void KeywordProject::removeKeywordByName(const QString &name)
{
    keywords.removeIf([&name](const Keyword *keyword) { return keyword->getName() == name; });
}

QStringList KeywordProject::getKeywordNames() const
{
    QStringList names;
    names.reserve(keywords.size());
    for (const Keyword *keyword : keywords)
        names.append(keyword->getName());
    return names;
}

void KeywordProject::buildWordHash()
{
    // Unicode-aware \W, so "café" or "東京" stay one word instead of breaking at
    // every letter outside ASCII.
    static const QRegularExpression nonWord(QStringLiteral("\\W"), QRegularExpression::UseUnicodePropertiesOption);

    groups.clear();
    wordHash.clear();
    for (const QString &name : getKeywordNames()) {
        // The text "blue-green paint" splits into "blue", "green" and "paint", so it is filed
        // under "blue". The groups take one word per keyword, repeats included, until getGroups()
        // thins them.
        const QStringList parts = name.split(nonWord, Qt::SkipEmptyParts);
        // A keyword made only of separators has no first word to group by.
        if (parts.isEmpty())
            continue;
        wordHash.insert(parts.first(), name);
        groups.append(parts.first());
    }
}

void KeywordProject::setResultIndices(int profileIndex, EffectiveEntries *entries) const
{
    std::optional<EffectiveEntries> own;
    if (!entries)
        entries = &own.emplace(SqlDb::instance());
    for (int k = 0; k < keywords.size(); ++k) {
        const Keyword *keyword = keywords.at(k);
        const QList<EngineItem *> all = keyword->getEngineItems();
        // Every result is first marked as not effective, so one that has dropped out since the
        // last call does not keep its old engine index; the loop below then numbers the effective
        // ones from 0.
        for (EngineItem *item : all) {
            item->profileIndex = profileIndex;
            item->keywordIndex = k;
            item->engineIndex = -1;
        }
        const QList<EngineItem *> effective = keyword->getEffectiveEngineItems(entries);
        for (int e = 0; e < effective.size(); ++e)
            effective.at(e)->engineIndex = e;
    }
}

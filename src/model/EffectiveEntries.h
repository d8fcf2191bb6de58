#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class SqlDb;

// The effective catalogue entries of keywords: the profile's entry list, or in
// group engine mode the list of the keyword's group when it has a non-empty
// one. The loader and Keyword::getEffectiveEngineItems agree through this, so
// a loaded result's engine index is its place in the effective list.
//
// One object serves one load: it reads the group engine mode once and each
// profile's and group's entry list once, then keeps them. Make a new one after
// anything changed an entry list or a keyword's group.
class EffectiveEntries final
{
public:
    explicit EffectiveEntries(SqlDb *db);

    QStringList of(const QString &url, const QString &keyword);

private:
    SqlDb *m_db;
    bool m_groupMode;
    QHash<QString, QStringList> m_profiles;
    QHash<QString, QHash<QString, QStringList>> m_groups;
};

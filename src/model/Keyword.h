#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class EffectiveEntries;
class EngineItem;

// One keyword of a profile with its engine results, one per catalogue entry.
// The result list holds plain pointers; the records belong to their parents.
class Keyword final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Keyword)

public:
    explicit Keyword(QObject *parent = nullptr);
    ~Keyword() override;

    QString getName() const { return name; }
    void setName(const QString &value) { name = value; }
    QString getProfileUrl() const { return profileUrl; }
    void setProfileUrl(const QString &value) { profileUrl = value; }
    QString getCreateTime() const { return createTime; }
    void setCreateTime(const QString &value) { createTime = value; }
    // The extra information as the loader read it; commands that change the
    // stored text set it here too, so the tree shows it without a query.
    QString getExtra() const { return extra; }
    void setExtra(const QString &value) { extra = value; }
    QString getInsertTime() const { return insertTime; }
    void setInsertTime(const QString &value) { insertTime = value; }

    // An empty list leaves the current one in place.
    void setEngines(const QStringList &list);
    void setSecondList(const QStringList &list);

    // The catalogue entries of the engine results, Google first, then Yahoo,
    // Bing, Ask and AOL; results of any other engine name are left out.
    QStringList getEngineIds() const;
    QStringList getEngineNames() const;

    QList<EngineItem *> getEngineItems() const { return engineItems; }
    // An empty list leaves the current results in place.
    void setEngineItems(const QList<EngineItem *> &list);
    void clearEngineItems() { engineItems.clear(); }
    void addEngineItem(EngineItem *item);
    void removeEngineItem(EngineItem *item) { engineItems.removeOne(item); }
    // One result per effective catalogue entry, in the entry list's order: of
    // the keyword's results on an entry, the first. An entry listed twice
    // counts once, and a keyword holding two results of one entry (a report's
    // rows of several days) still gives one: a check job, a chart line and a
    // table row per entry, and an engine index that leads back to the result.
    // Reads the rank database; `entries` shares one load's lists.
    QList<EngineItem *> getEffectiveEngineItems(EffectiveEntries *entries = nullptr) const;
    // Every result on an effective entry, in the entry list's order and, within
    // an entry, in the keyword's own order: a report's rows of a period.
    QList<EngineItem *> getEffectiveRankRows(EffectiveEntries *entries = nullptr) const;

private:
    QList<EngineItem *> effectiveItems(EffectiveEntries *entries, bool firstOfEntry) const;

    QString insertTime{QLatin1String("")};
    QString profileUrl{QLatin1String("")};
    QString name{QLatin1String("")};
    QString createTime{QLatin1String("")};
    QString extra;
    QList<EngineItem *> engineItems;
    QStringList engines;
    QStringList secondList;
};

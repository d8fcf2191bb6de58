// Loaders: profiles, keywords and their newest ranks at start-up, and rank
// history for the views and reports. Every record is a child of the owner the
// caller passes; records built only for the loader's own use are freed.
#include "EffectiveEntries.h"
#include "EngineItem.h"
#include "Keyword.h"
#include "KeywordProject.h"
#include "RankSchema.h"
#include "RowStatement.h"
#include "SqlDb.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

using namespace RankSchema;

namespace {

// Column positions of a rank row, looked up by name once per statement.
struct RankColumns
{
    explicit RankColumns(const RowStatement &rows)
        : keyword(rows.column(Engines::keywordId))
        , engineName(rows.column(Engines::engineName))
        , language(rows.column(Engines::language))
        , lupRank(rows.column(Engines::lupRank))
        , lupUrl(rows.column(Engines::lupUrl))
        , lupTime(rows.column(Engines::lupTime))
        , nupRank(rows.column(Engines::nupRank))
        , nupUrl(rows.column(Engines::nupUrl))
        , nupTime(rows.column(Engines::nupTime))
        , profileUrl(rows.column(Engines::proUrl))
        , note(rows.column(Engines::note))
        , compe(rows.column(Engines::compe))
    {}

    int keyword;
    int engineName;
    int language;
    int lupRank;
    int lupUrl;
    int lupTime;
    int nupRank;
    int nupUrl;
    int nupTime;
    int profileUrl;
    int note;
    int compe;
};

// The head of a statement that reads rank rows for records: the columns a
// record takes, by name, and the competitor results only where they are used.
QString rankRowsOf(bool withCompetitors)
{
    return withCompetitors ? QStringLiteral("SELECT keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                                            "nup_rank, nup_url, nup_time, pro_url, note, compe FROM engines")
                           : QStringLiteral("SELECT keyword_id, engine_name, language, lup_rank, lup_url, lup_time, "
                                            "nup_rank, nup_url, nup_time, pro_url, note FROM engines");
}

// One record per row. Texts that repeat from row to row (keyword, engine,
// area, profile and result URLs, and times: a row's earlier check is another
// row's check) share one buffer per read; a note shares the buffer of the
// row before when it repeats it.
EngineItem *makeItem(RowStatement &rows, const RankColumns &columns, QObject *owner, bool withCompetitors)
{
    auto *item = new EngineItem(QString(), owner);
    item->keyword = rows.sharedText(columns.keyword);
    item->engineName = rows.sharedText(columns.engineName);
    item->language = rows.sharedText(columns.language);
    item->lupRank = rows.integer(columns.lupRank);
    item->lupUrl = rows.sharedText(columns.lupUrl);
    item->lupTime = rows.sharedText(columns.lupTime);
    item->nupRank = rows.integer(columns.nupRank);
    item->nupUrl = rows.sharedText(columns.nupUrl);
    item->nupTime = rows.sharedText(columns.nupTime);
    item->profileUrl = rows.sharedText(columns.profileUrl);
    item->note = rows.repeatedText(columns.note);
    if (withCompetitors)
        item->competitorResults = rows.text(columns.compe).split(QLatin1Char(','), Qt::SkipEmptyParts);
    return item;
}

// Row id last, so rows with equal keys keep the order of their creation.
QString keywordOrder(bool byCreation)
{
    if (byCreation)
        return QStringLiteral("create_time, id");
    if (ProgramOptions::instance()->getSortProfileListBy() == 2)
        return QStringLiteral("sort_id, id");
    return QStringLiteral("keyword_name, id");
}

bool byCreationTime()
{
    return ProgramOptions::instance()->getSortKeywordsBy() == 0;
}

void separatorLine()
{
    qCDebug(lcDb).noquote() << QString(78, QLatin1Char('_'));
}

} // namespace

QList<EngineItem *> SqlDb::readRankRows(RowStatement &rows, QObject *owner, bool withCompetitors)
{
    QList<EngineItem *> items;
    const RankColumns columns(rows);
    while (rows.next())
        items.append(makeItem(rows, columns, owner, withCompetitors));
    return items;
}

QList<Keyword *> SqlDb::readKeywords(QSqlQuery &query, QObject *owner)
{
    QList<Keyword *> keywords;
    const QSqlRecord record = query.record();
    const int urlIndex = record.indexOf(Keywords::proId);
    const int timeIndex = record.indexOf(Keywords::createTime);
    const int nameIndex = record.indexOf(Keywords::keywordName);
    const int extraIndex = record.indexOf(Keywords::extra);
    // Files of older versions can hold a keyword twice: the first row makes it.
    QSet<QPair<QString, QString>> seen;
    while (query.next()) {
        const QString url = query.value(urlIndex).toString();
        const QString name = query.value(nameIndex).toString();
        if (seen.contains({url, name}))
            continue;
        seen.insert({url, name});
        auto *keyword = new Keyword(owner);
        keyword->setProfileUrl(url);
        keyword->setCreateTime(query.value(timeIndex).toString());
        keyword->setName(name);
        keyword->setExtra(query.value(extraIndex).toString());
        keywords.append(keyword);
    }
    return keywords;
}

QList<KeywordProject *> SqlDb::getAllProjects(QObject *owner)
{
    QString statement;
    switch (ProgramOptions::instance()->getSortProfileListBy()) {
    case 1:
        statement = QStringLiteral("SELECT * FROM projects ORDER BY pro_url, id");
        break;
    case 2:
        statement = QStringLiteral("SELECT * FROM projects ORDER BY sort_id, id");
        break;
    default:
        statement = QStringLiteral("SELECT * FROM projects ORDER BY id");
        break;
    }
    QList<KeywordProject *> projects;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!exec(query, statement))
        return projects;
    const QSqlRecord record = query.record();
    const int urlIndex = record.indexOf(Projects::proUrl);
    const int timeIndex = record.indexOf(Projects::createTime);
    const int countIndex = record.indexOf(Projects::keywordCount);
    QSet<QString> seen;
    while (query.next()) {
        const QString url = query.value(urlIndex).toString();
        if (seen.contains(url))
            continue;
        seen.insert(url);
        auto *project = new KeywordProject(owner);
        project->setUrl(url);
        project->setCreateTime(query.value(timeIndex).toString());
        project->setKeywordCount(query.value(countIndex).toInt());
        projects.append(project);
    }
    return projects;
}

QList<Keyword *> SqlDb::loadAllKeywords(QObject *owner)
{
    QList<Keyword *> keywords;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The order clause is one of the program's own texts.
    if (exec(query, QLatin1String("SELECT * FROM keywords ORDER BY ") + keywordOrder(byCreationTime())))
        keywords = readKeywords(query, owner);
    separatorLine();
    return keywords;
}

QList<Keyword *> SqlDb::loadProfileKeywords(const QString &url, QObject *owner)
{
    QList<Keyword *> keywords;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (exec(query, QLatin1String("SELECT * FROM keywords WHERE pro_id = ? ORDER BY ") + keywordOrder(byCreationTime()),
             {url}))
        keywords = readKeywords(query, owner);
    separatorLine();
    return keywords;
}

QList<Keyword *> SqlDb::loadKeywords(const QString &url, int profileIndex, QObject *owner)
{
    QList<Keyword *> keywords;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // This loader keeps the text or customised order whatever sortKeywordsBy says.
        if (!exec(query, QLatin1String("SELECT * FROM keywords WHERE pro_id=? ORDER BY ") + keywordOrder(false), {url}))
            return keywords;
        keywords = readKeywords(query, owner);
    }
    QStringList names;
    names.reserve(keywords.size());
    for (const Keyword *keyword : std::as_const(keywords))
        names.append(keyword->getName());
    ReadSession session(this);
    const QList<QList<EngineItem *>> results = getProfileEngineItems(url, profileIndex, names, owner);
    for (qsizetype i = 0; i < keywords.size(); ++i)
        keywords.at(i)->setEngineItems(results.at(i));
    return keywords;
}

QList<EngineItem *> SqlDb::getKeywordEngineItems(const QString &url, int profileIndex, const QString &keyword,
                                                 int keywordIndex, QObject *owner, EffectiveEntries *entries)
{
    QStringList list;
    if (entries) {
        list = entries->of(url, keyword);
    } else {
        EffectiveEntries own(this);
        list = own.of(url, keyword);
    }
    // Each entry once, so every result has its own engine index.
    list.removeDuplicates();
    if (list.isEmpty())
        return {};
    return engineItemsOf(url, profileIndex, keyword, keywordIndex, list, newestRowsOfKeyword(url, keyword, list, owner),
                         owner);
}

QList<EngineItem *> SqlDb::newestRowsOfKeyword(const QString &url, const QString &keyword, const QStringList &list,
                                               QObject *owner)
{
    QHash<QString, int> positions;
    positions.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        positions.insert(list.at(i), int(i));
    QList<EngineItem *> newest(list.size(), nullptr);
    // Newest first (rows made before the first check have an empty time and
    // come last); reading stops once every entry has its row, so a long
    // history is not read at every start. The order is newIndex2's own, so
    // rows stream without a sort; within one entry it is newest time, then
    // highest row id.
    RowRun run = runRows(rankRowsOf(true) +
                             QLatin1String(" WHERE +pro_url=? AND keyword_id=? ORDER BY "
                                           "nup_time DESC, engine_name DESC, language DESC, pro_url DESC, id DESC"),
                         {url, keyword});
    if (!run)
        return newest;
    RowStatement &rows = run.rows();
    const RankColumns columns(rows);
    qsizetype missing = list.size();
    while (missing > 0 && rows.next()) {
        const QString entry =
            rows.sharedText(columns.engineName) + QLatin1Char('_') + rows.sharedText(columns.language);
        const int position = positions.value(entry, -1);
        if (position < 0 || newest.at(position))
            continue;
        newest[position] = makeItem(rows, columns, owner, true);
        --missing;
    }
    return newest;
}

QList<EngineItem *> SqlDb::engineItemsOf(const QString &url, int profileIndex, const QString &keyword, int keywordIndex,
                                         const QStringList &list, const QList<EngineItem *> &newest, QObject *owner)
{
    // The clock only for a fresh item: most keywords have a row on every entry.
    QString now;
    const QString empty(QLatin1String(""));
    QList<EngineItem *> items;
    items.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        EngineItem *item = newest.at(i);
        if (!item) {
            if (now.isNull())
                now = Clock::now().toString(timeFormat);
            // Exists only in memory until its first check is saved.
            item = new EngineItem(now, owner);
            item->keyword = keyword;
            item->engineName = entryEngine(list.at(i));
            item->language = entryArea(list.at(i));
            item->lupUrl = empty;
            item->nupUrl = empty;
            item->lupTime = empty;
            item->note = empty;
            item->nupTime = now;
            item->profileUrl = url;
        }
        item->profileIndex = profileIndex;
        item->keywordIndex = keywordIndex;
        item->engineIndex = int(i);
        items.append(item);
    }
    return items;
}

namespace {

// The newest row of one keyword on one entry found so far, and its place in
// the per-keyword statement's order: newest time, then engine name, area and
// row id, each the highest first.
struct NewestRow
{
    EngineItem *item = nullptr;
    qint64 id = 0;
};

// Texts as SQLite orders them: NULL first, then by their UTF-8 bytes.
int compareStored(const QString &a, const QString &b)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    const QByteArray left = a.toUtf8();
    const QByteArray right = b.toUtf8();
    return left < right ? -1 : (right < left ? 1 : 0);
}

bool comesBefore(const NewestRow &a, const NewestRow &b)
{
    if (const int time = compareStored(a.item->nupTime, b.item->nupTime))
        return time > 0;
    if (const int engine = compareStored(a.item->engineName, b.item->engineName))
        return engine > 0;
    if (const int area = compareStored(a.item->language, b.item->language))
        return area > 0;
    return a.id > b.id;
}

// The engine names and areas whose rows make an entry: a row's entry is its
// engine name, "_" and its area, so "Google_USA_English" is made by rows of
// ("Google", "USA_English") and of ("Google_USA", "English"); an empty part
// is also made by NULL.
QList<QPair<QVariant, QVariant>> rowKeysOf(const QString &entry)
{
    QList<QPair<QVariant, QVariant>> keys;
    for (qsizetype at = entry.indexOf(QLatin1Char('_')); at >= 0; at = entry.indexOf(QLatin1Char('_'), at + 1)) {
        QVariantList engines{entry.left(at)};
        QVariantList areas{entry.mid(at + 1)};
        if (entry.left(at).isEmpty())
            engines.append(QVariant(QMetaType::fromType<QString>()));
        if (entry.mid(at + 1).isEmpty())
            areas.append(QVariant(QMetaType::fromType<QString>()));
        for (const QVariant &engine : std::as_const(engines)) {
            for (const QVariant &area : std::as_const(areas))
                keys.append({engine, area});
        }
    }
    return keys;
}

} // namespace

QList<QList<EngineItem *>> SqlDb::getProfileEngineItems(const QString &url, int profileIndex,
                                                        const QStringList &keywords, QObject *owner,
                                                        EffectiveEntries *entries)
{
    std::unique_ptr<EffectiveEntries> own;
    if (!entries) {
        own = std::make_unique<EffectiveEntries>(this);
        entries = own.get();
    }
    // Each keyword's entries, each once; the keywords that need each entry.
    QList<QStringList> lists;
    lists.reserve(keywords.size());
    QHash<QString, QSet<QString>> needed;
    QSet<QString> names;
    names.reserve(keywords.size());
    qsizetype pairs = 0;
    for (const QString &keyword : keywords) {
        QStringList list = entries->of(url, keyword);
        list.removeDuplicates();
        lists.append(list);
        if (names.contains(keyword))
            continue;
        names.insert(keyword);
        pairs += list.size();
        for (const QString &entry : std::as_const(list)) {
            QSet<QString> &wanted = needed[entry];
            if (wanted.isEmpty())
                wanted.reserve(keywords.size());
            wanted.insert(keyword);
        }
    }

    // Per entry, the profile's rows newest first through the profile index,
    // until each keyword has met its newest row: after a run that is the
    // run's own rows, at the end of the table. A keyword checked long ago (or
    // never) would make the read long: past a bound it is read alone, as one
    // keyword is.
    using Key = QPair<QString, QString>; // keyword, entry
    QHash<Key, NewestRow> newest;
    newest.reserve(pairs);
    QHash<QString, QStringList> readAlone; // keyword: its entries to read alone
    for (auto need = needed.cbegin(); need != needed.cend(); ++need) {
        const QString &entry = need.key();
        const QSet<QString> &wanted = need.value();
        for (const auto &[engine, area] : rowKeysOf(entry)) {
            QHash<QString, NewestRow> found;
            found.reserve(wanted.size());
            QSet<QString> uncertain;
            {
                RowRun run = runRows(QStringLiteral("SELECT keyword_id, engine_name, language, lup_rank, lup_url, "
                                                    "lup_time, nup_rank, nup_url, nup_time, pro_url, note, compe, id "
                                                    "FROM engines WHERE pro_url=? AND engine_name IS ? AND "
                                                    "language IS ? ORDER BY nup_time DESC"),
                                     {url, engine, area});
                if (!run) {
                    uncertain = wanted;
                } else {
                    RowStatement &rows = run.rows();
                    const RankColumns columns(rows);
                    const int idColumn = rows.column(Engines::id);
                    const qsizetype bound = 4 * wanted.size() + 64;
                    qsizetype read = 0;
                    qsizetype missing = wanted.size();
                    // Once every keyword has its row, rows of that row's time
                    // may still hold a twin with a higher id.
                    QString lastTime;
                    while (rows.next()) {
                        const QString time = missing == 0 || read >= bound ? rows.text(columns.nupTime) : QString();
                        if (missing == 0 && time != lastTime)
                            break;
                        if (missing > 0 && read >= bound) {
                            for (const QString &keyword : wanted) {
                                const auto at = found.constFind(keyword);
                                if (at == found.cend() || at->item->nupTime == time)
                                    uncertain.insert(keyword);
                            }
                            break;
                        }
                        ++read;
                        const QString keyword = rows.text(columns.keyword);
                        const auto known = wanted.constFind(keyword);
                        if (known == wanted.cend())
                            continue;
                        const auto at = found.find(keyword);
                        if (at == found.end()) {
                            EngineItem *item = makeItem(rows, columns, owner, true);
                            item->keyword = *known;
                            found.insert(*known, {item, rows.integer64(idColumn)});
                            if (--missing == 0)
                                lastTime = item->nupTime;
                            continue;
                        }
                        const qint64 id = rows.integer64(idColumn);
                        if (id > at->id && at->item->nupTime == rows.text(columns.nupTime)) {
                            delete at->item;
                            *at = {makeItem(rows, columns, owner, true), id};
                            at->item->keyword = *known;
                        }
                    }
                }
            }
            for (const QString &keyword : std::as_const(uncertain)) {
                readAlone[keyword].append(entry);
                if (NewestRow row = found.take(keyword); row.item)
                    delete row.item;
            }
            for (auto row = found.cbegin(); row != found.cend(); ++row) {
                NewestRow &best = newest[{row.key(), entry}];
                if (!best.item || comesBefore(row.value(), best)) {
                    delete best.item;
                    best = row.value();
                } else {
                    delete row.value().item;
                }
            }
        }
    }
    for (auto alone = readAlone.cbegin(); alone != readAlone.cend(); ++alone) {
        QStringList list = alone.value();
        list.removeDuplicates();
        const QList<EngineItem *> rows = newestRowsOfKeyword(url, alone.key(), list, owner);
        for (qsizetype i = 0; i < list.size(); ++i) {
            NewestRow &best = newest[{alone.key(), list.at(i)}];
            delete best.item;
            best = {rows.at(i), 0};
        }
    }

    QList<QList<EngineItem *>> results;
    results.reserve(keywords.size());
    QSet<QString> done;
    for (qsizetype k = 0; k < keywords.size(); ++k) {
        const QString &keyword = keywords.at(k);
        const QStringList &list = lists.at(k);
        if (list.isEmpty()) {
            results.append(QList<EngineItem *>());
        } else if (done.contains(keyword)) {
            // A keyword listed twice: its results are read again.
            results.append(engineItemsOf(url, profileIndex, keyword, int(k), list,
                                         newestRowsOfKeyword(url, keyword, list, owner), owner));
        } else {
            done.insert(keyword);
            QList<EngineItem *> rows;
            rows.reserve(list.size());
            for (const QString &entry : list)
                rows.append(newest.value({keyword, entry}).item);
            results.append(engineItemsOf(url, profileIndex, keyword, int(k), list, rows, owner));
        }
    }
    return results;
}

QList<EngineItem *> SqlDb::getEngineRecordsInRange(const QString &url, const QString &from, const QString &to,
                                                   const QString &engineId, QObject *owner)
{
    const RowRun run =
        runRows(rankRowsOf(false) + QLatin1String(" WHERE pro_url=? AND nup_time>=? AND nup_time<=? AND engine_name=? "
                                                  "AND language=? ORDER BY keyword_id ASC, id"),
                {url, from, to, entryEngine(engineId), entryArea(engineId)});
    return run ? readRankRows(run.rows(), owner, false) : QList<EngineItem *>();
}

QStringList SqlDb::getEntryKeywordsInRange(const QString &url, const QString &from, const QString &to,
                                           const QString &engineId)
{
    QStringList keywords;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!exec(query,
              QStringLiteral("SELECT DISTINCT keyword_id FROM engines WHERE pro_url=? AND nup_time>=? AND "
                             "nup_time<=? AND engine_name=? AND language=? ORDER BY keyword_id ASC"),
              {url, from, to, entryEngine(engineId), entryArea(engineId)}))
        return keywords;
    const int keywordIndex = query.record().indexOf(Engines::keywordId);
    while (query.next())
        keywords.append(query.value(keywordIndex).toString());
    return keywords;
}

QList<EngineItem *> SqlDb::getKeywordEntryRecordsInRange(const QString &url, const QString &keyword,
                                                         const QString &from, const QString &to,
                                                         const QString &engineId, QObject *owner)
{
    // Kept prepared: asked once per keyword of the entry.
    const RowRun run = runRows(rankRowsOf(false) + QLatin1String(" WHERE +pro_url=? AND keyword_id=? AND "
                                                                 "nup_time>=? AND nup_time<=? AND +engine_name=? AND "
                                                                 "+language=? ORDER BY id"),
                               {url, keyword, from, to, entryEngine(engineId), entryArea(engineId)});
    return run ? readRankRows(run.rows(), owner, false) : QList<EngineItem *>();
}

QList<EngineItem *> SqlDb::getKeywordRecordsInRange(const QString &url, const QString &keyword, const QString &from,
                                                    const QString &to, QObject *owner)
{
    // Kept prepared: the keyword loaders ask once per keyword of a profile.
    const RowRun run =
        runRows(rankRowsOf(true) + QLatin1String(" WHERE +pro_url=? AND keyword_id=? AND "
                                                 "nup_time>=? AND nup_time<=? ORDER BY nup_time ASC, id ASC"),
                {url, keyword, from, to});
    return run ? readRankRows(run.rows(), owner, true) : QList<EngineItem *>();
}

QList<EngineItem *> SqlDb::getProfileRecords(const QString &url, QObject *owner)
{
    // The newest keyword count times entry count rows, whatever their entry;
    // those of an entry the profile no longer lists give no record.
    const qsizetype keywords = getKeywordNames(url).size();
    const QStringList entries = getProfileEngines(url);
    const qsizetype limit = keywords * entries.size();
    QList<EngineItem *> items;
    if (limit == 0)
        return items;
    const RowRun run = runRows(
        rankRowsOf(false) + QLatin1String(" WHERE pro_url=? ORDER BY nup_time DESC, id DESC LIMIT ?"), {url, limit});
    if (!run)
        return items;
    RowStatement &rows = run.rows();
    const RankColumns columns(rows);
    while (rows.next()) {
        const QString entry =
            rows.sharedText(columns.engineName) + QLatin1Char('_') + rows.sharedText(columns.language);
        if (entries.contains(entry))
            items.append(makeItem(rows, columns, owner, false));
    }
    return items;
}

QList<EngineItem *> SqlDb::getAllRecords(QObject *owner)
{
    const RowRun run = runRows(rankRowsOf(false) + QLatin1String(" ORDER BY id DESC"), {});
    return run ? readRankRows(run.rows(), owner, false) : QList<EngineItem *>();
}

QList<EngineItem *> SqlDb::groupUnderKeywords(const QList<EngineItem *> &items, const QList<Keyword *> &keywords)
{
    // By hash, not by a walk of all rows for each keyword. Rows of one keyword
    // mostly share the buffers of its texts, so the buffers find its group
    // before the texts are hashed and compared. Rows are counted per group
    // and then put in place, in the order read, with no list per group.
    QHash<QPair<QString, QString>, int> byKeyword;
    QHash<QPair<const QChar *, const QChar *>, int> byBuffers;
    QList<int> groupOf(items.size());
    QList<qsizetype> counts;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const EngineItem *item = items.at(i);
        int &group = byBuffers[{item->profileUrl.constData(), item->keyword.constData()}];
        if (group == 0) {
            int &known = byKeyword[{item->profileUrl, item->keyword}];
            if (known == 0) {
                counts.append(0);
                known = int(counts.size());
            }
            group = known;
        }
        groupOf[i] = group - 1;
        ++counts[group - 1];
    }
    // Each group's place in the result, in keyword order; rows whose keyword
    // is gone have none and are not returned.
    QList<qsizetype> places(counts.size(), -1);
    qsizetype size = 0;
    for (const Keyword *keyword : keywords) {
        if (const int group = byKeyword.take({keyword->getProfileUrl(), keyword->getName()})) {
            places[group - 1] = size;
            size += counts.at(group - 1);
        }
    }
    QList<EngineItem *> grouped(size);
    for (qsizetype i = 0; i < items.size(); ++i) {
        qsizetype &place = places[groupOf.at(i)];
        if (place < 0)
            delete items.at(i);
        else
            grouped[place++] = items.at(i);
    }
    return grouped;
}

QList<EngineItem *> SqlDb::getAllRecordsInRange(const QString &from, const QString &to, QObject *owner)
{
    // The grouping decides the order of the result, whatever the profile
    // order; within a keyword rows go by time, the time index's own order.
    QList<EngineItem *> items;
    {
        const RowRun run = runRows(
            rankRowsOf(false) + QLatin1String(" WHERE nup_time>=? AND nup_time<=? ORDER BY nup_time, id"), {from, to});
        if (!run)
            return {};
        items = readRankRows(run.rows(), owner, false);
    }
    QObject keywordOwner;
    return groupUnderKeywords(items, loadAllKeywords(&keywordOwner));
}

QList<EngineItem *> SqlDb::getProfileRecordsInRange(const QString &url, const QString &from, const QString &to,
                                                    QObject *owner)
{
    QList<EngineItem *> items;
    {
        const RowRun run = runRows(rankRowsOf(true) + QLatin1String(" WHERE pro_url=? AND nup_time>=? AND "
                                                                    "nup_time<=? ORDER BY keyword_id ASC, id"),
                                   {url, from, to});
        if (!run)
            return {};
        items = readRankRows(run.rows(), owner, true);
    }
    QObject keywordOwner;
    return groupUnderKeywords(items, loadProfileKeywords(url, &keywordOwner));
}

QList<Keyword *> SqlDb::keywordsWithRecords(const QString &statement, const QString &url, const QString &from,
                                            const QString &to, QObject *owner)
{
    QList<Keyword *> keywords;
    {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!exec(query, statement, {url}))
            return keywords;
        const QSqlRecord record = query.record();
        const int timeIndex = record.indexOf(Keywords::createTime);
        const int nameIndex = record.indexOf(Keywords::keywordName);
        QSet<QString> seen;
        while (query.next()) {
            const QString name = query.value(nameIndex).toString();
            if (seen.contains(name))
                continue;
            seen.insert(name);
            auto *keyword = new Keyword(owner);
            keyword->setProfileUrl(url);
            keyword->setCreateTime(query.value(timeIndex).toString());
            keyword->setName(name);
            keywords.append(keyword);
        }
    }
    ReadSession session(this);
    for (Keyword *keyword : std::as_const(keywords))
        keyword->setEngineItems(getKeywordRecordsInRange(url, keyword->getName(), from, to, owner));
    return keywords;
}

QList<Keyword *> SqlDb::loadKeywordsWithRecords(const QString &url, const QString &from, const QString &to,
                                                QObject *owner)
{
    return keywordsWithRecords(QLatin1String("SELECT * FROM keywords WHERE pro_id=? ORDER BY ") +
                                   keywordOrder(byCreationTime()),
                               url, from, to, owner);
}

QList<Keyword *> SqlDb::loadKeywordsWithRecordsInRange(const QString &url, const QString &from, const QString &to,
                                                       QObject *owner)
{
    return keywordsWithRecords(QLatin1String("SELECT * FROM keywords WHERE pro_id=? ORDER BY ") +
                                   keywordOrder(byCreationTime()),
                               url, from, to, owner);
}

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
// row's check) share one buffer per read; notes are each row's own.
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
    item->note = rows.text(columns.note);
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
    ReadSession session(this);
    EffectiveEntries entries(this);
    for (qsizetype i = 0; i < keywords.size(); ++i) {
        Keyword *keyword = keywords.at(i);
        keyword->setEngineItems(getKeywordEngineItems(url, profileIndex, keyword->getName(), int(i), owner, &entries));
    }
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
    QList<EngineItem *> items;
    if (list.isEmpty())
        return items;

    QHash<QString, int> positions;
    positions.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        positions.insert(list.at(i), int(i));
    QList<EngineItem *> newest(list.size(), nullptr);
    {
        // Newest first (rows made before the first check have an empty time
        // and come last); reading stops once every entry has its row, so a long
        // history is not read at every start. The order is newIndex2's own, so
        // rows stream without a sort; within one entry it is newest time, then
        // highest row id.
        RowRun run = runRows(rankRowsOf(true) +
                                 QLatin1String(" WHERE +pro_url=? AND keyword_id=? ORDER BY "
                                               "nup_time DESC, engine_name DESC, language DESC, pro_url DESC, id DESC"),
                             {url, keyword});
        if (run) {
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
        }
    }

    const QString now = Clock::now().toString(timeFormat);
    const QString empty(QLatin1String(""));
    items.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        EngineItem *item = newest.at(i);
        if (!item) {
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
    // By hash, not by a walk of all rows for each keyword.
    QHash<QPair<QString, QString>, QList<EngineItem *>> byKeyword;
    for (EngineItem *item : items)
        byKeyword[{item->profileUrl, item->keyword}].append(item);
    QList<EngineItem *> grouped;
    grouped.reserve(items.size());
    for (const Keyword *keyword : keywords)
        grouped.append(byKeyword.take({keyword->getProfileUrl(), keyword->getName()}));
    // Rows whose keyword is gone are not returned.
    for (const QList<EngineItem *> &orphans : std::as_const(byKeyword))
        qDeleteAll(orphans);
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

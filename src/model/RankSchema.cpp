#include "RankSchema.h"

namespace RankSchema {

namespace {
constexpr QLatin1String kKey("INTEGER PRIMARY KEY AUTOINCREMENT");
constexpr QLatin1String kClockFormat("hh:mm:ss");
} // namespace

bool readTime(const QString &text, QDate *day, QTime *time)
{
    // Read digit by digit: loaders and reports read one time per rank row,
    // and the general date parser costs more than the rest of a row.
    static constexpr char layout[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != 19)
        return false;
    int fields[6] = {};
    int field = 0;
    for (int i = 0; i < 19; ++i) {
        const char16_t c = text.at(i).unicode();
        if (layout[i] != 'd') {
            if (c != char16_t(layout[i]))
                return false;
            ++field;
        } else if (c < u'0' || c > u'9') {
            return false;
        } else {
            fields[field] = fields[field] * 10 + (c - u'0');
        }
    }
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime clock(fields[3], fields[4], fields[5]);
    if (!date.isValid() || !clock.isValid())
        return false;
    if (day)
        *day = date;
    if (time)
        *time = clock;
    return true;
}

QString writeTime(const QDate &day, const QTime &time)
{
    return day.toString(dayFormat) + QLatin1Char(' ') + time.toString(kClockFormat);
}

const std::vector<TableDef> &tables()
{
    static const std::vector<TableDef> list{
        {Projects::table,
         {{Projects::id, kKey},
          {Projects::proUrl, QLatin1String("VARCHAR(100) NOT NULL")},
          {Projects::createTime, QLatin1String("VARCHAR(20)")},
          {Projects::keywordCount, QLatin1String("INTEGER")}}},
        {Keywords::table,
         {{Keywords::id, kKey},
          {Keywords::proId, QLatin1String("VARCHAR(100) NOT NULL")},
          {Keywords::createTime, QLatin1String("VARCHAR(20)")},
          {Keywords::keywordName, QLatin1String("VARCHAR(50) NOT NULL")}}},
        {Engines::table,
         {{Engines::id, kKey},
          {Engines::keywordId, QLatin1String("VARCHAR(100) NOT NULL")},
          {Engines::engineName, QLatin1String("VARCHAR(10)")},
          {Engines::language, QLatin1String("VARCHAR(20)")},
          {Engines::lupRank, QLatin1String("INTEGER")},
          {Engines::lupUrl, QLatin1String("VARCHAR(100)")},
          {Engines::lupTime, QLatin1String("VARCHAR(20)")},
          {Engines::nupRank, QLatin1String("INTEGER")},
          {Engines::nupUrl, QLatin1String("VARCHAR(100)")},
          {Engines::nupTime, QLatin1String("VARCHAR(20) NOT NULL")},
          {Engines::proUrl, QLatin1String("VARCHAR(100)")}}},
        {Proxy::table,
         {{Proxy::id, kKey},
          {Proxy::address, QLatin1String("VARCHAR(20) NOT NULL")},
          {Proxy::port, QLatin1String("INTEGER")},
          {Proxy::country, QLatin1String("VARCHAR(50)")},
          {Proxy::status, QLatin1String("VARCHAR(10)")},
          {Proxy::type, QLatin1String("VARCHAR(10)")},
          {Proxy::method, QLatin1String("VARCHAR(10)")}}},
        {Note::table,
         {{Note::id, kKey},
          {Note::createDate, QLatin1String("VARCHAR(20) NOT NULL")},
          {Note::content, QLatin1String("TEXT")},
          {Note::proUrl, QLatin1String("VARCHAR(100) NOT NULL")}}},
        {Category::table, {{Category::id, kKey}, {Category::category, QLatin1String("TEXT NOT NULL")}}},
        {Groups::table,
         {{Groups::id, kKey},
          {Groups::groupName, QLatin1String("TEXT NOT NULL")},
          {Groups::proUrl, QLatin1String("TEXT")},
          {Groups::engines, QLatin1String("TEXT")},
          {Groups::url, QLatin1String("TEXT")},
          {Groups::color, QLatin1String("TEXT")}}},
    };
    return list;
}

const std::vector<AddedColumn> &addedColumns()
{
    static const std::vector<AddedColumn> list{
        {Projects::table, {Projects::groupname, QLatin1String("TEXT")}},
        {Keywords::table, {Keywords::groupname, QLatin1String("VARCHAR(50)")}},
        {Projects::table, {Projects::color, QLatin1String("TEXT")}},
        {Proxy::table, {Proxy::username, QLatin1String("VARCHAR(50)")}},
        {Proxy::table, {Proxy::password, QLatin1String("VARCHAR(50)")}},
        {Proxy::table, {Proxy::engines, QLatin1String("TEXT")}},
        {Projects::table, {Projects::engines, QLatin1String("TEXT")}},
        {Projects::table, {Projects::category, QLatin1String("TEXT")}},
        {Engines::table, {Engines::note, QLatin1String("TEXT")}},
        {Projects::table, {Projects::extra, QLatin1String("TEXT")}},
        {Keywords::table, {Keywords::extra, QLatin1String("TEXT")}},
        {Projects::table, {Projects::sortId, QLatin1String("INTEGER")}},
        {Keywords::table, {Keywords::sortId, QLatin1String("INTEGER")}},
        {Projects::table, {Projects::compe, QLatin1String("TEXT")}},
        {Engines::table, {Engines::compe, QLatin1String("TEXT")}},
    };
    return list;
}

const QStringList &droppedIndexes()
{
    static const QStringList list{QStringLiteral("engine_index"), QStringLiteral("newIndex")};
    return list;
}

const std::vector<IndexDef> &uniqueIndexes()
{
    static const std::vector<IndexDef> list{
        {QLatin1String("project_index"), Projects::table, QLatin1String("pro_url")},
        {QLatin1String("keyword_index"), Keywords::table, QLatin1String("pro_id, keyword_name")},
        {QLatin1String("newIndex2"), Engines::table,
         QLatin1String("keyword_id, nup_time, engine_name, language, pro_url")},
    };
    return list;
}

const std::vector<IndexDef> &lookupIndexes()
{
    // A profile's rows by catalogue entry and time, with the rank, so that the
    // chart's and the reports' period questions read this index alone instead
    // of every row of the table; and all rows by time, for the exports of a
    // period. Lookups by keyword use newIndex2.
    static const std::vector<IndexDef> list{
        {QLatin1String("engine_profile_index"), Engines::table,
         QLatin1String("pro_url, engine_name, language, nup_time, nup_rank"), false},
        {QLatin1String("engine_time_index"), Engines::table, QLatin1String("nup_time"), false},
    };
    return list;
}

QString createTableStatement(const TableDef &table)
{
    QStringList columns;
    for (const ColumnDef &column : table.columns)
        columns.append(column.name + QLatin1Char(' ') + column.declaration);
    return QLatin1String("CREATE TABLE IF NOT EXISTS ") + table.name + QLatin1Char('(') +
           columns.join(QLatin1String(", ")) + QLatin1Char(')');
}

QString addColumnStatement(const AddedColumn &added)
{
    return QLatin1String("ALTER TABLE ") + added.table + QLatin1String(" ADD ") + added.column.name + QLatin1Char(' ') +
           added.column.declaration;
}

QString createIndexStatement(const IndexDef &index)
{
    return QLatin1String(index.unique ? "CREATE UNIQUE INDEX IF NOT EXISTS " : "CREATE INDEX IF NOT EXISTS ") +
           index.name + QLatin1String(" ON ") + index.table + QLatin1Char('(') + index.columns + QLatin1Char(')');
}

QStringList columns(QLatin1String table)
{
    QStringList names;
    for (const TableDef &def : tables()) {
        if (def.name != table)
            continue;
        for (const ColumnDef &column : def.columns)
            names.append(column.name);
        for (const AddedColumn &added : addedColumns()) {
            if (added.table == table)
                names.append(added.column.name);
        }
    }
    return names;
}

} // namespace RankSchema

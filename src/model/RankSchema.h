#pragma once

#include <QDate>
#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QTime>

#include <vector>

// The rank database's layout, stated once: table and column names, the tables
// as first created, the columns later versions added (in the order they were
// added), and the indexes. SqlDb brings any file up to this layout at every
// start; the profile-data reader takes its allowed tables and columns from here.
namespace RankSchema {

// Times are stored as text so that range conditions compare text.
inline constexpr QLatin1String timeFormat("yyyy-MM-dd hh:mm:ss");
inline constexpr QLatin1String profileTimeFormat("yyyy-MM-dd(hh:mm:ss)");
inline constexpr QLatin1String dayFormat("yyyy-MM-dd");

// Reads a stored "yyyy-MM-dd hh:mm:ss" time as the calendar day and clock time
// written in it, with no time zone involved: a time that a daylight-saving
// change skipped still reads, and day arithmetic keeps the clock time.
// False (and nothing set) for any other text.
bool readTime(const QString &text, QDate *day, QTime *time = nullptr);
QString writeTime(const QDate &day, const QTime &time);

namespace Projects {
inline constexpr QLatin1String table("projects");
inline constexpr QLatin1String id("id");
inline constexpr QLatin1String proUrl("pro_url");
inline constexpr QLatin1String createTime("create_time");
inline constexpr QLatin1String keywordCount("keyword_count");
inline constexpr QLatin1String groupname("groupname");
inline constexpr QLatin1String color("color");
inline constexpr QLatin1String engines("engines");
inline constexpr QLatin1String category("category");
inline constexpr QLatin1String extra("extra");
inline constexpr QLatin1String sortId("sort_id");
inline constexpr QLatin1String compe("compe");
} // namespace Projects

namespace Keywords {
inline constexpr QLatin1String table("keywords");
inline constexpr QLatin1String id("id");
inline constexpr QLatin1String proId("pro_id");
inline constexpr QLatin1String createTime("create_time");
inline constexpr QLatin1String keywordName("keyword_name");
inline constexpr QLatin1String groupname("groupname");
inline constexpr QLatin1String extra("extra");
inline constexpr QLatin1String sortId("sort_id");
} // namespace Keywords

namespace Engines {
inline constexpr QLatin1String table("engines");
inline constexpr QLatin1String id("id");
inline constexpr QLatin1String keywordId("keyword_id");
inline constexpr QLatin1String engineName("engine_name");
inline constexpr QLatin1String language("language");
inline constexpr QLatin1String lupRank("lup_rank");
inline constexpr QLatin1String lupUrl("lup_url");
inline constexpr QLatin1String lupTime("lup_time");
inline constexpr QLatin1String nupRank("nup_rank");
inline constexpr QLatin1String nupUrl("nup_url");
inline constexpr QLatin1String nupTime("nup_time");
inline constexpr QLatin1String proUrl("pro_url");
inline constexpr QLatin1String note("note");
inline constexpr QLatin1String compe("compe");
} // namespace Engines

namespace Proxy {
inline constexpr QLatin1String table("proxy");
inline constexpr QLatin1String id("id");
inline constexpr QLatin1String address("address");
inline constexpr QLatin1String port("port");
inline constexpr QLatin1String country("country");
inline constexpr QLatin1String status("status");
inline constexpr QLatin1String type("type");
inline constexpr QLatin1String method("method");
inline constexpr QLatin1String username("username");
inline constexpr QLatin1String password("password");
inline constexpr QLatin1String engines("engines");
} // namespace Proxy

namespace Note {
inline constexpr QLatin1String table("note");
inline constexpr QLatin1String id("id");
inline constexpr QLatin1String createDate("create_date");
inline constexpr QLatin1String content("content");
inline constexpr QLatin1String proUrl("pro_url");
} // namespace Note

namespace Category {
inline constexpr QLatin1String table("category");
inline constexpr QLatin1String id("id");
inline constexpr QLatin1String category("category");
} // namespace Category

namespace Groups {
inline constexpr QLatin1String table("groups");
inline constexpr QLatin1String id("id");
inline constexpr QLatin1String groupName("group_name");
inline constexpr QLatin1String proUrl("pro_url");
inline constexpr QLatin1String engines("engines");
inline constexpr QLatin1String url("url");
inline constexpr QLatin1String color("color");
} // namespace Groups

struct ColumnDef
{
    QLatin1String name;
    QLatin1String declaration;
};

struct TableDef
{
    QLatin1String name;
    std::vector<ColumnDef> columns; // as the table is first created, id first
};

// A column that a later version added to an existing table.
struct AddedColumn
{
    QLatin1String table;
    ColumnDef column;
};

struct IndexDef
{
    QLatin1String name;
    QLatin1String table;
    QLatin1String columns; // comma-separated, as in the CREATE INDEX statement
    bool unique = true;
};

const std::vector<TableDef> &tables();
// In the order older versions added them; the order fixes the column positions
// of a file created by this version.
const std::vector<AddedColumn> &addedColumns();
// Indexes of older files that the current unique indexes replace.
const QStringList &droppedIndexes();
const std::vector<IndexDef> &uniqueIndexes();
// Indexes that only speed up reads; older versions open a file that has them
// as before.
const std::vector<IndexDef> &lookupIndexes();

QString createTableStatement(const TableDef &table);
QString addColumnStatement(const AddedColumn &added);
QString createIndexStatement(const IndexDef &index);

// Every column of the table in the order of a file created by this version,
// id first; empty for a name that is not one of the seven tables.
QStringList columns(QLatin1String table);

} // namespace RankSchema

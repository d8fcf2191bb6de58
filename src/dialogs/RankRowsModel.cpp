#include "RankRowsModel.h"

#include "model/HistoryTextOrder.h"
#include "model/RankSchema.h"
#include "model/RowStatement.h"
#include "model/SqlDb.h"

#include <sqlite3.h>

#include <QByteArrayView>
#include <QScopeGuard>
#include <QStringView>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace {

namespace Engines = RankSchema::Engines;

// The shown columns, in order.
constexpr std::array<QLatin1String, 7> kShown{Engines::nupTime,    Engines::proUrl,   Engines::keywordId,
                                              Engines::engineName, Engines::language, Engines::nupRank,
                                              Engines::nupUrl};
constexpr int kRankColumn = 5;

// Rows read by their ids in one statement.
constexpr int kRowsById = 500;
// Places a cursor's read asks for at least.
constexpr int kFewestPlaces = 2;
// A cursor reads the places of about this many batches at a time, so that
// an entry's part of the index is read in few visits; its reads grow to that
// at most this many times larger each, so no one batch reads them all.
constexpr qint64 kBatchesAhead = 64;
constexpr qint64 kGrowth = 4;

// A rank that is not stored sorts before every rank, as NULL does.
constexpr qint64 kNoRank = std::numeric_limits<qint64>::min() + 1;

sqlite3 *connection()
{
    SqlDb *db = SqlDb::existingInstance();
    return db ? RowStatement::handleOf(db->database()) : nullptr;
}

QString shownColumns()
{
    QString columns;
    for (const QLatin1String column : kShown)
        columns += column + QStringLiteral(", ");
    return columns + Engines::id;
}

QString selectFrom()
{
    return QStringLiteral("SELECT ") + shownColumns() + QStringLiteral(" FROM engines WHERE ");
}

// Compares as SQLite orders values of mixed kinds: NULL, numbers, texts (in
// the column's order), blobs.
int kindOf(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double:
        return 1;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 2;
    }
}

int compareNumbers(const QVariant &left, const QVariant &right)
{
    if (left.metaType().id() == QMetaType::Double || right.metaType().id() == QMetaType::Double) {
        const double a = left.toDouble();
        const double b = right.toDouble();
        return a < b ? -1 : (b < a ? 1 : 0);
    }
    const qint64 a = left.toLongLong();
    const qint64 b = right.toLongLong();
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareKeys(int column, const QVariant &left, const QVariant &right)
{
    const int leftKind = kindOf(left);
    const int rightKind = kindOf(right);
    if (leftKind != rightKind)
        return leftKind < rightKind ? -1 : 1;
    switch (leftKind) {
    case 1:
        return compareNumbers(left, right);
    case 2:
        return HistoryTextOrder::compare(column, left.toString(), right.toString());
    case 3:
        return left.toByteArray().compare(right.toByteArray());
    default:
        return 0;
    }
}

// Stored times sort as their texts. The usual "yyyy-MM-dd hh:mm:ss" is packed
// into the number yyyyMMddhhmmss, which sorts the same, so that the times of
// a long history are kept and compared with no string each; -1 for any other
// text.
int charAt(QByteArrayView text, int i)
{
    return text[i];
}
int charAt(QStringView text, int i)
{
    return text[i].unicode();
}
template<typename Text> qint64 packedTime(Text text)
{
    static constexpr char kShape[] = "0000-00-00 00:00:00";
    constexpr int kLength = int(sizeof(kShape)) - 1;
    if (text.size() != kLength)
        return -1;
    qint64 packed = 0;
    for (int i = 0; i < kLength; ++i) {
        const int c = charAt(text, i);
        if (kShape[i] != '0') {
            if (c != kShape[i])
                return -1;
        } else if (c < '0' || c > '9') {
            return -1;
        } else {
            packed = packed * 10 + (c - '0');
        }
    }
    return packed;
}

// The greatest usual time whose text is not above `text`, packed; -1 when
// every usual time's text is above it. A usual time is below the text
// exactly when it is not above this one.
qint64 usualFloor(QStringView text)
{
    static constexpr char kShape[] = "0000-00-00 00:00:00";
    constexpr int kLength = int(sizeof(kShape)) - 1;
    // The packed time of a start, and after it the highest of each digit.
    const auto highest = [](qint64 packed, int from) {
        for (int i = from; i < kLength; ++i) {
            if (kShape[i] == '0')
                packed = packed * 10 + 9;
        }
        return packed;
    };
    qint64 packed = 0;
    // The highest usual time below the text found so far: one digit lower
    // where the text has a digit above 0.
    qint64 lower = -1;
    for (int i = 0; i < kLength; ++i) {
        // A start of usual times is below all of them.
        if (i >= text.size())
            return lower;
        const int c = text[i].unicode();
        if (kShape[i] == '0') {
            if (c > '9')
                return highest(packed * 10 + 9, i + 1);
            if (c < '0')
                return lower;
            if (c > '0')
                lower = highest(packed * 10 + (c - '0' - 1), i + 1);
            packed = packed * 10 + (c - '0');
        } else if (c != kShape[i]) {
            return c > kShape[i] ? highest(packed, i + 1) : lower;
        }
    }
    // A usual time followed by more.
    return packed;
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QList<RankRowsModel::Row> RankRowsModel::readRows(RowStatement &rows, QList<StoredValue> *times)
{
    static_assert(kShown.size() == kColumns);
    std::array<int, kColumns> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = rows.column(kShown[i]);
    const int idColumn = rows.column(Engines::id);
    QList<Row> read;
    Row row;
    // Read to the statement's end, which ends its read.
    while (rows.next()) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            row.cells[i] = rows.sharedValue(columns[i]);
        row.id = rows.integer64(idColumn);
        read.append(row);
        if (times)
            times->append(rows.stored(columns[kTimeColumn]));
    }
    return read;
}

QList<RankRowsModel::Row> RankRowsModel::take(QList<Row> rows)
{
    QList<Row> batch;
    for (Row &row : rows) {
        // A save may have moved a row read before below the place reached.
        if (!m_read.contains(row.id)) {
            m_read.insert(row.id);
            batch.append(std::move(row));
        }
    }
    return batch;
}

RankRowsModel::RankRowsModel(const QString &condition, const QVariantList &values, bool whole, QObject *parent,
                             bool byEntry)
    : QAbstractTableModel(parent)
    , m_condition(condition)
    , m_values(values)
    , m_whole(whole)
    , m_byEntry(byEntry)
{
    m_startVersion = dataVersion();
    m_rows = nextBatch(whole ? -1 : kBatchRows);
}

RankRowsModel::~RankRowsModel() = default;

int RankRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RankRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant RankRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= kColumns ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_rows.at(index.row()).cells.at(std::size_t(index.column()));
}

QVariant RankRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void RankRowsModel::setHeaders(const QStringList &headers)
{
    m_headers = headers;
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

bool RankRowsModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void RankRowsModel::fetchMore(const QModelIndex &parent)
{
    // A batch of rows all shown before adds nothing the view could ask on from.
    const qsizetype shown = m_rows.size();
    while (canFetchMore(parent) && m_rows.size() == shown)
        readOn(kBatchRows);
}

void RankRowsModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kColumns) {
        column = -1;
        order = Qt::AscendingOrder;
    }
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    m_read.clear();
    m_batches = 0;
    m_moved = false;
    m_order.clear();
    m_order.shrink_to_fit();
    m_next = 0;
    m_orderValues.clear();
    m_orderTimes.clear();
    m_orderTimeFloors.clear();
    // Entries the rows have gained since are read again.
    m_cursors.clear();
    m_heads.clear();
    m_started = false;
    m_taken = 0;
    m_startVersion = dataVersion();
    if (!byTime())
        readOrder();
    m_rows = nextBatch(m_whole ? -1 : kBatchRows);
    endResetModel();
}

QVariant RankRowsModel::keyOf(const QVariant &cell) const
{
    if (!cell.isNull())
        return cell;
    return m_sortColumn == kRankColumn ? QVariant(kNoRank) : QVariant(QString(QLatin1String("")));
}

QString RankRowsModel::order() const
{
    // Rows of one time go by row id, the newest saved first: every row has
    // one place in the order, and a batch goes on right below the last read.
    if (m_sortColumn == kTimeColumn && m_sortOrder == Qt::AscendingOrder)
        return QStringLiteral("nup_time ASC, id ASC");
    return QStringLiteral("nup_time DESC, id DESC");
}

bool RankRowsModel::before(const Key &left, const Key &right) const
{
    int order = left.time.compare(right.time);
    if (order == 0)
        order = left.id < right.id ? -1 : (right.id < left.id ? 1 : 0);
    return ascending() ? order < 0 : order > 0;
}

bool RankRowsModel::less(const Row &left, const Row &right) const
{
    // No time sorts before every time, as SQLite puts NULL.
    const QVariant &leftTime = left.cells[kTimeColumn];
    const QVariant &rightTime = right.cells[kTimeColumn];
    const int time = leftTime.isNull() || rightTime.isNull()
                         ? int(rightTime.isNull()) - int(leftTime.isNull())
                         : QString::compare(leftTime.toString(), rightTime.toString());
    if (m_sortColumn == kTimeColumn && m_sortOrder == Qt::AscendingOrder)
        return time != 0 ? time < 0 : left.id < right.id;
    if (m_sortColumn > kTimeColumn) {
        const std::size_t column = std::size_t(m_sortColumn);
        const int key = compareKeys(m_sortColumn, keyOf(left.cells[column]), keyOf(right.cells[column]));
        if (key != 0)
            return m_sortOrder == Qt::AscendingOrder ? key < 0 : key > 0;
    }
    return time != 0 ? time > 0 : left.id > right.id;
}

QList<RankRowsModel::Row> RankRowsModel::nextBatch(int limit)
{
    if (!byTime())
        return orderedBatch(limit);
    if (limit < 0)
        return wholeBatch();
    return keyBatch(limit);
}

QList<RankRowsModel::Row> RankRowsModel::wholeBatch()
{
    RowStatement rows(connection(), selectFrom() + QStringLiteral("(") + m_condition + QStringLiteral(") ORDER BY ") +
                                        order());
    m_atEnd = true;
    if (!rows.bind(m_values))
        return {};
    ++m_batches;
    return take(readRows(rows));
}

quint32 RankRowsModel::dataVersion()
{
    // Changed by every write to the file, on this connection or another.
    unsigned int version = 0;
    sqlite3 *db = connection();
    if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return 0;
    return version;
}

RowStatement &RankRowsModel::statement(const QString &text)
{
    std::unique_ptr<RowStatement> &prepared = m_statements[text];
    if (!prepared)
        prepared = std::make_unique<RowStatement>(connection(), text);
    return *prepared;
}

bool RankRowsModel::readEntries(std::vector<std::pair<StoredValue, StoredValue>> *entries)
{
    // A profile has a few entries among its many rows: each is found by a
    // seek of the profile index past the one before, in the index's order
    // (NULL first, as "IS NOT NULL" steps over it): the engine's next area,
    // else the next engine. One seek past both as a row value would step
    // through every row of the entry before. The values are bound as they
    // are stored, so an area in bytes of another encoding, or NULL beside
    // '', is an entry of its own and finds its rows.
    const QString head =
        QStringLiteral("SELECT engine_name, language FROM engines WHERE (") + m_condition + QStringLiteral(")");
    const auto after = [](const StoredValue &value, const char *column) -> QString {
        return QLatin1String(column) + (value.isNull() ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" > ?"));
    };
    const auto first = [&](const QString &condition, const QString &order, const QVariantList &values) {
        RowStatement &seek = statement(head + condition + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1"));
        std::optional<std::pair<StoredValue, StoredValue>> found;
        if (seek.bind(values) && seek.next())
            found.emplace(seek.stored(0), seek.stored(1));
        seek.reset();
        return found;
    };
    std::optional<std::pair<StoredValue, StoredValue>> entry =
        first(QString(), QStringLiteral("engine_name, language"), m_values);
    while (entry) {
        const auto &[engine, area] = *entry;
        // Each seek steps past the entry before; one that did not would not end.
        if (!entries->empty()) {
            const int engineOrder = engine.compare(entries->back().first);
            if (engineOrder < 0 || (engineOrder == 0 && area.compare(entries->back().second) <= 0))
                return false;
        }
        entries->push_back(*entry);
        QVariantList values = m_values;
        values << QVariant::fromValue(engine);
        if (!area.isNull())
            values << QVariant::fromValue(area);
        const StoredValue engineRead = engine;
        entry = first(QStringLiteral(" AND engine_name IS ? AND ") + after(area, "language"), QStringLiteral("language"),
                      values);
        if (entry)
            continue;
        values = m_values;
        if (!engineRead.isNull())
            values << QVariant::fromValue(engineRead);
        entry = first(QStringLiteral(" AND ") + after(engineRead, "engine_name"),
                      QStringLiteral("engine_name, language"), values);
    }
    return true;
}

void RankRowsModel::startCursors(int limit)
{
    m_started = true;
    m_cursors.clear();
    m_heads.clear();
    std::vector<std::pair<StoredValue, StoredValue>> entries;
    if (m_byEntry && readEntries(&entries)) {
        // Enough places of each entry for a batch when its rows lie evenly
        // among the others'; later reads follow what the batches take.
        const int size = std::clamp(limit / std::max<int>(1, int(entries.size())) + 1, kFewestPlaces, limit);
        m_cursors.reserve(entries.size());
        for (auto &[engine, area] : entries) {
            Cursor cursor;
            cursor.terms = QStringLiteral(" AND engine_name IS ? AND language IS ?");
            cursor.values = {QVariant::fromValue(engine), QVariant::fromValue(area)};
            cursor.withoutTime = ascending() && timesMayBeMissing();
            readKeys(cursor, size);
            // An entry the index holds whose rows its own values do not find:
            // the selection is read as one, in its order all the same.
            if (cursor.keys.empty()) {
                m_cursors.clear();
                break;
            }
            m_cursors.push_back(std::move(cursor));
        }
    }
    if (m_cursors.empty()) {
        Cursor whole;
        whole.withoutTime = ascending() && timesMayBeMissing();
        readKeys(whole, limit);
        m_cursors.push_back(std::move(whole));
    }
    for (std::size_t i = 0; i < m_cursors.size(); ++i) {
        if (!m_cursors[i].keys.empty())
            m_heads.push_back(i);
    }
    std::make_heap(m_heads.begin(), m_heads.end(), [this](std::size_t left, std::size_t right) {
        return before(m_cursors[right].keys.front(), m_cursors[left].keys.front());
    });
}

bool RankRowsModel::timesMayBeMissing()
{
    if (!m_timesMayBeMissing) {
        m_timesMayBeMissing = true;
        RowStatement columns(connection(), QStringLiteral("SELECT \"notnull\" FROM pragma_table_info('engines') WHERE "
                                                          "name = 'nup_time'"));
        if (columns.bind({}) && columns.next())
            m_timesMayBeMissing = columns.integer(0) == 0;
        columns.reset();
    }
    return *m_timesMayBeMissing;
}

void RankRowsModel::readKeys(Cursor &cursor, int size)
{
    if (size <= 0) {
        // The places of the last read lasted while the batches took this many.
        const qint64 taken = std::max<qint64>(1, m_taken - cursor.readAt);
        const qint64 wanted = kBatchesAhead * kBatchRows * cursor.size / taken;
        size = int(std::clamp<qint64>(std::min(wanted, kGrowth * cursor.size), kFewestPlaces, kBatchRows));
    }
    cursor.size = size;
    cursor.readAt = m_taken;
    // A row without a time sorts before every time, as SQLite puts NULL, and
    // no comparison with a time holds for it: those rows are a part of their
    // own, before the others or after them.
    const std::size_t before = cursor.keys.size();
    while (!cursor.done && cursor.keys.size() == before) {
        if (readPlaces(cursor, size))
            continue;
        cursor.last.reset();
        if (cursor.withoutTime == ascending()) {
            cursor.withoutTime = !cursor.withoutTime;
            if (cursor.withoutTime && !timesMayBeMissing())
                cursor.done = true;
        } else {
            cursor.done = true;
        }
    }
}

bool RankRowsModel::readPlaces(Cursor &cursor, int size)
{
    const bool up = ascending();
    // The forms of a cursor's statements: its rows without a time; its
    // other rows, from the first or from the last read; and the rows of one
    // time.
    enum Form { WithoutTime, FirstTime, Time, OneTime };
    const auto places = [&](Form form) -> RowStatement & {
        RowStatement *&prepared = cursor.statements[std::size_t(form)];
        if (!prepared) {
            const QLatin1String after = up ? QLatin1String(" > ?") : QLatin1String(" < ?");
            const QLatin1String direction = up ? QLatin1String(" ASC") : QLatin1String(" DESC");
            QString text = QStringLiteral("SELECT nup_time, id FROM engines WHERE (") + m_condition +
                           QStringLiteral(")") + cursor.terms;
            switch (form) {
            case WithoutTime:
                text += QStringLiteral(" AND nup_time IS NULL");
                break;
            case FirstTime:
            case Time:
                text += (form == Time ? QStringLiteral(" AND nup_time") + after
                                      : QStringLiteral(" AND nup_time IS NOT NULL")) +
                        QStringLiteral(" ORDER BY nup_time") + direction + QStringLiteral(" LIMIT ?");
                break;
            case OneTime:
                text += QStringLiteral(" AND nup_time = ?");
                break;
            }
            prepared = &statement(text);
        }
        return *prepared;
    };
    const auto read = [](RowStatement &statement, std::vector<Key> *keys) {
        while (statement.next())
            keys->push_back(Key{statement.stored(0), statement.integer64(1)});
    };
    const QVariantList values = m_values + cursor.values;
    std::vector<Key> keys;
    // Whether the part may hold more than was read.
    bool more = false;
    if (cursor.withoutTime) {
        // Read whole, as the rows of one time are, along the part's own index:
        // in id order along another they would pass over every other
        // profile's rows without a time.
        RowStatement &statement = places(WithoutTime);
        if (!statement.bind(values))
            return false;
        read(statement, &keys);
    } else {
        // Along the index in time order alone, which needs no sort; rows of
        // one time lie there by rank, and are put in id order here. A time's
        // rows are read whole, so the next read goes on past that time. One
        // place more than asked tells whether the last time's rows go on past
        // the limit.
        RowStatement &statement = places(cursor.last ? Time : FirstTime);
        if (!statement.bind(cursor.last ? values + QVariantList{QVariant::fromValue(cursor.last->time), size + 1}
                                        : values + QVariantList{size + 1}))
            return false;
        read(statement, &keys);
        more = keys.size() > std::size_t(size);
        if (more) {
            const StoredValue last = keys.back().time;
            while (!keys.empty() && keys.back().time.compare(last) == 0)
                keys.pop_back();
            if (keys.empty()) {
                RowStatement &time = places(OneTime);
                if (time.bind(values + QVariantList{QVariant::fromValue(last)}))
                    read(time, &keys);
            }
        }
    }
    for (auto first = keys.begin(); first != keys.end();) {
        const auto end =
            std::find_if(first, keys.end(), [&](const Key &key) { return key.time.compare(first->time) != 0; });
        std::sort(first, end,
                  [up](const Key &left, const Key &right) { return up ? left.id < right.id : left.id > right.id; });
        first = end;
    }
    if (!keys.empty())
        cursor.last = keys.back();
    for (Key &key : keys)
        cursor.keys.push_back(std::move(key));
    // A read of fewer places than asked ended its part.
    return more;
}

QList<RankRowsModel::Row> RankRowsModel::keyBatch(int limit)
{
    // A batch runs many short statements: one read of the file serves them
    // all, rather than one each, and ends with the batch.
    RowStatement &read = statement(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (read.bind({}))
        read.next();
    const auto endRead = qScopeGuard([&read] { read.reset(); });
    if (!m_started)
        startCursors(limit);
    // The top of the heap is the cursor whose next place comes first.
    const auto later = [this](std::size_t left, std::size_t right) {
        return before(m_cursors[right].keys.front(), m_cursors[left].keys.front());
    };
    std::vector<Key> keys;
    keys.reserve(std::size_t(limit));
    while (keys.size() < std::size_t(limit) && !m_heads.empty()) {
        std::pop_heap(m_heads.begin(), m_heads.end(), later);
        Cursor &cursor = m_cursors[m_heads.back()];
        keys.push_back(std::move(cursor.keys.front()));
        cursor.keys.pop_front();
        ++m_taken;
        // Read again only where places were taken, so the end is known.
        if (cursor.keys.empty() && !cursor.done)
            readKeys(cursor);
        if (cursor.keys.empty())
            m_heads.pop_back();
        else
            std::push_heap(m_heads.begin(), m_heads.end(), later);
    }
    ++m_batches;
    m_atEnd = m_heads.empty();

    QList<qint64> ids;
    ids.reserve(qsizetype(keys.size()));
    for (const Key &key : keys)
        ids.append(key.id);
    QHash<qint64, StoredValue> times;
    const QHash<qint64, Row> rows = rowsById(ids, &times);
    QList<Row> batch;
    batch.reserve(qsizetype(keys.size()));
    for (const Key &key : keys) {
        const auto found = rows.constFind(key.id);
        // Deleted, or saved again with another time since its place was read:
        // the read at the end puts it at its place now.
        if (found == rows.cend() || times.value(key.id) != key.time) {
            m_moved = true;
            continue;
        }
        // A save may have moved a row read before below the place reached.
        if (m_read.contains(key.id))
            continue;
        m_read.insert(key.id);
        batch.append(*found);
    }
    return batch;
}

void RankRowsModel::readOrder()
{
    const std::size_t column = std::size_t(m_sortColumn);
    RowStatement rows(connection(), QStringLiteral("SELECT id, nup_time, ") + kShown[column] +
                                        QStringLiteral(" FROM engines WHERE (") + m_condition + QStringLiteral(")"));
    if (!rows.bind(m_values))
        return;
    // Each distinct value is kept once: a history repeats its few keywords,
    // entries and ranks in row after row.
    QHash<qint64, qint32> numbers;
    QHash<QByteArray, qint32> asciiTexts;
    QHash<QString, qint32> texts;
    const auto added = [this](const QVariant &value) {
        m_orderValues.append(value);
        return qint32(m_orderValues.size() - 1);
    };
    const auto numberIndex = [&](qint64 number) {
        const auto found = numbers.constFind(number);
        return found != numbers.cend() ? *found : *numbers.insert(number, added(number));
    };
    const auto valueIndex = [&]() {
        qint64 number = 0;
        QByteArrayView bytes;
        if (rows.storedInteger(2, &number))
            return numberIndex(number);
        if (rows.asciiText(2, &bytes)) {
            const auto found = asciiTexts.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            if (found != asciiTexts.cend())
                return *found;
            return *asciiTexts.insert(bytes.toByteArray(), added(QString::fromLatin1(bytes)));
        }
        const QVariant value = keyOf(rows.sharedValue(2));
        if (value.metaType().id() == QMetaType::LongLong)
            return numberIndex(value.toLongLong());
        if (kindOf(value) == 2) {
            const auto found = texts.constFind(value.toString());
            if (found != texts.cend())
                return *found;
            return *texts.insert(value.toString(), added(value));
        }
        // Another kind of value, seldom stored in these columns.
        for (qsizetype i = 0; i < m_orderValues.size(); ++i) {
            if (m_orderValues.at(i).metaType() == value.metaType() && m_orderValues.at(i) == value)
                return qint32(i);
        }
        return added(value);
    };
    // A time of another form than the usual is kept once, ASCII texts by
    // their bytes and other texts by their text, so no two of them are equal.
    QHash<QByteArray, qint64> asciiTimes;
    QHash<QString, qint64> otherTimes;
    const auto addedTime = [this](const QString &text) {
        m_orderTimes.append(text);
        return -qint64(m_orderTimes.size());
    };
    const auto asciiTime = [&](QByteArrayView bytes) {
        const auto found = asciiTimes.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
        return found != asciiTimes.cend()
                   ? *found
                   : *asciiTimes.insert(bytes.toByteArray(), addedTime(QString::fromLatin1(bytes)));
    };
    const auto otherTime = [&]() {
        QByteArrayView bytes;
        if (rows.asciiText(1, &bytes))
            return asciiTime(bytes);
        // Beyond ASCII, or another kind of value as its text.
        const QString text = rows.text(1);
        if (isAscii(text))
            return asciiTime(text.toLatin1());
        const auto found = otherTimes.constFind(text);
        return found != otherTimes.cend() ? *found : *otherTimes.insert(text, addedTime(text));
    };
    while (rows.next()) {
        Ordered row;
        row.id = rows.integer64(0);
        QByteArrayView bytes;
        row.time = rows.asciiText(1, &bytes) ? packedTime(bytes) : -1;
        if (row.time < 0)
            row.time = otherTime();
        row.value = valueIndex();
        m_order.push_back(row);
    }

    // Each distinct value's place in the column's order, texts by the order
    // of HistoryTextOrder; values that order holds equal share a place.
    QStringList textValues;
    std::vector<qsizetype> textIndexes(std::size_t(m_orderValues.size()), -1);
    for (qsizetype i = 0; i < m_orderValues.size(); ++i) {
        if (kindOf(m_orderValues.at(i)) == 2) {
            textIndexes[std::size_t(i)] = textValues.size();
            textValues.append(m_orderValues.at(i).toString());
        }
    }
    const std::vector<int> textPlaces = HistoryTextOrder::places(m_sortColumn, textValues);
    const auto compareValues = [&](qsizetype left, qsizetype right) {
        const QVariant &a = m_orderValues.at(left);
        const QVariant &b = m_orderValues.at(right);
        const int kind = kindOf(a);
        if (kind != kindOf(b) || kind != 2)
            return compareKeys(m_sortColumn, a, b);
        const int leftPlace = textPlaces[std::size_t(textIndexes[std::size_t(left)])];
        const int rightPlace = textPlaces[std::size_t(textIndexes[std::size_t(right)])];
        return leftPlace < rightPlace ? -1 : (rightPlace < leftPlace ? 1 : 0);
    };
    std::vector<qsizetype> sortedValues(std::size_t(m_orderValues.size()));
    for (std::size_t i = 0; i < sortedValues.size(); ++i)
        sortedValues[i] = qsizetype(i);
    std::sort(sortedValues.begin(), sortedValues.end(),
              [&](qsizetype left, qsizetype right) { return compareValues(left, right) < 0; });
    std::vector<qint32> places(sortedValues.size());
    qint32 place = 0;
    for (std::size_t i = 0; i < sortedValues.size(); ++i) {
        if (i > 0 && compareValues(sortedValues[i - 1], sortedValues[i]) != 0)
            ++place;
        places[std::size_t(sortedValues[i])] = m_sortOrder == Qt::AscendingOrder ? place : -place;
    }
    for (Ordered &row : m_order)
        row.place = places[std::size_t(row.value)];

    // Times sort as their texts, and packed times as their numbers; only the
    // rows of a time of another form are placed among them.
    placeTimes();
    std::sort(m_order.begin(), m_order.end(), [this](const Ordered &left, const Ordered &right) {
        if (left.place != right.place)
            return left.place < right.place;
        // Newest first within a value.
        if (left.time != right.time)
            return left.time >= 0 && right.time >= 0 ? left.time > right.time
                                                     : compareTimes(left.time, right.time) > 0;
        return left.id > right.id;
    });
}

void RankRowsModel::placeTimes()
{
    if (m_orderTimes.isEmpty())
        return;
    std::vector<qint64> byText(std::size_t(m_orderTimes.size()));
    for (std::size_t i = 0; i < byText.size(); ++i)
        byText[i] = qint64(i);
    std::sort(byText.begin(), byText.end(), [this](qint64 left, qint64 right) {
        return QString::compare(m_orderTimes.at(left), m_orderTimes.at(right)) < 0;
    });
    std::vector<qint64> newIndex(byText.size());
    QStringList texts;
    texts.reserve(m_orderTimes.size());
    m_orderTimeFloors.resize(byText.size());
    for (std::size_t i = 0; i < byText.size(); ++i) {
        newIndex[std::size_t(byText[i])] = qint64(i);
        texts.append(m_orderTimes.at(byText[i]));
        m_orderTimeFloors[i] = usualFloor(texts.constLast());
    }
    m_orderTimes = texts;
    for (Ordered &row : m_order) {
        if (row.time < 0)
            row.time = -1 - newIndex[std::size_t(-row.time - 1)];
    }
}

int RankRowsModel::compareTimes(qint64 left, qint64 right) const
{
    if (left >= 0 && right >= 0)
        return left < right ? -1 : (right < left ? 1 : 0);
    // Times of another form are numbered in text order, from -1 down.
    if (left < 0 && right < 0)
        return right < left ? -1 : (left < right ? 1 : 0);
    // A usual time is below one of another form when it is not above the
    // usual time that one follows.
    if (left >= 0)
        return left <= m_orderTimeFloors[std::size_t(-right - 1)] ? -1 : 1;
    return right <= m_orderTimeFloors[std::size_t(-left - 1)] ? 1 : -1;
}

QList<RankRowsModel::Row> RankRowsModel::orderedBatch(int limit)
{
    const std::size_t end = limit < 0 ? m_order.size() : std::min(m_order.size(), m_next + std::size_t(limit));
    QList<qint64> ids;
    ids.reserve(qsizetype(end - m_next));
    for (std::size_t i = m_next; i < end; ++i)
        ids.append(m_order[i].id);
    const QHash<qint64, Row> rows = rowsById(ids);
    QList<Row> batch;
    const std::size_t column = std::size_t(m_sortColumn);
    for (std::size_t i = m_next; i < end; ++i) {
        const Ordered &ordered = m_order[i];
        const auto found = rows.constFind(ordered.id);
        if (found == rows.cend() || m_read.contains(ordered.id))
            continue;
        // A run may have saved the row since the click, with another time or
        // value: then its place is elsewhere, and the read at the end puts it
        // there.
        const QString time = found->cells[kTimeColumn].toString();
        const qint64 packed = packedTime(QStringView(time));
        const bool sameTime =
            packed >= 0 ? packed == ordered.time : ordered.time < 0 && m_orderTimes.at(-ordered.time - 1) == time;
        const QVariant value = keyOf(found->cells[column]);
        const QVariant &stored = m_orderValues.at(ordered.value);
        if (!sameTime || value.metaType() != stored.metaType() || value != stored) {
            m_moved = true;
            continue;
        }
        m_read.insert(ordered.id);
        batch.append(*found);
    }
    m_next = end;
    ++m_batches;
    m_atEnd = m_next >= m_order.size();
    return batch;
}

QHash<qint64, RankRowsModel::Row> RankRowsModel::rowsById(const QList<qint64> &ids, QHash<qint64, StoredValue> *times)
{
    QHash<qint64, Row> rows;
    rows.reserve(ids.size());
    for (qsizetype first = 0; first < ids.size(); first += kRowsById) {
        const qsizetype count = std::min<qsizetype>(kRowsById, ids.size() - first);
        QString placeholders = QStringLiteral("?");
        QVariantList values{ids.at(first)};
        for (qsizetype i = 1; i < count; ++i) {
            placeholders += QStringLiteral(", ?");
            values.append(ids.at(first + i));
        }
        // A batch's count of ids is most often the same: prepared once.
        RowStatement &rowsOf = statement(selectFrom() + QStringLiteral("id IN (") + placeholders + QStringLiteral(")"));
        if (!rowsOf.bind(values))
            continue;
        QList<StoredValue> stored;
        QList<Row> read = readRows(rowsOf, times ? &stored : nullptr);
        for (qsizetype i = 0; i < read.size(); ++i) {
            const qint64 id = read.at(i).id;
            if (times)
                times->insert(id, stored.at(i));
            rows.insert(id, std::move(read[i]));
        }
    }
    return rows;
}

void RankRowsModel::readOn(int limit)
{
    QList<Row> batch = nextBatch(limit);
    if (!batch.isEmpty()) {
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + batch.size()) - 1);
        m_rows.append(std::move(batch));
        endInsertRows();
    }
    // One statement sees the rows as they are; between statements a save may
    // have moved rows above the place the reading had reached. A file no
    // one wrote to since the reading started holds none.
    if (m_atEnd && (m_moved || (m_batches > 1 && dataVersion() != m_startVersion)))
        insertInOrder(passedOver());
}

QList<RankRowsModel::Row> RankRowsModel::passedOver()
{
    QList<qint64> unread;
    {
        RowStatement ids(connection(),
                         QStringLiteral("SELECT id FROM engines WHERE (") + m_condition + QStringLiteral(")"));
        if (!ids.bind(m_values))
            return {};
        while (ids.next()) {
            if (!m_read.contains(ids.integer64(0)))
                unread.append(ids.integer64(0));
        }
    }
    QList<Row> rows;
    for (const Row &row : rowsById(unread)) {
        m_read.insert(row.id);
        rows.append(row);
    }
    return rows;
}

void RankRowsModel::insertInOrder(QList<Row> rows)
{
    const auto less = [this](const Row &left, const Row &right) { return this->less(left, right); };
    std::sort(rows.begin(), rows.end(), less);
    qsizetype next = 0;
    while (next < rows.size()) {
        const qsizetype at = std::upper_bound(m_rows.cbegin(), m_rows.cend(), rows.at(next), less) - m_rows.cbegin();
        // The rows that go in at the same place, in one insertion.
        qsizetype end = next + 1;
        while (end < rows.size() && (at == m_rows.size() || less(rows.at(end), m_rows.at(at))))
            ++end;
        beginInsertRows(QModelIndex(), int(at), int(at + end - next) - 1);
        m_rows.insert(at, end - next, Row());
        std::move(rows.begin() + next, rows.begin() + end, m_rows.begin() + at);
        endInsertRows();
        next = end;
    }
}

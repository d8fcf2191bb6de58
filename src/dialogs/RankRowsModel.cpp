#include "RankRowsModel.h"

#include "model/HistoryTextOrder.h"
#include "model/RankSchema.h"
#include "model/RowStatement.h"
#include "model/SqlDb.h"

#include <QByteArrayView>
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
// Catalogue entries merged by one statement; SQLite takes at most 500 parts
// of a compound statement.
constexpr int kEntriesMerged = 64;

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

// Compares a packed time with a text as the time's own text would, with no
// string made.
int comparePackedTime(qint64 packed, const QString &text)
{
    char digits[] = "0000-00-00 00:00:00";
    for (int i = int(sizeof(digits)) - 2; i >= 0; --i) {
        if (digits[i] == '0') {
            digits[i] = char('0' + packed % 10);
            packed /= 10;
        }
    }
    return QString::compare(QLatin1String(digits, int(sizeof(digits)) - 1), text);
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

QList<RankRowsModel::Row> RankRowsModel::readRows(RowStatement &rows)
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
    }
    return read;
}

QList<RankRowsModel::Row> RankRowsModel::take(QList<Row> rows)
{
    QList<Row> batch;
    for (Row &row : rows) {
        m_last = row;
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
    m_last = Row();
    m_batches = 0;
    m_moved = false;
    m_order.clear();
    m_order.shrink_to_fit();
    m_next = 0;
    m_orderValues.clear();
    m_orderTimes.clear();
    // Entries the rows have gained since are read again.
    m_entries.clear();
    m_entriesRead = false;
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

QString RankRowsModel::after() const
{
    if (m_sortColumn == kTimeColumn && m_sortOrder == Qt::AscendingOrder)
        return QStringLiteral("(nup_time, id) > (?, ?)");
    return QStringLiteral("(nup_time, id) < (?, ?)");
}

QVariantList RankRowsModel::afterValues() const
{
    return {m_last.cells[kTimeColumn], m_last.id};
}

bool RankRowsModel::less(const Row &left, const Row &right) const
{
    const int time = QString::compare(left.cells[kTimeColumn].toString(), right.cells[kTimeColumn].toString());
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
    if (m_byEntry && limit > 0)
        return entryBatch(limit);
    const bool goingOn = m_batches > 0;
    QVariantList values = m_values;
    if (goingOn)
        values << afterValues();
    values << limit;
    return timeBatch(selectFrom() + QStringLiteral("(") + m_condition + QStringLiteral(")") +
                         (goingOn ? QStringLiteral(" AND ") + after() : QString()) + QStringLiteral(" ORDER BY ") +
                         order() + QStringLiteral(" LIMIT ?"),
                     values, limit);
}

QList<RankRowsModel::Row> RankRowsModel::timeBatch(const QString &statement, const QVariantList &values, int limit)
{
    RowStatement rows(connection(), statement);
    m_atEnd = true;
    if (!rows.bind(values))
        return {};
    ++m_batches;
    QList<Row> read = readRows(rows);
    m_atEnd = limit < 0 || read.size() < limit;
    return take(std::move(read));
}

void RankRowsModel::readEntries()
{
    // A profile has a few entries among its many rows: each is found by a
    // seek of the profile index past the one before, in the index's order
    // (NULL first, as "IS NOT NULL" steps over it): the engine's next area,
    // else the next engine. One seek past both as a row value would step
    // through every row of the entry before.
    m_entriesRead = true;
    const QString head =
        QStringLiteral("SELECT engine_name, language FROM engines WHERE (") + m_condition + QStringLiteral(")");
    const auto after = [](const QVariant &value, const char *column) -> QString {
        return QLatin1String(column) + (value.isNull() ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" > ?"));
    };
    const auto first = [&](const QString &condition, const QString &order, const QVariantList &values) {
        RowStatement statement(connection(),
                               head + condition + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1"));
        std::optional<std::pair<QVariant, QVariant>> found;
        if (statement.bind(values) && statement.next())
            found.emplace(statement.sharedValue(0), statement.sharedValue(1));
        return found;
    };
    std::optional<std::pair<QVariant, QVariant>> entry =
        first(QString(), QStringLiteral("engine_name, language"), m_values);
    // Each seek steps past the entry before; one that did not would not end.
    while (entry && (m_entries.isEmpty() || *entry != m_entries.constLast())) {
        m_entries.append(*entry);
        const auto &[engine, area] = *entry;
        QVariantList values = m_values;
        values << engine;
        if (!area.isNull())
            values << area;
        entry = first(QStringLiteral(" AND engine_name IS ? AND ") + after(area, "language"),
                      QStringLiteral("language"), values);
        if (entry)
            continue;
        values = m_values;
        if (!engine.isNull())
            values << engine;
        entry = first(QStringLiteral(" AND ") + after(engine, "engine_name"), QStringLiteral("engine_name, language"),
                      values);
    }
}

QList<RankRowsModel::Row> RankRowsModel::entryBatch(int limit)
{
    if (!m_entriesRead)
        readEntries();
    // Each entry's rows lie in time order in the profile index: SQLite merges
    // the entries' next rows and stops at the batch's end, so a batch reads
    // little more than its own rows. Rows of one time within an entry lie by
    // rank there, and are put in id order among themselves.
    const bool goingOn = m_batches > 0;
    const QString arm = selectFrom() + QStringLiteral("(") + m_condition +
                        QStringLiteral(") AND engine_name IS ? AND language IS ?") +
                        (goingOn ? QStringLiteral(" AND ") + after() : QString());
    QList<Row> read;
    for (qsizetype first = 0; first < m_entries.size(); first += kEntriesMerged) {
        const qsizetype end = std::min<qsizetype>(m_entries.size(), first + kEntriesMerged);
        QStringList arms;
        QVariantList values;
        for (qsizetype i = first; i < end; ++i) {
            arms.append(arm);
            values << m_values << m_entries.at(i).first << m_entries.at(i).second;
            if (goingOn)
                values << afterValues();
        }
        values << limit;
        RowStatement rows(connection(), arms.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY ") +
                                            order() + QStringLiteral(" LIMIT ?"));
        if (rows.bind(values))
            read.append(readRows(rows));
    }
    // More entries than one statement merges: the batch's rows are the first
    // of each statement's.
    if (m_entries.size() > kEntriesMerged) {
        std::stable_sort(read.begin(), read.end(),
                         [this](const Row &left, const Row &right) { return less(left, right); });
        read.resize(std::min<qsizetype>(read.size(), limit));
    }
    ++m_batches;
    m_atEnd = read.size() < limit;
    return take(std::move(read));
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

    // Times sort as their texts, and packed times as their numbers. With times
    // of other forms, each distinct time is given its place among all once,
    // and the rows sort by that place.
    const std::vector<qint64> timeOfPlace = placeTimes();
    if (!timeOfPlace.empty()) {
        std::vector<qint64> packed;
        std::vector<qint64> packedPlaces;
        std::vector<qint64> otherPlaces(std::size_t(m_orderTimes.size()));
        for (std::size_t i = 0; i < timeOfPlace.size(); ++i) {
            if (timeOfPlace[i] >= 0) {
                packed.push_back(timeOfPlace[i]);
                packedPlaces.push_back(qint64(i));
            } else {
                otherPlaces[std::size_t(-timeOfPlace[i] - 1)] = qint64(i);
            }
        }
        for (Ordered &row : m_order) {
            row.time = row.time >= 0
                           ? packedPlaces[std::size_t(std::lower_bound(packed.cbegin(), packed.cend(), row.time) -
                                                      packed.cbegin())]
                           : otherPlaces[std::size_t(-row.time - 1)];
        }
    }
    std::sort(m_order.begin(), m_order.end(), [](const Ordered &left, const Ordered &right) {
        if (left.place != right.place)
            return left.place < right.place;
        // Newest first within a value.
        if (left.time != right.time)
            return left.time > right.time;
        return left.id > right.id;
    });
    if (!timeOfPlace.empty()) {
        for (Ordered &row : m_order)
            row.time = timeOfPlace[std::size_t(row.time)];
    }
}

std::vector<qint64> RankRowsModel::placeTimes() const
{
    if (m_orderTimes.isEmpty())
        return {};
    std::vector<qint64> packed;
    for (const Ordered &row : m_order) {
        if (row.time >= 0)
            packed.push_back(row.time);
    }
    std::sort(packed.begin(), packed.end());
    packed.erase(std::unique(packed.begin(), packed.end()), packed.end());
    std::vector<qint64> others(std::size_t(m_orderTimes.size()));
    for (std::size_t i = 0; i < others.size(); ++i)
        others[i] = -qint64(i) - 1;
    const auto text = [this](qint64 time) -> const QString & { return m_orderTimes.at(-time - 1); };
    std::sort(others.begin(), others.end(),
              [&](qint64 left, qint64 right) { return QString::compare(text(left), text(right)) < 0; });
    // Merged, each usual time is written out once at most.
    std::vector<qint64> times;
    times.reserve(packed.size() + others.size());
    std::merge(packed.cbegin(), packed.cend(), others.cbegin(), others.cend(), std::back_inserter(times),
               [&](qint64 left, qint64 right) {
                   return left >= 0 ? comparePackedTime(left, text(right)) < 0
                                    : comparePackedTime(right, text(left)) > 0;
               });
    return times;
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

QHash<qint64, RankRowsModel::Row> RankRowsModel::rowsById(const QList<qint64> &ids)
{
    QHash<qint64, Row> rows;
    rows.reserve(ids.size());
    sqlite3 *db = connection();
    for (qsizetype first = 0; first < ids.size(); first += kRowsById) {
        const qsizetype count = std::min<qsizetype>(kRowsById, ids.size() - first);
        QString placeholders = QStringLiteral("?");
        QVariantList values{ids.at(first)};
        for (qsizetype i = 1; i < count; ++i) {
            placeholders += QStringLiteral(", ?");
            values.append(ids.at(first + i));
        }
        RowStatement statement(db, selectFrom() + QStringLiteral("id IN (") + placeholders + QStringLiteral(")"));
        if (!statement.bind(values))
            continue;
        for (Row &row : readRows(statement))
            rows.insert(row.id, std::move(row));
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
    // have moved rows above the place the reading had reached.
    if (m_atEnd && (m_batches > 1 || m_moved))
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

#include "RankRowsModel.h"

#include "model/HistoryTextOrder.h"
#include "model/RankSchema.h"
#include "model/RowStatement.h"
#include "model/SqlDb.h"

#include <algorithm>
#include <limits>

namespace {

namespace Engines = RankSchema::Engines;

// The shown columns, in order.
constexpr std::array<QLatin1String, 7> kShown{Engines::nupTime,    Engines::proUrl,   Engines::keywordId,
                                              Engines::engineName, Engines::language, Engines::nupRank,
                                              Engines::nupUrl};
constexpr int kTimeColumn = 0;
constexpr int kRankColumn = 5;

// Several screens of a tall table: a statement per scroll to the bottom.
constexpr int kBatchRows = 256;
// Rows read by their ids in one statement.
constexpr int kRowsById = 500;

// A rank that is not stored sorts before every rank, as NULL does.
constexpr qint64 kNoRank = std::numeric_limits<qint64>::min() + 1;

sqlite3 *connection()
{
    SqlDb *db = SqlDb::existingInstance();
    return db ? RowStatement::handleOf(db->database()) : nullptr;
}

QString selectFrom()
{
    QString statement = QStringLiteral("SELECT ");
    for (const QLatin1String column : kShown)
        statement += column + QStringLiteral(", ");
    return statement + Engines::id + QStringLiteral(" FROM engines WHERE ");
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

int compareKeys(int column, const QVariant &left, const QVariant &right)
{
    const int leftKind = kindOf(left);
    const int rightKind = kindOf(right);
    if (leftKind != rightKind)
        return leftKind < rightKind ? -1 : 1;
    switch (leftKind) {
    case 1:
        if (left.metaType().id() == QMetaType::Double || right.metaType().id() == QMetaType::Double) {
            const double a = left.toDouble();
            const double b = right.toDouble();
            return a < b ? -1 : (b < a ? 1 : 0);
        } else {
            const qint64 a = left.toLongLong();
            const qint64 b = right.toLongLong();
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    case 2:
        return HistoryTextOrder::compare(column, left.toString(), right.toString());
    case 3:
        return left.toByteArray().compare(right.toByteArray());
    default:
        return 0;
    }
}

} // namespace

RankRowsModel::RankRowsModel(const QString &condition, const QVariantList &values, bool whole, QObject *parent,
                             const QString &timeCondition)
    : QAbstractTableModel(parent)
    , m_condition(condition)
    , m_timeCondition(timeCondition.isEmpty() ? condition : timeCondition)
    , m_values(values)
    , m_whole(whole)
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
    m_rows = nextBatch(m_whole ? -1 : kBatchRows);
    endResetModel();
}

QString RankRowsModel::keyExpression() const
{
    if (m_sortColumn == kRankColumn)
        return QStringLiteral("ifnull(nup_rank, %1)").arg(kNoRank);
    return QStringLiteral("ifnull(") + kShown[std::size_t(m_sortColumn)] + QStringLiteral(", '') COLLATE ") +
           HistoryTextOrder::collation(m_sortColumn);
}

QVariant RankRowsModel::keyOf(const Row &row) const
{
    const QVariant &cell = row.cells.at(std::size_t(m_sortColumn));
    if (!cell.isNull())
        return cell;
    return m_sortColumn == kRankColumn ? QVariant(kNoRank) : QVariant(QString(QLatin1String("")));
}

QString RankRowsModel::statement(bool goingOn) const
{
    // Rows of one time go by row id, the newest saved first: every row has
    // one place in the order, and a batch goes on right below the last read.
    const bool byTime = m_sortColumn < 0 || m_sortColumn == kTimeColumn;
    const QString direction = m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QString order;
    QString after;
    if (m_sortColumn < 0) {
        order = QStringLiteral("nup_time DESC, id DESC");
        after = QStringLiteral("(nup_time, id) < (?, ?)");
    } else if (byTime) {
        order = QStringLiteral("nup_time") + direction + QStringLiteral(", id") + direction;
        after = m_sortOrder == Qt::AscendingOrder ? QStringLiteral("(nup_time, id) > (?, ?)")
                                                  : QStringLiteral("(nup_time, id) < (?, ?)");
    } else {
        const QString key = keyExpression();
        order = key + direction + QStringLiteral(", nup_time DESC, id DESC");
        after = QStringLiteral("(") + key +
                (m_sortOrder == Qt::AscendingOrder ? QStringLiteral(" > ?") : QStringLiteral(" < ?")) +
                QStringLiteral(" OR (") + key + QStringLiteral(" = ? AND (nup_time, id) < (?, ?)))");
    }
    return selectFrom() + QStringLiteral("(") + (byTime ? m_timeCondition : m_condition) + QStringLiteral(")") +
           (goingOn ? QStringLiteral(" AND ") + after : QString()) + QStringLiteral(" ORDER BY ") + order +
           QStringLiteral(" LIMIT ?");
}

bool RankRowsModel::less(const Row &left, const Row &right) const
{
    const int time = QString::compare(left.cells[kTimeColumn].toString(), right.cells[kTimeColumn].toString());
    if (m_sortColumn == kTimeColumn && m_sortOrder == Qt::AscendingOrder)
        return time != 0 ? time < 0 : left.id < right.id;
    if (m_sortColumn > kTimeColumn) {
        const int key = compareKeys(m_sortColumn, keyOf(left), keyOf(right));
        if (key != 0)
            return m_sortOrder == Qt::AscendingOrder ? key < 0 : key > 0;
    }
    return time != 0 ? time > 0 : left.id > right.id;
}

QList<RankRowsModel::Row> RankRowsModel::nextBatch(int limit)
{
    const bool goingOn = m_batches > 0;
    RowStatement rows(connection(), statement(goingOn));
    QVariantList values = m_values;
    if (goingOn) {
        if (m_sortColumn > kTimeColumn)
            values << keyOf(m_last) << keyOf(m_last);
        values << m_last.cells[kTimeColumn] << m_last.id;
    }
    values << limit;
    m_atEnd = true;
    if (!rows.bind(values))
        return {};
    ++m_batches;
    QList<Row> batch;
    const int read = collect(rows, &batch, true);
    m_atEnd = limit < 0 || read < limit;
    return batch;
}

int RankRowsModel::collect(RowStatement &rows, QList<Row> *into, bool goOnFromLast)
{
    static_assert(kShown.size() == kColumns);
    std::array<int, kColumns> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = rows.column(kShown[i]);
    const int idColumn = rows.column(Engines::id);
    int read = 0;
    Row row;
    // Read to the statement's end, which ends its read.
    while (rows.next()) {
        ++read;
        for (std::size_t i = 0; i < columns.size(); ++i)
            row.cells[i] = rows.sharedValue(columns[i]);
        row.id = rows.integer64(idColumn);
        if (goOnFromLast)
            m_last = row;
        // A save may have moved a row read before below the place reached.
        if (!m_read.contains(row.id)) {
            m_read.insert(row.id);
            into->append(row);
        }
    }
    return read;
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
    if (m_atEnd && m_batches > 1)
        insertInOrder(passedOver());
}

QList<RankRowsModel::Row> RankRowsModel::passedOver()
{
    sqlite3 *db = connection();
    QList<qint64> unread;
    {
        RowStatement ids(db, QStringLiteral("SELECT id FROM engines WHERE (") + m_condition + QStringLiteral(")"));
        if (!ids.bind(m_values))
            return {};
        while (ids.next()) {
            if (!m_read.contains(ids.integer64(0)))
                unread.append(ids.integer64(0));
        }
    }
    QList<Row> rows;
    for (qsizetype first = 0; first < unread.size(); first += kRowsById) {
        const qsizetype count = std::min<qsizetype>(kRowsById, unread.size() - first);
        QString placeholders = QStringLiteral("?");
        QVariantList values{unread.at(first)};
        for (qsizetype i = 1; i < count; ++i) {
            placeholders += QStringLiteral(", ?");
            values.append(unread.at(first + i));
        }
        RowStatement statement(db, selectFrom() + QStringLiteral("id IN (") + placeholders + QStringLiteral(")"));
        if (statement.bind(values))
            collect(statement, &rows, false);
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

#include "RankRowsModel.h"

#include "model/RowStatement.h"
#include "model/SqlDb.h"

namespace {

// About a screen and a half of a tall table; SQLite finds the next batch
// along an index from where the last one ended.
constexpr int kBatchRows = 256;

QString statementOf(const QString &condition, bool goingOn)
{
    // The row id orders rows of one time, so "below the last row read" is one
    // place in that order; the time index and each keyword's rows keep it.
    return QStringLiteral("SELECT nup_time, pro_url, keyword_id, engine_name, language, nup_rank, nup_url, id FROM "
                          "engines WHERE (") +
           condition + (goingOn ? QStringLiteral(") AND (nup_time, id) < (?, ?)") : QStringLiteral(")")) +
           QStringLiteral(" ORDER BY nup_time DESC, id DESC LIMIT ?");
}

} // namespace

RankRowsModel::RankRowsModel(const QString &condition, const QVariantList &values, bool whole, QObject *parent)
    : QAbstractTableModel(parent)
    , m_condition(condition)
    , m_values(values)
{
    read(whole ? -1 : kBatchRows);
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
    return m_rows.at(index.row()).at(std::size_t(index.column()));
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
    if (canFetchMore(parent))
        read(kBatchRows);
}

void RankRowsModel::read(int limit)
{
    const bool goingOn = !m_rows.isEmpty();
    SqlDb *db = SqlDb::existingInstance();
    RowStatement rows(db ? RowStatement::handleOf(db->database()) : nullptr, statementOf(m_condition, goingOn));
    QVariantList values = m_values;
    if (goingOn)
        values << m_lastTime << m_lastId;
    values << limit;
    m_atEnd = true;
    if (!rows.bind(values))
        return;
    QList<Row> batch;
    // Read to the statement's end, which ends its read.
    while (rows.next()) {
        Row &row = batch.emplace_back();
        for (int column = 0; column < kColumns; ++column)
            row[std::size_t(column)] = rows.sharedValue(column);
        m_lastId = rows.integer64(kColumns);
    }
    m_atEnd = limit < 0 || batch.size() < limit;
    if (batch.isEmpty())
        return;
    m_lastTime = batch.constLast().front();
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + batch.size()) - 1);
    m_rows.append(std::move(batch));
    endInsertRows();
}

#include "RankRowsModel.h"

#include "model/RankSchema.h"
#include "model/RowStatement.h"
#include "model/SqlDb.h"

namespace {

namespace Engines = RankSchema::Engines;

// The shown columns, in order.
constexpr std::array<QLatin1String, 7> kShown{Engines::nupTime,    Engines::proUrl,   Engines::keywordId,
                                              Engines::engineName, Engines::language, Engines::nupRank,
                                              Engines::nupUrl};

// Several screens of a tall table: a statement per scroll to the bottom.
constexpr int kBatchRows = 256;

QString statementOf(const QString &condition, bool goingOn)
{
    // Rows of one time go by row id, the newest saved first: every row has
    // one place in the order, and a batch goes on right below the last read.
    QString statement = QStringLiteral("SELECT ");
    for (const QLatin1String column : kShown)
        statement += column + QStringLiteral(", ");
    return statement + QStringLiteral("id FROM engines WHERE (") + condition +
           (goingOn ? QStringLiteral(") AND (nup_time, id) < (?, ?)") : QStringLiteral(")")) +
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
    static_assert(kShown.size() == kColumns);
    std::array<int, kColumns> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i)
        columns[i] = rows.column(kShown[i]);
    const int idColumn = rows.column(Engines::id);
    QList<Row> batch;
    // Read to the statement's end, which ends its read.
    while (rows.next()) {
        Row &row = batch.emplace_back();
        for (std::size_t i = 0; i < columns.size(); ++i)
            row[i] = rows.sharedValue(columns[i]);
        m_lastId = rows.integer64(idColumn);
    }
    m_atEnd = limit < 0 || batch.size() < limit;
    if (batch.isEmpty())
        return;
    m_lastTime = batch.constLast().front();
    beginInsertRows(QModelIndex(), int(m_rows.size()), int(m_rows.size() + batch.size()) - 1);
    m_rows.append(std::move(batch));
    endInsertRows();
}

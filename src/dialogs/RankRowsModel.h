#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <array>

// The rank rows of one condition on table engines, newest first, in the seven
// columns of the history tables (time, profile, keyword, engine, area, rank,
// result URL), as the Qt driver reads them: ranks as 64-bit integers, the
// rest as texts.
//
// The rows are read a batch at a time, as the view asks for more, each batch
// by a statement that runs to its end and goes on below the last row read.
// No read stays open between batches: an open read on the connection a rank
// run saves on would keep the write-ahead log from being folded in, for as
// long as the window stays open.
class RankRowsModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankRowsModel)

public:
    // Reads the first batch, or every row with `whole`. `condition` is an SQL
    // condition of the program's own text on table engines, with a "?" for
    // each of `values`.
    RankRowsModel(const QString &condition, const QVariantList &values, bool whole, QObject *parent = nullptr);
    ~RankRowsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The horizontal headers, in column order.
    void setHeaders(const QStringList &headers);

private:
    static constexpr int kColumns = 7;
    using Row = std::array<QVariant, kColumns>;

    // Appends up to `limit` rows (all with -1) below those read.
    void read(int limit);

    QString m_condition;
    QVariantList m_values;
    QStringList m_headers;
    QList<Row> m_rows;
    // The time and row id of the last row read, where the next batch goes on.
    QVariant m_lastTime;
    qint64 m_lastId = 0;
    bool m_atEnd = false;
};

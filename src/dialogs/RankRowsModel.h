#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include "model/RowStatement.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The rank rows of one condition on table engines in the seven columns of the
// history tables (time, profile, keyword, engine, area, rank, result URL), as
// the Qt driver reads them: ranks as 64-bit integers, the rest as texts.
// Newest first, until sort() asks for the order of a column: then by that
// column (texts in the order of HistoryTextOrder), rows of one value newest
// first.
//
// The rows are read a batch at a time, as the view asks for more, so the first
// screen of a sorted table is the first of all rows. In time order the rows'
// places (time and id) are read along an index in that order, from where the
// last read ended, and each batch then reads its rows by id. A profile's rows
// lie in time order only within one catalogue entry of the profile index:
// each entry is read on its own, a few places ahead, and the batches merge
// the entries' next places, reading again only from the entries they took
// places from. No index holds the other columns' order: a click on one of
// them reads the selection's order once, and each batch then reads its rows
// by id. No read stays open between batches: an open read on the connection a
// rank run saves on would keep the write-ahead log from being folded in, for
// as long as the window stays open.
//
// A run may save into the rows meanwhile, moving a row of the day to its new
// time and rank, past the place the reading has reached. A row read before is
// not shown twice, a row that has moved is not shown at its old place, and
// once the reading reaches the end, the rows the batches passed over are read
// and put in their places: every row of the selection then shows once.
class RankRowsModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankRowsModel)

public:
    // Rows a batch reads: several screens of a tall table, so a statement runs
    // once per scroll to the bottom.
    static constexpr int kBatchRows = 256;

    // Reads the first batch, or every row with `whole`. `condition` is an SQL
    // condition of the program's own text on table engines, with a "?" for
    // each of `values`. With `byEntry` the condition holds "pro_url=?" (and
    // may hold "engine_name=?"): batches in time order then merge the
    // profile's catalogue entries, each read along engine_profile_index, so
    // a batch costs what its rows cost, whatever other profiles' rows lie
    // between them and however many entries the profile has.
    RankRowsModel(const QString &condition, const QVariantList &values, bool whole, QObject *parent = nullptr,
                  bool byEntry = false);
    ~RankRowsModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    // Reads the rows again from the first, in the order of `column` (-1: newest first).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The horizontal headers, in column order.
    void setHeaders(const QStringList &headers);

private:
    static constexpr int kColumns = 7;
    static constexpr int kTimeColumn = 0;
    struct Row
    {
        std::array<QVariant, kColumns> cells;
        qint64 id = 0;
    };
    // A row of the selection as the read of a sort's order found it: its id,
    // its time (a packed time, or -1 - its index in m_orderTimes, where each
    // distinct time of another form is kept once, in text order), its value
    // in the sorted column (an index in m_orderValues) and that value's place
    // in the order asked.
    struct Ordered
    {
        qint64 id = 0;
        qint64 time = 0;
        qint32 value = 0;
        qint32 place = 0;
    };

    // A row's place in time order: its time as stored, and its id.
    struct Key
    {
        StoredValue time;
        qint64 id = 0;
    };
    // The rows of one part of the selection (a catalogue entry of a profile,
    // or all of it) in time order, read some places at a time.
    struct Cursor
    {
        // Terms that narrow the selection to the part, with their values.
        QString terms;
        QVariantList values;
        // Places read and not yet taken, in order.
        std::deque<Key> keys;
        // Reading the rows without a time, which go by id alone and are read
        // at once.
        bool withoutTime = false;
        // The last place read in that part, where the next read goes on.
        std::optional<Key> last;
        // Places the last read asked for, and the places taken from all
        // cursors before it.
        int size = 0;
        qint64 readAt = 0;
        bool done = false;
        // Its statements, by the form of their conditions, once prepared.
        std::array<RowStatement *, 4> statements{};
    };

    bool byTime() const { return m_sortColumn <= kTimeColumn; }
    bool ascending() const { return m_sortColumn == kTimeColumn && m_sortOrder == Qt::AscendingOrder; }
    QString order() const;
    // Whether `left` comes before `right` in the time order asked.
    bool before(const Key &left, const Key &right) const;
    // The value a row is sorted by before its time.
    QVariant keyOf(const QVariant &cell) const;
    bool less(const Row &left, const Row &right) const;
    // The next batch of up to `limit` rows (all with -1), without the rows
    // read before.
    QList<Row> nextBatch(int limit);
    // Every row in time order, in one statement.
    QList<Row> wholeBatch();
    // The next rows in time order, merged from the cursors.
    QList<Row> keyBatch(int limit);
    // One cursor per catalogue entry of the profile, or one for the whole
    // selection, each with its first places read.
    void startCursors(int limit);
    // The profile's catalogue entries (engine and area) as stored, from its
    // index; false when the seeks did not step from entry to entry.
    bool readEntries(std::vector<std::pair<StoredValue, StoredValue>> *entries);
    // Reads the cursor's next places: about `size` of them, or as many as
    // the batches take from it in a few batches.
    void readKeys(Cursor &cursor, int size = 0);
    // The places of one statement of the cursor's, as in readKeys(); false
    // when its part of the rows has no more.
    bool readPlaces(Cursor &cursor, int size);
    // Whether the table lets a row go without a time, as older files' may.
    bool timesMayBeMissing();
    // The file's version of its contents, as SQLite counts writes to it.
    static quint32 dataVersion();
    // A statement of the program's own text, prepared once per model.
    RowStatement &statement(const QString &text);
    // In a sort's order: the next rows of the order read at the click.
    QList<Row> orderedBatch(int limit);
    // Reads the selection's order of the sorted column.
    void readOrder();
    // Puts the times of another form in text order, each with the usual
    // time it follows.
    void placeTimes();
    // Compares two times of Ordered rows as their texts compare.
    int compareTimes(qint64 left, qint64 right) const;
    // The rows of the ids, by id, with their times as stored.
    QHash<qint64, Row> rowsById(const QList<qint64> &ids, QHash<qint64, StoredValue> *times = nullptr);
    // Reads a statement of the shown columns and the id to its end.
    static QList<Row> readRows(RowStatement &rows, QList<StoredValue> *times = nullptr);
    // The rows not read before, going on from the last of them.
    QList<Row> take(QList<Row> rows);
    // Adds the next batch, and at the end the rows the batches passed over.
    void readOn(int limit);
    QList<Row> passedOver();
    // Puts rows at their places among those read.
    void insertInOrder(QList<Row> rows);

    QString m_condition;
    QVariantList m_values;
    bool m_whole = false;
    bool m_byEntry = false;
    // In time order: the parts read, and those with places left, as a heap
    // whose top comes first in the order.
    std::vector<Cursor> m_cursors;
    std::vector<std::size_t> m_heads;
    bool m_started = false;
    qint64 m_taken = 0;
    std::map<QString, std::unique_ptr<RowStatement>> m_statements;
    std::optional<bool> m_timesMayBeMissing;
    QStringList m_headers;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<Row> m_rows;
    QSet<qint64> m_read;
    int m_batches = 0;
    bool m_atEnd = false;
    quint32 m_startVersion = 0;
    // A row moved since the order was read, left to the read at the end.
    bool m_moved = false;
    // The order of a sort by a column other than time, as read at the click,
    // the next of it to read, and the distinct values and times it holds.
    std::vector<Ordered> m_order;
    std::size_t m_next = 0;
    QVariantList m_orderValues;
    QStringList m_orderTimes;
    // For each time of another form, the usual time it follows (packed; -1
    // when it comes before all).
    std::vector<qint64> m_orderTimeFloors;
};

#pragma once

#include <QString>
#include <QVariantList>

class HistorySortProxyModel;
class QObject;
class QTableView;
class RankRowsModel;

// The rank rows the history and rank-band tables show: the rows of one
// condition on table engines, newest first (RankRowsModel), under the seven
// translated headers, wrapped in a history sort model with dynamic sorting.
// The rows come a batch at a time as the view scrolls unless `whole`; then a
// header click reads them in the order asked, so the first
// rows shown are the first of all rows. `byEntry`: as for RankRowsModel.
struct RankTableModels
{
    RankRowsModel *rows = nullptr;
    HistorySortProxyModel *sort = nullptr;

    // The headers are translated in the owner's `context`.
    static RankTableModels create(const QString &condition, const QVariantList &values, const char *context,
                                  QObject *parent, bool whole, bool byEntry = false);
    // Shows the models in the view in statement order, columns fitted to their
    // contents (FittedColumns, the profile, keyword, area and URL sharing the room
    // the others leave) and the last one stretched, and frees the models
    // shown before.
    void show(QTableView *view, RankTableModels &previous);
};

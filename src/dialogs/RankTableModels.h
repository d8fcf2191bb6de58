#pragma once

#include <QString>
#include <QVariantList>

class HistorySortProxyModel;
class QObject;
class QSqlQueryModel;
class QTableView;

// The rank rows the history and rank-band tables show: one prepared statement
// over the rank database's connection in a query model, under the seven
// translated headers, wrapped in a history sort model with dynamic sorting.
// The query model fetches its rows as the view scrolls unless `fetchAll`.
struct RankTableModels
{
    QSqlQueryModel *query = nullptr;
    HistorySortProxyModel *sort = nullptr;

    // The headers are translated in the owner's `context`.
    static RankTableModels create(const QString &statement, const QVariantList &values, const char *context,
                                  QObject *parent, bool fetchAll);
    // Shows the models in the view in statement order, columns fitted to their
    // contents and the last one stretched, and frees the models shown before.
    void show(QTableView *view, RankTableModels &previous);
};

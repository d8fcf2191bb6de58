#include "RankTableModels.h"

#include "model/SqlDb.h"
#include "platform/Logging.h"
#include "views/HistorySortProxyModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

RankTableModels RankTableModels::create(const QString &statement, const QVariantList &values, const char *context,
                                        QObject *parent, bool fetchAll)
{
    RankTableModels models;
    models.query = new QSqlQueryModel(parent);
    QSqlQuery query(SqlDb::instance()->database());
    if (query.prepare(statement)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            qCWarning(lcDb) << "Rank table statement failed:" << query.lastError().text();
    } else {
        qCWarning(lcDb) << "Rank table statement failed:" << query.lastError().text();
    }
    models.query->setQuery(std::move(query));
    if (fetchAll) {
        while (models.query->canFetchMore())
            models.query->fetchMore();
    }
    // Marked under one context; each owner translates them in its own.
    const char *headers[] = {
        QT_TRANSLATE_NOOP("DialogDetail", "Update Date"), QT_TRANSLATE_NOOP("DialogDetail", "Profile"),
        QT_TRANSLATE_NOOP("DialogDetail", "Keyword"),     QT_TRANSLATE_NOOP("DialogDetail", "Search Engine"),
        QT_TRANSLATE_NOOP("DialogDetail", "Area"),        QT_TRANSLATE_NOOP("DialogDetail", "Rank"),
        QT_TRANSLATE_NOOP("DialogDetail", "URL")};
    for (int column = 0; column < 7; ++column)
        models.query->setHeaderData(column, Qt::Horizontal, QCoreApplication::translate(context, headers[column]));
    models.sort = new HistorySortProxyModel(parent);
    models.sort->setDynamicSortFilter(true);
    models.sort->setSourceModel(models.query);
    return models;
}

void RankTableModels::show(QTableView *view, RankTableModels &previous)
{
    view->setModel(sort);
    // Statement order (newest first) until the user sorts by a header.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sort->sort(-1);
    view->resizeColumnsToContents();
    view->horizontalHeader()->setStretchLastSection(true);
    delete previous.sort;
    delete previous.query;
    previous = *this;
}

#include "RankTableModels.h"

#include "RankRowsModel.h"
#include "views/FittedColumns.h"
#include "views/HistorySortProxyModel.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTableView>

RankTableModels RankTableModels::create(const QString &condition, const QVariantList &values, const char *context,
                                        QObject *parent, bool whole, bool byEntry)
{
    RankTableModels models;
    models.rows = new RankRowsModel(condition, values, whole, parent, byEntry);
    // Marked under one context; each owner translates them in its own.
    const char *headers[] = {
        QT_TRANSLATE_NOOP("DialogDetail", "Update Date"), QT_TRANSLATE_NOOP("DialogDetail", "Profile"),
        QT_TRANSLATE_NOOP("DialogDetail", "Keyword"),     QT_TRANSLATE_NOOP("DialogDetail", "Search Engine"),
        QT_TRANSLATE_NOOP("DialogDetail", "Area"),        QT_TRANSLATE_NOOP("DialogDetail", "Rank"),
        QT_TRANSLATE_NOOP("DialogDetail", "URL")};
    QStringList texts;
    for (const char *header : headers)
        texts.append(QCoreApplication::translate(context, header));
    models.rows->setHeaders(texts);
    models.sort = new HistorySortProxyModel(parent);
    models.sort->setDynamicSortFilter(true);
    models.sort->setSortInSource(!whole);
    models.sort->setSourceModel(models.rows);
    return models;
}

void RankTableModels::show(QTableView *view, RankTableModels &previous)
{
    view->setModel(sort);
    // Statement order (newest first) until the user sorts by a header.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sort->sort(-1);
    // A sort reads its rows from the first again: shown from where the view
    // was scrolled, they would start far down the new order, and a view at
    // the bottom would read a second batch at once.
    if (sort->sortsInSource()) {
        QObject::connect(view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, sort,
                         [view] { view->scrollToTop(); });
    }
    // The profile, keyword, area (of the catalogue's longest country names)
    // and result URL give way to the short columns.
    FittedColumns::of(view)->fit({1, 2, 4, 6});
    view->horizontalHeader()->setStretchLastSection(true);
    delete previous.sort;
    delete previous.rows;
    previous = *this;
}

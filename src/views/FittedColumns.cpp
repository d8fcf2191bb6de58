#include "FittedColumns.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>

FittedColumns::FittedColumns(QTableView *view)
    : QObject(view)
    , m_view(view)
{
    view->viewport()->installEventFilter(this);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column) { sectionResized(column); });
}

FittedColumns *FittedColumns::of(QTableView *view)
{
    if (auto *own = view->findChild<FittedColumns *>(QString(), Qt::FindDirectChildrenOnly))
        return own;
    return new FittedColumns(view);
}

int FittedColumns::widest(const QAbstractScrollArea *view)
{
    return view->viewport()->width() / 2;
}

void FittedColumns::fit()
{
    {
        const QScopedValueRollback<bool> sizing(m_sizing, true);
        m_view->resizeColumnsToContents();
    }
    const int columns = m_view->horizontalHeader()->count();
    m_contents.resize(columns);
    for (int column = 0; column < columns; ++column)
        m_contents[column] = m_view->columnWidth(column);
    bound();
}

void FittedColumns::bound()
{
    const QHeaderView *header = m_view->horizontalHeader();
    const int stretched = header->stretchLastSection() ? header->logicalIndex(header->count() - 1) : -1;
    const int most = widest(m_view);
    const QScopedValueRollback<bool> sizing(m_sizing, true);
    for (int column = 0; column < m_contents.size() && column < header->count(); ++column) {
        if (m_contents.at(column) > 0 && column != stretched)
            m_view->setColumnWidth(column, qMin(m_contents.at(column), most));
    }
}

void FittedColumns::sectionResized(int column)
{
    if (!m_sizing && column < m_contents.size())
        m_contents[column] = 0;
}

bool FittedColumns::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport()) {
        if (event->type() == QEvent::Resize)
            bound();
        else if (event->type() == QEvent::ToolTip && showCutText(m_view, static_cast<QHelpEvent *>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

bool FittedColumns::showCutText(const QAbstractItemView *view, const QHelpEvent *event)
{
    const QModelIndex index = view->indexAt(event->pos());
    const QString text = index.data().toString();
    const QRect cell = view->visualRect(index);
    if (text.isEmpty() || !index.data(Qt::ToolTipRole).isNull() ||
        view->sizeHintForIndex(index).width() <= cell.width())
        return false;
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(text), view->viewport(), cell);
    return true;
}

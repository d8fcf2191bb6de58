#include "FittedColumns.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QTableView>
#include <QToolTip>

#include <algorithm>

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

void FittedColumns::fit(const QList<int> &longTexts)
{
    m_longTexts = longTexts;
    m_dragged.clear();
    // As the toolkit sizes a column to its contents, read rather than set: a
    // stretched column's width is not its contents'.
    const QHeaderView *header = m_view->horizontalHeader();
    const QAbstractItemView *cells = m_view;
    const int columns = header->count();
    m_contents.resize(columns);
    for (int column = 0; column < columns; ++column)
        m_contents[column] =
            qMax(cells->sizeHintForColumn(column), header->isHidden() ? 0 : header->sectionSizeHint(column));
    bound();
}

void FittedColumns::bound()
{
    const QHeaderView *header = m_view->horizontalHeader();
    const int columns = qMin(int(m_contents.size()), header->count());
    const int most = widest(m_view);
    // Reckoned from the contents alone: a width the user drags takes no room
    // from the others nor gives them any, so they stay as they are until the
    // table's own width changes.
    QList<int> widths(columns);
    QList<int> sharing;
    int room = m_view->viewport()->width();
    for (int column = 0; column < columns; ++column) {
        widths[column] = qMin(m_contents.at(column), most);
        if (header->isSectionHidden(column))
            continue;
        if (m_longTexts.contains(column))
            sharing.append(column);
        else
            room -= widths.at(column);
    }
    // The narrowest first: each takes an even share of what is left, less
    // when its contents need less, so the wider ones share the rest.
    std::sort(sharing.begin(), sharing.end(),
              [&widths](int left, int right) { return widths.at(left) < widths.at(right); });
    for (qsizetype i = 0; i < sharing.size(); ++i) {
        const int column = sharing.at(i);
        const int share = room / int(sharing.size() - i);
        widths[column] = qMin(widths.at(column), qMax(share, least(column)));
        room -= widths.at(column);
    }
    const QScopedValueRollback<bool> sizing(m_sizing, true);
    for (int column = 0; column < columns; ++column) {
        if (!m_dragged.contains(column) && !isStretched(column))
            m_view->setColumnWidth(column, widths.at(column));
    }
}

int FittedColumns::least(int column) const
{
    // Its header and the start of its text stay readable.
    const int characters = m_view->fontMetrics().averageCharWidth() * kLeastCharacters;
    return qMax(m_view->horizontalHeader()->sectionSizeHint(column), characters);
}

bool FittedColumns::isStretched(int column) const
{
    const QHeaderView *header = m_view->horizontalHeader();
    return header->stretchLastSection() && header->visualIndex(column) == header->count() - 1;
}

void FittedColumns::sectionResized(int column)
{
    // The header sizes a stretched last column itself as the others change.
    if (!m_sizing && !isStretched(column))
        m_dragged.insert(column);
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
    // Its spaces stay places to break a line: the tip wraps within the screen.
    const QString tip = QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
    QToolTip::showText(event->globalPos(), tip, view->viewport(), cell);
    return true;
}

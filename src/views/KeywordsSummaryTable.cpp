#include "KeywordsSummaryTable.h"

#include "FittedColumns.h"
#include "settings/ProgramOptions.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

KeywordsSummaryTable::KeywordsSummaryTable(QAbstractItemModel *model)
{
    setModel(model);
    frozenView = new QTableView(this);
    initFrozenColumn();
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    frozenView->setSortingEnabled(true);
    frozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The rows have one order and the headers one sort arrow: the keyword
    // column's header shows the table's arrow while the rows are sorted by
    // keyword and no arrow otherwise, and a click on it moves the table's.
    showSortArrowOnce();
    connect(frozenView->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &KeywordsSummaryTable::sortedByKeywordHeader);
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, &KeywordsSummaryTable::showSortArrowOnce);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &KeywordsSummaryTable::updateSectionWidth);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &KeywordsSummaryTable::updateSectionHeight);
    connect(frozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozenView->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &KeywordsSummaryTable::onHeaderClicked);
    // Pressing a header section sorts; it selects no column.
    // (The view makes that connection by its signature.)
    disconnect(horizontalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
}

KeywordsSummaryTable::~KeywordsSummaryTable()
{
    delete frozenView;
    frozenView = nullptr;
}

void KeywordsSummaryTable::initFrozenColumn()
{
    frozenView->setModel(model());
    frozenView->setFocusPolicy(Qt::NoFocus);
    frozenView->verticalHeader()->hide();
    frozenView->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    viewport()->stackUnder(frozenView);
    frozenView->setSelectionModel(selectionModel());
    for (int column = 1; column < model()->columnCount(); ++column)
        frozenView->setColumnHidden(column, true);

    frozenView->setFrameShape(QFrame::NoFrame);
    frozenView->setColumnWidth(0, columnWidth(0));
    frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenView->viewport()->installEventFilter(this);
    frozenView->show();

    layoutFrozenColumn();

    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    frozenView->setVerticalScrollMode(ScrollPerPixel);
}

void KeywordsSummaryTable::layoutFrozenColumn()
{
    if (!frozenView)
        return;
    // Columns the model gained since the last run are hidden here.
    for (int column = 1; column < model()->columnCount(); ++column)
        frozenView->setColumnHidden(column, true);
    frozenView->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth() * 2, frozenView->columnWidth(0),
                            viewport()->height() + horizontalHeader()->height());
}

void KeywordsSummaryTable::setFrozenKeywordColumnWidth(int width)
{
    frozenView->setColumnWidth(0, shownKeywordColumnWidth(width));
}

void KeywordsSummaryTable::setFrozenExtraInfoColumnWidth(int width)
{
    frozenView->setColumnWidth(1, width);
}

void KeywordsSummaryTable::fitColumnToHeader(int column, int atLeast)
{
    // Measured with the arrow shown: sorting comes on once the rows are in,
    // and the arrow must not push the text under the logo or past the edge.
    QHeaderView *header = horizontalHeader();
    const bool arrow = header->isSortIndicatorShown();
    header->setSortIndicatorShown(true);
    const int needed = header->sectionSizeHint(column);
    header->setSortIndicatorShown(arrow);
    setColumnWidth(column, qMax(atLeast, needed));
}

void KeywordsSummaryTable::fitKeywordColumnToContents()
{
    // As the toolkit sizes a column to its contents, taken whole: the bound
    // applies to what is shown only.
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sectionSizeHint(0);
    takeKeywordColumnWidth(qMax(sizeHintForColumn(0), header), true);
}

void KeywordsSummaryTable::takeKeywordColumnWidth(int width, bool fromContents)
{
    m_keywordWidth = width;
    m_keywordWidthFromContents = fromContents;
    emit keywordColumnWidthChanged(width);
    boundKeywordColumn();
}

int KeywordsSummaryTable::shownKeywordColumnWidth(int width) const
{
    // A table not on screen has no room to keep: one painted into a picture
    // shows the width asked for.
    if (!isVisible())
        return width;
    const int room = viewport()->width();
    const bool fromContents = m_keywordWidthFromContents && width == m_keywordWidth;
    return qMin(width, fromContents ? FittedColumns::widest(this) : room - room / 4);
}

void KeywordsSummaryTable::boundKeywordColumn()
{
    if (m_keywordWidth <= 0 || !frozenView)
        return;
    const int shown = shownKeywordColumnWidth(m_keywordWidth);
    const QScopedValueRollback<bool> bounding(m_boundingKeywordColumn, true);
    frozenView->setColumnWidth(0, shown);
    setColumnWidth(0, shown);
}

void KeywordsSummaryTable::onHeaderClicked(int column)
{
    // The header has turned its indicator to the clicked column already.
    if (isSortingEnabled() && horizontalHeader()->sortIndicatorSection() == column) {
        m_chosenSortColumn = column;
        m_chosenSortOrder = horizontalHeader()->sortIndicatorOrder();
    }
}

void KeywordsSummaryTable::sortedByKeywordHeader(int column)
{
    // The keyword view has turned its arrow and sorted the rows already: the
    // table's header takes that column and order without sorting them again.
    const Qt::SortOrder order = frozenView->horizontalHeader()->sortIndicatorOrder();
    m_chosenSortColumn = column;
    m_chosenSortOrder = order;
    {
        const QSignalBlocker blocker(horizontalHeader());
        horizontalHeader()->setSortIndicator(column, order);
    }
    showSortArrowOnce();
}

void KeywordsSummaryTable::showSortArrowOnce()
{
    const QHeaderView *header = horizontalHeader();
    QHeaderView *frozenHeader = frozenView->horizontalHeader();
    const QSignalBlocker blocker(frozenHeader);
    frozenHeader->setSortIndicator(header->sortIndicatorSection() == 0 ? 0 : -1, header->sortIndicatorOrder());
}

void KeywordsSummaryTable::setKeywordColumnWidth(int width)
{
    setColumnWidth(0, width);
    emit keywordColumnWidthChanged(width);
}

void KeywordsSummaryTable::slotCellClicked(const QModelIndex &index)
{
    Q_UNUSED(index)
}

void KeywordsSummaryTable::updateSectionWidth(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    if (logicalIndex == 0) {
        frozenView->setColumnWidth(0, newSize);
        // The same width set again (each rebuild does) keeps its kind; any
        // other is the user's.
        if (!m_boundingKeywordColumn)
            takeKeywordColumnWidth(newSize, m_keywordWidthFromContents && newSize == m_keywordWidth);
    } else if (logicalIndex == 1 && ProgramOptions::instance()->getIsShowExtraInfoInSummaryTable()) {
        frozenView->setColumnWidth(1, newSize);
        emit extraInfoColumnWidthChanged(newSize);
    }
    layoutFrozenColumn();
}

void KeywordsSummaryTable::updateSectionHeight(int logicalIndex, int oldSize, int newSize)
{
    Q_UNUSED(oldSize)
    frozenView->setRowHeight(logicalIndex, newSize);
}

void KeywordsSummaryTable::resizeEvent(QResizeEvent *event)
{
    // Also the viewport's resizes come here: the bound follows them.
    QTableView::resizeEvent(event);
    boundKeywordColumn();
    layoutFrozenColumn();
}

void KeywordsSummaryTable::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    boundKeywordColumn();
    layoutFrozenColumn();
}

bool KeywordsSummaryTable::eventFilter(QObject *watched, QEvent *event)
{
    if (frozenView && watched == frozenView->viewport() && event->type() == QEvent::ToolTip &&
        FittedColumns::showCutText(frozenView, static_cast<QHelpEvent *>(event)))
        return true;
    return QTableView::eventFilter(watched, event);
}

QModelIndex KeywordsSummaryTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    if (cursorAction == MoveLeft && current.column() > 0) {
        const int left = visualRect(current).topLeft().x();
        const int frozenWidth = frozenView->columnWidth(0);
        // The cell comes out from under the keyword column.
        if (left < frozenWidth)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - frozenWidth);
    }
    return current;
}

void KeywordsSummaryTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // The keyword column never scrolls.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QStringList>
#include <QToolTip>
#include <QTreeWidget>

// The first-column texts of the item's children, in order.
inline QStringList childTexts(const QTreeWidgetItem *item)
{
    QStringList texts;
    for (int i = 0; i < item->childCount(); ++i)
        texts.append(item->child(i)->text(0));
    return texts;
}

// The first child of parent whose first-column text is text; null if none is.
inline QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &text)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    }
    return nullptr;
}

// The first-column texts of the tree's top-level items, in order.
inline QStringList topItems(const QTreeWidget *tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts.append(tree->topLevelItem(i)->text(0));
    return texts;
}

// The texts of the combo box's entries, in order.
inline QStringList itemsOf(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The texts of the list's items in order; with tickedOnly, only the checked ones.
inline QStringList itemsOf(const QListWidget *list, bool tickedOnly = false)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i) {
        if (!tickedOnly || list->item(i)->checkState() == Qt::Checked)
            items.append(list->item(i)->text());
    }
    return items;
}

// The tool tip the view shows over the cell, empty when it shows none.
inline QString toolTipOf(const QAbstractItemView *view, const QModelIndex &index)
{
    QWidget *cells = view->viewport();
    const QPoint place = view->visualRect(index).center();
    QHelpEvent event(QEvent::ToolTip, place, cells->mapToGlobal(place));
    QCoreApplication::sendEvent(cells, &event);
    // A view that has no tip for the place leaves the event unaccepted.
    return event.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
}

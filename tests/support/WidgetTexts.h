#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QScreen>
#include <QStringList>
#include <QTextDocumentFragment>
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

// How the tool tip shown falls short of showing `text` whole within its
// screen, as the tip's label lies; empty when it shows all of it.
inline QString tipFallsShortOf(const QString &text)
{
    const QWidget *label = nullptr;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("qtooltip_label") && widget->isVisible())
            label = widget;
    }
    if (!label)
        return QStringLiteral("no tip shows");
    const QString read = QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText();
    if (read != text)
        return QStringLiteral("the tip reads \"%1\"").arg(read);
    const QRect screen = label->screen()->geometry();
    const QRect tip = label->geometry();
    if (!screen.contains(tip) || label->height() < label->heightForWidth(label->width())) {
        return QStringLiteral("a tip of %1 x %2 at %3, %4 on a screen of %5 x %6, its lines %7 high")
            .arg(tip.width())
            .arg(tip.height())
            .arg(tip.x())
            .arg(tip.y())
            .arg(screen.width())
            .arg(screen.height())
            .arg(label->heightForWidth(label->width()));
    }
    return {};
}

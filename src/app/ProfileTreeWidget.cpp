#include "ProfileTreeWidget.h"

#include <QDataStream>
#include <QDragEnterEvent>
#include <QMimeData>

namespace {
const QString kMimeType = QStringLiteral("foo/bar");
}

ProfileTreeWidget::ProfileTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
{}

ProfileTreeWidget::~ProfileTreeWidget() = default;

void ProfileTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    event->accept();
}

void ProfileTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    event->accept();
}

QMimeData *ProfileTreeWidget::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    for (const QTreeWidgetItem *item : items) {
        const QString kind = item->data(0, Qt::UserRole).toString();
        if (kind != QLatin1String("group") && kind != QLatin1String("profile"))
            stream << item->text(0);
    }
    auto *data = new QMimeData;
    data->setData(kMimeType, bytes);
    return data;
}

bool ProfileTreeWidget::dropMimeData(QTreeWidgetItem *parent, int index, const QMimeData *data, Qt::DropAction action)
{
    Q_UNUSED(index)
    Q_UNUSED(action)
    if (!parent)
        return true;
    QByteArray bytes = data->data(kMimeType);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    const bool toGroup = parent->data(0, Qt::UserRole).toString() == QLatin1String("group");
    while (!stream.atEnd()) {
        QString text;
        stream >> text;
        if (toGroup)
            new QTreeWidgetItem(parent, {text});
    }
    return true;
}

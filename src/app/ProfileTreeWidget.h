#pragma once

#include <QTreeWidget>

// The profile list of the main window. Its items carry their kind ("profile",
// "group" or "keyword") as text in the user role of column 0.
//
// Keywords dropped on a group become its children in the list only; the form
// leaves dragging off, so no drag starts here in the running program.
class ProfileTreeWidget : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileTreeWidget)

public:
    explicit ProfileTreeWidget(QWidget *parent = nullptr);
    ~ProfileTreeWidget() override;

signals:
    void addToGroup(const QString &keyword, const QString &group);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    bool dropMimeData(QTreeWidgetItem *parent, int index, const QMimeData *data, Qt::DropAction action) override;
};

#pragma once

#include <QTreeWidget>

// The profile list of the main window. Its items carry their kind ("profile",
// "group" or "keyword") as text in the user role of column 0.
class ProfileTreeWidget : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileTreeWidget)

public:
    explicit ProfileTreeWidget(QWidget *parent = nullptr);
    ~ProfileTreeWidget() override;
};

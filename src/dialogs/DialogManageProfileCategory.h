#pragma once

#include <QDialog>

class Ui_DialogManageProfileCategory;

// The category manager: adds and removes categories and puts profiles into
// them. Unlike the other management dialogs it writes the rank database
// itself, at once, each action in one transaction; closing it undoes nothing.
// An action the database refuses changes nothing, and a box says so. Its only
// button is Close, so it always ends rejected. A category name is trimmed
// before it is stored, and a name of blanks stores nothing. Names are shown as
// plain text and escaped in its questions.
class DialogManageProfileCategory final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogManageProfileCategory)

public:
    explicit DialogManageProfileCategory(QWidget *parent = nullptr);
    ~DialogManageProfileCategory() override;

private slots:
    void on_toolButtonRemoveCategory_clicked();
    void on_toolButtonAddCategory_clicked();
    void on_pushButtonRemoveFromCategory_clicked();
    void on_pushButtonAddToCategory_clicked();

private:
    void loadProfiles();
    void loadCategories();
    // The URLs of the selected profile rows, top to bottom.
    QStringList selectedProfiles() const;

    Ui_DialogManageProfileCategory *ui;
};

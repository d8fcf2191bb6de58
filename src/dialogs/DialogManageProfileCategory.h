#pragma once

#include <QDialog>

// The category manager: adds and removes categories and assigns profiles to them.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogManageProfileCategory final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogManageProfileCategory)

public:
    explicit DialogManageProfileCategory(QWidget *parent = nullptr);
    ~DialogManageProfileCategory() override;

    int exec() override { return QDialog::Rejected; }
};

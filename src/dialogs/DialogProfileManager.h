#pragma once

#include <QDialog>

// The profile statistics window.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogProfileManager final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogProfileManager)

public:
    explicit DialogProfileManager(QWidget *parent = nullptr);
    ~DialogProfileManager() override;

    int exec() override { return QDialog::Rejected; }
};

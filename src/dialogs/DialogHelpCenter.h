#pragma once

#include <QDialog>

// The help center with the program's help pages.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogHelpCenter final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogHelpCenter)

public:
    explicit DialogHelpCenter(QWidget *parent = nullptr);
    ~DialogHelpCenter() override;

    int exec() override { return QDialog::Rejected; }
};

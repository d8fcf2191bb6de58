#pragma once

#include <QDialog>

// The about window.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogAbout final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogAbout)

public:
    explicit DialogAbout(QWidget *parent = nullptr);
    ~DialogAbout() override;

    int exec() override { return QDialog::Rejected; }
};

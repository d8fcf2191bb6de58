#pragma once

#include <QDialog>

// The one-off results window.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogTempResults final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogTempResults)

public:
    explicit DialogTempResults(QWidget *parent = nullptr);
    ~DialogTempResults() override;

    int exec() override { return QDialog::Rejected; }
};

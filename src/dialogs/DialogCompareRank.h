#pragma once

#include <QDialog>

// The rank comparison across profiles.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogCompareRank final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogCompareRank)

public:
    explicit DialogCompareRank(QWidget *parent = nullptr);
    ~DialogCompareRank() override;

    int exec() override { return QDialog::Rejected; }
};

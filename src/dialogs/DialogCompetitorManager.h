#pragma once

#include <QDialog>

// The competitor manager.
// Until its page is built it shows nothing: running it ends at once, rejected.
class DialogCompetitorManager final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogCompetitorManager)

public:
    explicit DialogCompetitorManager(QWidget *parent = nullptr);
    ~DialogCompetitorManager() override;

    int exec() override { return QDialog::Rejected; }
};

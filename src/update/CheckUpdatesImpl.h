#pragma once

#include <QDialog>

class ProgramOptions;

// The version check the user asks for, with its own progress window.
// Until the update server is consulted it shows nothing: running it ends at
// once, rejected.
class CheckUpdatesImpl final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckUpdatesImpl)

public:
    CheckUpdatesImpl(ProgramOptions *options, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~CheckUpdatesImpl() override;

    int exec() override { return QDialog::Rejected; }

private:
    ProgramOptions *m_options;
};

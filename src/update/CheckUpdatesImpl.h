#pragma once

#include <QDialog>

#include <memory>

class CheckUpdatesWorker;
class ProgramOptions;

namespace Ui {
class CheckUpdates;
}

// The version check the user asks for, with its own small progress window.
// The check starts with the dialog; the dialog closes when it ends. Closing
// the dialog earlier cancels the check.
class CheckUpdatesImpl final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckUpdatesImpl)

public:
    CheckUpdatesImpl(ProgramOptions *options, QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~CheckUpdatesImpl() override;

    CheckUpdatesWorker *worker() const { return m_worker; }

private slots:
    void checkUpdatesWorkerFinished(bool updatesFound, bool cancelled);
    void beforeDisplayUpdateCenter();

private:
    std::unique_ptr<Ui::CheckUpdates> m_ui;
    CheckUpdatesWorker *m_worker;
};

/*
 * Shows a small dialog for as long as one update check runs. The constructor sets up the widgets
 * first, because the worker takes its label and cancel button from them, and connects the worker's
 * signals before starting the check, so no result can be missed. The finished signal then closes
 * the dialog.
 */
#include "CheckUpdatesImpl.h"

#include "CheckUpdatesWorker.h"
#include "ui_checkupdates.h"

CheckUpdatesImpl::CheckUpdatesImpl(ProgramOptions *options, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , m_ui(std::make_unique<Ui::CheckUpdates>())
{
    m_ui->setupUi(this);
    m_worker = new CheckUpdatesWorker(options, this, m_ui->lblUpdating, m_ui->btnCancel, true);
    connect(m_worker, &CheckUpdatesWorker::finished, this, &CheckUpdatesImpl::checkUpdatesWorkerFinished);
    connect(m_worker, &CheckUpdatesWorker::beforeDisplayUpdateCenter, this,
            &CheckUpdatesImpl::beforeDisplayUpdateCenter);
    m_worker->check();
}

CheckUpdatesImpl::~CheckUpdatesImpl()
{
    // Cancels a check still running and waits for its thread.
    delete m_worker;
}

void CheckUpdatesImpl::checkUpdatesWorkerFinished(bool updatesFound, bool cancelled)
{
    Q_UNUSED(cancelled)
    done(updatesFound ? QDialog::Accepted : QDialog::Rejected);
}

void CheckUpdatesImpl::beforeDisplayUpdateCenter()
{
    hide();
}

#include "CheckUpdatesWorker.h"

#include <QTimer>
#include <QWidget>

CheckUpdatesWorker::CheckUpdatesWorker(ProgramOptions *options, QWidget *parentWidget, QLabel *statusLabel,
                                       QPushButton *cancelButton, bool askedByUser)
    : QObject(parentWidget)
    , m_options(options)
    , m_statusLabel(statusLabel)
    , m_cancelButton(cancelButton)
    , m_askedByUser(askedByUser)
{}

CheckUpdatesWorker::~CheckUpdatesWorker() = default;

void CheckUpdatesWorker::check()
{
    // Queued, so the caller has connected and returned before it arrives.
    QTimer::singleShot(0, this, [this] { emit finished(false, false); });
}

// The scheduled update of all profiles and the version check at start-up.

#include "MainWindow.h"

#include "app/ScheduleItem.h"
#include "app/ScheduleThread.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "ui_mainwindow.h"
#include "update/CheckUpdatesImpl.h"
#include "update/CheckUpdatesWorker.h"

#include <QPushButton>

namespace {

// Ties the version check at start-up to the timed update of all profiles. checkForUpdates either
// runs a check or goes straight to startSchedule; when a check runs, its finished signal leads
// there, so the schedule waits for the check to end. The stored next time, an ISO text in the
// options, is the state they share: armScheduler hands it to the schedule item and its thread,
// doScheduleThings writes the following one back, and scheduleCaption shows it.
QDateTime parseScheduleTime(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate);
}

} // namespace

QString MainWindow::scheduleCaption() const
{
    if (!options->getScheduleEnabled())
        return tr("Schedule is disabled!");
    const QDateTime next = parseScheduleTime(options->getLastScheduleTime());
    // An empty or malformed text parses to an invalid time, and the caption is then blank.
    if (!next.isValid())
        return QString();
    return tr("Next schedule time: %1  ").arg(next.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void MainWindow::checkForUpdates()
{
    if (options->getCheckForUpdatesOnStartup())
        checkUpdates(true);
    else
        startSchedule();
}

void MainWindow::checkUpdates(bool force)
{
    if (!force) {
        // A check that is not forced waits for its interval to pass.
        const QDate due = options->getLastUpdate().addDays(options->getCheckForUpdatesEvery());
        // With a last check on 1 March and an interval of 7 days the check is due on the 8th: on
        // the 7th it is skipped, on the 8th it runs.
        if (due > Clock::today()) {
            startSchedule();
            return;
        }
    }
    auto *worker =
        new CheckUpdatesWorker(options, this, ui->labelKeyCheckProcess, ui->pushButtonCancelUpdateProfiles, false);
    checkUpdatesWorker = worker;
    connect(worker, &CheckUpdatesWorker::finished, this, &MainWindow::checkUpdatesWorkerFinished);
    connect(worker, &CheckUpdatesWorker::beforeDisplayUpdateCenter, this, &MainWindow::beforeDisplayUpdateCenter);
    // Started last, so that a signal sent from within check() already finds its slots connected.
    worker->check();
}

void MainWindow::checkUpdatesWorkerFinished(bool updatesFound, bool cancelled)
{
    Q_UNUSED(updatesFound)
    Q_UNUSED(cancelled)
    if (ui->progressBarKeyCheck->isHidden())
        ui->labelKeyCheckProcess->setText(QStringLiteral("Check updates finished!"));
    else
        ui->pushButtonCancelUpdateProfiles->setEnabled(true);

    startSchedule();

    auto *worker = qobject_cast<CheckUpdatesWorker *>(sender());
    // Cleared only if it still points to the worker that finished; a newer check keeps its entry.
    if (checkUpdatesWorker == worker)
        checkUpdatesWorker = nullptr;
    // Deleted later, as the worker may still be inside the signal that called this slot.
    if (worker)
        worker->deleteLater();
}

void MainWindow::stopUpdateCheck()
{
    if (!checkUpdatesWorker)
        return;
    // Disconnected first, so that a finish signalled during release() cannot reach
    // checkUpdatesWorkerFinished and start the schedule.
    checkUpdatesWorker->disconnect(this);
    // Cancels a check still under way and waits for its thread.
    std::exchange(checkUpdatesWorker, nullptr)->release();
}

void MainWindow::beforeDisplayUpdateCenter()
{
    if (!isVisible())
        on_actionRestore_Pollwick_triggered();
}

void MainWindow::on_action_Check_Updates_triggered()
{
    if (!isVisible())
        on_actionRestore_Pollwick_triggered();
    CheckUpdatesImpl dialog(options, this, Qt::Sheet);
    execDialog(&dialog);
}

void MainWindow::armScheduler()
{
    const QDateTime next = parseScheduleTime(options->getLastScheduleTime());
    if (!options->getScheduleEnabled() || !next.isValid()) {
        stopScheduler();
        return;
    }
    if (!scheduleItem)
        scheduleItem = new ScheduleItem(this);
    scheduleItem->setEnabled(options->getScheduleEnabled());
    scheduleItem->setDateTime(next);
    if (!scheduleThread) {
        scheduleThread = new ScheduleThread(this);
        scheduleThread->setScheduleItem(scheduleItem);
        connect(scheduleThread, &ScheduleThread::scheduleTimeOut, this, &MainWindow::doScheduleThings);
        scheduleThread->setIntervalDays(options->getCheckForScheduleEvery());
        scheduleThread->start(QThread::LowestPriority);
        qCDebug(lcApp) << "Scheduler started for" << next;
    } else {
        // The running scheduler takes the new time and interval at its next tick.
        scheduleThread->setIntervalDays(options->getCheckForScheduleEvery());
    }
}

void MainWindow::stopScheduler()
{
    if (scheduleThread) {
        // The order matters: no time-out reaches the window once the stop begins, and the thread
        // has ended before the item it was given is deleted below.
        scheduleThread->disconnect(this);
        scheduleThread->quit();
        scheduleThread->wait();
        delete scheduleThread;
        scheduleThread = nullptr;
        qCDebug(lcApp) << "Scheduler stopped";
    }
    delete scheduleItem;
    scheduleItem = nullptr;
}

void MainWindow::startSchedule()
{
    // Armed first, because the test below reads scheduleItem, which armScheduler creates or
    // deletes.
    armScheduler();
    if (!options->getAutoUpdateOnStartup())
        return;
    // A time that has come is the scheduler's first tick to run, so the
    // program updates once at start-up, not twice. Without a scheduler (off,
    // or no usable time) nothing else would update.
    if (!scheduleItem || Clock::now().secsTo(scheduleItem->dateTime()) > 0)
        updateAllWhenIdle();
}

void MainWindow::doScheduleThings(const QDateTime &next)
{
    updateAllWhenIdle();
    // Stored before the button is set, since scheduleCaption reads the time back from the options.
    options->setLastScheduleTime(next.toString(Qt::ISODate));
    options->save();
    scheduleButton->setText(scheduleCaption());
}

/*
 * Runs a version check through Updates and turns its signals into what the user sees. check starts
 * it, and the outcome comes back through updatesChecked, updatesCancelled or updateMessage, which
 * wait for the thread before they emit finished. The one outcome without that signal is a
 * successful runUpdater, after which the program's windows are closed. An owner that may let go
 * while the download dialog is open has to use release.
 */
#include "CheckUpdatesWorker.h"

#include "DialogUpdateCenter.h"
#include "Update.h"
#include "Updates.h"
#include "catalogue/ProgramConstants.h"
#include "platform/Clock.h"
#include "platform/Logging.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

// The label and the button may be null; the slots test them before use. Updates gets no parent
// here, so the destructor deletes it.
CheckUpdatesWorker::CheckUpdatesWorker(ProgramOptions *options, QWidget *parentWidget, QLabel *statusLabel,
                                       QPushButton *cancelButton, bool askedByUser)
    : QObject(parentWidget)
    , m_updates(new Updates(options->getApplicationPath()))
    , m_options(options)
    , m_statusLabel(statusLabel)
    , m_cancelButton(cancelButton)
    , m_parentWidget(parentWidget)
    , m_askedByUser(askedByUser)
{
    connect(m_updates, &Updates::progressCheckUpdate, this, &CheckUpdatesWorker::progressCheckUpdate);
    connect(m_updates, &Updates::updatesChecked, this, &CheckUpdatesWorker::updatesChecked);
    connect(m_updates, &Updates::updatesCancelled, this, &CheckUpdatesWorker::updatesCancelled);
    connect(m_updates, &Updates::updateMessage, this, &CheckUpdatesWorker::updateMessage);
    if (cancelButton)
        connect(cancelButton, &QPushButton::clicked, this, &CheckUpdatesWorker::cancelButtonClicked);
}

CheckUpdatesWorker::~CheckUpdatesWorker()
{
    // The order matters: ask a running check to stop, wait until its thread has ended, and only
    // then delete the object it works on.
    if (m_updates->isRunning())
        m_updates->cancel();
    m_updates->wait();
    delete m_updates;
}

void CheckUpdatesWorker::check()
{
    // Before any network access, so a check that hangs or fails still counts.
    m_options->setLastUpdate(Clock::today());
    if (!m_options->save())
        qCWarning(lcUpdate) << "The date of this version check was not saved";
    m_updates->checkForUpdates(updateFileUrl().toString());
}

// The caller must not use the worker after this call, as it may already be deleted.
void CheckUpdatesWorker::release()
{
    if (m_inUpdateCenter) {
        // Its update center is still on the stack; the worker goes once it returns.
        m_released = true;
        return;
    }
    delete this;
}

void CheckUpdatesWorker::waitThread()
{
    m_updates->wait();
}

void CheckUpdatesWorker::tell(const QString &text)
{
    showMessageBox(m_parentWidget, QMessageBox::Information, tr("Updates"), text);
}

void CheckUpdatesWorker::updatesChecked(bool found)
{
    waitThread();
    if (found) {
        emit beforeDisplayUpdateCenter();
        // On success the updater takes over, and the method returns without emitting finished.
        if (m_updates->runUpdater()) {
            QApplication::closeAllWindows();
            return;
        }
        // No updater here: the program stays, and its scheduler with it.
        QStringList names;
        for (int i = 0; i < m_updates->getUpdatesCount(); ++i) {
            const Update *entry = m_updates->getUpdate(i);
            names << QStringLiteral("%1 %2 (%3)").arg(entry->getCaption(), entry->getVersion(), entry->getInstallTo());
        }
        qCWarning(lcUpdate).noquote() << "Updates found but not installed, this system has no updater:"
                                      << names.join(QStringLiteral(", "));
        // A check the user did not ask for leaves only the log entry above.
        if (m_askedByUser)
            tell(tr("Updates are available, but this system has no updater to install them."));
    } else if (m_askedByUser) {
        // A check that got no answer must not pass for the newest version.
        tell(m_updates->checkFailed()
                 ? tr("Pollwick could not check for updates. Please make sure your network connection is OK.")
                 : tr("You are using the newest version of Pollwick."));
    }
    emit finished(false, true);
}

void CheckUpdatesWorker::cancelButtonClicked()
{
    // Disabled at once, so a second click cannot ask again. The end of the check is reported later
    // through updatesCancelled.
    if (m_cancelButton)
        m_cancelButton->setEnabled(false);
    m_updates->cancel();
}

void CheckUpdatesWorker::updatesCancelled()
{
    if (m_statusLabel)
        m_statusLabel->setText(tr("Cancelling... please wait..."));
    waitThread();
    emit finished(false, true);
}

void CheckUpdatesWorker::progressCheckUpdate(int percent)
{
    if (m_statusLabel)
        m_statusLabel->setText(tr("Checking for updates..."));
    if (percent == 100 && m_cancelButton)
        m_cancelButton->setEnabled(false);
}

void CheckUpdatesWorker::updateMessage(const QString &version, const QString &url, const QByteArray &sha256,
                                       qint64 size)
{
    waitThread();
    QMessageBox box;
    box.setWindowTitle(tr("Pollwick Update Center"));
    box.setIconPixmap(QPixmap(QStringLiteral(":/Download.png")));
    box.setTextFormat(Qt::RichText);
    // The box shows rich text, so the version is escaped: a character such as < appears as itself
    // and is not read as markup.
    box.setText(tr("There is new version <b>(%1)</b> available, Download now?").arg(version.toHtmlEscaped()));
    QPushButton *yes = box.addButton(tr("Yes"), QMessageBox::YesRole);
    // Escape and the window's close button end the box as Cancel does.
    box.setEscapeButton(box.addButton(tr("Cancel"), QMessageBox::NoRole));
    execDialog(&box);
    if (box.clickedButton() == yes) {
        // The dialog runs its own event loop, in which release can be called. With this flag set,
        // release only notes the wish, because deleting the worker then would pull it from under
        // this method.
        m_inUpdateCenter = true;
        DialogUpdateCenter center;
        center.startDownload(QUrl(url), sha256, size);
        execDialog(&center);
        m_inUpdateCenter = false;
    }
    emit finished(false, true);
    // True only if release was called while the dialog was open. deleteLater puts the deletion off
    // until this method has returned to the event loop.
    if (m_released)
        deleteLater();
}

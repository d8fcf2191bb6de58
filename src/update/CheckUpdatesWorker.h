#pragma once

#include <QObject>
#include <QPointer>

class ProgramOptions;
class QLabel;
class QPushButton;
class QWidget;
class Updates;

// One version check on behalf of a window. It writes its progress into the
// status label and listens to the cancel button that its owner lends it, and
// ends with finished(false, true) unless it hands over to an updater, which
// closes every window. A check the user asked for tells its outcome in a box.
class CheckUpdatesWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckUpdatesWorker)

public:
    CheckUpdatesWorker(ProgramOptions *options, QWidget *parentWidget, QLabel *statusLabel, QPushButton *cancelButton,
                       bool askedByUser);
    // Cancels a check still running and waits for its thread.
    ~CheckUpdatesWorker() override;

    // Saves today as the last check, then starts the check and returns at once.
    void check();
    void waitThread();
    // For an owner that goes away: deletes the worker, cancelling its check,
    // or, while its update center runs, once that has returned.
    void release();

signals:
    void finished(bool updatesFound, bool cancelled);
    // Updates were found; the program is about to hand over and close.
    void beforeDisplayUpdateCenter();

private slots:
    void updatesChecked(bool found);
    void cancelButtonClicked();
    void updatesCancelled();
    void progressCheckUpdate(int percent);
    void updateMessage(const QString &version, const QString &url, const QByteArray &sha256, qint64 size);

private:
    void tell(const QString &text);

    Updates *m_updates;
    ProgramOptions *m_options;
    QPointer<QLabel> m_statusLabel;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QWidget> m_parentWidget;
    bool m_askedByUser;
    bool m_inUpdateCenter = false;
    bool m_released = false;
};

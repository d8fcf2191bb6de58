#pragma once

#include <QObject>

class ProgramOptions;
class QLabel;
class QPushButton;
class QWidget;

// One version check. It writes its progress into the status label and uses
// the cancel button while it runs; finished(bool,bool) is its last word
// whenever it does not hand over to an installer.
// Until the update server is consulted, a check finds nothing and finishes at
// once (after the caller has returned to its event loop).
class CheckUpdatesWorker final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckUpdatesWorker)

public:
    CheckUpdatesWorker(ProgramOptions *options, QWidget *parentWidget, QLabel *statusLabel, QPushButton *cancelButton,
                       bool askedByUser);
    ~CheckUpdatesWorker() override;

    // Starts the check and returns at once.
    void check();

signals:
    void finished(bool updatesFound, bool cancelled);
    // Updates were found; the program is about to hand over and close.
    void beforeDisplayUpdateCenter();

private:
    ProgramOptions *m_options;
    QLabel *m_statusLabel;
    QPushButton *m_cancelButton;
    bool m_askedByUser;
};

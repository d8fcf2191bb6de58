#pragma once

#include "model/SqlDb.h"
#include "ui_loadingsplash.h"

#include <QWidget>

// The window shown while the main window is being built. One at a time, with
// no parent; it destroys itself when closed.
class LoadingSplash final : public QWidget, private Ui::LoadingSplash
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoadingSplash)

public:
    // Creates the splash when there is none; never null.
    static LoadingSplash *instance();

    void showMessage(const QString &text);
    // Says on the splash that the rank database is being brought up to this
    // version, with how far it is, and lets the splash paint itself: the
    // upgrade holds this thread for seconds on a long history.
    static void showDatabaseUpgrade(const SqlDb::UpgradeProgress &progress);
    // Closes the splash 400 ms from now.
    void startCloseTimer();

public slots:
    void closeLoading();

private:
    LoadingSplash();
    ~LoadingSplash() override;

    static LoadingSplash *s_instance;
};

#include "LoadingSplash.h"

#include "catalogue/ProgramConstants.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

LoadingSplash *LoadingSplash::s_instance = nullptr;

LoadingSplash *LoadingSplash::instance()
{
    if (!s_instance)
        s_instance = new LoadingSplash;
    return s_instance;
}

LoadingSplash::LoadingSplash()
    : QWidget(nullptr)
{
    setupUi(this);
    setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    lblVersion->setText(QStringLiteral("<font color=black>version: ") + programVersion() + QStringLiteral("</font>"));

    // Centred across, and a little above the middle, where the eye lands first.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move(desktop.x() + (desktop.width() - width()) / 2, desktop.y() + (desktop.height() - height()) / 2 - 50);
    }
}

LoadingSplash::~LoadingSplash()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void LoadingSplash::showMessage(const QString &text)
{
    lblMessage->setText(QStringLiteral("<font color=black>") + text + QStringLiteral("</font>"));
}

void LoadingSplash::showDatabaseUpgrade(const SqlDb::UpgradeProgress &progress)
{
    instance()->showMessage(tr("Updating the rank database for this version... %1%").arg(progress.percent));
    // Nothing else is up yet, and input waits: the build runs on.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LoadingSplash::startCloseTimer()
{
    QTimer::singleShot(400, this, &LoadingSplash::closeLoading);
}

void LoadingSplash::closeLoading()
{
    close();
    if (s_instance == this)
        s_instance = nullptr;
    deleteLater();
}

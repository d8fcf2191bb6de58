#include "SingleApplication.h"

#include "InstanceChannel.h"
#include "platform/Logging.h"

#include <QEvent>
#include <QWidget>

SingleApplication::SingleApplication(int &argc, char **argv, const QString &key)
    : QApplication(argc, argv)
    , m_channel(new InstanceChannel(key, this))
{
    connect(m_channel, &InstanceChannel::messageAvailable, this, &SingleApplication::handleMessage);
    // Also when the event loop is ended without a quit event (exit()).
    connect(this, &QCoreApplication::aboutToQuit, m_channel, &InstanceChannel::stopListening);
}

SingleApplication::~SingleApplication() = default;

bool SingleApplication::isRunning() const
{
    return m_channel->isRunning();
}

bool SingleApplication::sendMessage(const QString &message, int timeoutMs)
{
    return m_channel->sendMessage(message, timeoutMs);
}

void SingleApplication::setActivationWindow(QWidget *window, bool activateOnMessage)
{
    m_activationWindow = window;
    m_activateOnMessage = activateOnMessage;
}

void SingleApplication::raiseWindow(QWidget *window)
{
    if (!window)
        return;
    if (!window->isVisible()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        return;
    }
    if (window->isMinimized()) {
        if (window->windowState() & Qt::WindowMaximized)
            window->showMaximized();
        else
            window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

void SingleApplication::activateWindow()
{
    raiseWindow(m_activationWindow);
}

bool SingleApplication::notify(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::Close || !m_activationWindow || receiver != m_activationWindow.data())
        return QApplication::notify(receiver, event);
    // The close saves before the program ends; a start that came meanwhile
    // would hand its text to an instance that drops it.
    m_channel->pauseListening();
    const bool handled = QApplication::notify(receiver, event);
    if (!event->isAccepted())
        m_channel->resumeListening();
    return handled;
}

bool SingleApplication::event(QEvent *event)
{
    const bool handled = QApplication::event(event);
    // A quit that no window refused: from here the program only winds down,
    // so a later start must not hand its text to this one.
    if (event->type() == QEvent::Quit && event->isAccepted())
        m_channel->stopListening();
    return handled;
}

void SingleApplication::handleMessage(const QString &message)
{
    emit messageAvailable(message);
    if (!m_activateOnMessage || !m_activationWindow)
        return;
    activateWindow();
    qCInfo(lcApp) << "Raised the main window for a message from a later start:" << message;
}

#pragma once

#include <QApplication>
#include <QPointer>

class InstanceChannel;

// The application object of a program that runs once per user and settings
// folder: a later start hands its text to the first one and ends. The first
// instance announces each text and, when asked to, brings its activation
// window to the front. Closing the activation window ends the program: from
// the moment its close begins, and on through the quit, the instance hears no
// later start; that start waits for its end and becomes the first instance.
// A close that the window refuses (or turns into hiding it) hears them again.
class SingleApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleApplication)

public:
    SingleApplication(int &argc, char **argv, const QString &key);
    ~SingleApplication() override;

    bool isRunning() const;
    // timeoutMs bounds the whole hand-over, connection and write together.
    bool sendMessage(const QString &message, int timeoutMs = 2000);

    void setActivationWindow(QWidget *window, bool activateOnMessage = true);
    QWidget *activationWindow() const { return m_activationWindow; }

    // Brings a window forward, restoring it when minimised. A window hidden in
    // the tray only loses its minimised state and stays hidden: the tray icon
    // shows it.
    static void raiseWindow(QWidget *window);

    bool notify(QObject *receiver, QEvent *event) override;

public slots:
    void activateWindow();

signals:
    void messageAvailable(const QString &message);

protected:
    bool event(QEvent *event) override;

private:
    void handleMessage(const QString &message);

    InstanceChannel *m_channel = nullptr;
    QPointer<QWidget> m_activationWindow;
    bool m_activateOnMessage = false;
};

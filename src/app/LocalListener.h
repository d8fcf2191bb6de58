#pragma once

#include <QObject>
#include <QString>

#include <sys/types.h>

class QLocalSocket;
class QSocketNotifier;
class Timer;

// Listens on a local socket file, as QLocalServer does, but keeps listening
// when a connection cannot be taken. QLocalServer closes and removes its
// socket on a failed accept, so a burst of connections that uses up the
// process's descriptors would leave every later start nobody to reach.
//
// Here the socket stays bound and listening through such an outage: the first
// failed accept is logged, accepting rests for the retry interval (the socket
// stays readable, so trying at once would spin) and is tried again until a
// connection is taken, which is logged too. Connections that arrive meanwhile
// wait in the system's queue and are taken once descriptors are free.
//
// The caller picks the path in a folder only this user can enter; the socket
// file is made for this user alone. On close only the socket file this
// listener made is removed, never one that has replaced it.
class LocalListener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalListener)

public:
    // How long accepting rests after a failed accept.
    static constexpr int retryIntervalMs = 250;

    explicit LocalListener(QObject *parent = nullptr);
    ~LocalListener() override;

    // False when the socket cannot be made; errorString() says why. A socket
    // file left under path is replaced.
    bool listen(const QString &path);
    bool isListening() const { return m_fd >= 0; }
    QString errorString() const { return m_error; }

    // The next connection waiting, taken now, as a child of this listener;
    // nullptr when none waits or it cannot be taken now. After newConnection()
    // the receiver takes every waiting connection.
    QLocalSocket *nextPendingConnection();

    // Stops listening and removes the socket file. Connections already taken
    // stay open; those still waiting are reset.
    void close();

signals:
    void newConnection();

private:
    void resumeAccepting();

    int m_fd = -1;
    QString m_path;
    QString m_error;
    // The socket file as made, to tell it from one that has replaced it.
    dev_t m_device = 0;
    ino_t m_inode = 0;
    bool m_outage = false;
    QSocketNotifier *m_notifier = nullptr;
    Timer *m_retry = nullptr;
};

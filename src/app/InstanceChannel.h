#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The line between starts of the program. The first start of a key holds a lock
// file in the per-user folder and listens on a local socket; a later start of
// the same key finds the lock taken and hands a text over the socket.
//
// The key is widened with the user id and a hash of the per-user folder, so
// other users, and runs against another settings folder (tests), meet neither
// the lock nor the socket. A lock left by a crashed start names a dead process
// and is taken over, which a shared-memory segment could not tell apart from a
// live one.
//
// On the wire a text is its UTF-8 bytes, with no length and no terminator; the
// sender's disconnect ends it and the receiver keeps what precedes the first NUL.
class InstanceChannel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceChannel)

public:
    explicit InstanceChannel(const QString &key, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // True when another start of this key held the lock at construction.
    bool isRunning() const { return m_running; }
    bool isListening() const;
    QString key() const { return m_key; }
    // The local socket name the first instance listens on.
    QString serverName() const { return m_serverName; }

    // Hands the text to the running instance; timeoutMs bounds the whole
    // hand-over. False at once in the first instance, and on time-out. When
    // the running instance has stopped listening because it quits, this start
    // waits for its end and then takes its place: false, and this channel is
    // the first instance from then on (isRunning() false, listening).
    bool sendMessage(const QString &message, int timeoutMs);

    // Closes the socket for good, keeping the lock: the instance is quitting,
    // and a later start must neither hand its text to it nor run beside it.
    void stopListening();

    static QString decodeMessage(QByteArray bytes);

signals:
    void messageAvailable(const QString &message);

private:
    void listen();
    void closeServer();
    void receiveMessage();
    void finishConnection(QLocalSocket *socket);

    bool m_running = false;
    QString m_key;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    // Bytes of connections that have not ended yet.
    QHash<QLocalSocket *, QByteArray> m_pending;
};

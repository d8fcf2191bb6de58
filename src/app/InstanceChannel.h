#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

#include <sys/types.h>

class LocalListener;
class QDeadlineTimer;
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
// Whoever can create the socket's name first receives the later starts' texts,
// so the socket only lives in a folder no other user can enter: the runtime
// folder ($XDG_RUNTIME_DIR), else the per-user folder, else a folder of the
// user's own in the temporary folder (made with mode 0700); the first of them
// whose socket path fits a socket address. Each use checks again that the
// folder is a real folder of this user that nobody else may enter. Without
// such a folder the instance runs alone and says why.
//
// One connection costs little: a text longer than 1 MiB is refused unread, and
// a connection that has not brought its whole text within the hand-over's
// time-out is closed. A burst of connections that uses up the descriptors
// does not end the listening: connections are taken again once they are free.
//
// On the wire a text is its UTF-8 bytes up to a NUL that ends it; the running
// instance answers with one byte: ACK (0x06) when it acts on the text, NAK
// (0x15) when it is closing and leaves it. Only ACK counts as a hand-over; after
// NAK the later start waits for the running one's end and takes its place.
// Older builds of this key read a text until the sender closes and keep what
// precedes the first NUL, so the sender closes its writing side after the NUL;
// they answer nothing and close. A text ended by a close, without NUL, is
// taken as such an older start's and acted on without an answer.
class InstanceChannel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstanceChannel)

public:
    explicit InstanceChannel(const QString &key, QObject *parent = nullptr);
    // The folders must belong to folderOwner instead of this process's user:
    // lets a test meet a folder of another user without root, which giving a
    // folder away takes.
    InstanceChannel(const QString &key, uid_t folderOwner, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // True when another start of this key held the lock at construction.
    bool isRunning() const { return m_running; }
    bool isListening() const;
    QString key() const { return m_key; }
    // The path of the local socket the first instance listens on; empty
    // when no folder only this user can enter has room for it.
    QString serverName() const { return m_serverName; }

    // How long a connection may take to bring its whole text: a later start
    // gives up after this time itself.
    void setConnectionTimeout(int ms) { m_connectionTimeoutMs = ms; }

    // Hands the text to the running instance; timeoutMs bounds the whole
    // hand-over. True only once the running instance has said it acts on the
    // text. False at once in the first instance, and on time-out. When the
    // running instance does not listen or refuses the text because it quits,
    // this start waits for its end and then takes its place: false, and this
    // channel is the first instance from then on (isRunning() false,
    // listening). An older build that closes without an answer took the text
    // when it is still running at the time-out (true), and is replaced as
    // above when it ends before.
    // A text longer than the running instance reads is not sent: false.
    bool sendMessage(const QString &message, int timeoutMs);

    // The instance may be about to quit: the socket closes, keeping the lock,
    // and texts that have reached it but are not acted on yet are refused, so
    // that their starts wait for its end instead of running beside it.
    void pauseListening();
    // The quit did not go through: later starts are heard again.
    void resumeListening();
    // As pauseListening(), for good: the instance is quitting.
    void stopListening();

    static QString decodeMessage(QByteArray bytes);

signals:
    void messageAvailable(const QString &message);

private:
    enum class Reply {
        Taken,        // the running instance acts on the text
        Refused,      // it is closing, or closed the connection before the text was through
        NotListening, // no one listens under the key
        Unanswered,   // it read the text and closed without a word: an older build
        Failed,       // time-out or another fault
    };

    Reply handOver(const QByteArray &text, const QDeadlineTimer &deadline);
    void listen();
    void closeServer();
    void receiveMessage();
    void readText(QLocalSocket *socket, bool closed);
    void letGo(QLocalSocket *socket, const char *why);

    bool m_running = false;
    bool m_quitting = false;
    uid_t m_folderOwner;
    QString m_key;
    QString m_serverName;
    int m_connectionTimeoutMs;
    std::unique_ptr<QLockFile> m_lock;
    LocalListener *m_server = nullptr;
    // Bytes of connections that have not ended yet.
    QHash<QLocalSocket *, QByteArray> m_pending;
};

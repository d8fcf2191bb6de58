#include "InstanceChannel.h"

#include "LocalListener.h"
#include "Startup.h"
#include "platform/Logging.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

QByteArray shortHash(const QString &text, int length)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(length);
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

constexpr char kEnd = '\0';
constexpr char kTaken = '\x06';
constexpr char kRefused = '\x15';
// Far beyond any command line a desktop passes; beyond it a connection costs memory only.
constexpr qsizetype kLongestText = 1 << 20;

// Empty when only owner can enter the folder, else why not. The folder itself
// is looked at, not what a link names.
QString whyNotPrivate(const QString &folder, uid_t owner)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("it is not a folder");
    if (info.st_uid != owner)
        return QStringLiteral("it belongs to another user");
    if (info.st_mode & (S_IRWXG | S_IRWXO))
        return QStringLiteral("other users may enter it");
    return QString();
}

// The socket's path in the first folder that only this user can enter and
// where the path fits a socket address; empty when there is none.
QString privateSocketPath(const QString &perUserFolder, const QString &fileName, uid_t owner)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString ownTemp = QDir::tempPath() + QStringLiteral("/pollwick-") + QString::number(::geteuid());
    QStringList refused;
    for (const QString &folder : {runtime, perUserFolder, ownTemp}) {
        if (folder.isEmpty())
            continue;
        const QString path = folder + QLatin1Char('/') + fileName;
        // Qt's local server takes one byte less than the socket address holds.
        if (QFile::encodeName(path).size() > qsizetype(sizeof(sockaddr_un::sun_path)) - 2) {
            qCDebug(lcApp) << "No room for a socket address in" << folder;
            refused << folder + QStringLiteral(": the path is too long");
            continue;
        }
        // Made when missing; one that is there already is checked like the others.
        if (folder == ownTemp)
            ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
        const QString why = whyNotPrivate(folder, owner);
        if (why.isEmpty())
            return path;
        qCWarning(lcApp).noquote() << "Not using" << folder << "for the single-instance socket:" << why;
        refused << folder + QStringLiteral(": ") + why;
    }
    qCWarning(lcApp).noquote() << "No private folder for the single-instance socket - running without hand-over:"
                               << refused.join(QStringLiteral("; "));
    return QString();
}

// Checked at each use: the folder may have changed since.
bool inPrivateFolder(const QString &socketPath, uid_t owner)
{
    const QString folder = QFileInfo(socketPath).path();
    const QString why = whyNotPrivate(folder, owner);
    if (!why.isEmpty())
        qCWarning(lcApp).noquote() << "The single-instance socket's folder" << folder << "is not private now:" << why;
    return why.isEmpty();
}

} // namespace

InstanceChannel::InstanceChannel(const QString &key, QObject *parent)
    : InstanceChannel(key, ::geteuid(), parent)
{}

InstanceChannel::InstanceChannel(const QString &key, uid_t folderOwner, QObject *parent)
    : QObject(parent)
    , m_folderOwner(folderOwner)
    , m_connectionTimeoutMs(Startup::handOverTimeoutMs)
{
    const QString folder = Platform::perUserFolder();
    const QString canonical = QDir(folder).canonicalPath();
    m_key = key + QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('/') +
            QString::fromLatin1(shortHash(canonical.isEmpty() ? QDir::cleanPath(folder) : canonical, 16));
    const QString baseName = QStringLiteral("pollwick-") + QString::fromLatin1(shortHash(m_key, 32));
    m_serverName = privateSocketPath(folder, baseName + QStringLiteral(".sock"), m_folderOwner);

    m_lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + baseName + QStringLiteral(".lock"));
    // Only a dead owner makes the lock stale, never its age: an instance may run for weeks.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        listen();
        return;
    }
    if (m_lock->error() == QLockFile::LockFailedError) {
        m_running = true;
        return;
    }
    // Without a writable per-user folder there is no telling; run alone.
    qCWarning(lcApp) << "Cannot take the single-instance lock in" << folder << "- running without hand-over";
}

InstanceChannel::~InstanceChannel()
{
    // Connections still open end without a message; the server goes before the
    // lock, so a later start never finds the lock free while our socket answers.
    closeServer();
}

void InstanceChannel::pauseListening()
{
    if (!m_server)
        return;
    qCInfo(lcApp) << "Closing: later starts wait for this instance to end";
    closeServer();
}

void InstanceChannel::resumeListening()
{
    if (m_quitting || m_server || !m_lock->isLocked())
        return;
    qCInfo(lcApp) << "The close did not go through: later starts are heard again";
    listen();
}

void InstanceChannel::stopListening()
{
    m_quitting = true;
    pauseListening();
}

void InstanceChannel::closeServer()
{
    if (!m_server)
        return;
    // Connections the system has queued but this instance has not taken yet
    // are refused too, rather than reset: a reset start could not tell this
    // instance from an older build that took its text.
    disconnect(m_server, nullptr, this, nullptr);
    while (QLocalSocket *socket = m_server->nextPendingConnection())
        m_pending.insert(socket, QByteArray());
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        QLocalSocket *socket = it.key();
        socket->disconnect(this);
        socket->write(&kRefused, 1);
        socket->flush();
    }
    m_pending.clear();
    // Its connections go with it.
    delete m_server;
    m_server = nullptr;
}

bool InstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceChannel::listen()
{
    if (m_serverName.isEmpty() || !inPrivateFolder(m_serverName, m_folderOwner))
        return;
    // We hold the lock, so a socket file under our name is left from a crash
    // and the listener may replace it.
    m_server = new LocalListener(this);
    connect(m_server, &LocalListener::newConnection, this, &InstanceChannel::receiveMessage);
    if (m_server->listen(m_serverName))
        return;
    qCWarning(lcApp) << "Cannot listen for later starts:" << m_server->errorString();
    delete m_server;
    m_server = nullptr;
}

bool InstanceChannel::sendMessage(const QString &message, int timeoutMs)
{
    if (!m_running || m_serverName.isEmpty())
        return false;

    const QDeadlineTimer deadline(timeoutMs);
    QByteArray text = message.toUtf8();
    if (const qsizetype end = text.indexOf(kEnd); end >= 0)
        text.truncate(end);
    if (text.size() > kLongestText) {
        qCWarning(lcApp)
            << "The start-up message is longer than the running instance reads; this start runs on its own";
        return false;
    }
    text += kEnd;
    bool unanswered = false;
    bool toldWaiting = false;
    for (;;) {
        // An older build that closed without an answer may have dropped the
        // text as it quits, or taken it: asking again could show it twice, so
        // only its end tells.
        const Reply reply = unanswered ? Reply::NotListening : handOver(text, deadline);
        if (reply == Reply::Taken)
            return true;
        if (reply == Reply::Failed)
            return false;
        unanswered = unanswered || reply == Reply::Unanswered;
        // The owner of the lock listens a moment after taking it, and not
        // while it quits; once it has ended its lock is free.
        if (m_lock->tryLock(0)) {
            qCInfo(lcApp) << "The running instance has ended; this start takes its place";
            m_running = false;
            listen();
            return false;
        }
        if (deadline.hasExpired())
            return unanswered;
        if (!std::exchange(toldWaiting, true))
            qCInfo(lcApp) << "The running instance takes no start-up message now; waiting for it to end";
        QThread::msleep(std::min(20, remainingMs(deadline)));
    }
}

InstanceChannel::Reply InstanceChannel::handOver(const QByteArray &text, const QDeadlineTimer &deadline)
{
    if (!inPrivateFolder(m_serverName, m_folderOwner))
        return Reply::Failed;
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(remainingMs(deadline))) {
        const auto error = socket.error();
        return error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError
                   ? Reply::NotListening
                   : Reply::Failed;
    }
    if (socket.write(text) != text.size())
        return Reply::Failed;
    while (socket.bytesToWrite() > 0) {
        if (socket.waitForBytesWritten(remainingMs(deadline)))
            continue;
        // Closed before the text was through: it stopped listening meanwhile.
        const bool closed = socket.state() != QLocalSocket::ConnectedState;
        return closed && !deadline.hasExpired() ? Reply::Refused : Reply::Failed;
    }
    // An older build reads until the sender closes.
    ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
    qCDebug(lcApp) << "Start-up message sent; waiting for the running instance's answer";

    while (socket.bytesAvailable() == 0) {
        if (socket.state() != QLocalSocket::ConnectedState)
            return Reply::Unanswered;
        if (deadline.hasExpired())
            return Reply::Failed;
        socket.waitForReadyRead(remainingMs(deadline));
    }
    char answer = 0;
    socket.getChar(&answer);
    if (answer == kTaken)
        return Reply::Taken;
    return answer == kRefused ? Reply::Refused : Reply::Failed;
}

QString InstanceChannel::decodeMessage(QByteArray bytes)
{
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromUtf8(bytes);
}

void InstanceChannel::receiveMessage()
{
    // Read as bytes arrive instead of waiting on the GUI thread: a slow or
    // silent peer must not freeze the window.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readText(socket, false); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { readText(socket, true); });
        // A later start gives up by then itself; whoever still holds the connection is none.
        QTimer::singleShot(m_connectionTimeoutMs, socket,
                           [this, socket] { letGo(socket, "brought no whole start-up message in time"); });
        readText(socket, socket->state() == QLocalSocket::UnconnectedState);
    }
}

void InstanceChannel::readText(QLocalSocket *socket, bool closed)
{
    const auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    *it += socket->readAll();
    const qsizetype end = it->indexOf(kEnd);
    if ((end < 0 ? it->size() : end) > kLongestText) {
        letGo(socket, "sent a start-up message longer than 1 MiB");
        return;
    }
    if (end < 0 && !closed)
        return;
    const QByteArray text = end < 0 ? *it : it->left(end);
    m_pending.erase(it);
    socket->disconnect(this);
    socket->deleteLater();
    if (end >= 0) {
        // Confirmed only as it is acted on. A sender that has gone meanwhile
        // has given up and gone its own way: its text is left.
        socket->write(&kTaken, 1);
        if (!socket->flush())
            return;
        socket->disconnectFromServer();
    }
    // Else an older start, which ends its text by closing and waits for no answer.
    emit messageAvailable(decodeMessage(text));
}

void InstanceChannel::letGo(QLocalSocket *socket, const char *why)
{
    // What it sent is dropped unread, and not written to the log.
    if (!m_pending.remove(socket))
        return;
    qCWarning(lcApp) << "Closed a connection from a later start that" << why;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

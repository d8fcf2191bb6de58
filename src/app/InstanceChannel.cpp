#include "InstanceChannel.h"

#include "platform/Logging.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <unistd.h>

namespace {

QByteArray shortHash(const QString &text, int length)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(length);
}

int remainingMs(const QDeadlineTimer &deadline)
{
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

} // namespace

InstanceChannel::InstanceChannel(const QString &key, QObject *parent)
    : QObject(parent)
{
    const QString folder = Platform::perUserFolder();
    const QString canonical = QDir(folder).canonicalPath();
    m_key = key + QLatin1Char('/') + QString::number(::getuid()) + QLatin1Char('/') +
            QString::fromLatin1(shortHash(canonical.isEmpty() ? QDir::cleanPath(folder) : canonical, 16));
    const QString baseName = QStringLiteral("pollwick-") + QString::fromLatin1(shortHash(m_key, 32));
    // The socket lives in the private per-user folder, where no other user can
    // take its name first; the shared temporary folder only when that path
    // would be too long for a socket address.
    const QString privateSocket = folder + QLatin1Char('/') + baseName + QStringLiteral(".sock");
    m_serverName = privateSocket.toLocal8Bit().size() < 100 ? privateSocket : baseName;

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

void InstanceChannel::stopListening()
{
    if (!m_server)
        return;
    qCInfo(lcApp) << "Quitting: later starts are no longer heard";
    closeServer();
}

void InstanceChannel::closeServer()
{
    // Texts still arriving are dropped with their connections.
    for (QLocalSocket *socket : m_pending.keys())
        socket->disconnect(this);
    m_pending.clear();
    delete m_server;
    m_server = nullptr;
}

bool InstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void InstanceChannel::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::receiveMessage);
    if (m_server->listen(m_serverName))
        return;
    // We hold the lock, so a socket file under our name is left from a crash.
    QLocalServer::removeServer(m_serverName);
    if (m_server->listen(m_serverName))
        return;
    qCWarning(lcApp) << "Cannot listen for later starts:" << m_server->errorString();
    delete m_server;
    m_server = nullptr;
}

bool InstanceChannel::sendMessage(const QString &message, int timeoutMs)
{
    if (!m_running)
        return false;

    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    for (;;) {
        socket.connectToServer(m_serverName, QIODevice::WriteOnly);
        if (socket.waitForConnected(remainingMs(deadline)))
            break;
        const auto error = socket.error();
        socket.abort();
        // The owner of the lock listens a moment after taking it, and stops
        // listening when it quits; once it has ended its lock is free.
        const bool notYet = error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
        if (notYet && m_lock->tryLock(0)) {
            qCInfo(lcApp) << "The running instance has ended; this start takes its place";
            m_running = false;
            listen();
            return false;
        }
        if (!notYet || deadline.hasExpired())
            return false;
        QThread::msleep(std::min(20, remainingMs(deadline)));
    }

    const QByteArray bytes = message.toUtf8();
    if (socket.write(bytes) != bytes.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(remainingMs(deadline)))
            return false;
    }
    socket.disconnectFromServer();
    return true;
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (const auto it = m_pending.find(socket); it != m_pending.end())
                *it += socket->readAll();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finishConnection(socket); });
        if (socket->bytesAvailable() > 0)
            m_pending[socket] += socket->readAll();
        if (socket->state() == QLocalSocket::UnconnectedState)
            finishConnection(socket);
    }
}

void InstanceChannel::finishConnection(QLocalSocket *socket)
{
    const auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    QByteArray bytes = std::move(*it);
    m_pending.erase(it);
    bytes += socket->readAll();
    socket->deleteLater();
    emit messageAvailable(decodeMessage(std::move(bytes)));
}

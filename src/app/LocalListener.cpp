#include "LocalListener.h"

#include "platform/Logging.h"
#include "platform/Timer.h"

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// As many as QLocalServer queues.
constexpr int kBacklog = 50;

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

LocalListener::LocalListener(QObject *parent)
    : QObject(parent)
    , m_retry(new Timer(this))
{
    m_retry->setObjectName(QStringLiteral("acceptRetryTimer"));
    m_retry->setSingleShot(true);
    m_retry->setInterval(retryIntervalMs);
    connect(m_retry, &Timer::timeout, this, &LocalListener::resumeAccepting);
}

LocalListener::~LocalListener()
{
    close();
}

bool LocalListener::listen(const QString &path)
{
    close();
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.isEmpty() || name.size() >= qsizetype(sizeof(address.sun_path))) {
        m_error = QStringLiteral("no room for the path in a socket address");
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    const auto *socketAddress = reinterpret_cast<const sockaddr *>(&address);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = errorText(errno);
        return false;
    }
    bool bound = ::bind(fd, socketAddress, sizeof(address)) == 0;
    if (!bound && errno == EADDRINUSE) {
        ::unlink(name.constData());
        bound = ::bind(fd, socketAddress, sizeof(address)) == 0;
    }
    // Nobody can connect before listen(), so the mode is set in time.
    struct stat info = {};
    if (!bound || ::chmod(name.constData(), S_IRWXU) != 0 || ::lstat(name.constData(), &info) != 0 ||
        ::listen(fd, kBacklog) != 0) {
        m_error = errorText(errno);
        if (bound)
            ::unlink(name.constData());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_error.clear();
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &LocalListener::newConnection);
    return true;
}

QLocalSocket *LocalListener::nextPendingConnection()
{
    while (m_fd >= 0) {
        // Asked first: without a free descriptor accept fails even when no
        // connection waits, which is no reason to stop taking them.
        pollfd waiting = {m_fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, 0);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return nullptr;
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            if (std::exchange(m_outage, false))
                qCInfo(lcApp) << "Taking connections from later starts again";
            auto *socket = new QLocalSocket(this);
            socket->setSocketDescriptor(qintptr(fd));
            return socket;
        }
        const int error = errno;
        if (error == EINTR || error == ECONNABORTED)
            continue;
        if (error == EAGAIN || error == EWOULDBLOCK)
            return nullptr;
        // Mostly out of descriptors. The connection stays queued; the socket
        // stays readable, so trying again at once would spin.
        if (!std::exchange(m_outage, true))
            qCWarning(lcApp).noquote() << "Cannot take a connection from a later start:" << errorText(error)
                                       << "- trying again every" << retryIntervalMs << "ms";
        m_notifier->setEnabled(false);
        m_retry->start();
        return nullptr;
    }
    return nullptr;
}

void LocalListener::resumeAccepting()
{
    if (m_notifier)
        m_notifier->setEnabled(true);
}

void LocalListener::close()
{
    m_retry->stop();
    m_outage = false;
    if (m_fd < 0)
        return;
    // Checked while our socket is still open, so its file cannot have been
    // replaced by a new one with the same number.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat info = {};
    if (::lstat(name.constData(), &info) == 0 && info.st_dev == m_device && info.st_ino == m_inode)
        ::unlink(name.constData());
    // It may be the notifier's own signal that brought us here.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

/*
 * Runs tinyproxy as a child process for a test. start() finds the program, picks a port, writes a
 * configuration into the temporary folder and reads the process's output until it reports that it
 * accepts connections. Each failure leaves its reason in m_error. The destructor ends the process.
 */
#include "TinyProxy.h"

#include <QFile>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

TinyProxy::TinyProxy(quint16 upstreamPort, const QString &user, const QString &password)
    : m_upstreamPort(upstreamPort)
    , m_user(user)
    , m_password(password)
{
    // Merged, so start() sees error output in the same log it searches and reports.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
}

TinyProxy::~TinyProxy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // It gets five seconds to leave by itself before it is killed; the second wait then
        // collects the killed process.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool TinyProxy::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("tinyproxy")).isEmpty();
}

bool TinyProxy::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("tinyproxy"));
    if (program.isEmpty()) {
        m_error = QString::fromLatin1(notInstalled);
        return false;
    }
    // A port that was free a moment ago; nothing else on this machine hands
    // out ports in the meantime.
    {
        // Port 0 lets the system choose a free port. The block closes the probe again, as
        // tinyproxy could not listen on the port while it is held.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) {
            m_error = probe.errorString();
            return false;
        }
        m_port = probe.serverPort();
    }
    const QString configPath = m_dir.filePath(QStringLiteral("tinyproxy.conf"));
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = config.errorString();
        return false;
    }
    config.write(QStringLiteral("Port %1\n"
                                "Listen 127.0.0.1\n"
                                "Timeout 30\n"
                                "MaxClients 20\n"
                                "LogLevel Info\n"
                                "DisableViaHeader Yes\n"
                                "BasicAuth %2 %3\n"
                                "Upstream http 127.0.0.1:%4\n")
                     .arg(m_port)
                     .arg(m_user, m_password)
                     .arg(m_upstreamPort)
                     .toUtf8());
    // Closing writes out the buffered text before tinyproxy reads the file.
    config.close();

    // With -d tinyproxy stays in the foreground, so m_process is the proxy itself and can be
    // watched and terminated.
    m_process.start(program, {QStringLiteral("-d"), QStringLiteral("-c"), configPath});
    QByteArray log;
    const bool ready = QTest::qWaitFor(
        [&] {
            // Output can arrive in pieces, so it is gathered and the whole log is searched each
            // time.
            log += m_process.readAll();
            return log.contains("Accepting connections") || m_process.state() == QProcess::NotRunning;
        },
        20000);
    // The wait also ends early when the process exits, so ready alone does not mean that the proxy
    // is up.
    if (!ready || !log.contains("Accepting connections")) {
        m_error = QStringLiteral("tinyproxy did not come up: ") + QString::fromLocal8Bit(log);
        return false;
    }
    return true;
}

#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real HTTP proxy for the proxy path of the checks: tinyproxy on 127.0.0.1
// with basic authentication, whose upstream is a local server, so whatever it
// forwards stays on this machine. tinyproxy answers a wrong password with 401
// and missing credentials with 407.
class TinyProxy
{
public:
    TinyProxy(quint16 upstreamPort, const QString &user, const QString &password);
    ~TinyProxy();
    TinyProxy(const TinyProxy &) = delete;
    TinyProxy &operator=(const TinyProxy &) = delete;

    // Whether the tinyproxy program is on this machine.
    static bool isInstalled();
    // Why a test that needs it is skipped without it.
    static constexpr char notInstalled[] = "tinyproxy is not installed (scripts/deps installs tinyproxy-bin)";

    // Starts it and waits until it takes connections; false with the reason
    // in errorString() when it does not come up.
    bool start();
    quint16 port() const { return m_port; }
    QString errorString() const { return m_error; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_upstreamPort;
    QString m_user;
    QString m_password;
    quint16 m_port = 0;
    QString m_error;
};

#pragma once

#include <QObject>
#include <QString>

#include <atomic>

// The texts a proxy's type, status and method are stored and compared as,
// never translated: proxies the user adds or imports are "HTTP", "Not Check"
// and "Customize"; a free proxy that stopped working is "Free" and "Dead".
namespace ProxyTexts {
inline constexpr QLatin1String http("HTTP");
inline constexpr QLatin1String notCheck("Not Check");
inline constexpr QLatin1String customize("Customize");
inline constexpr QLatin1String freeMethod("Free");
inline constexpr QLatin1String dead("Dead");
} // namespace ProxyTexts

// One HTTP proxy as the proxy list holds it. Built only by SqlDb::getProxies;
// the rank checkers set `failed` (under the service's lock) to skip a proxy for
// the rest of the run.
class ProxyItem final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProxyItem)

public:
    explicit ProxyItem(QObject *parent = nullptr);
    ~ProxyItem() override;

    QString address;
    int port = 0;
    QString type;
    QString country;
    QString status;
    QString username;
    QString password;
    QString method;
    QString engines;
    bool failed = false;

    // Records built and records alive so far in this process, so tests and
    // benchmarks see how often the table is read and that loads are freed.
    static qint64 madeCount() { return s_made; }
    static qint64 aliveCount() { return s_alive; }

private:
    static std::atomic<qint64> s_made;
    static std::atomic<qint64> s_alive;
};

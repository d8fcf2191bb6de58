#pragma once

#include <QObject>
#include <QString>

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
};

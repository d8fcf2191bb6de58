#pragma once

#include "SecretStore.h"

// The system keychain (Secret Service or KWallet) through QtKeychain. Each call
// waits for its job in a local event loop, so callers stay synchronous.
class KeychainSecretStore final : public SecretStore
{
public:
    explicit KeychainSecretStore(const QString &service = QStringLiteral("Pollwick"));

    Status store(const QString &name, const QString &secret) override;
    Status read(const QString &name, QString *secret) override;
    Status remove(const QString &name) override;

private:
    QString m_service;
};

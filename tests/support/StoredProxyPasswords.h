#pragma once

#include "platform/MemorySecretStore.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The proxy passwords as the credential store holds them, read the way a
// reader outside the program would: one entry, "proxies", a JSON object from
// "proxy/<address>:<port>" to the password.
namespace StoredProxyPasswords {

inline QString entry()
{
    return QStringLiteral("proxies");
}

inline QString name(const QString &address, int port)
{
    return QStringLiteral("proxy/%1:%2").arg(address).arg(port);
}

inline QHash<QString, QString> decode(const QString &text)
{
    QHash<QString, QString> passwords;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        passwords.insert(it.key(), it.value().toString());
    return passwords;
}

// Through read(), as the program reads it.
inline QHash<QString, QString> read(SecretStore &store)
{
    QString text;
    return store.read(entry(), &text) == SecretStore::Status::Ok ? decode(text) : QHash<QString, QString>();
}

// Without a read, so a test that counts the reads is not disturbed.
inline QHash<QString, QString> held(const MemorySecretStore &store)
{
    return decode(store.entries().value(entry()));
}

} // namespace StoredProxyPasswords

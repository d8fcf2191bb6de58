#pragma once

#include "FakeEngineServer.h"
#include "TestPublisherKey.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <sodium.h>

// A publisher's Ed25519 key pair made for one test: the public key in base64
// and signatures in the form of a ".sig" file. trust() makes it the key the
// program verifies updates with.
class UpdateSigning
{
public:
    UpdateSigning()
    {
        if (sodium_init() < 0)
            qFatal("libsodium did not start");
        m_publicKey.resize(crypto_sign_PUBLICKEYBYTES);
        m_secretKey.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(bytes(m_publicKey), bytes(m_secretKey));
    }

    QString publicKey() const { return QString::fromLatin1(m_publicKey.toBase64()); }
    void trust() const { TestPublisherKey::set(publicKey()); }

    // The ".sig" file's text for the data, ended by a line break.
    QByteArray sign(const QByteArray &data) const
    {
        QByteArray signature(crypto_sign_BYTES, '\0');
        crypto_sign_detached(bytes(signature), nullptr, reinterpret_cast<const unsigned char *>(data.constData()),
                             static_cast<unsigned long long>(data.size()),
                             reinterpret_cast<const unsigned char *>(m_secretKey.constData()));
        return signature.toBase64() + '\n';
    }

    // The attributes by which an update file's entry offers this installer:
    // its SHA-256 in hex and its size.
    static QString offerOf(const QByteArray &installer)
    {
        return QStringLiteral("minVersionSha256=\"%1\" minVersionSize=\"%2\"")
            .arg(QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex()))
            .arg(installer.size());
    }

    // Serves the file at the path of the host, and its signature at the path
    // plus ".sig".
    void serveSigned(FakeEngineServer &server, const QString &host, const QString &path, const FakeResponse &file) const
    {
        server.serve(host, path, file);
        server.serve(host, path + QStringLiteral(".sig"), FakeResponse::page(sign(file.body), "text/plain"));
    }

private:
    static unsigned char *bytes(QByteArray &array) { return reinterpret_cast<unsigned char *>(array.data()); }

    QByteArray m_publicKey;
    QByteArray m_secretKey;
};

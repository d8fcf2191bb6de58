#pragma once

#include <QByteArray>
#include <QString>

// Installers and update files are signed by the publisher with Ed25519: the
// signature file next to a download (its address plus ".sig") holds the
// base64 of the 64-byte detached signature, and the setting updatePublicKey
// the base64 of the 32-byte public key. An empty or malformed key, or a
// malformed signature, verifies nothing.
namespace UpdateSignature {

// Whether `signature` (the ".sig" file's text; blanks around it are allowed)
// is the publisher's signature of `data` under the key.
bool verify(const QByteArray &data, const QByteArray &signature, const QString &publicKey);

// The same for a file's content; false when the file cannot be read whole.
bool verifyFile(const QString &path, const QByteArray &signature, const QString &publicKey);

} // namespace UpdateSignature

#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// Update files and installers are signed by the publisher with Ed25519: the
// signature file next to a download (its address plus ".sig") holds the
// base64 of the 64-byte detached signature. The key that verifies them is
// part of the program (publisherKey), never a setting. An empty or malformed
// key, or a malformed signature, verifies nothing.
namespace UpdateSignature {

// Whether `signature` (the ".sig" file's text; blanks around it are allowed)
// is the publisher's signature of `data` under the key.
bool verify(const QByteArray &data, const QByteArray &signature, const QString &publicKey);

// The same for a file's content; false when the file cannot be read whole.
bool verifyFile(const QString &path, const QByteArray &signature, const QString &publicKey);

// The address of a download's signature file: its path plus ".sig".
QUrl signatureUrl(const QUrl &url);

// The base64 of the publisher's 32-byte public key, compiled into the program
// (the CMake cache variable POLLWICK_UPDATE_PUBLIC_KEY); empty in a build that
// publishes nothing, which then offers no update. The program's definition is
// in PublisherKey.cpp; test programs link a stand-in of their own instead.
QString publisherKey();

} // namespace UpdateSignature

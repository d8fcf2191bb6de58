#include "UpdateSignature.h"

#include "platform/Logging.h"

#include <QFile>

#include <sodium.h>

namespace {

// The bytes of a base64 text of exactly `size` bytes; empty otherwise.
QByteArray decodeExactly(const QByteArray &text, qsizetype size)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != size)
        return QByteArray();
    return decoded.decoded;
}

} // namespace

bool UpdateSignature::verify(const QByteArray &data, const QByteArray &signature, const QString &publicKey)
{
    if (sodium_init() < 0) {
        qCWarning(lcUpdate) << "The signature library could not start";
        return false;
    }
    const QByteArray key = decodeExactly(publicKey.toLatin1(), crypto_sign_PUBLICKEYBYTES);
    if (key.isEmpty()) {
        qCWarning(lcUpdate) << "No valid key to verify updates with: this build carries none";
        return false;
    }
    const QByteArray sig = decodeExactly(signature, crypto_sign_BYTES);
    if (sig.isEmpty())
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char *>(key.constData())) == 0;
}

bool UpdateSignature::verifyFile(const QString &path, const QByteArray &signature, const QString &publicKey)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUpdate).noquote() << "Download not verified, it cannot be read:" << path << file.errorString();
        return false;
    }
    const QByteArray data = file.readAll();
    if (data.size() != file.size())
        return false;
    return verify(data, signature, publicKey);
}

QUrl UpdateSignature::signatureUrl(const QUrl &url)
{
    QUrl signature = url;
    signature.setPath(url.path() + QStringLiteral(".sig"));
    return signature;
}

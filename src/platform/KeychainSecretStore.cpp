#include "KeychainSecretStore.h"

#include "Logging.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

#include <atomic>

namespace {

SecretStore::Status runJob(QKeychain::Job &job, const char *what, const QString &name)
{
    job.setAutoDelete(false);
    // Never let QtKeychain write the secret into a plain settings file.
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);

    switch (job.error()) {
    case QKeychain::NoError:
        return SecretStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Status::NotFound;
    default: {
        // Without a keyring every operation fails alike: the first failure of
        // the session is a warning, the rest are details. The name is safe to
        // log; the secret never is.
        static std::atomic<bool> warned{false};
        if (!warned.exchange(true))
            qCWarning(lcPlatform).noquote()
                << "Credential store" << what << "of" << name << "failed:" << job.errorString();
        else
            qCDebug(lcPlatform).noquote()
                << "Credential store" << what << "of" << name << "failed:" << job.errorString();
        return SecretStore::Status::Failed;
    }
    }
}

} // namespace

KeychainSecretStore::KeychainSecretStore(const QString &service)
    : m_service(service)
{
}

SecretStore::Status KeychainSecretStore::store(const QString &name, const QString &secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(name);
    job.setTextData(secret);
    return runJob(job, "write", name);
}

SecretStore::Status KeychainSecretStore::read(const QString &name, QString *secret)
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(name);
    const Status status = runJob(job, "read", name);
    if (status == Status::Ok && secret)
        *secret = job.textData();
    return status;
}

SecretStore::Status KeychainSecretStore::remove(const QString &name)
{
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(name);
    return runJob(job, "removal", name);
}

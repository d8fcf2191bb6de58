#pragma once

#include <QString>

// The platform's credential store: secrets kept under a name. Never falls back to
// clear text; when the store cannot be reached the caller keeps the secret in
// memory for this run and the user is told once (reportUnavailableOnce).
// Used on the GUI thread only; pool threads read cached copies.
class SecretStore
{
public:
    enum class Status {
        Ok,       // done (for remove: the entry is gone)
        NotFound, // read or remove of a name the store does not hold
        Failed    // the store did not answer or refused
    };

    virtual ~SecretStore() = default;

    virtual Status store(const QString &name, const QString &secret) = 0;
    virtual Status read(const QString &name, QString *secret) = 0;
    virtual Status remove(const QString &name) = 0;

    // The process-wide store: the system keychain unless another was installed.
    static SecretStore *instance();
    // Installs a store (not owned); nullptr goes back to the system keychain.
    static void setInstance(SecretStore *store);

    // Tells the user, once per process, that secrets will not outlive this run.
    static void reportUnavailableOnce();
    // Lets the next failure be reported again (tests).
    static void resetUnavailableReport();
};

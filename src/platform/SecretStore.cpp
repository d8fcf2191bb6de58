#include "SecretStore.h"

#include "ErrorReporter.h"
#include "KeychainSecretStore.h"
#include "Logging.h"

#include <QCoreApplication>

#include <atomic>

namespace {
std::atomic<SecretStore *> g_store{nullptr};
std::atomic<bool> g_reported{false};

SecretStore *systemStore()
{
    static KeychainSecretStore store;
    return &store;
}
} // namespace

SecretStore *SecretStore::instance()
{
    SecretStore *store = g_store.load();
    return store ? store : systemStore();
}

void SecretStore::setInstance(SecretStore *store)
{
    g_store.store(store);
}

void SecretStore::reportUnavailableOnce()
{
    if (g_reported.exchange(true))
        return;
    qCInfo(lcPlatform) << "The credential store is not available; secrets are kept for this session only";
    // A notice: a scheduled or unattended start must not wait for a click.
    ErrorReporter::report(
        ErrorReporter::Severity::Notice,
        QCoreApplication::translate("SecretStore", "Credential store unavailable"),
        QCoreApplication::translate(
            "SecretStore",
            "The system's credential store (keyring) could not be reached.<br>"
            "Your search-API keys and proxy passwords are kept only until Pollwick closes; "
            "they are not saved anywhere in clear text."));
}

void SecretStore::resetUnavailableReport()
{
    g_reported.store(false);
}

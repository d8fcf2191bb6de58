#pragma once

#include "platform/KeychainSecretStore.h"

#include <QTest>

// Whether a Secret Service answers the keychain store: a probe entry is
// written and removed again.
inline bool secretServiceAnswers(KeychainSecretStore &keychain)
{
    const QString probe = QStringLiteral("pollwick-test/probe");
    if (keychain.store(probe, QStringLiteral("probe")) != SecretStore::Status::Ok)
        return false;
    keychain.remove(probe);
    return true;
}

// In a test function: skips it where no Secret Service answers, and fails it
// under CI, where scripts/test starts one.
#define POLLWICK_REQUIRE_SECRET_SERVICE(keychain)                                                                      \
    do {                                                                                                               \
        if (!secretServiceAnswers(keychain)) {                                                                         \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                QFAIL("No Secret Service answers; scripts/test starts one");                                           \
            QSKIP("No Secret Service answers on this machine");                                                        \
        }                                                                                                              \
    } while (false)

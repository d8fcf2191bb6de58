#pragma once

#include <QString>

// The test programs' stand-in for the publisher's key compiled into the
// program (UpdateSignature::publisherKey): empty, as in a build that
// publishes nothing, until a test trusts a key it made (UpdateSigning).
namespace TestPublisherKey {

void set(const QString &base64Key);

} // namespace TestPublisherKey

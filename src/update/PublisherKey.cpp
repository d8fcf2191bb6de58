#include "UpdateSignature.h"

// Linked into the program alone, so nothing at run time can change the key
// that updates are verified with.
QString UpdateSignature::publisherKey()
{
    return QStringLiteral(POLLWICK_UPDATE_PUBLIC_KEY);
}

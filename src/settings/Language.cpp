/*
 * Derives a pack's language code from its translation file name.
 */
#include "Language.h"

#include "Utilities.h"

QString Language::getLanguageCode() const
{
    return copyBetween(file, QStringLiteral("Plemo_"), QStringLiteral(".qm"));
}

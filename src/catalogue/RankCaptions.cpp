/*
 * Returns the fixed captions of the rank bands, each built on its first call and then shared.
 */
#include "RankCaptions.h"

const QString &rankCaptionTop10()
{
    static const QString caption = QStringLiteral("Rank: 1-10");
    return caption;
}

const QString &rankCaptionTop30()
{
    // Starts at 11, as ranks 1 to 10 have their own caption.
    static const QString caption = QStringLiteral("Rank: 11-30");
    return caption;
}

const QString &rankCaptionTop100()
{
    static const QString caption = QStringLiteral("Rank: 31-100");
    return caption;
}

const QString &rankCaptionNotIn100()
{
    static const QString caption = QStringLiteral("Rank: Not in 100");
    return caption;
}

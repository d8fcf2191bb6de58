/*
 * Takes a run's settings out of the options object in one pass and lists the keys among them. Each
 * value is copied as its getter returns it, except the pool of default ids, which arrives as one
 * value and is turned into a list on the way. A setting that from() does not copy keeps the
 * default from the struct's declaration.
 */
#include "CheckOptions.h"

#include "catalogue/ApiKeyPool.h"
#include "settings/ProgramOptions.h"

CheckOptions CheckOptions::from(const ProgramOptions &options)
{
    CheckOptions copy;
    copy.resultDepth = options.getResultDepth();
    copy.proxyMode = options.getIsProxyMode();
    copy.competitorMode = options.getIsEnableCompetitorMode();
    copy.applyDelayIndex = options.getApplayDelayIndex();
    copy.checkKeywordDelay = options.getCheckKeywordDelay();
    copy.useAdvancedDelay = options.getIsUseAdvancedDelay();
    copy.keywordsInCycle = options.getNumberOfKeywordsInCycle();
    copy.minutesPerCycle = options.getMinutesOfPerCycle();
    copy.useGoogleApi = options.getIsUseGoogleApi();
    copy.useBingApi = options.getIsUseBingApi();
    copy.useYahooApi = options.getIsUseYahooApi();
    copy.googleApiKey = options.getGoogleApiKey();
    copy.bingApiKey = options.getBingApiKey();
    copy.yahooApiKey = options.getYahooApiKey();
    copy.yahooFallbackAppId = options.getYahooFallbackAppId();
    copy.defaultApiKeys = defaultApiKeyList(options.getDefaultApiKeyList());
    copy.googleApiHost = options.getGoogleApiHost();
    copy.googleResultPageHost = options.getGoogleResultPageHost();
    copy.bingWebHost = options.getBingWebHost();
    copy.bingApiHost = options.getBingApiHost();
    copy.yahooApiHost = options.getYahooApiHost();
    return copy;
}

QStringList CheckOptions::secrets() const
{
    // Starts from a copy of the pool, so appending leaves the options unchanged. Empty keys and
    // duplicates stay in the list. A key field added to the struct must be appended here too, or
    // redaction misses it.
    QStringList all = defaultApiKeys;
    all << googleApiKey << bingApiKey << yahooApiKey << yahooFallbackAppId;
    return all;
}

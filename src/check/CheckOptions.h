#pragma once

#include <QString>
#include <QStringList>

class ProgramOptions;

// The settings a rank run reads, copied from the options object on the GUI
// thread when the run starts. The run's checks on the pool threads and its
// keyword-cycle pauses read only this copy, never the options object, so the
// options dialog may change any setting while a run goes on: the run keeps
// the settings it started with, and the next run takes the new ones.
//
// The copy holds the search-API keys as the options do: never log it.
struct CheckOptions
{
    int resultDepth = 100;
    bool proxyMode = false;
    bool competitorMode = false;

    // 1 applies the keyword delay before every check; with any other value
    // every check waits 2 seconds, and with 0 the Google checker adds its own
    // pause.
    int applyDelayIndex = 0;
    int checkKeywordDelay = 3;
    bool useAdvancedDelay = false;
    int keywordsInCycle = 50;
    int minutesPerCycle = 5;

    bool useGoogleApi = false;
    bool useBingApi = false;
    bool useYahooApi = false;
    QString googleApiKey;
    QString bingApiKey;
    QString yahooApiKey;
    QString yahooFallbackAppId;
    // The default pool of Yahoo application ids, split and trimmed.
    QStringList defaultApiKeys;

    QString googleApiHost;
    QString googleResultPageHost;
    QString bingWebHost;
    QString bingApiHost;
    QString yahooApiHost;

    // GUI thread.
    static CheckOptions from(const ProgramOptions &options);

    // Every key and application id it holds, for redacting dumps.
    QStringList secrets() const;
};

/*
 * Lists the settings once, as a macro that applies another macro X to each row, so nothing is
 * generated until some code expands it. ProgramOptions.h expands the rows into fields and
 * accessors, and ProgramOptions.cpp expands them again for the info table, defaults, load, save,
 * import of older settings and lookup by name. A plain row added here therefore reaches all of
 * these with no other edit. The flag names and Qt types are not declared here: they are resolved
 * where the list is expanded, so that place must have the Qt headers included and, where it uses
 * the flags, ProgramOptions in scope.
 */
#pragma once

// Every setting of the options object, written once. Each row:
//   X(type, name, Name, default, flags)
// gives the field, its getter getName, its setter setName, the settings key
// "configuration/name" (letter for letter, misspellings included: the keys are
// in existing files) and its default. Defaults marked Computed are filled in by
// ProgramOptions::setDefault.
//
// Flags: Legacy   read by the import of older settings
//        Secret   kept in the credential store, never in the settings table
//        Computed default depends on folders or the stored data
//        Supplied a value the publisher supplies (hosts, addresses)

#define POLLWICK_TEXT(s) QStringLiteral(s)

// A type needs its own fromVariant and typeOf specialisations in ProgramOptions.cpp; bool, int,
// QDate and QString have them. A Secret row is skipped by the generic load and save, so it must
// also be named in the loadSecret and storeSecret calls and the two key lists there, or its value
// is not kept. Renaming a row changes its key, and the value stored under the old one is no longer
// found. A new default reaches only stores without the key: once resultDepth is saved as 100, load
// reads 100 whatever stands here. Notes between rows need the block form, as a line comment would
// swallow the continued rows.
#define POLLWICK_SETTINGS(X) \
    X(QString, dataFilePath, DataFilePath, QString(), Legacy | Computed) \
    X(QString, languageFile, LanguageFile, QString(), Legacy | Computed) \
    X(bool, installAutomaticallyUpdates, InstallAutomaticallyUpdates, true, Legacy) \
    X(QDate, lastUpdate, LastUpdate, QDate(2007, 1, 1), Legacy) \
    X(bool, runOnWindowsStartup, RunOnWindowsStartup, false, Legacy) \
    X(bool, autoUpdateOnStartup, AutoUpdateOnStartup, false, Legacy) \
    X(bool, showPopupAfterProfilesAutoUpdated, ShowPopupAfterProfilesAutoUpdated, false, Legacy) \
    X(int, popupMessageDisplayTime, PopupMessageDisplayTime, 5, Legacy) \
    X(int, checkKeywordDelay, CheckKeywordDelay, 3, Legacy) \
    X(int, resultDepth, ResultDepth, 100, Legacy) \
    X(int, defaultDateRange, DefaultDateRange, 1, Legacy) \
    X(int, applayDelayIndex, ApplayDelayIndex, 0, Legacy) \
    X(int, sortProfileListBy, SortProfileListBy, 0, Legacy) \
    X(bool, isUseAdvancedDelay, IsUseAdvancedDelay, false, 0) \
    X(int, numberOfKeywordsInCycle, NumberOfKeywordsInCycle, 50, 0) \
    X(int, minutesOfPerCycle, MinutesOfPerCycle, 5, 0) \
    X(bool, isLoadLastCategory, IsLoadLastCategory, false, 0) \
    X(bool, autoExportProfilesData, AutoExportProfilesData, false, Legacy) \
    X(bool, autoExportProfilesDataBySchedule, AutoExportProfilesDataBySchedule, false, Legacy) \
    X(QString, autoExportLocation, AutoExportLocation, QString(), Legacy | Computed) \
    X(QString, autoExportFormat, AutoExportFormat, POLLWICK_TEXT("CSV"), Legacy) \
    X(bool, isUseSimpleNameForAutoReport, IsUseSimpleNameForAutoReport, false, Legacy) \
    X(bool, isAddWeekMonthColumnForAutoReport, IsAddWeekMonthColumnForAutoReport, false, Legacy) \
    X(QString, bingApiKey, BingApiKey, QString(), Legacy | Secret) \
    X(QString, googleApiKey, GoogleApiKey, QString(), Legacy | Secret) \
    X(QString, yahooApiKey, YahooApiKey, QString(), Legacy | Secret) \
    X(bool, isUseGoogleApi, IsUseGoogleApi, false, Legacy) \
    X(bool, isUseBingApi, IsUseBingApi, false, Legacy) \
    X(bool, isUseYahooApi, IsUseYahooApi, false, Legacy) \
    X(bool, checkForUpdatesOnStartup, CheckForUpdatesOnStartup, true, Legacy) \
    X(int, checkForUpdatesEvery, CheckForUpdatesEvery, 1, Legacy) \
    X(int, checkForScheduleEvery, CheckForScheduleEvery, 1, Legacy) \
    X(bool, scheduleEnabled, ScheduleEnabled, false, Legacy) \
    X(QString, lastScheduleTime, LastScheduleTime, QString(), Legacy) \
    X(QString, styleFile, StyleFile, POLLWICK_TEXT(":styles/blue/blue-style.txt"), Legacy) \
    X(bool, isGraphBelowTable, IsGraphBelowTable, false, Legacy) \
    X(QString, companyName, CompanyName, POLLWICK_TEXT("Pollwick"), Legacy) \
    X(QString, companyEmail, CompanyEmail, POLLWICK_TEXT("support@pollwick.example.org"), Legacy) \
    X(QString, companyLogo, CompanyLogo, POLLWICK_TEXT(":pollwick.png"), Legacy) \
    X(QString, companyAddress, CompanyAddress, QString(), Legacy) \
    X(QString, companyTelephone, CompanyTelephone, QString(), Legacy) \
    X(QString, companyWebsite, CompanyWebsite, POLLWICK_TEXT("https://pollwick.example.org/"), Legacy) \
    X(int, reportdateformat, Reportdateformat, 0, Legacy) \
    X(bool, isinsertlogo, Isinsertlogo, false, Legacy) \
    X(QString, reportEncoding, ReportEncoding, POLLWICK_TEXT("StandardEncoding"), Legacy) \
    X(QString, pdfExportMode, PdfExportMode, POLLWICK_TEXT("Encoding Mode"), Legacy) \
    X(QString, addressText, AddressText, POLLWICK_TEXT("Address"), 0) \
    X(QString, telText, TelText, POLLWICK_TEXT("Tel"), 0) \
    X(QString, emailText, EmailText, POLLWICK_TEXT("e-mail"), 0) \
    X(QString, kprfText, KprfText, POLLWICK_TEXT("Keyword Position Report For"), 0) \
    X(QString, kpoText, KpoText, POLLWICK_TEXT("Keyword Position Overview"), 0) \
    X(QString, seText, SeText, POLLWICK_TEXT("Search Engine"), 0) \
    X(QString, inTop10Text, InTop10Text, POLLWICK_TEXT("In Top 10"), 0) \
    X(QString, inTop30Text, InTop30Text, POLLWICK_TEXT("In Top 30"), 0) \
    X(QString, inTop100Text, InTop100Text, POLLWICK_TEXT("In Top 100"), 0) \
    X(QString, notInTop100Text, NotInTop100Text, POLLWICK_TEXT("Not In 100"), 0) \
    X(QString, keywordText, KeywordText, POLLWICK_TEXT("Keyword"), 0) \
    X(bool, isProxyMode, IsProxyMode, false, Legacy) \
    X(bool, isUseFreeProxy, IsUseFreeProxy, false, Legacy) \
    X(bool, displayBugReport, DisplayBugReport, true, Legacy) \
    X(bool, firstTime, FirstTime, true, Legacy) \
    X(bool, stayOnTop, StayOnTop, false, Legacy) \
    X(bool, minimizeToSystemTray, MinimizeToSystemTray, false, Legacy) \
    X(int, mainWindowHeight, MainWindowHeight, 0, Legacy) \
    X(int, mainWindowWidth, MainWindowWidth, 0, Legacy) \
    X(bool, mainWinowMaximized, MainWinowMaximized, false, Legacy) \
    X(bool, displayWelcomeMessage, DisplayWelcomeMessage, true, Legacy) \
    X(bool, isShowRankNumberInGraph, IsShowRankNumberInGraph, false, 0) \
    X(bool, isShowVerticalHeader, IsShowVerticalHeader, false, 0) \
    X(QString, lastCategory, LastCategory, POLLWICK_TEXT("All Profiles"), 0) \
    X(int, customizedDifDays, CustomizedDifDays, -1, 0) \
    X(bool, isShowExtraInfoInSummaryTable, IsShowExtraInfoInSummaryTable, false, 0) \
    X(bool, isShowBestColumnInSummaryTable, IsShowBestColumnInSummaryTable, false, 0) \
    X(int, sortKeywordsBy, SortKeywordsBy, 99, 0) \
    X(bool, isEnableCompetitorMode, IsEnableCompetitorMode, false, 0) \
    X(bool, isEnableGroupEngineMode, IsEnableGroupEngineMode, false, 0) \
    X(int, graphPageWidth, GraphPageWidth, 850, 0) \
    X(int, graphPageHeight, GraphPageHeight, 1000, 0) \
    X(bool, graphUseCustomizedPageSize, GraphUseCustomizedPageSize, false, 0) \
    X(bool, generateSingleReportForEachGroup, GenerateSingleReportForEachGroup, false, 0) \
    X(bool, addMoreDataInReportForMonthsAgo, AddMoreDataInReportForMonthsAgo, false, 0) \
    X(int, monthsAgoForAddMoreData, MonthsAgoForAddMoreData, 1, 0) \
    /* Values the publisher supplies. Hosts are the engines' real public ones. */ \
    X(QString, googleApiHost, GoogleApiHost, POLLWICK_TEXT("www.googleapis.com"), Supplied) \
    /* The country's result-page host is this, "." and its Google domain suffix. */ \
    X(QString, googleResultPageHost, GoogleResultPageHost, POLLWICK_TEXT("www.google"), Supplied) \
    X(QString, bingWebHost, BingWebHost, POLLWICK_TEXT("www.bing.com"), Supplied) \
    X(QString, bingApiHost, BingApiHost, POLLWICK_TEXT("api.bing.microsoft.com"), Supplied) \
    X(QString, yahooApiHost, YahooApiHost, POLLWICK_TEXT("boss.yahooapis.com"), Supplied) \
    X(QString, oneOffBingHost, OneOffBingHost, POLLWICK_TEXT("www.bing.com"), Supplied) \
    X(QString, oneOffGoogleHost, OneOffGoogleHost, POLLWICK_TEXT("www.google.com.hk"), Supplied) \
    /* No key ships with the program: both stay empty until filled in. */ \
    X(QString, yahooFallbackAppId, YahooFallbackAppId, QString(), Supplied) \
    X(QString, defaultApiKeyList, DefaultApiKeyList, QString(), Supplied) \
    X(QString, updateServerHost, UpdateServerHost, POLLWICK_TEXT("pollwick.example.org"), Supplied) \
    X(QString, newsUrl, NewsUrl, POLLWICK_TEXT("https://pollwick.example.org/product/news.txt"), Supplied) \
    X(QString, supportEmail, SupportEmail, POLLWICK_TEXT("support@pollwick.example.org"), Supplied) \
    X(QString, websiteUrl, WebsiteUrl, POLLWICK_TEXT("https://pollwick.example.org/"), Supplied) \
    X(QString, blogUrl, BlogUrl, POLLWICK_TEXT("https://pollwick.example.org/blog"), Supplied) \
    X(QString, feedbackUrl, FeedbackUrl, POLLWICK_TEXT("https://pollwick.example.org/feedback"), Supplied) \
    X(QString, onlineHelpUrl, OnlineHelpUrl, POLLWICK_TEXT("https://pollwick.example.org/help"), Supplied) \
    X(QString, updateFailedHelpUrl, UpdateFailedHelpUrl, POLLWICK_TEXT("https://pollwick.example.org/help/update-failed"), Supplied) \
    X(QString, forumUrl, ForumUrl, POLLWICK_TEXT("https://pollwick.example.org/forum"), Supplied) \
    X(QString, rssUrl, RssUrl, POLLWICK_TEXT("https://pollwick.example.org/news.rss"), Supplied) \
    X(QString, twitterUrl, TwitterUrl, POLLWICK_TEXT("https://pollwick.example.org/twitter"), Supplied) \
    X(QString, mySpaceUrl, MySpaceUrl, POLLWICK_TEXT("https://pollwick.example.org/myspace"), Supplied) \
    X(QString, facebookPageUrl, FacebookPageUrl, POLLWICK_TEXT("https://pollwick.example.org/facebook-page"), Supplied) \
    X(QString, facebookGroupUrl, FacebookGroupUrl, POLLWICK_TEXT("https://pollwick.example.org/facebook-group"), Supplied) \
    X(QString, facebookShareUrl, FacebookShareUrl, POLLWICK_TEXT("https://pollwick.example.org/share"), Supplied) \
    X(QString, googleApiSignupUrl, GoogleApiSignupUrl, POLLWICK_TEXT("https://pollwick.example.org/signup/google-api"), Supplied) \
    X(QString, yahooApiSignupUrl, YahooApiSignupUrl, POLLWICK_TEXT("https://pollwick.example.org/signup/yahoo-api"), Supplied) \
    X(QString, bingApiSignupUrl, BingApiSignupUrl, POLLWICK_TEXT("https://pollwick.example.org/signup/bing-api"), Supplied)

#pragma once

#include "SearchEngine.h"

#include <QIcon>
#include <QString>
#include <QUrl>

// Lookups from the parts of a catalogue entry ("Google_USA_English": engine,
// country, language) to what requests, views and reports need. Every lookup
// compares its arguments with its keys as whole, case-sensitive texts (blanks
// and parentheses count, nothing is trimmed) and answers its default for any
// other text, the empty and the null text included; none reports an error.
// All hold only constant tables, so any thread may call them, except the two
// icon forms, which build a QIcon and belong to the GUI thread.

// Engine name to its number: "Google" 0, "Yahoo" 1, "Bing" 2, "Ask" 3, "AOL" 4,
// anything else Google.
SearchEngine searchEngineFromName(const QString &name);
// The engine's logo; "Caffeine" (an old name in stored rows) shows Google's.
// A null icon, or a null path, for any other name.
QIcon engineIcon(const QString &name);
QString engineIconPath(const QString &name);

// The country's flag under ":country/". A null icon, or the United States
// flag's path, for a text that is no catalogue country (or "China").
QIcon countryFlagIcon(const QString &country);
QString countryFlagPath(const QString &country);

// Google's interface language ("hl"), default "en", and its language
// restriction ("lr"), default "lang_en".
QString languageCode(const QString &language);
QString googleLanguageRestrict(const QString &language);

// Google's domain suffix for the country (the country's host ends in
// "google." and this), default "com"; and its country code ("gl"), default "us".
QString googleDomainForCountry(const QString &country);
QString googleCountryCode(const QString &country);

// Bing: the region label in front of the base domain, default "www"; and the
// market code ("mkt"), default "en-US". The language counts only for Canada.
QString regionCodeForCountry(const QString &country);
QString bingMarketCode(const QString &country, const QString &language);

// Yahoo: the country's search host, empty for a country without one (and for
// Canada in a language other than English or French); and the language value
// of its search interface, default "en".
QString yahooHostForCountry(const QString &country, const QString &language);
QString yahooLanguageCode(const QString &country, const QString &language);

// The country's AOL and Ask hosts; the USA host for any other text.
QString aolHostForCountry(const QString &country);
QString askHostForCountry(const QString &country);

// The short label of an entry: the engine's host for the country with its
// "search" and "www" labels taken out, then the language code in parentheses
// ("google.co.uk (en)", "bing.com (en)"). Empty for an unknown engine.
QString engineDisplayName(const QString &entry);

// The address of the result page that holds the given rank of the keyword on
// the entry's engine, country and language; empty for an unknown engine (and
// for a Yahoo country without a host), so the caller opens nothing.
QUrl resultPageUrl(const QString &engine, const QString &keyword, const QString &country, const QString &language,
                   int rank);

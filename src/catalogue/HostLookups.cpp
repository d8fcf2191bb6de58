/*
 * Turns the country and language of a catalogue entry into the hosts, domain suffixes and codes
 * that engine addresses need. Each engine has its own constant tables, scanned from the top for an
 * exact, case-sensitive country name; the Yahoo tables can ask for a language too. The public
 * functions wrap these scans and choose the result for a country without a row: Google, Bing, Ask
 * and AOL fall back to what their USA row holds, while Yahoo has no fallback host. No state
 * changes between calls, so they can come in any order.
 */
#include "CatalogueLookups.h"

#include "LookupTable.h"

namespace {

// One row serves both googleDomainForCountry() and googleCountryCode(), so a country added here
// gets its domain and its code together.
struct GoogleRow
{
    // Must equal the country part of a catalogue entry letter for letter. A respelled
    // "CentralAfricanRepublic" would no longer match that entry and would quietly get the USA's
    // values.
    const char *country;
    // Has no leading dot, because the callers add it: "google." and "co.nz" make "google.co.nz".
    const char *suffix;
    const char *code;
};

// Each country's Google domain suffix and its "gl" code; the suffix's last
// label is the code, except for the generic "com" of the USA.
const GoogleRow kGoogle[] = {
    {"USA", "com", "us"},
    {"New Zealand", "co.nz", "nz"},
    {"United Kingdom", "co.uk", "uk"},
    {"Japan", "co.jp", "jp"},
    {"Poland", "pl", "pl"},
    {"Canada", "ca", "ca"},
    {"Australia", "com.au", "au"},
    {"Argentina", "com.ar", "ar"},
    {"Austria", "at", "at"},
    {"Belgium", "be", "be"},
    {"Chile", "cl", "cl"},
    {"China", "cn", "cn"},
    {"Denmark", "dk", "dk"},
    {"France", "fr", "fr"},
    {"Germany", "de", "de"},
    {"Greece", "gr", "gr"},
    {"Hong Kong", "com.hk", "hk"},
    {"India", "co.in", "in"},
    {"Ireland", "ie", "ie"},
    {"Italy", "it", "it"},
    {"Jamaica", "com.jm", "jm"},
    {"Korea", "co.kr", "kr"},
    {"Lebanon", "com.lb", "lb"},
    {"Malaysia", "com.my", "my"},
    {"Mexico", "com.mx", "mx"},
    {"Netherlands", "nl", "nl"},
    {"Norway", "no", "no"},
    {"Philippines", "com.ph", "ph"},
    {"Portugal", "pt", "pt"},
    {"Singapore", "com.sg", "sg"},
    {"Spain", "es", "es"},
    {"Taiwan", "com.tw", "tw"},
    {"Thailand", "co.th", "th"},
    {"Turkey", "com.tr", "tr"},
    {"Vietnam", "com.vn", "vn"},
    {"Bosnian", "ba", "ba"},
    {"Brazil", "com.br", "br"},
    {"Dominica", "dm", "dm"},
    {"Ghana", "com.gh", "gh"},
    {"Ivory Coast", "ci", "ci"},
    {"Russia", "ru", "ru"},
    {"Venezuela", "co.ve", "ve"},
    {"Afghanistan", "com.af", "af"},
    {"Algeria", "dz", "dz"},
    {"Angola", "co.ao", "ao"},
    {"Anguilla", "com.ai", "ai"},
    {"Antigua and Barbuda", "com.ag", "ag"},
    {"Armenia", "am", "am"},
    {"Azerbaijan", "az", "az"},
    {"Bahamas", "bs", "bs"},
    {"Bahrain", "com.bh", "bh"},
    {"Bangladesh", "com.bd", "bd"},
    {"Belarus", "by", "by"},
    {"Belize", "com.bz", "bz"},
    {"Benin", "bj", "bj"},
    {"Bolivia", "com.bo", "bo"},
    {"Botswana", "co.bw", "bw"},
    {"Brunei", "com.bn", "bn"},
    {"Bulgaria", "bg", "bg"},
    {"Burundi", "bi", "bi"},
    {"CentralAfricanRepublic", "cf", "cf"},
    {"Colombia", "com.co", "co"},
    {"Congo", "cg", "cg"},
    {"Costa Rica", "co.cr", "cr"},
    {"Cuba", "com.cu", "cu"},
    {"Czech Republic", "cz", "cz"},
    {"Djibouti", "dj", "dj"},
    {"Dominican Republic", "com.do", "do"},
    {"Ecuador", "com.ec", "ec"},
    {"Egypt", "com.eg", "eg"},
    {"El Salvador", "com.sv", "sv"},
    {"Ethiopia", "com.et", "et"},
    {"Fiji", "com.fj", "fj"},
    {"Finland", "fi", "fi"},
    {"Gambia", "gm", "gm"},
    {"Georgia", "ge", "ge"},
    {"Gibraltar", "com.gi", "gi"},
    {"Greenland", "gl", "gl"},
    {"Guatemala", "com.gt", "gt"},
    {"Guyana", "gy", "gy"},
    {"Haiti", "ht", "ht"},
    {"Honduras", "hn", "hn"},
    {"Hungary", "hu", "hu"},
    {"Indonesia", "co.id", "id"},
    {"Isle of Man", "im", "im"},
    {"Israel", "co.il", "il"},
    {"Jersey", "je", "je"},
    {"Jordan", "jo", "jo"},
    {"Kazakhstan", "kz", "kz"},
    {"Kuwait", "com.kw", "kw"},
    {"Kyrgyzstan", "kg", "kg"},
    {"Laos", "la", "la"},
    {"Latvia", "lv", "lv"},
    {"Libya", "com.ly", "ly"},
    {"Liechtenstein", "li", "li"},
    {"Lithuania", "lt", "lt"},
    {"Luxembourg", "lu", "lu"},
    {"Maldives", "mv", "mv"},
    {"Malta", "com.mt", "mt"},
    {"Mauritius", "mu", "mu"},
    {"Micronesia", "fm", "fm"},
    {"Moldova", "md", "md"},
    {"Montserrat", "ms", "ms"},
    {"Morocco", "co.ma", "ma"},
    {"Mozambique", "co.mz", "mz"},
    {"Namibia", "com.na", "na"},
    {"Nauru", "nr", "nr"},
    {"Nepal", "com.np", "np"},
    {"Nicaragua", "com.ni", "ni"},
    {"Nigeria", "com.ng", "ng"},
    {"Niue", "nu", "nu"},
    {"Oman", "com.om", "om"},
    {"Pakistan", "com.pk", "pk"},
    {"Panama", "com.pa", "pa"},
    {"Paraguay", "com.py", "py"},
    {"Peru", "com.pe", "pe"},
    {"Puerto Rico", "com.pr", "pr"},
    {"Qatar", "com.qa", "qa"},
    {"Romania", "ro", "ro"},
    {"Rwanda", "rw", "rw"},
    {"Saint Vincent and the Grenadines", "com.vc", "vc"},
    {"Saint Helena", "sh", "sh"},
    {"Samoa", "ws", "ws"},
    {"Sao Tome and Principe", "st", "st"},
    {"Saudi Arabia", "com.sa", "sa"},
    {"Senegal", "sn", "sn"},
    {"Serbia", "rs", "rs"},
    {"Seychelles", "sc", "sc"},
    {"Sierra Leone", "com.sl", "sl"},
    {"Slovakia", "sk", "sk"},
    {"Slovenia", "si", "si"},
    {"Solomon Islands", "com.sb", "sb"},
    {"South Africa", "co.za", "za"},
    {"Switzerland", "ch", "ch"},
    {"Tajikistan", "com.tj", "tj"},
    {"Tanzania", "co.tz", "tz"},
    {"Timor Leste", "tl", "tl"},
    {"Tokelau", "tk", "tk"},
    {"Tonga", "to", "to"},
    {"Trinidad and Tobago", "tt", "tt"},
    {"Turkmenistan", "tm", "tm"},
    {"Uganda", "co.ug", "ug"},
    {"Ukraine", "com.ua", "ua"},
    {"Uruguay", "com.uy", "uy"},
    {"Uzbekistan", "co.uz", "uz"},
    {"Vanuatu", "vu", "vu"},
    {"Zambia", "co.zm", "zm"},
    {"Zimbabwe", "co.zw", "zw"},
    {"Croatia", "hr", "hr"},
    {"Montenegro", "me", "me"},
    {"United Arab Emirates", "ae", "ae"},
    {"Sweden", "se", "se"},
    {"Iceland", "is", "is"},
    {"Tunisia", "tn", "tn"},
    {"Sri Lanka", "lk", "lk"},
    {"Estonia", "ee", "ee"},
    {"Kenya", "co.ke", "ke"},
};

// The two values are read separately: regionCodeForCountry() never looks at the market, so a row
// may leave that null and still give a host label.
struct BingRow
{
    const char *country;
    // The first label of the host, without a dot. engineDisplayName() appends ".bing.com", which
    // makes "uk.bing.com" for the United Kingdom.
    const char *region;
    // Null means that the language decides. bingMarketCode() then picks among Canada's codes, so
    // another country's row with a null market would get those as well.
    const char *market;
};

// "en-UK" rather than "en-GB" is the market the checks have always sent.
const BingRow kBing[] = {
    {"USA", "www", "en-US"},        {"United Kingdom", "uk", "en-UK"}, {"Argentina", "ar", "es-AR"},
    {"Australia", "au", "en-AU"},   {"Brazil", "br", "pt-BR"},         {"Bulgaria", "bg", "bg-BG"},
    {"Canada", "ca", nullptr}, // by language, below
    {"Chile", "cl", "es-CL"},       {"Czech Republic", "cz", "cs-CZ"}, {"Denmark", "dk", "da-DK"},
    {"Finland", "fi", "fi-FI"},     {"France", "fr", "fr-FR"},         {"Germany", "de", "de-DE"},
    {"Greece", "gr", "el-GR"},      {"Hong Kong", "hk", "zh-HK"},      {"Hungary", "hu", "hu-HU"},
    {"India", "in", "en-IN"},       {"Indonesia", "id", "en-ID"},      {"Ireland", "ie", "en-IE"},
    {"Israel", "il", "he-IL"},      {"Italy", "it", "it-IT"},          {"Japan", "jp", "ja-JP"},
    {"Korea", "kr", "ko-KR"},       {"Latvia", "lv", "lv-LV"},         {"Lithuania", "lt", "lt-LT"},
    {"Malaysia", "my", "en-MY"},    {"Mexico", "mx", "es-MX"},         {"Netherlands", "nl", "nl-NL"},
    {"New Zealand", "nz", "en-NZ"}, {"Norway", "no", "nb-NO"},         {"China", "cn", "zh-CN"},
    {"Poland", "pl", "pl-PL"},      {"Portugal", "pt", "pt-PT"},       {"Philippines", "ph", "en-PH"},
    {"Romania", "ro", "ro-RO"},     {"Russia", "ru", "ru-RU"},         {"Singapore", "sg", "en-SG"},
    {"Slovakia", "sk", "sk-SK"},    {"Slovenia", "si", "sl-SI"},       {"South Africa", "za", "en-ZA"},
    {"Spain", "es", "es-ES"},       {"Sweden", "se", "sv-SE"},         {"Taiwan", "tw", "zh-TW"},
    {"Thailand", "th", "th-TH"},    {"Turkey", "tr", "tr-TR"},         {"Ukraine", "ua", "uk-UA"},
};

// Language, when the row names one, must match too.
struct YahooRow
{
    const char *country;
    // Null accepts whatever language the caller passes, an empty one included.
    const char *language;
    // A host in kYahooHosts, a language code in kYahooLanguages; findYahoo() hands it on without
    // knowing which.
    const char *value;
};

// "Ireland" shares the United Kingdom's site.
const YahooRow kYahooHosts[] = {
    {"USA", nullptr, "search.yahoo.com"},
    {"United Kingdom", nullptr, "uk.search.yahoo.com"},
    {"Japan", nullptr, "search.yahoo.co.jp"},
    {"Australia", nullptr, "au.search.yahoo.com"},
    {"Argentina", nullptr, "ar.search.yahoo.com"},
    {"Brazil", nullptr, "br.search.yahoo.com"},
    {"Canada", "English", "ca.search.yahoo.com"},
    {"Canada", "French", "qc.search.yahoo.com"},
    {"Chile", nullptr, "cl.search.yahoo.com"},
    {"China", nullptr, "cn.search.yahoo.com"},
    {"Colombia", nullptr, "co.search.yahoo.com"},
    {"Denmark", nullptr, "dk.search.yahoo.com"},
    {"Finland", nullptr, "fi.search.yahoo.com"},
    {"France", nullptr, "fr.search.yahoo.com"},
    {"Germany", nullptr, "de.search.yahoo.com"},
    {"Greece", nullptr, "gr.search.yahoo.com"},
    {"Hong Kong", nullptr, "hk.search.yahoo.com"},
    {"India", nullptr, "in.search.yahoo.com"},
    {"Indonesia", nullptr, "id.search.yahoo.com"},
    {"Ireland", nullptr, "uk.search.yahoo.com"},
    {"Italy", nullptr, "it.search.yahoo.com"},
    {"Korea", nullptr, "kr.search.yahoo.com"},
    {"Malaysia", nullptr, "malaysia.search.yahoo.com"},
    {"Mexico", nullptr, "mx.search.yahoo.com"},
    {"Netherlands", nullptr, "nl.search.yahoo.com"},
    {"New Zealand", nullptr, "nz.search.yahoo.com"},
    {"Norway", nullptr, "no.search.yahoo.com"},
    {"Peru", nullptr, "pe.search.yahoo.com"},
    {"Philippines", nullptr, "ph.search.yahoo.com"},
    {"Russia", nullptr, "ru.search.yahoo.com"},
    {"Singapore", nullptr, "sg.search.yahoo.com"},
    {"Spain", nullptr, "es.search.yahoo.com"},
    {"Sweden", nullptr, "se.search.yahoo.com"},
    {"Taiwan", nullptr, "tw.search.yahoo.com"},
    {"Thailand", nullptr, "th.search.yahoo.com"},
    {"Vietnam", nullptr, "vn.search.yahoo.com"},
};

// A row that names a language comes before its country's row for any
// language. Brazil's row is keyed "Brasil": the catalogue's "Brazil" gets the
// default "en", the value Yahoo checks of that entry have always sent.
const YahooRow kYahooLanguages[] = {
    {"USA", "English", "en"},          {"USA", "Spanish", "es"},         {"United Kingdom", nullptr, "en"},
    {"Japan", nullptr, "jp"},          {"Australia", nullptr, "en"},     {"Argentina", nullptr, "es"},
    {"Brasil", nullptr, "pt"},         {"Canada", "English", "en"},      {"Canada", "French", "fr"},
    {"Chile", nullptr, "es"},          {"Colombia", nullptr, "es"},      {"Denmark", nullptr, "da"},
    {"Finland", nullptr, "fi"},        {"France", nullptr, "fr"},        {"Germany", nullptr, "de"},
    {"Hong Kong", nullptr, "tzh"},     {"India", nullptr, "en"},         {"Indonesia", "English", "en"},
    {"Indonesia", "Indonesian", "id"}, {"Ireland", nullptr, "en"},       {"Italy", nullptr, "it"},
    {"Korea", nullptr, "kr"},          {"Malaysia", nullptr, "ms"},      {"Mexico", nullptr, "es"},
    {"Netherlands", nullptr, "nl"},    {"New Zealand", nullptr, "en"},   {"Norway", nullptr, "no"},
    {"Peru", nullptr, "es"},           {"Philippines", "English", "en"}, {"Philippines", nullptr, "tl"},
    {"Russia", nullptr, "ru"},         {"Singapore", nullptr, "en"},     {"Spain", nullptr, "es"},
    {"Sweden", nullptr, "sv"},         {"Taiwan", nullptr, "tzh"},       {"Thailand", nullptr, "th"},
    {"Vietnam", nullptr, "vi"},
};

// Whole hosts, since neither end follows from a country code: the first label can change with the
// language, as in "suche.aol.de", and the domain with the country, as in "search.aol.co.uk".
const LookupTable::Row kAolHosts[] = {
    {"USA", "search.aol.com"},          {"United Kingdom", "search.aol.co.uk"},
    {"Japan", "search.aol.jp"},         {"Australia", "search.aol.com.au"},
    {"Spain", "busqueda.aol.es"},       {"Russia", "search.aol.ru"},
    {"Mexico", "search.aol.com.mx"},    {"Canada", "search.aol.ca"},
    {"India", "search.aol.in"},         {"New Zealand", "search.aol.co.nz"},
    {"Netherlands", "zoeken.aol.nl"},   {"Germany", "suche.aol.de"},
    {"Denmark", "search.aol.dk"},       {"France", "recherche.aol.fr"},
    {"Hong Kong", "search.aol.com.hk"}, {"Italy", "cerca.aol.it"},
    {"Korea", "search.aol.co.kr"},      {"Poland", "szukaj.aol.pl"},
    {"Taiwan", "search.aol.com.tw"},
};

// Whole hosts here too, as the USA's row starts with "www" where the others have a country label.
// A country left out, such as Canada, gets the default of askHostForCountry().
const LookupTable::Row kAskHosts[] = {
    {"USA", "www.ask.com"},      {"United Kingdom", "uk.ask.com"}, {"Japan", "jp.ask.com"},
    {"Australia", "au.ask.com"}, {"Spain", "es.ask.com"},          {"Russia", "ru.ask.com"},
    {"Brazil", "br.ask.com"},    {"Netherlands", "nl.ask.com"},    {"Germany", "de.ask.com"},
    {"France", "fr.ask.com"},    {"Italy", "it.ask.com"},          {"Poland", "pl.ask.com"},
};

// Returns a pointer into the constant table, which lives as long as the program, so the caller can
// keep it and must not free it.
const GoogleRow *findGoogle(const QString &country)
{
    // The whole name has to match, so "Dominica" does not stop at "Dominican Republic", whatever
    // the order of the rows. An empty country matches no row.
    for (const GoogleRow &row : kGoogle) {
        if (country == QLatin1String(row.country))
            return &row;
    }
    // Null leaves the default to the callers, which need different ones: a domain suffix or a
    // country code.
    return nullptr;
}

// The same scan over a much shorter table. Countries that have a Google row can be absent here,
// Austria for example, so callers must expect null.
const BingRow *findBing(const QString &country)
{
    for (const BingRow &row : kBing) {
        if (country == QLatin1String(row.country))
            return &row;
    }
    return nullptr;
}

// Scans either Yahoo table; N is deduced from the array, so there is no row count to keep in step.
// The first fitting row wins, which makes the row order part of the rule: "Philippines" with
// "English" gives "en", while another language passes that row and reaches "tl". With the two rows
// swapped, "en" could not be reached.
template<std::size_t N>
QString findYahoo(const YahooRow (&rows)[N], const QString &country, const QString &language, const char *fallback)
{
    for (const YahooRow &row : rows) {
        // The row's language is tested for null before it is compared, because null stands for any
        // language and not for a text.
        if (country == QLatin1String(row.country) && (!row.language || language == QLatin1String(row.language)))
            return QString::fromLatin1(row.value);
    }
    // Also reached when the country is listed but not with this language: Indonesia with "French"
    // fits neither of its two language rows.
    return QString::fromLatin1(fallback);
}

} // namespace

// "Japan" gives "co.jp". The result is a suffix to append, not a host.
QString googleDomainForCountry(const QString &country)
{
    const GoogleRow *row = findGoogle(country);
    // "com" completes a usable address even for a country without a row.
    return QString::fromLatin1(row ? row->suffix : "com");
}

QString googleCountryCode(const QString &country)
{
    const GoogleRow *row = findGoogle(country);
    // The same default country as for the domain, so an unlisted name yields "com" and "us"
    // together and the two never point to different countries.
    return QString::fromLatin1(row ? row->code : "us");
}

QString regionCodeForCountry(const QString &country)
{
    const BingRow *row = findBing(country);
    return QString::fromLatin1(row ? row->region : "www");
}

// The language counts just for a row without a market, which is Canada's. Elsewhere the country
// decides alone: Spain gives "es-ES" whatever the language.
QString bingMarketCode(const QString &country, const QString &language)
{
    const BingRow *row = findBing(country);
    // Has to come before the row is read, as an unlisted country has none.
    if (!row)
        return QStringLiteral("en-US");
    if (row->market)
        return QString::fromLatin1(row->market);
    // From here on the row has no market of its own, and the language is compared by its English
    // name, not by a code.
    if (language == QLatin1String("English"))
        return QStringLiteral("en-CA");
    if (language == QLatin1String("French"))
        return QStringLiteral("fr-CA");
    // Canada with a third language takes the general default, not one of the Canadian markets.
    return QStringLiteral("en-US");
}

// Canada is the one country whose host depends on the language: "English" gives
// "ca.search.yahoo.com" and "French" gives "qc.search.yahoo.com".
QString yahooHostForCountry(const QString &country, const QString &language)
{
    // No other site stands in for a country without a fitting row, unlike the other engines.
    // resultPageUrl() checks for this before it builds an address.
    return findYahoo(kYahooHosts, country, language, "");
}

// The codes are the table's own and not all ISO language codes: Japan gives "jp" and Taiwan "tzh".
// Keep them apart from the result of languageCode().
QString yahooLanguageCode(const QString &country, const QString &language)
{
    // The USA with "German" fits neither of its rows and gets "en", just as an unlisted country
    // does.
    return findYahoo(kYahooLanguages, country, language, "en");
}

QString aolHostForCountry(const QString &country)
{
    // An unlisted country, Brazil for one, gets the USA's host, so callers need no check for a
    // missing one.
    return LookupTable::value(kAolHosts, country, "search.aol.com");
}

QString askHostForCountry(const QString &country)
{
    // The default repeats the USA's row; change both together.
    return LookupTable::value(kAskHosts, country, "www.ask.com");
}

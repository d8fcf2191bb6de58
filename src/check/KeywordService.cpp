/*
 * Runs a one-off search: asks one engine for a keyword's result pages one after another and turns
 * their joined text into a list of result URLs. For each page, checkKeyword builds an address with
 * buildSearchUrl, fetches it, follows at most one redirect and appends the decoded body of a 200
 * answer. The result leaves by the keywordCheckFinished signal, not the return value. One time
 * limit spans the whole search, and each request also has its own. fetch waits in a nested event
 * loop, so other code, including calls into this service, can run before checkKeyword returns.
 */
#include "KeywordService.h"

#include "catalogue/CatalogueLookups.h"
#include "check/CheckNetworkAccessManager.h"
#include "check/EngineUrl.h"
#include "check/PageText.h"
#include "check/Regex.h"
#include "check/TimeLimit.h"
#include "platform/Logging.h"
#include "settings/ProgramOptions.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace {

const QByteArray kUserAgent = "Mozilla/5.0 (compatible; MSIE 7.0; Windows NT 5.2; SV1;GB; SpamBlockerUtility 2.5.81)";
// Pages are counted from 0 to 9, so a Google search asks for start=0, 10 and so on up to 90.
constexpr int kPages = 10;

enum class Family { None, Google, Bing, Yahoo, Ask, Aol };

// Looks for the name anywhere in the text, whatever its case, and the first hit in this order
// wins, so a text holding two names belongs to the family tested earlier.
Family familyOf(const QString &engine)
{
    const auto has = [&engine](const char *word) { return engine.contains(QLatin1String(word), Qt::CaseInsensitive); };
    if (has("google"))
        return Family::Google;
    if (has("bing"))
        return Family::Bing;
    if (has("yahoo"))
        return Family::Yahoo;
    if (has("ask"))
        return Family::Ask;
    if (has("aol"))
        return Family::Aol;
    return Family::None;
}

QUrl address(const QString &text)
{
    return QUrl(text);
}

// The page counts from 0: page 3 gives start=30. The keyword goes in as typed, since withQuery
// does the encoding.
QUrl googleSearchUrl(const QString &host, const QString &language, const QString &keyword, int page)
{
    return EngineUrl::withQuery(address(QLatin1String("http://") + host + QLatin1String("/search")),
                                {{QStringLiteral("hl"), languageCode(language)},
                                 {QStringLiteral("start"), QString::number(page * 10)},
                                 {QStringLiteral("num"), QStringLiteral("10")},
                                 {QStringLiteral("as_dpr"), QStringLiteral("all")},
                                 {QStringLiteral("sa"), QStringLiteral("N")},
                                 {QStringLiteral("q"), keyword}});
}

// What one request brought back, read before its reply is let go.
struct Fetched
{
    // Stays 0 when no HTTP status arrived, which the caller treats like any other answer that is
    // not 200.
    int status = 0;
    QUrl redirect;
    QByteArray body;
    QString error;
};

// Waits for this request's own reply, for at most its own time limit and never
// past the search's. A reply still unfinished then is read as far as it got
// and aborted, so it cannot end a later wait.
Fetched fetch(QNetworkAccessManager &manager, QNetworkRequest &request, const QUrl &url, const TimeLimit &searchLimit)
{
    request.setUrl(url);
    request.setRawHeader("User-Agent", kUserAgent);
    QNetworkReply *reply = manager.get(request);
    // Once the search's limit has passed there is no wait: the reply is read as it stands and
    // aborted.
    if (!searchLimit.hasExpired()) {
        QEventLoop loop;
        TimeLimit requestLimit(TimeLimit::Kind::Request);
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(&requestLimit, &TimeLimit::expired, &loop, &QEventLoop::quit);
        QObject::connect(&searchLimit, &TimeLimit::expired, &loop, &QEventLoop::quit);
        requestLimit.start();
        // A reply that has already finished will not emit finished again, so entering the loop
        // then would last until a limit expired.
        if (!reply->isFinished())
            loop.exec();
    }

    Fetched fetched;
    fetched.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    fetched.redirect = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // Bodies of redirects and error pages stay unread, so they cannot be mistaken for results. A
    // 200 page cut off by a limit still gives the part that arrived.
    if (fetched.status == 200)
        fetched.body = reply->readAll();
    if (!reply->isFinished())
        reply->abort();
    // Read after the abort, so a reply cut off here reports its cancellation.
    fetched.error = reply->errorString();
    return fetched;
}

} // namespace

KeywordService::KeywordService(QObject *parent)
    : QObject(parent)
{}

KeywordService::~KeywordService() = default;

// The page counts from 0. Text that is no number counts as page 0 for Google, Bing and Yahoo. The
// address is empty when the engine belongs to no family.
QUrl KeywordService::buildSearchUrl(const QString &engine, const QString &keyword, const QString &page)
{
    qCDebug(lcCheck).noquote() << "One-off search address for" << engine;
    // Without an underscore both parts are the whole text: "google.de" gives "google.de" as
    // country and as language.
    const QString country = engine.section(QLatin1Char('_'), 0, 0).trimmed();
    const QString language = engine.section(QLatin1Char('_'), -1).trimmed();
    bool isNumber = false;
    int number = page.toInt(&isNumber);
    if (!isNumber)
        number = 0;

    QUrl url;
    switch (familyOf(engine)) {
    case Family::Google:
        url = googleSearchUrl(QLatin1String("www.") + engine, language, keyword, number);
        break;
    case Family::Bing:
        // Bing's own host whatever the text names; the market says the country.
        url = EngineUrl::withQuery(address(QLatin1String("http://") + ProgramOptions::instance()->getOneOffBingHost() +
                                           QLatin1String("/search")),
                                   {{QStringLiteral("go"), QString()},
                                    {QStringLiteral("form"), QStringLiteral("W0FD")},
                                    {QStringLiteral("mkt"), bingMarketCode(country, language)},
                                    {QStringLiteral("filt"), QStringLiteral("all")},
                                    {QStringLiteral("first"), QString::number(number * 10 + 1)},
                                    {QStringLiteral("q"), keyword}});
        break;
    case Family::Yahoo:
        // Yahoo and Bing count results from 1, so page 2 starts at 21 where Google's start is 20.
        url = EngineUrl::withQuery(address(QLatin1String("http://search.") + engine + QLatin1String("/search")),
                                   {{QStringLiteral("ei"), QStringLiteral("UTF-8")},
                                    {QStringLiteral("b"), QString::number(number * 10 + 1)},
                                    {QStringLiteral("p"), keyword}});
        break;
    case Family::Ask:
        // Ask and Aol get the page text unchanged, not the parsed number.
        url = EngineUrl::withQuery(address(QLatin1String("http://") + engine + QLatin1String("/web")),
                                   {{QStringLiteral("page"), page}, {QStringLiteral("q"), keyword}});
        break;
    case Family::Aol:
        url = EngineUrl::withQuery(address(QLatin1String("http://search.") + engine + QLatin1String("/aol/search")),
                                   {{QStringLiteral("query"), keyword},
                                    {QStringLiteral("count_override"), QStringLiteral("10")},
                                    {QStringLiteral("page"), page}});
        break;
    case Family::None:
        break;
    }
    qCDebug(lcCheck).noquote() << "One-off search address:" << url.toString();
    return url;
}

bool KeywordService::checkKeyword(const QString &keyword, const QString &engine)
{
    // The nested loop in fetch can deliver a second call while the first is still waiting; it is
    // turned away before it touches the running search.
    if (m_busy) {
        qCWarning(lcCheck) << "A one-off search is under way; the new one was refused";
        return false;
    }
    m_busy = true;
    // The service may be deleted during a wait; this pointer then turns null, and the search must
    // return without using its members.
    QPointer<KeywordService> self(this);

    CheckNetworkAccessManager manager;
    TimeLimit searchLimit(TimeLimit::Kind::Check);
    searchLimit.start();
    QNetworkRequest request;
    QString joined;
    const bool google = familyOf(engine) == Family::Google;

    for (int page = 0; page < kPages; ++page) {
        const QString pageText = QString::number(page);
        const QUrl first = buildSearchUrl(engine, keyword, pageText);
        Fetched fetched = fetch(manager, request, first, searchLimit);
        if (!fetched.redirect.isEmpty()) {
            // Google's redirects (consent and country pages) are answered by
            // asking its Hong Kong host, which serves the results themselves.
            const QString hongKong = ProgramOptions::instance()->getOneOffGoogleHost();
            // The same page is asked for again, so the paging stays in step. A second redirect is
            // not followed: its answer has no 200 status and adds nothing.
            const QUrl next = google ? googleSearchUrl(hongKong, hongKong, keyword, page)
                                     : EngineUrl::redirectTarget(first, fetched.redirect);
            if (next.isEmpty()) {
                qCDebug(lcCheck).noquote() << "One-off search: redirect not followed:" << fetched.redirect.toString();
                // The empty result has status 0, so this page is skipped and the search goes on
                // with the next.
                fetched = Fetched();
            } else {
                fetched = fetch(manager, request, next, searchLimit);
            }
        }
        qCDebug(lcCheck).noquote() << fetched.error << " ----- " << fetched.status << "  ------------ "
                                   << first.toString();
        if (fetched.status == 200)
            joined += PageText::decode(fetched.body);
        if (!self)
            return false;
    }

    Regex regex;
    const QStringList urls = regex.getResultUrlsByHost(engine, joined);
    // Cleared before the signal, so a directly connected slot can start the next search. The
    // signal goes out even if some pages failed.
    m_busy = false;
    emit keywordCheckFinished(urls);
    return true;
}

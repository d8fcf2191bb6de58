// Yahoo: ten result pages of the country's search site, or one or two answers
// of fifty from its search interface with an application id: the user's key,
// else one drawn from the default pool, else the fallback id.

#include "catalogue/CatalogueLookups.h"
#include "check/CheckOptions.h"
#include "check/CheckerFrame.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"
#include "platform/RandomSource.h"

namespace {

constexpr int kPages = 10;
constexpr int kPageSize = 10;
constexpr int kAnswerSize = 50;

QString applicationId(const CheckOptions &options)
{
    if (!options.yahooApiKey.isEmpty())
        return options.yahooApiKey;
    const QStringList &pool = options.defaultApiKeys;
    if (!pool.isEmpty())
        return pool.at(int(RandomSource::next() % quint32(pool.size())));
    return options.yahooFallbackAppId;
}

// The region value of the search interface: the first label of the country's
// search host, with its own values for Japan and the USA.
QString region(const QString &country, const QString &language)
{
    if (country == QLatin1String("Japan"))
        return QStringLiteral("jp");
    if (country == QLatin1String("USA"))
        return QStringLiteral("us");
    return yahooHostForCountry(country, language).section(QLatin1Char('.'), 0, 0);
}

void setPageMode(Regex &parser, const QString &country)
{
    if (country == QLatin1String("Japan"))
        parser.setYahooHdMode(true);
    else if (country == QLatin1String("Taiwan") || country == QLatin1String("Hong Kong") ||
             country == QLatin1String("United Kingdom"))
        parser.setYahooYschttlMode(true);
}

} // namespace

int KeywordCheckService::checkYahoo(EngineItem *item)
{
    CheckerFrame check(*this, item);
    const CheckOptions &options = runOptions();
    const QString appId = applicationId(options);
    const bool api = options.useYahooApi && !appId.isEmpty();
    check.start();

    if (api) {
        check.parser().setYahooApiMode(true);
        // The second answer starts at "51", as the interface has always been
        // asked.
        const int answers = check.resultDepth() >= 51 ? 2 : 1;
        // The keyword is one path segment: "/", "?" or "#" in it cannot cut
        // off the query that holds the id. The id goes over https only.
        QUrl base = CheckerFrame::address(QStringLiteral("https"), options.yahooApiHost, QString());
        base.setPath(QStringLiteral("/ysearch/web/v1/") + EngineUrl::pathSegment(item->keyword), QUrl::StrictMode);
        for (int i = 0; i < answers; ++i) {
            CheckerFrame::Request request;
            request.url = EngineUrl::withQuery(
                base, {
                          {QStringLiteral("appid"), appId},
                          {QStringLiteral("format"), QStringLiteral("xml")},
                          {QStringLiteral("start"), i == 0 ? QStringLiteral("0") : QStringLiteral("51")},
                          {QStringLiteral("count"), QString::number(kAnswerSize)},
                          {QStringLiteral("region"), region(check.country(), check.language())},
                          {QStringLiteral("lang"), yahooLanguageCode(check.country(), check.language())},
                      });
            request.carriesKey = true;
            request.asked = kAnswerSize;
            if (!check.request(request, i == answers - 1))
                break;
        }
        return 0;
    }

    setPageMode(check.parser(), check.country());
    for (int page = 0; page < kPages; ++page) {
        CheckerFrame::Request request;
        const QUrl base = CheckerFrame::address(
            QStringLiteral("http"), yahooHostForCountry(check.country(), check.language()), QStringLiteral("/search"));
        request.url = EngineUrl::withQuery(base, {
                                                     {QStringLiteral("ei"), QStringLiteral("UTF-8")},
                                                     {QStringLiteral("b"), QString::number(kPageSize * page + 1)},
                                                     {QStringLiteral("p"), item->keyword},
                                                 });
        request.headers = {{"User-Agent", kMsieUserAgent}};
        // Each page starts without cookies; those its first answer sets go
        // with its redirect only.
        request.freshCookies = true;
        request.asked = kPageSize;
        if (!check.request(request, page == kPages - 1))
            break;
    }
    return 0;
}

// Bing: its result pages for the country's market, or its XML search
// interface with the user's key; ten results an answer, as deep as the result
// depth.

#include "catalogue/CatalogueLookups.h"
#include "check/CheckOptions.h"
#include "check/CheckerFrame.h"
#include "check/EngineUrl.h"
#include "check/KeywordCheckService.h"
#include "model/EngineItem.h"

namespace {

constexpr int kAnswerSize = 10;

} // namespace

int KeywordCheckService::checkBing(EngineItem *item)
{
    CheckerFrame check(*this, item);
    const CheckOptions &options = runOptions();
    const QString key = options.bingApiKey;
    // Both are needed: with the option on but no key entered, the check falls back to the web
    // pages.
    const bool api = options.useBingApi && !key.isEmpty();
    // Shared by both ways below; a depth of 50 makes five requests, whichever way is taken.
    const int answers = check.resultDepth() / kAnswerSize;
    check.start();

    if (api) {
        // Switches the parser to the XML answers; the web way leaves its mode alone.
        check.parser().setBingApiMode(true);
        // The key goes over https only.
        const QUrl base =
            CheckerFrame::address(QStringLiteral("https"), options.bingApiHost, QStringLiteral("/xml.aspx"));
        for (int i = 0; i < answers; ++i) {
            CheckerFrame::Request request;
            // The offset counts results from 0, so the third answer (i = 2) starts at offset 20.
            request.url =
                EngineUrl::withQuery(base, {
                                               {QStringLiteral("AppID"), key},
                                               {QStringLiteral("web.count"), QString::number(kAnswerSize)},
                                               {QStringLiteral("web.offset"), QString::number(kAnswerSize * i)},
                                               {QStringLiteral("sources"), QStringLiteral("web")},
                                               {QStringLiteral("query"), item->keyword},
                                           });
            // Set because AppID puts the user's key into this address; the web requests below hold
            // no key and leave it unset.
            request.carriesKey = true;
            request.asked = kAnswerSize;
            // The loop counts from 0, so the last request is answers - 1; a false answer ends it
            // sooner.
            if (!check.request(request, i == answers - 1))
                break;
        }
        // Leaves here even if the loop broke off, so a failed search by key is not repeated over
        // the web pages.
        return 0;
    }

    // Country and language matter to the web way alone; the XML requests send no market.
    const QString market = bingMarketCode(check.country(), check.language());
    const QUrl base = CheckerFrame::address(QStringLiteral("http"), options.bingWebHost, QStringLiteral("/search"));
    for (int i = 0; i < answers; ++i) {
        CheckerFrame::Request request;
        // Unlike web.offset, "first" counts results from 1: the third page (i = 2) starts at 21,
        // and without the + 1 each later page would begin one result too early.
        request.url = EngineUrl::withQuery(base, {
                                                     {QStringLiteral("go"), QString()},
                                                     {QStringLiteral("form"), QStringLiteral("W0FD")},
                                                     {QStringLiteral("mkt"), market},
                                                     {QStringLiteral("filt"), QStringLiteral("all")},
                                                     {QStringLiteral("first"), QString::number(kAnswerSize * i + 1)},
                                                     {QStringLiteral("q"), item->keyword},
                                                 });
        request.asked = kAnswerSize;
        if (!check.request(request, i == answers - 1))
            break;
    }
    return 0;
}
